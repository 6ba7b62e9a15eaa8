/*
 * Spawns balloons below the play screen, moves them up and counts pops against escapes. Begin
 * resets the round; after that Tick does the work each frame in a fixed order: read the finger,
 * raise the speed, spawn, pop, then move. Each balloon's position lives in its `at`, which is
 * copied to the picture and is also what taps are measured against. Because pops come before
 * movement, a tap that reaches the goal wins before anything can escape in that frame.
 */
#include "game/minigames/giftcatch/PopBalloonsStep.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedFingers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {
// The trip is 2120 pixels, so at a steady 420 a second a balloon would be up for about 5 seconds.
constexpr float kTop = 1060, kBottom = -1060; // off the play screen, reference pixels from its centre
const eng::Color kColors[] = {
    {1, 0.36f, 0.42f, 1}, {0.33f, 0.62f, 1, 1}, {1, 0.8f, 0.25f, 1}, {0.45f, 0.85f, 0.45f, 1}, {0.75f, 0.45f, 1, 1}};
} // namespace

ENG_REFLECT(PopBalloonsStep, MiniGameStep) {
  f("goal", &PopBalloonsStep::goal)("escapes", &PopBalloonsStep::escapes)("spawnEvery", &PopBalloonsStep::spawnEvery)(
      "riseSpeed", &PopBalloonsStep::riseSpeed)("speedUp", &PopBalloonsStep::speedUp)(
      "radius", &PopBalloonsStep::radius)("spread", &PopBalloonsStep::spread)("balloonParent",
                                                                              &PopBalloonsStep::balloonParent);
}

void PopBalloonsStep::Begin() {
  gesture_ = PlayGesture();
  Clear();
  popped_ = escaped_ = 0;
  speed_ = riseSpeed;
  nextBalloon_ = 0.3f;
  Show();
}

void PopBalloonsStep::Show() {
  SetProgress(fmt::format("Popped {} / {}   Flown off {} / {}", popped_, goal, escaped_, escapes));
}

void PopBalloonsStep::Clear() {
  for (Balloon& b : balloons_)
    if (b.image) eng::Destroy(&b.image->object());
  balloons_.clear();
}

void PopBalloonsStep::Spawn() {
  if (!balloonParent) return;
  eng::SceneObject* object = balloonParent->object().CreateChild("Balloon");
  auto* rect = object->AddComponent<eng::RectTransform>();
  rect->SetSize({150, 200});
  auto* image = object->AddComponent<eng::Image>();
  image->sprite = "minigames/art/balloon.png";
  image->color = kColors[eng::Random::Range(0, static_cast<int>(std::size(kColors)))];
  // Tick finds the tapped balloon by distance, so the picture does not need to catch touches
  // itself.
  image->raycastTarget = false;
  Balloon b{eng::Ref<eng::Image>(image), {eng::Random::Range(-spread, spread), kBottom}};
  rect->SetAnchoredPosition(b.at);
  balloons_.push_back(b);
}

void PopBalloonsStep::Tick(float dt) {
  gesture_.Update(Input());
  speed_ += speedUp * dt;
  if ((nextBalloon_ -= dt) <= 0) {
    Spawn();
    // Dividing by the current speed keeps the gaps on screen about even: 0.75 s at 420 and 0.375 s
    // at 840 both leave 315 pixels, before the random factor.
    nextBalloon_ = spawnEvery * eng::Random::Range(0.7f, 1.3f) * riseSpeed / speed_;
  }
  // A tap pops the nearest balloon under it.
  if (gesture_.began()) {
    const glm::vec2 at = ScreenToHud(gesture_.screenPosition());
    auto hit = std::min_element(balloons_.begin(), balloons_.end(), [at](const Balloon& a, const Balloon& b) {
      return glm::distance(a.at, at) < glm::distance(b.at, at);
    });
    // With no balloons min_element gives end(), which must be ruled out before `hit` is read.
    if (hit != balloons_.end() && glm::distance(hit->at, at) <= radius) {
      HideTutorial();
      if (hit->image) eng::Destroy(&hit->image->object());
      balloons_.erase(hit);
      ++popped_;
      Show();
      if (popped_ >= goal) return Win();
      Good("Pop!");
    }
  }
  // `i` moves on only past a balloon that stays; erasing shifts the next one into the same slot.
  // `b` must not be used after the erase.
  for (std::size_t i = 0; i < balloons_.size();) {
    Balloon& b = balloons_[i];
    b.at.y += speed_ * dt;
    if (b.image && b.image->rectTransform()) b.image->rectTransform()->SetAnchoredPosition(b.at);
    if (b.at.y < kTop && b.image) {
      ++i;
      continue;
    }
    if (b.image) eng::Destroy(&b.image->object());
    balloons_.erase(balloons_.begin() + static_cast<std::ptrdiff_t>(i));
    ++escaped_;
    Show();
    if (escaped_ >= escapes) return Lose("They got away!");
    Bad("One got away!");
  }
}

void PopBalloonsStep::StepCompleted(bool isFail) {
  MiniGameStep::StepCompleted(isFail);
  Clear();
}

// A winner taps the highest balloon (the next to get away) once it is well
// in view, where it will be a frame later; a loser taps the empty sky.
void PopBalloonsStep::Autoplay(eng::ScriptedFingers& fingers, bool win) {
  if (!win) {
    fingers.Tap(HudToScreen({0, 700})).Wait(20);
    return;
  }
  const Balloon* highest = nullptr;
  for (const Balloon& b : balloons_)
    if (b.at.y > -600 && (!highest || b.at.y > highest->at.y)) highest = &b;
  if (!highest) {
    fingers.Wait(2);
    return;
  }
  // The lead is one frame at 60 a second: 7 pixels at speed 420.
  fingers.Tap(HudToScreen(highest->at + glm::vec2(0, speed_ / 60.0f))).Wait(6);
}

} // namespace game
