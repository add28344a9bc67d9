// InteractableGroup: the interactable parts of one gun, so that all but the one in use can be
// disabled together, with the members' interaction start and end forwarded as the group's own.
// A member destroyed while in the group is dropped from it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "motion/Interaction.h"

namespace fs {

class InteractableGroup {
 public:
  InteractableGroup() = default;
  InteractableGroup(std::initializer_list<IInteractable*> interactables);
  explicit InteractableGroup(std::span<IInteractable* const> interactables);
  // A copy has the same members and its own subscriptions.
  InteractableGroup(const InteractableGroup& other);
  InteractableGroup& operator=(const InteractableGroup& other);
  ~InteractableGroup();

  Event<IInteractable*> OnInteractionStart;
  Event<IInteractable*> OnInteractionEnd;

  // Ignores nullptr.
  void Add(IInteractable* interactable);
  bool Remove(IInteractable* interactable);
  void Clear();
  bool Contains(const IInteractable* interactable) const;
  // Writes the members from arrayIndex on; an ArgumentException when they do not fit.
  void CopyTo(std::span<IInteractable*> array, size_t arrayIndex) const;
  size_t Count() const;
  bool IsReadOnly() const { return false; }

  // Sets enableInteraction on every member not in `exceptInteractables` (compared by identity).
  void SetInteractable(bool enableInteraction, std::span<IInteractable* const> exceptInteractables = {});
  void SetInteractable(bool enableInteraction, std::initializer_list<IInteractable*> exceptInteractables) {
    SetInteractable(enableInteraction, std::span<IInteractable* const>(exceptInteractables.begin(), exceptInteractables.size()));
  }

  // The live members, in order (the enumeration).
  std::vector<IInteractable*> members() const;

 private:
  struct Member {
    IInteractable* interactable;
    std::weak_ptr<const int> alive;
    EventToken start, end;
    bool live() const { return !alive.expired(); }
  };
  void Unsubscribe(Member& m);
  void Prune() const;

  mutable std::vector<Member> _interactableList;
};

}  // namespace fs
