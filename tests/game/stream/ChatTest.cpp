// Chat comments: the choice by rate, scripted comments, the chat lines and
// their views, and the chat's auto-scroll.
#include <map>

#include "StreamFixture.h"
#include "engine/tween/Tweens.h"
#include "game/stream/ChatBoxHandler.h"
#include "game/stream/CommentData.h"
#include "game/stream/CommentHandler.h"
#include "game/stream/CommentSpawner.h"

namespace stream_tests {
namespace {

// Loads a comment table straight from the assets, so the draw by rate is tested without a chat box
// or a spawner.
class CommentDataTest : public StreamFixture {
protected:
  std::shared_ptr<const game::CommentData> Data(const char* path) {
    return engine.assets().Load<game::CommentData>(path);
  }
};

// The value 0.5 belongs to the low and the high group at once. With 4000 draws over four texts
// each one is expected 1000 times with a standard deviation of about 27, so a margin of 120 does
// not fail by chance, yet a group favoured at the border would show.
TEST_F(CommentDataTest, BothGroupsAtABorderAreEquallyLikely) {
  auto data = Data("stream/Comments.json");
  std::map<std::string, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[data->GetCommentByHappinessRate(0.5f)];
  // The size is checked before the lookups below, because operator[] would insert a missing text
  // with a count of 0.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen["low 1"] + seen["low 2"], 2000, 150);
  for (const auto& [text, count] : seen) EXPECT_NEAR(count, 1000, 120) << text;
}

TEST_F(CommentDataTest, RatesPickTheirOwnGroupAndList) {
  auto data = Data("stream/Comments.json");
  for (int i = 0; i < 50; ++i) {
    // rfind with position 0 tests for a prefix, so either text of the group is accepted.
    EXPECT_EQ(data->GetCommentByHappinessRate(0.2f).rfind("low", 0), 0u);
    EXPECT_EQ(data->GetCommentByHappinessRate(1).rfind("high", 0), 0u);
    EXPECT_EQ(data->GetCommentByWatcherPleasureRate(0.9f), "pleased");
  }
}

// The last check finds a real text in the same table, which proves that the empty strings before
// it come from the gaps and not from a table that failed to load.
TEST_F(CommentDataTest, UncoveredValuesAndEmptyGroupsGiveNoText) {
  auto data = Data("stream/Gaps.json");
  EXPECT_EQ(data->GetCommentByHappinessRate(0.5f), "");
  EXPECT_EQ(data->GetCommentByHappinessRate(0.1f), "");
  EXPECT_EQ(data->GetCommentByWatcherPleasureRate(0.5f), "");
  EXPECT_EQ(data->GetCommentByHappinessRate(0.9f), "top");
}

// The chat box of the test content under the canvas, initialised.
class ChatTest : public StreamFixture {
protected:
  // Init runs here, so each test starts with four placeholder lines at indexes 0 to 3, and the
  // first spawned comment gets index 4.
  ChatTest() {
    chatObject = FromTemplate("stream/ChatBox.json");
    chat = chatObject->GetComponent<game::CommentSpawner>();
    box = chatObject->GetComponent<game::ChatBoxHandler>();
    list = chatObject->GetComponent<eng::RecyclingListView>();
    chat->Init();
  }
  // Spawns comments of the happiness kind at 0.8, a value that draws from the high group. No
  // frames run in between.
  void Comments(int n) {
    for (int i = 0; i < n; ++i) chat->Spawn(false, 0.8f);
  }
  // Gives null when the list has no view for the index, so callers check the result before using
  // it.
  game::CommentHandler* ViewOf(int index) {
    eng::SceneObject* view = list->ViewFor(index);
    return view ? view->GetComponent<game::CommentHandler>() : nullptr;
  }
  int Scripted() const {
    int n = 0;
    for (const auto& line : chat->CommentHolders()) n += line.comment == "scripted";
    return n;
  }
  // A press and release with no frame in between and no movement of the list.
  void TouchChat() {
    box->OnPointerDown({});
    box->OnPointerUp({});
  }

  eng::SceneObject* chatObject = nullptr;
  game::CommentSpawner* chat = nullptr;
  game::ChatBoxHandler* box = nullptr;
  eng::RecyclingListView* list = nullptr;
};

// The three comments make seven lines, so a second Init that appended its placeholders or kept the
// old lines would not end at four.
TEST_F(ChatTest, InitStartsAFreshChatOfFourPlaceholders) {
  Comments(3);
  chat->Init();
  ASSERT_EQ(chat->CommentHolders().size(), 4u);
  EXPECT_EQ(list->totalItemCount(), 4);
  for (const auto& line : chat->CommentHolders()) EXPECT_TRUE(line.isInitial);
}

TEST_F(ChatTest, ASpawnAppendsANamedLineByRate) {
  Comments(1);
  ASSERT_EQ(chat->CommentHolders().size(), 5u);
  const auto& line = chat->CommentHolders().back();
  EXPECT_FALSE(line.isInitial);
  EXPECT_FALSE(line.username.empty());
  EXPECT_EQ(line.comment.rfind("high", 0), 0u);
  EXPECT_EQ(list->totalItemCount(), 5);
}

TEST_F(ChatTest, ScriptedCommentsAtTheirRateThenNoneAfterAReset) {
  // The rate is set on a clone, which leaves the loaded asset as it was authored.
  auto specific =
      engine.assets().Load<game::SpecificCommentsData>("stream/Specific.json")->CloneAs<game::SpecificCommentsData>();
  specific->SetEffectRate(0.3f);
  stream->SetSpecificComments(specific);
  EXPECT_FLOAT_EQ(chat->spEffectRate, 0.3f);
  Comments(1000);
  // At a rate of 0.3 the mean is 300 of 1000 with a standard deviation of about 14.5, so 45 is
  // roughly three deviations.
  EXPECT_NEAR(Scripted(), 300, 45);
  stream->ResetSpecificComments();
  // Init drops the scripted lines counted above. Without it they would still be in the holders and
  // the final count could not be 0.
  chat->Init();
  Comments(500);
  EXPECT_EQ(Scripted(), 0);
}

TEST_F(ChatTest, AnUncoveredValueAddsNoLineAndWarns) {
  // The reference is swapped after Init, so the next Spawn has to read the current table.
  chat->commentData = {"stream/Gaps.json", engine.assets().Load<game::CommentData>("stream/Gaps.json")};
  chat->Spawn(false, 0.5f);
  EXPECT_EQ(chat->CommentHolders().size(), 4u);
  EXPECT_TRUE(log.Contains("no comment for happiness"));
}

TEST_F(ChatTest, LinesShowNameAndCommentAndPlaceholdersShowNothing) {
  Comments(1);
  RunFrames(2);
  game::CommentHandler* placeholder = ViewOf(0);
  game::CommentHandler* line = ViewOf(4);
  ASSERT_TRUE(placeholder && line);
  EXPECT_EQ(placeholder->comment->text(), "");
  // A placeholder keeps its place in the list, but its background is scaled to nothing.
  EXPECT_EQ(placeholder->bgRectTransform->transform().localScale.x, 0);
  const auto& holder = chat->CommentHolders()[4];
  EXPECT_EQ(line->comment->text(), "<color=#94DFF0><b>   " + holder.username + ": </b><color=white>" + holder.comment);
  EXPECT_EQ(line->bgRectTransform->transform().localScale.x, 1);
  // The background follows the measured text, so the width differs from line to line and is
  // compared with the measurement, not with a constant.
  EXPECT_FLOAT_EQ(line->bgRectTransform->size().x,
                  line->comment->MeasuredSize().x + game::CommentHandler::kTextPadding);
}

TEST_F(ChatTest, OnlyLinesNeverShownBeforeSlideIn) {
  Comments(1);
  RunFrames(1);
  // The highest index shown so far is kept on the stream, not on the view. It is 4 here: four
  // placeholders and one comment.
  EXPECT_EQ(stream->preIndex, 4);
  EXPECT_TRUE(eng::Tweens::IsTweening("comment"));
  RunFor(0.5);
  EXPECT_FALSE(eng::Tweens::IsTweening("comment"));
  list->RefreshAll(); // lines shown again do not slide
  RunFrames(1);
  EXPECT_FALSE(eng::Tweens::IsTweening("comment"));
  EXPECT_FLOAT_EQ(ViewOf(4)->bgRectTransform->anchoredPosition().x, 20);
}

// Six lines are too few for a touch to stop the auto-scroll. The seventh line then starts the
// scroll tween, which runs under the id of the box.
TEST_F(ChatTest, AShortChatIgnoresTouchesAndKeepsScrolling) {
  Comments(2); // 6 lines
  TouchChat();
  EXPECT_FALSE(box->isScrolling());
  EXPECT_FALSE(box->centerScroll->object().activeSelf());
  Comments(1);
  EXPECT_TRUE(eng::Tweens::IsTweening(eng::TweenId(*box)));
}

TEST_F(ChatTest, ReadingOlderLinesStopsTheAutoScrollUntilTheCentreButton) {
  Comments(20);
  // Lets the scroll started by the 20 comments finish, so that the later tween checks see new
  // scrolls alone.
  RunFor(0.5);
  box->OnPointerDown({});
  EXPECT_TRUE(box->isScrolling());
  EXPECT_TRUE(box->centerScroll->object().activeSelf());
  // Position 0 is the bottom of the list, so 0.5 leaves the reader well above the newest line.
  box->ScrollRect()->SetVerticalNormalizedPosition(0.5f);
  box->OnPointerUp({});
  RunFor(0.3);
  EXPECT_FLOAT_EQ(box->centerScroll->object().transform().localScale.x, 1);
  Comments(1);
  // The new line is added, but the list stays where the reader left it.
  EXPECT_FALSE(eng::Tweens::IsTweening(eng::TweenId(*box)));
  box->centerScroll->Click();
  RunFor(0.3);
  EXPECT_FALSE(box->isScrolling());
  EXPECT_NEAR(box->ScrollRect()->verticalNormalizedPosition(), 0, 1e-4);
  EXPECT_FLOAT_EQ(box->centerScroll->object().transform().localScale.x, 0);
  Comments(1);
  EXPECT_TRUE(eng::Tweens::IsTweening(eng::TweenId(*box)));
}

// Two conditions end the reading state: the finger is up and the list is near the bottom. The
// first half fails both, the second half meets both.
TEST_F(ChatTest, LettingGoAtTheBottomFollowsNewLinesAgain) {
  Comments(20);
  RunFor(0.5);
  box->OnPointerDown({});
  box->ScrollRect()->SetVerticalNormalizedPosition(0.3f);
  RunFrames(2);
  EXPECT_TRUE(box->isScrolling()); // the finger is still down
  box->OnPointerUp({});
  // Slightly above 0 on purpose: being near the bottom is enough, the exact end is not required.
  box->ScrollRect()->SetVerticalNormalizedPosition(0.02f);
  RunFrames(2);
  EXPECT_FALSE(box->isScrolling());
}

} // namespace
} // namespace stream_tests
