// A fresh world per test, stepped at a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace fs::testing {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  void SetUp() override { Debug::ResetErrorCount(); }
  // The world goes before the fixture's own members, which its objects' OnDestroy may still use.
  void TearDown() override { _world.reset(); }
  void Step(int frames = 1, float dt = kFrame) { world.StepFrames(frames, dt); }

 private:
  std::unique_ptr<World> _world = std::make_unique<World>();

 protected:
  World& world = *_world;
};

}  // namespace fs::testing
