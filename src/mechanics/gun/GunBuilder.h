// GunBuilder: gathers the part builders of one gun (variants, materials, colours) and tells the
// build panel which builders exist, which it shows first, and where each one's button and camera
// focus go. Saving it commits the gun's look to storage.
#pragma once

#include <vector>

#include "builder/PartBuilderList.h"
#include "core/Initializable.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class Gun;

class GunBuilder final : public Component, public IBuilder, public IInitializable<>, public ISaveable,
                         public ISaveAndRevertable, public IDirty {
  FS_COMPONENT(GunBuilder)

 public:
  using ButtonAndPartBuild = fs::ButtonAndPartBuild;

  // Configured.
  std::vector<Ref<PartBuild>> allPartBuilds;
  std::vector<ButtonAndPartBuild> _buttonAndPartBuilders;
  std::vector<Ref<PartBuild>> _initialBuilders;

  Gun* gun = nullptr;  // set by the gun at the start of its initialisation

  GunBuilder() = default;
  GunBuilder(const GunBuilder& o)
      : Component(o), allPartBuilds(o.allPartBuilds), _buttonAndPartBuilders(o._buttonAndPartBuilders),
        _initialBuilders(o._initialBuilders) {}

  std::vector<IGunPartBuild*> PartBuilders() const override;
  std::vector<IGunPartBuild*> InitialBuilders() const override;
  const IPartBuilderUIDetails& GetUIDetailsForPartBuilder(const ItemablePartBuilder* partBuilder) const override;

  bool Initialized() const override { return _initialized; }
  // Hands every part builder its gun and initialises it, once; the gun must be assigned first.
  void Init() override;
  bool dirty() const override;
  // Ends every pending preview, saves every part builder, then has the gun's look captured and
  // written, dirty or not: a save into another build slot must write that slot's look.
  void Save() override;
  // Back to the saved state, builder by builder.
  void Revert() override;

 private:
  bool _initialized = false;
};

}  // namespace fs
