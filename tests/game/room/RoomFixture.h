/*
 * Builds the services that room tests share and makes props as JSON templates in memory, so the
 * tests need no prop files. The constructor prepares the save folder and settings first and then
 * adds the services, which derived fixtures can fetch through Service. Prop, Table and Puff return
 * or wrap template descriptions, and a handler turns those into scene objects when a key is added.
 * The save folder is fresh for each fixture and is deleted with it.
 */
#pragma once
// A room's services in a fresh engine (registry, save, the object,
// interactable, particle and camera services) and small prop templates
// made in memory, for the room's tests.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/physics/Collider.h"
#include "game/core/Pelno.h"
#include "game/core/PelnoSettings.h"
#include "game/core/SaveService.h"
#include "game/room/objects/InteractableObjectService.h"
#include "game/room/objects/ObjectService.h"
#include "game/room/particles/ParticleService.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace testing_support {

class RoomFixture : public EngineTest {
protected:
  // The data folder and the settings are set before the components that belong to them are
  // created. Keep that order, so that no service starts on another test's folder.
  RoomFixture() {
    folder = FreshTestFolder("streamer_room_");
    game::SaveService::SetDataFolder(folder.string());
    game::Pelno::SetSettings(std::make_shared<game::PelnoSettings>());
    Make("Pelno")->AddComponent<game::Pelno>();
    Make("Save")->AddComponent<game::SaveService>();
    auto* services = Make("Room Services");
    services->AddComponent<game::ObjectService>();
    services->AddComponent<game::InteractableObjectService>();
    particles = services->AddComponent<game::ParticleService>();
    particles->particleDefinitions = {{game::ParticleType::Puf, Template(Puff())}};
  }
  ~RoomFixture() override {
    game::SaveService::SetDataFolder("");
    // With an error code, remove_all reports a failed deletion instead of throwing, and an
    // exception leaving a destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Already answers in the constructors of derived fixtures, before a frame has run, because the
  // base constructor has added the services by then.
  template <class T> T* Service() { return game::Pelno::GetService<T>(); }

  static eng::TemplateRef Template(eng::Json root) {
    auto t = std::make_shared<eng::TemplateAsset>();
    t->root = std::move(root);
    return eng::TemplateRef(t);
  }

  // Doesn't loop and lasts 0.5 s. The table test finds it by the name "Puff", so the name matters.
  static eng::Json Puff() {
    return {{"name", "Puff"},
            {"components", {{{"type", "ParticleSystem"}, {"looping", false}, {"duration", 0.5}, {"shape", "Mesh"}}}}};
  }

  // A prop of the given kind; the microphone and extinguisher get a kinematic body.
  static eng::TemplateRef Prop(const std::string& kind, const std::string& name = "Prop", int destroyIndex = 1,
                               float initDelay = 0) {
    // destroyIndex is the number of removals the prop takes before it goes: 1 goes at the first, 2
    // survives one.
    eng::Json prop = {{"type", kind}, {"destroyIndex", destroyIndex}};
    // For other kinds the initDelay argument has no effect, as it isn't written to the template.
    if (kind == "GeneralObject" || kind == "MicrophoneObject" || kind == "FireExtinguisherObject")
      prop["initDelay"] = initDelay;
    eng::Json components = eng::Json::array({prop});
    // These two kinds leave their handler as physics bodies when removed. Being kinematic keeps
    // them still while they are shown.
    if (kind == "MicrophoneObject" || kind == "FireExtinguisherObject") {
      components.push_back({{"type", "Collider"}, {"size", {0.1, 0.3, 0.1}}});
      components.push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
    }
    return Template({{"name", name}, {"components", components}});
  }

  // A table with a cake for "birthday" and a pizza box for "pizza".
  static eng::TemplateRef Table() {
    // "@cake" refers to the child whose id is "cake", while tests look children up by name,
    // "Cake". Both children start inactive, so one that is active later was switched on by the
    // table.
    return Template(
        {{"name", "Table"},
         {"components",
          {{{"type", "TableObject"},
            {"objects",
             {{{"keys", {"birthday"}}, {"sceneObject", "@cake"}}, {{"keys", {"pizza"}}, {"sceneObject", "@pizza"}}}}}}},
         {"children",
          {{{"name", "Cake"}, {"id", "cake"}, {"active", false}},
           {{"name", "Pizza"}, {"id", "pizza"}, {"active", false}}}}});
  }

  // Centred at -0.5 with a height scale of 1, a collider one unit high has its top at y = 0.
  eng::SceneObject* Floor() {
    auto* floor = Make("Floor");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->transform().localScale = {20, 1, 20};
    floor->AddComponent<eng::Collider>();
    return floor;
  }

  std::filesystem::path folder;
  game::ParticleService* particles = nullptr;
};

} // namespace testing_support
