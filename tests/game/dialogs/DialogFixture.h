/*
 * Sets up the world that dialog tests share and records what they cause in it. Static settings,
 * the save folder and the ad back end are put in place before the components that may read them
 * are created. A test describes its dialog with MakeDialog(), turns it into a pop-up with Make()
 * or Show(), and reads the outcome from the recorded answers, the ad back end and the log.
 */
#pragma once
// The shipped dialog templates in a fresh engine: registry, save, player
// data, a pop-up canvas with the panel and pop-up services, and a scripted
// ad back end with the answer advert off. Show() builds a dialog pop-up the
// way the game does: the template found by dialog type, prepared, shown.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataService.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/core/SaveService.h"
#include "game/dialogs/DialogAnswerButton.h"
#include "game/dialogs/DialogPopupBase.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/ScriptedAdBackend.h"
#include "game/story/DialogEvent.h"
#include "game/ui/PanelService.h"
#include "game/ui/PopupService.h"
#include "support/TestFolder.h"

namespace dialog_tests {

inline const char* const kDialogTemplates[] = {
    "ui/dialogs/DialogPopupCommon.json", "ui/dialogs/DialogPopupMessage.json", "ui/dialogs/DialogPopupImage.json"};

// A plain answer: its wordings, slot and kind.
struct PlainAnswer {
  // Answers with the same index are variants competing for one button.
  int index = 0;
  // Alternative wordings, of which the button shows one.
  std::vector<std::string> texts;
  bool isRewarded = false;
  // Together with isRewarded this turns the slot into a disabled button.
  bool isSelected = false;
};

class DialogFixture : public ::testing::Test {
protected:
  DialogFixture() : engine(Config()) {
    // A fixed seed makes the random choice of variants and wordings repeat from run to run.
    eng::Random::InitState(12345);
    eng::Log::SetConsoleEnabled(false);
    dataDir = testing_support::FreshTestFolder("streamer_dialogs_");
    game::SaveService::SetDataFolder(dataDir.string());
    game::Pelno::SetSettings(engine.assets().Load<game::PelnoSettings>(game::Pelno::kSettingsPath));
    ads = std::make_shared<game::ScriptedAdBackend>();
    game::PelnoFramework::SetAdBackend(ads);
    // Off, so that a click on a plain answer confirms at once; tests that want the advert turn it
    // on themselves.
    game::PelnoFramework::MutableSettings().hasAdOnAnswerButton = false;

    scene = engine.scenes().CreateScene("TestScene");
    scene->CreateObject("Pelno")->AddComponent<game::Pelno>();
    scene->CreateObject("Save")->AddComponent<game::SaveService>();
    data = scene->CreateObject("Data")->AddComponent<game::DataService>();
    eng::SceneObject* ui = scene->CreateObject("PopupCanvas");
    // Inactive until the services and templates are in place, so activation finds the canvas
    // complete.
    ui->SetActive(false);
    ui->AddComponent<eng::Canvas>();
    ui->AddComponent<eng::RectTransform>();
    ui->AddComponent<game::PanelService>();
    popups = ui->AddComponent<game::PopupService>();
    for (const char* path : kDialogTemplates)
      popups->popupTemplates.emplace_back(path, engine.assets().LoadTemplate(path));
    ui->SetActive(true);
    // One frame lets the new components settle before a test uses them.
    engine.RunFrames(1);
  }
  ~DialogFixture() override {
    // Pending saves must finish first, or a late write could meet a folder that is being deleted.
    game::SaveService::FinishWrites();
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, as an exception must not
    // leave a destructor.
    std::filesystem::remove_all(dataDir, ignored);
  }

  // Static because the constructor's initialiser list calls it while the fixture is still being
  // built.
  static eng::EngineConfig Config() {
    eng::EngineConfig config;
    config.contentRoot = std::string(STREAMER_SOURCE_DIR) + "/content";
    config.waitForLoads = true;
    return config;
  }

  std::shared_ptr<game::DialogEvent> MakeDialog(const std::vector<PlainAnswer>& answers,
                                                game::DialogType type = game::DialogType::Common) {
    auto dialog = std::make_shared<game::DialogEvent>();
    // These ids show up in results: the event id in the missing button set error, the story and
    // dialog ids in the placement "dialog_pizza_door_rewarded".
    dialog->eventId = "ask";
    dialog->storyId = "pizza";
    dialog->dialogID = "door";
    dialog->dialogType = type;
    dialog->headlines = {"Knock knock"};
    dialog->texts = {"Someone is at the door."};
    for (const auto& plain : answers) {
      game::Answer answer;
      answer.index = plain.index;
      answer.texts = plain.texts;
      answer.isRewarded = plain.isRewarded;
      answer.isSelected = plain.isSelected;
      dialog->responses.push_back(answer);
    }
    // The listener holds a raw pointer because a shared one, stored inside the dialog's own event,
    // would keep the dialog alive for good. What is recorded is the address of the answer, so a
    // test must keep its dialog alive to compare it with an element of responses.
    dialog->onAnswer.Subscribe([dialog = dialog.get(), this](game::DialogEvent& d, const game::Answer& a) {
      EXPECT_EQ(&d, dialog);
      answered.push_back(&a);
    });
    return dialog;
  }

  // Made from the template of its type and prepared, not shown yet.
  game::DialogPopupBase* Make(std::shared_ptr<game::DialogEvent> dialog) {
    const auto* original =
        popups->GetPopupTemplateByDialogType(eng::EnumNames<game::DialogType>::Name(dialog->dialogType));
    // A type without a registered template yields null, which Show() passes on for the test to
    // assert.
    if (!original) return nullptr;
    auto* popup = popups->Create<game::DialogPopupBase>(nullptr, original);
    if (popup) popup->PreparePopup(std::move(dialog));
    return popup;
  }
  game::DialogPopupBase* Show(std::shared_ptr<game::DialogEvent> dialog) {
    auto* popup = Make(std::move(dialog));
    if (!popup) return nullptr;
    popup->Appear();
    // A full second lets the pop-up finish appearing, so that it can be clicked.
    engine.RunFor(1);
    return popup;
  }

  static std::vector<game::DialogAnswerButton*> Buttons(const game::DialogPopupBase& popup) {
    return popup.buttonsParent->GetComponentsInChildren<game::DialogAnswerButton>(true);
  }
  // Gives the concrete class of each button in slot order, which shows the kind of button chosen
  // for a slot.
  static std::vector<std::string> ButtonTypes(const game::DialogPopupBase& popup) {
    std::vector<std::string> types;
    for (auto* b : Buttons(popup)) types.emplace_back(b->TypeName());
    return types;
  }
  int Errors() const { return log.Count(eng::LogLevel::Error); }

  // Comes before the engine so that it outlives it and is there for messages from start-up to
  // shutdown.
  eng::LogCapture log;
  eng::Engine engine;
  std::filesystem::path dataDir;
  eng::Scene* scene = nullptr;
  game::DataService* data = nullptr;
  game::PopupService* popups = nullptr;
  std::shared_ptr<game::ScriptedAdBackend> ads;
  std::vector<const game::Answer*> answered; ///< every onAnswer, in order
};

} // namespace dialog_tests
