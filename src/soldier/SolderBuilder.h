// SolderBuilder: the soldier's outfit builder. Like the gun's builder it gathers part builders (one
// per outfit category, and the uniform) for the build panel and saves the outfit, but it holds no
// gun, so its set-up cannot fail.
#pragma once

#include <vector>

#include "builder/PartBuilderList.h"
#include "core/Initializable.h"
#include "persistence/IRefreshable.h"
#include "platform/core/Component.h"

namespace fs {

class SolderBuilder final : public Component, public IBuilder, public IInitializable<>, public ISaveable,
                            public ISaveAndRevertable, public IDirty {
  FS_COMPONENT(SolderBuilder)

 public:
  // Configured.
  std::vector<Ref<PartBuild>> allPartBuilds;
  std::vector<ButtonAndPartBuild> _buttonAndPartBuilders;
  std::vector<Ref<PartBuild>> _initialBuilders;

  SolderBuilder() = default;
  SolderBuilder(const SolderBuilder& o)
      : Component(o), allPartBuilds(o.allPartBuilds), _buttonAndPartBuilders(o._buttonAndPartBuilders),
        _initialBuilders(o._initialBuilders) {}

  std::vector<IGunPartBuild*> PartBuilders() const override { return PartBuilderList::Of(allPartBuilds); }
  std::vector<IGunPartBuild*> InitialBuilders() const override { return PartBuilderList::Of(_initialBuilders); }
  const IPartBuilderUIDetails& GetUIDetailsForPartBuilder(const ItemablePartBuilder* partBuilder) const override {
    return PartBuilderList::UIDetailsFor(_buttonAndPartBuilders, partBuilder);
  }

  bool Initialized() const override { return _initialized; }
  void Init() override;  // once: initialises every part builder, in order
  bool dirty() const override { return PartBuilderList::AnyDirty(PartBuilders()); }
  // As the gun's: pending previews end, every builder saves, then the outfit is captured and written.
  void Save() override { PartBuilderList::SaveCommitted(PartBuilders()); }
  void Revert() override { PartBuilderList::RevertDirty(PartBuilders()); }

  bool Active() const { return _active; }
  void SetActive(bool active) { _active = active; }

 private:
  bool _initialized = false;
  bool _active = false;
};

}  // namespace fs
