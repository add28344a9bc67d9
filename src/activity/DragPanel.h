// DragPanel: a screen area that turns a finger (or the mouse) held on it into a smoothed look delta,
// for first-person views. Recent samples are averaged with weights that fall off with age.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/EventSystem.h"

namespace fs {

class IDragPanel {
 public:
  virtual ~IDragPanel() = default;
  virtual Vector2 Delta() const = 0;
};

class DragPanel : public Component, public IDragPanel, public IPointerDownHandler, public IPointerUpHandler {
  FS_COMPONENT(DragPanel)

 public:
  DragPanel() = default;
  DragPanel(const DragPanel& other);

  // Configured.
  int _bufferCount = 5;
  float _smoothWeight = 0.5f;
  Vector2 _mouseLookSensitivity{1, 1};
  float _sensitivity = 0.1f;

  Vector2 savedMouseLookSense;
  bool Dragging() const { return _dragging; }
  Vector2 Delta() const override;
  // 0 keeps the sensitivity; otherwise it becomes the configured one plus `value` on both axes.
  void UpdateSensitivity(float value);
  const std::vector<Vector2>& bufferList() const { return _bufferList; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool _dragging = false;
  std::vector<Vector2> _bufferList;  // newest last
  int _pointerId = -1;
  bool _skipNextSample = false;
};

}  // namespace fs
