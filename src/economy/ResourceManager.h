// ResourceManager: the persistent owner of the catalogue and the player's wallet. At start it merges
// the catalogue with what the player saved (slot names and lock flags) and hands out decorated
// entries with that state applied; it keeps coins and diamonds and unlocks items for coins.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/Catalogue.h"
#include "economy/ColorItems.h"
#include "economy/Items.h"
#include "core/Singleton.h"
#include "persistence/SavePartFactory.h"
#include "platform/core/Event.h"
#include "platform/data/DataAsset.h"
#include "range/LevelsGroup.h"

namespace fs {

class ResourceManager : public Singleton<ResourceManager> {
  FS_COMPONENT(ResourceManager)

 public:
  // A catalogue gun with the player's saved slots and lock applied. A snapshot: fetch a fresh one
  // (GetGunForId) after a save.
  class UpdatedGunDetailsDecorator : public IGunDetails {
   public:
    explicit UpdatedGunDetailsDecorator(const GunDetails& gunDetails);

    std::string Id() const override { return _id; }
    std::string Name() const override { return _name; }
    // The catalogue's lockability and the stored flag together.
    bool Locked() const override;
    void SetLocked(bool locked) override;
    const fs::LockDetails* LockDetails() const override { return &_lockDetails; }
    std::string gunType() const override { return _gunType; }
    std::string magazineBulletsNumber() const override { return _magazineBulletsNumber; }
    std::string cartridge() const override { return _cartridge; }
    const std::vector<GunBuild>& gunBuilds() const override { return _gunBuilds; }
    void SetGunBuilds(std::vector<GunBuild> builds) override;  // stamps id and positions
    std::string gunTemplate() const override { return _gunTemplate; }
    std::string selectionTemplate() const override { return _selectionTemplate; }

   private:
    bool _catalogueLocked;
    std::string _gunTemplate, _id, _name, _gunType, _magazineBulletsNumber, _cartridge, _selectionTemplate;
    fs::LockDetails _lockDetails;
    std::vector<GunBuild> _gunBuilds;
  };

  class UpdatedSoliderDetailsDecorator : public ISoliderDetails {
   public:
    explicit UpdatedSoliderDetailsDecorator(const SoliderDetails& soliderDetails);

    std::string Id() const override { return _id; }
    std::string Name() const override { return _name; }
    bool Locked() const override;
    void SetLocked(bool locked) override;
    const fs::LockDetails* LockDetails() const override { return nullptr; }
    std::string SoldierTemplate() const override { return _soldierTemplate; }
    const std::vector<SoliderBuild>& SoliderBuilds() const override { return _soliderBuilds; }
    void SetSoliderBuilds(std::vector<SoliderBuild> builds) override;

   private:
    bool _catalogueLocked;
    std::string _id, _name, _soldierTemplate;
    std::vector<SoliderBuild> _soliderBuilds;
  };

  // Configured.
  Ref<GunsScriptable> _gunsScriptable;
  std::vector<Ref<Database::SavePartFactory>> _savePartFactories;  // what a saved look holds
  Ref<PropertyAndTextureGroupScriptable> _defaultPropertyAndTextureGroupScriptable;
  Ref<ColorPropertyGroup> _defaultColorPropertyGroup;
  Ref<ColorSwatchGroup> _colorSwatchGroup;
  Ref<PopUpTexts> _confirmPopUpData;
  Ref<PopUpTexts> _noAds;
  std::vector<Ref<GamePlay::LevelsGroup>> _levelGroup;  // index = gun id read as a number
  SoliderDetails _soliderDetails;
  // The tap mode's Rapidshot::Resource. Held as an asset here because the tap mode builds on the
  // economy; Rapidshot::Resource::Current() gives it its type.
  Ref<DataAsset> _rapidshotResource;

  static constexpr int STARTUP_COINS = 1500;
  static inline Event<int> CoinsChanged;
  static inline Event<int> DiamondChanged;

  static int Coins();
  static void SetCoins(int coins);  // an equal value changes nothing and raises nothing
  static void AddCoins(int coins);
  static int Diamonds();
  static void SetDiamonds(int diamonds);

  static const std::vector<UpdatedGunDetailsDecorator>& gunsDetails();
  // Saved slots are read again. nullopt when no catalogue gun has that id.
  static std::optional<UpdatedGunDetailsDecorator> GetGunForId(const std::string& id);
  static UpdatedSoliderDetailsDecorator GetSolider();
  static void SaveGunDetails(const IGunDetails& gunDetails);
  static void SaveSoliderDetails(const ISoliderDetails& soliderDetails);

  // Both refuse an item that is not locked (InvalidOperationException).
  static bool IsAbleToUnLockItem(const IItem& item);
  static bool UnlockTheItem(IItem& item);

  static PropertyAndTextureGroupScriptable* defaultPropertyAndTextureGroup();
  static std::vector<PropertyAndColorGroup> defaultPropertyAndColorGroups();
  static ColorSwatchGroup* defaultColorSwatches();
  static PopUpTexts* defaultConfirmPopup();
  static PopUpTexts* NoAdsData();
  static DataAsset* RapidshotResource();
  static const std::vector<Ref<GamePlay::LevelsGroup>>& LevelGroup();

  // Shooting-range progress per gun: "Lvl_" + gun id holds the number of the stage last completed.
  // The group index of a gun id: its decimal digits as a number; -1 when it has another character or
  // does not fit an int.
  static int ParseFast(const std::string& s);
  // The gun's group of stages; nullptr for an id that names none (a bad id, an index past the
  // array, an unset entry).
  static const GamePlay::LevelsGroup* LevelGroupForGun(const std::string& gunId);
  // The stage the gun plays next (LevelsGroup::LevelToPlay); nullptr without a group or a stage.
  static const GamePlay::Level* GetLevelForGun(const std::string& gunId);
  // The first stage of the gun's group with that number, or nullptr.
  static const GamePlay::Level* GetLevelForGun(const std::string& gunId, int lvl);
  static bool IsLevelCompletedForGun(const std::string& gunId, int lvlNo);
  // Records a won stage and pays its reward once: a stage already completed pays 0 and changes nothing.
  static int CompleteLevelForGun(const std::string& gunId, const GamePlay::Level& lvl);

  // The configured save-part factories, in order; the factory of one kind of save part (nullptr).
  static std::vector<Database::SavePartFactory*> savePartFactories();
  static Database::SavePartFactory* GetFactory(std::type_index saveType);

  // Merges the catalogue with the saved state once; grants the start-up coins to a new player.
  static void Init();
  // A new player (the stored flag unset) gets the start-up coins, once.
  static void GrantStartupCoins();
  static bool Inilized() { return inilized; }

 protected:
  void OnInit() override;
  void Awake() override;

 private:
  static ResourceManager& Registered();
  static ResourceManager& Initialised();

  std::vector<UpdatedGunDetailsDecorator> gunDetailsList;
  std::map<std::type_index, Database::SavePartFactory*> typeVsSavePartFactory;
  static inline Ref<ResourceManager> s_instance;
  static inline bool inilized = false;
};

}  // namespace fs
