// Cartridge sources: a detachable magazine, or an internal store loaded a few cartridges at a time.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/data/DataChecked.h"

namespace fs {

class IBulletProvider {
 public:
  virtual ~IBulletProvider() = default;
  virtual int currentBullets() const = 0;
  virtual int maxBullets() const = 0;
  virtual int maxReloadableBullet() const = 0;
  virtual void Reload(int bulletsCount) = 0;
  virtual bool TakeBullet() = 0;
};

class BulletProvider : public Component, public IBulletProvider, public DataChecked {
 public:
  static constexpr const char* StaticTypeName() { return "BulletProvider"; }
  int _maxBullets = 0;

  int currentBullets() const override { return _currentBullets; }
  virtual void SetCurrentBullets(int count) { _currentBullets = count; }
  int maxBullets() const override { return _maxBullets; }
  // -1 adds maxReloadableBullet; never beyond maxBullets.
  void Reload(int bulletsCount) override;
  // False when empty; otherwise one cartridge fewer.
  bool TakeBullet() override;

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  BulletProvider() = default;
  BulletProvider(const BulletProvider&) = default;
  void Start() override { SetCurrentBullets(_maxBullets); }

 private:
  int _currentBullets = 0;
};

// A detachable magazine; the cartridge on its top is shown while it holds any.
class Magazine final : public BulletProvider {
  FS_COMPONENT(Magazine)

 public:
  Magazine() = default;
  Magazine(const Magazine&) = default;

  Ref<SceneObject> dummyBullet;

  int maxReloadableBullet() const override { return maxBullets(); }
  void SetCurrentBullets(int count) override;

 protected:
  // A magazine taken off the gun (its part switched off) counts as empty.
  void OnDisable() override { SetCurrentBullets(0); }
};

// An internal store: each reload adds `_maxReloadableBullet` cartridges.
class SimpleBulletProvider final : public BulletProvider {
  FS_COMPONENT(SimpleBulletProvider)

 public:
  SimpleBulletProvider() = default;
  SimpleBulletProvider(const SimpleBulletProvider&) = default;

  int _maxReloadableBullet = 1;

  int maxReloadableBullet() const override { return _maxReloadableBullet; }
};

}  // namespace fs
