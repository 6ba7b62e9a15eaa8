/*
 * Connects the story's event service to the pop-ups on screen. StoryPopups installs a
 * PopupStoryPresenter when it starts; the presenter keeps no state and looks up the PopupService
 * on each call. Dialogs and results take the same path: create the pop-up, fill it with
 * PreparePopup, then call Appear. A dialog's answer travels back through the event itself, a
 * result's closing through onClosed.
 */
#include "game/dialogs/StoryPopups.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/dialogs/DialogPopupBase.h"
#include "game/dialogs/ResultEventPopup.h"
#include "game/story/DialogEvent.h"
#include "game/story/LSEventService.h"
#include "game/story/ResultPopupEvent.h"
#include "game/ui/LevelCompletePopup.h"
#include "game/ui/LevelFailPopup.h"
#include "game/ui/PopupService.h"

namespace game {

ENG_REFLECT(StoryPopups, eng::Component) {}

namespace {

const eng::TemplateAsset* DialogTemplate(const PopupService& popups, DialogType type) {
  const char* name = eng::EnumNames<DialogType>::Name(type);
  if (const auto* found = popups.GetPopupTemplateByDialogType(name ? name : "")) return found;
  eng::Log::Error(std::string("No dialog pop-up serves dialog type '") + (name ? name : "?") +
                  "'; showing it as a common dialog");
  // Handed on untested; ShowDialog checks the result for null.
  return popups.GetPopupTemplateByDialogType("Common");
}

} // namespace

void PopupStoryPresenter::ShowDialog(std::shared_ptr<DialogEvent> dialog) {
  auto* popups = Pelno::GetService<PopupService>();
  const eng::TemplateAsset* original = popups ? DialogTemplate(*popups, dialog->dialogType) : nullptr;
  // DialogPopupBase is abstract, so the template decides which derived pop-up is made.
  auto* popup = original ? popups->Create<DialogPopupBase>(nullptr, original) : nullptr;
  if (!popup) {
    eng::Log::Error("Dialog '" + dialog->eventId + "' cannot be shown: no dialog pop-up template");
    return;
  }
  // The pointer is moved away here, so dialog must not be read below this line.
  popup->PreparePopup(std::move(dialog));
  popup->Appear();
}

void PopupStoryPresenter::ShowResult(std::shared_ptr<ResultPopupEvent> event, std::function<void()> onClosed) {
  auto* popups = Pelno::GetService<PopupService>();
  auto* popup = popups ? popups->Create<ResultEventPopup>() : nullptr;
  if (!popup) {
    // Without a pop-up to wait for, the story goes on at once.
    onClosed();
    return;
  }
  popup->PreparePopup(std::move(event));
  // In place before Appear, so it is ready however the pop-up closes, by the done button or by
  // CloseStoryPopups.
  popup->OnDisappearCompleted = std::move(onClosed);
  popup->Appear();
}

void PopupStoryPresenter::ShowLevelComplete() {
  if (auto* popups = Pelno::GetService<PopupService>()) popups->Show<LevelCompletePopup>();
}

void PopupStoryPresenter::ShowLevelFail() {
  if (auto* popups = Pelno::GetService<PopupService>()) popups->Show<LevelFailPopup>();
}

void PopupStoryPresenter::CloseStoryPopups() {
  auto* popups = Pelno::GetService<PopupService>();
  if (!popups) return;
  // The casts pick out dialog and result pop-ups; other kinds stay open.
  for (IPopup* popup : popups->Popups())
    if (dynamic_cast<DialogPopupBase*>(popup) || dynamic_cast<ResultEventPopup*>(popup)) popup->Disappear();
}

void StoryPopups::OnStart() {
  if (auto* events = Pelno::GetService<LSEventService>()) events->SetPresenter(std::make_shared<PopupStoryPresenter>());
}

} // namespace game
