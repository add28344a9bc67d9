// The gun kinds as data names them; each lists the fields of Gun itself (a registered type lists its
// base classes' fields).
#include "activity/InputController.h"
#include "mechanics/gun/AmericanRiffle.h"
#include "mechanics/gun/GunAK47.h"
#include "mechanics/gun/TourPoints.h"
#include "mechanics/gun/GunWithMagazine.h"
#include "mechanics/gun/GunWithoutMagazine.h"
#include "mechanics/gun/Pistol.h"
#include "mechanics/gun/ShotGun.h"
#include "mechanics/gun/Sniper.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {

// Shared by every gun kind registered below, directly or through DescribeGunWithoutMagazineFields,
// so a field or operation added here reaches all of them. T must be Gun or derive from it, because
// the lists are made of pointers to Gun's members.
template <class T>
void DescribeGunFields(TypeBuilder<T>& type) {
  using M = Gun::Mode;
  using N = Gun::NonSafetyType;
  // The word `template` is required because the type of `type` depends on T; without it the
  // compiler would read the `<` as less-than. No field below holds a Mode: the current mode is
  // running state and is not listed as data.
  type.template Enum<M>({{"NONE", M::NONE},
                         {"READING_FOR_SHOOTING", M::READING_FOR_SHOOTING},
                         {"SAFETY_SWITCHING", M::SAFETY_SWITCHING},
                         {"SHOOTING", M::SHOOTING},
                         {"RELOADING", M::RELOADING},
                         {"LOADING", M::LOADING},
                         {"OTHER", M::OTHER}});
  type.template Enum<N>({{"SINGLE", N::SINGLE}, {"CONTINUES", N::CONTINUES}});
  // The string is the name that data uses, so a member can be renamed freely while its string
  // stays, odd spellings such as triggerRealseSound included. _earlierInitializables and
  // _laterInitializables are inherited, not declared in Gun. Running state such as _shots, and the
  // id given through SetGunId, are left out.
  type.Field("_defaultCameraDistance", &Gun::_defaultCameraDistance)
      .Field("_autoInspectPoints", &Gun::_autoInspectPoints)
      .Field("_aimDetails", &Gun::_aimDetails)
      .Field("_triggerHolder", &Gun::_triggerHolder)
      .Field("_bulletProviderHolder", &Gun::_bulletProviderHolder)
      .Field("_reloadDetails", &Gun::_reloadDetails)
      .Field("_safetySwitchDetails", &Gun::_safetySwitchDetails)
      .Field("mAnimation", &Gun::mAnimation)
      .Field("shootAnimClip", &Gun::shootAnimClip)
      .Field("_shootDetails", &Gun::_shootDetails)
      .Field("shootingSpeedFactor", &Gun::shootingSpeedFactor)
      .Field("shootSound", &Gun::shootSound)
      .Field("triggerInBackSound", &Gun::triggerInBackSound)
      .Field("triggerRealseSound", &Gun::triggerRealseSound)
      .Field("silencerShoot", &Gun::silencerShoot)
      .Field("MuzzleFlashParitcle", &Gun::MuzzleFlashParitcle)
      .Field("SmokeSystemParticle", &Gun::SmokeSystemParticle)
      .Field("_gunBuilder", &Gun::_gunBuilder)
      .Field("_earlierInitializables", &Gun::_earlierInitializables)
      .Field("_laterInitializables", &Gun::_laterInitializables)
      .Field("_refreshables", &Gun::_refreshables)
      .Field("_savables", &Gun::_savables)
      .Field("_boltCarrierDetails", &Gun::_boltCarrierDetails)
      .Field("_handle", &Gun::_handle)
      .Field("_bulletGate", &Gun::_bulletGate)
      .Field("_basePoint", &Gun::_basePoint)
      .Field("_idleClipSoldier", &Gun::_idleClipSoldier)
      .Field("_normalFireRate", &Gun::_normalFireRate)
      .Field("_fpsDataProvider", &Gun::_fpsDataProvider)
      .Field("_hasGunCamera", &Gun::_hasGunCamera)
      .Field("_rapidshotGun", &Gun::_rapidshotGun)
      .Field("inputController", &Gun::inputController)
      .Field("initOnStart", &Gun::initOnStart)
      .Field("startWithInteraction", &Gun::startWithInteraction);
  // A pointer to a virtual member calls the override of the actual object: ReloadManually does
  // nothing on a plain Gun but pulls the magazine on a GunWithMagazine. FireOnce stands in for
  // FireManually, which needs a task argument. SwitchSmoke is called on one gun yet sets a static
  // flag, so it changes the smoke switch for all guns.
  type.Operation("Init", &Gun::Init)
      .Operation("ReadyToReload", &Gun::ReadyToReload)
      .Operation("FireOnce", &Gun::FireOnce)
      .Operation("LoadManually", &Gun::LoadManually)
      .Operation("SwitchFireModeManually", &Gun::SwitchFireModeManually)
      .Operation("ReloadManually", &Gun::ReloadManually)
      .Operation("SetInteraction", &Gun::SetInteraction)
      .Operation("SwitchSmoke", &Gun::SwitchSmoke)
      .Operation("Save", &Gun::Save)
      .Operation("Refresh", &Gun::Refresh);
}

// For kinds fed without a magazine: the whole Gun list plus the two ammo fields. T must be
// GunWithoutMagazine or derive from it, as the added pointers are to that class's members.
template <class T>
void DescribeGunWithoutMagazineFields(TypeBuilder<T>& type) {
  DescribeGunFields(type);
  type.Field("ammoInSound", &GunWithoutMagazine::ammoInSound).Field("ammoInDelay", &GunWithoutMagazine::ammoInDelay);
}

}  // namespace

FS_REGISTER_RECORD(RelativeTransform) {
  type.Field("position", &RelativeTransform::position)
      .Field("eulerAngle", &RelativeTransform::eulerAngle)
      .Field("scale", &RelativeTransform::scale)
      .Field("isPerspective", &RelativeTransform::isPerspective)
      .Field("ortoSize", &RelativeTransform::ortoSize);
}
FS_REGISTER_RECORD(GunFpsData) {
  type.Field("hand", &GunFpsData::hand)
      .Field("zoomRelativeTransform", &GunFpsData::zoomRelativeTransform)
      .Field("zoomFieldOfView", &GunFpsData::zoomFieldOfView)
      .Field("zoomFieldOfViewWpnCamera", &GunFpsData::zoomFieldOfViewWpnCamera)
      .Field("overrideZoomReticle", &GunFpsData::overrideZoomReticle)
      .Field("scopeOverlay", &GunFpsData::scopeOverlay);
}
// This provider returns its record untouched, so here the hand set inside _data is the one used.
FS_REGISTER_COMPONENT(FixedGunFpsDataProvider) { type.Field("_data", &FixedGunFpsDataProvider::_data); }
// A state with no partBuilder and an empty selectedId holds for every build. Among the satisfying
// states it changes nothing; among the non-satisfying ones it keeps its entry from ever being
// chosen.
FS_REGISTER_RECORD(BuildBaseGunFpsDataProvider::BuildState) {
  type.Field("partBuilder", &BuildBaseGunFpsDataProvider::BuildState::partBuilder)
      .Field("selectedId", &BuildBaseGunFpsDataProvider::BuildState::selectedId);
}
FS_REGISTER_RECORD(BuildBaseGunFpsDataProvider::ConditionAndData) {
  type.Field("satisfyBuildStates", &BuildBaseGunFpsDataProvider::ConditionAndData::satisfyBuildStates)
      .Field("nonSatisfyBuildStates", &BuildBaseGunFpsDataProvider::ConditionAndData::nonSatisfyBuildStates)
      .Field("data", &BuildBaseGunFpsDataProvider::ConditionAndData::data);
}
// The order of _conditionAndData matters, since the search stops at the first match: a general
// entry belongs after the more specific ones. A hand set in _defaultData or in an entry has no
// effect, because _gunHand replaces it in the result, even when _gunHand is empty.
FS_REGISTER_COMPONENT(BuildBaseGunFpsDataProvider) {
  type.Field("_gunHand", &BuildBaseGunFpsDataProvider::_gunHand)
      .Field("_defaultData", &BuildBaseGunFpsDataProvider::_defaultData)
      .Field("_conditionAndData", &BuildBaseGunFpsDataProvider::_conditionAndData);
}
// In both intervals x is the start and y the end. The push defaults run downwards, 0.9 to 0.3,
// because the bolt's normalised position falls as it returns.
FS_REGISTER_RECORD(Gun::BoltCarrierDetails) {
  type.Field("boltCarrier", &Gun::BoltCarrierDetails::boltCarrier)
      .Field("rotateStartAndEndNormalizedForPull", &Gun::BoltCarrierDetails::rotateStartAndEndNormalizedForPull)
      .Field("rotateStartAndEndNormalizedForPush", &Gun::BoltCarrierDetails::rotateStartAndEndNormalizedForPush)
      .Field("startRotation", &Gun::BoltCarrierDetails::startRotation)
      .Field("endRotation", &Gun::BoltCarrierDetails::endRotation);
}
FS_REGISTER_RECORD(Gun::AimDetails) { type.Field("aimEnter", &Gun::AimDetails::aimEnter).Field("aimExit", &Gun::AimDetails::aimExit); }
FS_REGISTER_RECORD(Gun::ReloadDetails) { type.Field("reloadClip", &Gun::ReloadDetails::reloadClip); }
// Leaving safetySwitch empty is allowed for a gun without a selector: CanSwitch is then false and
// SwitchFireModeManually returns at once. GunAK47 reports it as a data fault if its carrier is an
// AkBoltCarrier.
FS_REGISTER_RECORD(Gun::SafetySwitchDetails) {
  // The same names are listed in DescribeGunFields, so a new fire type has to be added in both
  // places.
  type.Enum<Gun::NonSafetyType>({{"SINGLE", Gun::NonSafetyType::SINGLE}, {"CONTINUES", Gun::NonSafetyType::CONTINUES}});
  type.Field("nonSafetyType", &Gun::SafetySwitchDetails::nonSafetyType).Field("safetySwitch", &Gun::SafetySwitchDetails::safetySwitch);
}
// The two default intervals meet at 0.05 s. Lengthening the rise to end at 0.08 without moving the
// start of the lowering would make them overlap for 0.03 s.
FS_REGISTER_RECORD(Gun::ShootDetails) {
  type.Field("gunRisingInterval", &Gun::ShootDetails::gunRisingInterval)
      .Field("gunLoweringInterval", &Gun::ShootDetails::gunLoweringInterval);
}

FS_REGISTER_COMPONENT(Gun) { DescribeGunFields(type); }
// A kind that gains a configured field of its own needs it added in its own block, as Pistol does;
// the shared list covers only what Gun has.
FS_REGISTER_COMPONENT(GunWithMagazine) { DescribeGunFields(type); }
FS_REGISTER_COMPONENT(GunAK47) { DescribeGunFields(type); }
FS_REGISTER_COMPONENT(AmericanRiffle) { DescribeGunFields(type); }
FS_REGISTER_COMPONENT(GunWithoutMagazine) { DescribeGunWithoutMagazineFields(type); }
FS_REGISTER_COMPONENT(Sniper) { DescribeGunFields(type); }
FS_REGISTER_COMPONENT(ShotGun) { DescribeGunWithoutMagazineFields(type); }
FS_REGISTER_RECORD(ButtonAndPartBuild) {
  type.Enum<PartButtonSide>({{"InTurn", PartButtonSide::InTurn}, {"Left", PartButtonSide::Left}, {"Right", PartButtonSide::Right}});
  type.Field("_partBuilder", &ButtonAndPartBuild::_partBuilder)
      .Field("_buttonTemplate", &ButtonAndPartBuild::_buttonTemplate)
      .Field("_targetTransform", &ButtonAndPartBuild::_targetTransform)
      .Field("_defaultCameraPoint", &ButtonAndPartBuild::_defaultCameraPoint)
      .Field("_buttonSide", &ButtonAndPartBuild::_buttonSide);
}
// Init, Save, Revert and the dirty check walk allPartBuilds only. A builder named just in
// _buttonAndPartBuilders or _initialBuilders is neither initialised nor saved by this component.
// The gun pointer is not listed, as it is assigned at run time.
FS_REGISTER_COMPONENT(GunBuilder) {
  type.Field("allPartBuilds", &GunBuilder::allPartBuilds)
      .Field("_buttonAndPartBuilders", &GunBuilder::_buttonAndPartBuilders)
      .Field("_initialBuilders", &GunBuilder::_initialBuilders);
  // Init throws when called before the gun has been assigned.
  type.Operation("Init", &GunBuilder::Init).Operation("Save", &GunBuilder::Save).Operation("Revert", &GunBuilder::Revert);
}
FS_REGISTER_RECORD(Pistol::HammerDetails) {
  type.Field("hammerTrans", &Pistol::HammerDetails::hammerTrans)
      .Field("minPoint", &Pistol::HammerDetails::minPoint)
      .Field("maxPoint", &Pistol::HammerDetails::maxPoint)
      .Field("startAndEndNormalizedOfBoltCarrier", &Pistol::HammerDetails::startAndEndNormalizedOfBoltCarrier);
}
FS_REGISTER_COMPONENT(Pistol) {
  DescribeGunFields(type);
  type.Field("_hammerDetails", &Pistol::_hammerDetails);
}
// A component in its own right, which a gun refers to through _autoInspectPoints, so its fields
// are listed here and not with Gun's.
FS_REGISTER_COMPONENT(AutoInspectPoints) {
  type.Field("_speed", &AutoInspectPoints::_speed).Field("inspectPointTransforms", &AutoInspectPoints::inspectPointTransforms);
}

}  // namespace fs
