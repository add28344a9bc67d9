/*
 * Switches the scene camera between its orbit controller and animation clips, and saves and
 * restores its pose. Init and SetCurrentStateSave both set _initialized, so the first of them to
 * run decides the starting pose. StartAnimationMode must come before PlayAnimation, and the end of
 * a clip doesn't leave that mode: the caller does so with EndAnimationMode.
 */
#include "activity/MyCamera.h"

#include "activity/CameraController.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Errors.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace fs {

MyCamera::MyCamera(const MyCamera& other)
    : Component(other), _controller(other._controller), mAnimation(other.mAnimation), lastMode(other.lastMode) {}

// Falls back to a controller on the same object when none is configured; the result can still be
// null.
CameraController* MyCamera::controller() const {
  if (CameraController* c = _controller.Get()) return c;
  return GetComponent<CameraController>();
}

void MyCamera::SetMode(Mode mode) {
  // Remembers the mode being left, which EndAnimationMode puts back.
  lastMode = _mode;
  _mode = mode;
  if (CameraController* c = controller()) c->SetActive(mode == Mode::NORMAL);
}

void MyCamera::Init() {
  if (!_initialized) {
    if (CameraController* c = controller()) c->SetCamera(c->BasePosition(), 0);
  }
  _initialized = true;
}

void MyCamera::ReturnToBasePosition(std::function<void()> OnFinished, float speed) {
  CameraController* c = controller();
  if (!c) {
    // Without a controller there is no move to wait for, so the callback runs at once and the
    // caller isn't left waiting.
    if (OnFinished) OnFinished();
    return;
  }
  c->MoveCameraTo(c->BasePosition(), std::move(OnFinished), speed);
}

void MyCamera::PlayAnimation(const AnimationClip& clip, std::function<void()> OnFinished) {
  if (_mode != Mode::ANINATION) throw InvalidOperationException("You have to Called StartAnimationMode before Play animation");
  Animation* player = mAnimation.Get();
  if (!player) throw InvalidOperationException("MyCamera has no animation player (mAnimation)");
  player->AddClip(&clip, clip.name());
  player->Play(clip.name());
  StartRoutine(PlayAndWait(clip.name(), std::move(OnFinished)));
}

// The name is taken by value because the routine outlives the call that started it. The player is
// looked up again at each check, so its destruction also ends the wait, and OnFinished still runs.
Routine MyCamera::PlayAndWait(std::string clipName, std::function<void()> OnFinished) {
  co_await WaitUntil{[this] {
    Animation* player = mAnimation.Get();
    return !player || !player->isPlaying();
  }};
  if (Animation* player = mAnimation.Get()) player->RemoveClip(clipName);
  if (OnFinished) OnFinished();
}

std::shared_ptr<IStateSave> MyCamera::GetCurrentStateSave() {
  auto save = std::make_shared<StateSave>();
  save->position = transform().position();
  save->rotation = transform().rotation();
  if (Camera* main = Camera::main()) save->fieldOfView = main->fieldOfView;
  return save;
}

void MyCamera::SetCurrentStateSave(const IStateSave& save) {
  const StateSave& pose = StateSaveAs<StateSave>(save);
  // A camera that already has its starting pose ignores the save.
  if (_initialized) return;
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
  if (Camera* main = Camera::main()) main->fieldOfView = pose.fieldOfView;
  _initialized = true;
}

FS_REGISTER_COMPONENT(MyCamera) {
  type.Field("_controller", &MyCamera::_controller).Field("mAnimation", &MyCamera::mAnimation);
}

}  // namespace fs
