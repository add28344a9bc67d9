// A world with a 1280 x 720 screen, a canvas of the same reference size (scale 1), an event system
// and scripted pointer input.
#pragma once

#include "platform/core/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace fs::testing {

class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::SetSize(1280, 720);
    SetUiInput(&input);
    SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    canvasObject = &SceneObject::Create("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override {
    WorldTest::TearDown();
    SetUiInput(nullptr);
  }

  // A child rectangle with fixed anchors (a point anchor by default), pivot in the middle.
  RectTransform& Box(SceneObject& parent, const char* name, Vector2 pos, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    auto& o = SceneObject::Create(name, &parent.transform());
    auto& r = RectTransform::Ensure(o);
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
  }
  RectTransform& Box(const char* name, Vector2 pos, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    return Box(*canvasObject, name, pos, size, anchor);
  }

  void Click(Vector2 at) {
    input.MoveTo(at);
    input.Press();
    Step();
    input.Release();
    Step();
  }
  // Presses at `from`, moves in `steps` frames to `to` and, when asked, releases there.
  void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
    input.MoveTo(from);
    input.Press();
    Step();
    for (int i = 1; i <= steps; ++i) {
      input.MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
      Step();
    }
    if (release) {
      input.Release();
      Step();
    }
  }

  ScriptedUiInput input;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace fs::testing
