/*
 * Checks the short-lived feedbacks that the service makes from templates and takes back into the
 * object pool. Show creates one and starts it at once, while Create hands it over still waiting,
 * so that its settings can be changed before Appear. From then on time alone drives it, so the
 * tests step through the phases with RunFor and compare scale, position, alpha and pool count at
 * known moments.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ColoredTextFeedback.h"
#include "game/ui/EmojiFeedback.h"
#include "game/ui/FeedbackService.h"
#include "game/ui/TextFeedback.h"

namespace {

class FeedbackServiceTest : public game_tests::UiTest {
protected:
  FeedbackServiceTest() {
    // Switched off while the service is added and its templates are filled in, so that it wakes up
    // with the full list.
    ui->SetActive(false);
    feedbacks = ui->AddComponent<game::FeedbackService>();
    for (const char* path :
         {"ui/game/TextFeedback.json", "ui/game/ColoredTextFeedback.json", "ui/game/EmojiFeedback.json"})
      feedbacks->feedbackTemplates.emplace_back(path, engine.assets().LoadTemplate(path));
    ui->SetActive(true);
  }
  static float Tilt(game::BaseFeedback* f) { return f->content->transform().localEulerAngles().z; }

  game::FeedbackService* feedbacks = nullptr;
};

TEST_F(FeedbackServiceTest, DefaultTextFeedbackPopsWobblesDriftsAndGoesBackToThePool) {
  auto* feedback = feedbacks->Show<game::TextFeedback>();
  ASSERT_NE(feedback, nullptr);
  EXPECT_EQ(feedback->textMesh->text(), "Feedback");
  RunFor(0.3); // one frame to start, then the 0.25 s pop
  EXPECT_NEAR(feedback->content->transform().localScale.x, 1, 0.01);
  // The first swing may go to either side, so only the size of the angle is checked.
  EXPECT_NEAR(std::abs(feedback->rotationAngle), 30, 1e-4);
  RunFor(0.5); // drift and fade take the first 0.5 s of the swings
  EXPECT_NEAR(feedback->content->anchoredPosition().y, 50, 0.01);
  EXPECT_FLOAT_EQ(feedback->CanvasGroup()->alpha, 0);
  // Already faded out, but still the current feedback: the swings decide when it ends, not the
  // alpha.
  EXPECT_EQ(feedbacks->Get<game::TextFeedback>(), feedback);
  // The pop and five swings take 0.25 + 5 * 0.25 = 1.5 s, and 0.3 + 0.5 + 0.8 = 1.6 s have now
  // been run.
  RunFor(0.8); // five swings of 0.25 s in all
  EXPECT_EQ(eng::ObjectPool::Get().SpawnedCount(), 0u);
  EXPECT_FALSE(feedback->object().activeSelf());
  EXPECT_EQ(feedbacks->Get<game::TextFeedback>(), nullptr);
  EXPECT_FLOAT_EQ(feedback->CanvasGroup()->alpha, 1); // defaults back for the next use
}

TEST_F(FeedbackServiceTest, WithoutFadeItStaysOpaqueStraightensAndShrinks) {
  auto* feedback = feedbacks->Create<game::TextFeedback>();
  feedback->SetHasFadeOnDisappear(false);
  feedback->Appear();
  // Just past the pop and the five swings. With the fade off, it now turns upright first and then
  // shrinks to nothing, which the next two waits follow.
  RunFor(0.3 + 1.25);
  EXPECT_FLOAT_EQ(feedback->CanvasGroup()->alpha, 1);
  RunFor(0.14);
  EXPECT_NEAR(Tilt(feedback), 0, 0.5);
  RunFor(0.27);
  EXPECT_NEAR(feedback->content->transform().localScale.x, 0, 1e-3);
}

TEST_F(FeedbackServiceTest, EmojiWithoutAMatchingEntryShowsNoSprite) {
  for (auto [type, sprite] :
       {std::pair(game::EmojiType::NerdFace, "ui/emoji/Nerd.png"), std::pair(game::EmojiType::CryingFace, "")}) {
    auto* feedback = feedbacks->Create<game::EmojiFeedback>();
    // An old sprite is put in first, as a reused feedback might carry one, so a lookup that leaves
    // the image untouched fails the check.
    feedback->image->SetSprite("old.png");
    feedback->SetEmoji(type);
    feedback->Appear();
    EXPECT_EQ(feedback->image->sprite, sprite);
  }
}

TEST_F(FeedbackServiceTest, ColoredTextSpreadsItsLettersAndAReusedOneStartsAgain) {
  auto* first = feedbacks->Create<game::ColoredTextFeedback>();
  first->SetCharacterSpacing(20);
  first->SetColor({1, 0, 0, 1});
  first->Appear();
  RunFor(0.4);
  EXPECT_NEAR(first->textMesh->letterSpacing(), 20, 0.01);
  EXPECT_EQ(first->textMesh->color, (eng::Color{1, 0, 0, 1}));
  // Long enough for the feedback to finish and return to the pool, which the next Create depends
  // on.
  RunFor(2);
  auto* again = feedbacks->Create<game::ColoredTextFeedback>();
  EXPECT_EQ(again, first); // the pool hands the same one out
  // Spacing set by the first user must not leak into the next use of the same object.
  EXPECT_FLOAT_EQ(again->textMesh->letterSpacing(), 0);
  EXPECT_FLOAT_EQ(again->CharacterSpacing(), 0);
}

TEST_F(FeedbackServiceTest, HideWithNothingShownAndMissingTemplates) {
  feedbacks->Hide<game::EmojiFeedback>();
  feedbacks->feedbackTemplates.clear();
  EXPECT_EQ(feedbacks->Show<game::TextFeedback>(), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, game::FeedbackService::kMissingTemplate));
}

} // namespace
