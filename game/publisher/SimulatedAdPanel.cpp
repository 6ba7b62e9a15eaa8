/*
 * Mirrors the installed simulated back end on a canvas. Each frame Follow compares that back end
 * with the one it is subscribed to and does nothing while they match; on a change it subscribes
 * anew and draws the current panel at once. From then on the back end's panel event drives Show,
 * and the close button goes the other way, straight to the back end.
 */
#include "game/publisher/SimulatedAdPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

ENG_REFLECT(SimulatedAdPanel, eng::Component) {
  f("kindText", &SimulatedAdPanel::kindText)("placementText", &SimulatedAdPanel::placementText)(
      "countdownText", &SimulatedAdPanel::countdownText)("closeButton", &SimulatedAdPanel::closeButton)(
      "interstitialLabel", &SimulatedAdPanel::interstitialLabel)("rewardedLabel", &SimulatedAdPanel::rewardedLabel);
}

SimulatedAdBackend* SimulatedAdPanel::InstalledBackend() {
  // Null when another kind of back end is installed, which Follow takes as nothing to show.
  return dynamic_cast<SimulatedAdBackend*>(&PelnoFramework::AdBackend());
}

eng::Canvas* SimulatedAdPanel::canvas() const { return GetComponent<eng::Canvas>(); }

bool SimulatedAdPanel::IsShowing() const {
  const eng::Canvas* c = canvas();
  return c && c->enabled();
}

void SimulatedAdPanel::OnCreate() {
  if (eng::Canvas* c = canvas()) c->SetEnabled(false); // until an advert opens
  else eng::Log::Error("SimulatedAdPanel needs a Canvas on its object; simulated adverts are not shown");
  // The back end is looked up at each click rather than captured, so the button still works after
  // a replacement.
  if (closeButton)
    Listen(closeButton->OnClick, [] {
      if (auto* ads = InstalledBackend()) ads->Close();
    });
}

void SimulatedAdPanel::OnEnable() { Follow(InstalledBackend()); }

void SimulatedAdPanel::OnUpdate() { Follow(InstalledBackend()); }

void SimulatedAdPanel::Follow(SimulatedAdBackend* backend) {
  // A back end freed and another made at the same address shows as a cut connection.
  const bool following = backend == followed_ && (!backend || panelChanged_.Connected());
  if (following) return;
  followed_ = backend;
  panelChanged_ = backend ? backend->OnPanelChanged.Subscribe([this](const Panel& p) { Show(p); }) : eng::Connection{};
  // An ad may already be open on the new back end, and its opening event has passed, so the state
  // is drawn now. With no back end, the empty panel hides the canvas.
  Show(backend ? backend->panel() : Panel{});
}

void SimulatedAdPanel::Show(const Panel& panel) {
  eng::Canvas* c = canvas();
  if (!c) return;
  // The canvas is the visible state that IsShowing reads; the texts are left alone when it is
  // hidden.
  c->SetEnabled(panel.kind != SimulatedAdBackend::Kind::None);
  if (!c->enabled()) return;
  if (kindText) kindText->SetText(panel.kind == SimulatedAdBackend::Kind::Rewarded ? rewardedLabel : interstitialLabel);
  if (placementText) placementText->SetText(panel.placement);
  // Rounded up, so 4.2 seconds shows as 5 and 0 appears only when no time is left.
  if (countdownText) countdownText->SetText(std::to_string(static_cast<int>(std::ceil(panel.remainingSeconds))));
}

} // namespace game
