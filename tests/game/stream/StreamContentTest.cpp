// The shipped stream content: every template builds without errors, and the
// comment and emoji groups cover 0..1 with enough entries.
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/stream/CommentData.h"
#include "game/stream/EmojiData.h"
#include "game/stream/GiftData.h"
#include "support/EngineTest.h"

namespace stream_tests {
namespace {

// Tests in this fixture stop with ASSERT where the next line dereferences the loaded asset, and
// use EXPECT elsewhere, so one run lists as many content faults as it can.
class StreamContentTest : public ::testing::Test {
protected:
  // Asset paths resolve against the content folder in the source tree, and the fixed seed makes
  // random picks repeat from run to run.
  StreamContentTest() : engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content")) {
    eng::Random::InitState(7);
  }

  // The ranges, sorted, leave no gap in 0..1.
  static void ExpectCovers(std::vector<std::pair<float, float>> ranges, const char* what) {
    // Pairs sort by lower bound first, so one pass is enough. For {0, 0.4}, {0.3, 0.7}, {0.7, 1}
    // the reach goes 0, 0.4, 0.7, 1 and passes; with 0.75 as the last lower bound, 0.75 > 0.7 is
    // reported as a gap. Overlaps are allowed.
    std::sort(ranges.begin(), ranges.end());
    float reached = 0;
    for (const auto& [lo, hi] : ranges) {
      EXPECT_LE(lo, reached) << what << ": a gap below " << lo;
      // Taking the larger value keeps the reach when a range lies wholly inside an earlier one.
      reached = std::max(reached, hi);
    }
    // An empty list leaves the reach at 0 and fails here, as the loop had nothing to check.
    EXPECT_GE(reached, 1.0f) << what;
  }

  // Members are built in declaration order, so the capture is there before the engine starts and
  // outlives it. Swapping the two would lose what the engine logs while starting.
  eng::LogCapture log;
  eng::Engine engine;
};

TEST_F(StreamContentTest, EveryTemplateBuildsCleanly) {
  eng::Scene* scene = engine.scenes().CreateScene("Check");
  // The iterator does not go into subfolders, and each entry is taken as a template whatever its
  // extension.
  for (const auto& entry : std::filesystem::directory_iterator(STREAMER_SOURCE_DIR "/content/ui/stream")) {
    const std::string path = "ui/stream/" + entry.path().filename().string();
    auto asset = engine.assets().LoadTemplate(path);
    ASSERT_TRUE(asset) << path;
    EXPECT_TRUE(eng::Instantiate(*asset, scene->CreateObject("Holder"))) << path;
  }
  // Two frames give the new objects a chance to log errors that only show once they run.
  engine.RunFrames(2);
  for (const auto& line : log.Lines()) // no services run here; anything else is a content fault
    if (line.level == eng::LogLevel::Error) {
      EXPECT_NE(line.text.find("There is no service like"), std::string::npos) << line.text;
    }
}

TEST_F(StreamContentTest, CommentGroupsCoverEveryValueWithVariety) {
  auto data = engine.assets().Load<game::CommentData>("stream/Comments.json");
  ASSERT_TRUE(data && data->baseComment);
  std::vector<std::pair<float, float>> happiness, pleasure;
  for (const auto& g : data->CommentsGroups()) {
    happiness.push_back({g.minHappinessRate, g.maxHappinessRate});
    EXPECT_GE(g.text.size(), 20u) << g.id;
  }
  for (const auto& g : data->CommentGroupWatcherPleasure()) {
    pleasure.push_back({g.minWatcherPleasure, g.maxWatcherPleasure});
    EXPECT_GE(g.text.size(), 20u) << g.id;
  }
  ExpectCovers(happiness, "happiness comments");
  ExpectCovers(pleasure, "pleasure comments");
  // Repeated adding of 0.05f may end slightly off 1, so the bound is a little above it and
  // std::min brings the value back into 0..1. That gives 21 probes, both ends included.
  for (float v = 0; v <= 1.0001f; v += 0.05f) {
    EXPECT_FALSE(data->GetCommentByHappinessRate(std::min(v, 1.0f)).empty()) << v;
    EXPECT_FALSE(data->GetCommentByWatcherPleasureRate(std::min(v, 1.0f)).empty()) << v;
  }
}

TEST_F(StreamContentTest, EmojiGroupsAndGiftsNameExistingPictures) {
  auto emojis = engine.assets().Load<game::EmojiData>("stream/Emojis.json");
  auto gifts = engine.assets().Load<game::GiftData>("stream/Gifts.json");
  ASSERT_TRUE(emojis && emojis->emojiHandler && gifts);
  std::vector<std::pair<float, float>> happiness, pleasure;
  // Sprites of both emoji groupings and the gift icons are gathered here, so the single loop at
  // the end checks them all. A picture used twice is just checked twice.
  std::vector<std::string> pictures;
  for (const auto& g : emojis->EmojiGroups()) {
    happiness.push_back({g.minHappinessRate, g.maxHappinessRate});
    pictures.insert(pictures.end(), g.emojiSprites.begin(), g.emojiSprites.end());
    EXPECT_FALSE(g.emojiSprites.empty()) << g.id;
  }
  for (const auto& g : emojis->EmojiGroupAngryVolumes()) {
    pleasure.push_back({g.minAngryVolumeRate, g.maxAngryVolumeRate});
    pictures.insert(pictures.end(), g.emojiSprites.begin(), g.emojiSprites.end());
    EXPECT_FALSE(g.emojiSprites.empty()) << g.id;
  }
  ExpectCovers(happiness, "happiness emojis");
  ExpectCovers(pleasure, "pleasure emojis");
  EXPECT_FALSE(gifts->giftDefinations.empty());
  for (const auto& gift : gifts->giftDefinations) pictures.push_back(gift.icon);
  for (const auto& picture : pictures) EXPECT_TRUE(engine.assets().Exists(picture)) << picture;
}

} // namespace
} // namespace stream_tests
