/*
 * Feeds the finger's position to a path trace shaped as a figure eight and turns its lap count
 * into knots undone. Begin builds the trace first, since the guide's dots are placed from it and
 * the progress display reads it. Each Tick feeds or lifts the trace, then compares whole laps with
 * undone_ to hide a knot or win. All tracing is done in the play screen's units, so finger
 * positions pass through ScreenToHud.
 */
#include "game/minigames/cablefix/TraceCableStep.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedFingers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {
const eng::Color kDotIdle{1, 1, 1, 0.45f};
const eng::Color kDotLit{1, 0.85f, 0.25f, 1};
} // namespace

ENG_REFLECT(TraceCableStep, MiniGameStep) {
  f("pathCentre", &TraceCableStep::pathCentre)("pathSize", &TraceCableStep::pathSize)(
      "tolerance", &TraceCableStep::tolerance)("laps", &TraceCableStep::laps)("dots", &TraceCableStep::dots)(
      "guide", &TraceCableStep::guide)("marker", &TraceCableStep::marker)("knots", &TraceCableStep::knots);
}

void TraceCableStep::Begin() {
  // A new trace drops the laps of an earlier attempt, and undone_ must return to 0 with it.
  trace_ = eng::PathTrace(eng::FigureEightPath(pathCentre, pathSize, 96), tolerance);
  gesture_ = PlayGesture();
  undone_ = 0;
  for (auto& knot : knots)
    if (knot) knot->SetActive(true);
  MakeGuide();
  if (marker) marker->object().SetActive(false);
  ShowProgress();
}

void TraceCableStep::MakeGuide() {
  eng::RectTransform* parent = guide.Get();
  // The dots are made once and kept for later attempts; ShowProgress recolours them.
  if (!parent || !dots_.empty()) return;
  // Evenly along the eight, so dot i sits at i / dots of a lap.
  const int count = std::max(dots, 8);
  for (int i = 0; i < count; ++i) {
    // With 40 dots, dot 10 sits a quarter of the length along. ShowProgress works out the same
    // distance from the index, so both must use the same spacing.
    const glm::vec2 p = trace_.PointAt(trace_.length() * static_cast<float>(i) / static_cast<float>(count));
    eng::SceneObject* dot = parent->object().CreateChild("Dot");
    auto* rect = dot->AddComponent<eng::RectTransform>();
    rect->SetSize({26, 26});
    rect->SetAnchoredPosition(p);
    auto* image = dot->AddComponent<eng::Image>();
    image->sprite = "minigames/art/dot.png";
    image->color = kDotIdle;
    image->raycastTarget = false;
    dots_.emplace_back(image);
  }
}

void TraceCableStep::ShowProgress() {
  SetProgress(fmt::format("Knots undone: {} / {}", undone_, laps));
  // The dots behind the finger light up, as far as this lap has got.
  const float length = std::max(trace_.length(), 1.0f);
  // Just the part of a lap counts: 1.25 laps on a length of 1000 gives 250, so the dots start
  // afresh with each lap.
  const float lap = (trace_.laps() - std::floor(trace_.laps())) * length;
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    if (!dots_[i]) continue;
    const float s = length * static_cast<float>(i) / static_cast<float>(dots_.size());
    // How far back along the finger's direction the dot lies. With length 1000, the finger at 100
    // and a dot at 900 going forwards, -800 + 2000 leaves 200, so it lights once the lap has
    // reached 200. Adding two lengths keeps the value from going negative across the start or when
    // tracing backwards.
    const float behind =
        std::fmod((trace_.matchedAt() - s) * static_cast<float>(trace_.direction()) + 2 * length, length);
    dots_[i]->color = trace_.direction() != 0 && behind <= lap ? kDotLit : kDotIdle;
  }
}

void TraceCableStep::Tick(float) {
  gesture_.Update(Input());
  if (gesture_.pressed()) {
    // Feed tells whether the finger is near enough to the eight; off it, the marker hides and the
    // tutorial stays.
    const bool on = trace_.Feed(ScreenToHud(gesture_.screenPosition()));
    if (on) HideTutorial();
    if (marker) {
      marker->object().SetActive(on);
      if (auto* rect = marker->rectTransform()) rect->SetAnchoredPosition(ScreenToHud(gesture_.screenPosition()));
    }
  }
  if (gesture_.ended()) {
    trace_.Lift();
    if (marker) marker->object().SetActive(false);
  }
  // Whole laps only, capped at the goal, so the text cannot show more knots than were asked for.
  const int done = std::min(static_cast<int>(trace_.laps()), laps);
  if (done > undone_) {
    undone_ = done;
    // Hides the first knot still showing. With fewer knots than laps the count goes on and nothing
    // more is hidden.
    for (auto& knot : knots)
      if (knot && knot->activeSelf()) {
        knot->SetActive(false);
        break;
      }
    if (undone_ >= laps) {
      // The win leaves before the call at the end of Tick, so the full count is written here.
      ShowProgress();
      return Win();
    }
    Good("Knot undone!");
  }
  ShowProgress();
}

// A winner traces the eight steadily, a little more than the laps asked
// for; a loser scribbles beside it until the time is up.
void TraceCableStep::Autoplay(eng::ScriptedFingers& fingers, bool win) {
  if (!win) {
    // One full height above the centre is outside the eight: with the defaults it is y = 530
    // against a top of 340, which is further off than the tolerance of 95.
    const glm::vec2 c = HudToScreen(pathCentre + glm::vec2(0, pathSize.y));
    fingers.Press(c).MoveTo(c + glm::vec2(120, 0), 20).MoveTo(c, 20).Release().Wait(30);
    return;
  }
  const eng::PathTrace path(eng::FigureEightPath(pathCentre, pathSize, 96), tolerance);
  constexpr int kStepsPerLap = 90; // a lap in 1.5 s
  fingers.Press(HudToScreen(path.PointAt(0)));
  // For 2 laps this is 2.15 * 90, cut to 193 moves, about 2.14 laps, so a small loss at the start
  // or end does not cost the win.
  const int steps = static_cast<int>((static_cast<float>(laps) + 0.15f) * kStepsPerLap);
  for (int i = 1; i <= steps; ++i)
    fingers.MoveTo(HudToScreen(path.PointAt(path.length() * static_cast<float>(i) / kStepsPerLap)));
  fingers.Release();
}

} // namespace game
