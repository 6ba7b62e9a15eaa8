/*
 * Runs the shared life of one step, from hidden objects through play to a win or loss. StepStarted
 * resets the clock and the play screen before it calls Begin; OnUpdate then runs Tick and takes
 * the frame off the time limit. Win and Lose both finish through StepComplete, and StepCompleted
 * takes the hand tutorial and the time bar down. The play screen, the camera's view and the
 * services are looked up at each use and may be absent, in which case the step plays on without
 * them.
 */
#include "game/minigames/MiniGameStep.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SoundService.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/minigames/BaseMiniGameHandler.h"
#include "game/minigames/MiniGameHud.h"
#include "game/minigames/MiniGameLevelHandler.h"
#include "game/ui/EightSlideHandTutorial.h"
#include "game/ui/SlideHandTutorial.h"
#include "game/ui/TapAndHoldHandTutorial.h"
#include "game/ui/TapHandTutorial.h"
#include "game/ui/TutorialService.h"

namespace game {
namespace {
// Good and Win show their text in kGood, Bad and Lose in kBad, so a flash and a result banner of
// the same kind match.
const eng::Color kGood{0.35f, 0.95f, 0.5f, 1};
const eng::Color kBad{1, 0.35f, 0.3f, 1};
} // namespace

ENG_REFLECT(MiniGameStep, BaseStepHandler) {
  f("timeLimit", &MiniGameStep::timeLimit)("tutorial", &MiniGameStep::tutorial)(
      "tutorialText", &MiniGameStep::tutorialText)("tutorialPositions", &MiniGameStep::tutorialPositions)(
      "tutorialTo", &MiniGameStep::tutorialTo)("visuals", &MiniGameStep::visuals)("winText", &MiniGameStep::winText)(
      "timeUpText", &MiniGameStep::timeUpText);
}

eng::FingerGesture MiniGameStep::PlayGesture() {
  eng::FingerGesture gesture;
  gesture.ignoreStartedOverUi = false;
  return gesture;
}

eng::Input& MiniGameStep::Input() const { return eng::Engine::Current().Module<eng::Input>(); }

// Goes from the step's handler to the level handler to its hud, and gives null as soon as one link
// is absent. Callers test the result each time, so a scene without a play screen still plays.
MiniGameHud* MiniGameStep::Hud() const {
  const BaseMiniGameHandler* owner = miniGameHandler.Get();
  const auto* level = owner ? owner->GetLevelHandler<MiniGameLevelHandler>() : nullptr;
  return level ? level->hud.Get() : nullptr;
}

eng::Camera* MiniGameStep::Camera() const { return eng::Camera::main(); }

// Takes the offset from the screen's middle and divides it by the canvas scale. On a 540 by 960
// screen with scale 0.5, pixel (405, 480) is 135 right of the middle and becomes (270, 0).
// HudToScreen undoes this, so the two must change together.
glm::vec2 MiniGameStep::ScreenToHud(glm::vec2 screen) const {
  const eng::Canvas* canvas = Hud() ? Hud()->object().GetComponent<eng::Canvas>() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1;
  return (screen - Input().screenSize() * 0.5f) / scale;
}

glm::vec2 MiniGameStep::HudToScreen(glm::vec2 anchored) const {
  const eng::Canvas* canvas = Hud() ? Hud()->object().GetComponent<eng::Canvas>() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1;
  return anchored * scale + Input().screenSize() * 0.5f;
}

std::optional<glm::vec3> MiniGameStep::ScreenToPlane(glm::vec2 screen, glm::vec3 point, glm::vec3 normal) const {
  const eng::Camera* camera = Camera();
  if (!camera) return std::nullopt;
  const eng::Ray ray = camera->ScreenPointToRay(screen);
  const float facing = glm::dot(ray.direction, normal);
  // A ray nearly parallel to the plane has no usable crossing, and the division below would blow
  // up.
  if (std::abs(facing) < 1e-4f) return std::nullopt;
  // Distance along the ray to the plane: from height 5 with direction y of -0.5, the floor at 0 is
  // (0 - 5) / -0.5 = 10 away. Zero or less means the plane lies behind the ray's start.
  const float distance = glm::dot(point - ray.origin, normal) / facing;
  if (distance <= 0) return std::nullopt;
  return ray.GetPoint(distance);
}

glm::vec2 MiniGameStep::WorldToScreen(const glm::vec3& world) const {
  const eng::Camera* camera = Camera();
  return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0);
}

// Keeps the step's objects out of sight until StepStarted shows them. An override has to call this
// one, as PlugInStep does.
void MiniGameStep::Init() { ShowVisuals(false); }

void MiniGameStep::ShowVisuals(bool shown) {
  for (auto& object : visuals)
    if (object) object->SetActive(shown);
}

void MiniGameStep::StepStarted() {
  timeLeft_ = timeLimit;
  // Lose never touches this flag, so clearing it here is what makes won() false after a failed
  // attempt.
  won_ = false;
  // Only this step's objects: those of the steps before it go now (they
  // stayed under the last step's result).
  if (const BaseMiniGameHandler* owner = miniGameHandler.Get())
    for (const auto& step : owner->steps)
      if (auto* other = dynamic_cast<MiniGameStep*>(step.Get()); other && other != this) other->ShowVisuals(false);
  ShowVisuals(true);
  // The step's camera (else its mini-game's) takes over while it plays.
  if (const BaseMiniGameHandler* owner = miniGameHandler.Get())
    if (eng::VirtualCamera* camera = VirtualCamera() ? VirtualCamera() : owner->GetVirtualCamera())
      camera->SetEnabled(true);
  // Cleared before Begin, because Begin may write its own first progress text, which would
  // otherwise be wiped. Without a time limit the bar gets -1, the same value StepCompleted sends.
  if (MiniGameHud* hud = Hud()) {
    hud->HideBanner();
    hud->SetProgress("");
    hud->SetTimeLeft(timeLimit > 0 ? 1.0f : -1.0f);
  }
  Begin();
  headerShown_ = false; // resolved once the step has started: shown on its first frame
  ShowTutorial();
}

void MiniGameStep::ShowTutorial() {
  if (tutorial == StepTutorial::None) return;
  auto* tutorials = Pelno::TryGetService<TutorialService>();
  if (!tutorials) return;
  BaseHandTutorial* hand = nullptr;
  switch (tutorial) {
    case StepTutorial::Tap:
      hand = tutorials->Create<TapHandTutorial>();
      break;
    case StepTutorial::Slide:
      // The slide is the one hand that needs an end point, set through its own type before it is
      // kept as a plain hand. If Create gives null, hand stays null and no tutorial shows.
      if (auto* slide = tutorials->Create<SlideHandTutorial>()) {
        slide->SetTo(tutorialTo);
        hand = slide;
      }
      break;
    case StepTutorial::Hold:
      hand = tutorials->Create<TapAndHoldHandTutorial>();
      break;
    case StepTutorial::FigureEight:
      hand = tutorials->Create<EightSlideHandTutorial>();
      break;
    case StepTutorial::None:
      break;
  }
  if (!hand) return;
  if (!tutorialPositions.empty()) hand->SetPositionsToAppear(tutorialPositions);
  hand->SetText(tutorialText);
  hand->Appear();
  tutorial_ = eng::Ref<BaseHandTutorial>(hand);
}

// Steps may call this on every good frame: once the reference is reset, later calls do nothing.
// The check keeps a hand that is already leaving from being told to leave again.
void MiniGameStep::HideTutorial() {
  if (BaseHandTutorial* hand = tutorial_.Get(); hand && !hand->IsDisappearing()) hand->Disappear();
  tutorial_.Reset();
}

void MiniGameStep::OnUpdate() {
  if (!isActiveAndPlaying) return;
  // Done ahead of the pause check, so the header appears even if the game is not playing on the
  // step's first frame.
  if (!headerShown_) {
    headerShown_ = true;
    if (MiniGameHud* hud = Hud()) hud->ShowHeader(ResolvedHeaderText(), ResolvedHeaderPosition());
  }
  // A paused game holds the step (and its clock).
  if (auto* game = Pelno::TryGetService<GameService>(); game && !game->IsGamePlaying()) return;
  const float dt = eng::Time::deltaTime();
  Tick(dt);
  // Tick may have called Win or Lose, so the state is read again here. Otherwise a win on the last
  // frame could be followed by TimeUp and a loss.
  if (!isActiveAndPlaying || timeLimit <= 0) return;
  timeLeft_ -= dt;
  if (MiniGameHud* hud = Hud()) hud->SetTimeLeft(timeLeft_ / timeLimit);
  if (timeLeft_ <= 0) TimeUp();
}

// won_ is set before StepComplete, so code that runs during completion already sees the win.
// StepComplete takes isFail, hence false here and true in Lose.
void MiniGameStep::Win() {
  won_ = true;
  Sound(kWinSound);
  Haptic(eng::HapticType::Success);
  if (MiniGameHud* hud = Hud()) hud->ShowBanner(winText, kGood);
  StepComplete(false);
}

void MiniGameStep::Lose(const std::string& why) {
  Sound(kFailSound);
  Haptic(eng::HapticType::Failure);
  if (MiniGameHud* hud = Hud()) hud->ShowBanner(why, kBad);
  StepComplete(true);
}

void MiniGameStep::Good(const std::string& text) {
  Sound(kGoodSound);
  Haptic(eng::HapticType::LightImpact);
  if (MiniGameHud* hud = Hud()) hud->Flash(text, kGood);
}

void MiniGameStep::Bad(const std::string& text) {
  Sound(kBadSound);
  Haptic(eng::HapticType::Warning);
  if (MiniGameHud* hud = Hud()) hud->Flash(text, kBad);
}

void MiniGameStep::SetProgress(const std::string& text) {
  if (MiniGameHud* hud = Hud()) hud->SetProgress(text);
}

void MiniGameStep::Sound(const char* name) const {
  if (auto* sounds = Pelno::TryGetService<SoundService>()) sounds->Play(name);
}

void MiniGameStep::Haptic(eng::HapticType type) const { eng::Engine::Current().Module<eng::Haptics>().Play(type); }

void MiniGameStep::StepCompleted(bool) {
  HideTutorial();
  if (MiniGameHud* hud = Hud()) hud->SetTimeLeft(-1);
}

// A step switched off in mid-play may not reach StepCompleted, so the hand is taken down here too.
void MiniGameStep::OnDisable() { HideTutorial(); }

} // namespace game
