/*
 * Flattens the active widget trees into draw commands whose order is the painting order.
 * CollectDrawCommands brings layout up to date, then walks each root canvas from back to front;
 * Collect emits an object's own graphics before descending to its children. Nested canvases are
 * reached through their root's tree, so starting from them too would draw them twice.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace fs {

namespace {

void Collect(const SceneObject& o, std::vector<UiDrawCommand>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto* g : o.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    UiDrawCommand cmd;
    cmd.source = &o;
    cmd.rect = g->rectTransform().screenRect();
    cmd.color = g->drawnColor();
    cmd.clipped = ClipRectOf(o, cmd.clip);
    // Font sizes and corner radii are in canvas units; this factor turns them into the pixels the
    // commands use.
    float scale = g->rectTransform().scaleFactor();
    if (auto* img = dynamic_cast<const Image*>(g)) {
      cmd.kind = img->sprite.empty() ? UiDrawCommand::Kind::Rect : UiDrawCommand::Kind::Sprite;
      cmd.resource = img->sprite;
      // Replaces the full rectangle with the filled part, so the clip test below also judges only
      // what is drawn.
      cmd.rect = img->filledScreenRect();
      cmd.cornerRadius = img->cornerRadius * scale;
    } else if (auto* raw = dynamic_cast<const RawImage*>(g)) {
      cmd.kind = UiDrawCommand::Kind::Texture;
      cmd.resource = raw->texture;
      cmd.uvRect = raw->uvRect;
    } else if (auto* label = dynamic_cast<const Label*>(g)) {
      cmd.kind = UiDrawCommand::Kind::Text;
      cmd.lines = label->Lines();
      if (cmd.lines.empty()) continue;
      cmd.fontSize = label->fontSize * scale;
      cmd.lineHeight = TextMeasure::LineHeight(label->fontSize) * label->lineSpacing * scale;
      cmd.alignment = label->alignment;
      if (label->verticalOverflow == Label::VerticalOverflow::Truncate && cmd.lineHeight > 0) {
        // A height of 50 with lines of 20 keeps two lines. The 0.001 saves a line when rounding
        // turns an exact 3 into 2.9999, and the minimum of 1 keeps the first line even in a box
        // too low for it.
        size_t fit = static_cast<size_t>(std::max(1.0f, std::floor(cmd.rect.height / cmd.lineHeight + 0.001f)));
        if (cmd.lines.size() > fit) cmd.lines.resize(fit);
      }
    }
    // Skips only this graphic: the children are still visited, as they have their own colours and
    // rectangles.
    if (cmd.color.a <= 0) continue;
    if (cmd.clipped && !cmd.clip.Overlaps(cmd.rect)) continue;
    out.push_back(std::move(cmd));
  }
  for (auto& ch : o.children()) Collect(*ch, out);
}

}  // namespace

std::vector<UiDrawCommand> CollectDrawCommands() {
  // Must come first, because the rectangles read during the walk depend on finished layout.
  Canvas::ForceUpdateCanvases();
  std::vector<UiDrawCommand> out;
  for (Canvas* c : Canvas::ActiveCanvases())
    if (c->isRootCanvas()) Collect(c->sceneObject(), out);
  return out;
}

}  // namespace fs
