/*
 * Keeps an ordered list of parts and relays their start and end events through its own. Each entry
 * pairs the raw pointer with a watch on the part's lifetime and the tokens of two subscriptions,
 * and the watch decides whether the pointer may still be used. Add subscribes; Remove, Clear and
 * the destructor unsubscribe from parts that are still alive. The handlers capture this group's
 * address, so copying adds the members anew instead of copying the entries.
 */
#include "motion/InteractableGroup.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace fs {

InteractableGroup::InteractableGroup(std::initializer_list<IInteractable*> interactables) {
  for (IInteractable* i : interactables) Add(i);
}

InteractableGroup::InteractableGroup(std::span<IInteractable* const> interactables) {
  for (IInteractable* i : interactables) Add(i);
}

InteractableGroup::InteractableGroup(const InteractableGroup& other) {
  for (IInteractable* i : other.members()) Add(i);
}

// Only membership is taken over: listeners on this group's own events stay, and those of the other
// group are not copied.
InteractableGroup& InteractableGroup::operator=(const InteractableGroup& other) {
  if (this == &other) return *this;
  std::vector<IInteractable*> copy = other.members();
  Clear();
  for (IInteractable* i : copy) Add(i);
  return *this;
}

InteractableGroup::~InteractableGroup() {
  for (Member& m : _interactableList) Unsubscribe(m);
}

void InteractableGroup::Unsubscribe(Member& m) {
  // A destroyed part took its events with it, so reaching for them through the pointer would touch
  // freed memory.
  if (!m.live()) return;
  m.interactable->OnInteractionStart.Remove(m.start);
  m.interactable->OnInteractionEnd.Remove(m.end);
}

// Const because the queries call it; the list is mutable for this reason.
void InteractableGroup::Prune() const {
  std::erase_if(_interactableList, [](const Member& m) { return !m.live(); });
}

// Nothing filters duplicates: a part added twice has two entries and its events are forwarded
// twice, and Remove takes out one entry per call.
void InteractableGroup::Add(IInteractable* interactable) {
  if (!interactable) return;
  Member m{interactable, interactable->interactableLifetime.watch(), {}, {}};
  m.start = interactable->OnInteractionStart.Add([this](IInteractable* who) { OnInteractionStart.Invoke(who); });
  m.end = interactable->OnInteractionEnd.Add([this](IInteractable* who) { OnInteractionEnd.Invoke(who); });
  _interactableList.push_back(m);
}

bool InteractableGroup::Remove(IInteractable* interactable) {
  // Dead entries go first, as a new part may have been allocated at a destroyed one's address and
  // would match the stale pointer.
  Prune();
  auto it = std::find_if(_interactableList.begin(), _interactableList.end(),
                         [&](const Member& m) { return m.interactable == interactable; });
  if (it == _interactableList.end()) return false;
  Unsubscribe(*it);
  _interactableList.erase(it);
  return true;
}

void InteractableGroup::Clear() {
  for (Member& m : _interactableList) Unsubscribe(m);
  _interactableList.clear();
}

bool InteractableGroup::Contains(const IInteractable* interactable) const {
  Prune();
  return std::any_of(_interactableList.begin(), _interactableList.end(),
                     [&](const Member& m) { return m.interactable == interactable; });
}

size_t InteractableGroup::Count() const {
  Prune();
  return _interactableList.size();
}

std::vector<IInteractable*> InteractableGroup::members() const {
  Prune();
  std::vector<IInteractable*> out;
  out.reserve(_interactableList.size());
  for (const Member& m : _interactableList) out.push_back(m.interactable);
  return out;
}

void InteractableGroup::CopyTo(std::span<IInteractable*> array, size_t arrayIndex) const {
  std::vector<IInteractable*> live = members();
  // The index is tested first so that the unsigned subtraction cannot wrap. With 5 slots and index
  // 3 there is room for 2, so three members throw before anything is written.
  if (arrayIndex > array.size() || array.size() - arrayIndex < live.size())
    throw ArgumentException("Destination array was not long enough.");
  std::copy(live.begin(), live.end(), array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
}

void InteractableGroup::SetInteractable(bool enableInteraction, std::span<IInteractable* const> exceptInteractables) {
  // The loop walks a copy of the list, so a handler that adds or removes members does not
  // invalidate its iterators.
  for (IInteractable* i : members()) {
    if (std::find(exceptInteractables.begin(), exceptInteractables.end(), i) != exceptInteractables.end()) continue;
    i->SetEnableInteraction(enableInteraction);
  }
}

}  // namespace fs
