// Every engine is its own run: clocks, random generators and routines of two
// engines in one process never touch each other.
#include <memory>

#include "support/EngineTest.h"

using testing_support::EngineTest;
using testing_support::TestConfig;

namespace {

struct Host : eng::Component {};

eng::Routine CRTick(int* ticks) {
  for (;;) {
    co_await eng::NextFrame();
    ++*ticks;
  }
}

class RunStateTest : public EngineTest {};

} // namespace

TEST_F(RunStateTest, AnEngineMadeInsideAnotherStartsItsOwnClockAndLeavesTheOuterOne) {
  eng::Time::SetTimeScale(2.0f);
  RunFrames(10);
  const double outerTime = eng::Time::time();
  {
    eng::Engine inner(TestConfig());
    EXPECT_EQ(eng::Time::frameCount(), 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    inner.RunFrames(5);
    EXPECT_EQ(eng::Time::frameCount(), 5);
  }
  EXPECT_EQ(eng::Time::frameCount(), 10);
  EXPECT_EQ(eng::Time::time(), outerTime);
  EXPECT_EQ(eng::Time::timeScale(), 2.0f);
}

// While the inner engine exists the outer one may still run: each frame
// reads and advances the clock of the engine that runs it.
TEST_F(RunStateTest, EachEngineRunsOnItsOwnClockWhileBothExist) {
  std::vector<std::int64_t> outerSeen;
  engine.AddHook(eng::Phase::Late, [&] { outerSeen.push_back(eng::Time::frameCount()); });
  int outerTicks = 0;
  Make("Host")->AddComponent<Host>()->StartRoutine(CRTick(&outerTicks));

  eng::Engine inner(TestConfig());
  inner.RunFrames(7);
  RunFrames(3);
  EXPECT_EQ(outerSeen, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(outerTicks, 3);
  EXPECT_EQ(inner.clock().frameCount, 7);
  EXPECT_EQ(eng::Time::frameCount(), 7) << "outside a frame, the newest engine is current";
}

TEST_F(RunStateTest, TwoEnginesDrawFromTwoGenerators) {
  eng::Random::InitState(99);
  const int first = eng::Random::Range(0, 1 << 30);
  eng::Random::InitState(99);
  {
    eng::Engine inner(TestConfig());
    eng::Random::InitState(5);
    for (int i = 0; i < 10; ++i) eng::Random::NextU32();
  }
  EXPECT_EQ(eng::Random::Range(0, 1 << 30), first);
}

// Engines need not die in the order they were made.
TEST_F(RunStateTest, DestroyingAnOlderEngineFirstKeepsTheNewerOneCurrent) {
  auto older = std::make_unique<eng::Engine>(TestConfig());
  auto newer = std::make_unique<eng::Engine>(TestConfig());
  older.reset();
  EXPECT_EQ(eng::Engine::TryCurrent(), newer.get());
  newer.reset();
  EXPECT_EQ(eng::Engine::TryCurrent(), &engine);
}
