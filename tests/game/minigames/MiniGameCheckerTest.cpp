// streamer-lint's mini-game checks on a small content folder: one good
// level, one with every fault of a level handler's children and order, one
// whose scene is outside the build list and has no handler, and a story
// handing over to a level no set lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "game/minigames/MiniGameChecker.h"
#include "support/TestFolder.h"

namespace {

TEST(MiniGameCheckerTest, ReportsEveryFaultOfTheLevelsAndTheirScenesOnce) {
  const std::string root = STREAMER_TEST_DATA_DIR "/minigames/lint";
  const auto issues = game::MiniGameChecker(root).CheckAll();
  std::vector<std::string> lines;
  for (const auto& issue : issues) lines.push_back(issue.Line());
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"scenes/Bad.json:3:", "'Decoration' under the level handler has no mini-game handler"},
      {"scenes/Bad.json:4:", "mini-game 'Catch' is named without its number ('2-Catch')"},
      {"scenes/Bad.json:6:", "mini-game '3-Quiz' has miniGameId 4, but its name says 3"},
      {"scenes/Bad.json:8:", "mini-game '5-Empty' has no steps"},
      {"levels/bad.json", "its order lists mini-game 7, which its scene does not have"},
      {"levels/unbuilt.json", "its scene 'scenes/NoHandler.json' is not in the build list"},
      {"scenes/NoHandler.json", "its scene has no level handler"},
      {"stories/handover.json",
       "event 'unknown': LoadMiniGameByID names level 'nowhere', which no mini-game set lists"},
  };
  for (const auto& [where, what] : expected)
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) {
                              return l.find(where) != std::string::npos && l.find(what) != std::string::npos;
                            }),
              1)
        << where << " " << what;
  EXPECT_EQ(lines.size(), expected.size());
  for (const auto& line : lines) EXPECT_EQ(line.find("'good'"), std::string::npos) << line;
  EXPECT_TRUE(game::StoryChecker::HasErrors(issues));
}

// Members of the wrong type, numbers no int holds, a file past the loader's
// size and one reached through a link out of the folder: the checker reads
// them as the game would, reporting or skipping, never throwing.
TEST(MiniGameCheckerTest, HostileFilesAreReadAsTheGameReadsThem) {
  namespace fs = std::filesystem;
  const fs::path root = testing_support::FreshTestFolder("minigame_lint_") / "content";
  fs::copy(STREAMER_TEST_DATA_DIR "/minigames/lint", root, fs::copy_options::recursive);
  const auto write = [&](const char* file, const std::string& text) { std::ofstream(root / file) << text; };
  write("stories/odd.json", R"({"type": "StoryData", "storyID": 3, "events": {"e": {"type": "ResultActionEvent",
      "resultFunctions": [ {"functionToCall": 5}, {"functionToCall": "LoadMiniGameByID",
        "parameters": [ {"parameterName": 7, "value": "x"}, {"parameterName": "id", "value": 8} ]} ]}}})");
  write("scenes/Bad.json", R"([ { "name": "Handler", "components": [ { "type": "MiniGameLevelHandler" } ],
    "children": [
      { "name": "99999999999-Huge", "components": [ { "type": "BaseMiniGameHandler", "miniGameId": "two" } ],
        "children": [ { "name": "Step", "components": [ { "type": "HoldSignalStep" } ] } ] } ] } ])");
  { std::ofstream(root / "stories/huge.json") << R"({"type": "StoryData", "events": {)"; }
  fs::resize_file(root / "stories/huge.json", eng::Assets::kMaxFileBytes + 1); // sparse: no disk used
  write("../outside.json", R"({"type": "MiniGameLevel", "id": "outside", "miniGameScene": "scenes/Missing.json"})");
  fs::create_symlink(root / "../outside.json", root / "levels/outside.json");

  std::vector<std::string> lines;
  ASSERT_NO_THROW(for (const auto& issue
                       : game::MiniGameChecker(root.string()).CheckAll()) lines.push_back(issue.Line()));
  const auto count = [&](const std::string& what) {
    return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(count("mini-game '99999999999-Huge' is named without its number"), 1);
  EXPECT_EQ(count("stories/odd.json"), 1) << "its one hand-over names no level";
  EXPECT_EQ(count("huge.json"), 0);
  EXPECT_EQ(count("'outside'"), 0) << "the level behind the link is not read";
}

TEST(MiniGameCheckerTest, TheShippedLevelsAreClean) {
  const auto issues = game::MiniGameChecker(STREAMER_SOURCE_DIR "/content").CheckAll();
  for (const auto& issue : issues) ADD_FAILURE() << issue.Line();
}

// A new player's first pass plays the setup in order: one of its first
// three stories hands over to a mini-game.
TEST(MiniGameCheckerTest, TheShippedSetupHandsOverToAMiniGameWithinItsFirstThreeStories) {
  const std::string content = STREAMER_SOURCE_DIR "/content/";
  std::ifstream setup(content + "story_setups/default.json");
  const auto stories = nlohmann::json::parse(setup).at("stories");
  ASSERT_GE(stories.size(), 3u);
  bool handsOver = false;
  for (std::size_t i = 0; i < 3; ++i) {
    std::ifstream story(content + stories[i].get<std::string>());
    std::stringstream text;
    text << story.rdbuf();
    handsOver = handsOver || text.str().find("\"LoadMiniGameByID\"") != std::string::npos;
  }
  EXPECT_TRUE(handsOver);
}

} // namespace
