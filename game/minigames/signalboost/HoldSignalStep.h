#pragma once
// Signal boost, first step: the call's signal bar sinks on its own and
// interference knocks it about; holding a finger anywhere on the play area
// pushes it up. Keeping it inside the green band (which drifts) fills the
// goal; letting it sink to the bottom drops the call and loses at once.
#include "engine/core/Object.h"
#include "engine/input/Gestures.h"
#include "game/minigames/MiniGameStep.h"

namespace eng {
class RectTransform;
}

namespace game {

class HoldSignalStep : public MiniGameStep {
public:
  ENG_TYPE(HoldSignalStep)

  float goalSeconds = 6;               ///< seconds in the green to win. [> 0]
  float rise = 0.55f;                  ///< signal gained a second while held, share of the bar. [> 0]
  float fall = 0.32f;                  ///< signal lost a second while not held, share of the bar. [> 0]
  float bandHeight = 0.26f;            ///< the green band's height, share of the bar. [0.05, 1]
  float bandDrift = 0.18f;             ///< how far the band's middle wanders from the bar's middle. [0, 0.4]
  float gustEvery = 1.6f;              ///< seconds between gusts of interference, on average. [> 0]
  float gustSize = 0.12f;              ///< a gust's push, share of the bar. [>= 0]
  eng::Ref<eng::RectTransform> bar;    ///< the bar; its height is the whole range
  eng::Ref<eng::RectTransform> band;   ///< the green band inside the bar
  eng::Ref<eng::RectTransform> marker; ///< the signal's level inside the bar

  float signal() const { return signal_; }
  bool InBand() const;
  void Autoplay(eng::ScriptedFingers& fingers, bool win) override;

protected:
  void Begin() override;
  void Tick(float dt) override;

private:
  float BandMiddle() const;
  void Place();

  eng::FingerGesture gesture_;
  float signal_ = 0.5f, inGreen_ = 0, clock_ = 0, nextGust_ = 0;
  int shownSeconds_ = -1;
};

} // namespace game
