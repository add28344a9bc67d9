// The configured catalogue: one GunDetails per gun (in GunsScriptable, a data asset, in catalogue
// order) and the soldier entry.
#pragma once

#include <string>
#include <vector>

#include "core/Initializable.h"
#include "economy/Items.h"
#include "platform/data/DataAsset.h"

namespace fs {

class GunDetails : public IGunDetails, public IInitializable<> {
 public:
  std::string _name;
  std::string _gunType;
  std::string _magazineBulletsNumber;
  std::string _cartridge;
  std::string _id;  // decimal digits; also indexes the gun's range levels
  std::string _gunTemplate;
  std::string _selectionTemplate;  // optional
  std::vector<GunBuild> _gunBuilds;  // the default slots; their count is the gun's slot count
  bool _locked = false;              // lockable at all (false: always available)
  fs::LockDetails _lockDetails;

  std::string Id() const override { return _id.empty() ? "0" : _id; }
  std::string Name() const override { return _name; }
  bool Locked() const override { return _locked; }
  void SetLocked(bool locked) override { _locked = locked; }
  const fs::LockDetails* LockDetails() const override { return &_lockDetails; }
  std::string gunType() const override { return _gunType; }
  std::string magazineBulletsNumber() const override { return _magazineBulletsNumber; }
  std::string cartridge() const override { return _cartridge; }
  const std::vector<GunBuild>& gunBuilds() const override { return _gunBuilds; }
  void SetGunBuilds(std::vector<GunBuild> builds) override { _gunBuilds = std::move(builds); }
  std::string gunTemplate() const override { return _gunTemplate; }
  std::string selectionTemplate() const override {
    return _selectionTemplate.empty() ? _gunTemplate : _selectionTemplate;
  }

  bool Initialized() const override { return _initialized; }
  // Stamps the default slots with the gun's id and their positions.
  void Init() override;

 private:
  bool _initialized = false;
};

class SoliderDetails : public ISoliderDetails, public IInitializable<> {
 public:
  std::string _name;
  std::string _id;
  std::vector<SoliderBuild> _soliderBuilds;
  std::string _soldierTemplate;

  std::string Id() const override { return _id.empty() ? "0" : _id; }
  std::string Name() const override { return _name; }
  bool Locked() const override { return false; }  // the soldier is never locked
  void SetLocked(bool) override {}
  const fs::LockDetails* LockDetails() const override { return nullptr; }
  std::string SoldierTemplate() const override { return _soldierTemplate; }
  const std::vector<SoliderBuild>& SoliderBuilds() const override { return _soliderBuilds; }
  void SetSoliderBuilds(std::vector<SoliderBuild> builds) override { _soliderBuilds = std::move(builds); }

  bool Initialized() const override { return _initialized; }
  void Init() override;

 private:
  bool _initialized = false;
};

class GunsScriptable : public DataAsset, public IInitializable<> {
  FS_DATA_ASSET(GunsScriptable)

 public:
  std::vector<GunDetails> _gunDetailsList;

  std::vector<const IGunDetails*> gunDetailsCollection() const;
  bool Initialized() const override { return _initialized; }
  void Init() override;

 private:
  bool _initialized = false;
};

// The texts of a confirmation prompt as a data asset (title, message, button titles).
class PopUpTexts : public DataAsset {
  FS_DATA_ASSET(PopUpTexts)

 public:
  std::string title;
  std::string message;
  std::string positiveBtnTitle;
  std::string negativeBtnTitle;
};

}  // namespace fs
