// The item contracts: anything the player can unlock for coins (guns, part variants, colours,
// camouflage textures), its price, and the build slots of guns and the soldier.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace fs {

// An unlock price in coins.
struct LockDetails {
  int _coins = 1000;
  int Coins() const { return _coins; }
  void SetCoins(int coins) { _coins = coins; }
};

class IItem {
 public:
  virtual ~IItem() = default;
  virtual std::string Id() const = 0;
  virtual std::string Name() const = 0;
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool locked) = 0;
  virtual const fs::LockDetails* LockDetails() const = 0;  // nullptr: no price
};

// The display strings of a gun.
class MyItem {
 public:
  virtual ~MyItem() = default;
  virtual std::string gunType() const = 0;
  virtual std::string magazineBulletsNumber() const = 0;
  virtual std::string cartridge() const = 0;
};

// A build slot of a gun or of the soldier.
class IBuildSave {
 public:
  virtual ~IBuildSave() = default;
  virtual std::string GetObjectId() const = 0;
  virtual void SetObjectId(std::string id) = 0;
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int index) = 0;
  virtual std::string GetName() const = 0;
  virtual void SetName(std::string name) = 0;
  virtual bool GetLocked() const = 0;
  virtual void SetLocked(bool locked) = 0;
};

// ObjectId and Index are stamped on load and never stored.
struct GunBuild : IBuildSave {
  std::string ObjectId;
  int Index = 0;
  std::string name;
  bool locked = false;

  GunBuild() = default;
  GunBuild(std::string n, bool l) : name(std::move(n)), locked(l) {}
  std::string GetObjectId() const override { return ObjectId; }
  void SetObjectId(std::string id) override { ObjectId = std::move(id); }
  int GetIndex() const override { return Index; }
  void SetIndex(int index) override { Index = index; }
  std::string GetName() const override { return name; }
  void SetName(std::string n) override { name = std::move(n); }
  bool GetLocked() const override { return locked; }
  void SetLocked(bool l) override { locked = l; }
  bool operator==(const GunBuild& o) const {
    return ObjectId == o.ObjectId && Index == o.Index && name == o.name && locked == o.locked;
  }
};

struct SoliderBuild : IBuildSave {
  std::string _name;
  bool _locked = false;
  std::string ObjectId;
  int Index = 0;

  SoliderBuild() = default;
  SoliderBuild(std::string n, bool l) : _name(std::move(n)), _locked(l) {}
  std::string GetObjectId() const override { return ObjectId; }
  void SetObjectId(std::string id) override { ObjectId = std::move(id); }
  int GetIndex() const override { return Index; }
  void SetIndex(int index) override { Index = index; }
  std::string GetName() const override { return _name; }
  void SetName(std::string n) override { _name = std::move(n); }
  bool GetLocked() const override { return _locked; }
  void SetLocked(bool l) override { _locked = l; }
  bool operator==(const SoliderBuild& o) const {
    return ObjectId == o.ObjectId && Index == o.Index && _name == o._name && _locked == o._locked;
  }
};

// Templates are named by their template name (Resources::Template).
class IGunDetails : public IItem, public MyItem {
 public:
  virtual const std::vector<GunBuild>& gunBuilds() const = 0;
  virtual void SetGunBuilds(std::vector<GunBuild> builds) = 0;
  virtual std::string gunTemplate() const = 0;
  virtual std::string selectionTemplate() const = 0;
};

class ISoliderDetails : public IItem {
 public:
  virtual std::string SoldierTemplate() const = 0;
  virtual const std::vector<SoliderBuild>& SoliderBuilds() const = 0;
  virtual void SetSoliderBuilds(std::vector<SoliderBuild> builds) = 0;
};

class IColorItem : public IItem {
 public:
  virtual Color color() const = 0;
};

class ITextureItem : public IItem {
 public:
  virtual std::shared_ptr<Texture2D> Texture() const = 0;
};

class IItemWithSpriteIcon : public IItem {
 public:
  virtual const Sprite* Icon() const = 0;
};

class IItemWithTextureIcon : public IItem {
 public:
  virtual std::shared_ptr<Texture2D> Icon() const = 0;
};

class IItemWithExtra : public IItem {
 public:
  virtual bool HasExtra() const = 0;
};

// An item named by its name alone; its lock lives in memory only.
class ItemWithSpriteIcon : public IItemWithSpriteIcon {
 public:
  std::string _name;
  bool _preLocked = false;
  std::shared_ptr<Sprite> _icon;
  fs::LockDetails lockDetails;

  std::string Id() const override { return _name; }
  std::string Name() const override { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  bool Locked() const override { return _preLocked; }
  void SetLocked(bool locked) override { _preLocked = locked; }
  const fs::LockDetails* LockDetails() const override { return &lockDetails; }
  const Sprite* Icon() const override { return _icon.get(); }
  void SetIcon(std::shared_ptr<Sprite> icon) { _icon = std::move(icon); }
};

// Build items of the part builders carry their own extras.
class ItemWithExtra : public ItemWithSpriteIcon {
 public:
  virtual bool HasExtra() const = 0;
};

// Gives each slot of a list its owner's id and its position.
template <class B>
void StampBuilds(std::vector<B>& builds, const std::string& id) {
  for (size_t i = 0; i < builds.size(); ++i) {
    builds[i].SetObjectId(id);
    builds[i].SetIndex(static_cast<int>(i));
  }
}

}  // namespace fs
