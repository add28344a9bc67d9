/*
 * Tracks the enabled canvases, converts screen pixels to canvas units and triggers layout.
 * OnEnable and OnDisable maintain the shared list, from which ActiveCanvases builds the sorted
 * order that drawing and hit-testing use. Layout runs from root canvases only, either each
 * LateUpdate or on demand through ForceUpdateCanvases.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Registration.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace fs {

namespace {
std::vector<Canvas*> g_canvases;
uint64_t g_nextOrder = 0;
}  // namespace

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Averaging logarithms blends ratios evenly. For a 5120x720 screen, a 1280x720 reference and a
  // match of 0.5, the logs are 2 and 0, their middle is 1 and the factor is 2, where a plain
  // average would give 2.5. size() is then 2560x360.
  float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::size() const {
  float f = scaleFactor();
  return {Screen::width() / f, Screen::height() / f};
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent, since starting here would find this canvas itself.
  SceneObject* p = sceneObject().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : g_canvases)
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // Equal sorting orders fall back to _order, which makes the result independent of list
    // position.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->_order < b->_order;
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : ActiveCanvases())
    if (c->isRootCanvas()) LayoutRebuilder::Rebuild(c->sceneObject());
}

void Canvas::OnEnable() {
  RectTransform::Ensure(sceneObject());
  // A fresh number on each enable puts a re-enabled canvas in front of others with the same
  // sortingOrder.
  _order = ++g_nextOrder;
  g_canvases.push_back(this);
}

void Canvas::OnDisable() { std::erase(g_canvases, this); }

void Canvas::LateUpdate() {
  // Nested canvases are laid out with their root.
  if (isRootCanvas()) LayoutRebuilder::Rebuild(sceneObject());
}

FS_REGISTER_COMPONENT(Canvas) {
  using M = Canvas::ScaleMode;
  type.Enum<M>({{"ConstantPixelSize", M::ConstantPixelSize}, {"ScaleWithScreenSize", M::ScaleWithScreenSize}});
  type.Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder);
  RegisterComponentOperations(type);
}

}  // namespace fs
