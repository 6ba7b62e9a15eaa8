/*
 * Builds a complete upgrade room from a short list of slot descriptions, so a test only states ids
 * and prices. BuildRoom turns each SlotSpec into slot data, registers it with the upgrade service,
 * puts the first object into the slot and links the slot to its own world button. All of this
 * happens while the room is inactive; the panel is switched on first and the room last. Tests then
 * reach a slot and its data by the same index, through Slot(i) and datas[i], as long as both lists
 * are cleared together when a room is rebuilt.
 */
#pragma once
// A room with upgradeable slots made in code: each slot's objects have
// templates whose root carries the object's handler (and a drop tweener),
// placed at a spot of the room; the upgrade controller owns the slots and
// a world panel holds one button per slot.
#include <memory>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "engine/core/Loader.h"
#include "engine/ui/Button.h"
#include "game/core/GameService.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeService.h"
#include "game/economy/UpgradeableObjectController.h"
#include "game/economy/UpgradeableObjectHandler.h"
#include "game/economy/UpgradeableObjectWorldButtonHandler.h"
#include "game/economy/UpgradeableObjectWorldUIHandler.h"
#include "game/economy/WorldUpgradePanel.h"

namespace economy_tests {

// At least one object is required, because BuildRoom places the first one without checking for an
// empty list.
struct SlotSpec {
  std::string dataId;
  std::vector<std::pair<std::string, float>> objects; ///< id, price; the first stands in the scene
  // An empty name leaves the tweener out of the templates.
  std::string tweener = "UpgradeableObjectTweenerDrop";
};

class UpgradeFixture : public EconomyTest {
protected:
  UpgradeFixture() {
    Make("Game")->AddComponent<game::GameService>();
    upgrades = Make("UpgradeService")->AddComponent<game::UpgradeService>();
  }

  static eng::TemplateRef ObjectTemplate(const std::string& id, const std::string& tweener) {
    auto original = std::make_shared<eng::TemplateAsset>();
    // The root's height of 0 is the resting height the tests compare with after a drop. The
    // handler must stay the first component, as its objectID is written to index 0 below.
    original->root = eng::Json::parse(R"({ "position": [1, 0, 2],
      "components": [ { "type": "UpgradeableObjectHandler" } ] })");
    original->root["name"] = id;
    original->root["components"][0]["objectID"] = id;
    if (!tweener.empty()) original->root["components"].push_back({{"type", tweener}});
    return eng::TemplateRef("room/" + id + ".json", original);
  }

  // Builds the room; the controller starts (and sets up every slot) at the end.
  void BuildRoom(const std::vector<SlotSpec>& slots) {
    room = Make("Upgrades");
    // An active room would start the controller before it has slots or a panel.
    room->SetActive(false);
    controller = room->AddComponent<game::UpgradeController>();
    panelObject = Node("WorldUpgradePanel");
    panel = panelObject->AddComponent<game::WorldUpgradePanel>();
    controller->worldUpgradePanel = panel;
    for (const SlotSpec& spec : slots) {
      auto data = std::make_shared<game::UpgradeableObjectData>();
      data->dataId = spec.dataId;
      for (const auto& [id, price] : spec.objects) {
        game::UpgradeableObject o;
        o.objectID = id;
        o.price = price;
        o.objectTemplate = ObjectTemplate(id, spec.tweener);
        data->upgradeableObjects.push_back(o);
      }
      // The fixture and the service share the same data object, so a change made through datas is
      // seen by the slot too.
      datas.push_back(data);
      upgrades->upgradeableObjectDatas.push_back(eng::AssetRef<game::UpgradeableObjectData>(data));
      eng::SceneObject* slot = room->CreateChild("UpgradeableObjectController_" + spec.dataId);
      auto* c = slot->AddComponent<game::UpgradeableObjectController>();
      c->upgradeableObjectData = eng::AssetRef<game::UpgradeableObjectData>(data);
      c->lookAtTarget = slot->CreateChild("LookAt");
      // Puts an instance of the first object under the slot, like furniture already placed in a
      // scene. When the slot starts it matches this object by id to find the default.
      eng::Instantiate(*data->upgradeableObjects.front().objectTemplate, slot);
      eng::SceneObject* button = Node(("UpgradeableObjectWorldUIHandler_" + spec.dataId).c_str(), panelObject);
      button->AddComponent<eng::Canvas>(); // what the panel switches off
      auto* world = button->AddComponent<game::UpgradeableObjectWorldUIHandler>();
      world->lookAtCamera = false;
      eng::SceneObject* press = Node("Button", button);
      auto* platformButton = press->AddComponent<eng::Button>();
      press->AddComponent<game::UpgradeableObjectWorldButtonHandler>()->upgradeButton = platformButton;
      c->upgradeableObjectWorldUIHandler = world;
      slots_.push_back(c);
    }
    // The panel comes on before the room, so it is ready when the controller starts and sets up
    // its slots.
    Activate(panelObject);
    room->SetActive(true);
  }

  // The index is not checked; it follows the order of the specs given to BuildRoom.
  game::UpgradeableObjectController* Slot(std::size_t i) { return slots_[i]; }
  static std::string ActiveId(game::UpgradeableObjectController* slot) {
    auto* active = slot->ActiveObjectHandler();
    return active ? active->ObjectID() : "none";
  }
  // Changes the state without running any frames, so a test that needs the result to settle has to
  // run them itself.
  void SetState(game::GameState state) { game::Pelno::GetService<game::GameService>()->SetCurrentGameState(state); }
  game::GameState State() { return game::Pelno::GetService<game::GameService>()->CurrentGameState(); }

  game::UpgradeService* upgrades = nullptr;
  game::UpgradeController* controller = nullptr;
  game::WorldUpgradePanel* panel = nullptr;
  eng::SceneObject* room = nullptr;
  eng::SceneObject* panelObject = nullptr;
  std::vector<std::shared_ptr<game::UpgradeableObjectData>> datas;
  // Plain pointers to components the room owns. Once the room is destroyed they dangle, so the
  // list must be cleared before the next BuildRoom.
  std::vector<game::UpgradeableObjectController*> slots_;
};

} // namespace economy_tests
