// The coverage run on the shipped game playing two fixture stories
// (tests/data/coverage): talent_show has an event nothing leads to, an
// answer a kind player hardly ever takes (asked a few times a run) and a
// step that never ends;
// bonus_round is a rewarded story, offered behind a video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/core/Coverage.h"
#include "app/core/CoverageRun.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the game's content with the two fixture stories added, and
// options that point the run at that copy.
class CoverageTest : public ::testing::Test {
protected:
  CoverageTest() {
    root = testing_support::FreshTestFolder("streamer_coverage_");
    content = root / "content";
    // The whole content folder is copied because the next steps add stories and replace a setup,
    // which must not touch the source tree.
    fs::copy(fs::path(STREAMER_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    for (const char* story : {"talent_show.json", "bonus_round.json"})
      fs::copy_file(fs::path(STREAMER_TEST_DATA_DIR) / "coverage" / story, content / "stories" / story);
    // Replaces the default setup, so the fixture stories are the only ones it lists. The temporary
    // stream closes at the end of the statement, so the file is complete before a test reads it.
    std::ofstream(content / "story_setups/default.json") << R"({ "type": "StorySetup", "id": "default",
        "stories": ["stories/talent_show.json", "stories/bonus_round.json"] })";
    options.contentDir = content.string();
    options.dataDir = (root / "data").string();
    // Both ends count: seeds 1 to 100 make the 100 runs that the test expects.
    options.firstSeed = 1;
    options.lastSeed = 100;
    options.stallSeconds = 10;
  }
  // The content copy and the data folder both lie under root, so one call removes them.
  ~CoverageTest() override { fs::remove_all(root); }

  fs::path root, content;
  app::CoverageOptions options;
};

TEST_F(CoverageTest, FixtureReportsExactlyItsUnreachedEventRareAnswerAndDeadEnd) {
  const app::CoverageData data = app::PlayForCoverage(options);
  ASSERT_EQ(data.stories.size(), 2u);
  const app::StoryCoverage& story = data.stories.at("talent_show");
  EXPECT_EQ(story.runs, 100);
  // Each run must end in exactly one of the three ways, so none is lost or counted twice.
  EXPECT_EQ(story.won + story.failed + story.stuck, 100);
  EXPECT_GT(story.won, 0);
  EXPECT_GT(story.failed, 0);
  // Every stuck run has to be stuck at "sulk"; a run stuck at any other event would make the total
  // larger than this entry.
  EXPECT_EQ(story.stuck, story.stuckAt.at("sulk"));
  // Ties two separate counts together: each visit to "applause" or "sulk" must be matched by one
  // WaitWhile command, and no other event may add to it.
  EXPECT_EQ(story.commands.at("WaitWhile"), story.events.at("applause") + story.events.at("sulk"));
  const app::StoryCoverage& bonus = data.stories.at("bonus_round");
  EXPECT_EQ(bonus.runs + bonus.skipped, 100) << "a declined offer counts once, as skipped";
  EXPECT_EQ(bonus.won + bonus.failed, bonus.runs);

  const app::CoverageReport report(data, options.contentDir, app::LoadStoryMaps(options.contentDir, data));
  const std::string file = options.contentDir + "/stories/talent_show.json";
  const struct {
    const char* pattern;
  } expected[] = {
      {R"(:45:5: error: story 'talent_show' event 'sulk': dead end: the step never completed in \d+ of 100 runs .*)"},
      {R"(:22:9: warning: story 'talent_show' event 'act': answer 4 \('Grumble'\) taken rarely: \d+ of \d+ answers)"},
      {R"(:53:5: warning: story 'talent_show' event 'encore': never reached in 100 runs \(no next action leads to it )"
       R"(from the initial event\))"},
  };
  std::vector<game::StoryIssue> findings;
  for (const auto& f : report.Findings())
    if (f.storyId == "talent_show") findings.push_back(f);
  // An assert and not an expect, because the loop below indexes findings by the length of
  // expected.
  ASSERT_EQ(findings.size(), std::size(expected)) << report.Text();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const std::string line = findings[i].Line();
    // The path is compared as plain text, since its dots and other characters would have a meaning
    // of their own inside a regex.
    EXPECT_EQ(line.substr(0, file.size()), file);
    EXPECT_TRUE(std::regex_match(line.substr(file.size()), std::regex(expected[i].pattern))) << line;
  }
  EXPECT_TRUE(report.HasDeadEnds());

  const auto json = nlohmann::json::parse(report.Json());
  EXPECT_EQ(json["seeds"], nlohmann::json::array({1, 100}));
  EXPECT_EQ(json["deadEnds"], 1);
  // talent_show is at index 1 although the setup lists it first; bonus_round comes before it by
  // name.
  EXPECT_EQ(json["stories"][1]["story"], "talent_show");
  EXPECT_EQ(json["stories"][1]["runs"], 100);
  EXPECT_EQ(json["stories"][1]["findings"].size(), 3u);
  EXPECT_EQ(json["stories"][1]["findings"][0]["severity"], "error");
}

// A single number stands for both ends, so "7" gives 7 to 7, and "5..5" is a valid range of one
// seed. Reversed, half-open, non-numeric, empty and negative texts must be refused.
TEST(CoverageSeedsTest, RangesAndSingleSeeds) {
  const struct {
    const char* text;
    bool ok;
    unsigned first, last;
  } cases[] = {{"1..20", true, 1, 20}, {"7", true, 7, 7},     {"5..5", true, 5, 5}, {"9..3", false, 0, 0},
               {"1..", false, 0, 0},   {"a..b", false, 0, 0}, {"", false, 0, 0},    {"-1..2", false, 0, 0}};
  for (const auto& c : cases) {
    unsigned first = 0, last = 0;
    EXPECT_EQ(app::ParseSeedRange(c.text, first, last), c.ok) << c.text;
    // The outputs are checked only after success; the zeros in the refused rows are fillers, and
    // the test asks nothing of the values left behind.
    if (c.ok) {
      EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.first, c.last)) << c.text;
    }
  }
}

} // namespace
