// Timing, loops, eases, control and callbacks of single tweens.
#include "TweenFixture.h"

#include "engine/core/Log.h"

using eng::Ease;
using eng::LoopType;
using eng::Tween;
namespace Tweens = eng::Tweens;
using tween_test::TweenTest;

namespace {

// The delay comes before the duration: nothing at 0.5 s, half way at 1 s, finished at 1.5 s.
TEST_F(TweenTest, DelayThenDuration) {
  Float(1, 1).SetDelay(0.5f);
  RunFor(0.5);
  EXPECT_NEAR(value, 0, 1e-5f);
  RunFor(0.5);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  RunFor(0.5);
  EXPECT_EQ(value, 1);
}

// Making a tween writes nothing; its first step covers one whole frame of 1/60 s.
TEST_F(TweenTest, FirstStepIsTheFrameAfterItWasMade) {
  Float(1, 1);
  EXPECT_EQ(writes, 0);
  RunFrames(1);
  EXPECT_NEAR(value, 1.0f / 60, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Float(1, 1).SetDelay(0.5f);
  RunFor(0.25);
  value = 0.5f; // something else moved it meanwhile
  // At 0.5 s the delay ends and 0.5 is read as the start; half a second later the value is 0.5 +
  // 0.5 * 0.5 = 0.75.
  RunFor(0.25 + 0.5);
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndAutoKillIsOn) {
  // Built without the fixture's Float, which would set a linear ease. OutQuad at half time gives 1
  // - 0.5^2 = 0.75.
  Tween t = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1);
  RunFor(0.5);
  EXPECT_NEAR(value, 0.75f, 1e-3f);
  RunFor(0.5);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValue) {
  // Sized before any tween is made, since FloatOf keeps a pointer to its element and a growing
  // vector would move them.
  std::vector<float> values(eng::kEaseCount, 2.0f);
  for (int i = 0; i < eng::kEaseCount; ++i) {
    FloatOf(values[i], 5, 0.5f).SetEase(static_cast<Ease>(i));
  }
  RunFor(0.5);
  // Starting at 2 instead of 0 makes rounding in the interpolation visible, and exact equality
  // rules it out.
  for (int i = 0; i < eng::kEaseCount; ++i) EXPECT_EQ(values[i], 5.0f) << eng::EaseName(static_cast<Ease>(i));
}

// One row of the loop table: the value expected `at` seconds into a 0 to 1 tween whose loops last
// one second each. A `loops` of -1 repeats forever.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  double at;
  float expected;
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValueAtTime) {
  const LoopCase& c = GetParam();
  Float(1, 1).SetLoops(c.loops, c.type);
  RunFor(c.at);
  EXPECT_NEAR(value, c.expected, 1e-3f);
}

// At 1.25 s yoyo is a quarter of the way back, 1 - 0.25 = 0.75, and incremental at 2.5 s has two
// full loops plus a half. Cases timed past the end check the resting value. The last argument
// names each test, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loops, LoopTest,
                         ::testing::Values(LoopCase{"restart_second_loop", LoopType::Restart, 3, 1.25, 0.25f},
                                           LoopCase{"restart_ends_at_end", LoopType::Restart, 3, 3.5, 1.0f},
                                           LoopCase{"yoyo_going_back", LoopType::Yoyo, 3, 1.25, 0.75f},
                                           LoopCase{"yoyo_third_loop_forward", LoopType::Yoyo, 3, 2.25, 0.25f},
                                           LoopCase{"yoyo_odd_count_ends_at_end", LoopType::Yoyo, 3, 3.5, 1.0f},
                                           LoopCase{"yoyo_even_count_ends_at_start", LoopType::Yoyo, 2, 2.5, 0.0f},
                                           LoopCase{"incremental_continues", LoopType::Incremental, 3, 2.5, 2.5f},
                                           LoopCase{"incremental_ends_after_all", LoopType::Incremental, 3, 4, 3.0f},
                                           LoopCase{"forever_keeps_looping", LoopType::Restart, -1, 100.25, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, OvershootIsHandedToTheNextLoop) {
  // Steps of 0.1 s over loops of 0.25 s: the loop boundaries fall inside steps.
  Tween t = Float(1, 0.25f).SetLoops(-1);
  engine.RunFrames(3, 0.1f);
  EXPECT_NEAR(value, 0.2f, 1e-3f); // 0.3 s = one loop + 0.05 s
  EXPECT_EQ(t.CompletedLoops(), 1);
  // Twelve steps make 1.2 s, or four loops and 0.2 s. Elapsed(false) reports the time within the
  // current loop, and 0.2 / 0.25 gives 0.8.
  engine.RunFrames(9, 0.1f);
  EXPECT_EQ(t.CompletedLoops(), 4);
  EXPECT_NEAR(t.Elapsed(false), 0.2f, 1e-3f);
  EXPECT_NEAR(value, 0.8f, 1e-3f);
}

TEST_F(TweenTest, LoopsStayOnTimeAtAnyFrameRate) {
  // The last step, 0.3 s, is longer than a 0.2 s loop, so one step may finish two loops and
  // OnStepComplete has to run for each.
  for (float step : {1.0f / 60, 1.0f / 7, 0.3f}) {
    SCOPED_TRACE(step);
    int loops = 0;
    float v = 0;
    FloatOf(v, 1, 0.2f).SetLoops(-1).OnStepComplete([&] { ++loops; });
    engine.RunFor(10.0, step);
    // 10 s / 0.2 s = 50, give or take one because the last boundary may fall on either side of the
    // final step.
    EXPECT_NEAR(loops, 50, 1);
    // Needed before the iteration ends: the endless tween refers to `loops` and `v`, which go out
    // of scope here.
    Tweens::KillAll();
  }
}

// RunFor counts real time. At scale 0.5 the scaled tween covers half its length in one second, and
// at scale 0 it stands still.
TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, unscaled = 0;
  FloatOf(scaled, 1, 1);
  FloatOf(unscaled, 1, 1).SetUpdate(true);
  eng::Time::SetTimeScale(0.5f);
  RunFor(1);
  EXPECT_EQ(unscaled, 1);
  EXPECT_NEAR(scaled, 0.5f, 1e-3f);
  eng::Time::SetTimeScale(0);
  RunFor(1);
  EXPECT_NEAR(scaled, 0.5f, 1e-3f);
}

// On scaled time this tween would speed itself up as it raised the scale, and end before 0.3 s of
// real time.
TEST_F(TweenTest, TweenOfTheTimeScaleItselfRunsInRealTime) {
  // The speed-up button: the scale goes to 2 in 0.3 s of real time.
  Tweens::To([] { return eng::Time::timeScale(); }, [](float s) { eng::Time::SetTimeScale(s); }, 2.0f, 0.3f)
      .SetUpdate(true);
  RunFor(0.3);
  EXPECT_EQ(eng::Time::timeScale(), 2);
}

// A plain kill stops at the current value and runs OnKill only, never OnComplete.
TEST_F(TweenTest, KillWithoutCompletingLeavesTheValue) {
  Tween t = Float(1, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  RunFor(0.5);
  t.Kill();
  RunFor(1);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
  EXPECT_FALSE(t.IsActive());
}

// Completing goes to the end of all loops, not of the current one: three incremental loops of 1
// give 3. OnComplete runs before OnKill.
TEST_F(TweenTest, KillWithCompletingJumpsToTheEnd) {
  Tween t = Float(1, 1).SetLoops(3, LoopType::Incremental).OnComplete(Note("complete")).OnKill(Note("kill"));
  RunFor(0.5);
  t.Kill(true);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
}

// An object used as an id and the same object used as a target are separate keys: Kill(holder)
// finds b only, KillTarget(holder) finds c only.
TEST_F(TweenTest, KillByIdAndByTarget) {
  auto* holder = Make("Holder");
  float a = 0, b = 0, c = 0, d = 0;
  FloatOf(a, 1, 1).SetId("speedUp");
  FloatOf(b, 1, 1).SetId(*holder); // an object's identity
  FloatOf(c, 1, 1).SetTarget(holder);
  FloatOf(d, 1, 1).SetId("other");
  RunFor(0.5);
  EXPECT_EQ(Tweens::Kill("speedUp"), 1);
  EXPECT_EQ(Tweens::Kill(holder, true), 1);
  EXPECT_EQ(Tweens::KillTarget(holder), 1);
  EXPECT_FALSE(Tweens::IsTweening("speedUp"));
  EXPECT_TRUE(Tweens::IsTweening("other"));
  // The killed a and c stay at 0.5, b was completed to 1, and d alone plays on to 0.75.
  RunFor(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_EQ(b, 1);
  EXPECT_NEAR(c, 0.5f, 1e-3f);
  EXPECT_NEAR(d, 0.75f, 1e-3f);
}

// Guards the lookup by id and target. Setting either again must drop the old entry, and a reused
// slot must not inherit the entries of the tween that held it before.
TEST_F(TweenTest, ByIdAndTargetFollowChangedIdsTargetsAndReusedSlots) {
  auto* first = Make("First");
  auto* second = Make("Second");
  float a = 0, b = 0, c = 0;
  FloatOf(a, 1, 1).SetId("old").SetId("new").SetTarget(first).SetTarget(second).OnKill(Note("a"));
  Tween dying = FloatOf(b, 1, 1).SetId("new").SetTarget(second).OnKill(Note("b"));
  dying.Kill();
  // A killed tween gives its slot back when a frame runs, so the tween made below can take it.
  RunFrames(1);
  FloatOf(c, 1, 1).OnKill(Note("c")); // takes the freed slot, with no id or target
  Tweens::NewSequence().Append(FloatOf(c, 2, 1).SetId("new")).SetId("new").OnKill(Note("seq"));
  // Drops the "b" noted by the kill above, so that what follows shows only the lookups.
  events.clear();
  EXPECT_EQ(Tweens::Kill("old"), 0);
  EXPECT_EQ(Tweens::KillTarget(first), 0);
  EXPECT_TRUE(Tweens::IsTweeningTarget(second));
  EXPECT_EQ(Tweens::Kill("new"), 2); // the tween, then the sequence; never the tween it plays
  EXPECT_EQ(events, (std::vector<std::string>{"a", "seq"}));
  EXPECT_FALSE(Tweens::IsTweeningTarget(second));
  // What is left is the tween on c without an id, which proves Kill("new") did not reach it
  // through the slot.
  EXPECT_EQ(Tweens::KillAll(), 1);
}

// Complete acts inside the call: the end value and the callback are there without running another
// frame.
TEST_F(TweenTest, CompleteByIdFinishesAtOnce) {
  Float(1, 1).SetId("comment").OnComplete(Note("complete"));
  RunFor(0.1);
  EXPECT_EQ(Tweens::Complete("comment"), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

// An endless tween has no end to jump to, so the call leaves it playing where it was.
TEST_F(TweenTest, CompleteHasNoEffectOnEndlessLoops) {
  Tween t = Float(1, 1).SetLoops(-1);
  RunFor(0.5);
  t.Complete();
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(TweenTest, RestartRewindsToTheStartValue) {
  value = 0.2f;
  Tween t = Float(1, 1).SetLoops(-1, LoopType::Yoyo).SetId("screentween");
  // Half way back on the second loop: 1 - 0.5 * 0.8 = 0.6.
  RunFor(1.5);
  EXPECT_NEAR(value, 0.6f, 1e-3f);
  // Restart then kill: the value goes back to where the tween started.
  Tweens::Restart("screentween");
  // Restart writes the start value immediately, without waiting for a frame, so a kill right after
  // it leaves 0.2 in place.
  EXPECT_NEAR(value, 0.2f, 1e-6f);
  Tweens::Kill("screentween");
  RunFor(0.5);
  EXPECT_NEAR(value, 0.2f, 1e-6f);
  EXPECT_FALSE(t.IsActive());
}

// The first run covers the 0.2 s delay and half the tween. Restart returns to before the delay,
// not to the end of it.
TEST_F(TweenTest, RestartPlaysAgainFromTheStart) {
  Tween t = Float(1, 1).SetDelay(0.2f);
  RunFor(0.7);
  t.Restart();
  EXPECT_EQ(value, 0);
  RunFor(0.2);
  EXPECT_NEAR(value, 0, 1e-5f); // the delay runs again
  RunFor(0.5);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(TweenTest, RewindGoesBackAndPauses) {
  // Without this the tween would be killed on completion, and the handle could no longer rewind
  // it.
  Tween t = Float(1, 1).SetAutoKill(false);
  RunFor(1);
  EXPECT_TRUE(t.IsComplete());
  // Unlike Restart, Rewind also pauses, hence the unchanged value after another 0.5 s.
  t.Rewind();
  EXPECT_EQ(value, 0);
  RunFor(0.5);
  EXPECT_EQ(value, 0);
  t.Play();
  RunFor(0.5);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

// The second spent paused does not count: 0.25 s before and 0.25 s after make 0.5.
TEST_F(TweenTest, PauseAndPlay) {
  Tween t = Float(1, 1);
  RunFor(0.25);
  t.Pause();
  RunFor(1);
  EXPECT_NEAR(value, 0.25f, 1e-3f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  RunFor(0.25);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

// OnUpdate runs on many frames, so repeats in a row are folded into one entry. The last loop still
// reports its step before complete, and kill comes last.
TEST_F(TweenTest, CallbacksRunInOrder) {
  Float(1, 0.5f)
      .SetLoops(2)
      .SetDelay(0.1f)
      .OnStart(Note("start"))
      .OnUpdate([this] {
        if (events.empty() || events.back() != "update") events.push_back("update");
      })
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  RunFor(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "step", "update", "step", "complete", "kill"}));
}

// A handle must recognise that its tween is gone even if the slot is in use again; otherwise Kill
// or SetLoops would hit `second`.
TEST_F(TweenTest, StaleHandlesDoNothing) {
  Tween first = Float(1, 0.1f);
  RunFor(0.2);
  EXPECT_FALSE(first.IsActive());
  float other = 0;
  Tween second = FloatOf(other, 1, 1); // may reuse the first one's slot
  first.Kill();
  first.SetLoops(-1);
  RunFor(0.5);
  EXPECT_TRUE(second.IsActive());
  EXPECT_NEAR(other, 0.5f, 1e-3f);
  EXPECT_FALSE(Tween().IsActive());
}

// With the speed setting, 5 means units per second: (12 - 2) / 5 = 2 s, so one second in the value
// is 2 + 5 = 7.
TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
  value = 2;
  Tween t = Float(12, 5).SetSpeedBased(); // 10 units at 5 per second
  RunFor(1);
  EXPECT_NEAR(value, 7, 1e-3f);
  EXPECT_NEAR(t.Duration(), 2, 1e-5f);
  RunFor(1);
  EXPECT_EQ(value, 12);
}

TEST_F(TweenTest, RelativeAndFrom) {
  value = 10;
  // The end value becomes an offset from the start: 10 + 5 = 15.
  Float(5, 1).SetRelative();
  RunFor(1);
  EXPECT_EQ(value, 15);
  // From: starts at the given value at once and plays to the current one.
  Float(-60, 1).From(true);
  EXPECT_EQ(value, -45);
  RunFor(0.5);
  EXPECT_NEAR(value, -15, 1e-3f);
  RunFor(0.5);
  EXPECT_EQ(value, 15);
  // SetFrom replaces only the start. The tween still ends at the 3 it was given, whereas From
  // swaps the direction.
  Float(3, 1).SetFrom(1.0f);
  EXPECT_EQ(value, 1);
  RunFor(1);
  EXPECT_EQ(value, 3);
}

// Each tween adds just its own progress since its last step to whatever the getter returns, so two
// of them and outside writes to the same vector can mix. After 0.5 s the second is done (y = 4)
// and the first is half way (x = 5).
TEST_F(TweenTest, ByTweensAddUp) {
  glm::vec3 p{0, 0, 0};
  auto get = [&p] { return p; };
  auto set = [&p](glm::vec3 v) { p = v; };
  Tweens::By(nullptr, get, set, glm::vec3(10, 0, 0), 1).SetEase(Ease::Linear);
  Tweens::By(nullptr, get, set, glm::vec3(0, 4, 0), 0.5f).SetEase(Ease::Linear);
  RunFor(0.5);
  EXPECT_NEAR(p.x, 5, 1e-3f);
  EXPECT_NEAR(p.y, 4, 1e-3f);
  p.z = 7; // other code moving it meanwhile is kept
  RunFor(0.5);
  EXPECT_NEAR(p.x, 10, 1e-4f);
  EXPECT_EQ(p.z, 7);
}

// Quaternions are judged by angle: half of a quarter turn must be 45 degrees. Going from White to
// Clear takes alpha from 1 to 0, so 0.5 at half time.
TEST_F(TweenTest, VectorColourAndQuaternionValues) {
  glm::vec2 v2{0};
  eng::Color c = eng::Color::White();
  glm::quat q{1, 0, 0, 0};
  Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](eng::Color v) { c = v; }, eng::Color::Clear(), 1).SetEase(Ease::Linear);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  Tweens::To([&] { return q; }, [&](glm::quat v) { q = v; }, quarter, 1).SetEase(Ease::Linear);
  RunFor(0.5);
  EXPECT_NEAR(v2.x, 1, 1e-3f);
  EXPECT_NEAR(v2.y, 2, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45, 0.1f);
  RunFor(0.5);
  EXPECT_EQ(c, eng::Color::Clear());
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 90, 0.01f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  // Declared before it is assigned so that the callback can capture it and kill the very tween
  // that is being stepped.
  Tween self;
  self = Float(1, 1).OnUpdate([&] { self.Kill(); });
  float chained = 0;
  std::vector<float> crowd(300, 0.0f);
  // The first tween ends at 0.1 s and creates another from its callback; that one ends near 0.2 s
  // and kills everything while the manager is still stepping tweens.
  FloatOf(chained, 1, 0.1f).OnComplete([&] { FloatOf(chained, 0, 0.1f).OnComplete([] { Tweens::KillAll(); }); });
  for (float& c : crowd) FloatOf(c, 1, 5).SetId("crowd");
  RunFor(0.5);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(chained, 0);
  // Killed at about 0.2 s of 5 s, the crowd stands near 0.04. Left running for the whole 0.5 s it
  // would have reached about 0.1.
  EXPECT_LT(*std::max_element(crowd.begin(), crowd.end()), 0.1f);
  EXPECT_EQ(Tweens::Manager().activeTweens(), 0);
}

// An exception from a callback must not leave the manager's step: it is logged, and the tween
// still reaches its end.
TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  Float(1, 1).OnStart([] { throw std::runtime_error("boom"); });
  RunFor(1);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(log.Contains("boom"));
}

// Treated as a zero-length tween, it ends on the first frame, with a message in the log.
TEST_F(TweenTest, NegativeDurationCountsAsZero) {
  Float(1, -2);
  RunFrames(1);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(log.Contains("negative"));
}

TEST_F(TweenTest, CapacityGrowsPast250) {
  auto& manager = Tweens::Manager();
  EXPECT_EQ(manager.tweenCapacity(), 250);
  EXPECT_EQ(manager.sequenceCapacity(), 100);
  std::vector<float> values(600, 0.0f);
  for (float& v : values) FloatOf(v, 1, 0.5f);
  // New tweens count as active before their first frame, and passing 250 grows the storage instead
  // of refusing them.
  EXPECT_EQ(manager.activeTweens(), 600);
  EXPECT_GE(manager.tweenCapacity(), 600);
  EXPECT_TRUE(log.Contains("Tween capacity raised to 500 tweens"));
  RunFor(0.5);
  // ASSERT stops at the first wrong value instead of printing up to 600 failures.
  for (float v : values) ASSERT_EQ(v, 1);
  EXPECT_EQ(manager.activeTweens(), 0);
}

TEST_F(TweenTest, CapacityIsSettable) {
  Tweens::SetCapacity(10, 5);
  EXPECT_EQ(Tweens::Manager().tweenCapacity(), 10);
  // The sixth sequence no longer fits in 5, and the capacity doubles to 10. A sequence holding
  // only an interval is active like any other.
  for (int i = 0; i < 6; ++i) Tweens::NewSequence().AppendInterval(1);
  EXPECT_EQ(Tweens::Manager().sequenceCapacity(), 10);
  EXPECT_EQ(Tweens::Manager().activeSequences(), 6);
}

} // namespace

namespace {

TEST_F(TweenTest, ValueTweenHandsEachStepOver) {
  // Starts at -1, outside the tweened range, so a setter that was never called would show.
  float shown = -1;
  Tweens::Value(nullptr, 0.0f, 10.0f, 1, [&](float v) { shown = v; }).SetEase(Ease::Linear);
  RunFor(0.5);
  EXPECT_NEAR(shown, 5, 1e-2f);
  RunFor(0.5);
  EXPECT_EQ(shown, 10);
}

TEST_F(TweenTest, GotoJumpsAndPauses) {
  Tween t = Float(1, 1).SetLoops(2, LoopType::Yoyo);
  // Works before the first frame and writes at once. 1.25 s lies a quarter into the backward loop,
  // so the value is 1 - 0.25 = 0.75.
  t.Goto(1.25f);
  EXPECT_NEAR(value, 0.75f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());
  RunFor(0.5);
  EXPECT_NEAR(value, 0.75f, 1e-5f);
  // Play goes on from the jumped-to position: 1.25 + 0.25 = 1.5 s, half way back.
  t.Play();
  RunFor(0.25);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

} // namespace
