/*
 * Combines the catalogue with the player's stored state and keeps the wallet in the preferences.
 * Awake leads to Init, which fills the gun list and the factory map, grants the start-up coins and
 * finally sets the static flag that Initialised() checks. Decorators copy catalogue values and
 * merge in the saved slots when constructed, while their lock is read from storage on each call.
 * Unlocking goes from the price check through the coin balance to the stored lock, and balance
 * changes are announced by events.
 */
#include "economy/ResourceManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/MainSceneManager.h"
#include "economy/BuildUtils.h"
#include "economy/GlobalHandler.h"
#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Errors.h"
#include "platform/core/Screen.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"

namespace fs {
namespace {

// The catalogue fixes the slot count; saved elements rename and relock the slots they cover.
template <class B>
std::vector<B> Merge(const std::vector<B>& defaults, const std::optional<std::vector<B>>& saved, const std::string& id) {
  // With three catalogue slots and two saved ones, slots 0 and 1 take the saved name and lock and
  // slot 2 keeps its defaults. With five saved, the last two are ignored. Ids and indexes come
  // from StampBuilds, not from the saved data.
  std::vector<B> out = defaults;
  StampBuilds(out, id);
  if (saved)
    for (size_t i = 0; i < out.size() && i < saved->size(); ++i) {
      out[i].SetName((*saved)[i].GetName());
      out[i].SetLocked((*saved)[i].GetLocked());
    }
  return out;
}

std::optional<std::vector<GunBuild>> SavedGunBuilds(const std::string& id) {
  // Nothing saved gives nullopt, which Merge treats as "keep the catalogue's slots".
  auto text = PrefManagerSim::GetSavedGunBuilds(id);
  return text ? GunBuildsJson::FromJson(*text, id) : std::nullopt;
}
std::optional<std::vector<SoliderBuild>> SavedSoliderBuilds(const std::string& id) {
  auto text = PrefManagerSim::GetSoliderBuilds(id);
  return text ? SoliderBuildsJson::FromJson(*text, id) : std::nullopt;
}

}  // namespace

// The saved slots are read here and not again, so a later save does not reach a decorator that
// already exists. The values are copied, so the decorator does not refer back to the catalogue
// entry.
ResourceManager::UpdatedGunDetailsDecorator::UpdatedGunDetailsDecorator(const GunDetails& gunDetails)
    : _catalogueLocked(gunDetails.Locked()),
      _gunTemplate(gunDetails.gunTemplate()),
      _id(gunDetails.Id()),
      _name(gunDetails.Name()),
      _gunType(gunDetails.gunType()),
      _magazineBulletsNumber(gunDetails.magazineBulletsNumber()),
      _cartridge(gunDetails.cartridge()),
      _selectionTemplate(gunDetails.selectionTemplate()),
      _lockDetails(*gunDetails.LockDetails()),
      _gunBuilds(Merge(gunDetails.gunBuilds(), SavedGunBuilds(gunDetails.Id()), gunDetails.Id())) {}

bool ResourceManager::UpdatedGunDetailsDecorator::Locked() const {
  // A gun the catalogue marks as unlocked stays unlocked whatever is stored. The stored flag is
  // read live, so an existing decorator notices an unlock.
  return _catalogueLocked && PrefManagerSim::IsLocked(_id);
}
void ResourceManager::UpdatedGunDetailsDecorator::SetLocked(bool locked) { PrefManagerSim::SetLocked(_id, locked); }
void ResourceManager::UpdatedGunDetailsDecorator::SetGunBuilds(std::vector<GunBuild> builds) {
  _gunBuilds = std::move(builds);
  // The incoming slots may carry another owner's id or old positions, so they are stamped again.
  // This changes memory only; SaveGunDetails writes the slots out.
  StampBuilds(_gunBuilds, _id);
}

ResourceManager::UpdatedSoliderDetailsDecorator::UpdatedSoliderDetailsDecorator(const SoliderDetails& soliderDetails)
    : _catalogueLocked(soliderDetails.Locked()),
      _id(soliderDetails.Id()),
      _name(soliderDetails.Name()),
      _soldierTemplate(soliderDetails.SoldierTemplate()),
      _soliderBuilds(Merge(soliderDetails.SoliderBuilds(), SavedSoliderBuilds(soliderDetails.Id()), soliderDetails.Id())) {}

bool ResourceManager::UpdatedSoliderDetailsDecorator::Locked() const {
  return _catalogueLocked && PrefManagerSim::IsLocked(_id);
}
void ResourceManager::UpdatedSoliderDetailsDecorator::SetLocked(bool locked) { PrefManagerSim::SetLocked(_id, locked); }
void ResourceManager::UpdatedSoliderDetailsDecorator::SetSoliderBuilds(std::vector<SoliderBuild> builds) {
  _soliderBuilds = std::move(builds);
  StampBuilds(_soliderBuilds, _id);
}

void ResourceManager::OnInit() {
  // The flag is static and can outlive one component, whereas the lists belong to the instance.
  // Clearing it lets the next Init fill the lists of the new one.
  inilized = false;
  if (Screen::width() == 2560 || Screen::width() == 1920) Screen::SetSize(1280, 720);
}

// A copy met later still asks for the (once-only) catalogue merge, as the first one did.
void ResourceManager::Awake() {
  // Must come before Init, which looks up the registered instance and throws when there is none.
  Singleton::Awake();
  Init();
}

ResourceManager& ResourceManager::Registered() {
  ResourceManager* m = Instance();
  if (!m) throw InvalidOperationException("Resource Manager Didn't Created yet");
  return *m;
}

ResourceManager& ResourceManager::Initialised() {
  ResourceManager* m = Instance();
  if (!m || !inilized)
    throw InvalidOperationException("Resource Manager Didn't inilize yet.Called Init to inilize the Resource Manager");
  return *m;
}

void ResourceManager::GrantStartupCoins() {
  if (PrefManager::GetInt(PrefKeys::NewUser.name, PrefKeys::NewUser.def) != 1) return;
  // Sets the balance to 1500 rather than adding to it. The new-user flag is cleared afterwards, so
  // an interruption between the two writes repeats the grant instead of losing it.
  SetCoins(STARTUP_COINS);
  PrefManager::SetInt(PrefKeys::NewUser.name, 0);
}

void ResourceManager::Init() {
  ResourceManager& m = Registered();
  if (inilized) return;
  m.gunDetailsList.clear();
  if (GunsScriptable* guns = m._gunsScriptable.Get()) {
    guns->Init();
    // Each emplace constructs a decorator, which is where the gun's saved slots are read and
    // merged.
    for (const auto& g : guns->_gunDetailsList) m.gunDetailsList.emplace_back(g);
  }
  m.typeVsSavePartFactory.clear();
  // The map is keyed by the type a factory makes, so GetFactory can have only one answer; a second
  // factory for the same type stops Init with an error naming both.
  for (Database::SavePartFactory* factory : savePartFactories())
    if (!m.typeVsSavePartFactory.emplace(factory->saveType(), factory).second)
      throw ArgumentException("Two save-part factories make the same kind of part: '" + factory->name() + "' and '" +
                              m.typeVsSavePartFactory.at(factory->saveType())->name() + "'");
  m._soliderDetails.Init();
  GrantStartupCoins();
  // Deleting all data makes a new player again, who is owed the start-up coins at once, not at the
  // next start.
  static const EventToken s_onDeleted = MainSceneManager::AllDataDeleted.Add([] { GrantStartupCoins(); });
  (void)s_onDeleted;
  // Reached only when the steps above succeeded. If one throws, the flag stays false,
  // Initialised() keeps refusing, and another Init starts again from cleared lists.
  inilized = true;
  // Analytics must never stop the game from starting (no service installed, a full disk ...).
  try {
    Services::analytics().FirstInteraction();
  } catch (const std::exception&) {
  }
}

int ResourceManager::Coins() { return PrefManager::GetInt(PrefKeys::Coins.name, PrefKeys::Coins.def); }
void ResourceManager::SetCoins(int coins) {
  if (coins == Coins()) return;
  // Stored before the event is raised, so a listener that calls Coins() reads the new balance.
  PrefManager::SetInt(PrefKeys::Coins.name, coins);
  CoinsChanged.Invoke(coins);
}
// Clamped, so that a huge reward cannot wrap the balance negative.
void ResourceManager::AddCoins(int coins) {
  // Added in 64 bits because the int sum could overflow before it was clamped: 2147483000 + 1000
  // is 2147484000, which is then cut to 2147483647.
  int64_t sum = static_cast<int64_t>(Coins()) + coins;
  SetCoins(static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

int ResourceManager::Diamonds() { return PrefManager::GetInt(PrefKeys::Diamonds.name, PrefKeys::Diamonds.def); }
void ResourceManager::SetDiamonds(int diamonds) {
  if (diamonds == Diamonds()) return;
  PrefManager::SetInt(PrefKeys::Diamonds.name, diamonds);
  DiamondChanged.Invoke(diamonds);
}

const std::vector<ResourceManager::UpdatedGunDetailsDecorator>& ResourceManager::gunsDetails() {
  // These entries hold the slots as they were when Init ran.
  return Initialised().gunDetailsList;
}

std::optional<ResourceManager::UpdatedGunDetailsDecorator> ResourceManager::GetGunForId(const std::string& id) {
  ResourceManager& m = Initialised();
  // Searches the catalogue itself rather than gunDetailsList, so that the decorator is built anew
  // and picks up slots saved since Init.
  if (GunsScriptable* guns = m._gunsScriptable.Get())
    for (const auto& g : guns->_gunDetailsList)
      if (g.Id() == id) return UpdatedGunDetailsDecorator(g);
  return std::nullopt;
}

ResourceManager::UpdatedSoliderDetailsDecorator ResourceManager::GetSolider() {
  return UpdatedSoliderDetailsDecorator(Initialised()._soliderDetails);
}

void ResourceManager::SaveGunDetails(const IGunDetails& gunDetails) {
  // Only the slots are written here; the lock is stored separately, at the moment SetLocked is
  // called.
  PrefManagerSim::SaveGunBuilds(gunDetails.Id(), GunBuildsJson::ToJson(gunDetails.gunBuilds()));
}
void ResourceManager::SaveSoliderDetails(const ISoliderDetails& soliderDetails) {
  PrefManagerSim::SaveSoliderBuilds(soliderDetails.Id(), SoliderBuildsJson::ToJson(soliderDetails.SoliderBuilds()));
}

namespace {
int PriceOf(const IItem& item) {
  const LockDetails* price = item.LockDetails();
  // An item without price details, such as the soldier decorator, costs the LockDetails default of
  // 1000 coins.
  return price ? price->Coins() : LockDetails{}.Coins();
}
void RequireLocked(const IItem& item) {
  if (!item.Locked()) throw InvalidOperationException("The item \"" + item.Id() + "\" is not locked");
}
}  // namespace

bool ResourceManager::IsAbleToUnLockItem(const IItem& item) {
  RequireLocked(item);
  // A balance equal to the price is enough.
  return Coins() >= PriceOf(item);
}

bool ResourceManager::UnlockTheItem(IItem& item) {
  RequireLocked(item);
  int price = PriceOf(item);
  if (Coins() < price) return false;
  // With 1500 coins and a price of 1000, 500 remain. CoinsChanged is raised inside this call,
  // before the lock is cleared, so a listener still sees the item as locked.
  SetCoins(Coins() - price);
  // This is enough for a gun decorator, whose Locked() reads the same flag under the same id.
  GlobalHandler::SetItemLocked(item, false);
  // A per-gun view (a colour on one gun) keeps its lock under a combined key of its own.
  if (item.Locked()) item.SetLocked(false);
  return true;
}

PropertyAndTextureGroupScriptable* ResourceManager::defaultPropertyAndTextureGroup() {
  return Registered()._defaultPropertyAndTextureGroupScriptable.Get();
}
std::vector<PropertyAndColorGroup> ResourceManager::defaultPropertyAndColorGroups() {
  ColorPropertyGroup* g = Registered()._defaultColorPropertyGroup.Get();
  // An unset group gives an empty list, so callers need no null check.
  return g ? g->propertyAndColorGroups() : std::vector<PropertyAndColorGroup>{};
}
ColorSwatchGroup* ResourceManager::defaultColorSwatches() { return Registered()._colorSwatchGroup.Get(); }
PopUpTexts* ResourceManager::defaultConfirmPopup() { return Registered()._confirmPopUpData.Get(); }
PopUpTexts* ResourceManager::NoAdsData() { return Registered()._noAds.Get(); }
DataAsset* ResourceManager::RapidshotResource() { return Registered()._rapidshotResource.Get(); }

// Uses Registered() and not Initialised() because Init calls it while the flag is still false.
// Unset references are skipped, so the result can be shorter than the configured list.
std::vector<Database::SavePartFactory*> ResourceManager::savePartFactories() {
  std::vector<Database::SavePartFactory*> out;
  for (const auto& f : Registered()._savePartFactories)
    if (auto* factory = f.Get()) out.push_back(factory);
  return out;
}
Database::SavePartFactory* ResourceManager::GetFactory(std::type_index saveType) {
  // The map is filled by Init, so this lookup insists on an initialised manager.
  auto& map = Initialised().typeVsSavePartFactory;
  auto it = map.find(saveType);
  return it == map.end() ? nullptr : it->second;
}

FS_REGISTER_COMPONENT(ResourceManager) {
  type.Field("_gunsScriptable", &ResourceManager::_gunsScriptable)
      .Field("_savePartFactories", &ResourceManager::_savePartFactories)
      .Field("_defaultPropertyAndTextureGroupScriptable", &ResourceManager::_defaultPropertyAndTextureGroupScriptable)
      .Field("_defaultColorPropertyGroup", &ResourceManager::_defaultColorPropertyGroup)
      .Field("_colorSwatchGroup", &ResourceManager::_colorSwatchGroup)
      .Field("_confirmPopUpData", &ResourceManager::_confirmPopUpData)
      .Field("_noAds", &ResourceManager::_noAds)
      .Field("_levelGroup", &ResourceManager::_levelGroup)
      .Field("_soliderDetails", &ResourceManager::_soliderDetails)
      .Field("_rapidshotResource", &ResourceManager::_rapidshotResource);
}

}  // namespace fs
