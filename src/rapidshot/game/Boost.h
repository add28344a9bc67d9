// IBoost, what the screens see of a boost, and Boost, the conductor's one per boost type: switched on
// for its time, then off. Its time, level and price are read from the resource on every use, so a
// bought level shows at once.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "rapidshot/Resource.h"

namespace fs::Rapidshot::Game {

class IBoost {
 public:
  virtual ~IBoost() = default;
  virtual bool Active() const = 0;
  virtual float Time() const = 0;      // seconds of one activation
  virtual float TimeLeft() const = 0;
  virtual int Level() const = 0;
  virtual fs::BoostType BoostType() const = 0;
  virtual int Price() const = 0;       // diamonds per activation

  Event<IBoost*, bool> ActivationChanged;  // the boost, whether it is now on
  Event<IBoost*, int> LevelChanged;        // the boost, its new level
};

class Boost final : public IBoost {
 public:
  // Follows the resource's boost purchases until it is destroyed.
  Boost(fs::BoostType type, Resource& resource);
  ~Boost() override;
  Boost(const Boost&) = delete;
  Boost& operator=(const Boost&) = delete;

  bool Active() const override { return _active; }
  // Switching on starts the full time; an unchanged value does nothing.
  void SetActive(bool active);
  float Time() const override;
  float TimeLeft() const override { return _timeLeft; }
  int Level() const override;
  fs::BoostType BoostType() const override { return _type; }
  int Price() const override;
  // The record of its current level (the value is the factor it applies).
  Model::Boost Record() const;

  // One frame of the countdown: at 0 it switches off.
  void Tick(float deltaTime);

 private:
  void OnBoostUnlocked(Model::Boost boost);

  fs::BoostType _type;
  Ref<Resource> _resource;
  float _timeLeft = 0;
  bool _active = false;
};

}  // namespace fs::Rapidshot::Game
