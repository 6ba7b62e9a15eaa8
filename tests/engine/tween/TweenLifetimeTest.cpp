// Targets that die, routines that wait for tweens, and the transform shortcuts.
#include "TweenFixture.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Scheduler.h"

using eng::Ease;
using eng::LoopType;
using eng::Ref;
using eng::SceneObject;
using eng::Sequence;
using eng::Tween;
namespace Tweens = eng::Tweens;
using tween_test::TweenTest;

namespace {

// A float tween on `target` that counts writes made after the target died.
Tween Watched(SceneObject* target, float& field, int& afterDeath, float duration) {
  // The setter holds its own Ref, which tests false once the object is gone. It writes through `f`
  // even then, so `field` and `afterDeath` must outlive the tween; the tests keep them as locals.
  Ref<SceneObject> ref(target);
  float* f = &field;
  return Tweens::To(
             target, [f] { return *f; },
             [f, ref, &afterDeath](float v) {
               if (!ref) ++afterDeath;
               *f = v;
             },
             1.0f, duration)
      .SetEase(Ease::Linear);
}

// A tween whose target dies is killed, not completed: OnKill runs and OnComplete does not. The
// manager's count of zero covers the Scale tween as well, which has no handle here.
TEST_F(TweenTest, DestroyedTargetEndsWithoutTouchingIt) {
  SceneObject* emoji = Make("Emoji");
  float v = 0;
  int afterDeath = 0;
  Tween t = Watched(emoji, v, afterDeath, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  Tweens::Scale(emoji->transform(), 2, 1); // would write freed memory if it outlived the object
  RunFor(0.5);
  eng::Destroy(emoji);
  RunFor(1);
  EXPECT_EQ(afterDeath, 0);
  // The tolerance is wider than one frame's progress (1/60, about 0.017), which leaves room for a
  // last write around the destruction.
  EXPECT_NEAR(v, 0.5f, 0.02f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
  EXPECT_EQ(Tweens::Manager().activeTweens(), 0);
}

TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackIsNotWrittenAgain) {
  SceneObject* popup = Make("Popup");
  float v = 0;
  int afterDeath = 0;
  // The object dies inside the tween's own step, at the end of loop one of three. The tween has to
  // notice before it writes loop two.
  Watched(popup, v, afterDeath, 1).SetLoops(3).OnStepComplete([popup] { eng::DestroyImmediate(popup); });
  RunFor(3);
  EXPECT_EQ(afterDeath, 0);
}

// On its own, a tween dies with its target. As an item it merely goes silent, so the joined tween
// reaches 1 and the sequence still completes.
TEST_F(TweenTest, InsideASequenceADeadTargetOnlyStopsWriting) {
  SceneObject* ring = Make("Ring");
  float v = 0, other = 0;
  int afterDeath = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(Watched(ring, v, afterDeath, 1))
                   .Join(FloatOf(other, 1, 1))
                   .OnComplete(Note("complete"));
  RunFor(0.25);
  eng::DestroyImmediate(ring);
  RunFor(1);
  EXPECT_EQ(afterDeath, 0);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(s.IsActive());
}

// Here the target belongs to the sequence itself, not to an item, so its death ends the whole
// timeline at the next frame.
TEST_F(TweenTest, SequenceWithATargetDiesWithIt) {
  SceneObject* panel = Make("Panel");
  float v = 0;
  Sequence s = Tweens::NewSequence().Append(FloatOf(v, 1, 1)).SetTarget(panel).OnKill(Note("kill"));
  RunFor(0.5);
  eng::DestroyImmediate(panel);
  RunFrames(1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
}

// Results go out through pointers because a coroutine's frame can outlive the call that made it.
// They point at locals of the test, which live until the routine has finished.
eng::Routine CRAwait(Tween t, std::vector<std::string>* events, std::int64_t* frame) {
  co_await t;
  *frame = eng::Time::frameCount();
  events->push_back("resumed");
}

eng::Routine CRWaitSeconds(double s, std::int64_t* frame) {
  co_await eng::WaitSeconds(s);
  *frame = eng::Time::frameCount();
}

// The same wait through WaitForCompletion instead of awaiting the tween itself; both forms must
// resume in the same cases.
eng::Routine CRAwaitSignal(Tween t, std::vector<std::string>* events) {
  co_await t.WaitForCompletion();
  events->push_back("resumed");
}

TEST_F(TweenTest, RoutineResumesWhenTheTweenCompletes) {
  std::int64_t tweenFrame = -1, timerFrame = -1;
  Tween t = Float(1, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  engine.scheduler().Start(CRAwait(t, &events, &tweenFrame), nullptr);
  engine.scheduler().Start(CRWaitSeconds(1, &timerFrame), nullptr);
  RunFor(0.5);
  EXPECT_TRUE(events.empty());
  RunFor(0.6);
  // The waiting routine resumes after both callbacks, so it sees the tween already completed and
  // killed.
  EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill", "resumed"}));
  // A one-second tween and a one-second wait end in the same frame.
  EXPECT_EQ(tweenFrame, timerFrame);
}

// Killing counts as an end for a waiter too. The event is checked straight after Kill with no
// frame in between, so the routine resumes inside that call.
TEST_F(TweenTest, RoutineResumesWhenTheTweenIsKilled) {
  Sequence s = Tweens::NewSequence().Append(Float(1, 5));
  engine.scheduler().Start(CRAwaitSignal(s, &events), nullptr);
  RunFor(0.5);
  s.Kill();
  EXPECT_EQ(events, (std::vector<std::string>{"resumed"}));
  // Waiting on a finished tween does not wait at all.
  std::int64_t frame = -1;
  engine.scheduler().Start(CRAwait(s, &events, &frame), nullptr);
  engine.scheduler().Start(CRAwaitSignal(s, &events), nullptr);
  RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"resumed", "resumed", "resumed"}));
}

// Two tweens share localPosition: LocalMoveY may write only y (2 to 10, so 6 at half time) while
// the blendable move adds its share to x (1 to 3 to 5). Writing the whole vector would undo the
// other's work.
TEST_F(TweenTest, TransformShortcuts) {
  SceneObject* o = Make("Prop");
  eng::Transform& t = o->transform();
  t.localPosition = {1, 2, 3};
  Tweens::Scale(t, 2, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveY(t, 10, 1).SetEase(Ease::Linear);
  Tweens::BlendableLocalMoveBy(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
  // Keeps the default ease, which is why the angle is checked at the end and not at half time.
  Tweens::LocalRotate(t, {0, 0, 90}, 1);
  RunFor(0.5);
  EXPECT_NEAR(t.localScale.x, 1.5f, 1e-3f);
  EXPECT_NEAR(t.localPosition.y, 6, 1e-3f);
  EXPECT_NEAR(t.localPosition.x, 3, 1e-3f);
  RunFor(0.5);
  EXPECT_EQ(t.localScale, glm::vec3(2));
  EXPECT_NEAR(t.localPosition.x, 5, 1e-4f);
  EXPECT_EQ(t.localPosition.y, 10);
  EXPECT_EQ(t.localPosition.z, 3);
  EXPECT_NEAR(t.localEulerAngles().z, 90, 1e-3f);
  Tweens::Move(t, {0, 0, 0}, 1);
  Tweens::RotateQuaternion(t, glm::quat(1, 0, 0, 0), 1);
  EXPECT_TRUE(Tweens::IsTweeningTarget(o));
  // The shortcuts use the transform's object as target. Just the two new tweens count, since the
  // four earlier ones were killed on completion.
  EXPECT_EQ(Tweens::KillTarget(o), 2);
}

TEST_F(TweenTest, PunchComesBackToTheStart) {
  SceneObject* o = Make("Button");
  eng::Transform& t = o->transform();
  float lowest = 1, highest = 1;
  // The callback samples every step, because the swing's extremes lie between the start and the
  // end, where the value is back at 1.
  Tweens::PunchScale(t, glm::vec3(0.1f), 0.2f, 10, 1).OnUpdate([&] {
    lowest = std::min(lowest, t.localScale.x);
    highest = std::max(highest, t.localScale.x);
  });
  RunFor(0.2);
  EXPECT_EQ(t.localScale, glm::vec3(1));
  EXPECT_GT(highest, 1.05f);
  EXPECT_LT(lowest, 0.99f); // elasticity 1 swings back past the start
  // Elasticity 0 never goes below the start.
  lowest = 1;
  Tweens::PunchPosition(t, {0, 10, 0}, 0.5f, 10, 0).OnUpdate([&] { lowest = std::min(lowest, t.localPosition.y); });
  RunFor(0.5);
  EXPECT_GE(lowest, 0.0f);
  // Exact equality: a punch must leave no rounding drift, or repeated punches would slowly move
  // the object.
  EXPECT_EQ(t.localPosition, glm::vec3(0));
}

TEST_F(TweenTest, ShakeIsSeededAndComesBackToTheStart) {
  // One full shake on a fresh object, returning the angle seen at each step. Seeding comes first
  // so that every draw the shake makes depends on `seed` alone.
  auto run = [this](std::uint32_t seed) {
    eng::Random::InitState(seed);
    SceneObject* o = Make("Hand");
    eng::Transform& t = o->transform();
    std::vector<float> angles;
    float largest = 0;
    Tweens::ShakeRotation(t, 1, {0, 0, 30}, 4, 90, true).OnUpdate([&] {
      const float z = t.localEulerAngles().z;
      // Brings angles above 180 to their negative form, so 350 becomes -10 and the size can be
      // compared with the 30 degree limit.
      const float wrapped = z > 180 ? z - 360 : z;
      angles.push_back(wrapped);
      largest = std::max(largest, std::fabs(wrapped));
    });
    RunFor(1);
    EXPECT_NEAR(glm::angle(t.localRotation), 0, 1e-3f);
    EXPECT_LE(largest, 30.01f);
    EXPECT_GT(largest, 5.0f);
    eng::DestroyImmediate(o);
    return angles;
  };
  // Exact comparison of all samples, which also needs both runs to take the same frame steps.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

} // namespace
