#include "platform/ui/Layout.h"
#include "platform/ui/Registration.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace fs {

namespace {

const LayoutElement* ElementOf(const RectTransform& r) {
  auto* e = r.GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const RectTransform& r) {
  auto* g = r.GetComponent<LayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}

float Pick(float el, float fallback) { return el >= 0 ? el : fallback; }

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis) {
  float own = 0;
  if (auto* g = GroupOf(rect)) own = g->minSize(axis);
  if (auto* e = ElementOf(rect)) own = Pick(axis == 0 ? e->minWidth : e->minHeight, own);
  return own;
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  float own = 0;
  if (auto* g = GroupOf(rect)) {
    own = g->preferredSize(axis);
  } else if (auto* l = rect.GetComponent<Label>(); l && l->enabled()) {
    own = axis == 0 ? l->preferredWidth() : l->preferredHeight();
  }
  if (auto* e = ElementOf(rect)) own = Pick(axis == 0 ? e->preferredWidth : e->preferredHeight, own);
  return std::max(own, GetMinSize(rect, axis));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  if (auto* e = ElementOf(rect)) return std::max(0.0f, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
  return 0;
}

}  // namespace LayoutUtility

void LayoutGroup::Awake() { RectTransform::Ensure(sceneObject()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (auto& ch : sceneObject().children()) {
    if (!ch->activeSelf()) continue;
    auto* r = ch->GetComponent<RectTransform>();
    if (!r) continue;
    if (auto* e = ElementOf(*r); e && e->ignoreLayout) continue;
    out.push_back(r);
  }
  return out;
}

float LayoutGroup::Measure(int axis, bool preferred) const {
  auto children = LayoutChildren();
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float total = 0;
  for (RectTransform* c : children) {
    float s = controls(axis) ? (preferred ? LayoutUtility::GetPreferredSize(*c, axis) : LayoutUtility::GetMinSize(*c, axis))
                             : Along(c->canvasRect().size(), axis);
    total = axis == _mainAxis ? total + s : std::max(total, s);
  }
  if (axis == _mainAxis && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return pad + total;
}

void LayoutGroup::SetLayout() {
  auto children = LayoutChildren();
  if (children.empty()) return;
  Rect own = RectTransform::Ensure(sceneObject()).canvasRect();
  int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
  float alongX = col * 0.5f, alongYFromTop = row * 0.5f;

  std::vector<Vector2> pos(children.size()), size(children.size());  // from the top-left corner, y down
  for (int axis = 0; axis < 2; ++axis) {
    float inner = (axis == 0 ? own.width - padding.horizontal() : own.height - padding.vertical());
    float start = axis == 0 ? padding.left : padding.top;
    float align = axis == 0 ? alongX : alongYFromTop;
    size_t n = children.size();
    std::vector<float> mins(n), prefs(n), flex(n), sz(n);
    for (size_t i = 0; i < n; ++i) {
      if (controls(axis)) {
        mins[i] = LayoutUtility::GetMinSize(*children[i], axis);
        prefs[i] = LayoutUtility::GetPreferredSize(*children[i], axis);
        flex[i] = LayoutUtility::GetFlexibleSize(*children[i], axis);
      } else {
        mins[i] = prefs[i] = Along(children[i]->canvasRect().size(), axis);
        flex[i] = 0;
      }
      if (expands(axis)) flex[i] = std::max(flex[i], 1.0f);
    }
    if (axis != _mainAxis) {
      for (size_t i = 0; i < n; ++i) {
        float s = controls(axis) ? (flex[i] > 0 ? std::max(mins[i], inner) : Mathf::Clamp(inner, mins[i], prefs[i]))
                                 : prefs[i];
        sz[i] = s;
        (axis == 0 ? pos[i].x : pos[i].y) = start + (inner - s) * align;
        (axis == 0 ? size[i].x : size[i].y) = s;
      }
      continue;
    }
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (size_t i = 0; i < n; ++i) sumMin += mins[i], sumPref += prefs[i], sumFlex += flex[i];
    float gaps = spacing * static_cast<float>(n - 1);
    float room = inner - gaps;
    std::vector<float> slot(n);
    float extra = 0;
    if (room < sumPref) {
      float t = sumPref > sumMin ? Mathf::Clamp01((room - sumMin) / (sumPref - sumMin)) : 0;
      for (size_t i = 0; i < n; ++i) sz[i] = slot[i] = controls(axis) ? Mathf::Lerp(mins[i], prefs[i], t) : prefs[i];
    } else {
      extra = room - sumPref;
      for (size_t i = 0; i < n; ++i) {
        float share = sumFlex > 0 ? extra * flex[i] / sumFlex : 0;
        slot[i] = prefs[i] + share;
        sz[i] = controls(axis) ? slot[i] : prefs[i];
      }
    }
    float used = gaps;
    for (size_t i = 0; i < n; ++i) used += slot[i];
    float cursor = start + (used < inner ? (inner - used) * align : 0);
    for (size_t i = 0; i < n; ++i) {
      float inSlot = (slot[i] - sz[i]) * align;
      (axis == 0 ? pos[i].x : pos[i].y) = cursor + inSlot;
      (axis == 0 ? size[i].x : size[i].y) = sz[i];
      cursor += slot[i] + spacing;
    }
  }
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    c.anchorMin = c.anchorMax = {0, 1};
    c.sizeDelta = size[i];
    c.anchoredPosition = {pos[i].x + size[i].x * c.pivot.x, -(pos[i].y + size[i].y * (1 - c.pivot.y))};
  }
}

void ContentSizeFitter::SetLayout() {
  auto& r = RectTransform::Ensure(sceneObject());
  for (int axis = 0; axis < 2; ++axis) {
    FitMode m = axis == 0 ? horizontalFit : verticalFit;
    if (m == FitMode::Unconstrained) continue;
    float s = m == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis) : LayoutUtility::GetPreferredSize(r, axis);
    r.SetSizeWithCurrentAnchors(axis, s);
  }
}

void AspectRatioFitter::SetLayout() {
  if (aspectMode == AspectMode::None || aspectRatio <= 0) return;
  auto& r = RectTransform::Ensure(sceneObject());
  Rect own = r.canvasRect();
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight: r.SetSizeWithCurrentAnchors(1, own.width / aspectRatio); break;
    case AspectMode::HeightControlsWidth: r.SetSizeWithCurrentAnchors(0, own.height * aspectRatio); break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* p = r.parentRect();
      if (!p) return;
      Vector2 ps = p->canvasRect().size();
      bool heightBound = ps.y * aspectRatio < ps.x;
      if (aspectMode == AspectMode::EnvelopeParent) heightBound = !heightBound;
      Vector2 s = heightBound ? Vector2{ps.y * aspectRatio, ps.y} : Vector2{ps.x, ps.x / aspectRatio};
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 1};
      r.anchoredPosition = {};
      r.sizeDelta = s - ps;
      break;
    }
    case AspectMode::None: break;
  }
}

namespace LayoutRebuilder {

void Rebuild(SceneObject& root) {
  if (!root.activeInHierarchy()) return;
  if (auto* f = root.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
  if (auto* f = root.GetComponent<AspectRatioFitter>(); f && f->enabled()) f->SetLayout();
  if (auto* g = root.GetComponent<LayoutGroup>(); g && g->enabled()) g->SetLayout();
  for (auto& ch : root.children()) Rebuild(*ch);
}

}  // namespace LayoutRebuilder

FS_REGISTER_RECORD(RectOffset) {
  type.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
}

FS_REGISTER_COMPONENT(LayoutElement) {
  type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

namespace {
template <class T>
void LayoutGroupFields(TypeBuilder<T>& type) {
  type.Field("padding", &LayoutGroup::padding)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("childAlignment", &LayoutGroup::childAlignment)
      .Field("childControlWidth", &LayoutGroup::childControlWidth)
      .Field("childControlHeight", &LayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
  RegisterComponentOperations(type);
}
}  // namespace

FS_REGISTER_COMPONENT(HorizontalLayoutGroup) { LayoutGroupFields(type); }
FS_REGISTER_COMPONENT(VerticalLayoutGroup) { LayoutGroupFields(type); }

FS_REGISTER_COMPONENT(ContentSizeFitter) {
  using F = ContentSizeFitter::FitMode;
  type.Enum<F>({{"Unconstrained", F::Unconstrained}, {"MinSize", F::MinSize}, {"PreferredSize", F::PreferredSize}});
  type.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

FS_REGISTER_COMPONENT(AspectRatioFitter) {
  using M = AspectRatioFitter::AspectMode;
  type.Enum<M>({{"None", M::None}, {"WidthControlsHeight", M::WidthControlsHeight}, {"HeightControlsWidth", M::HeightControlsWidth},
                {"FitInParent", M::FitInParent}, {"EnvelopeParent", M::EnvelopeParent}});
  type.Field("aspectMode", &AspectRatioFitter::aspectMode).Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

}  // namespace fs
