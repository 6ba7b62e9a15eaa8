// Hot reload in a running headless game (a copy of the shipped content): a
// changed story is swapped in and the story goes on from its step with the
// new text; a broken one is refused with the checker's message and the game
// keeps what it had; a comment list changes in place.
#include <fstream>
#include <sstream>

#include "ShippedGame.h"
#include "app/core/ContentWatcher.h"
#include "game/story/DialogEvent.h"
#include "game/story/StoryData.h"
#include "game/stream/CommentData.h"

namespace {

// Relative to the content folder, the form that Edit, Apply and the asset loader all take.
constexpr const char* kStory = "stories/first_stream.json";
// Has to match the shipped story word for word, because Edit searches the file for it. Rewording
// the intro there means changing it here.
constexpr const char* kIntroText = "The camera light is on and three viewers are already waiting. Ready to go live?";

// Works on a copy of the content, so the edits never touch the source tree. Tests either call
// Look, which finds changed files itself, or hand one path to Apply and check the notice it
// returns.
class HotReloadTest : public app_tests::ShippedGame {
protected:
  HotReloadTest() : ShippedGame(/*copyContent=*/true) {
    watcher = std::make_unique<app::ContentWatcher>(*engine);
    watcher->onNotice = [this](const std::string& n) { notices.push_back(n); };
  }
  // Members are destroyed in reverse order, which would take the notices before the watcher whose
  // callback writes to them. Resetting the watcher here ends it first.
  ~HotReloadTest() override { watcher.reset(); }

  // The dialog the story waits on.
  static game::DialogEvent* OpenDialog() {
    auto open = OpenEvents();
    // Null when no event is open, and also when the latest open one is not a dialog.
    return open.empty() ? nullptr : dynamic_cast<game::DialogEvent*>(open.back().get());
  }
  // Replaces only the first match. If the text is not found, the ASSERT leaves before the file is
  // opened for writing, so it stays as it was.
  void Edit(const std::string& rel, const std::string& from, const std::string& to) const {
    std::ifstream in(content / rel);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    std::ofstream(content / rel, std::ios::trunc) << s.replace(at, from.size(), to);
  }

  std::unique_ptr<app::ContentWatcher> watcher;
  std::vector<std::string> notices;
};

TEST_F(HotReloadTest, AChangedStoryGoesOnFromItsStepWithTheNewText) {
  GoLive();
  ASSERT_TRUE(OpenDialog());
  ASSERT_EQ(OpenDialog()->eventId, "intro");
  Edit(kStory, kIntroText, "Hot off the editor: ready?");
  // The first look only notices the change. The second finds the file unchanged since then and
  // reloads it, so a half-written file is not taken.
  watcher->Look();
  EXPECT_TRUE(notices.empty()) << "a file is taken once it stopped changing";
  watcher->Look();
  ASSERT_EQ(notices,
            std::vector<std::string>{"Reloaded stories/first_stream.json: the story goes on from event "
                                     "'intro'"});
  // Swapping the story may leave no dialog open for a moment, so frames run until the intro is
  // back.
  RunUntil([] { return OpenDialog(); });
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(OpenDialog()->texts.front(), "Hot off the editor: ready?");
  EXPECT_EQ(game::Pelno::FindService<game::GameService>()->CurrentGameState(), game::GameState::Playing);
}

TEST_F(HotReloadTest, ABrokenStoryIsRefusedWithTheCheckersMessage) {
  ASSERT_TRUE(RunUntil([] { return game::Pelno::FindService<game::LSEventService>() != nullptr; }));
  // Held to compare pointers later: loading the path again must give this very object, which shows
  // the refused story did not replace it.
  const auto story = engine->assets().Load<game::StoryData>(kStory);
  ASSERT_TRUE(story);
  Edit(kStory, R"("functionToCall": "IncreaseWatcherCount")", R"("functionToCall": "IncreaseWatchers")");
  const std::string notice = watcher->Apply(kStory);
  const std::string file = content.string() + "/" + kStory;
  // 14 is the length of "Not reloaded: ", so the compared part ends right after the file's path.
  EXPECT_EQ(notice.substr(0, 14 + file.size()), "Not reloaded: " + file);
  EXPECT_NE(notice.find(": error: story 'first_stream' event '"), std::string::npos) << notice;
  EXPECT_NE(notice.find("': unknown command 'IncreaseWatchers'"), std::string::npos) << notice;
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, notice));
  // The game keeps the story it had.
  EXPECT_EQ(engine->assets().Load<game::StoryData>(kStory), story);
  EXPECT_EQ(std::dynamic_pointer_cast<const game::DialogEvent>(story->events.Find("intro"))->texts.front(), kIntroText);

  // Dropping the comma breaks the JSON itself. The unknown command from the first edit is still in
  // the file, but parsing fails before commands are checked.
  Edit(kStory, R"("initialEvent": "intro",)", R"("initialEvent": "intro")");
  EXPECT_NE(watcher->Apply(kStory).find(": error: not valid JSON: "), std::string::npos);
}

TEST_F(HotReloadTest, ACommentListChangesInPlace) {
  ASSERT_TRUE(RunUntil([] { return game::Pelno::FindService<game::LSEventService>() != nullptr; }));
  const auto comments = engine->assets().Load<game::CommentData>("stream/Comments.json");
  ASSERT_TRUE(comments);
  Edit("stream/Comments.json", R"("zzz")", R"("zzz, hot reloaded")");
  EXPECT_EQ(watcher->Apply("stream/Comments.json"), "Reloaded stream/Comments.json");
  // Read through the pointer loaded before the edit, so finding the new text proves the list was
  // changed in place and not replaced by another object.
  const auto& bored = comments->CommentsGroups().front().Text();
  EXPECT_NE(std::find(bored.begin(), bored.end(), "zzz, hot reloaded"), bored.end());

  // A well-formed list that the game never loaded has nothing to update, so it is only checked.
  std::ofstream(content / "stream/Extra.json") << R"({ "type": "CommentData", "commentGroups": [] })";
  EXPECT_EQ(watcher->Apply("stream/Extra.json"), "Checked stream/Extra.json: nothing uses it yet");
}

} // namespace
