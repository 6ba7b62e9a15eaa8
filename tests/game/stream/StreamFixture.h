/*
 * Sets up a scene in which stream code can run while spawn requests are recorded instead of
 * carried out. The constructor starts the services, adds the sender service with its data and then
 * makes the canvas that FromTemplate uses as parent. A test takes an initialised spawner from
 * MakeSpawner, drives the code that calls it and reads its list and counters.
 */
#pragma once
// The story services of a game scene plus the sender service and a
// 1080 x 1920 canvas, for the stream's spawners and views.
#include <string>
#include <vector>

#include "engine/core/Loader.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/senders/SenderDataService.h"
#include "game/story/StoryFixture.h"
#include "game/stream/BaseSpawner.h"

namespace stream_tests {

// A spawner that only records what it was asked to spawn.
class RecordingSpawner : public game::BaseSpawner {
public:
  ENG_TYPE(RecordingSpawner)
  struct Item {
    bool watcherPleasure;
    float value;
  };
  std::vector<Item> spawned;
  int scaledUp = 0, scaledDown = 0;
  void Spawn(bool watcherPleasure, float value) override { spawned.push_back({watcherPleasure, value}); }
  void ScaleUp() override { ++scaledUp; }
  void ScaleDown() override { ++scaledDown; }
};

class StreamFixture : public story_tests::StoryFixture {
protected:
  StreamFixture() {
    StartServices({"story/answers.json"});
    auto* sendersObject = Make("Senders");
    // The object is inactive while the component is added and given its data, so activation finds
    // senderData already filled.
    sendersObject->SetActive(false);
    senders = sendersObject->AddComponent<game::SenderDataService>();
    senders->senderData = {"game/senders/Senders.json",
                           engine.assets().Load<game::SenderData>("game/senders/Senders.json")};
    sendersObject->SetActive(true);
    engine.Module<eng::Input>().SetScreenSize({1080, 1920});
    canvasObject = Make("Canvas");
    canvasObject->AddComponent<eng::RectTransform>();
    canvasObject->AddComponent<eng::Canvas>();
  }

  // A copy of a test template under the canvas.
  eng::SceneObject* FromTemplate(const std::string& path) {
    auto asset = engine.assets().LoadTemplate(path);
    // ASSERT_TRUE returns nothing and so cannot be used in a function with a result. A template
    // that fails to load is reported here and the caller gets nullptr, which it must check before
    // use.
    EXPECT_TRUE(asset) << path;
    return asset ? eng::Instantiate(*asset, canvasObject) : nullptr;
  }

  RecordingSpawner* MakeSpawner(float startMin = 3, float startMax = 5, double eachCount = 100,
                                float increaseRate = 0.5f) {
    auto* spawner = Make("Spawner")->AddComponent<RecordingSpawner>();
    spawner->startMin = startMin, spawner->startMax = startMax;
    spawner->eachCount = eachCount, spawner->increaseRate = increaseRate;
    // Init comes after the four fields, so it works with the values passed in and not the
    // defaults.
    spawner->Init();
    return spawner;
  }

  void SetWatchers(double count) { StreamData().SetWatcherCount(count); }

  game::SenderDataService* senders = nullptr;
  eng::SceneObject* canvasObject = nullptr;
};

} // namespace stream_tests
