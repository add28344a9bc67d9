// MyCamera: the gun scene's camera. It starts at the orbit's base position, hands its pose over a
// scene reload (state save id 10) and plays camera clips with the orbit switched off.
#pragma once

#include <functional>
#include <memory>

#include "core/Initializable.h"
#include "core/StateSave.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Routine.h"

namespace fs {

class Animation;
class AnimationClip;
class CameraController;

class MyCamera : public Component, public IStateSettable, public IInitializable<> {
  FS_COMPONENT(MyCamera)

 public:
  enum class Mode { NORMAL = 0, ANINATION = 1 };

  struct StateSave : IStateSave {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
    int id = 10;
    int objectId() const override { return id; }
  };

  MyCamera() = default;
  MyCamera(const MyCamera& other);

  Ref<CameraController> _controller;  // configured
  Ref<Animation> mAnimation;          // configured

  CameraController* controller() const;
  Mode mode() const { return _mode; }
  void SetMode(Mode mode);  // the orbit runs only in NORMAL
  void StartAnimationMode() { SetMode(Mode::ANINATION); }
  void EndAnimationMode() { SetMode(lastMode); }
  Mode lastMode = Mode::NORMAL;

  bool Initialized() const override { return _initialized; }
  void Init() override;  // a pose restored from a state save is kept
  void ReturnToBasePosition(std::function<void()> OnFinished, float speed = 1);
  // Only in animation mode; OnFinished runs once the clip has stopped (and has been removed).
  void PlayAnimation(const AnimationClip& clip, std::function<void()> OnFinished);

  int ObjectId() const override { return 10; }
  std::shared_ptr<IStateSave> GetCurrentStateSave() override;
  void SetCurrentStateSave(const IStateSave& save) override;

 private:
  Routine PlayAndWait(std::string clipName, std::function<void()> OnFinished);

  bool _initialized = false;
  Mode _mode = Mode::NORMAL;
};

}  // namespace fs
