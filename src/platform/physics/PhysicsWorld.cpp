// The Bullet side of the physics world. A body is an object with a Rigidbody and every collider
// below it down to the next Rigidbody, or an object with colliders and no Rigidbody above; each
// has one collision object for its solid colliders (a rigid body when it has a Rigidbody) and one
// for its triggers. Bullet simulates and holds the broadphase trees; ray casts walk those trees
// and test the shapes exactly themselves (RayShapes).
#include "platform/physics/PhysicsWorld.h"

// g++ 12 reports a false maybe-uninitialized inside Bullet's box shape once it is derived from.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ray2D.h"
#include "platform/physics/RayShapes.h"
#include "platform/physics/Rigidbody.h"

namespace fs {

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Exact comparisons: a change of any size must reach the simulation.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Lower bound for half extents and radii, so a flat or zero-sized collider still has some volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.02f;

// Bullet keeps a compound's contact with another body only while that part's bounds touch the
// other's, so a resting body that lifts by a hair loses it for a step and hops. Parts of a compound
// get slightly larger bounds.
constexpr float kCompoundPartPadding = 0.002f;
// Only the bounds grow; the extents and radii that the shape was built with stay as configured.
template <class Shape>
class Padded final : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    btVector3 pad(kCompoundPartPadding, kCompoundPartPadding, kCompoundPartPadding);
    aabbMin -= pad;
    aabbMax += pad;
  }
};

// Bullet multiplies velocity by (1 - damping)^dt. With damping = 1 - e^-drag this becomes
// e^(-drag·dt), a steady exponential decay whatever the step length. A drag of 1 gives about
// 0.632; zero or negative drag gives none.
float DampingOf(float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; }

// Finds the physics world of a World without owning it. The constructor of PhysicsWorld adds the
// entry and its destructor takes it out.
std::unordered_map<const World*, PhysicsWorld*>& Registry() {
  static std::unordered_map<const World*, PhysicsWorld*> registry;
  return registry;
}

}  // namespace

namespace detail {

// One collider as the ray tests need it. Scale is already worked into the offset and sizes, so a
// query only has to shift and rotate the ray.
struct ChildShape {
  Collider* collider = nullptr;
  ShapeKind kind = ShapeKind::Box;
  Vector3 offset;       // scaled, in the body's rotated frame
  Quaternion rotation;  // relative to the body
  Vector3 half;    // box
  float radius = 0;
  // Half the straight middle of a capsule, without the caps; 0 leaves a sphere.
  float halfSegment = 0;
  int axis = 1;
};

// Ray casts read children, while Bullet works on the shapes. Members are destroyed in reverse
// order, so the object goes before the shape it uses, and a compound before the child shapes it
// points to. Keep that order when adding fields.
struct Part {
  std::vector<ChildShape> children;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCollisionShape> root;  // compound, or empty for a rigid body without colliders
  btCollisionShape* shape = nullptr;       // what the object uses: root, or a lone centred child
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* body = nullptr;  // object as a rigid body
};

// One body, static or moving. Bullet user pointers, both lookup maps and Rigidbody::_record hold
// its address, so it lives behind a unique_ptr and must not be moved.
struct BodyRecord {
  PhysicsWorld::Impl* owner = nullptr;
  SceneObject* object = nullptr;
  // Its own place in Impl::records, which lets MaybeForget remove it without a search.
  size_t index = 0;
  // Null for a static body.
  Rigidbody* rigidbody = nullptr;
  std::vector<Collider*> colliders;
  Part solid, trigger;
  // The next Sync rebuilds the whole record instead of patching it.
  bool dirty = true;
  // What the simulation was last given or last gave back.
  Vector3 position, scale;
  Quaternion rotation;
  // What one collider looked like when last built. Entry i belongs to colliders[i]; Sync compares
  // the two to notice changes, as the fields are plain members that announce nothing.
  struct Built {
    ShapeDesc desc;
    Vector3 offset, scale;
    Quaternion rotation;
  };
  std::vector<Built> built;
  // A change of kind, mass or detection mode leads to a rebuild; gravity and drag are patched on
  // the living body.
  bool builtKinematic = false;
  CollisionDetectionMode builtMode = CollisionDetectionMode::Discrete;
  float builtMass = 0;
  bool builtGravity = true;
  float builtDrag = 0, builtAngularDrag = 0;
};

}  // namespace detail

using detail::BodyRecord;
using detail::ChildShape;
using detail::Part;
using detail::ShapeDesc;
using detail::ShapeKind;

// The dynamics world keeps pointers to the configuration, dispatcher, broadphase and solver, so
// these are declared before it and outlive it.
struct PhysicsWorld::Impl {
  World* world = nullptr;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<BodyRecord>> records;
  std::unordered_map<const SceneObject*, BodyRecord*> byObject;
  // The one record each registered collider belongs to.
  std::unordered_map<const Collider*, BodyRecord*> colliderHome;
  std::vector<Collider2D*> colliders2D;
  // Set when parts came or went, so that a query syncs again even within a frame already synced.
  bool dirty = false;
  int64_t syncedFrame = -1;
  size_t insertsSinceOptimize = 0;

  Impl() { dynamics.setGravity(btVector3(0, -9.81f, 0)); }
  ~Impl() {
    // Collision objects have to leave the dynamics world before they are freed.
    for (auto& r : records) DropParts(*r);
  }

  // Finds or creates the record of an object. The reference survives growth of the vector, which
  // holds pointers. A new record is empty, so the caller must give it a collider or a rigid body.
  BodyRecord& RecordOf(SceneObject& o) {
    auto it = byObject.find(&o);
    if (it != byObject.end()) return *it->second;
    auto rec = std::make_unique<BodyRecord>();
    rec->object = &o;
    rec->owner = this;
    rec->index = records.size();
    BodyRecord& r = *rec;
    records.push_back(std::move(rec));
    byObject[&o] = &r;
    return r;
  }

  // The nearest object at or above `o` with a rigid body.
  BodyRecord* BodyAbove(SceneObject& o) {
    for (SceneObject* a = &o; a; a = a->parent()) {
      auto it = byObject.find(a);
      if (it != byObject.end() && it->second->rigidbody) return it->second;
    }
    return nullptr;
  }
  // The membership rule: the nearest rigid body at or above the collider, otherwise a static
  // record on its own object. It may create that record, which is why RehomeAll checks with
  // BodyAbove instead.
  BodyRecord& HomeFor(Collider& c) {
    if (BodyRecord* b = BodyAbove(c.sceneObject())) return *b;
    return RecordOf(c.sceneObject());
  }
  void Attach(Collider& c, BodyRecord& r) {
    r.colliders.push_back(&c);
    colliderHome[&c] = &r;
    r.dirty = true;
    dirty = true;
  }
  void Detach(Collider& c) {
    auto it = colliderHome.find(&c);
    if (it == colliderHome.end()) return;
    BodyRecord& r = *it->second;
    colliderHome.erase(it);
    std::erase(r.colliders, &c);
    // Gone from queries at once; the rest is rebuilt at the next sync.
    for (Part* p : {&r.solid, &r.trigger})
      std::erase_if(p->children, [&](const ChildShape& ch) { return ch.collider == &c; });
    r.dirty = true;
    dirty = true;
    // This may free r, so nothing can use it afterwards.
    MaybeForget(r);
  }
  // Moves a collider to the body it now belongs to (after a rigid body came or went, or a reparent).
  void Rehome(Collider& c) {
    auto it = colliderHome.find(&c);
    // The comparison may already create the static record that Attach then fills.
    if (it == colliderHome.end() || &HomeFor(c) == it->second) return;
    Detach(c);
    Attach(c, HomeFor(c));
  }
  void RehomeAll() {
    // Collected first, because Rehome erases from and inserts into the map being walked.
    std::vector<Collider*> moving;
    for (auto& [c, home] : colliderHome) {
      BodyRecord* above = BodyAbove(c->sceneObject());
      // Reparenting sends no notice, so it is found by comparing where a collider is with where it
      // belongs.
      if (above ? above != home : home->object != &c->sceneObject()) moving.push_back(const_cast<Collider*>(c));
    }
    for (Collider* c : moving) Rehome(*c);
  }

  // A collider's pose in its body: composed from the local poses in between, so it does not drift
  // while the body moves.
  static void RelativePose(const BodyRecord& r, Vector3 bodyScale, const Collider& c, Vector3 center, Vector3& offset,
                           Quaternion& rotation) {
    // Climbs from the collider to the body's object, applying each local pose. A centre of (1, 0,
    // 0) on a child with local scale 2 at (3, 0, 0) becomes (5, 0, 0); a body scale of 2 makes the
    // offset (10, 0, 0). A collider on the body's own object skips the loop and keeps an identity
    // rotation.
    Vector3 p = center;
    Quaternion q = Quaternion::identity();
    for (const SceneObject* o = &c.sceneObject(); o && o != r.object; o = o->parent()) {
      const Transform& t = o->transform();
      p = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p);
      q = t.localRotation() * q;
    }
    offset = Vector3::Scale(p, bodyScale);
    rotation = q;
  }

  void MaybeForget(BodyRecord& r) {
    // A record lives as long as it has a rigid body or at least one collider.
    if (r.rigidbody || !r.colliders.empty()) return;
    DropParts(r);
    byObject.erase(r.object);
    size_t i = r.index;
    if (i + 1 != records.size()) {
      // The last record fills the gap and must learn its new index: removing A from A, B, C leaves
      // C, B with C at 0.
      std::swap(records[i], records.back());
      records[i]->index = i;
    }
    // Frees r, so this comes last.
    records.pop_back();
  }

  // Takes things down in order of use: out of the dynamics world, then the object, then the
  // compound, then the child shapes it refers to. A part that was never built passes through
  // unchanged.
  void DropPart(Part& p) {
    if (p.object) {
      if (p.body)
        dynamics.removeRigidBody(p.body);
      else
        dynamics.removeCollisionObject(p.object.get());
    }
    p.object.reset();
    p.body = nullptr;
    p.root.reset();
    p.shape = nullptr;
    p.shapes.clear();
    p.children.clear();
  }

  void DropParts(BodyRecord& r) {
    // While there is no Bullet body the component answers from its own fields, so the last
    // velocities are handed back before the body goes.
    if (r.rigidbody && r.solid.body) {
      r.rigidbody->_velocity = FromBt(r.solid.body->getLinearVelocity());
      r.rigidbody->_angularVelocity = FromBt(r.solid.body->getAngularVelocity());
    }
    DropPart(r.solid);
    DropPart(r.trigger);
  }

  static ChildShape Scaled(Collider* c, const ShapeDesc& d, Vector3 s) {
    // Sizes take the absolute scale, since a mirrored object must not get negative extents; the
    // offset keeps the sign.
    Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    ChildShape ch;
    ch.collider = c;
    ch.kind = d.kind;
    // Provisional: Rebuild replaces it with the result of RelativePose, which also counts the
    // objects in between.
    ch.offset = Vector3::Scale(d.center, s);
    switch (d.kind) {
      case ShapeKind::Box:
        ch.half = Vector3::Max(Vector3::Scale(d.size, a) * 0.5f, {kMinExtent, kMinExtent, kMinExtent});
        break;
      case ShapeKind::Sphere:
        // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        ch.radius = std::max(d.radius * std::max({a.x, a.y, a.z}), kMinExtent);
        break;
      case ShapeKind::Capsule: {
        ch.axis = std::clamp(d.direction, 0, 2);
        float side = 0;
        for (int i = 0; i < 3; ++i)
          if (i != ch.axis) side = std::max(side, a[i]);
        ch.radius = std::max(d.radius * side, kMinExtent);
        // Height includes the caps: height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5. A
        // height below the diameter is cut off at 0.
        ch.halfSegment = std::max(0.0f, d.height * a[ch.axis] * 0.5f - ch.radius);
        break;
      }
    }
    return ch;
  }

  template <class Shape, class... A>
  static std::unique_ptr<btCollisionShape> Make(bool padded, A... args) {
    if (padded) return std::make_unique<Padded<Shape>>(args...);
    return std::make_unique<Shape>(args...);
  }

  static std::unique_ptr<btCollisionShape> ShapeFor(const ChildShape& ch, bool inCompound) {
    switch (ch.kind) {
      case ShapeKind::Box: return Make<btBoxShape>(inCompound, ToBt(ch.half));
      case ShapeKind::Sphere: return Make<btSphereShape>(inCompound, ch.radius);
      case ShapeKind::Capsule:
        // Bullet's capsule height is the distance between the cap centres, not the full length.
        if (ch.axis == 0) return Make<btCapsuleShapeX>(inCompound, ch.radius, 2 * ch.halfSegment);
        if (ch.axis == 2) return Make<btCapsuleShapeZ>(inCompound, ch.radius, 2 * ch.halfSegment);
        return Make<btCapsuleShape>(inCompound, ch.radius, 2 * ch.halfSegment);
    }
    return nullptr;
  }

  static void BuildCompound(Part& p) {
    // A compound costs much more in contacts; a lone centred shape does without.
    if (p.children.size() == 1 && Same(p.children[0].offset, Vector3::zero()) &&
        Same(p.children[0].rotation, Quaternion::identity())) {
      p.shapes.push_back(ShapeFor(p.children[0], false));
      p.shape = p.shapes.back().get();
      return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.children.size()));
    for (auto& ch : p.children) {
      p.shapes.push_back(ShapeFor(ch, true));
      btTransform local;
      local.setIdentity();
      local.setOrigin(ToBt(ch.offset));
      local.setRotation(ToBt(ch.rotation));
      // The compound only borrows its children; p.shapes keeps them alive.
      compound->addChildShape(local, p.shapes.back().get());
    }
    p.root = std::move(compound);
    p.shape = p.root.get();
  }

  // Builds both parts anew from the current transform, colliders and settings, and carries the
  // velocity across. It ends with the record clean and the built values matching what Bullet was
  // given.
  void Rebuild(BodyRecord& r) {
    Vector3 v, w;
    bool hadBody = r.rigidbody && r.solid.body;
    if (r.rigidbody) {
      // Read before DropPart frees the body. A living body has the current velocity; otherwise the
      // component's stored values count.
      v = hadBody ? FromBt(r.solid.body->getLinearVelocity()) : r.rigidbody->_velocity;
      w = hadBody ? FromBt(r.solid.body->getAngularVelocity()) : r.rigidbody->_angularVelocity;
    }
    DropPart(r.solid);
    DropPart(r.trigger);

    Transform& t = r.object->transform();
    r.position = t.position();
    r.rotation = t.rotation();
    r.scale = t.lossyScale();
    // A Bullet pose has position and rotation only; scale is built into the shapes, so a change of
    // scale needs a rebuild.
    btTransform pose(ToBt(r.rotation), ToBt(r.position));

    r.built.clear();
    for (Collider* c : r.colliders) {
      BodyRecord::Built b;
      b.desc = c->Describe();
      // Sizes follow the collider's own world scale, while its place in the body comes from
      // RelativePose.
      b.scale = c->transform().lossyScale();
      RelativePose(r, r.scale, *c, b.desc.center, b.offset, b.rotation);
      ChildShape ch = Scaled(c, b.desc, b.scale);
      ch.offset = b.offset;
      ch.rotation = b.rotation;
      (b.desc.isTrigger ? r.trigger : r.solid).children.push_back(ch);
      r.built.push_back(b);
    }

    if (Rigidbody* rb = r.rigidbody) {
      Part& p = r.solid;
      if (p.children.empty()) {
        // Bullet needs a shape for every body, and a Rigidbody without solid colliders must still
        // fall and keep its velocity.
        p.root = std::make_unique<btEmptyShape>();
        p.shape = p.root.get();
      } else {
        BuildCompound(p);
      }
      bool kinematic = rb->isKinematic;
      // Zero mass means immovable to Bullet. Kinematic bodies want exactly that; a dynamic body
      // set to zero gets a tiny mass instead so that it still moves.
      float mass = kinematic ? 0.0f : std::max(rb->mass, 1e-7f);
      btVector3 inertia(0, 0, 0);
      if (!kinematic) {
        // An empty shape yields no inertia, so each axis gets the mass itself and the body can
        // still turn.
        if (p.children.empty())
          inertia = btVector3(1, 1, 1) * mass;
        else
          p.shape->calculateLocalInertia(mass, inertia);
      }
      // No motion state is given: Sync writes poses in directly and WriteBack reads them out.
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.shape, inertia);
      info.m_startWorldTransform = pose;
      info.m_friction = kFriction;
      info.m_rollingFriction = kRollingFriction;
      info.m_spinningFriction = kRollingFriction;
      info.m_linearDamping = DampingOf(rb->drag);
      info.m_angularDamping = DampingOf(rb->angularDrag);
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.2f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setUserPointer(&r);
      if (p.children.empty()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping kinematic body would stop affecting what it touches, so it is kept awake.
        body->setActivationState(DISABLE_DEACTIVATION);
      } else if (rb->collisionDetectionMode == CollisionDetectionMode::Continuous) {
        // Swept when a step moves it by more than half its size, so it cannot pass thin walls.
        btVector3 mn, mx;
        p.shape->getAabb(btTransform::getIdentity(), mn, mx);
        // Half the diagonal of the bounds. A lone unit cube gives about 0.87, so sweeping starts
        // at 0.43 per step with a sphere of radius 0.35.
        float extent = std::max(0.0f, (mx - mn).length() * 0.5f);
        body->setCcdMotionThreshold(extent * 0.5f);
        body->setCcdSweptSphereRadius(extent * 0.4f);
      }
      // Has to be set before the body is added, as Bullet hands world gravity to a body at that
      // point unless this flag is on.
      if (!rb->useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      p.body = body.get();
      p.object = std::move(body);
      ++insertsSinceOptimize;
      if (p.children.empty())
        dynamics.addRigidBody(p.body, btBroadphaseProxy::SensorTrigger, 0);
      else
        dynamics.addRigidBody(p.body);
      if (!rb->useGravity) p.body->setGravity(btVector3(0, 0, 0));
      // A kinematic body is driven by its transform, so the saved velocity is not given to it.
      if (!kinematic) {
        p.body->setLinearVelocity(ToBt(v));
        p.body->setAngularVelocity(ToBt(w));
      }
      r.builtKinematic = kinematic;
      r.builtMode = rb->collisionDetectionMode;
      r.builtMass = rb->mass;
      r.builtGravity = rb->useGravity;
      r.builtDrag = rb->drag;
      r.builtAngularDrag = rb->angularDrag;
    } else if (!r.solid.children.empty()) {
      // Static bodies collide with everything except each other.
      AddStatic(r, r.solid, pose, btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, 0);
    }
    // An empty mask means triggers never make contacts; they sit in the broadphase so that ray
    // casts can find them. A moving body's triggers are a separate object too, carried along by
    // Sync and WriteBack.
    if (!r.trigger.children.empty())
      AddStatic(r, r.trigger, pose, btBroadphaseProxy::SensorTrigger, 0, btCollisionObject::CF_NO_CONTACT_RESPONSE);
    r.dirty = false;
  }

  void AddStatic(BodyRecord& r, Part& p, const btTransform& pose, int group, int mask, int flags) {
    BuildCompound(p);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.shape);
    obj->setWorldTransform(pose);
    obj->setFriction(kFriction);
    obj->setRollingFriction(kRollingFriction);
    obj->setSpinningFriction(kRollingFriction);
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT | flags);
    // A ray cast gets from a tree leaf back to the record through this pointer.
    obj->setUserPointer(&r);
    p.object = std::move(obj);
    dynamics.addCollisionObject(p.object.get(), group, mask);
    ++insertsSinceOptimize;
  }

  static void Place(btCollisionObject* o, const btTransform& pose) {
    if (o) o->setWorldTransform(pose);
  }

  // Transform and configuration into the simulation. `inStep`: a step follows, which refreshes
  // the bounds of moving bodies itself.
  void Sync(BodyRecord& r, bool inStep) {
    Transform& t = r.object->transform();
    // First look for anything that needs a rebuild. The loop stops at the first difference found.
    if (!r.dirty) {
      if (r.built.size() != r.colliders.size()) r.dirty = true;
      for (size_t i = 0; !r.dirty && i < r.colliders.size(); ++i) {
        Collider& c = *r.colliders[i];
        const BodyRecord::Built& b = r.built[i];
        ShapeDesc d = c.Describe();
        if (!(d == b.desc)) {
          r.dirty = true;
        } else if (&c.sceneObject() != r.object) {
          // A collider further down: it may have moved within the body.
          Vector3 off;
          Quaternion rot;
          // Compared exactly, which works only because the pose is composed from local values and
          // stays the same while the whole body moves.
          RelativePose(r, t.lossyScale(), c, d.center, off, rot);
          if (!Same(off, b.offset) || !Same(rot, b.rotation) || !Same(c.transform().lossyScale(), b.scale))
            r.dirty = true;
        }
      }
      if (Rigidbody* rb = r.rigidbody) {
        if (rb->isKinematic != r.builtKinematic || rb->mass != r.builtMass ||
            rb->collisionDetectionMode != r.builtMode)
          r.dirty = true;
      }
    }
    if (!r.dirty && !Same(t.lossyScale(), r.scale)) r.dirty = true;
    if (r.dirty) {
      Rebuild(r);
      // The rebuild read the current pose and settings, so nothing is left to patch.
      return;
    }
    if (Rigidbody* rb = r.rigidbody; rb && r.solid.body) {
      btRigidBody* b = r.solid.body;
      if (rb->useGravity != r.builtGravity) {
        if (rb->useGravity) {
          b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
          // Bullet keeps gravity per body, so the world's value has to be put back by hand when
          // the flag is cleared.
          b->setGravity(dynamics.getGravity());
        } else {
          b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
          b->setGravity(btVector3(0, 0, 0));
        }
        // A body asleep in mid-air would otherwise not notice that gravity came back.
        b->activate();
        r.builtGravity = rb->useGravity;
      }
      if (rb->drag != r.builtDrag || rb->angularDrag != r.builtAngularDrag) {
        b->setDamping(DampingOf(rb->drag), DampingOf(rb->angularDrag));
        r.builtDrag = rb->drag;
        r.builtAngularDrag = rb->angularDrag;
      }
    }
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    // A body that only the simulation moved ends here, because WriteBack stored the pose its
    // transform reads back.
    if (Same(p, r.position) && Same(q, r.rotation)) return;
    r.position = p;
    r.rotation = q;
    btTransform pose(ToBt(q), ToBt(p));
    if (btRigidBody* b = r.solid.body) {
      b->setWorldTransform(pose);
      // A kinematic body keeps its old interpolation pose: Bullet takes its velocity from the
      // difference to the new one, and with it pushes others.
      if (!b->isKinematicObject()) {
        // Moved by hand: a teleport, not a motion.
        b->setInterpolationWorldTransform(pose);
        b->activate();
      }
      if (!inStep) dynamics.updateSingleAabb(b);
    } else if (r.solid.object) {
      Place(r.solid.object.get(), pose);
      dynamics.updateSingleAabb(r.solid.object.get());
    }
    if (r.trigger.object) {
      Place(r.trigger.object.get(), pose);
      dynamics.updateSingleAabb(r.trigger.object.get());
    }
  }

  void SyncAll(bool inStep) {
    // Membership comes first, so that shapes are built into the right bodies.
    RehomeAll();
    for (size_t i = 0; i < records.size(); ++i) Sync(*records[i], inStep);
    dirty = false;
    syncedFrame = Time::frameCount();
    // Trees grown by many insertions (a scene just loaded) walk slowly until rebuilt.
    if (insertsSinceOptimize > 32 && insertsSinceOptimize * 4 > records.size()) {
      // Both conditions count: with 200 records it takes 51 insertions, and a small scene needs at
      // least 33.
      broadphase.optimize();
      insertsSinceOptimize = 0;
    }
  }

  void SyncForQuery(bool autoSync) {
    // Normally one full sync serves every query of a frame. Parts added or removed since then, or
    // the automatic mode, force another.
    if (autoSync || dirty || syncedFrame != Time::frameCount()) SyncAll(false);
  }

  void WriteBack() {
    for (auto& rp : records) {
      BodyRecord& r = *rp;
      btRigidBody* b = r.solid.body;
      // Kinematic bodies follow their transform rather than lead it, and a sleeping body has not
      // moved.
      if (!b || b->isKinematicObject() || !b->isActive()) continue;
      const btTransform& pose = b->getWorldTransform();
      Transform& t = r.object->transform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      // Keep what the transform reads back, so rounding is not taken for a move by hand.
      r.position = t.position();
      r.rotation = t.rotation();
      // Bullet does not know that the trigger object belongs to this body, so it is moved along
      // here.
      if (r.trigger.object) {
        Place(r.trigger.object.get(), pose);
        dynamics.updateSingleAabb(r.trigger.object.get());
      }
    }
  }
};

// ---- ray queries ----

namespace {

struct RayQuery {
  Vector3 origin, dir;
  float maxT;
  int mask;
  bool triggers;
  bool all;
  std::vector<RaycastHit> hits;  // every hit when `all`, else the nearest at most

  // Tests the shapes behind one tree leaf. The leaf leads to its record, and comparing object
  // pointers tells whether the solid or the trigger part was met.
  bool process(const btBroadphaseProxy* proxy) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* r = static_cast<BodyRecord*>(obj->getUserPointer());
    if (!r || !Physics::LayerInMask(r->object->layer(), mask)) return true;
    bool isTrigger = obj == r->trigger.object.get();
    if (isTrigger && !triggers) return true;
    const Part& part = isTrigger ? r->trigger : r->solid;
    // The pose last synced or written back: the collision object's, without taking its matrix apart.
    Vector3 p = r->position;
    Quaternion q = r->rotation;
    Quaternion inv = Quaternion::Inverse(q);
    // The ray is brought into the body's space instead of the shapes into the world. Rotation and
    // shift keep lengths, so a distance found there is also the world distance.
    Vector3 bodyDir = inv * dir, bodyOrigin = inv * (origin - p);
    for (const ChildShape& ch : part.children) {
      Quaternion toChild = Quaternion::Inverse(ch.rotation);
      Vector3 localDir = toChild * bodyDir;
      Vector3 localOrigin = toChild * (bodyOrigin - ch.offset);
      float limit = all || hits.empty() ? maxT : hits.front().distance;
      detail::ShapeHit h;
      bool hit = false;
      switch (ch.kind) {
        case ShapeKind::Box: hit = detail::RayBox(localOrigin, localDir, ch.half, limit, h); break;
        case ShapeKind::Sphere: hit = detail::RaySphere(localOrigin, localDir, ch.radius, limit, h); break;
        case ShapeKind::Capsule:
          hit = detail::RayCapsule(localOrigin, localDir, ch.radius, ch.halfSegment, ch.axis, limit, h);
          break;
      }
      if (!hit) continue;
      RaycastHit rh;
      rh.collider = ch.collider;
      rh.distance = h.t;
      rh.point = origin + dir * h.t;
      // Undoes the two rotations in reverse: the child's first, then the body's.
      rh.normal = (q * (ch.rotation * h.normal)).normalized();
      // The shape test was limited to the best distance so far, so a new hit replaces the old one
      // without another comparison.
      if (all || hits.empty())
        hits.push_back(rh);
      else
        hits.front() = rh;
    }
    return true;
  }
};

// The ray as the box test wants it: inverse direction (huge along flat axes) and which face is near.
struct RaySlabs {
  float o[3], inv[3];
  bool nearIsMax[3];
};

// Entry distance of the ray into a bounding box, if it enters before `limit`.
inline bool EntersBox(const btDbvtVolume& v, const RaySlabs& r, float limit, float& entry) {
  const float* lo = v.Mins().m_floats;
  const float* hi = v.Maxs().m_floats;
  // Starting at 0 means a box around the origin is entered at distance 0.
  float t0 = 0, t1 = limit;
  for (int i = 0; i < 3; ++i) {
    // The direction's sign picks the near face, so the two distances need no swapping. A box from
    // 2 to 4 ahead on an axis with inverse 1 gives an entry of 2 and an exit of 4.
    float n = r.nearIsMax[i] ? hi[i] : lo[i];
    float f = r.nearIsMax[i] ? lo[i] : hi[i];
    t0 = std::max(t0, (n - r.o[i]) * r.inv[i]);
    t1 = std::min(t1, (f - r.o[i]) * r.inv[i]);
  }
  entry = t0;
  return t0 <= t1;
}

std::vector<RaycastHit> RunRay(PhysicsWorld::Impl& impl, const Ray& ray, float maxDistance, int layerMask,
                               bool triggers, bool all) {
  RayQuery q;
  q.origin = ray.origin;
  q.dir = ray.direction;
  q.mask = layerMask;
  q.triggers = triggers;
  q.all = all;
  q.maxT = maxDistance;
  // Refuses a direction without length and a negative or NaN distance.
  if (ray.direction.sqrMagnitude() < 0.5f || !(maxDistance >= 0) || impl.records.empty()) return {};
  RaySlabs slabs;
  for (int i = 0; i < 3; ++i) {
    float d = ray.direction[i];
    slabs.o[i] = ray.origin[i];
    // Infinity would turn into NaN when the origin lies exactly on a face (0 times infinity). With
    // a huge value, an origin outside the slab gets a huge entry distance and the box is missed.
    slabs.inv[i] = d == 0 ? (std::signbit(d) ? -1e30f : 1e30f) : 1.0f / d;
    slabs.nearIsMax[i] = slabs.inv[i] < 0;
  }
  // Front to back through both broadphase trees; a nearest-hit query stops at boxes behind its hit.
  struct Entry {
    const btDbvtNode* node;
    float t;
  };
  Entry stack[128];
  int top = 0;
  // Asked afresh each time, since every nearer hit shortens it, also for the second tree.
  auto limit = [&] { return all || q.hits.empty() ? maxDistance : q.hits.front().distance; };
  for (const btDbvt& tree : impl.broadphase.m_sets) {
    float t;
    if (tree.m_root && EntersBox(tree.m_root->volume, slabs, limit(), t)) stack[top++] = {tree.m_root, t};
    while (top > 0) {
      Entry e = stack[--top];
      // The limit may have shrunk since this node was pushed.
      if (e.t > limit()) continue;
      if (e.node->isleaf()) {
        q.process(static_cast<const btBroadphaseProxy*>(e.node->data));
        continue;
      }
      Entry kids[2];
      int n = 0;
      for (const btDbvtNode* child : e.node->childs)
        if (EntersBox(child->volume, slabs, limit(), t)) kids[n++] = {child, t};
      // The farther child is pushed first, so the nearer one is popped first and can rule the
      // other out.
      if (n == 2 && kids[0].t < kids[1].t) std::swap(kids[0], kids[1]);
      // The tree is balanced well below this depth; a full stack would only cost completeness.
      for (int i = 0; i < n && top < 128; ++i) stack[top++] = kids[i];
    }
  }
  // Boxes are visited by their bounds, which overlap, so the hits are not yet in order.
  if (all) std::sort(q.hits.begin(), q.hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
  // A member of a local is not moved on return by itself; without the move the list would be
  // copied.
  return std::move(q.hits);
}

}  // namespace

// ---- PhysicsWorld ----

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* found = Find(&world)) return *found;
  // The hook owns the physics world, so it goes when the World drops its hooks, after its objects.
  std::shared_ptr<PhysicsWorld> owner(new PhysicsWorld(world));
  // The local owner ends with this function; the copy inside the hook keeps the object alive.
  PhysicsWorld* raw = owner.get();
  world.fixedStepHooks.push_back([owner] { owner->Simulate(Time::fixedDeltaTime()); });
  return *raw;
}

// Never creates one, unlike Of.
PhysicsWorld* PhysicsWorld::Find(const World* world) {
  auto& reg = Registry();
  auto it = reg.find(world);
  return it == reg.end() ? nullptr : it->second;
}

PhysicsWorld& PhysicsWorld::Current() { return Of(World::Current()); }

PhysicsWorld::PhysicsWorld(World& world) : _impl(std::make_unique<Impl>()) {
  _impl->world = &world;
  Registry()[&world] = this;
}

PhysicsWorld::~PhysicsWorld() {
  auto& reg = Registry();
  auto it = reg.find(_impl->world);
  // Only its own entry is removed, not one that another physics world has put under the same key.
  if (it != reg.end() && it->second == this) reg.erase(it);
  // Components that outlive us (none should) must not reach back.
  for (auto& r : _impl->records)
    if (r->rigidbody) r->rigidbody->_record = nullptr;
}

void PhysicsWorld::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  // The order is fixed: transforms in, one step, results out. A change made to a transform before
  // the step would otherwise be overwritten by WriteBack.
  _impl->SyncAll(true);
  // With 0 substeps Bullet takes the given time as a single step and keeps no remainder of its
  // own.
  _impl->dynamics.stepSimulation(seconds, 0);
  _impl->WriteBack();
}

void PhysicsWorld::SyncTransforms() { _impl->SyncAll(false); }

Vector3 PhysicsWorld::gravity() const { return FromBt(_impl->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
  _impl->dynamics.setGravity(ToBt(g));
  // Bullet passes new gravity on to active bodies only, so sleeping ones get it here and are woken
  // to react to it.
  for (auto& r : _impl->records) {
    btRigidBody* b = r->solid.body;
    if (!b) continue;
    if (!(b->getFlags() & BT_DISABLE_WORLD_GRAVITY)) b->setGravity(ToBt(g));
    b->activate();
  }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
  _impl->SyncForQuery(autoSyncTransforms);
  // Collide and Ignore decide for themselves; only UseGlobal looks at the world's flag.
  bool t = triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  auto hits = RunRay(*_impl, ray, maxDistance, layerMask, t, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  _impl->SyncForQuery(autoSyncTransforms);
  bool t = triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return RunRay(*_impl, ray, maxDistance, layerMask, t, true);
}

void PhysicsWorld::Add(Collider& c) {
  // Joining twice must not list a collider twice in its body.
  if (_impl->colliderHome.count(&c)) return;
  _impl->Attach(c, _impl->HomeFor(c));
}

void PhysicsWorld::Remove(Collider& c) { _impl->Detach(c); }

void PhysicsWorld::Add(Rigidbody& rb) {
  BodyRecord& r = _impl->RecordOf(rb.sceneObject());
  if (r.rigidbody && r.rigidbody != &rb) return;  // one rigid body per object: the first one counts
  // Set before the rehoming below, as BodyAbove recognises a body by this field. Colliders already
  // in this object's static record stay where they are and become part of the moving body.
  r.rigidbody = &rb;
  rb._record = &r;
  r.dirty = true;
  _impl->dirty = true;
  // Colliders below, down to the next rigid body, become part of this one.
  for (Collider* c : rb.sceneObject().GetComponentsInChildren<Collider>(true)) _impl->Rehome(*c);
  // A body needs its pose before the first query or step.
  _impl->Rebuild(r);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  auto it = _impl->byObject.find(&rb.sceneObject());
  if (it == _impl->byObject.end()) return;
  BodyRecord& r = *it->second;
  // A second rigid body on the object was turned away by Add, and removing it must not take down
  // the first.
  if (r.rigidbody != &rb) return;
  // Comes before the pointer is cleared, because it stores the last velocities in the component.
  _impl->DropParts(r);
  r.rigidbody = nullptr;
  rb._record = nullptr;
  r.dirty = true;
  _impl->dirty = true;
  // A copy, since Rehome changes r.colliders. Colliders join a body further up or become static.
  std::vector<Collider*> members = r.colliders;
  // Kept apart from r, which may be gone after the loop; the record is then looked up again by
  // object.
  SceneObject* object = r.object;
  for (Collider* c : members) _impl->Rehome(*c);  // may forget r once its last collider moved out
  if (auto left = _impl->byObject.find(object); left != _impl->byObject.end()) _impl->MaybeForget(*left->second);
}

// 2D colliders have no Bullet object and no record. They are only listed, once each, for Cast2D.
void PhysicsWorld::Add(Collider2D& c) {
  auto& list = _impl->colliders2D;
  if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
}

void PhysicsWorld::Remove(Collider2D& c) { std::erase(_impl->colliders2D, &c); }

std::optional<RaycastHit2D> PhysicsWorld::Raycast2D(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                    QueryTriggerInteraction triggers) {
  bool t = triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  auto hits = detail::Cast2D(_impl->colliders2D, origin, direction, distance, layerMask, t, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::Raycast2DAll(Vector2 origin, Vector2 direction, float distance,
                                                     int layerMask, QueryTriggerInteraction triggers) {
  bool t = triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return detail::Cast2D(_impl->colliders2D, origin, direction, distance, layerMask, t, true);
}

// Static bodies count as well.
size_t PhysicsWorld::bodyCount() const { return _impl->records.size(); }

// ---- Rigidbody state, which lives in the simulation while the body is in one ----

namespace {
btRigidBody* BodyOf(const detail::BodyRecord* r) { return r ? r->solid.body : nullptr; }
// Forces depend on mass and kind: settings changed since the last step must count already.
btRigidBody* SyncedBodyOf(detail::BodyRecord* r) {
  if (!r) return nullptr;
  r->owner->Sync(*r, false);
  // Fetched after the sync, which may have replaced the body.
  return r->solid.body;
}
}  // namespace

// Velocities are read through the accessors, because a simulated original has its current ones in
// Bullet and not in its fields.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      collisionDetectionMode(o.collisionDetectionMode),
      _velocity(o.velocity()),
      _angularVelocity(o.angularVelocity()) {}

template <class Part>
void PhysicsMembership::Join(Part& part) {
  // Remembered so that Leave goes to the same world, even when another one is current by then.
  _world = &World::Current();
  PhysicsWorld::Of(*_world).Add(part);
}

template <class Part>
void PhysicsMembership::Leave(Part& part) {
  // Find, not Of, so leaving never creates a physics world. A second call finds no world and does
  // nothing, which lets both disabling and destruction call it.
  if (auto* pw = PhysicsWorld::Find(_world)) pw->Remove(part);
  _world = nullptr;
}

// The header promises these instances to other sources. A new kind of part needs its own pair here
// and there, along with Add and Remove overloads.
template void PhysicsMembership::Join(Collider&);
template void PhysicsMembership::Leave(Collider&);
template void PhysicsMembership::Join(Collider2D&);
template void PhysicsMembership::Leave(Collider2D&);
template void PhysicsMembership::Join(Rigidbody&);
template void PhysicsMembership::Leave(Rigidbody&);

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = BodyOf(_record);
  return b ? FromBt(b->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (btRigidBody* b = BodyOf(_record)) {
    b->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a new velocity needs a wake-up to show.
    b->activate();
  }
  _velocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = BodyOf(_record);
  return b ? FromBt(b->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (btRigidBody* b = BodyOf(_record)) {
    b->setAngularVelocity(ToBt(w));
    b->activate();
  }
  _angularVelocity = w;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  btRigidBody* b = SyncedBodyOf(_record);
  if (!b) {
    // Outside a world only the immediate modes mean anything.
    if (mode == ForceMode::VelocityChange) _velocity += f;
    // An impulse of 6 on a mass of 2 adds 3 to the velocity.
    if (mode == ForceMode::Impulse && mass > 0) _velocity += f / mass;
    return;
  }
  // Its inverse mass is 0, which the acceleration case would divide by.
  if (b->isKinematicObject()) return;
  switch (mode) {
    // Forces gather until the next step, which uses them and clears them; the impulse and velocity
    // modes change the velocity at once.
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Dividing by the inverse mass multiplies by the mass: an acceleration of 3 on mass 2 becomes
    // a force of 6.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f) / b->getInvMass()); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
  }
  b->activate();
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  btRigidBody* b = SyncedBodyOf(_record);
  if (!b) {
    // An impulse would need the inertia, which exists only once a body has been built from its
    // shapes.
    if (mode == ForceMode::VelocityChange) _angularVelocity += t;
    return;
  }
  if (b->isKinematicObject()) return;
  btVector3 bt = ToBt(t);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(bt); break;
    // Inverting the inverse gives the world inertia tensor, and inertia times angular acceleration
    // is the torque wanted.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * bt); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(bt); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt); break;
  }
  b->activate();
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(_record);
  // Without a body in the simulation the answer is false, and kinematic bodies never count as
  // sleeping.
  return b && !b->isKinematicObject() && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BodyOf(_record)) b->activate(true);
}

}  // namespace fs
