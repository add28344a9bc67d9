/*
 * Turns clip data into poses and calls. A play time goes through WrapTime to become a clip time,
 * SampleAnimation evaluates the curves at that time and writes the results into the object tree,
 * and FireEvents calls the operations whose times lie in a given interval. The clip holds no
 * playback state, so these methods are const and the caller keeps the clock. The registrations at
 * the end give the registry the field and enum names of the clip types.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>
#include <map>

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Renderers.h"
#include "platform/ui/RectTransform.h"

namespace fs {
namespace {
// Channel index from the last letter alone: "localPosition.y" and "material.<name>.g" both give 1.
// Only "a" gives 3, which the vector properties refuse by their own range tests; "active" ends in
// "e" and gives -1, so it is matched by its full name instead.
int Axis(std::string_view p) {
  char c = p.empty() ? '?' : p.back();
  return c == 'x' || c == 'r' ? 0 : c == 'y' || c == 'g' ? 1 : c == 'z' || c == 'b' ? 2 : c == 'a' ? 3 : -1;
}
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

// An explicit length wins even when keys or events lie beyond it. Otherwise only the last key of
// each curve is read, which relies on keys being in time order; events may be in any order. With
// last keys at 1.0 and 1.5 and an event at 2.0 the result is 2.0, and an empty clip gives 0.
float AnimationClip::Length() const {
  if (length > 0) return length;
  float end = 0;
  for (auto& c : curves)
    if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
  for (auto& e : events) end = std::max(end, e.time);
  return end;
}

float AnimationClip::WrapTime(float t) const {
  float len = Length();
  // An empty clip has no period to wrap by, so every play time maps to 0.
  if (len <= 0) return 0;
  switch (wrapMode) {
    // For a 2 second clip, play time 5 gives 1 here. Play time 3 also gives 1 under PingPong, on
    // the way back, and 2 under the clamping modes.
    case WrapMode::Loop: return Mathf::Repeat(t, len);
    case WrapMode::PingPong: return Mathf::PingPong(t, len);
    case WrapMode::Once:
    case WrapMode::ClampForever: return Mathf::Clamp(t, 0.0f, len);
  }
  return t;
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
  // Channels of one vector property are gathered first, so that unanimated axes keep their value.
  struct Pending {
    Vector3 position, euler, scale;
    bool hasPosition = false, hasEuler = false, hasScale = false;
    bool position3[3] = {}, euler3[3] = {}, scale3[3] = {};
  };
  std::map<Transform*, Pending> pending;
  for (const ClipCurve& c : curves) {
    // The path is looked up again on each call, so children may be added, removed or renamed
    // between samples.
    Transform* t = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    if (!t) continue;
    float v = c.curve.Evaluate(time);
    std::string_view p = c.property;
    int axis = Axis(p);
    // Takes effect at once, ahead of the gathered transform values, which are written after the
    // loop.
    if (p == "active") {
      t->sceneObject().SetActive(v > 0.5f);
    } else if (StartsWith(p, "localPosition.") && axis >= 0 && axis < 3) {
      Pending& q = pending[t];
      q.hasPosition = q.position3[axis] = true;
      q.position[axis] = v;
    } else if (StartsWith(p, "localEulerAngles.") && axis >= 0 && axis < 3) {
      Pending& q = pending[t];
      q.hasEuler = q.euler3[axis] = true;
      q.euler[axis] = v;
    } else if (StartsWith(p, "localScale.") && axis >= 0 && axis < 3) {
      Pending& q = pending[t];
      q.hasScale = q.scale3[axis] = true;
      q.scale[axis] = v;
    } else if (StartsWith(p, "anchoredPosition.") && axis >= 0 && axis < 2) {
      if (auto* r = t->sceneObject().GetComponent<RectTransform>()) (axis == 0 ? r->anchoredPosition.x : r->anchoredPosition.y) = v;
    } else if (StartsWith(p, "material.") && axis >= 0) {
      auto* r = t->sceneObject().GetComponent<MeshRenderer>();
      // Skips just this curve; the remaining ones still apply.
      if (!r) continue;
      std::string_view rest = p.substr(9);
      std::string property(rest.substr(0, rest.rfind('.')));
      // The colour is read, changed in one channel and written back, so the channels without a
      // curve keep their value. For "material._Color.g" the property is "_Color" and the channel
      // is 1.
      Color col = r->material().GetColor(property);
      float* ch[4] = {&col.r, &col.g, &col.b, &col.a};
      *ch[axis] = v;
      r->material().SetColor(property, col);
    }
  }
  // Each transform gets at most one write per property, with the axes that had no curve filled
  // from its current value. If only y is animated to 3 and the position is (1, 2, 5), (1, 3, 5) is
  // written.
  for (auto& [t, q] : pending) {
    if (q.hasPosition) {
      Vector3 cur = t->localPosition();
      for (int i = 0; i < 3; ++i)
        if (!q.position3[i]) q.position[i] = cur[i];
      t->SetLocalPosition(q.position);
    }
    if (q.hasEuler) {
      Vector3 cur = t->localEulerAngles();
      for (int i = 0; i < 3; ++i)
        if (!q.euler3[i]) q.euler[i] = cur[i];
      t->SetLocalEulerAngles(q.euler);
    }
    if (q.hasScale) {
      Vector3 cur = t->localScale();
      for (int i = 0; i < 3; ++i)
        if (!q.scale3[i]) q.scale[i] = cur[i];
      t->SetLocalScale(q.scale);
    }
  }
}

void AnimationClip::FireEvents(SceneObject& root, float from, float to) const {
  for (const ClipEvent& e : events) {
    // The open start and closed end let consecutive steps share a boundary without calling an
    // event twice: one at 0.5 fires in the step 0.4 to 0.5 and not in 0.5 to 0.6. Events that fall
    // in the same step are called in list order, not time order.
    bool inside = (from < 0 ? e.time >= 0 : e.time > from) && e.time <= to;
    if (!inside || e.functionName.empty()) continue;
    CallArgument arg;
    switch (e.parameter) {
      case ClipEvent::Parameter::None: break;
      case ClipEvent::Parameter::Int: arg = static_cast<int64_t>(e.intParameter); break;
      case ClipEvent::Parameter::Float: arg = static_cast<double>(e.floatParameter); break;
      case ClipEvent::Parameter::String: arg = e.stringParameter; break;
    }
    bool handled = false;
    std::vector<Ref<Component>> comps;  // an event may add or remove components
    for (auto& c : root.components()) comps.emplace_back(c.get());
    // Every component is offered the call, even after one has handled it. The reference is
    // resolved just before the call, because an earlier receiver may have destroyed this
    // component.
    for (auto& ref : comps)
      if (Component* c = ref.Get()) handled |= TypeRegistry::Global().Invoke(*c, e.functionName, arg);
    if (!handled)
      Debug::LogWarning("Animation event '" + e.functionName + "' of clip '" + name() + "' has no receiver on '" +
                        root.name() + "'");
  }
}

FS_REGISTER_RECORD(ClipCurve) {
  type.Field("path", &ClipCurve::path).Field("property", &ClipCurve::property).Field("curve", &ClipCurve::curve);
}

FS_REGISTER_RECORD(ClipEvent) {
  type.Enum<ClipEvent::Parameter>({{"None", ClipEvent::Parameter::None},
                                   {"Int", ClipEvent::Parameter::Int},
                                   {"Float", ClipEvent::Parameter::Float},
                                   {"String", ClipEvent::Parameter::String}});
  type.Field("time", &ClipEvent::time)
      .Field("functionName", &ClipEvent::functionName)
      .Field("parameter", &ClipEvent::parameter)
      .Field("intParameter", &ClipEvent::intParameter)
      .Field("floatParameter", &ClipEvent::floatParameter)
      .Field("stringParameter", &ClipEvent::stringParameter);
}

FS_REGISTER_ASSET(AnimationClip) {
  type.Enum<WrapMode>({{"Once", WrapMode::Once},
                       {"Loop", WrapMode::Loop},
                       {"PingPong", WrapMode::PingPong},
                       {"ClampForever", WrapMode::ClampForever}});
  type.Field("wrapMode", &AnimationClip::wrapMode)
      .Field("length", &AnimationClip::length)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events);
}

}  // namespace fs
