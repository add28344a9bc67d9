// Tutorial hints: overlays shown one after another, each until the player has dismissed it once
// (stored as "Tutorial-" + name = 0).
//   HighlightTutorial       one hint; the Back key or its own button dismisses it
//   HighlightTutorialGroup  shows its hints that are still to show, one at a time, in list order
//   HighlightTutorialGroups on activation starts the first group that still has a hint to show
// A hint may also withdraw itself without being dismissed (it does not apply now); its group then
// moves on, and the hint comes back on a later start.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace fs {

class HighlightTutorial : public Component {
  FS_COMPONENT(HighlightTutorial)

 public:
  Event<HighlightTutorial*, bool> HaveToShowStateChanged;
  Event<HighlightTutorial*> Withdrawn;  // hid itself without being dismissed

  std::string _name;  // configured; the key is "Tutorial-" + _name

  HighlightTutorial() = default;
  HighlightTutorial(const HighlightTutorial& other) : Component(other), _name(other._name) {}

  static std::string KeyFor(const std::string& name);
  bool HaveToShow() const;
  void SetHaveToShow(bool value);  // an unchanged value neither stores nor raises
  // Hides an active hint and stores it as dismissed; a hidden hint is left alone.
  void MarkAsShown();
  // Hides the hint for now, leaving it to show on a later start.
  void Withdraw();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

class HighlightTutorialGroup : public Component {
  FS_COMPONENT(HighlightTutorialGroup)

 public:
  std::vector<Ref<HighlightTutorial>> _tutorials;  // configured, in showing order

  HighlightTutorialGroup() = default;
  HighlightTutorialGroup(const HighlightTutorialGroup& other) : Component(other), _tutorials(other._tutorials) {}

  // Queues every hint still to show that is not queued or on screen already, then shows the next.
  void StartShowing();
  HighlightTutorial* CurrentTutorial() const { return _currentTutorial.Get(); }
  size_t pendingCount() const { return _pendingTutorials.size(); }
  bool AnyToShow() const;
  bool AnyActive() const;

  auto begin() const { return _tutorials.begin(); }
  auto end() const { return _tutorials.end(); }

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  void ShowNext();
  void Unsubscribe();
  void OnHaveToShowChanged(HighlightTutorial* tutorial, bool value);
  void OnWithdrawn(HighlightTutorial* tutorial);

  Ref<HighlightTutorial> _currentTutorial;
  std::deque<Ref<HighlightTutorial>> _pendingTutorials;
};

class HighlightTutorialGroups : public Component {
  FS_COMPONENT(HighlightTutorialGroups)

 public:
  std::vector<Ref<HighlightTutorialGroup>> _groups;  // configured, in priority order

  HighlightTutorialGroups() = default;
  HighlightTutorialGroups(const HighlightTutorialGroups& other) : Component(other), _groups(other._groups) {}

 protected:
  void OnEnable() override;
};

}  // namespace fs
