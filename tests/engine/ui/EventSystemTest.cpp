/*
 * Checks how touches find UI objects and what buttons and text fields make of them. Some tests
 * raycast directly and read the topmost object at once; others feed fingers or scripted taps and
 * must run frames before the events arrive. Positions are given relative to the canvas centre and
 * converted to screen pixels by the fixture. World-space canvases come last, since they also need
 * a camera matrix before they can be hit.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"

#include <glm/gtc/matrix_transform.hpp>

using testing_support::UiFixture;

namespace {

// Counts what a button hears.
struct Counts {
  int press = 0, release = 0, click = 0;
};

class EventTest : public UiFixture {
protected:
  // The image serves both as the surface that catches touches and as the graphic the button tints.
  // The handlers keep a reference to the counts, so these must outlive any frame in which the
  // button can still fire.
  eng::Button* ButtonAt(const char* name, eng::SceneObject* parent, glm::vec2 center, glm::vec2 size, Counts& counts) {
    auto* image = ImageAt(name, parent, center, size);
    auto* b = image->object().AddComponent<eng::Button>();
    b->targetGraphic = image;
    b->OnPress.Subscribe([&counts] { ++counts.press; });
    b->OnRelease.Subscribe([&counts] { ++counts.release; });
    b->OnClick.Subscribe([&counts] { ++counts.click; });
    return b;
  }
  // The script only queues the tap; the frames let the press and the release be played and
  // dispatched before the caller reads its counts.
  void Tap(glm::vec2 screen) {
    input().script().Tap(screen);
    RunFrames(3);
  }
  eng::EventSystem& events() { return engine.Module<eng::EventSystem>(); }
  // Asks the event system directly, so hierarchy changes made just before are seen without running
  // a frame. Null means that nothing was hit.
  eng::SceneObject* TopAt(glm::vec2 screen) {
    auto hit = events().Raycast(screen);
    return hit ? &hit->graphic->object() : nullptr;
  }
};

TEST_F(EventTest, TopmostTargetIsTheLastDrawn) {
  auto* back = ImageAt("Back", nullptr, {0, 0}, {400, 400});
  auto* front = ImageAt("Front", nullptr, {0, 0}, {200, 200});
  EXPECT_EQ(TopAt(Screen({0, 0})), &front->object());
  // 150 is past the front image's half width of 100 but within the back one's 200; 300 misses
  // both.
  EXPECT_EQ(TopAt(Screen({150, 0})), &back->object());
  EXPECT_EQ(TopAt(Screen({300, 0})), nullptr);
  front->object().SetAsFirstSibling();
  EXPECT_EQ(TopAt(Screen({0, 0})), &back->object());
  // Two separate ways out of the raycast are used here: one image stops being a target, the other
  // is inactive.
  front->raycastTarget = false;
  back->object().SetActive(false);
  EXPECT_EQ(TopAt(Screen({0, 0})), nullptr);
}

TEST_F(EventTest, HigherSortOrderCanvasIsOnTop) {
  auto* low = ImageAt("Low", nullptr, {0, 0}, {400, 400});
  eng::SceneObject* popup = Make("Popup");
  popup->AddComponent<eng::RectTransform>();
  auto* top = popup->AddComponent<eng::Canvas>();
  top->sortOrder = 10;
  auto* high = ImageAt("High", popup, {0, 0}, {400, 400});
  EXPECT_EQ(TopAt(Screen({0, 0})), &high->object());
  // The fixture's canvas keeps its own order, which lies between -1 and 10, so this change alone
  // swaps the two.
  top->sortOrder = -1;
  EXPECT_EQ(TopAt(Screen({0, 0})), &low->object());
  top->SetEnabled(false);
  // Looks at the full hit list because the low image is on top already; only the count shows that
  // the disabled canvas is gone.
  EXPECT_EQ(events().RaycastAll(Screen({0, 0})).size(), 1u);
}

// One combination of group settings on the panel, and whether the front image still takes the
// touch.
struct GroupCase {
  const char* name;
  float alpha;
  bool blocksRaycasts;
  bool ignoreParent; // on an inner group that blocks
  bool hitsFront;
};

class CanvasGroupBlocking : public EventTest, public ::testing::WithParamInterface<GroupCase> {};

// The front image lies over the back one, inside the panel. When the group lets the touch through,
// the back image is hit instead, so every case has a definite target.
TEST_P(CanvasGroupBlocking, DecidesWhetherTouchesPassThrough) {
  const auto& c = GetParam();
  auto* back = ImageAt("Back", nullptr, {0, 0}, {400, 400});
  auto* panel = Rect("Panel", nullptr, {0, 0}, {400, 400});
  auto* group = panel->object().AddComponent<eng::CanvasGroup>();
  group->alpha = c.alpha;
  group->blocksRaycasts = c.blocksRaycasts;
  auto* inner = Rect("Inner", &panel->object(), {0, 0}, {400, 400});
  if (c.ignoreParent) {
    // Only the parent link is cut here; the inner group blocks by default, which makes the front
    // image touchable although the outer group lets touches pass.
    auto* g = inner->object().AddComponent<eng::CanvasGroup>();
    g->ignoreParentGroups = true;
  }
  auto* front = ImageAt("Front", &inner->object(), {0, 0}, {200, 200});
  EXPECT_EQ(TopAt(Screen({0, 0})), c.hitsFront ? &front->object() : &back->object());
}

// The case names become parts of the test names, so they may hold only letters, digits and
// underscores, and must be unique. "FadedOut" shows that zero alpha lets touches through even with
// blocking on.
INSTANTIATE_TEST_SUITE_P(Ui, CanvasGroupBlocking,
                         ::testing::Values(GroupCase{"Visible", 1, true, false, true},
                                           GroupCase{"HalfFaded", 0.5f, true, false, true},
                                           GroupCase{"FadedOut", 0, true, false, false},
                                           GroupCase{"LetsTouchesThrough", 1, false, false, false},
                                           GroupCase{"InnerGroupIgnoresParents", 1, false, true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EventTest, ClickIsPressAndReleaseOnTheSameTarget) {
  Counts a, b;
  ButtonAt("A", nullptr, {-200, 0}, {200, 200}, a);
  ButtonAt("B", nullptr, {200, 0}, {200, 200}, b);
  Tap(Screen({-200, 0}));
  EXPECT_EQ(a.press, 1);
  EXPECT_EQ(a.release, 1);
  EXPECT_EQ(a.click, 1);
  EXPECT_EQ(b.press + b.release + b.click, 0);
  // Pressed on A, released on B: A is released, nobody is clicked.
  input().script().Press(Screen({-200, 0})).MoveTo(Screen({200, 0}), 2).Release();
  // Covers the press, the two frames of movement and the release.
  RunFrames(6);
  EXPECT_EQ(a.press, 2);
  EXPECT_EQ(a.release, 2);
  EXPECT_EQ(a.click, 1);
  EXPECT_EQ(b.press + b.release + b.click, 0);
}

TEST_F(EventTest, PressAndReleaseInOnePlatformFrameStillClick) {
  Counts a;
  ButtonAt("A", nullptr, {0, 0}, {200, 200}, a);
  // Both events arrive before any frame runs. If input kept only the latest finger state, the
  // press would be lost and no click could follow.
  input().FeedFinger(0, eng::FingerPhase::Down, Screen({0, 0}));
  input().FeedFinger(0, eng::FingerPhase::Up, Screen({0, 0}));
  RunFrames(3);
  EXPECT_EQ(a.click, 1);
}

TEST_F(EventTest, LabelsAndChildrenBubbleToTheButton) {
  Counts a;
  auto* button = ButtonAt("A", nullptr, {0, 0}, {300, 100}, a);
  // The icon covers the tapped point and is hit first, but it has no handler, so the press has to
  // climb to its parent.
  auto* icon = ImageAt("Icon", &button->object(), {0, 0}, {50, 50});
  (void)icon;
  Tap(Screen({0, 0}));
  EXPECT_EQ(a.click, 1);
}

TEST_F(EventTest, NonInteractableButtonsAndGroupsRefuse) {
  Counts a;
  auto* button = ButtonAt("A", nullptr, {0, 0}, {200, 200}, a);
  button->SetInteractable(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(a.press + a.release + a.click, 0);
  // Made interactable again first, so that the group above is the only thing left to refuse the
  // tap.
  button->SetInteractable(true);
  canvasObject->AddComponent<eng::CanvasGroup>()->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_EQ(a.click, 0);
  RunFrames(1);
  EXPECT_EQ(button->targetGraphic->tint(), button->disabledColor);
}

TEST_F(EventTest, MaskedAwayPartsCannotBeTouched) {
  auto* window = Rect("Window", nullptr, {0, 0}, {200, 200});
  window->object().AddComponent<eng::RectMask>();
  auto* big = ImageAt("Big", &window->object(), {0, 0}, {800, 800});
  EXPECT_EQ(TopAt(Screen({50, 50})), &big->object());
  // The point is well inside the 800-wide image but outside the 200-wide window that clips it.
  EXPECT_EQ(TopAt(Screen({300, 0})), nullptr);
}

TEST_F(EventTest, PointerOverUiAndStartedOverUi) {
  ImageAt("A", nullptr, {0, 0}, {200, 200});
  input().FeedFinger(1, eng::FingerPhase::Down, Screen({0, 0}));
  // The second finger lands on bare canvas. Without an id, the query is true as soon as one finger
  // is over UI, and the filtered finger list leaves out the one that started there.
  input().FeedFinger(2, eng::FingerPhase::Down, Screen({400, 400}));
  RunFrames(1);
  EXPECT_TRUE(events().IsPointerOverUi(1));
  EXPECT_FALSE(events().IsPointerOverUi(2));
  EXPECT_TRUE(events().IsPointerOverUi());
  EXPECT_TRUE(input().GetFinger(1)->startedOverUi);
  EXPECT_EQ(input().GetFingers(true).size(), 1u);
}

TEST_F(EventTest, TapObjectFindsAButtonByPath) {
  Counts a;
  ButtonAt("Ok", nullptr, {300, -500}, {100, 100}, a);
  // Paths start at the canvas object's name. A path that leads nowhere is logged and must not stop
  // the tap before it.
  input().script().TapObject("Canvas/Ok").TapObject("Canvas/Missing");
  RunFrames(4);
  EXPECT_EQ(a.click, 1);
  EXPECT_TRUE(log.Contains("no UI element at 'Canvas/Missing'"));
}

TEST_F(EventTest, InputFieldTakesTypedTextUntilATapElsewhere) {
  auto* box = ImageAt("Name", nullptr, {0, 0}, {400, 100});
  auto* field = box->object().AddComponent<eng::InputField>();
  field->characterLimit = 5;
  std::vector<std::string> ended;
  field->OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
  Tap(Screen({0, 0}));
  ASSERT_TRUE(field->isFocused());
  events().FeedText("Ana");
  // The limit counts characters, not bytes: three are in, so only "bé" fits. The backspace then
  // removes the whole "é", two bytes in UTF-8, and leaves "Anab".
  events().FeedText("béla");
  events().FeedBackspace();
  EXPECT_EQ(field->text(), "Anab");
  // 600 above the centre is far outside the 100-high box. Losing focus ends the edit, and the
  // handler must hear the final text exactly once.
  Tap(Screen({0, 600}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Anab"});
}

} // namespace

namespace {

class WorldCanvasTest : public EventTest {
protected:
  // A 200 x 100 canvas at the origin (2 x 1 units) facing a camera 10 units away.
  WorldCanvasTest() {
    eng::SceneObject* o = Make("Sign");
    o->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 100});
    o->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    sign = ImageAt("Face", o, {0, 0}, {200, 100});
  }
  // Projection times view, with the aspect ratio of the 1080 x 1920 screen so that the origin
  // lands on its centre.
  static glm::mat4 Camera() {
    return glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 100.0f) *
        glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  }
  eng::Image* sign;
};

TEST_F(WorldCanvasTest, IsHitThroughTheCameraOnly) {
  const glm::vec2 centre(540, 960);
  EXPECT_EQ(TopAt(centre), nullptr) << "no camera given yet";
  events().SetWorldCamera(Camera());
  EXPECT_EQ(TopAt(centre), &sign->object());
  // At 10 units the view reaches 10 x tan(30°), about 5.8 units, above the centre over 960 pixels.
  // The sign's half unit is thus some 83 pixels, and this point is 540 away.
  EXPECT_EQ(TopAt({540, 1500}), nullptr);
  EXPECT_NEAR(sign->rectTransform()->ScreenCenter().x, 540, 0.5);
  // A screen canvas is over every world canvas.
  auto* cover = ImageAt("Cover", nullptr, {0, 0}, {100, 100});
  EXPECT_EQ(TopAt(centre), &cover->object());
}

} // namespace
