/*
 * Carries news from SaveStatus to the screen. The handler listens for changes from its start on,
 * and each change runs ShowNews. That takes the waiting text, creates a pop-up for it, fills it
 * and lets it appear.
 */
#include "game/ui/SaveNoticePopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SaveStatus.h"
#include "game/ui/PopupService.h"

namespace game {

ENG_REFLECT(SaveNoticePopup, BasePopup) {
  f("message", &SaveNoticePopup::message)("okButton", &SaveNoticePopup::okButton);
}
ENG_REFLECT(SaveNoticeHandler, eng::Component) {}

void SaveNoticePopup::Init(const std::string& text) {
  if (message) message->SetText(text);
}

void SaveNoticePopup::Initialize() {
  BasePopup::Initialize();
  if (okButton)
    Listen(okButton->OnClick, [this] {
      if (IsVisible()) Disappear();
    });
}

void SaveNoticeHandler::OnStart() {
  SaveStatus* status = SaveStatus::Find();
  if (!status) return;
  Listen(status->OnChanged, [this] { ShowNews(); });
  // News that came before the subscription raised no event here, so it is asked for once directly.
  ShowNews();
}

void SaveNoticeHandler::ShowNews() {
  SaveStatus* status = SaveStatus::Find();
  auto* popups = Pelno::GetService<PopupService>();
  // Both are checked before TakeNotice, so no notice is taken while there is nowhere to show it.
  if (!status || !popups) return;
  const std::string notice = status->TakeNotice();
  if (notice.empty()) return;
  if (auto* popup = popups->Create<SaveNoticePopup>()) {
    popup->Init(notice);
    popup->Appear();
  }
}

} // namespace game
