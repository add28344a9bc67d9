#include "platform/ui/PlatformUi.h"

#include "platform/input/Input.h"
#include "platform/paint/Painter2D.h"
#include "platform/render/Texture.h"

namespace fs {

// ---- input ----

namespace {
bool UsesTouch() { return !Input::mousePresent() && Input::touchCount() > 0; }
}  // namespace

bool PlatformUiInput::pointerPresent() const { return Input::mousePresent() || Input::touchCount() > 0; }

Vector2 PlatformUiInput::pointerPosition() const {
  if (UsesTouch()) return Input::GetTouch(0).position;
  Vector3 m = Input::mousePosition();
  return {m.x, m.y};
}

bool PlatformUiInput::pointerHeld() const {
  if (UsesTouch()) {
    TouchPhase p = Input::GetTouch(0).phase;
    return p != TouchPhase::Ended && p != TouchPhase::Canceled;
  }
  return Input::GetMouseButton(0);
}

bool PlatformUiInput::pointerPressedThisFrame() const {
  return UsesTouch() ? Input::GetTouch(0).phase == TouchPhase::Began : Input::GetMouseButtonDown(0);
}

bool PlatformUiInput::pointerReleasedThisFrame() const {
  if (UsesTouch()) {
    TouchPhase p = Input::GetTouch(0).phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
  }
  return Input::GetMouseButtonUp(0);
}

Vector2 PlatformUiInput::scrollDelta() const { return Input::mouseScrollDelta(); }
bool PlatformUiInput::backPressedThisFrame() const { return Input::backPressed(); }
std::string PlatformUiInput::typedText() const { return Input::inputString(); }

std::vector<UiKey> PlatformUiInput::keysPressed() const {
  static const std::pair<KeyCode, UiKey> kKeys[] = {
      {KeyCode::Backspace, UiKey::Backspace}, {KeyCode::Delete, UiKey::Delete}, {KeyCode::LeftArrow, UiKey::Left},
      {KeyCode::RightArrow, UiKey::Right},    {KeyCode::Home, UiKey::Home},     {KeyCode::End, UiKey::End},
      {KeyCode::Return, UiKey::Return},       {KeyCode::Escape, UiKey::Escape},
  };
  std::vector<UiKey> out;
  for (auto [key, ui] : kKeys)
    if (Input::GetKeyDown(key)) out.push_back(ui);
  return out;
}

// ---- painting ----

namespace {
void PaintText(Painter2D& painter, const UiDrawCommand& c) {
  const float lineHeight = c.lineHeight > 0 ? c.lineHeight : c.fontSize * 1.2f;
  const float total = lineHeight * static_cast<float>(c.lines.size());
  const int a = static_cast<int>(c.alignment);
  const int column = a % 3, row = a / 3;  // anchors run upper/middle/lower, left/center/right
  float top = c.rect.yMax();
  if (row == 1) top = c.rect.y + (c.rect.height + total) * 0.5f;
  if (row == 2) top = c.rect.y + total;
  for (const auto& line : c.lines) {
    float width = 0;
    for (const auto& run : line) width += painter.MeasureText(run.text, c.fontSize, 0).x;
    float x = c.rect.x;
    if (column == 1) x = c.rect.x + (c.rect.width - width) * 0.5f;
    if (column == 2) x = c.rect.xMax() - width;
    // Centre the glyphs' own height inside the line.
    float glyphTop = top - (lineHeight - painter.MeasureText("Ag", c.fontSize, 0).y) * 0.5f;
    for (const auto& run : line) {
      painter.Text(run.text, {x, glyphTop}, c.fontSize, run.color, 0);
      x += painter.MeasureText(run.text, c.fontSize, 0).x;
    }
    top -= lineHeight;
  }
}
}  // namespace

void PaintUi(Painter2D& painter, const std::vector<UiDrawCommand>& commands, const UiResources& resources) {
  for (const UiDrawCommand& c : commands) {
    if (c.clipped) painter.PushClip(c.clip);
    switch (c.kind) {
      case UiDrawCommand::Kind::Rect: painter.FillRect(c.rect, c.color, c.cornerRadius); break;
      case UiDrawCommand::Kind::Sprite: {
        const Sprite* s = resources.sprite ? resources.sprite(c.resource) : nullptr;
        if (s && s->texture) {
          float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
          Vector2 uvMin{s->rectMin.x / tw, s->rectMin.y / th};
          Vector2 uvMax{(s->rectMin.x + s->rectSize.x) / tw, (s->rectMin.y + s->rectSize.y) / th};
          painter.Image(s->texture, c.rect, uvMin, uvMax, c.color);
        } else {
          painter.FillRect(c.rect, c.color, c.cornerRadius);
        }
        break;
      }
      case UiDrawCommand::Kind::Texture: {
        auto t = resources.texture ? resources.texture(c.resource) : nullptr;
        if (t)
          painter.Image(t, c.rect, c.uvRect.min(), c.uvRect.max(), c.color);
        else
          painter.FillRect(c.rect, c.color, 0);
        break;
      }
      case UiDrawCommand::Kind::Text: PaintText(painter, c); break;
    }
    if (c.clipped) painter.PopClip();
  }
}

}  // namespace fs
