/*
 * Plays a queue of hints in which dismissing or withdrawing the one on screen brings up the next.
 * The stored flag decides what is queued, and the group listens to the events of its current hint
 * alone. Dismissing clears the flag and raises HaveToShowStateChanged; withdrawing raises
 * Withdrawn and leaves the flag set, so a later start queues the hint again.
 */
#include "activity/TutorialHints.h"

#include <algorithm>

#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/EventSystem.h"

namespace fs {

// ---- one hint ----

std::string HighlightTutorial::KeyFor(const std::string& name) { return PrefKeys::Tutorial(name); }

bool HighlightTutorial::HaveToShow() const { return PrefManager::GetBool(KeyFor(_name), PrefKeys::Tutorial.def != 0); }

void HighlightTutorial::SetHaveToShow(bool value) {
  if (value == HaveToShow()) return;
  // Stored before it is raised: the group answers the event with ShowNext, which reads the flags
  // again.
  PrefManager::SetBool(KeyFor(_name), value);
  HaveToShowStateChanged.Invoke(this, value);
}

void HighlightTutorial::MarkAsShown() {
  if (!sceneObject().activeSelf()) return;
  // Off first, because the next line can make the group switch on its next hint before it returns.
  sceneObject().SetActive(false);
  SetHaveToShow(false);
}

void HighlightTutorial::Withdraw() {
  if (!sceneObject().activeSelf()) return;
  sceneObject().SetActive(false);
  Withdrawn.Invoke(this);
}

void HighlightTutorial::OnEnable() { BackKeyHolder::Panels().Shown(); }
void HighlightTutorial::OnDisable() { BackKeyHolder::Panels().Hidden(); }

void HighlightTutorial::Update() {
  if (BackKeyHolder::Panels().Take(EventSystem::BackKeyDown())) MarkAsShown();
}

// ---- a group ----

bool HighlightTutorialGroup::AnyToShow() const {
  return std::any_of(_tutorials.begin(), _tutorials.end(), [](const Ref<HighlightTutorial>& t) { return t && t->HaveToShow(); });
}

bool HighlightTutorialGroup::AnyActive() const {
  return std::any_of(_tutorials.begin(), _tutorials.end(),
                     [](const Ref<HighlightTutorial>& t) { return t && t->sceneObject().activeSelf(); });
}

void HighlightTutorialGroup::StartShowing() {
  // Compares by identity, so that a second StartShowing does not queue a hint twice: with A on
  // screen and B waiting, only a C not yet queued is added.
  auto queued = [this](HighlightTutorial* t) {
    return t == _currentTutorial.Get() ||
           std::any_of(_pendingTutorials.begin(), _pendingTutorials.end(), [t](const Ref<HighlightTutorial>& p) { return p.Get() == t; });
  };
  for (const Ref<HighlightTutorial>& t : _tutorials)
    if (t && t->HaveToShow() && !queued(t.Get())) _pendingTutorials.push_back(t);
  // A hint still on screen keeps its place; the queue moves on when it is dismissed.
  HighlightTutorial* current = _currentTutorial.Get();
  if (!current || !current->sceneObject().activeSelf()) ShowNext();
}

void HighlightTutorialGroup::Unsubscribe() {
  if (HighlightTutorial* previous = _currentTutorial.Get()) {
    previous->HaveToShowStateChanged.Remove(this, &HighlightTutorialGroup::OnHaveToShowChanged);
    previous->Withdrawn.Remove(this, &HighlightTutorialGroup::OnWithdrawn);
  }
  _currentTutorial = nullptr;
}

void HighlightTutorialGroup::ShowNext() {
  // The outgoing hint is let go first: a later SetHaveToShow(true) on it would otherwise reach
  // OnHaveToShowChanged and throw.
  Unsubscribe();
  // Entries dismissed while they waited (elsewhere, or by an earlier start) are dropped.
  while (!_pendingTutorials.empty() && (!_pendingTutorials.front() || !_pendingTutorials.front()->HaveToShow()))
    _pendingTutorials.pop_front();
  if (_pendingTutorials.empty()) return;
  HighlightTutorial* next = _pendingTutorials.front().Get();
  _pendingTutorials.pop_front();
  _currentTutorial = next;
  // Both handlers are in place before the hint is switched on, so one that withdraws while it is
  // being enabled still moves the queue on.
  next->HaveToShowStateChanged.Add(this, &HighlightTutorialGroup::OnHaveToShowChanged);
  next->Withdrawn.Add(this, &HighlightTutorialGroup::OnWithdrawn);
  next->sceneObject().SetActive(true);
}

void HighlightTutorialGroup::OnHaveToShowChanged(HighlightTutorial*, bool value) {
  // The current hint may only be dismissed; setting it back to show while the group listens is an
  // error in the caller.
  if (value) throw InvalidOperationException("Something went wrong");
  ShowNext();
}

void HighlightTutorialGroup::OnWithdrawn(HighlightTutorial*) { ShowNext(); }

// ---- the list of groups ----

void HighlightTutorialGroups::OnEnable() {
  for (const Ref<HighlightTutorialGroup>& g : _groups) {
    HighlightTutorialGroup* group = g.Get();
    if (!group || !group->AnyToShow()) continue;
    if (!group->AnyActive()) group->StartShowing();
    // Stops at the first group with a hint still to show, even when that group already has one on
    // screen; later groups get their turn on a later activation.
    return;
  }
}

FS_REGISTER_COMPONENT(HighlightTutorial) {
  type.Field("_name", &HighlightTutorial::_name);
  type.Operation("MarkAsShown", &HighlightTutorial::MarkAsShown);
}

FS_REGISTER_COMPONENT(HighlightTutorialGroup) { type.Field("_tutorials", &HighlightTutorialGroup::_tutorials); }

FS_REGISTER_COMPONENT(HighlightTutorialGroups) { type.Field("_groups", &HighlightTutorialGroups::_groups); }

}  // namespace fs
