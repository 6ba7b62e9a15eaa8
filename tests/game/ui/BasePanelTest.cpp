/*
 * Checks how a panel goes from hidden to shown and back: the order of hooks and callbacks, the
 * time taken with various extensions, and the state each extension sets at the start. JournalPanel
 * writes what happens into one list, and the tests step frames with RunFor, RunFrames or
 * SecondsUntil until the panel reports the state they wait for. Components and their settings go
 * onto an object before Activate, because activation initialises the panel and applies the start
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/core/Loader.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/ui/BasePanel.h"
#include "game/ui/FadePanelExtension.h"
#include "game/ui/MaskFadePanelExtention.h"
#include "game/ui/MovePanelExtension.h"
#include "game/ui/RectSizePanelExtension.h"
#include "game/ui/ScalePanelExtension.h"

namespace {

// Writes every hook and callback into one journal.
class JournalPanel : public game::BasePanel {
public:
  ENG_TYPE(JournalPanel)
  std::vector<std::string> journal;

  // Replaces whatever the slot held. The lambda keeps the panel's address and the bare name
  // pointer, so the name has to be a string literal or live as long as the slot.
  void Record(game::IPanel::Callback& slot, const char* name) {
    slot = [this, name] { journal.push_back(name); };
  }
  // Callbacks carry the On prefix and hooks do not, so one comparison of the journal checks the
  // order between the two kinds. A completed callback is empty after it has run, so a second
  // recorded round needs this call again.
  void RecordAllCallbacks() {
    Record(OnPreAppear, "OnPreAppear");
    Record(OnAppearStarted, "OnAppearStarted");
    Record(OnAppearCompleted, "OnAppearCompleted");
    Record(OnPostAppear, "OnPostAppear");
    Record(OnPreDisappear, "OnPreDisappear");
    Record(OnDisappearStarted, "OnDisappearStarted");
    Record(OnDisappearCompleted, "OnDisappearCompleted");
    Record(OnPostDisappear, "OnPostDisappear");
  }

protected:
  void Initialize() override { journal.push_back("Initialize"); }
  void PreAppear() override { journal.push_back("PreAppear"); }
  void AppearStarted() override { journal.push_back("AppearStarted"); }
  void AppearCompleted() override { journal.push_back("AppearCompleted"); }
  void PostAppear() override { journal.push_back("PostAppear"); }
  void PreDisappear() override { journal.push_back("PreDisappear"); }
  void DisappearStarted() override { journal.push_back("DisappearStarted"); }
  void DisappearCompleted() override { journal.push_back("DisappearCompleted"); }
  void PostDisappear() override { journal.push_back("PostDisappear"); }
};
ENG_REFLECT(JournalPanel, game::BasePanel) {}

class BasePanelTest : public game_tests::UiTest {
protected:
  // A panel with a canvas, a canvas group and the given fade on its object.
  JournalPanel* MakePanel(float fadeSeconds = 0.25f, eng::SceneObject* parent = nullptr) {
    eng::SceneObject* o = Node("Panel", parent);
    o->AddComponent<eng::Canvas>();
    o->AddComponent<eng::CanvasGroup>();
    fade = o->AddComponent<game::FadePanelExtension>();
    fade->appearDuration = fade->disappearDuration = fadeSeconds;
    auto* panel = o->AddComponent<JournalPanel>();
    if (!parent) Activate(o);
    return panel;
  }

  game::FadePanelExtension* fade = nullptr;
};

TEST_F(BasePanelTest, AppearAndDisappearRunHooksThenCallbacksInOrder) {
  JournalPanel* panel = MakePanel();
  panel->RecordAllCallbacks();
  // Activation has already initialised the panel, so what it journalled is dropped before the part
  // under test.
  panel->journal.clear();

  panel->Appear();
  EXPECT_TRUE(panel->IsAppearing());
  // Only the pre step runs inside the call to Appear; the started step follows in a later frame.
  EXPECT_EQ(panel->journal, (std::vector<std::string>{"PreAppear", "OnPreAppear"}));
  ASSERT_GT(SecondsUntil([&] { return panel->IsVisible(); }), 0);
  EXPECT_FALSE(panel->IsAppearing());
  EXPECT_TRUE(panel->CanvasGroup()->blocksRaycasts);

  panel->Disappear();
  EXPECT_FALSE(panel->CanvasGroup()->blocksRaycasts); // no tap reaches a panel on its way out
  ASSERT_GT(SecondsUntil([&] { return !panel->IsVisible(); }), 0);
  EXPECT_FALSE(panel->IsDisappearing());
  // A hidden panel has its canvas switched off, not just faded to nothing.
  EXPECT_FALSE(panel->Canvas()->enabled());

  // In the pre, started and completed steps the hook runs before its callback. The post step is
  // the other way round: OnPostAppear comes before PostAppear, and OnPostDisappear before
  // PostDisappear.
  EXPECT_EQ(panel->journal,
            (std::vector<std::string>{"PreAppear", "OnPreAppear", "AppearStarted", "OnAppearStarted", "AppearCompleted",
                                      "OnAppearCompleted", "OnPostAppear", "PostAppear", "PreDisappear",
                                      "OnPreDisappear", "DisappearStarted", "OnDisappearStarted", "DisappearCompleted",
                                      "OnDisappearCompleted", "OnPostDisappear", "PostDisappear"}));
}

TEST_F(BasePanelTest, StartedAndCompletedCallbacksAreOneShot) {
  JournalPanel* panel = MakePanel();
  int completed = 0, post = 0;
  panel->OnAppearCompleted = [&] { ++completed; };
  panel->OnPostAppear = [&] { ++post; };
  // The second round calls Appear on a panel that is already visible, and it still runs in full.
  // OnAppearCompleted was emptied by the first round and counts 1, while OnPostAppear stays set
  // and counts 2.
  for (int i = 0; i < 2; ++i) {
    panel->Appear();
    SecondsUntil([&] { return !panel->IsAppearing(); });
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(post, 2);
  EXPECT_FALSE(panel->OnAppearCompleted);

  panel->OnDisappearStarted = [] {};
  panel->OnPreDisappear = [] {};
  // Switching the object off without a Disappear also empties the started callback, but leaves the
  // pre callback in place.
  panel->object().SetActive(false);
  EXPECT_FALSE(panel->OnDisappearStarted);
  EXPECT_TRUE(panel->OnPreDisappear);
}

TEST_F(BasePanelTest, AppearWhileAppearingIsIgnored) {
  JournalPanel* panel = MakePanel();
  panel->journal.clear();
  panel->Appear();
  // Three frames are far short of the 0.25 s fade, so the second Appear falls in the middle of the
  // first.
  RunFrames(3);
  panel->Appear();
  SecondsUntil([&] { return panel->IsVisible(); });
  EXPECT_EQ(std::count(panel->journal.begin(), panel->journal.end(), "PreAppear"), 1);
}

TEST_F(BasePanelTest, HiddenStartShowsNothingUntilTheSlowestPartIsDone) {
  JournalPanel* outer = nullptr;
  {
    eng::SceneObject* root = Node("Outer");
    root->AddComponent<eng::CanvasGroup>();
    auto* ownFade = root->AddComponent<game::FadePanelExtension>();
    ownFade->appearDuration = 0.25f;
    eng::SceneObject* inner = Node("Inner", root);
    inner->AddComponent<eng::CanvasGroup>();
    inner->AddComponent<game::FadePanelExtension>()->appearDuration = 1.0f;
    inner->AddComponent<JournalPanel>();
    // The outer panel is added once the nested one exists, and only the root is activated, so the
    // whole tree is there when the panels initialise.
    outer = root->AddComponent<JournalPanel>();
    Activate(root);
  }
  ASSERT_EQ(outer->Panels().size(), 1u);
  EXPECT_EQ(outer->Extensions().size(), 2u);
  EXPECT_FLOAT_EQ(outer->CanvasGroup()->alpha, 0);
  // Waiting must change nothing: without an Appear the panel stays hidden.
  RunFrames(30);
  EXPECT_FLOAT_EQ(outer->CanvasGroup()->alpha, 0);

  outer->Appear();
  // At 0.6 s the outer fade of 0.25 s is over but the inner one of 1 s is not, so alpha is 1 while
  // IsVisible is still false. The next 0.5 s bring the total to 1.1 s, past the slower fade.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(outer->CanvasGroup()->alpha, 1);
  EXPECT_FALSE(outer->IsVisible()); // the nested panel still fades in
  RunFor(0.5);
  EXPECT_TRUE(outer->IsVisible());
}

// How long an appear takes with an extension set up by `setup`.
struct DurationCase {
  const char* name;
  std::function<void(eng::SceneObject&)> setup;
  // When empty, the extension's own times apply; otherwise it is handed to Appear as the second
  // argument.
  std::optional<float> explicitDuration;
  double expectedSeconds; // until visible, within a few frames
};

class PanelDurationTest : public BasePanelTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PanelDurationTest, ExplicitDurationOverridesEveryExtensionButTheMaskFade) {
  const DurationCase& c = GetParam();
  eng::SceneObject* o = Node("Panel");
  o->AddComponent<eng::CanvasGroup>();
  // The setup adds the extension before the panel is added and activated, so it is in place when
  // the panel initialises.
  c.setup(*o);
  auto* panel = o->AddComponent<JournalPanel>();
  Activate(o);

  panel->Appear(std::nullopt, c.explicitDuration);
  const double took = SecondsUntil([&] { return panel->IsVisible(); });
  // Visibility can only change on a frame, so the allowed difference is four frames at 60 a
  // second, about 0.067 s.
  EXPECT_NEAR(took, c.expectedSeconds, 4.0 / 60);
}

eng::Image* ImageChild(eng::SceneObject& parent, const char* name) {
  eng::SceneObject* child = parent.CreateChild(name);
  child->AddComponent<eng::RectTransform>();
  return child->AddComponent<eng::Image>();
}

// The three images are children of the panel's object and are set before the test activates it.
void AddMaskFade(eng::SceneObject& o) {
  auto* mask = o.AddComponent<game::MaskFadePanelExtention>();
  mask->loadingImage = ImageChild(o, "Loading");
  mask->coloredLoadingImage = ImageChild(o, "Colored");
  mask->backgroundImage = ImageChild(o, "Background");
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, PanelDurationTest,
    ::testing::Values(
        DurationCase{"FadeOwn", [](eng::SceneObject& o) { o.AddComponent<game::FadePanelExtension>(); }, {}, 0.25},
        DurationCase{"FadeExplicit", [](eng::SceneObject& o) { o.AddComponent<game::FadePanelExtension>(); }, 1.0f,
                     1.0},
        DurationCase{"MoveDefaultSet",
                     [](eng::SceneObject& o) { o.AddComponent<game::MovePanelExtension>()->useDefaultSettings = true; },
                     {},
                     0.35},
        DurationCase{"MoveExplicit", [](eng::SceneObject& o) { o.AddComponent<game::MovePanelExtension>(); }, 0.5f,
                     0.5},
        DurationCase{"ScaleExplicit", [](eng::SceneObject& o) { o.AddComponent<game::ScalePanelExtension>(); }, 0.8f,
                     0.8},
        DurationCase{"SizeExplicit", [](eng::SceneObject& o) { o.AddComponent<game::RectSizePanelExtension>(); }, 0.6f,
                     0.6},
        DurationCase{"MaskFadeIgnoresExplicit", AddMaskFade, 3.0f, 0.55}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasePanelTest, TimeScaleDoesNotSpeedUpTransitions) {
  // Each call uses a new panel, so the second run does not start from the state the first one
  // left. The time scale is global and goes back to 1 before returning, or it would carry over
  // into later tests.
  auto framesToShowAndHide = [&](float timeScale) {
    JournalPanel* panel = MakePanel(0.5f);
    eng::Time::SetTimeScale(timeScale);
    panel->Appear();
    double shown = SecondsUntil([&] { return panel->IsVisible(); });
    panel->Disappear();
    double hidden = SecondsUntil([&] { return !panel->IsVisible(); });
    eng::Time::SetTimeScale(1);
    return std::pair(shown, hidden);
  };
  auto normal = framesToShowAndHide(1);
  auto fast = framesToShowAndHide(2);
  // Rules out two transitions that match only because both ended at once.
  EXPECT_GT(normal.first, 0.5);
  // The times are compared exactly, so even one frame of difference between the two speeds fails.
  EXPECT_EQ(normal, fast);
}

// An authored transition longer than any author means (1e30 s) would hold
// the panel, and what waits for it, for ever: it is cut to the longest an
// authored duration may be, with a warning naming the file and the field.
TEST_F(BasePanelTest, AnEndlessAuthoredTransitionIsCutWithAWarning) {
  const auto doc = std::make_shared<const eng::Json>(eng::Json::parse(R"({ "name": "Slow", "components": [
      { "type": "CanvasGroup" },
      { "type": "FadePanelExtension", "appearDuration": 1e30, "disappearDelay": 7200, "disappearDuration": 0.2 },
      { "type": "JournalPanel" } ] })"));
  eng::ObjectBuilder builder("ui/Slow.json", doc);
  auto roots = builder.Finish();
  ASSERT_EQ(roots.size(), 1u);
  // Cutting a duration is a warning and not an error, so the object is still built in full.
  EXPECT_EQ(builder.errors(), 0);
  auto* slow = roots.front()->GetComponent<game::FadePanelExtension>();
  ASSERT_TRUE(slow);
  // 1e30 still fits in a float, so it arrives as a finite number and is cut to 3600. The 7200 s
  // delay is cut to 3600 as well, while 0.2 is under the limit and stays as written.
  EXPECT_EQ(slow->AppearDuration(), static_cast<float>(eng::kMaxAuthoredSeconds));
  EXPECT_EQ(slow->DisappearDelay(), static_cast<float>(eng::kMaxAuthoredSeconds));
  EXPECT_FLOAT_EQ(slow->DisappearDuration(), 0.2f);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning,
                      "ui/Slow.json: warning: Slow.FadePanelExtension.appearDuration: 'appearDuration' is 1e+30 s; a "
                      "duration over 3600 s only stalls the game; it lasts 3600 s"));
  EXPECT_TRUE(
      log.Contains("ui/Slow.json: warning: Slow.FadePanelExtension.disappearDelay: 'disappearDelay' is 7200 s"));
}

TEST_F(BasePanelTest, ExtensionsStartInTheirStartState) {
  eng::SceneObject* o = Node("Panel");
  o->AddComponent<eng::CanvasGroup>();
  auto* fadeExt = o->AddComponent<game::FadePanelExtension>();
  fadeExt->isVisibleAtStart = true;
  auto* move = o->AddComponent<game::MovePanelExtension>();
  move->disappearTransform = {0, -400};
  o->AddComponent<game::ScalePanelExtension>();
  auto* size = o->AddComponent<game::RectSizePanelExtension>();
  size->isVisibleAtStart = true;
  auto* panel = o->AddComponent<JournalPanel>();
  Activate(o);

  // The fade and the size are marked visible at start, so alpha is 1 and the size is the full 512
  // x 512. The move and the scale are not, so they begin in their hidden state: at
  // disappearTransform and at scale 0.
  EXPECT_TRUE(panel->IsInitialized());
  EXPECT_FLOAT_EQ(panel->CanvasGroup()->alpha, 1);
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), glm::vec2(0, -400));
  EXPECT_EQ(o->transform().localScale, glm::vec3(0));
  EXPECT_EQ(panel->RectTransform()->size(), glm::vec2(512, 512));
  EXPECT_EQ(move->Panel(), panel);
  // The move extension writes its own default set.
  EXPECT_FLOAT_EQ(move->defaultAppearDelay, 0.05f);
  EXPECT_FLOAT_EQ(move->defaultAppearDuration, 0.3f);
  EXPECT_FLOAT_EQ(move->defaultDisappearDuration, 0.2f);
  EXPECT_EQ(move->defaultAppearEase, eng::Ease::OutQuint);
  // The flag is read on each request and not fixed at activation, so setting it now already
  // changes the delays and durations returned below.
  move->useDefaultSettings = true;
  EXPECT_FLOAT_EQ(move->AppearDelay(), 0.05f);
  EXPECT_FLOAT_EQ(move->DisappearDuration(), 0.2f);

  panel->Appear();
  SecondsUntil([&] { return panel->IsVisible(); });
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), glm::vec2(0, 36.5f));
  EXPECT_EQ(o->transform().localScale, glm::vec3(1));
}

TEST_F(BasePanelTest, CenterOnCameraPutsThePanelAtTheMiddle) {
  eng::SceneObject* o = Node("Panel");
  // Starting away from the middle makes sure that the zero position below comes from the centring.
  o->GetComponent<eng::RectTransform>()->SetAnchoredPosition({300, 200});
  o->AddComponent<JournalPanel>()->centerOnCamera = true;
  Activate(o);
  EXPECT_EQ(o->GetComponent<eng::RectTransform>()->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(BasePanelTest, PanelWithoutCanvasOrGroupStillTransitions) {
  eng::SceneObject* o = Node("Bare");
  auto* panel = o->AddComponent<JournalPanel>();
  Activate(o);
  panel->Appear();
  EXPECT_GT(SecondsUntil([&] { return panel->IsVisible(); }), 0);
  // There is no canvas group to act on here; the call must simply do no harm, and the panel must
  // still be able to disappear.
  panel->SetInteractible(false);
  panel->Disappear();
  EXPECT_GT(SecondsUntil([&] { return !panel->IsVisible(); }), 0);
}

} // namespace
