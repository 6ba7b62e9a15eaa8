#pragma once
// The first-run question of the start-up gate: may the game record anonymous
// play statistics on this device? It sits on its own canvas over everything
// in the boot scene and shows only when the gate raises
// PelnoFramework::OnConsentRequested(), that is, when no answer is kept yet.
// Each button answers once (PelnoFramework::AnswerConsent keeps the answer in
// the data folder, so the question is asked once) and hides the pop-up.
//
// The gate waits for an answer only while someone listens for the question,
// so the pop-up listens only when a player is at the screen
// (SetPlayerPresent). Headless runs and tests leave that off: the question is
// not asked, analytics stay off for the run, and no answer is kept, so the
// next start with a window asks.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Button;
class Canvas;
} // namespace eng

namespace game {

class ConsentPopup : public eng::Component {
public:
  ENG_TYPE(ConsentPopup)

  eng::Ref<eng::Button> agreeButton;   ///< Records analytics from now on.
  eng::Ref<eng::Button> declineButton; ///< Records nothing.

  // Whether a player can answer on screen in this run: the windowed program
  // turns it on before the boot scene loads.
  static void SetPlayerPresent(bool present) { playerPresent_ = present; }
  static bool playerPresent() { return playerPresent_; }

  bool IsShowing() const;

  void OnCreate() override;

private:
  eng::Canvas* canvas() const;
  void Show();
  void Answer(bool agreed);

  static inline bool playerPresent_ = false;
};

} // namespace game
