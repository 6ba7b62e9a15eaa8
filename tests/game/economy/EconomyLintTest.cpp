// streamer-lint on the economy's data: broken copies of the shipped content,
// one fault each, in a temporary folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/story/StoryChecker.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

struct Fault {
  // It also ends the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* file;                ///< relative to the content folder
  const char* from;                ///< text replaced...
  const char* to;                  ///< ...by this
  const char* error;               ///< the first finding, after "FILE: error: "
  const char* errorFile = nullptr; ///< where it is found, when not in `file`
  std::size_t count = 1;           ///< how many findings in all
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Fault. Without it
// a failing case would be shown as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Each case gets its own full copy of the content, breaks one place in it and runs the checker
// over the whole copy. The shipped files stay untouched and no case sees the fault of another.
class EconomyLintTest : public ::testing::TestWithParam<Fault> {
protected:
  EconomyLintTest() {
    eng::Log::SetConsoleEnabled(false);
    dir = testing_support::FreshTestFolder("streamer_economy_lint_");
    // The copy must be recursive, as the rooms, stories and economy data lie in subfolders.
    fs::copy(fs::path(STREAMER_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
  }
  ~EconomyLintTest() override { fs::remove_all(dir); }

  void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
    // The whole file is read into memory before it is opened for writing, because opening it for
    // output empties it.
    std::ifstream in(dir / rel);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Only the first match is replaced, so `from` must be long enough to hit the intended place
    // first.
    const auto at = s.find(from);
    // If the shipped content no longer holds the text, the case stops here with that text in the
    // message, rather than checking data that was never broken.
    ASSERT_NE(at, std::string::npos) << from;
    std::ofstream(dir / rel) << s.replace(at, from.size(), to);
  }

  // The error findings, without their line and column.
  std::vector<std::string> Errors() {
    eng::EngineConfig config;
    config.contentRoot = dir.string();
    eng::Engine engine(config);
    std::vector<std::string> out;
    for (auto issue : game::StoryChecker(dir.string()).CheckAll())
      if (!issue.warning) {
        // Clearing the position leaves "FILE: error: text", so the expected messages don't change
        // when lines move in the content.
        issue.at = {};
        out.push_back(issue.Line());
      }
    return out;
  }

  fs::path dir;
};

TEST_P(EconomyLintTest, FindsTheFault) {
  const Fault& f = GetParam();
  Replace(f.file, f.from, f.to);
  const auto errors = Errors();
  // The count is asserted first: it catches follow-on errors, and it keeps front() from being
  // called on an empty list.
  ASSERT_EQ(errors.size(), f.count);
  // The checker was given the temporary folder, so its findings carry that folder's path. A fault
  // may surface in another file than the edited one: renaming the computers slot is reported from
  // the story that wants to use it.
  EXPECT_EQ(errors.front(), (dir / (f.errorFile ? f.errorFile : f.file)).string() + ": error: " + f.error);
}

// Most cases point a reference at something that doesn't exist. TemplateOfAnotherObject differs:
// Throne.json is there, but stands for 'chair_throne', so a check for the file alone would miss
// it. NoComputersSlot expects 10 findings, so adding or removing a ChangePcScreen command in the
// shipped stories changes that number.
INSTANTIATE_TEST_SUITE_P(
    Content, EconomyLintTest,
    ::testing::Values(
        Fault{"ObjectWithoutTemplate", "economy/slots/desks.json",
              "\"objectTemplate\": \"room/upgrades/desks/OakDesk.json\"", "\"objectTemplate\": \"\"",
              "upgrade object 'desk_oak' has no template"},
        Fault{"TemplateMissing", "economy/slots/desks.json", "room/upgrades/desks/OakDesk.json",
              "room/upgrades/desks/NoDesk.json",
              "upgrade object 'desk_oak': no template 'room/upgrades/desks/NoDesk.json'"},
        Fault{"TemplateOfAnotherObject", "economy/slots/chairs.json", "room/upgrades/chairs/Stool.json",
              "room/upgrades/chairs/Throne.json",
              "upgrade object 'chair_stool': template 'room/upgrades/chairs/Throne.json' stands for 'chair_throne'"},
        Fault{"PreviewMissing", "economy/slots/rugs.json", "previews/rug_round.png", "previews/rug_square.png",
              "upgrade object 'rug_round': no preview picture 'room/upgrades/previews/rug_square.png'"},
        Fault{"ScreenTextureMissing", "room/screens/Screens.json", "room/screens/pizza.png", "room/screens/pasta.png",
              "screen picture 'pizza': no texture 'room/screens/pasta.png'"},
        Fault{"CurrencyWithoutPiece", "economy/Coins.json", "economy/CoinPiece.json", "economy/Piece.json",
              "currency 'coins': no flying piece template 'economy/Piece.json'"},
        Fault{"UnknownScreenPicture", "stories/pizza_courier.json", "\"value\": \"pizza\"", "\"value\": \"pasta\"",
              "story 'pizza_courier' event 'box_open': command 'ChangePcScreen': no computer shows a screen picture "
              "'pasta'",
              "stories/pizza_courier.json"},
        Fault{"NoComputersSlot", "economy/slots/computers.json", "\"dataId\": \"computers\"", "\"dataId\": \"pcs\"",
              "story 'big_giveaway' event 'milestone': command 'ChangePcScreen': the room has no 'computers' slot to "
              "show a picture on",
              "stories/big_giveaway.json", 10}), // every ChangePcScreen of the shipped stories
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
