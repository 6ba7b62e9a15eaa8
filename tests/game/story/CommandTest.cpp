// Binding authored calls to commands, converting their texts, the authoring
// operations on parameter lists, and the stream commands' arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StoryFixture.h"
#include "game/story/CommandTable.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultFunction.h"

using game::ConvertParam;
using game::FunctionParam;
using game::ParamType;
using game::ParamValue;
using game::ResultFunction;

namespace {

// A command of every parameter type, for binding tests only.
eng::Task AllTypes(game::CommandContext, bool, std::string, int, double) { co_return; }
// Registered while globals are initialised, so the command is in the table before a test runs.
// Names pair with the template types by position: flag is the bool, ratio the double. Label and
// count carry defaults; flag and ratio have none, which the authoring tests rely on.
const bool testCommandsAdded = game::CommandTable::Get().Add(game::MakeCommand<bool, std::string, int, double>(
    "TestAllTypes", {{{"flag"}, {"label", "none"}, {"count", "3"}, {"ratio"}}}, &AllTypes));

// Builds a parameter the way authored data holds it: the value is still text, and the type is a
// tag such as "Single" kept in the description. Binding matches on both name and tag.
FunctionParam P(const char* name, const char* tag, const char* value) {
  FunctionParam p;
  p.parameterName = name;
  p.description = tag;
  p.value = value;
  return p;
}

// ---- Conversion ------------------------------------------------------------------

struct Conversion {
  ParamType type;
  const char* text;
  // An empty optional means the text must be refused, not turned into a default.
  std::optional<ParamValue> expected;
};

class ConvertTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConvertTest, InvariantText) {
  const auto& c = GetParam();
  EXPECT_EQ(ConvertParam(c.type, c.text), c.expected) << c.text;
}

// Numbers use a decimal point whatever the locale, so "0,5" is refused. Nothing is rounded or cut
// to fit: "7.5" is no Int32, and 99999999999 is above the limit of 2147483647. Booleans are words
// in either case, not digits, and strings pass unchanged, spaces and emptiness included.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertTest,
    ::testing::Values(
        Conversion{ParamType::Boolean, "True", ParamValue(true)},
        Conversion{ParamType::Boolean, "TRUE", ParamValue(true)},
        Conversion{ParamType::Boolean, "false", ParamValue(false)}, Conversion{ParamType::Boolean, "1", std::nullopt},
        Conversion{ParamType::Boolean, "0", std::nullopt}, Conversion{ParamType::Boolean, "", std::nullopt},
        Conversion{ParamType::Single, "0.5", ParamValue(0.5f)}, Conversion{ParamType::Single, "-2", ParamValue(-2.0f)},
        Conversion{ParamType::Single, "0,5", std::nullopt}, Conversion{ParamType::Single, "nan", std::nullopt},
        Conversion{ParamType::Single, "1e40", std::nullopt}, // beyond a float
        Conversion{ParamType::Single, "", std::nullopt}, Conversion{ParamType::Double, "0.25", ParamValue(0.25)},
        Conversion{ParamType::Double, "1,5", std::nullopt}, Conversion{ParamType::Int32, "7", ParamValue(7)},
        Conversion{ParamType::Int32, "7.5", std::nullopt}, Conversion{ParamType::Int32, "99999999999", std::nullopt},
        Conversion{ParamType::String, "", ParamValue(std::string())},
        Conversion{ParamType::String, " as is ", ParamValue(std::string(" as is "))}));

// ---- Binding ---------------------------------------------------------------------

struct Binding {
  // Becomes part of the generated test name, so it must be unique in the table and free of spaces
  // and punctuation.
  const char* name;
  const char* command;
  std::vector<FunctionParam> params;
  std::vector<ParamValue> args;    ///< what bound, in declaration order
  std::vector<std::string> errors; ///< empty: the call runs
};

class BindTest : public ::testing::TestWithParam<Binding> {};

TEST_P(BindTest, ByNameAndTag) {
  const auto& b = GetParam();
  ResultFunction fn{b.command, b.params};
  auto call = fn.Bind();
  // A failed call can still carry arguments. In BooleanOne the flag is refused but the other three
  // values bind, so args is shorter than the declaration and its positions shift. Check ok()
  // before using them.
  EXPECT_EQ(call.args, b.args);
  EXPECT_EQ(call.errors, b.errors);
  EXPECT_EQ(call.ok(), b.errors.empty());
}

// Binding follows the declared order: EveryTypeInAnyOrder is authored as ratio, count, label, flag
// and comes out as flag, label, count, ratio. A wrong tag is not converted but reported as a
// missing parameter. Too many parameters give an error about the count, while too few are named
// one by one.
INSTANTIATE_TEST_SUITE_P(
    Calls, BindTest,
    ::testing::Values(
        Binding{"Single", "SetHappiness", {P("amount", "Single", "0.5")}, {ParamValue(0.5f)}, {}},
        Binding{"EveryTypeInAnyOrder",
                "TestAllTypes",
                {P("ratio", "Double", "0.125"), P("count", "Int32", "2"), P("label", "String", "hi"),
                 P("flag", "Boolean", "TRUE")},
                {ParamValue(true), ParamValue(std::string("hi")), ParamValue(2), ParamValue(0.125)},
                {}},
        Binding{"DecimalComma",
                "SetHappiness",
                {P("amount", "Single", "0,5")},
                {},
                {"parameter 'amount': '0,5' is not a Single"}},
        Binding{
            "BooleanOne",
            "TestAllTypes",
            {P("flag", "Boolean", "1"), P("label", "String", ""), P("count", "Int32", "1"), P("ratio", "Double", "1")},
            {ParamValue(std::string()), ParamValue(1), ParamValue(1.0)},
            {"parameter 'flag': '1' is not a Boolean"}},
        // The first of two equal parameters binds; the second is one too many.
        Binding{"Duplicate",
                "AddHappiness",
                {P("amount", "Single", "0.1"), P("amount", "Single", "0.7")},
                {ParamValue(0.1f)},
                {"2 parameters given, the command declares 1"}},
        Binding{"Missing", "AddHappiness", {}, {}, {"parameter 'amount' (Single) is missing"}},
        Binding{
            "WrongTag", "AddHappiness", {P("amount", "Double", "0.1")}, {}, {"parameter 'amount' (Single) is missing"}},
        Binding{"NoParameters", "ResetSpecificComments", {}, {}, {}},
        Binding{"UnknownCommand", "AddHapiness", {P("amount", "Single", "0.1")}, {}, {"unknown command 'AddHapiness'"}},
        Binding{"CaseSensitiveName", "addhappiness", {}, {}, {"unknown command 'addhappiness'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Authoring operations -----------------------------------------------------------

TEST(Authoring, GetAllFunctionsListsTheCommandTable) {
  const auto names = ResultFunction::GetAllFunctions();
  // Looks for names instead of comparing the whole list, because the table also holds the test
  // command registered above.
  for (const char* name : {"AddHappiness", "SetHappiness", "AddWatcherPleasure", "SetWatcherPleasure", "AddFollower",
                           "IncreaseWatcherCount", "DecreaseWatcherCount", "WaitWhile", "ResetSpecificComments"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(Authoring, UpdateAllParamsRebuildsWithDefaults) {
  ResultFunction fn{"TestAllTypes", {P("flag", "Boolean", "True")}};
  // Rebuilds the list from the declaration and drops authored values: the flag's "True" is lost
  // and becomes empty, since flag declares no default.
  fn.UpdateAllParams();
  ASSERT_EQ(fn.parameters.size(), 4u);
  EXPECT_EQ(fn.parameters[0].value, "");
  EXPECT_EQ(fn.parameters[1].value, "none");
  EXPECT_EQ(fn.parameters[2].description, "Int32");
  EXPECT_EQ(fn.parameters[2].value, "3");
  EXPECT_EQ(fn.parameters[3].methodToCall, "TestAllTypes");
}

TEST(Authoring, GetAllParametersKeepsMatchingValuesOnly) {
  // The first count matches by name and tag and keeps its 9; the second is dropped as a duplicate.
  // Flag is tagged String where the command declares Boolean, so its "x" is discarded, and stale
  // is not declared at all.
  ResultFunction fn{
      "TestAllTypes",
      {P("count", "Int32", "9"), P("flag", "String", "x"), P("stale", "Single", "1"), P("count", "Int32", "8")}};
  fn.GetAllParameters();
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& p : fn.parameters) got.push_back({p.parameterName + ":" + p.description, p.value});
  // Kept parameters come first, then the fresh ones in declaration order. That is why count stands
  // ahead of flag here although it is declared third.
  EXPECT_EQ(got,
            (std::vector<std::pair<std::string, std::string>>{
                {"count:Int32", "9"}, {"flag:Boolean", ""}, {"label:String", "none"}, {"ratio:Double", ""}}));
  EXPECT_TRUE(fn.Bind().errors.size() == 2u); // the fresh flag and ratio are still empty
}

TEST(Authoring, GetAllParametersLeavesUnknownCommandsAlone) {
  ResultFunction fn{"NoSuchCommand", {P("a", "Single", "1")}};
  // With no declaration to compare against, the authored list is kept, so a mistyped command name
  // does not cost the author the values.
  fn.GetAllParameters();
  EXPECT_EQ(fn.parameters.size(), 1u);
}

TEST(Authoring, ShouldShowError) {
  FunctionParam good("amount", ParamType::Single, "AddHappiness", "0.5");
  EXPECT_FALSE(good.ShouldShowError());
  FunctionParam comma("amount", ParamType::Single, "AddHappiness", "0,5");
  EXPECT_TRUE(comma.ShouldShowError());
  FunctionParam unknown("amount", ParamType::Single, "AddHapiness", "0.5");
  // A value that converts well is still an error when its command is unknown or empty.
  EXPECT_TRUE(unknown.ShouldShowError());
  FunctionParam noCommand("amount", ParamType::Single, "", "0.5");
  EXPECT_TRUE(noCommand.ShouldShowError());
}

TEST(Delays, WholeMillisecondsInFloatArithmeticTruncated) {
  struct Case {
    float seconds;
    int ms;
  };
  // 0.01, 0.29 and 0.57 s would give 9, 289 and 569 ms if widened to double first.
  const Case cases[] = {{0.0009f, 0},        {0.0105f, 10}, {2.0f, 2000},
                        {1.9999f, 1999},     {0.01f, 10},   {0.29f, 290},
                        {0.57f, 570},        {-1.0f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
                        {3.0e9f, 2147483647}};
  // Fractions are cut, not rounded: 0.0105 s is 10.5 ms and gives 10, and 1.9999 s gives 1999.
  // Negative and NaN delays give 0, and 3.0e9 s is held at the largest int instead of overflowing.
  for (const Case& c : cases) EXPECT_EQ(game::CommandContext::DelayMs(c.seconds), c.ms) << c.seconds;
}

// ---- The stream commands --------------------------------------------------------------

// Calls a command from a routine of the runner, as the runner does, so the
// runner owns its task.
eng::Routine CRInvoke(game::CommandContext ctx, std::vector<ParamValue> args, eng::Task* out) {
  *out = game::CommandTable::Get().Find(ctx.command)->invoke(ctx, std::move(args));
  // Makes this function a coroutine; it ends as soon as the command has been started, without
  // waiting for the task.
  co_return;
}

class StreamCommand : public story_tests::StoryFixture {
protected:
  StreamCommand() { StartServices({"story/answers.json"}); }
  eng::Task Run(const char* command, std::vector<ParamValue> args) {
    eng::Task task;
    // The routine writes through a pointer to the local task, so it has to reach that line before
    // StartRoutine returns. The tests depend on this too, as they check results straight after
    // Run.
    runner->StartRoutine(CRInvoke({runner, "test", "event", command}, std::move(args), &task));
    return task;
  }
  // An action event whose scripted lines are the test comments.
  std::shared_ptr<game::ResultActionEvent> ActionWithComments(std::vector<ResultFunction> functions) {
    auto action = std::make_shared<game::ResultActionEvent>();
    action->specificComments = eng::AssetRef<game::SpecificCommentsData>(
        "story/comments.json", engine.assets().Load<game::SpecificCommentsData>("story/comments.json"));
    action->resultFunctions = std::move(functions);
    return action;
  }
};

TEST_F(StreamCommand, WatcherCountPercentagesUseAFloatFactor) {
  StreamData().SetWatcherCount(200);
  Run("IncreaseWatcherCount", {ParamValue(10.0f)});
  // The float factor for 10 percent is about 0.099999994, so 200 grows by 19.9999988. The
  // tolerance is tight enough to tell this from an exact 220.
  EXPECT_NEAR(StreamData().watcherCount(), 219.9999988, 1e-7);
  Run("DecreaseWatcherCount", {ParamValue(10.0f)});
  // The decrease applies to the raised count, which is why it lands near 198 and not back at 200.
  EXPECT_NEAR(StreamData().watcherCount(), 198.0000002, 1e-7);
}

struct Logged {
  const char* command;
  ParamValue amount;
  const char* line;
  // True when the task is complete as soon as the command was started; false for the setters,
  // which wait before finishing.
  bool instant;
};

// Adds the parameter to the existing fixture through WithParamInterface, so the plain
// StreamCommand tests need none.
class StreamCommandLog : public StreamCommand, public ::testing::WithParamInterface<Logged> {};

TEST_P(StreamCommandLog, LogsLiteralAndValue) {
  const auto& c = GetParam();
  auto task = Run(c.command, {c.amount});
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, c.line));
  EXPECT_EQ(task.IsCompleted(), c.instant);
  RunFrames(2); // the 10 ms wait of the setters
  EXPECT_TRUE(task.IsCompleted());
}

// The log shows the amount as given, not as stored: SetHappiness logs 1.5 although the value is
// clamped to 1, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Commands, StreamCommandLog,
    ::testing::Values(Logged{"AddHappiness", ParamValue(0.1f), "Happiness Added 0.1", true},
                      Logged{"SetHappiness", ParamValue(1.5f), "Happiness Set To: 1.5", false},
                      Logged{"AddWatcherPleasure", ParamValue(-0.25f), "Watcher Pleasure Added -0.25", true},
                      Logged{"SetWatcherPleasure", ParamValue(0.75f), "Watcher Pleasure Set To: 0.75", false},
                      Logged{"AddFollower", ParamValue(12), "Follower Added 12", true}));

TEST_F(StreamCommand, SettersClampAndAddFollowerAdds) {
  Run("SetHappiness", {ParamValue(1.5f)});
  EXPECT_EQ(StreamData().happinessValue(), 1.0f);
  Run("AddWatcherPleasure", {ParamValue(-3.0f)});
  EXPECT_EQ(StreamData().watcherPleasure(), 0.0f);
  Data()->SetFollowerCount(40);
  Run("AddFollower", {ParamValue(2)});
  EXPECT_EQ(Data()->FollowerCount(), 42);
}

TEST_F(StreamCommand, WaitWhileWaitsScaledSeconds) {
  auto task = Run("WaitWhile", {ParamValue(0.5f)});
  // Stops short of the half second; the next step takes the total to 0.55 s, past it.
  RunFor(0.45);
  EXPECT_FALSE(task.IsCompleted());
  RunFor(0.1);
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(StreamCommand, ResetSpecificCommentsSwitchesThemOff) {
  int raised = 0;
  stream->OnSpecificCommentsSet.Subscribe([&] { ++raised; });
  Run("ResetSpecificComments", {});
  EXPECT_EQ(raised, 0); // none assigned: nothing happens
  auto comments = std::make_shared<game::SpecificCommentsData>();
  comments->SetEffectRate(0.5f);
  stream->SetSpecificComments(comments);
  Run("ResetSpecificComments", {});
  // Switching off sets the rate to -1 on the assigned comments and leaves them assigned, so the
  // pointer check below still holds.
  EXPECT_EQ(comments->EffectRate(), -1.0f);
  EXPECT_EQ(stream->SpecificComments(), comments);
  // The assignment and the reset that followed it; the first reset had nothing to act on and
  // raised nothing.
  EXPECT_EQ(raised, 2);
}

TEST_F(StreamCommand, RunnerKeepsTheAppliedEventsComments) {
  auto story = Story("story/answers.json");
  auto action = ActionWithComments({ResultFunction{"AddHappiness", {P("amount", "Single", "0.1")}}});
  events->RaiseOnEvent(events->OnEvent(*action));
  // Compares addresses: the runner holds the event's own comments object, not a copy.
  // FireSpecificComments later takes its lines from there.
  EXPECT_EQ(runner->SpecificComments().get(), action->specificComments.get());
}

// The runner owns the commands it starts: destroyed while one waits (the
// game scene unloads), the command never resumes to act on the stream.
TEST_F(StreamCommand, ACommandOfADestroyedRunnerNeverResumes) {
  auto action = ActionWithComments({ResultFunction{
      "FireSpecificComments",
      {P("waitWhileWalking", "Boolean", "False"), P("preDelay", "Single", "1"), P("effectRate", "Single", "0.5")}}});
  events->RaiseOnEvent(events->OnEvent(*action));
  RunFor(0.5);
  // Destroyed at 0.5 s, halfway through the 1 s preDelay. The immediate form is used so that no
  // further frame can run the command first.
  eng::DestroyImmediate(static_cast<eng::Component*>(runner));
  // Runs on to 1.5 s, well past the moment when the command would have put comments in the chat.
  RunFor(1.0);
  EXPECT_FALSE(stream->SpecificComments());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// The chat gets a copy of the event's lines at the story's rate, after the
// delay; the authored lines keep no rate for the next story.
TEST_F(StreamCommand, FireSpecificCommentsPutsTheEventsLinesInTheChat) {
  // No event has been applied yet, so the runner has no lines to show. The arguments are the
  // walking flag, the delay in seconds and the rate.
  auto unset = Run("FireSpecificComments", {ParamValue(false), ParamValue(0.f), ParamValue(0.5f)});
  RunFrames(1);
  EXPECT_TRUE(unset.IsCompleted()) << "no event lines: nothing to show, and the story goes on";
  EXPECT_FALSE(stream->SpecificComments());
  EXPECT_TRUE(log.Contains("Story 'test' event 'event': FireSpecificComments without specificComments"));

  auto action = ActionWithComments({ResultFunction{"AddHappiness", {P("amount", "Single", "0.1")}}});
  const auto& comments = action->specificComments;
  // Applying the event gives the runner the lines that the next Run uses; the event's own command
  // only adds happiness.
  events->RaiseOnEvent(events->OnEvent(*action));
  auto task = Run("FireSpecificComments", {ParamValue(false), ParamValue(1.f), ParamValue(0.25f)});
  // Checks both sides of the 1 s delay: nothing at 0.9 s, the lines in place by 1.1 s.
  RunFor(0.9);
  EXPECT_FALSE(stream->SpecificComments());
  RunFor(0.2);
  EXPECT_TRUE(task.IsCompleted());
  ASSERT_TRUE(stream->SpecificComments());
  EXPECT_EQ(stream->SpecificComments()->comments, comments->comments);
  EXPECT_EQ(stream->SpecificComments()->EffectRate(), 0.25f);
  // Equal lines in a different object: the rate of 0.25 is set on the copy, so the shared asset
  // stays as authored.
  EXPECT_NE(stream->SpecificComments().get(), comments.get());
}

} // namespace
