#pragma once
// What the game's own steps share: a time limit, the play screen (header,
// progress, time bar, flashes, the result banner), an optional hand
// tutorial shown while the step plays until the player first gets it
// right, its camera (else its mini-game's) filming while it plays, the step's own objects (shown from its start until the next step
// of its mini-game starts, so a result stays on view), and the sounds
// and haptics of a good move, a bad one, a win and a fail.
//
// A concrete step fills in Begin (set up a fresh attempt), Tick (one frame
// of play, reading the fingers) and calls Win or Lose; running out of time
// loses unless TimeUp says otherwise. Every step reads the same touch
// input a player gives (eng::Input), so recorded touches replay a game.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/haptics/HapticType.h"
#include "engine/input/Gestures.h"
#include "game/minigames/BaseStepHandler.h"

namespace eng {
class Camera;
class Input;
class SceneObject;
} // namespace eng

namespace game {

class BaseHandTutorial;
class MiniGameHud;

enum class StepTutorial { None, Tap, Slide, Hold, FigureEight };

class MiniGameStep : public BaseStepHandler {
public:
  ENG_TYPE(MiniGameStep)

  float timeLimit = 20; ///< Seconds to reach the goal; 0 has none. [>= 0]
  StepTutorial tutorial = StepTutorial::None;
  std::string tutorialText;                        ///< caption under the hand; blank: none
  std::vector<glm::vec2> tutorialPositions;        ///< where the hand appears, from the screen's centre; empty: (0, 0)
  glm::vec2 tutorialTo{200, 0};                    ///< a slide's end, from the screen's centre
  std::vector<eng::Ref<eng::SceneObject>> visuals; ///< shown from the step's start to the next step's
  std::string winText = "Nice!";
  std::string timeUpText = "Time's up!";

  static constexpr const char* kGoodSound = "MiniGameGood";
  static constexpr const char* kBadSound = "MiniGameBad";
  static constexpr const char* kWinSound = "MiniGameWin";
  static constexpr const char* kFailSound = "MiniGameFail";

  float timeLeft() const { return timeLeft_; }
  bool won() const { return won_; }

protected:
  virtual void Begin() {}
  virtual void Tick(float dt) { (void)dt; }
  virtual void TimeUp() { Lose(timeUpText); }

  void Win();
  void Lose(const std::string& why);
  // A good or a bad move: a flash over the play area, a sound, a haptic.
  void Good(const std::string& text);
  void Bad(const std::string& text);
  void SetProgress(const std::string& text);
  void HideTutorial();
  void Sound(const char* name) const;
  void Haptic(eng::HapticType type) const;

  // A gesture for the play area. The play screen lies over the game's own
  // screen (the chat, its buttons) and takes every touch on it, so a touch
  // that lands on it is play.
  static eng::FingerGesture PlayGesture();
  eng::Input& Input() const;
  MiniGameHud* Hud() const;
  eng::Camera* Camera() const; // the main camera, which the level's cameras steer
  // Screen pixels to the play screen's anchored positions (from its centre) and back.
  glm::vec2 ScreenToHud(glm::vec2 screen) const;
  glm::vec2 HudToScreen(glm::vec2 anchored) const;
  // Where a screen point lands on a plane (through `point`, facing
  // `normal`), seen through the main camera; empty without a camera or
  // when it misses. The floor is the plane y = height.
  std::optional<glm::vec3> ScreenToPlane(glm::vec2 screen, glm::vec3 point, glm::vec3 normal) const;
  std::optional<glm::vec3> ScreenToPlane(glm::vec2 screen, float height) const {
    return ScreenToPlane(screen, {0, height, 0}, {0, 1, 0});
  }
  glm::vec2 WorldToScreen(const glm::vec3& world) const;

  void Init() override;
  void StepStarted() override;
  void StepCompleted(bool isFail) override;
  void OnUpdate() override;
  void OnDisable() override;

private:
  void ShowTutorial();
  void ShowVisuals(bool shown);

  float timeLeft_ = 0;
  bool won_ = false;
  bool headerShown_ = false;
  eng::Ref<BaseHandTutorial> tutorial_;
};

} // namespace game

ENG_ENUM_NAMES(game::StepTutorial,
               {{game::StepTutorial::None, "None"},
                {game::StepTutorial::Tap, "Tap"},
                {game::StepTutorial::Slide, "Slide"},
                {game::StepTutorial::Hold, "Hold"},
                {game::StepTutorial::FigureEight, "FigureEight"}});
