#pragma once
// The screen of the simulated ad back end: a plain full-screen "advert"
// saying what kind it is, its placement, the whole seconds left and a close
// button, on a canvas drawn over every other one (pop-ups and the loading
// screen included). It lives in the permanent scene, so it is there for the
// whole run.
//
// It only mirrors the back end: SimulatedAdBackend counts down in real
// seconds, closes the advert as watched when the time is up, and counts the
// close button before that as not watched. The panel follows whichever
// SimulatedAdBackend the facade has installed, picking up a replaced one on
// its next frame; with another back end it stays hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/publisher/SimulatedAdBackend.h"

namespace eng {
class Button;
class Canvas;
class Text;
} // namespace eng

namespace game {

class SimulatedAdPanel : public eng::Component {
public:
  ENG_TYPE(SimulatedAdPanel)

  eng::Ref<eng::Text> kindText;      ///< Shows interstitialLabel or rewardedLabel.
  eng::Ref<eng::Text> placementText; ///< The placement the game asked for.
  eng::Ref<eng::Text> countdownText; ///< Whole seconds left, rounded up.
  eng::Ref<eng::Button> closeButton;
  std::string interstitialLabel = "Full-screen ad";
  std::string rewardedLabel = "Rewarded video: watch to the end for the reward";

  bool IsShowing() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

private:
  using Panel = SimulatedAdBackend::Panel;
  static SimulatedAdBackend* InstalledBackend();
  eng::Canvas* canvas() const;
  void Follow(SimulatedAdBackend* backend);
  void Show(const Panel& panel);

  eng::ScopedConnection panelChanged_;
  const SimulatedAdBackend* followed_ = nullptr;
};

} // namespace game
