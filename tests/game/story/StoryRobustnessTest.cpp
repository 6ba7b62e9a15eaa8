// Bad story files never crash the loader, the checker or a run: every shipped
// story is damaged in many seeded ways (a value replaced by one of another
// kind, an entry removed) and each copy is loaded, checked and played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "StoryFixture.h"
#include "engine/core/Random.h"
#include "game/story/StoryChecker.h"

namespace {

using Ordered = nlohmann::ordered_json;

// Every value of the document, depth first, for picking one to damage.
void Collect(Ordered& j, std::vector<Ordered*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (auto& child : j) Collect(child, out);
}

Ordered Damaged(const Ordered& original, std::uint32_t seed) {
  eng::Random::InitState(seed);
  Ordered copy = original;
  std::vector<Ordered*> values;
  Collect(copy, values);
  Ordered* target = values[static_cast<std::size_t>(eng::Random::Range(1, static_cast<int>(values.size())))];
  static const Ordered kinds[] = {
      nullptr, 7, -1, 0.5, true, "", "nowhere", Ordered::array(), Ordered::object(), Ordered::array({1, "x"})};
  if (target->is_structured() && !target->empty() && eng::Random::Range(0, 2) == 0) {
    if (target->is_array()) target->erase(0);
    else target->erase(target->begin());
  } else {
    *target = kinds[eng::Random::Range(0, 10)];
  }
  return copy;
}

class StoryRobustness : public story_tests::StoryFixture {
protected:
  StoryRobustness() : StoryFixture(STREAMER_SOURCE_DIR "/content") {}
};

TEST_F(StoryRobustness, DamagedStoriesAreReportedNeverFatal) {
  const auto folder = std::filesystem::path(STREAMER_SOURCE_DIR) / "content";
  const auto scratch = dataDir / "stories";
  std::filesystem::create_directories(scratch);
  StartServices({"stories/first_stream.json"});
  presenter->autoCloseResults = true;
  int loaded = 0;
  for (const char* name : {"first_stream", "pizza_courier", "power_cut"}) {
    std::ifstream in(folder / "stories" / (std::string(name) + ".json"));
    const Ordered original = Ordered::parse(in);
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      const Ordered damaged = Damaged(original, seed * 7919u + static_cast<std::uint32_t>(name[0]));
      // The loader: errors are logged, a story that loads can be played.
      eng::LoadContext ctx(name);
      auto asset = engine.assets().FromJson(eng::Json::parse(damaged.dump()), ctx);
      auto story = std::dynamic_pointer_cast<game::StoryData>(asset);
      if (story && ctx.errors() == 0 && story->InitialEvent()) {
        ++loaded;
        events->StartStory(*story);
        for (int frame = 0; frame < 600 && events->hasActiveEvent(); ++frame) {
          if (presenter->OpenDialog()) presenter->Choose(0);
          RunFrames(1);
        }
        events->SetActiveEvent(nullptr);
      }
      // The checker, on the same damage written to a file.
      std::ofstream(scratch / "story.json") << damaged.dump(2);
      game::StoryChecker checker(dataDir.string());
      checker.CheckFile("stories/story.json", seed % 2 == 0);
    }
  }
  EXPECT_GT(loaded, 0); // some damage (a text changed) still loads and plays
}

} // namespace
