/*
 * Keeps its canvas hidden until the consent question is raised, then passes one button press on to
 * PelnoFramework and hides again. The canvas's enabled flag is the only record of whether a
 * question is open.
 */
#include "game/publisher/ConsentPopup.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/publisher/PelnoFramework.h"

namespace game {

ENG_REFLECT(ConsentPopup, eng::Component) {
  f("agreeButton", &ConsentPopup::agreeButton)("declineButton", &ConsentPopup::declineButton);
}

eng::Canvas* ConsentPopup::canvas() const { return GetComponent<eng::Canvas>(); }

bool ConsentPopup::IsShowing() const {
  const eng::Canvas* c = canvas();
  return c && c->enabled();
}

void ConsentPopup::OnCreate() {
  eng::Canvas* c = canvas();
  if (!c) {
    eng::Log::Error("ConsentPopup needs a Canvas on its object; the consent question is not asked");
    return;
  }
  c->SetEnabled(false);
  if (agreeButton) Listen(agreeButton->OnClick, [this] { Answer(true); });
  if (declineButton) Listen(declineButton->OnClick, [this] { Answer(false); });
  // The flag is read just once, here, so turning it on after this object is created does not make
  // it listen.
  if (playerPresent_) Listen(PelnoFramework::OnConsentRequested(), [this] { Show(); });
}

void ConsentPopup::Show() {
  if (eng::Canvas* c = canvas()) c->SetEnabled(true);
}

void ConsentPopup::Answer(bool agreed) {
  if (!IsShowing()) return; // one answer per question, however fast the taps come
  canvas()->SetEnabled(false);
  PelnoFramework::AnswerConsent(agreed);
}

} // namespace game
