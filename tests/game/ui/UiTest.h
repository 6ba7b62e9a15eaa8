#pragma once
// A fresh engine with the registry, a save service writing into a private
// folder, settings made in code, and a screen canvas carrying the panel
// service; helpers build panels and run frames until something holds.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/core/SaveService.h"
#include "game/ui/PanelService.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace game_tests {

class UiTest : public testing_support::EngineTest {
protected:
  UiTest() {
    dataDir = testing_support::FreshTestFolder("streamer_ui_");
    game::SaveService::SetDataFolder(dataDir.string());
    eng::Log::SetConsoleEnabled(false);
    auto settings = std::make_shared<game::PelnoSettings>();
    settings->loadingSprite = "ui/game/Loading.png";
    settings->loadingColor = {1, 0.5f, 0, 1};
    game::Pelno::SetSettings(settings);
    Make("Pelno")->AddComponent<game::Pelno>();
    Make("Save")->AddComponent<game::SaveService>();
    ui = Make("UI");
    canvas = ui->AddComponent<eng::Canvas>();
    ui->AddComponent<eng::RectTransform>();
    panels = ui->AddComponent<game::PanelService>();
  }
  ~UiTest() override {
    game::SaveService::FinishWrites();
    std::filesystem::remove_all(dataDir);
  }

  // A UI object under `parent`; without one, an inactive root under the
  // canvas, so that everything added below it wakes together on Activate.
  eng::SceneObject* Node(const char* name, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = Make(name, parent ? parent : ui);
    if (!parent) o->SetActive(false);
    o->AddComponent<eng::RectTransform>();
    return o;
  }
  static void Activate(eng::SceneObject* o) { o->SetActive(true); }

  // Runs frames until `done` holds; the seconds it took, or -1 after `limit`.
  double SecondsUntil(const std::function<bool()>& done, double limit = 10) {
    for (int frame = 1; frame <= limit * 60; ++frame) {
      RunFrames(1);
      if (done()) return frame / 60.0;
    }
    return -1;
  }

  std::filesystem::path dataDir;
  eng::SceneObject* ui = nullptr;
  eng::Canvas* canvas = nullptr;
  game::PanelService* panels = nullptr;
};

} // namespace game_tests
