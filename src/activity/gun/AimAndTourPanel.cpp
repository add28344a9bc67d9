/*
 * Runs the inspect panel's two camera moves, aiming and the tour, as chains of callbacks. Aiming
 * glides the camera home, plays the entry clip and then switches the mode; a second press plays
 * the exit clip and undoes this. The tour glides home too, switches the orbit controller off and
 * lets an AutoInspector place the camera until it finishes or is cancelled. Both share the
 * _isAnimating latch, set at the press and released at the end of the chain, so a press in between
 * is dropped.
 */
#include "activity/gun/AimAndTourPanel.h"

#include "activity/CameraController.h"
#include "activity/MyCamera.h"
#include "activity/UIManager.h"
#include "activity/gun/LevelManagerSim.h"
#include "mechanics/gun/CameraTour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Selectable.h"

namespace fs {

LevelManagerSim* InspectorModePanelScript::LevelManager() const { return LevelManagerSim::Instance(); }

MyCamera* InspectorModePanelScript::Camera() const {
  LevelManagerSim* m = LevelManager();
  return m ? m->MCamera() : nullptr;
}

// Reads the object's own active flag, so no separate shown state has to be kept in step with it.
bool InspectorModePanelScript::Showing() const { return sceneObject().activeSelf(); }

// The animate flag is ignored: the panel switches at once, and onFinished runs before Show
// returns.
void InspectorModePanelScript::Show(bool, std::function<void()> onFinished) {
  if (Showing()) return;
  sceneObject().SetActive(true);
  if (onFinished) onFinished();
}

void InspectorModePanelScript::Hide(bool, std::function<void()> onFinished) {
  if (!Showing()) return;
  sceneObject().SetActive(false);
  if (onFinished) onFinished();
}

// Changes the mode and the tour button only. The mode buttons and the camera's animation mode are
// handled in EnterAim and LeaveAim, so calling this alone does not move the camera.
void InspectorModePanelScript::SetCurrentMode(Mode mode) {
  _currentMode = mode;
  if (Button* b = autoInspectBtn.Get()) b->SetInteractable(mode == Mode::Normal);
}

void InspectorModePanelScript::OnClickAimButton() {
  if (_isAnimating) return;
  MyCamera* camera = Camera();
  if (!camera) return;
  // Set only after the camera is known to exist, since a return after this point would leave both
  // buttons dead.
  _isAnimating = true;
  if (_currentMode == Mode::Normal)
    EnterAim();
  else
    LeaveAim();
}

namespace {
// The gun's aim clip on the camera; a gun without one keeps the camera where it is.
void PlayAimClip(MyCamera& camera, const AnimationClip* clip, std::function<void()> onFinished) {
  // Without a clip onFinished runs inside this call, so callers put their follow-up work in it and
  // not after the call. It is called unchecked and must not be empty.
  if (clip)
    camera.PlayAnimation(*clip, std::move(onFinished));
  else
    onFinished();
}
}  // namespace

void InspectorModePanelScript::EnterAim() {
  // Locked from the press, not only once the clip has played: a mode change during the glide and
  // the clip would leave the camera in the aim view with its orbit off, in another mode.
  if (Build::UIManager* ui = Build::UIManager::Instance()) ui->SetModeButtonInteraction(false);
  // The glide and the clip outlast this call, and the panel may be destroyed meanwhile; each
  // callback therefore goes through the Ref and not through this.
  Ref<InspectorModePanelScript> self(this);
  Camera()->ReturnToBasePosition(
      [self] {
        InspectorModePanelScript* p = self.Get();
        MyCamera* camera = p ? p->Camera() : nullptr;
        if (!camera) return;
        camera->StartAnimationMode();
        // The level manager needs no check here: Camera() has just returned a camera, which it can
        // only get through that manager.
        Gun* gun = p->LevelManager()->gun();
        PlayAimClip(*camera, gun ? gun->MAimDetails().aimEnter.Get() : nullptr, [self] {
          InspectorModePanelScript* q = self.Get();
          if (!q) return;
          q->SetCurrentMode(Mode::Aiming);
          q->_isAnimating = false;
          if (Build::UIManager* ui = Build::UIManager::Instance()) ui->SetModeButtonInteraction(false);
        });
      },
      1);
}

// Relies on OnClickAimButton having found a camera just before: neither the camera nor the level
// manager is checked here. Unlike the entry there is no glide first; the exit clip starts from the
// aim view.
void InspectorModePanelScript::LeaveAim() {
  Ref<InspectorModePanelScript> self(this);
  MyCamera* camera = Camera();
  Gun* gun = LevelManager()->gun();
  PlayAimClip(*camera, gun ? gun->MAimDetails().aimExit.Get() : nullptr, [self] {
    InspectorModePanelScript* q = self.Get();
    if (!q) return;
    // Animation mode ends before the mode buttons are unlocked, so a mode change cannot catch the
    // camera still in it.
    if (MyCamera* c = q->Camera()) c->EndAnimationMode();
    q->_isAnimating = false;
    q->SetCurrentMode(Mode::Normal);
    if (Build::UIManager* ui = Build::UIManager::Instance()) ui->SetModeButtonInteraction(true);
  });
}

void InspectorModePanelScript::OnClickAutoInspectButton() {
  // Not while an aim clip or another tour runs: two animations would fight over the camera.
  if (_currentMode != Mode::Normal || _isAnimating || touring()) return;
  MyCamera* camera = Camera();
  if (!camera || !camera->controller()) return;
  // Held through the glide as well: touring() is still false until StartTour creates the
  // inspector, so this latch alone blocks a second press in that time.
  _isAnimating = true;
  Ref<InspectorModePanelScript> self(this);
  camera->ReturnToBasePosition(
      [self] {
        if (InspectorModePanelScript* p = self.Get()) p->StartTour();
      },
      1);
}

void InspectorModePanelScript::StartTour() {
  MyCamera* camera = Camera();
  CameraController* controller = camera ? camera->controller() : nullptr;
  // The controller was there at the press but may have gone during the glide. The latch is
  // released here because no later callback would do it.
  if (!controller) {
    _isAnimating = false;
    return;
  }
  controller->SetActive(false);
  Ref<CameraController> controllerRef(controller);
  Ref<InspectorModePanelScript> self(this);
  if (Build::UIManager* ui = Build::UIManager::Instance()) {
    ui->HideMainAndShowTempInteractionPanel(
        [controllerRef] {
          CameraController* c = controllerRef.Get();
          return !c || c->Active();
        },
        {},
        [self] {
          if (InspectorModePanelScript* p = self.Get()) p->CancelTour();
        });
  }
  AutoInspector& inspector = AutoInspector::Create();
  _autoInspector = &inspector;
  Transform* cameraTransform = &controller->transform();
  Ref<Transform> cameraRef(cameraTransform);
  inspector.Call(
      cameraTransform->position(), controller->BasePosition(), LevelManager()->GetAutoInspectPoints(),
      // The orbit is off during the tour, so the camera is also kept turned to the gun here.
      [cameraRef, controllerRef](Vector3 at) {
        Transform* t = cameraRef.Get();
        if (!t) return;
        t->SetPosition(at);
        if (CameraController* c = controllerRef.Get()) t->LookAt(c->Center());
      },
      [self, controllerRef] {
        if (CameraController* c = controllerRef.Get()) c->SetActive(true);
        if (InspectorModePanelScript* p = self.Get()) p->_isAnimating = false;
      });
}

// Does the work of the tour's finish callback itself, as a stopped tour does not reach it, and
// also sends the camera back to the base position, since it may be anywhere along the route.
void InspectorModePanelScript::CancelTour() {
  if (AutoInspector* inspector = _autoInspector.Get()) {
    inspector->StopAllRoutines();
    Destroy(&inspector->sceneObject());
  }
  // Cleared here so that touring() reads false at once and does not depend on when the object is
  // destroyed.
  _autoInspector = nullptr;
  if (MyCamera* camera = Camera())
    if (CameraController* c = camera->controller()) {
      c->SetActive(true);
      c->SetCamera(c->BasePosition(), -1);
    }
  _isAnimating = false;
}

FS_REGISTER_COMPONENT(InspectorModePanelScript) {
  type.Field("autoInspectBtn", &InspectorModePanelScript::autoInspectBtn);
  type.Operation("OnClickAimButton", &InspectorModePanelScript::OnClickAimButton)
      .Operation("OnClickAutoInspectButton", &InspectorModePanelScript::OnClickAutoInspectButton);
}

}  // namespace fs
