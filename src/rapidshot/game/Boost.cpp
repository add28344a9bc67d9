/*
 * Counts one boost down: SetActive loads the full time, and Tick, which the owner must call each
 * frame, wears it away and ends through SetActive, so both changes raise ActivationChanged.
 */
#include "rapidshot/game/Boost.h"

#include <algorithm>

namespace fs::Rapidshot::Game {

Boost::Boost(fs::BoostType type, Resource& resource) : _type(type), _resource(&resource) {
  resource.BoostUnlocked.Add(this, &Boost::OnBoostUnlocked);
}

Boost::~Boost() {
  // The resource lives for the whole run: a boost of a left scene must not stay on its event.
  if (Resource* resource = _resource.Get()) resource->BoostUnlocked.Remove(this, &Boost::OnBoostUnlocked);
}

Model::Boost Boost::Record() const {
  Resource* resource = _resource.Get();
  // Once the resource is gone, the boost reads as level 1, free, with no duration and a neutral
  // factor of 1.
  return resource ? resource->GetBoost(_type) : Model::Boost{_type, 1, 0, 1, 0};
}

float Boost::Time() const { return static_cast<float>(Record().time); }
int Boost::Level() const { return Record().level; }
int Boost::Price() const { return Record().activationPriceDiamond; }

void Boost::SetActive(bool active) {
  if (active == _active) return;
  // Set before the event, so listeners already see the new state and time.
  _active = active;
  if (active) _timeLeft = Time();
  ActivationChanged.Invoke(this, active);
}

void Boost::Tick(float deltaTime) {
  if (!_active) return;
  _timeLeft = std::max(_timeLeft - deltaTime, 0.0f);
  if (_timeLeft <= 0) SetActive(false);
}

void Boost::OnBoostUnlocked(Model::Boost boost) {
  if (boost.boostType == _type) LevelChanged.Invoke(this, boost.level);
}

}  // namespace fs::Rapidshot::Game
