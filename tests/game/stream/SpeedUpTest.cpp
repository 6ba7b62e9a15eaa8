// The hold-to-speed-up button and its overlay: the time scale's tweens on
// real time and its return to 1 on release, hide and application pause.
#include "StreamFixture.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/publisher/PelnoFramework.h"
#include "game/stream/SpeedUpButtonHandler.h"
#include "game/stream/SpeedUpVisualHandler.h"

namespace stream_tests {
namespace {

using Kind = eng::RecordingHapticsBackend::Entry::Kind;

// Wires the hold button to its overlay by hand and shows it, so each test starts with a visible
// button at normal speed. The press drives three things together: the time scale, the haptics and
// the fades of button and overlay.
class SpeedUpTest : public StreamFixture {
protected:
  SpeedUpTest() {
    // Recording replaces real output, so the tests can count and inspect what was played.
    haptics = &engine.Module<eng::Haptics>().Record();
    eng::SceneObject* overlayObject = Part("Overlay", canvasObject);
    overlayGroup = overlayObject->AddComponent<eng::CanvasGroup>();
    overlayGroup->alpha = 0;
    overlay = overlayObject->AddComponent<game::SpeedUpVisualHandler>();
    overlay->speedUpArrow1 = Arrow("A1", overlayObject);
    overlay->speedUpArrow2 = Arrow("A2", overlayObject);
    overlay->speedUpArrow3 = Arrow("A3", overlayObject);

    eng::SceneObject* o = Part("SpeedUp", canvasObject);
    // Inactive until its overlay, ring and arrows are set. Show is what activates it.
    o->SetActive(false);
    group = o->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    o->AddComponent<eng::Image>();
    button = o->AddComponent<game::SpeedUpButtonHandler>();
    button->sUpVisualHandler = overlay;
    button->buttonBorder = Arrow("Ring", o);
    button->speedUpArrow1 = Arrow("B1", o);
    button->speedUpArrow2 = Arrow("B2", o);
    button->Show();
    // Lets the fade-in finish, so the alpha of the button is 1 before a test presses it.
    RunFor(0.5);
  }
  eng::SceneObject* Part(const char* name, eng::SceneObject* parent) {
    eng::SceneObject* o = parent->CreateChild(name);
    o->AddComponent<eng::RectTransform>();
    return o;
  }
  // Starts at alpha 0, so any arrow that becomes visible was animated by the handlers.
  eng::Image* Arrow(const char* name, eng::SceneObject* parent) {
    auto* image = Part(name, parent)->AddComponent<eng::Image>();
    image->SetAlpha(0);
    return image;
  }
  static float Scale() { return eng::Time::timeScale(); }

  eng::RecordingHapticsBackend* haptics = nullptr;
  eng::CanvasGroup* overlayGroup = nullptr;
  game::SpeedUpVisualHandler* overlay = nullptr;
  eng::CanvasGroup* group = nullptr;
  game::SpeedUpButtonHandler* button = nullptr;
};

TEST_F(SpeedUpTest, ShowingFadesTheButtonInAndPulses) {
  EXPECT_TRUE(button->object().activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // The pulse runs under this shared id, which the hiding test uses to see that it has stopped.
  EXPECT_TRUE(eng::Tweens::IsTweening("speedUp"));
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(SpeedUpTest, HoldingDoublesTheSpeedInRealTimeAndReleasingRestoresIt) {
  button->OnPointerDown({});
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Time Speed increased to ==> 2"));
  EXPECT_EQ(haptics->Count(Kind::Continuous), 1);
  EXPECT_FLOAT_EQ(haptics->entries().back().intensity, 0.3f);
  EXPECT_FLOAT_EQ(haptics->entries().back().sharpness, 0.1f);
  // Halfway through the change, so the speed is strictly between 1 and 2: it is tweened and not
  // switched.
  RunFor(0.15);
  EXPECT_GT(Scale(), 1);
  EXPECT_LT(Scale(), 2);
  RunFor(0.2); // 0.3 s of real time, though game time ran faster
  EXPECT_FLOAT_EQ(Scale(), 2);
  // While held, the button nearly vanishes and the overlay takes its place.
  EXPECT_FLOAT_EQ(group->alpha, 0.15f);
  EXPECT_FLOAT_EQ(overlayGroup->alpha, 1);
  EXPECT_TRUE(overlay->IsArrowsRunning());

  button->OnPointerUp({});
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Time Speed decreased to ==> 1"));
  // At least one stop, since stopping more than once does no harm here.
  EXPECT_GE(haptics->Count(Kind::Stop), 1);
  RunFor(0.35);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(overlayGroup->alpha, 0);
  EXPECT_FALSE(overlay->IsArrowsRunning());
  EXPECT_FLOAT_EQ(overlay->speedUpArrow1->alpha(), 0); // rewound to its start
}

TEST_F(SpeedUpTest, AShortPressReturnsFromWhereverItGot) {
  button->OnPointerDown({});
  RunFor(0.1);
  // The speed at the moment of release lies somewhere between 1 and 2 and is kept for comparison.
  const float reached = Scale();
  EXPECT_GT(reached, 1);
  EXPECT_LT(reached, 2);
  button->OnPointerUp({});
  RunFor(0.1);
  // The way back starts from the reached speed. A return that first jumped to 2 could still be
  // above it now.
  EXPECT_LT(Scale(), reached);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(Scale(), 1);
  // The arrows must not start late, once the overlay's interrupted fade-in would have ended.
  EXPECT_FALSE(overlay->IsArrowsRunning()); // released before the overlay was in
  EXPECT_FLOAT_EQ(overlayGroup->alpha, 0);
}

TEST_F(SpeedUpTest, PausingTheApplicationWhileHeldRestoresTheSpeed) {
  button->OnPointerDown({});
  RunFor(0.4);
  // No pointer release follows, so the pause alone has to end the hold. The haptics stop at once,
  // and the speed needs its tween.
  game::PelnoFramework::OnApplicationPaused().Raise();
  EXPECT_FALSE(engine.Module<eng::Haptics>().isContinuousPlaying());
  RunFor(0.35);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(SpeedUpTest, HidingWhileHeldRestoresTheSpeedAndHidesTheButton) {
  button->OnPointerDown({});
  RunFor(0.4);
  button->Hide();
  // The object is inactive straight away, yet the speed must still find its way back to 1 in the
  // following half second.
  EXPECT_FALSE(button->object().activeSelf());
  EXPECT_FALSE(eng::Tweens::IsTweening("speedUp"));
  EXPECT_FALSE(engine.Module<eng::Haptics>().isContinuousPlaying());
  RunFor(0.5);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // The press and the hide have already logged speed changes, which would hide whether the raise
  // below adds one.
  log.Clear();
  game::PelnoFramework::OnApplicationPaused().Raise(); // a hidden button no longer listens
  EXPECT_FALSE(log.Contains("Time Speed"));
}

TEST_F(SpeedUpTest, DestroyingTheButtonWhileHeldPutsTheSpeedBack) {
  button->OnPointerDown({});
  RunFor(0.4);
  eng::Destroy(&button->object());
  // The time scale is global and outlives the button, so it must be back at 1 within two frames of
  // the destruction.
  RunFrames(2);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

} // namespace
} // namespace stream_tests
