// The story checker (streamer-lint) on the shipped content and on broken
// copies of it, each in a temporary folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/levels/StorySetup.h"
#include "game/story/StoryChecker.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test breaks its own copy of the shipped content with Write or Replace and then calls Check,
// which returns only the error lines. Check also leaves every finding, warnings included, in
// `issues` and the graph text in `dot`. Both describe the latest Check, so a test that edits files
// again has to call it again before reading them.
class StoryCheckerTest : public ::testing::Test {
protected:
  StoryCheckerTest() {
    // Broken content makes the loaders log errors; with the console off they stay out of the test
    // output.
    eng::Log::SetConsoleEnabled(false);
    // The copy sits one level below the fresh folder, which is why the destructor removes the
    // parent path and not `dir` itself.
    dir = testing_support::FreshTestFolder("streamer_lint_") / "content";
    fs::copy(fs::path(STREAMER_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    // Only the configuration is prepared here. The engine is built inside Check, after the test
    // has made its edits.
    config.contentRoot = dir.string();
  }
  ~StoryCheckerTest() override { fs::remove_all(dir.parent_path()); }

  // A file that cannot be opened reads as an empty string; Replace then fails because it does not
  // find its text.
  std::string Read(const std::string& rel) const {
    std::ifstream in(dir / rel);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the next call reads it. No folder is created: the parent of `rel` must exist
  // in the copy.
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
  // Changes the first occurrence only, so `from` has to be long enough to pick out the intended
  // place.
  void Replace(const std::string& rel, const std::string& from, const std::string& to) const {
    std::string text = Read(rel);
    const auto at = text.find(from);
    // ASSERT_NE returns from Replace alone. The calling test goes on with the file unchanged, so
    // this failure explains those that follow it.
    ASSERT_NE(at, std::string::npos) << from;
    Write(rel, text.replace(at, from.size(), to));
  }

  // The error lines, without line and column (the position test checks those).
  std::vector<std::string> Check(bool fix = false) {
    // Each call has its own engine, so nothing held by the engine of an earlier Check stands in
    // for files edited since. It is declared before the checker and therefore outlives it.
    eng::Engine engine(config);
    game::StoryChecker checker(dir.string());
    // With `fix` set the checker also rewrites story files in `dir`, so a Read after this call
    // sees the repaired text.
    issues = checker.CheckAll(fix);
    dot = checker.Dot();
    std::vector<std::string> lines;
    for (const auto& i : issues)
      if (!i.warning) lines.push_back(Unplaced(i));
    return lines;
  }
  // Takes the issue by value, so clearing the position leaves the entry in `issues` intact for
  // tests that look at line and column.
  static std::string Unplaced(game::StoryIssue issue) {
    issue.at = {};
    return issue.Line();
  }
  // The checker is given `dir` as its root and prints full paths, so expected lines must start
  // with this and not with the relative path.
  std::string File(const char* rel) const { return (dir / rel).string(); }

  fs::path dir;
  eng::EngineConfig config;
  std::vector<game::StoryIssue> issues;
  std::string dot;
};

// The tests that compare the complete error list rely on this one: only while the shipped content
// has no errors does each reported line come from the test's own edit. Warnings do not fail it,
// since Check leaves them out.
TEST_F(StoryCheckerTest, ShippedContentIsClean) {
  EXPECT_EQ(Check(), std::vector<std::string>{});
  EXPECT_FALSE(game::StoryChecker::HasErrors(issues));
}

TEST_F(StoryCheckerTest, MisspelledCommandNamesFileStoryEventAndCommand) {
  Replace("stories/power_cut.json", "\"AddHappiness\"", "\"AddHapiness\"");
  // Comparing the whole list also shows that one misspelling gives one line, with no follow-up
  // errors about the command's parameters.
  EXPECT_EQ(Check(),
            std::vector<std::string>{File("stories/power_cut.json") +
                                     ": error: story 'power_cut' event 'blackout': unknown command 'AddHapiness'"});
  EXPECT_TRUE(game::StoryChecker::HasErrors(issues));
}

// Works in two passes because "act" appears twice in the file. At first the later pop-up hides the
// action event, so the faults of its commands stay unseen and 'empty', which only the action event
// leads to, counts as unreachable. Renaming the pop-up then brings the action event back.
TEST_F(StoryCheckerTest, ReportsEachKindOfFaultOnce) {
  const std::string story = R"({
    "type": "StoryData", "storyID": "faulty", "storyName": "Faulty", "initialEvent": "ask",
    "events": {
      "ask": { "type": "DialogEvent", "dialogID": "ask", "texts": ["?"],
        "responses": [ { "index": 0, "texts": ["go"], "isPositive": true,
          "nextActions": [ { "scriptable": "act", "resultStatusType": "OnBoth" },
                           { "scriptable": "gone", "resultStatusType": "OnBoth" } ] } ] },
      "act": { "type": "ResultActionEvent",
        "resultFunctions": [
          { "functionToCall": "SetHappiness", "parameters": [ { "parameterName": "amount", "description": "Single", "value": "0,5" } ] },
          { "functionToCall": "WaitWhile", "parameters": [ { "parameterName": "time", "description": "Single", "value": "1" } ] }
        ],
        "nextActions": [ { "scriptable": "empty", "resultStatusType": "OnBoth" } ] },
      "empty": { "type": "ResultPopupEvent", "texts": [] },
      "silent": { "type": "DialogEvent", "dialogID": "silent", "responses": [] },
      "act": { "type": "ResultPopupEvent", "texts": ["twice"] }
    }
  })";
  // No story setup lists this file; the checker finds it all the same.
  Write("stories/faulty.json", story);
  const std::string f = File("stories/faulty.json") + ": error: story 'faulty' event ";
  auto lines = Check();
  // Only `lines` is sorted, so `expected` has to be written in sorted order by hand; the order in
  // which the checker reports is left open.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected = {
      f + "'act': event id is used more than once",
      f + "'ask': next action names no event 'gone'",
      f + "'empty': event is unreachable from the initial event 'ask'",
      f + "'empty': result pop-up has no texts",
      f + "'silent': dialog has no responses",
      f + "'silent': event is unreachable from the initial event 'ask'",
  };
  // The later "act" (a result pop-up) is the one kept; rename it to see the
  // faults of the action event.
  EXPECT_EQ(lines, expected);

  // With the action event back, ask leads to act and act to empty, so the unreachable line for
  // 'empty' goes away. Nothing leads to 'spare', which gets such a line instead.
  Replace("stories/faulty.json", R"("act": { "type": "ResultPopupEvent", "texts": ["twice"] })",
          R"("spare": { "type": "ResultPopupEvent", "texts": ["spare"] })");
  lines = Check();
  std::sort(lines.begin(), lines.end());
  // One misnamed parameter gives two lines: `duration` is missing, and `time` matches nothing. The
  // value "0,5" fails because of its decimal comma.
  expected = {
      f + "'act': command 'SetHappiness': parameter 'amount': '0,5' is not a Single",
      f + "'act': command 'WaitWhile': parameter 'duration' (Single) is missing",
      f + "'act': command 'WaitWhile': parameter 'time' (Single) matches no parameter of the command",
      f + "'ask': next action names no event 'gone'",
      f + "'empty': result pop-up has no texts",
      f + "'silent': dialog has no responses",
      f + "'silent': event is unreachable from the initial event 'ask'",
      f + "'spare': event is unreachable from the initial event 'ask'",
  };
  EXPECT_EQ(lines, expected);
}

// "Hide" is not marked positive, so choosing it only brings the dialog back. The one way out is
// "Pay", which needs a watched video, and a player may decline that.
TEST_F(StoryCheckerTest, WarnsOfARecursiveDialogOnlyAVideoCanEnd) {
  Write("stories/trap.json", R"({
  "type": "StoryData", "storyID": "trap", "storyName": "Trap", "initialEvent": "door",
  "events": {
    "door": { "type": "DialogEvent", "dialogID": "door", "texts": ["Open?"], "isRecursive": true,
      "responses": [ { "index": 0, "texts": ["Hide"] }, { "index": 1, "texts": ["Pay"], "isPositive": true, "isRewarded": true } ] }
  }
})");
  EXPECT_EQ(Check(), std::vector<std::string>{}) << "a warning, not an error";
  const std::string expected = File("stories/trap.json") +
      ": warning: story 'trap' event 'door': recursive dialog ends only through a rewarded "
      "answer; a player who declines the video is stuck";
  // Searches among all findings instead of comparing the list, so warnings about shipped stories
  // do not break the test.
  EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [&](const auto& i) { return Unplaced(i) == expected; }));
}

// Makes four edits to one story: a blank story id, a surplus parameter, an emptied parameter list
// and a removed dialog id. The fix can settle all but the emptied list, for which it has a name
// but no value.
TEST_F(StoryCheckerTest, FixRefreshesParametersAndFillsBlankIds) {
  Replace("stories/first_stream.json", R"("storyID": "first_stream")", R"("storyID": "")");
  Replace("stories/first_stream.json",
          R"([ { "parameterName": "percentage", "description": "Single", "value": "20" } ])",
          R"([ { "parameterName": "percentage", "description": "Single", "value": "20" },
               { "parameterName": "old", "description": "Int32", "value": "1" } ])");
  Replace("stories/first_stream.json",
          R"([ { "parameterName": "duration", "description": "Single", "value": "1.5" } ])", "[]");
  Replace("stories/first_stream.json", R"("dialogID": "first_stream_intro",)", "");
  // Shows that the edits count as errors before the fix, so the shorter list below is the fix's
  // doing.
  EXPECT_FALSE(Check().empty());

  // The fix adds the missing `duration` with an empty value. That is still not a number, so one
  // error remains until an author fills it in; the returned lines describe the content after the
  // repair.
  EXPECT_EQ(Check(/*fix=*/true),
            std::vector<std::string>{"" + File("stories/first_stream.json") +
                                     ": error: story 'first_stream' event 'warm_up': command "
                                     "'WaitWhile': parameter 'duration': '' is not a Single"});
  const std::string fixed = Read("stories/first_stream.json");
  EXPECT_NE(fixed.find(R"("storyID": "first_stream")"), std::string::npos);
  // The removed id was "first_stream_intro". The fix cannot know that and fills in "intro", so a
  // blank id is repaired but not restored.
  EXPECT_NE(fixed.find(R"("dialogID": "intro")"), std::string::npos);
  EXPECT_NE(fixed.find(R"("value": "20")"), std::string::npos); // kept
  EXPECT_EQ(fixed.find("\"old\""), std::string::npos);          // dropped
  EXPECT_NE(fixed.find(R"("parameterName": "duration")"), std::string::npos);
  // Authors' key order is kept.
  EXPECT_LT(fixed.find("\"type\""), fixed.find("\"storyID\""));
  // Alphabetical order would be events, storyID, type, the exact reverse of what is expected, so a
  // writer that sorted its keys would fail both comparisons.
  EXPECT_LT(fixed.find("\"storyID\""), fixed.find("\"events\""));
}

// Gives values of the wrong JSON kind: a number as the initial event, as an event and as a command
// name, and the status 9. Running with `fix` on sends the repairing code over them too, and it has
// to report them without throwing.
TEST_F(StoryCheckerTest, MalformedValuesAreReportedNotFatal) {
  Write("stories/odd.json", R"({
    "type": "StoryData", "storyID": "odd", "storyName": "Odd", "initialEvent": 7,
    "events": {
      "a": 3,
      "b": { "type": "DialogEvent", "dialogID": "b", "texts": ["?"], "responses": [
        { "index": 0, "texts": ["x"], "isPositive": true,
          "nextActions": [ { "scriptable": "b", "resultStatusType": 9 } ] } ] },
      "c": { "type": "ResultActionEvent", "resultFunctions": [ { "functionToCall": 5, "parameters": [ { "value": 1 } ] } ] }
    }
  })");
  Check(/*fix=*/true);
  EXPECT_TRUE(game::StoryChecker::HasErrors(issues));
  // Looks in the full line of every finding, warnings included. For 'a' and 'c' only the story and
  // event prefix is asked for, so the wording of the message stays free.
  auto has = [&](const std::string& part) {
    return std::any_of(issues.begin(), issues.end(),
                       [&](const auto& i) { return i.Line().find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("story 'odd' event 'a': "));
  EXPECT_TRUE(has("story 'odd' event 'b': next action 'b' has an unknown status 9"));
  EXPECT_TRUE(has("story 'odd' event 'c': "));
  // The number 7 is not text, so it is reported in the same way as an initial event left blank.
  EXPECT_TRUE(has("story 'odd': initialEvent is blank"));
}

// What the game would refuse, or where it would sit for ever, fails the
// check, each with a line naming the file.
TEST_F(StoryCheckerTest, ReportsWhatTheGameWouldRefuseOrNeverFinish) {
  // Deliberately unfinished: each case appends the object of events and the closing brace of the
  // story.
  const std::string story =
      R"({ "type": "StoryData", "storyID": "x", "storyName": "X", "initialEvent": "a", "events": )";
  const std::string wait = R"({ "type": "ResultActionEvent", "resultFunctions": [ { "functionToCall": "WaitWhile",
      "parameters": [ { "parameterName": "duration", "description": "Single", "value": "1e30" } ] } ] })";
  // With `inSetup` set only the first entry of `files` is added to the setup, so the order matters
  // there. Further files are written but reached only through what the first one names.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // written into the content copy
    std::string expected;                                   // part of an error line
    bool inSetup = false;                                   // the first file joins the story setup
  };
  // The index in "stories[8]" depends on the shipped setup. The new entry is appended, so it is
  // the ninth and the setup holds eight stories, 0 to 7. Adding or removing a shipped story
  // changes this number.
  const Case cases[] = {
      {"binary garbage in the setup",
       {{"stories/garbage.json", "\x89PNG\r\n\x1a\n\x01\xff"}},
       "stories/garbage.json: error: not valid JSON",
       true},
      {"a list in the setup",
       {{"stories/list.json", "[]"}},
       "story_setups/default.json: error: stories[8]: the story \"stories/list.json\" cannot be loaded and is left out "
       "of the setup",
       true},
      {"an unknown event type",
       {{"stories/list.json", story + R"({ "a": { "type": "TeleportEvent" } } })"}},
       "unknown data asset type 'TeleportEvent'"},
      {"an empty setup", {{"story_setups/empty.json", ""}}, "story_setups/empty.json: error: not valid JSON"},
      {"a template that includes itself",
       {{"ui/Loop.json", R"({ "name": "Loop", "children": [ { "template": "ui/Again.json" } ] })"},
        {"ui/Again.json", R"({ "name": "Again", "template": "ui/Loop.json" })"}},
       "ui/Loop.json: error: the template includes itself: ui/Loop.json -> ui/Again.json -> ui/Loop.json"},
      {"comments that name their own story",
       {{"stories/list.json",
         story + R"({ "a": { "type": "ResultActionEvent", "specificComments": "stories/list.json" } } })"}},
       "the asset needs itself while it loads: stories/list.json -> stories/list.json"},
      {"nesting 100000 deep",
       {{"stories/list.json", story + std::string(100000, '[') + std::string(100000, ']') + "}"}},
       "stories/list.json: error: nests objects and lists more than 200 deep"},
      {"a wait of 1e30 seconds",
       {{"stories/list.json", story + R"({ "a": )" + wait + "} }"}},
       "stories/list.json: error: 'duration' is 1e+30 s; a duration over 3600 s only stalls the game"},
      {"a menu that appears over 1e30 seconds",
       {{"ui/Slow.json",
         R"({ "name": "Slow", "components": [ { "type": "FadePanelExtension", "appearDuration": 1e30 } ] })"}},
       "ui/Slow.json: error: 'appearDuration' is 1e+30 s"},
      {"an event that fires itself",
       {{"stories/list.json", story + R"({ "a": { "type": "ResultActionEvent", "nextActions": [
            { "scriptable": "a", "resultStatusType": "OnBoth" } ] } } })"}},
       "event 'a': event never ends: its next actions loop back to it with no way out"},
      {"a recursive dialog with only negative answers",
       {{"stories/list.json", story + R"({ "a": { "type": "DialogEvent", "dialogID": "a", "texts": ["?"],
            "isRecursive": true, "responses": [ { "index": 0, "texts": ["No"], "isPositive": false } ] } } })"}},
       "event 'a': recursive dialog never ends"},
  };
  // The cases share one content copy, so each must leave it as it found it or its fault would show
  // up in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string setup = Read("story_setups/default.json");
    // Puts the new path before the first "]" in the file, which has to be the one closing the list
    // of stories.
    if (c.inSetup) Replace("story_setups/default.json", "]", ", \"" + c.files[0].first + "\" ]");
    for (const auto& [file, text] : c.files) Write(file, text);
    const auto lines = Check();
    // One fault may give several lines, so a single match is enough. EXPECT and not ASSERT,
    // because the clean-up below must run after a failed case too.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(c.expected) != std::string::npos;
    })) << testing::PrintToString(lines);
    // Deletes whatever the case wrote, so a case must use file names that the shipped content does
    // not have.
    for (const auto& [file, text] : c.files) fs::remove(dir / file);
    Write("story_setups/default.json", setup);
  }
}

// A story file that is no story: every line the game logs when the setup's
// turn comes to it, the checker gives, in the same words.
TEST_F(StoryCheckerTest, SaysWhatTheGameSaysOfAStoryItCannotLoad) {
  // Three ways of being valid JSON but no story: a list around an object, an object of another
  // type and an empty list.
  for (const char* text : {"[ { \"type\": \"StoryData\" } ]", "{ \"type\": \"CommentData\" }", "[]"}) {
    SCOPED_TRACE(text);
    const std::string setup = Read("story_setups/default.json");
    Replace("story_setups/default.json", "]", ", \"stories/other.json\" ]");
    Write("stories/other.json", text);
    std::vector<std::string> game;
    {
      // The scope ends the game's engine and its log capture before Check builds another engine.
      eng::Engine engine(config);
      eng::LogCapture capture;
      auto stories = engine.assets().Load<game::StorySetup>("story_setups/default.json");
      ASSERT_TRUE(stories);
      // The story was appended to the setup, so it has the last index.
      EXPECT_FALSE(stories->LoadStory(stories->Stories().size() - 1));
      for (const auto& line : capture.Lines())
        if (line.level == eng::LogLevel::Error) game.push_back(line.text);
    }
    // Fixing the number at two keeps the loop below from passing on an empty list.
    ASSERT_EQ(game.size(), 2u) << testing::PrintToString(game);
    const auto lines = Check();
    // The game names files relative to the content root and the checker by full path, so the root
    // is put in front before comparing.
    for (const auto& line : game)
      EXPECT_NE(std::find(lines.begin(), lines.end(), dir.string() + "/" + line), lines.end())
          << line << " in " << testing::PrintToString(lines);
    fs::remove(dir / "stories/other.json");
    Write("story_setups/default.json", setup);
  }
}

// power_cut.json stays in the folder though no setup names it now. That alone is no error, as the
// complete list shows.
TEST_F(StoryCheckerTest, SetupNamingAMissingStory) {
  Replace("story_setups/default.json", "stories/power_cut.json", "stories/power_out.json");
  EXPECT_EQ(Check(),
            std::vector<std::string>{File("story_setups/default.json") +
                                     ": error: story setup 'default': no story file 'stories/power_out.json'"});
}

// Editors jump to FILE:LINE:COLUMN; columns count characters, not bytes.
TEST_F(StoryCheckerTest, FindingsCarryLineAndColumnAsTextAndJson) {
  Write("stories/placed.json",
        "{\n"
        "  \"type\": \"StoryData\", \"storyID\": \"placed\", \"storyName\": \"P\", "
        "\"initialEvent\": \"go\",\n"
        "  \"events\": {\n"
        "    \"go\": { \"type\": \"ResultActionEvent\", \"resultFunctions\": [\n"
        "      { \"functionToCall\": \"Nope\", \"parameters\": [] } ] },\n"
        "    \"ü\": 1, \"été/x\": { \"type\": \"ResultPopupEvent\", \"texts\": [\"!\"] }\n"
        "  }\n"
        "}\n");
  Write("stories/broken.json", "{ \"type\": \"StoryData\",\n  \"storyID\": }\n");
  Check();
  std::vector<std::string> lines;
  // Takes the lines from `issues`, since those returned by Check have lost their positions.
  for (const auto& i : issues)
    if (i.file.find("placed") != std::string::npos || i.file.find("broken") != std::string::npos)
      lines.push_back(i.Line());
  // The sort is by text, not by number, so ":6:13" comes before ":6:5".
  std::sort(lines.begin(), lines.end());
  const std::string placed = File("stories/placed.json");
  const std::string broken = File("stories/broken.json");
  // The part after "not valid JSON: " is the JSON library's own message and can change with the
  // library.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                broken +
                    ":2:14: error: not valid JSON: [json.exception.parse_error.101] parse error at line "
                    "2, column 14: syntax error while parsing value - unexpected '}'; expected '[', '{', "
                    "or a literal",
                placed + ":5:7: error: story 'placed' event 'go': unknown command 'Nope'",
                placed +
                    ":6:13: error: story 'placed' event 'été/x': event is unreachable from the "
                    "initial event 'go'",
                placed + ":6:5: error: story 'placed' event 'ü': a data asset needs a \"type\"",
            }));

  const auto json = nlohmann::json::parse(
      std::find_if(issues.begin(), issues.end(), [](const auto& i) { return i.eventId == "go"; })->Json());
  // Both sides are parsed, so key order and spacing of the output do not matter.
  EXPECT_EQ(json, nlohmann::json::parse(R"({"file": ")" + placed + R"(", "line": 5, "column": 7,
      "severity": "error", "story": "placed", "event": "go", "message": "unknown command 'Nope'"})"));
}

TEST_F(StoryCheckerTest, GraphHasEventsAndLabelledNextActions) {
  Check();
  EXPECT_NE(dot.find("digraph stories {"), std::string::npos);
  // Node names carry the story id, which keeps equal event ids of two stories apart. In these raw
  // strings \n is a backslash and an n, which Graphviz turns into a line break in the label.
  EXPECT_NE(dot.find(R"("power_cut/blackout" [label="blackout\naction\n)"), std::string::npos);
  EXPECT_NE(dot.find(R"(shape=ellipse, peripheries=2, style=filled, fillcolor="#d3f2d3"];)"), std::string::npos);
  EXPECT_NE(
      dot.find(
          R"("power_cut/blackout" -> "power_cut/lights_out" [label="OnBoth", color="#24292f", fontcolor="#24292f"];)"),
      std::string::npos);
  // A dialog's next actions belong to an answer, so the label names the answer before the status.
  // An action event's edge, as above, shows the status alone.
  EXPECT_NE(
      dot.find(
          R"("pizza_courier/doorbell" -> "pizza_courier/chat_bored" [label="answer 0: OnBoth", color="#24292f", fontcolor="#24292f"];)"),
      std::string::npos);
  // The edge colour follows the status: OnPositive differs from the OnBoth edges above.
  EXPECT_NE(
      dot.find(
          R"("pizza_courier/doorbell" -> "pizza_courier/chat_loves_it" [label="answer 1: OnPositive", color="#1a7f37", fontcolor="#1a7f37"];)"),
      std::string::npos);
}

} // namespace
