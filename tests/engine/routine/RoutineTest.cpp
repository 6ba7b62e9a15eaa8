/*
 * Starts coroutines on a component and steps the engine by frames or seconds, to pin down when
 * each one resumes and what ends it. The coroutines report through pointers to counters and traces
 * in the test body, so those must outlive every step that still runs. Routines belong to the
 * component that started them, and tasks made inside a routine share that owner. The later tests
 * destroy, deactivate or stop the owner and check that nothing resumes afterwards.
 */
#include "support/EngineTest.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using testing_support::EngineTest;

namespace {

struct Host : eng::Component {};

// Never ends by itself, so it runs until it or its owner is stopped. The count rises after the
// wait, so it equals the number of waits completed.
eng::Routine CRCount(int* counter, double seconds) {
  for (;;) {
    co_await eng::WaitSeconds(seconds);
    ++*counter;
  }
}

eng::Routine CRCountRealtime(int* counter, double seconds) {
  for (;;) {
    co_await eng::WaitSecondsRealtime(seconds);
    ++*counter;
  }
}

// The name is taken by value because the coroutine keeps its parameters across waits; a reference
// to the caller's temporary would dangle after the first one.
eng::Routine CRTrace(std::vector<std::string>* out, std::string name) {
  out->push_back(name + ":begin");
  co_await eng::NextFrame();
  out->push_back(name + ":next");
  co_await eng::EndOfFrame();
  out->push_back(name + ":end-of-frame");
}

class RoutineTest : public EngineTest {
protected:
  Host* host = Make("Host")->AddComponent<Host>();
};

} // namespace

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
  std::vector<std::string> trace;
  host->StartRoutine(CRTrace(&trace, "a"));
  EXPECT_EQ(trace, std::vector<std::string>{"a:begin"});
  // A single frame covers both waits: the end of the frame that resumed the first is the one the
  // second waits for.
  RunFrames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a:begin", "a:next", "a:end-of-frame"}));
}

TEST_F(RoutineTest, WaitSecondsFollowsTheTimeScaleAndRealtimeDoesNot) {
  int scaled = 0, real = 0;
  host->StartRoutine(CRCount(&scaled, 1.0));
  host->StartRoutine(CRCountRealtime(&real, 1.0));
  // Set after both waits have begun, so a wait must follow the clock as it runs. Five real seconds
  // are ten of game time: ten scaled ticks, five real ones.
  eng::Time::SetTimeScale(2.0f);
  RunFor(5.0);
  EXPECT_EQ(scaled, 10);
  EXPECT_EQ(real, 5);
}

TEST_F(RoutineTest, OvershootIsHandedToTheNextWait) {
  // 0.25 s does not divide into 1/60 s frames; without the hand-over each
  // wait would round up and the loop would drift to 12 or fewer in 4 s.
  int ticks = 0;
  host->StartRoutine(CRCount(&ticks, 0.25));
  RunFor(4.0);
  EXPECT_EQ(ticks, 16);
}

// The position in the vector gives the wake order, the second value the game time of waking.
eng::Routine CRWakeOnce(std::vector<std::pair<int, double>>* woke, int name, double seconds) {
  co_await eng::WaitSeconds(seconds);
  woke->emplace_back(name, eng::Time::time());
}

TEST_F(RoutineTest, TimedWaitsWakeInTheirFrameInWakeOrderNearAndFar) {
  struct Case {
    const char* what;
    std::vector<double> waits; // routine i waits waits[i]
    float step;                // frame length
  };
  // In the first case 0.1005, 0.1012 and 0.105 all fall due in the seventh frame, ending near
  // 0.1167 s, so they must be sorted within it. The expected order of routines is 5, 1, 3, 7, 6,
  // 4, 2, 0.
  const std::vector<Case> cases = {
      {"near waits, short frames", {0.3, 0.1, 0.2, 0.1, 0.105, 0.0, 0.1012, 0.1005}, 1.0f / 60},
      {"near and far waits, short frames", {3.99, 4.01, 9.5, 0.5, 4.0, 12.0}, 1.0f / 30},
      {"one long frame past everything", {0.3, 7.0, 0.1, 30.0, 2.0, 0.1, 4.5}, 40.0f},
      {"frames longer than a bucket", {0.9, 0.31, 0.3, 6.2, 6.1}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, since the wake times are compared with the waits directly and so
    // must count from zero.
    eng::Engine local(testing_support::TestConfig());
    auto* owner = local.scenes().CreateScene("S")->CreateObject("O")->AddComponent<Host>();
    std::vector<std::pair<int, double>> woke;
    for (std::size_t i = 0; i < c.waits.size(); ++i)
      owner->StartRoutine(CRWakeOnce(&woke, static_cast<int>(i), c.waits[i]));
    // Outlasts the longest wait, 30 s, so every routine has woken by the end.
    local.RunFor(45.0, c.step);
    // Must be fatal: the loop below uses positions in woke to index order.
    ASSERT_EQ(woke.size(), c.waits.size());
    std::vector<int> order(c.waits.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Stable, so equal waits are expected in the order they were started: of the two 0.1 s waits,
    // routine 1 comes before routine 3.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return c.waits[a] < c.waits[b]; });
    for (std::size_t i = 0; i < woke.size(); ++i) {
      const auto [name, at] = woke[i];
      EXPECT_EQ(name, order[i]);
      // A wait of 0 with 1/60 s frames is due at 1/60 s; with the 40 s frame every wait is due at
      // 40 s. The small margins below absorb rounding in the summed frame times.
      const double wake = std::max(c.waits[name], double(c.step)); // never in the frame that armed it
      EXPECT_GE(at, wake - 1e-9) << "routine " << name << " woke early";
      EXPECT_LT(at, wake + c.step + 1e-6) << "routine " << name << " woke a frame late";
    }
  }
}

TEST_F(RoutineTest, ZeroWaitInALoopResumesOncePerFrame) {
  int ticks = 0;
  // A zero wait still has to suspend until the next frame; if it went straight on, this endless
  // loop would never give control back.
  host->StartRoutine(CRCount(&ticks, 0.0));
  RunFrames(10);
  EXPECT_EQ(ticks, 10);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
  struct Case {
    const char* what;
    void (*act)(Host*);
    bool stops;
    int ticks; // after one frame, the act, and three more frames
  };
  // The first frame gives one tick. An object marked for destruction lives to the end of the next
  // frame and gets a second; a disabled component keeps all three later frames, 1 + 3 = 4.
  const Case cases[] = {
      {"object deactivated", [](Host* h) { h->object().SetActive(false); }, true, 1},
      {"component destroyed", [](Host* h) { eng::DestroyImmediate(static_cast<eng::Component*>(h)); }, true, 1},
      {"object destroyed at the end of the frame", [](Host* h) { eng::Destroy(&h->object()); }, true, 2},
      {"StopAllRoutines", [](Host* h) { h->StopAllRoutines(); }, true, 1},
      {"component only disabled", [](Host* h) { h->SetEnabled(false); }, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host* h = Make(c.what)->AddComponent<Host>();
    int ticks = 0;
    eng::RoutineHandle handle = h->StartRoutine(CRCount(&ticks, 0.0));
    RunFrames(1);
    c.act(h);
    RunFrames(3);
    EXPECT_EQ(handle.IsRunning(), !c.stops);
    EXPECT_EQ(ticks, c.ticks);
    // The routine that survives writes to ticks, which goes out of scope with this pass of the
    // loop.
    if (handle.IsRunning()) handle.Stop();
  }
}

TEST_F(RoutineTest, AwaitingAHandleResumesWhenItFinishesOrIsStopped) {
  int child = 0;
  std::vector<std::string> trace;
  eng::RoutineHandle inner = host->StartRoutine(CRCount(&child, 1.0));
  // The lambda captures nothing and passes everything as parameters: captures live in the lambda
  // object, not in the coroutine, and would be lost if that object died during a wait.
  auto waiter = [](eng::RoutineHandle h, std::vector<std::string>* out) -> eng::Routine {
    co_await h;
    out->push_back("resumed");
  };
  host->StartRoutine(waiter(inner, &trace));
  RunFor(2.0);
  EXPECT_TRUE(trace.empty());
  // No frame runs between this and the check, so Stop() itself must resume the waiter.
  inner.Stop();
  EXPECT_EQ(trace, std::vector<std::string>{"resumed"});
}

TEST_F(RoutineTest, NestedRoutineRunsUnderTheSameOwner) {
  std::vector<std::string> trace;
  auto outer = [](std::vector<std::string>* out) -> eng::Routine {
    co_await CRTrace(out, "inner");
    out->push_back("outer:after");
  };
  host->StartRoutine(outer(&trace));
  RunFrames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner:begin", "inner:next", "inner:end-of-frame", "outer:after"}));

  trace.clear();
  eng::RoutineHandle h = host->StartRoutine(outer(&trace));
  host->object().SetActive(false); // stops the nested one as well
  // Reactivating the object does not revive its routines: the three frames that follow add nothing
  // to the trace.
  host->object().SetActive(true);
  RunFrames(3);
  EXPECT_EQ(trace, std::vector<std::string>{"inner:begin"});
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, AThrowingRoutineLogsAndEndsAlone) {
  int ticks = 0;
  auto bad = []() -> eng::Routine {
    // Waiting first makes the exception surface while the engine runs a frame, not inside
    // StartRoutine().
    co_await eng::NextFrame();
    throw std::runtime_error("broken step");
  };
  host->StartRoutine(CRCount(&ticks, 0.0));
  eng::RoutineHandle h = host->StartRoutine(bad());
  RunFrames(3);
  EXPECT_FALSE(h.IsRunning());
  // The counter shares the owner with the broken routine and still ticks in all three frames.
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(log.Contains("broken step"));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterRenderAndBeforeDestroys) {
  std::vector<std::string> order;
  engine.AddHook(eng::Phase::Render, [&] { order.push_back("render"); });
  struct Late : eng::Component {
    std::vector<std::string>* out;
    void OnLateUpdate() override { out->push_back("late"); }
    void OnDestroy() override { out->push_back("destroy"); }
  };
  auto* late = Make("Late")->AddComponent<Late>();
  // Must be set before the first frame, as OnLateUpdate() writes through it.
  late->out = &order;
  RunFrames(1);
  order.clear();
  auto routine = [](std::vector<std::string>* out) -> eng::Routine {
    co_await eng::EndOfFrame();
    out->push_back("end-of-frame");
  };
  host->StartRoutine(routine(&order));
  // Only marks the object: it still gets its late update in the coming frame, and OnDestroy()
  // comes last.
  eng::Destroy(&late->object());
  RunFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"late", "render", "end-of-frame", "destroy"}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  int resumed = 0;
  auto routine = [](bool* f, int* r) -> eng::Routine {
    co_await eng::WaitUntil([f] { return *f; });
    ++*r;
  };
  host->StartRoutine(routine(&flag, &resumed));
  RunFrames(3);
  EXPECT_EQ(resumed, 0);
  flag = true;
  RunFrames(1);
  EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
  host->object().SetActive(false);
  int ticks = 0;
  // A refused start still returns a handle that can be asked.
  EXPECT_FALSE(host->StartRoutine(CRCount(&ticks, 0.0)).IsRunning());
  EXPECT_TRUE(log.Contains("Routine could not be started"));
}

TEST_F(RoutineTest, DelayCountsWholeMillisecondsOfScaledTime) {
  // Created before the scale changes, yet it follows the new one: 0.2 s count as 400 ms, 0.3 s as
  // 600 ms.
  eng::Task delay = eng::Delay(500);
  eng::Time::SetTimeScale(2.0f);
  RunFor(0.2); // 0.4 s of game time
  EXPECT_FALSE(delay.IsCompleted());
  RunFor(0.1);
  EXPECT_TRUE(delay.IsCompleted());
  EXPECT_TRUE(eng::Delay(0).IsCompleted());
}

TEST_F(RoutineTest, WhenAllFinishesWithTheLastTask) {
  std::vector<eng::Task> tasks;
  tasks.push_back(eng::Delay(100));
  tasks.push_back(eng::Delay(300));
  tasks.push_back(eng::Delay(0));
  eng::Task all = eng::WhenAll(std::move(tasks));
  // By now the 0 and 100 ms tasks are done and only the 300 ms one holds the whole back.
  RunFor(0.2);
  EXPECT_FALSE(all.IsCompleted());
  RunFor(0.15);
  EXPECT_TRUE(all.IsCompleted());
}

TEST_F(RoutineTest, RoutineAwaitsATask) {
  bool done = false;
  auto routine = [](bool* d) -> eng::Routine {
    co_await eng::Delay(250);
    *d = true;
  };
  host->StartRoutine(routine(&done));
  RunFor(0.2);
  EXPECT_FALSE(done);
  RunFor(0.1);
  EXPECT_TRUE(done);
}

// ---- Tasks and their owner ---------------------------------------------------

namespace {

// A command-like task: waits, then counts; the wait is itself a task, made
// inside this one, so ownership must pass down two levels.
eng::Task TaskCount(int* resumed, int ms) {
  co_await eng::Delay(ms);
  ++*resumed;
}

// Hands the task out before the first wait, so the test can watch it after the routine is gone.
// Task and routine both raise resumed, so it would reach 2 if they ran on.
eng::Routine CRStartTask(int* resumed, eng::Task* out) {
  *out = TaskCount(resumed, 1000);
  co_await *out;
  ++*resumed;
}

} // namespace

TEST_F(RoutineTest, TasksStopWithTheOwnerOfTheRoutineThatMadeThem) {
  struct Case {
    const char* what;
    void (*act)(Host*);
  };
  const Case cases[] = {
      {"component destroyed", [](Host* h) { eng::DestroyImmediate(static_cast<eng::Component*>(h)); }},
      {"object destroyed at the end of the frame", [](Host* h) { eng::Destroy(&h->object()); }},
      {"object deactivated", [](Host* h) { h->object().SetActive(false); }},
      {"StopAllRoutines", [](Host* h) { h->StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host* h = Make(c.what)->AddComponent<Host>();
    int resumed = 0;
    eng::Task task;
    h->StartRoutine(CRStartTask(&resumed, &task));
    RunFor(0.5);
    ASSERT_FALSE(task.IsCompleted());
    c.act(h);
    // Brings the total to 1.5 s, past the 1 s delay, so a task still alive would have counted by
    // now.
    RunFor(1.0);
    // A stopped task also reports itself completed; only resumed tells whether its body went on.
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumed, 0) << "neither the task nor the routine awaiting it went on";
  }
}

TEST_F(RoutineTest, ATaskMadeOutsideAnyRoutineHasNoOwnerAndRunsToItsEnd) {
  int resumed = 0;
  // Called from the test body and not from a routine, so destroying host below must not touch it.
  eng::Task task = TaskCount(&resumed, 100);
  eng::DestroyImmediate(static_cast<eng::Component*>(host));
  RunFor(0.2);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(resumed, 1);
}

// Someone else waiting on a task of a dying owner resumes only once all the
// owner's work is gone, so it never sees half of it still running.
TEST_F(RoutineTest, AnOwnersTasksAndRoutinesAreAllGoneBeforeAnyWaiterResumes) {
  int resumed = 0;
  eng::Task task;
  eng::RoutineHandle starter = host->StartRoutine(CRStartTask(&resumed, &task));
  int ticks = 0;
  eng::RoutineHandle counter = host->StartRoutine(CRCount(&ticks, 0.0));
  std::vector<bool> seenRunning;
  auto watch = [](eng::Task t, eng::RoutineHandle a, eng::RoutineHandle b, std::vector<bool>* out) -> eng::Routine {
    co_await t;
    *out = {a.IsRunning(), b.IsRunning()};
  };
  // The watcher has an owner of its own, so it survives the destruction of host and can look at
  // what is left.
  Make("Watcher")->AddComponent<Host>()->StartRoutine(watch(task, starter, counter, &seenRunning));
  RunFrames(1);
  eng::DestroyImmediate(static_cast<eng::Component*>(host));
  // Checked with no frame in between: the watcher resumes inside DestroyImmediate(). Had it not,
  // the vector would be empty and the comparison would fail.
  EXPECT_EQ(seenRunning, (std::vector<bool>{false, false}));
  EXPECT_EQ(resumed, 0);
}

// A task whose first step destroys its own owner finishes that step, then
// is gone: it is never resumed into a dead owner, and nothing is freed under it.
TEST_F(RoutineTest, ATaskThatDestroysItsOwnerInItsFirstStepEndsThere) {
  auto selfDestroying = [](Host* owner, std::vector<std::string>* out) -> eng::Task {
    // From here on owner points to a destroyed component; the rest of the body may use only out.
    eng::DestroyImmediate(static_cast<eng::Component*>(owner));
    out->push_back("first step ends");
    co_await eng::Delay(100);
    out->push_back("resumed");
  };
  auto starter = [](Host* owner, std::vector<std::string>* out, decltype(selfDestroying) body) -> eng::Routine {
    co_await body(owner, out);
    out->push_back("starter resumed");
  };
  std::vector<std::string> trace;
  // Both first steps run inside this call, so host is already destroyed when it returns and must
  // not be used again.
  host->StartRoutine(starter(host, &trace, selfDestroying));
  // Well past the 100 ms delay, so a task or starter left alive would have added its line.
  RunFor(0.5);
  EXPECT_EQ(trace, std::vector<std::string>{"first step ends"});
}
