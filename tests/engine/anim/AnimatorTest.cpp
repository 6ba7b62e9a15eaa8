// The animator: transitions on parameters, blends, events at their clip
// times, state queries, layers over a posture, the head aim and the checks
// made when controllers and clips load.
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HeadAimRig.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/RenderWorld.h"
#include "support/EngineTest.h"

using testing_support::EngineTest;

namespace {

// Writes down the events it hears; takes only "Hello", "Bye" and "Tick".
class Recorder : public eng::AnimationEventListener {
public:
  // Returns false for names it does not know, so the caller can tell a taken event from one it
  // left alone. An entry is the function, then the text and the number, each after a colon and
  // left out when empty or zero: Hello with text b and number 2 becomes "Hello:b:2".
  bool OnAnimationEvent(const eng::AnimationEvent& e) override {
    if (e.function != "Hello" && e.function != "Bye" && e.function != "Tick") return false;
    heard.push_back(e.function + (e.text.empty() ? "" : ":" + e.text) +
                    (e.number ? ":" + std::to_string(e.number) : ""));
    return true;
  }
  std::vector<std::string> heard;
};

// Puts the figure, the animator and the recorder on one object, so events and poses from the
// animator reach components beside it. The tests share the states, clips and parameters of
// anim/Test.json, so a change to that asset's times or names can break several of them.
class AnimatorTest : public EngineTest {
protected:
  AnimatorTest() {
    auto* root = Make("Character");
    model = Make("Model", root);
    figure = model->AddComponent<eng::CharacterFigure>();
    animator = model->AddComponent<eng::Animator>();
    recorder = model->AddComponent<Recorder>();
    animator->SetController(
        eng::AssetRef<eng::AnimatorController>(engine.assets().Load<eng::AnimatorController>("anim/Test.json")));
  }
  std::string State(int layer = 0) const { return std::string(animator->GetCurrentStateInfo(layer).name); }
  // Names the state being blended into, so it only means something while a transition runs.
  std::string Next(int layer = 0) const { return std::string(animator->GetNextStateInfo(layer).name); }
  // The name must be a real pose channel, because the result of the lookup is used as an index
  // with no check. The value comes from the animator's own pose, which the tests refresh with
  // ApplyPose() before they read it.
  float Channel(const char* name) const {
    return animator->pose()[static_cast<std::size_t>(eng::FindPoseChannel(name))];
  }
  // Drives the animator directly, without the frame loop around it. At the default step, 30 steps
  // are half a second.
  void Steps(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) animator->Step(dt);
  }

  eng::SceneObject* model = nullptr;
  eng::CharacterFigure* figure = nullptr;
  eng::Animator* animator = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, ATriggerStartsItsTransitionOnceAndIsConsumed) {
  ASSERT_EQ(State(), "Idle");
  animator->SetTrigger("wave");
  // A trigger that is set but not yet taken reads as true through GetBool.
  EXPECT_TRUE(animator->GetBool("wave"));
  animator->Step(0.05f);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(Next(), "Wave");
  EXPECT_FALSE(animator->GetBool("wave")); // taken by the transition
  EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).duration, 0.1f, 1e-6);
  // This step alone is as long as the 0.1 s blend, so the transition has to be over after it.
  animator->Step(0.1f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(State(), "Wave");
  // The exit-time transition back to Idle starts once the clip has played.
  Steps(50);
  // Fifty steps are 0.83 s, which with the time spent in the blend is still short of Wave's 1 s.
  // The next ten add 0.17 s and carry it past the end, and the 20 after those leave 0.33 s for the
  // blend back.
  EXPECT_EQ(State(), "Wave");
  Steps(10);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(Next(), "Idle");
  Steps(20);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ATriggerSetDuringAFrameIsTakenInThatFrame) {
  animator->SetTrigger("wave"); // as a routine would, before the late phase
  // Goes through the whole frame loop instead of Step(), since the order inside a frame is what
  // matters here. One frame is shorter than the 0.1 s blend, so Wave is still the next state and
  // not yet the current one.
  RunFrames(1);
  EXPECT_EQ(Next(), "Wave");
}

// One row of the table: set changes the parameters on a fresh animator, and expected is the state
// of layer 0 half a second later.
struct ConditionCase {
  const char* name;
  std::function<void(eng::Animator&)> set;
  const char* expected;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, ParametersChooseTheState) {
  GetParam().set(*animator);
  // Half a second lets a blend finish, so State() gives the target. For the rows that expect Idle
  // it also shows that no transition starts late.
  Steps(30);
  EXPECT_EQ(State(), GetParam().expected);
}

// The float rows lie on both sides of the walking threshold, and the mood rows show that an
// integer has to match exactly. The last lambda turns each row's name into a test name, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"FastWalks", [](eng::Animator& a) { a.SetFloat("speed", 0.5f); }, "Walk"},
                      ConditionCase{"SlowStays", [](eng::Animator& a) { a.SetFloat("speed", 0.05f); }, "Idle"},
                      ConditionCase{"EqualMood", [](eng::Animator& a) { a.SetInteger("mood", 3); }, "Loopy"},
                      ConditionCase{"OtherMood", [](eng::Animator& a) { a.SetInteger("mood", 2); }, "Idle"},
                      ConditionCase{"UnknownNamesAreIgnored",
                                    [](eng::Animator& a) {
                                      a.SetTrigger("Wave"); // names are exact
                                      a.SetTrigger("");
                                      a.SetBool("jump", true);
                                    },
                                    "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AZeroDurationTransitionSwitchesAtOnce) {
  animator->SetInteger("mood", 3);
  // The step is kept far shorter than a blend such as Wave's 0.1 s, which would still be running
  // after it.
  animator->Step(0.01f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(State(), "Loopy");
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeEvenWhenAFrameStepsOverThem) {
  ASSERT_TRUE(animator->Play("Wave"));
  // Far enough for the first event, but short of the second one at 0.2 s.
  animator->Step(0.15f);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Hello:a"}));
  animator->Step(0.5f); // steps over 0.2
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Hello:a", "Hello:b:2"}));
  animator->Step(1.0f); // past the end: 0.9 fires, nothing after it
  // Wave has already ended, so this step shows that its events do not fire a second time
  // afterwards.
  animator->Step(1.0f);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Hello:a", "Hello:b:2", "Bye"}));
}

TEST_F(AnimatorTest, OneLongFrameFiresEveryEventInTimeOrder) {
  ASSERT_TRUE(animator->Play("Wave"));
  // Two seconds cover the whole 1 s clip in one step. Comparing the full list checks the order of
  // the events as well as their number.
  animator->Step(2.0f);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Hello:a", "Hello:b:2", "Bye"}));
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventOncePerPass) {
  ASSERT_TRUE(animator->Play("Loopy"));
  // A single step wraps around the 1 s loop twice, so the animator has to fire for each pass it
  // crosses and not just for the last one.
  animator->Step(2.6f); // passes at 0.5, 1.5 and 2.5
  EXPECT_EQ(recorder->heard.size(), 3u);
  // From 2.6 to 2.7 no event time is crossed, so the count must stand still.
  animator->Step(0.1f);
  EXPECT_EQ(recorder->heard.size(), 3u);
  Steps(60); // 2.7 -> 3.7: one more at 3.5
  EXPECT_EQ(recorder->heard.size(), 4u);
}

TEST_F(AnimatorTest, AnEventNobodyTakesIsReportedOnce) {
  // A disabled listener is not asked, which leaves Wave's events with nobody to take them.
  recorder->SetEnabled(false);
  ASSERT_TRUE(animator->Play("Wave"));
  animator->Step(2.0f);
  EXPECT_TRUE(log.Contains("nothing takes the animation event 'Hello' of 'anim/Wave.json'"));
  int reports = 0;
  // Each line that mentions 'Hello' adds one. Wave fires Hello twice, as a and as b, so a count of
  // 1 shows that the report is made once for the name and not once for each firing.
  for (const auto& line : log.Lines()) reports += line.text.find("'Hello'") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(AnimatorTest, StateInfoGivesTagLengthAndNormalisedTime) {
  EXPECT_TRUE(animator->HasParameter("wave"));
  EXPECT_FALSE(animator->HasParameter("Wave"));
  EXPECT_FALSE(animator->HasParameter(""));
  eng::AnimatorStateInfo idle = animator->GetCurrentStateInfo(0);
  EXPECT_EQ(idle.tag, "idle");
  EXPECT_FLOAT_EQ(idle.length, 2);
  EXPECT_TRUE(idle.loop);
  // With no transition running there is no next state, and the info says so through valid.
  EXPECT_FALSE(animator->GetNextStateInfo(0).valid);

  animator->Play("Wave");
  animator->Step(0.5f);
  // Normalised time is the share of the state's length: 0.5 s into a 1 s clip gives 0.5.
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1);

  // A speed parameter scales the length; at speed 0 the state never ends.
  animator->Play("Walk");
  // The length is the clip's length divided by the speed, so a 1 s clip at 0.5 lasts 2 s and at 0
  // lasts forever. No step comes between setting the parameter and asking, so the info has to use
  // the parameter's present value.
  animator->SetFloat("speed", 0.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2);
  animator->SetFloat("speed", 0);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).length, std::numeric_limits<float>::infinity());
  // A layer index the controller does not have gives an info that is not valid.
  EXPECT_FALSE(animator->GetCurrentStateInfo(5).valid);
}

TEST_F(AnimatorTest, AGestureKeyingOnlyTheArmsPlaysOverTheCurrentPosture) {
  animator->Play("Wave");
  animator->Step(0.25f);
  animator->ApplyPose();
  const float standingHip = Channel("hipHeight");
  const float wavingArm = Channel("rightArmRoll");
  EXPECT_FLOAT_EQ(standingHip, 1);
  EXPECT_GT(wavingArm, 120);
  EXPECT_GT(Channel("smile"), 0.9f);

  animator->SetInteger("sublayerIndex", 1); // sitting
  // A step of no length lets the new posture take hold while Wave stays at 0.25 s. That is why the
  // arm can be compared with its earlier value exactly.
  animator->Step(0.0f);
  animator->ApplyPose();
  EXPECT_FLOAT_EQ(Channel("hipHeight"), 0.58f);
  EXPECT_FLOAT_EQ(Channel("leftKnee"), 90);
  // Wave keys the arm, so its value wins over the sitting posture, while the hip and the knee,
  // which it does not key, follow the posture.
  EXPECT_FLOAT_EQ(Channel("rightArmRoll"), wavingArm);
  // The figure takes the pose.
  EXPECT_FLOAT_EQ(figure->pose.hipHeight, 0.58f);
}

TEST_F(AnimatorTest, AMaskedLayerDrivesOnlyItsChannelsWithItsWeight) {
  animator->SetTrigger("nod");
  animator->Step(0.1f);
  ASSERT_EQ(State(1), "NodMask");
  // The first step brought the layer into NodMask; this one moves the clip on to where the head is
  // pitched by 20.
  animator->Step(0.1f);
  animator->ApplyPose();
  EXPECT_FLOAT_EQ(Channel("headPitch"), 20);
  EXPECT_FLOAT_EQ(Channel("leftArmPitch"), 0); // keyed by the clip but outside the layer's mask
  animator->SetLayerWeight(1, 0.5f);
  // No step is needed after the weight changes, because the weight is applied when the pose is
  // built: half of 20 over a base of 0 gives 10.
  animator->ApplyPose();
  EXPECT_FLOAT_EQ(Channel("headPitch"), 10);
  // The clip ends and the layer goes back to its empty state.
  Steps(30);
  EXPECT_EQ(State(1), "Empty");
  animator->ApplyPose();
  // The layer still has a weight of 0.5, but its empty state adds nothing, so the head is back at
  // the base value.
  EXPECT_FLOAT_EQ(Channel("headPitch"), 0);
}

TEST_F(AnimatorTest, ABlendMixesTheTwoStates) {
  animator->Play("Wave");
  animator->Step(0.5f); // rightArmRoll 150 in Wave
  animator->ApplyPose();
  EXPECT_NEAR(Channel("rightArmRoll"), 150, 1e-3);
  Steps(40); // past the end: blending into Idle, whose rest value is 6
  // Stops the test if the blend is not running, because the bounds below only say something about
  // a mix. Forty steps add 0.67 s, which puts the time at 1.17 s, just after the clip's end.
  ASSERT_TRUE(animator->IsInTransition(0));
  animator->ApplyPose();
  // Only the two limits are checked, so the blend's length can change a little without breaking
  // the test.
  EXPECT_LT(Channel("rightArmRoll"), 150);
  EXPECT_GT(Channel("rightArmRoll"), 6);
}

TEST_F(AnimatorTest, TheFrameLoopPosesFiguresOnlyWhenTheWorldIsDrawn) {
  animator->Play("Wave");
  RunFrames(10);
  EXPECT_FLOAT_EQ(figure->pose.rightArmRoll, 6); // headless: no posing
  // From here on frames also write the pose to the figure, and a single one is enough to raise the
  // arm from its rest value of 6.
  engine.Module<eng::RenderWorld>().drawn = true;
  RunFrames(1);
  EXPECT_GT(figure->pose.rightArmRoll, 120);
}

TEST_F(AnimatorTest, TheHeadAimTurnsTheHeadTowardsItsTargetWithItsWeight) {
  auto* target = Make("Target");
  auto* rig = model->AddComponent<eng::HeadAimRig>();
  rig->target = eng::Ref<eng::SceneObject>(target);
  // The rig aims from the neck, at 0.86 of the figure's height. A target at that same height needs
  // no pitch, so the cases below test the yaw alone.
  const float neck = 0.86f * figure->height;
  target->transform().SetPosition({2, neck, 2}); // ahead and to the right
  struct Case {
    float weight;
    float yaw;
  };
  // Two to the right and two ahead is 45 degrees. The weight scales the turn, so 0.5 gives 22.5
  // and 0 leaves the head as the clip has it.
  for (const Case c : {Case{0, 0}, Case{1, 45}, Case{0.5f, 22.5f}}) {
    rig->weight = c.weight;
    animator->Play("Loopy");
    // The aim is worked out while the pose is applied, so the yaw can be read right after without
    // a step or a frame.
    animator->ApplyPose();
    EXPECT_NEAR(figure->pose.headYaw, c.yaw, 0.01f) << c.weight;
  }
  rig->weight = 1;
  target->transform().SetPosition({0, neck, -3}); // behind: as far as the neck turns
  animator->ApplyPose();
  // The sign is dropped because a target straight behind can be reached by turning either way.
  EXPECT_NEAR(std::abs(figure->pose.headYaw), rig->maxYaw, 1e-3);
  // Three down and three ahead is 45 degrees, more than the neck allows, so the pitch stops at
  // maxPitch. Positive pitch looks down.
  target->transform().SetPosition({0, neck - 3, 3}); // far below
  animator->ApplyPose();
  EXPECT_NEAR(figure->pose.headPitch, rig->maxPitch, 1e-3);
}

// One broken asset and the complaint it must cause. The error text holds the file name and the
// path of the field, so rewording a message in the loader means changing it here too.
struct BadAsset {
  const char* name;
  const char* json;
  const char* error; // the line the load logs
};

class AnimationAssetCheckTest : public EngineTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AnimationAssetCheckTest, NamesTheFileAndTheField) {
  // No file is opened: the context only lends its name, which is why each expected line starts
  // with bad.json.
  eng::LoadContext ctx("bad.json");
  engine.assets().FromJson(eng::Json::parse(GetParam().json), ctx);
  // Loading goes on to report through the context, so the test looks at its error count and the
  // log, not at what FromJson returns.
  EXPECT_GT(ctx.errors(), 0);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, GetParam().error)) << GetParam().error;
}

// The misspelt names, such as 'Wav', 'Idel', 'hed' and 'rightArmPich', are the point of their rows
// and must stay wrong. Indices in the paths count from 0, so keys[1] is the second key, and for a
// repeated name the error points at the later entry.
INSTANTIATE_TEST_SUITE_P(
    Checks, AnimationAssetCheckTest,
    ::testing::Values(
        BadAsset{"NoLength", R"({"type":"AnimationClip","length":0})",
                 "bad.json: error: length: a clip lasts more than 0 s, not 0"},
        BadAsset{"KeyPastTheEnd",
                 R"({"type":"AnimationClip","length":1,"keys":[{"time":0,"pose":{}},{"time":2,"pose":{}}]})",
                 "bad.json: error: keys[1].time: 2 is outside the clip (0 to 1 s)"},
        BadAsset{"KeysBackwards",
                 R"({"type":"AnimationClip","length":1,"keys":[{"time":0.5,"pose":{}},{"time":0.2,"pose":{}}]})",
                 "bad.json: error: keys[1].time: keys go forward in time: 0.2 does not follow 0.5"},
        BadAsset{"UnknownChannel",
                 R"({"type":"AnimationClip","length":1,"keys":[{"time":0,"pose":{"rightArmPich":3}}]})",
                 "bad.json: error: keys[0].pose: 'rightArmPich' is not a pose channel"},
        BadAsset{"EventWithoutMethod", R"({"type":"AnimationClip","length":1,"events":[{"time":0.5}]})",
                 "bad.json: error: events[0].function: an animation event names the method it calls"},
        BadAsset{"UnknownTarget",
                 R"({"type":"AnimatorController","layers":[{"states":[{"name":"Idle"}],
                     "transitions":[{"from":"Idle","to":"Wav"}]}]})",
                 "bad.json: error: layers[0].transitions[0].to: no state 'Wav'"},
        BadAsset{"UnknownSource",
                 R"({"type":"AnimatorController","layers":[{"states":[{"name":"Idle"}],
                     "transitions":[{"from":"Idel","to":"Idle"}]}]})",
                 "bad.json: error: layers[0].transitions[0].from: no state 'Idel' (or \"Any\")"},
        BadAsset{"UnknownParameter",
                 R"({"type":"AnimatorController","layers":[{"states":[{"name":"Idle"}],
                     "transitions":[{"from":"Any","to":"Idle","conditions":[{"parameter":"jump"}]}]}]})",
                 "bad.json: error: layers[0].transitions[0].conditions[0].parameter: no parameter 'jump'"},
        BadAsset{"ModeForAnotherType",
                 R"({"type":"AnimatorController","parameters":[{"name":"wave","type":"Trigger"}],
                     "layers":[{"states":[{"name":"Idle"}],
                     "transitions":[{"from":"Any","to":"Idle","conditions":[{"parameter":"wave","mode":"Greater"}]}]}]})",
                 "bad.json: error: layers[0].transitions[0].conditions[0].mode: 'Greater' does not suit the Trigger "
                 "parameter 'wave'"},
        BadAsset{"UnknownMask", R"({"type":"AnimatorController","layers":[{"mask":["hed"],"states":[{"name":"A"}]}]})",
                 "bad.json: error: layers[0].mask[0]: 'hed' is no pose channel or channel group"},
        BadAsset{"UnknownDefault",
                 R"({"type":"AnimatorController","layers":[{"defaultState":"B","states":[{"name":"A"}]}]})",
                 "bad.json: error: layers[0].defaultState: no state 'B'"},
        BadAsset{"SameNameTwice",
                 R"({"type":"AnimatorController","parameters":[{"name":"x"},{"name":"x"}],
                     "layers":[{"states":[{"name":"A"}]}]})",
                 "bad.json: error: parameters[1].name: parameter names are unique and not empty: 'x'"},
        BadAsset{"NoLayers", R"({"type":"AnimatorController"})",
                 "bad.json: error: a controller has at least one layer"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
