// Sequences: placement of items, loops, nesting, rewinding and hand-over.
#include "TweenFixture.h"

#include "engine/core/SceneObject.h"

using eng::Ease;
using eng::LoopType;
using eng::SceneObject;
using eng::Sequence;
using eng::Tween;
namespace Tweens = eng::Tweens;
using tween_test::TweenTest;

namespace {

// Join starts with the item appended last and Insert takes an absolute time; neither moves the
// point where the next Append goes unless it reaches past the end.
TEST_F(TweenTest, SequenceAppendJoinInsert) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(FloatOf(a, 1, 1))           // 0 .. 1
                   .Join(FloatOf(b, 1, 0.5f))          // 0 .. 0.5
                   .Append(FloatOf(c, 1, 0.5f))        // 1 .. 1.5
                   .Insert(0.25f, FloatOf(d, 1, 0.5f)) // 0.25 .. 0.75
                   .AppendCallback(Note("end"))        // 1.5
                   .OnComplete(Note("complete"));
  EXPECT_NEAR(s.Duration(), 1.5f, 1e-6f);
  // At 0.5 s, d has played 0.25 of its 0.5 s, hence one half, while c does not start before 1 s.
  RunFor(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_EQ(b, 1);
  EXPECT_NEAR(d, 0.5f, 1e-3f);
  EXPECT_EQ(c, 0);
  RunFor(0.75);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 1);
  EXPECT_NEAR(c, 0.5f, 1e-3f);
  EXPECT_TRUE(events.empty());
  RunFor(0.25);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"end", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

// Three steps make 0.3 s. The first item ends at 0.25 s, inside the third step, and the 0.05 s
// left over goes to the second: 0.05 / 0.25 = 0.2.
TEST_F(TweenTest, SequenceHandsOvershootToTheNextItem) {
  float a = 0, b = 0;
  Tweens::NewSequence().Append(FloatOf(a, 1, 0.25f)).Append(FloatOf(b, 1, 0.25f));
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(a, 1);
  EXPECT_NEAR(b, 0.2f, 1e-4f);
}

// Both items drive the same float, so the second must read its start (0.85) when it is reached,
// not when the sequence is built.
TEST_F(TweenTest, SequenceRestartLoopReadsEachStartWhenReached) {
  // The idle pulse: down to 0.85 in 1 s, back to 1 in 0.3 s, forever.
  float scale = 1;
  Tweens::NewSequence().Append(FloatOf(scale, 0.85f, 1)).Append(FloatOf(scale, 1, 0.3f)).SetLoops(-1);
  RunFor(0.5);
  EXPECT_NEAR(scale, 0.925f, 1e-3f);
  // 1.15 s in total, 0.15 s into the 0.3 s rise: 0.85 + 0.15 / 2 = 0.925, the same value as half
  // way down.
  RunFor(0.65);
  EXPECT_NEAR(scale, 0.925f, 1e-3f);
  RunFor(1.3 * 10 - 1.15 + 0.5); // ten loops later, half way down again
  EXPECT_NEAR(scale, 0.925f, 2e-3f);
}

// The second loop runs from 2 s back to the start, so the callback placed at 0.5 s is crossed
// again at 1.5 s of playing time.
TEST_F(TweenTest, SequenceYoyoPlaysBackwards) {
  float a = 0;
  std::vector<float> seen;
  Tweens::NewSequence()
      .Append(FloatOf(a, 1, 1))
      .InsertCallback(0.5f, [&] { seen.push_back(a); })
      .SetLoops(2, LoopType::Yoyo);
  RunFor(1.5);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  RunFor(0.5);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(seen.size(), 2u); // passed once each way
}

// One outer loop lasts 0 + 4 * 0.1 + 2 = 2.4 s. The zero-length item matters: it brings 0.5 to 1
// before the swings read their start value.
TEST_F(TweenTest, TweenWithLoopsInsideALoopingSequence) {
  // The badge: snap to 1, four 0.1 s swings to 1.2 and back, a 2 s pause, again.
  float scale = 0.5f;
  Tweens::NewSequence()
      .Append(FloatOf(scale, 1, 0))
      .Append(FloatOf(scale, 1.2f, 0.1f).SetLoops(4, LoopType::Yoyo))
      .AppendInterval(2)
      .SetLoops(-1);
  RunFor(0.15);
  EXPECT_NEAR(scale, 1.1f, 1e-3f);
  RunFor(0.35);
  EXPECT_NEAR(scale, 1.0f, 1e-4f);
  // Total 2.45 s, which is 0.05 s into the second outer loop and half way up its first swing. The
  // inner loop count has to start afresh for this.
  RunFor(2.4 - 0.5 + 0.05);
  EXPECT_NEAR(scale, 1.1f, 2e-3f);
}

// The sequence's ease bends its time before the items see it: at half time InQuad gives 0.25, and
// the linear item follows.
TEST_F(TweenTest, SequenceEaseShapesTheWholeTimeline) {
  float a = 0;
  Tweens::NewSequence().Append(FloatOf(a, 1, 1)).SetEase(Ease::InQuad);
  RunFor(0.5);
  EXPECT_NEAR(a, 0.25f, 1e-3f);
}

TEST_F(TweenTest, RewindReturnsEveryItemToItsStart) {
  // The speed-up arrows: fade in one after another, forever, on real time.
  float a1 = 0, a2 = 0, a3 = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(FloatOf(a1, 1, 0.1f))
                   .Append(FloatOf(a2, 1, 0.1f))
                   .Append(FloatOf(a3, 1, 0.1f))
                   .Append(FloatOf(a1, 0, 0.1f))
                   .SetLoops(-1)
                   .SetUpdate(true);
  // With the time scale at zero, only the unscaled clock chosen by SetUpdate(true) moves the
  // sequence. The fixture's TearDown sets the scale back.
  eng::Time::SetTimeScale(0);
  RunFor(0.25);
  EXPECT_EQ(a1, 1);
  EXPECT_EQ(a2, 1);
  EXPECT_NEAR(a3, 0.5f, 1e-3f);
  // Rewind writes the start values at once and leaves the sequence paused, so the 0.5 s run below
  // changes nothing until Play.
  s.Rewind();
  EXPECT_EQ(a1, 0);
  EXPECT_EQ(a2, 0);
  EXPECT_EQ(a3, 0);
  RunFor(0.5);
  EXPECT_EQ(a3, 0);
  s.Play();
  RunFor(0.15);
  EXPECT_NEAR(a2, 0.5f, 1e-3f);
}

// The inner sequence takes up 0.5 to 1 s of the outer one, and its length pushes the callback to 1
// s. It ends together with its parent.
TEST_F(TweenTest, NestedSequences) {
  float a = 0;
  Sequence inner = Tweens::NewSequence().Append(FloatOf(a, 1, 0.5f));
  Tweens::NewSequence().AppendInterval(0.5f).Append(inner).AppendCallback(Note("done"));
  RunFor(0.75);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_TRUE(events.empty());
  RunFor(0.25);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(inner.IsActive());
}

// b takes the first 0.5 s and a shifts to 0.5 .. 1.5 s, so at 1 s a is half done.
TEST_F(TweenTest, PrependMovesTheRestLater) {
  float a = 0, b = 0;
  Tweens::NewSequence().Append(FloatOf(a, 1, 1)).Prepend(FloatOf(b, 1, 0.5f));
  RunFor(0.5);
  EXPECT_EQ(b, 1);
  EXPECT_NEAR(a, 0, 1e-5f);
  RunFor(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
}

TEST_F(TweenTest, KillSequenceByIdWithCompletion) {
  float a = 0, b = 0;
  Tween child = FloatOf(b, 1, 1);
  Tweens::NewSequence().Append(FloatOf(a, 1, 1)).Append(child).SetId("hand").OnComplete(Note("complete"));
  RunFor(0.5);
  // A tween inside a sequence is the sequence's: killing it alone is refused.
  child.Kill();
  EXPECT_TRUE(child.IsActive());
  // The count is 1 because the child belongs to the sequence. Completing also plays the child,
  // which had not started at 0.5 s, through to its end.
  EXPECT_EQ(Tweens::Kill("hand", true), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(child.IsActive());
}

// An empty sequence still completes, on the first frame it is stepped, and the delayed call stays
// pending until its own time.
TEST_F(TweenTest, EmptySequenceAndDelayedCallFinish) {
  Sequence empty = Tweens::NewSequence().OnComplete(Note("empty"));
  Tweens::DelayedCall(0.5f, Note("called"));
  RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"empty"}));
  EXPECT_FALSE(empty.IsActive());
  RunFor(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"empty", "called"}));
}

// Both loops together last 0.4 s, less than one 1 s step. Callbacks crossed inside a step must
// fire in timeline order, and the second frame must not repeat them.
TEST_F(TweenTest, BigStepsStillFireEveryCallbackOnce) {
  Tweens::NewSequence()
      .InsertCallback(0, Note("0"))
      .AppendInterval(0.1f)
      .AppendCallback(Note("0.1"))
      .AppendInterval(0.1f)
      .AppendCallback(Note("0.2"))
      .SetLoops(2);
  engine.RunFrames(2, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"0", "0.1", "0.2", "0", "0.1", "0.2"}));
}

// One frame is enough to start the tween. After that Append leaves the sequence unchanged, with
// length 0, and logs a message.
TEST_F(TweenTest, AddingAStartedTweenIsRefused) {
  Tween started = Float(1, 1);
  RunFrames(1);
  Sequence s = Tweens::NewSequence().Append(started);
  EXPECT_NEAR(s.Duration(), 0, 1e-6f);
  EXPECT_TRUE(log.Contains("nothing added"));
}

} // namespace

namespace {

// Three loops of 0.5 s end at 1.5 s. The callback sits at time 0 of the inner sequence, a point
// easily missed when the outer loop jumps back.
TEST_F(TweenTest, NestedSequenceReplaysItsStartEveryOuterLoop) {
  float a = 0;
  Sequence inner = Tweens::NewSequence().AppendCallback(Note("inner start")).Append(FloatOf(a, 1, 0.5f));
  Tweens::NewSequence().Append(inner).SetLoops(3);
  RunFor(1.6);
  EXPECT_EQ(events, (std::vector<std::string>(3, "inner start")));
  EXPECT_EQ(a, 1);
}

TEST_F(TweenTest, ItemWhoseTargetDiedBeforeItStartedIsSkipped) {
  SceneObject* prop = Make("Prop");
  float a = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(FloatOf(a, 1, 0.5f))
                   .Append(Tweens::Scale(prop->transform(), 2, 0.5f)) // would read freed memory
                   .OnComplete(Note("complete"));
  RunFor(0.25);
  // At 0.25 s the scale item, due at 0.5 s, has not yet read its start value. The sequence still
  // has to run on and complete.
  eng::DestroyImmediate(prop);
  RunFor(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(s.IsActive());
}

} // namespace
