// BuildPartScrollPanel: the strip of one part's variants in the build panel's bottom strip. Each
// tile that settles in the middle is previewed on the model; the action button (or a tap on the
// middle tile) unlocks a variant for sale and equips (commits) it. Hiding the strip takes an
// uncommitted preview off again.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "activity/build/VariantPictures.h"
#include "builder/ItemablePartBuilder.h"
#include "ui/ScrollTilePanel.h"
#include "ui/PendingHide.h"
#include "ui/ShowHideable.h"

namespace fs {

class Animator;

class BuildPartScrollPanel : public ScrollTilePanelWithStepScroller<IBuildItem*>, public IShowHideable {
  FS_COMPONENT(BuildPartScrollPanel)

 public:
  static constexpr const char* SHOW_HASH = "Show";  // the animation flag of a shown strip
  static constexpr float SHOW_HIDE_TIME = 0.5f;

  Event<IBuildItem*> OnEquipped;
  Event<BuildPartScrollPanel*, bool> ShowStateChanged;

  // Configured.
  Ref<Animator> anim;  // optional: gets the "Show" flag

  BuildPartScrollPanel() = default;
  BuildPartScrollPanel(const BuildPartScrollPanel& o)
      : ScrollTilePanelWithStepScroller(o), anim(o.anim), _pictureTurn(o._pictureTurn) {}

  ItemablePartBuilder* BuildPart() const { return _buildPart.Get(); }
  void SetBuildPart(ItemablePartBuilder* part) { _buildPart = part; }
  void SetPictureTurn(Quaternion turn) { _pictureTurn = turn; }
  const VariantPictures& pictures() const { return _pictures; }

  int currentIndex() const override;
  std::optional<int> selectionIndex() const override;

  bool Showing() const override { return _showing; }
  void SetShowing(bool showing);
  // Both settle after SHOW_HIDE_TIME of game time (at once for an unanimated hide).
  void Show(bool animate, std::function<void()> onFinished) override;
  void Hide(bool animate, std::function<void()> onFinished) override;

  void TabToUnlock() override;
  void TabToSelectOrEquipped() override;
  // The action button under the strip: as a tap on the middle tile.
  void OnClickActionButton();

 protected:
  bool ConfirmInitialize() override;
  Routine InitializeCor() override;
  std::vector<IBuildItem*> TilesForScroll() override;
  void OnStepScrollerSelectionChanged(int index) override;
  void OnDisable() override;
  void OnDestroy() override;  // the variant pictures go with the strip

 private:
  void SetAnimFlag(bool shown);
  // Gives each variant tile without an icon its picture (made the first time the strip shows).
  void PictureVariants();

  Ref<ItemablePartBuilder> _buildPart;
  bool _showing = false;
  PendingHide _pendingHide;
  Quaternion _pictureTurn = Quaternion::identity();
  VariantPictures _pictures;
};

}  // namespace fs
