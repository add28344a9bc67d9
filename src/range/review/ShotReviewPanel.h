// ShotReviewPanel: the shot review beside the game-over card. A plot of the target's hit zones
// (drawn from the zones' own boxes in the target template, so the plot matches what counts as a
// hit) with a coloured mark on every kept hit, the stage's figures (shots, hits, misses, accuracy,
// head-shot share, time to the first hit) and the gun's kept statistics (the stage's best score,
// rounds fired over all runs). Toggled from the game-over card, which moves aside while it shows.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace fs::GamePlay {

class ShotReviewPanel : public Component {
  FS_COMPONENT(ShotReviewPanel)

 public:
  Ref<SceneObject> _mainCard;  // moved aside while the review shows
  Ref<Label> _toggleTxt;       // the card's button: "Shot review" / "Hide review"
  std::string _targetTemplate = "Range/Targets/Silhouette";

  bool Showing() const { return sceneObject().activeSelf(); }
  void Toggle();

 private:
  void Show();
  void Hide();
  void EnsureBuilt();
  void BuildPlot(SceneObject& card);
  void BuildFigures(SceneObject& card);
  void Fill();
  Label* Value(const char* row) const;

  bool _built = false;
  Ref<SceneObject> _plot;
  Ref<SceneObject> _marks;
  Vector2 _plotOrigin;  // plot pixels of the card frame's origin
  float _plotScale = 1;  // plot pixels per metre
  std::vector<std::pair<std::string, Ref<Label>>> _values;
};

}  // namespace fs::GamePlay
