/*
 * Checks how poses, lookups and sibling order behave in a tree of scene objects, and how a
 * detached tree is copied into the world. Objects made with Create live in the fixture's world,
 * while those from CreateDetached stay outside it until Instantiate makes a live copy. The two
 * fixtures build on WorldTest, so each test starts with an empty tree of its own. No test here
 * steps a frame, so what is checked must hold as soon as the call returns.
 */
#include "Probe.h"
#include "TestWorld.h"

namespace fs::testing {
namespace {

// Compares axis by axis with a tolerance, because the sines and cosines behind a 90 degree turn
// are not exact in floats. EXPECT rather than ASSERT lets one call report all three axes.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using Hierarchy = WorldTest;

TEST_F(Hierarchy, WorldPoseComposesThroughParents) {
  auto& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = SceneObject::Create("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});

  ExpectNear(child.transform().position(), {3, 0, 0});  // forward of the parent is +X, scaled by 2
  ExpectNear(child.transform().forward(), Vector3::right());
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  ExpectNear(parent.transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
  ExpectNear(parent.transform().TransformDirection(Vector3::forward()), Vector3::right());
  // TransformDirection only rotates, while TransformVector also applies the scale of 2, hence a
  // length of 2 here and 1 above.
  ExpectNear(parent.transform().TransformVector(Vector3::forward()), {2, 0, 0});

  // The offset from the parent is (0, 5, 0); the turn about Y leaves it alone and the scale of 2
  // halves it to 2.5.
  child.transform().SetPosition({1, 5, 0});  // world setter goes through the parent
  ExpectNear(child.transform().localPosition(), {0, 2.5f, 0});
  parent.transform().SetPosition({0, 0, 0});  // moving the parent moves the cached child
  ExpectNear(child.transform().position(), {0, 5, 0});
}

TEST_F(Hierarchy, SetParentKeepsWorldPoseOrLocalPose) {
  auto& a = SceneObject::Create("a");
  a.transform().SetPosition({10, 0, 0});
  auto& b = SceneObject::Create("b");
  b.transform().SetPosition({1, 2, 3});
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 2, 3});
  ExpectNear(b.transform().localPosition(), {-9, 2, 3});
  // Passing false keeps the local numbers instead of the world pose, so the old local position
  // (-9, 2, 3) becomes the world position.
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-9, 2, 3});
  EXPECT_THROW(a.transform().SetParent(&a.transform()), InvalidOperationException);
}

TEST_F(Hierarchy, LookAtRotateAroundAndTranslate) {
  auto& o = SceneObject::Create("o");
  o.transform().LookAt(Vector3{0, 0, -5});
  ExpectNear(o.transform().forward(), Vector3::back());
  o.transform().SetRotation(Quaternion::identity());
  o.transform().SetPosition({1, 0, 0});
  // A quarter turn about Y takes +X to -Z, and the object's own rotation turns along with its
  // position.
  o.transform().RotateAround(Vector3::zero(), Vector3::up(), 90);
  ExpectNear(o.transform().position(), {0, 0, -1});
  ExpectNear(o.transform().forward(), Vector3::right());
  o.transform().Translate(Vector3::forward());  // self space: along its own forward, now +X
  ExpectNear(o.transform().position(), {1, 0, -1});
}

TEST_F(Hierarchy, LookupByNamePathAndComponentType) {
  auto& root = SceneObject::Create("root");
  auto& mid = SceneObject::Create("mid", &root.transform());
  auto& leaf = SceneObject::Create("leaf", &mid.transform());
  auto& probe = leaf.AddComponent<Probe>();
  // A transform's Find takes a path below itself, without its own name; SceneObject::Find takes a
  // bare name or the full path from the root.
  EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
  EXPECT_EQ(root.transform().Find("mid/none"), nullptr);
  EXPECT_EQ(SceneObject::Find("leaf"), &leaf);
  EXPECT_EQ(SceneObject::Find("root/mid/leaf"), &leaf);
  EXPECT_EQ(root.GetComponentInChildren<Probe>(), &probe);
  // The search upwards starts at the object itself, so leaf's own transform is found before mid's.
  EXPECT_EQ(leaf.GetComponentInParent<Transform>(), &leaf.transform());
  EXPECT_EQ(leaf.path(), "root/mid/leaf");

  // leaf keeps its own active flag, but an inactive parent is enough to hide it from these
  // searches.
  mid.SetActive(false);
  EXPECT_EQ(SceneObject::Find("leaf"), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &probe);
}

TEST_F(Hierarchy, SiblingOrder) {
  auto& p = SceneObject::Create("p");
  auto& a = SceneObject::Create("a", &p.transform());
  auto& b = SceneObject::Create("b", &p.transform());
  auto& c = SceneObject::Create("c", &p.transform());
  // The order goes from a, b, c to c, a, b, and then to c, b, a once a is moved last.
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(&p.child(0), &c);
  a.transform().SetAsLastSibling();
  EXPECT_EQ(&p.child(2), &a);
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1u);
}

class Instantiation : public WorldTest {
 protected:
  // Copies in the world carry a raw pointer to this log; TearDown destroys the world first, so the
  // log outlives them.
  CallLog log;
};

TEST_F(Instantiation, DeepCopyRemapsInternalReferencesAndKeepsExternalOnes) {
  auto outside = SceneObject::CreateDetached("outside");
  auto& outsideProbe = outside->AddComponent<Probe>();

  auto tmpl = SceneObject::CreateDetached("gun");
  auto& bolt = SceneObject::Create("bolt", &tmpl->transform());
  auto& rootProbe = tmpl->AddComponent<Probe>();
  auto& boltProbe = bolt.AddComponent<Probe>();
  rootProbe.tag = "root";
  rootProbe.log = &log;
  rootProbe.buddy = &boltProbe;      // inside the tree
  boltProbe.buddy = &outsideProbe;  // outside the tree
  bolt.transform().SetLocalPosition({0, 1, 0});
  bolt.SetActive(false);

  EXPECT_TRUE(log.calls.empty());  // templates never run
  SceneObject& copy = Instantiate(*tmpl);
  EXPECT_EQ(copy.name(), "gun(Clone)");
  EXPECT_TRUE(log.Has("root.Awake@0"));
  auto* copyRoot = copy.GetComponent<Probe>();
  // A transform's Find also reaches inactive children, which this relies on because bolt was
  // switched off before the copy.
  auto* copyBolt = copy.transform().Find("bolt")->sceneObject().GetComponent<Probe>();
  ASSERT_NE(copyRoot, &rootProbe);
  EXPECT_EQ(copyRoot->buddy.Get(), copyBolt);
  EXPECT_EQ(copyBolt->buddy.Get(), &outsideProbe);
  EXPECT_FALSE(copyBolt->sceneObject().activeSelf());
  ExpectNear(copyBolt->transform().localPosition(), {0, 1, 0});
  EXPECT_EQ(rootProbe.buddy.Get(), &boltProbe);  // the original is untouched
}

TEST_F(Instantiation, PlacedUnderParentOrAtPose) {
  auto tmpl = SceneObject::CreateDetached("t");
  tmpl->transform().SetLocalPosition({0, 0, 1});
  auto& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({5, 0, 0});
  // Given only a parent, the copy keeps the template's local pose: (5, 0, 0) plus (0, 0, 1).
  SceneObject& a = Instantiate(*tmpl, &parent.transform());
  ExpectNear(a.transform().position(), {5, 0, 1});
  // A given pose replaces the template's own, so its local (0, 0, 1) is not added.
  SceneObject& b = Instantiate(*tmpl, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0));
  ExpectNear(b.transform().position(), {1, 2, 3});
  ExpectNear(b.transform().forward(), Vector3::right());
  EXPECT_EQ(b.scene(), &world.activeScene());
}

}  // namespace
}  // namespace fs::testing
