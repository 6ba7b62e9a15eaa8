/*
 * Simulates a level between 0 and 1 that rises while a finger is down and sinks otherwise, with
 * random knocks on top. Tick moves the level first, then redraws, then judges it, so the loss, the
 * time in the band and the win all use the value just placed. Time in the band adds up over
 * separate visits and is not lost on leaving it.
 */
#include "game/minigames/signalboost/HoldSignalStep.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedFingers.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENG_REFLECT(HoldSignalStep, MiniGameStep) {
  f("goalSeconds", &HoldSignalStep::goalSeconds)("rise", &HoldSignalStep::rise)("fall", &HoldSignalStep::fall)(
      "bandHeight", &HoldSignalStep::bandHeight)("bandDrift", &HoldSignalStep::bandDrift)(
      "gustEvery", &HoldSignalStep::gustEvery)("gustSize", &HoldSignalStep::gustSize)("bar", &HoldSignalStep::bar)(
      "band", &HoldSignalStep::band)("marker", &HoldSignalStep::marker);
}

// Left alone and without gusts, the starting level of 0.5 sinks to 0 in about 1.6 seconds at a
// fall of 0.32.
void HoldSignalStep::Begin() {
  gesture_ = PlayGesture();
  signal_ = 0.5f;
  inGreen_ = clock_ = 0;
  nextGust_ = gustEvery;
  shownSeconds_ = -1;
  Place();
}

// The band's middle drifts slowly, so the player keeps adjusting.
float HoldSignalStep::BandMiddle() const { return 0.5f + bandDrift * std::sin(clock_ * 0.9f); }

// The edges count as inside: a height of 0.26 around a middle of 0.5 accepts 0.37 to 0.63.
bool HoldSignalStep::InBand() const { return std::abs(signal_ - BandMiddle()) <= bandHeight * 0.5f; }

void HoldSignalStep::Place() {
  const float height = bar ? bar->size().y : 0;
  if (band) {
    band->SetSize({band->size().x, bandHeight * height});
    band->SetAnchoredPosition({0, (BandMiddle() - 0.5f) * height});
  }
  if (marker) marker->SetAnchoredPosition({0, (signal_ - 0.5f) * height});
}

void HoldSignalStep::Tick(float dt) {
  clock_ += dt;
  gesture_.Update(Input());
  if (gesture_.began()) HideTutorial();
  signal_ += (gesture_.pressed() && !gesture_.ended() ? rise : -fall) * dt;
  if ((nextGust_ -= dt) <= 0) {
    // Interference pushes either way; a player has to answer it.
    signal_ += eng::Random::Range(-gustSize, gustSize);
    nextGust_ = gustEvery * eng::Random::Range(0.6f, 1.4f);
  }
  // Only the top is clamped; reaching 0 ends the step just below, even when a gust caused it.
  signal_ = std::min(signal_, 1.0f);
  Place();
  if (signal_ <= 0) return Lose("Call dropped!");
  if (InBand()) inGreen_ += dt;
  // Whole seconds, rounded down, so the text is rebuilt only when the number changes; the starting
  // -1 in shownSeconds_ makes the first frame write it.
  const int seconds = static_cast<int>(inGreen_);
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    if (seconds > 0) Good("Strong signal!");
    SetProgress(fmt::format("In the green: {} / {} s", std::min(seconds, static_cast<int>(goalSeconds)),
                            static_cast<int>(goalSeconds)));
  }
  if (inGreen_ >= goalSeconds) Win();
}

// A winner holds while the signal is below the band's middle and lets go
// above it, a few frames at a time; a loser lets it sink.
void HoldSignalStep::Autoplay(eng::ScriptedFingers& fingers, bool win) {
  const glm::vec2 spot = HudToScreen({0, -300});
  const bool held = gesture_.pressed() && !gesture_.ended();
  const bool low = signal_ < BandMiddle();
  if (!win) {
    if (held) fingers.Release();
    fingers.Wait(10);
    return;
  }
  if (low && !held) fingers.Press(spot);
  else if (!low && held) fingers.Release();
  fingers.Wait(3);
}

} // namespace game
