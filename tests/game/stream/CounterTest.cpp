// The live counter and the go-live button.
#include "StreamFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ExtensionHelpers.h"
#include "game/stream/LiveCounter.h"
#include "game/ui/GoLiveButtonHandler.h"

namespace stream_tests {
namespace {

// Builds a counter by hand with its text on a child object, so the tests can tell tweens on the
// text from tweens on the counter itself.
class LiveCounterTest : public StreamFixture {
protected:
  LiveCounterTest() {
    eng::SceneObject* o = Make("Counter");
    o->AddComponent<eng::RectTransform>();
    eng::SceneObject* textObject = o->CreateChild("Count");
    textObject->AddComponent<eng::RectTransform>();
    text = textObject->AddComponent<eng::Text>();
    text->color = white;
    counter = o->AddComponent<game::LiveCounter>();
    counter->watcherCount = text;
    counter->increaseColor = green, counter->decreaseColor = red;
    // Comes last, because from here on the counter follows the watcher count and needs its text
    // and colours in place. It also sets off the watcher build-up, which matters in tests that run
    // for longer.
    counter->OnAppear();
  }
  // Compares with a small tolerance, since tweened colours are floats, and leaves alpha out.
  static bool Same(const eng::Color& a, const eng::Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
  }
  const eng::Color white{1, 1, 1, 1}, green{0, 1, 0, 1}, red{1, 0, 0, 1};
  eng::Text* text = nullptr;
  game::LiveCounter* counter = nullptr;
};

TEST_F(LiveCounterTest, AnUnchangedCountDoesNotPulse) {
  EXPECT_EQ(text->text(), game::ExtensionHelpers::AbbrivateNum(0.0));
  // Passes the value already held, so neither the text nor the counter may start a tween.
  counter->ChangeWatcherCount(counter->PreValue());
  EXPECT_FALSE(eng::Tweens::IsTweeningTarget(text));
  EXPECT_FALSE(eng::Tweens::IsTweeningTarget(counter));
}

TEST_F(LiveCounterTest, ARiseOrFallPulsesInItsColourAndCountsToTheValue) {
  SetWatchers(1500.7);
  // A tenth of a second lands inside the pulse, where the colour is fully reached and the text
  // enlarged. The next 0.45 s carries it past the end.
  RunFor(0.1);
  EXPECT_TRUE(Same(text->color, green));
  EXPECT_GT(text->transform().localScale.x, 1);
  RunFor(0.45);
  EXPECT_EQ(counter->PreValue(), 1500.7);
  // The text shows whole watchers while the counter keeps the exact value: 1500.7 is held, 1500 is
  // displayed.
  EXPECT_EQ(text->text(), game::ExtensionHelpers::AbbrivateNum(1500.0));
  EXPECT_TRUE(Same(text->color, white));
  EXPECT_FLOAT_EQ(text->transform().localScale.x, 1);

  // From 1500.7 down to 20 is a fall, so the same pulse runs in the other colour.
  SetWatchers(20);
  RunFor(0.1);
  EXPECT_TRUE(Same(text->color, red));
  RunFor(0.45);
  EXPECT_EQ(text->text(), game::ExtensionHelpers::AbbrivateNum(20.0));
}

// The stream's count still changes to 99, but the counter keeps its starting value of 0 and its
// resting scale.
TEST_F(LiveCounterTest, AfterDisappearingTheCountIsNoLongerFollowed) {
  counter->OnDisappear();
  SetWatchers(99);
  RunFor(0.5);
  EXPECT_EQ(counter->PreValue(), 0);
  EXPECT_FLOAT_EQ(counter->transform().localScale.x, 1);
}

TEST_F(LiveCounterTest, AppearingStartsTheWatcherBuildUp) {
  // Ten steps of 4 s take 40 s, so 45 s outlasts the longest build-up and the counter has caught
  // up with the last step.
  RunFor(45); // three to ten steps of at most 4 s
  EXPECT_GT(StreamData().watcherCount(), 0);
  EXPECT_EQ(counter->PreValue(), StreamData().watcherCount());
}

struct Day {
  int storyIndex;
  const char* label;
};
class DayLabelTest : public ::testing::TestWithParam<Day> {};
// The story index starts at 0 and the day at 1, so index 4 gives day 5. The number goes on a
// second line of the label.
TEST_P(DayLabelTest, DayNumberFollowsTheStoryIndex) {
  EXPECT_EQ(game::GoLiveButtonHandler::DayLabel(GetParam().storyIndex), GetParam().label);
}
INSTANTIATE_TEST_SUITE_P(Days, DayLabelTest,
                         ::testing::Values(Day{0, "直播天数\n1"}, Day{4, "直播天数\n5"}, Day{99, "直播天数\n100"}));

class GoLiveTest : public StreamFixture {
protected:
  GoLiveTest() {
    eng::SceneObject* o = canvasObject->CreateChild("GoLive");
    // The object stays inactive while it is put together, so the handler is first enabled with its
    // border and text already set.
    o->SetActive(false);
    o->AddComponent<eng::RectTransform>();
    o->AddComponent<eng::CanvasGroup>();
    o->AddComponent<eng::Image>();
    button = o->AddComponent<eng::Button>();
    eng::SceneObject* ring = o->CreateChild("Ring");
    ring->AddComponent<eng::RectTransform>();
    border = ring->AddComponent<eng::Image>();
    eng::SceneObject* label = o->CreateChild("Label");
    label->AddComponent<eng::RectTransform>();
    handler = o->AddComponent<game::GoLiveButtonHandler>();
    handler->buttonBorder = border;
    handler->startText = label->AddComponent<eng::Text>();
    o->SetActive(true);
    // Records each state change in order, which lets a test see a repeated change as well as a
    // missing one.
    Game()->OnGameStateChanged.Subscribe([this](game::GameState s) { states.push_back(s); });
  }
  game::GoLiveButtonHandler* handler = nullptr;
  eng::Button* button = nullptr;
  eng::Image* border = nullptr;
  std::vector<game::GameState> states;
};

TEST_F(GoLiveTest, EachAppearanceShowsTheDayPulsesAndStartsOnce) {
  levels->SetCurrentStoryIndex(2);
  handler->Appear();
  // Long enough for the appearance to end and the pulse to be running under the handler's id.
  RunFor(1.5);
  EXPECT_EQ(handler->startText->text(), "直播天数\n3");
  EXPECT_TRUE(eng::Tweens::IsTweening(eng::TweenId(*handler)));
  button->Click();
  // The second click must add nothing: the recorded list has to be exactly one Playing.
  button->Click();
  EXPECT_EQ(states, std::vector<game::GameState>{game::GameState::Playing});
}

TEST_F(GoLiveTest, DisablingStopsThePulseAndRestsTheButton) {
  handler->Appear();
  RunFor(1.5);
  // No frame runs after this, so the tween must be stopped and the resting scale and alpha set
  // during the disabling itself.
  handler->object().SetActive(false);
  EXPECT_FALSE(eng::Tweens::IsTweening(eng::TweenId(*handler)));
  EXPECT_FLOAT_EQ(handler->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(border->transform().localScale.x, 0.7f);
  EXPECT_FLOAT_EQ(border->alpha(), 0);
}

} // namespace
} // namespace stream_tests
