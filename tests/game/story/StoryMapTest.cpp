// What a story can end with, worked out from its graph without playing it.
#include <gtest/gtest.h>

#include "game/story/StoryData.h"
#include "game/story/StoryMap.h"
#include "game/story/StoryMapDot.h"
#include "game/story/StoryMapSvg.h"
#include "support/EngineTest.h"

namespace {

using game::StoryMap;

// Small stories written as JSON text pass through the engine's asset loader, become a StoryMap,
// and are then checked for outcomes, reachable events and edges, or drawn as DOT and SVG. Dialog,
// Action and Result each write one named entry of the events object, and Answer and Next write the
// pieces nested inside them, so a case joins them with commas. The later tests feed in coverage,
// either built by hand or read from a report, to see which parts count as played. The last one
// swaps the drawing program to check the error texts.
class StoryMapTest : public testing_support::EngineTest {
protected:
  // Takes the inside of the events object without its braces. The initial event is fixed as
  // "start", so each case has to define an event of that name. Malformed text makes the parse
  // throw before the loader sees it.
  StoryMap Graph(const std::string& events) {
    const auto json = nlohmann::json::parse(R"({"type": "StoryData", "storyID": "s", "initialEvent": "start",
                                                "events": {)" +
                                            events + "}}");
    eng::LoadContext ctx("s.json");
    story = std::dynamic_pointer_cast<game::StoryData>(engine.assets().FromJson(json, ctx));
    EXPECT_TRUE(story) << events;
    return StoryMap::Of(*story);
  }
  // Keeps the story of the latest Graph call alive after that call returns; the next call replaces
  // it.
  std::shared_ptr<game::StoryData> story;
};

// A dialog "start" and friends, written short: answers as JSON.
std::string Dialog(const std::string& id, const std::string& answers, bool recursive = false) {
  return "\"" + id + R"(": {"type": "DialogEvent", "texts": ["?"], "isRecursive": )" + (recursive ? "true" : "false") +
      R"(, "responses": [)" + answers + "]}";
}
// Without next actions the answer's own sign is the outcome, so Answer(0, true) alone lets a
// dialog end positively.
std::string Answer(int index, bool positive, const std::string& next = "") {
  return R"({"index": )" + std::to_string(index) + R"(, "texts": ["a"], "isPositive": )" +
      (positive ? "true" : "false") + R"(, "nextActions": [)" + next + "]}";
}
// The status says after which outcome the entry runs; the default, OnBoth, does not depend on one.
std::string Next(const std::string& to, const char* status = "OnBoth") {
  return R"({"scriptable": ")" + to + R"(", "resultStatusType": ")" + status + "\"}";
}
// The list of result functions stays empty, so the outcome comes from the next actions alone.
std::string Action(const std::string& id, const std::string& next) {
  return "\"" + id + R"(": {"type": "ResultActionEvent", "resultFunctions": [], "nextActions": [)" + next + "]}";
}
std::string Result(const std::string& id) { return "\"" + id + R"(": {"type": "ResultPopupEvent", "texts": ["!"]})"; }

TEST_F(StoryMapTest, OutcomesFollowTheEventServiceRules) {
  // Outcomes are bits that can be combined: P | N means the story can end either way, and 0 means
  // it cannot end at all.
  constexpr unsigned P = StoryMap::kPositive, N = StoryMap::kNegative, O = StoryMap::kNone;
  // Two cases worth tracing: with only an OnPositive entry after a negative answer, no earlier
  // next action has given an outcome, so "ask" is skipped and the result is N. In the loop with a
  // way out, answer 0 goes back to "start" and ends as that does, so its own negative sign does
  // not show and only P from answer 1 remains.
  const struct {
    const char* name;
    std::string events;
    unsigned start;
  } cases[] = {
      {"either answer", Dialog("start", Answer(0, true) + "," + Answer(1, false)), P | N},
      {"recursive: only positive ends it", Dialog("start", Answer(0, true) + "," + Answer(1, false), true), P},
      {"recursive without a positive answer never ends", Dialog("start", Answer(0, false), true), 0},
      {"a dialog without answers never ends", Dialog("start", ""), 0},
      {"an action ends as its last next action",
       Action("start", Next("ask") + "," + Next("done")) + "," + Dialog("ask", Answer(0, true)) + "," + Result("done"),
       O},
      {"an action without next actions ends with none", Action("start", ""), O},
      {"a next action naming no event ends with none", Action("start", Next("gone")), O},
      {"OnPositive runs only after a positive outcome",
       Dialog("start", Answer(0, false, Next("ask") + "," + Next("yes", "OnPositive"))) + "," +
           Dialog("ask", Answer(0, true) + "," + Answer(1, false)) + "," + Result("yes"),
       P | N},
      {"a conditional entry before any outcome is skipped: the answer's own outcome",
       Dialog("start", Answer(0, false, Next("ask", "OnPositive"))) + "," + Dialog("ask", Answer(0, true)), N},
      {"a loop that never lets go never ends", Action("start", Next("again")) + "," + Action("again", Next("start")),
       0},
      {"a loop with a way out ends the way out does",
       Dialog("start", Answer(0, false, Next("start")) + "," + Answer(1, true)), P},
  };
  for (const auto& c : cases) {
    const StoryMap g = Graph(c.events);
    EXPECT_EQ(g.Outcomes("start"), c.start) << c.name;
    EXPECT_EQ(g.CanBeWon(), (c.start & P) != 0) << c.name;
    // Ending with no outcome counts as a failure, so an action without next actions can be failed
    // but not won. A story that never ends, with 0, can be neither.
    EXPECT_EQ(g.CanBeFailed(), (c.start & (N | O)) != 0) << c.name;
  }
}

TEST_F(StoryMapTest, ReachableAndEdgesInOrder) {
  // Both answers lead to "a", the second only under a condition, while nothing leads to "lost"; it
  // is in the story but must stay out of the reachable set.
  const StoryMap g =
      Graph(Dialog("start", Answer(0, true, Next("a")) + "," + Answer(1, false, Next("a", "OnNegative"))) + "," +
            Result("a") + "," + Result("lost"));
  EXPECT_EQ(g.Reachable(), (std::set<std::string>{"start", "a"}));
  ASSERT_EQ(g.edges().size(), 2u);
  EXPECT_EQ(g.edges()[1].Label(), "answer 1: OnNegative");
  // The key joins the event, the answer and the position of the next action, so start#1#0 is the
  // first next action of answer 1. Coverage names next actions by the same key.
  EXPECT_EQ(g.edges()[1].Key(), "start#1#0");

  // Coverage greys out what was never played.
  game::PlayedStory played{{"start", "a"}, {"start#0#0"}};
  // The key has to match the storyID that Graph writes, "s", for the coverage to apply to this
  // map.
  const std::map<std::string, game::PlayedStory> byStory{{"s", played}};
  const std::string dot = game::StoryMapsDot({g}, &byStory);
  EXPECT_NE(dot.find(R"("s/lost" [label="lost\nresult", shape=note, style="filled,dashed", fillcolor="#eeeeee")"),
            std::string::npos)
      << dot;
  // Arrows are greyed by their own key, not by their target: "a" was played through start#0#0, yet
  // the arrow for start#1#0 is still grey.
  EXPECT_NE(dot.find(R"("s/start" -> "s/a" [label="answer 1: OnNegative", color="#999999", fontcolor="#999999", )"
                     R"(style=dashed];)"),
            std::string::npos)
      << dot;
}

// A coverage report gives the events and next actions it counted at least once.
TEST(StoryCoverageRead, CountedOnceIsPlayed) {
  std::string error;
  const auto played = game::PlayedFromCoverage(
      R"({"seeds": [1, 2], "stories": [{"story": "s", "events": {"start": 3, "lost": 0},
          "nextActions": {"start#0#0": 1, "start#1#0": 0}}, {"story": 7}, "not a story"]})",
      error);
  ASSERT_TRUE(played) << error;
  // The entry whose story is a number and the one that is a bare string are passed over without
  // refusing the whole report.
  ASSERT_EQ(played->size(), 1u);
  EXPECT_EQ(played->at("s").events, (std::set<std::string>{"start"}));
  EXPECT_EQ(played->at("s").nextActions, (std::set<std::string>{"start#0#0"}));

  const struct {
    const char* report;
    const char* error;
  } refused[] = {
      {"{\"stories\": [", "not a coverage report: the file is not JSON"},
      {"[]", "not a coverage report: it has no \"stories\" array"},
      {R"({"stories": {"s": {}}})", "not a coverage report: it has no \"stories\" array"},
  };
  for (const auto& r : refused) {
    // Cleared each time so that a message left by the previous report cannot satisfy the
    // comparison.
    error.clear();
    EXPECT_FALSE(game::PlayedFromCoverage(r.report, error)) << r.report;
    EXPECT_EQ(error, r.error) << r.report;
  }
}

// The picture comes from Graphviz's dot program: kinds keep their colours,
// next actions their status labels, and what coverage never reached is grey.
TEST_F(StoryMapTest, SvgPictureThroughDot) {
  const StoryMap g =
      Graph(Dialog("start", Answer(0, true, Next("a")) + "," + Answer(1, false, Next("a", "OnNegative"))) + "," +
            Result("a") + "," + Result("lost"));
  const std::map<std::string, game::PlayedStory> byStory{{"s", {{"start", "a"}, {"start#0#0"}}}};
  const game::SvgPicture picture = game::DotToSvg(game::StoryMapsDot({g}, &byStory));
  // Only a missing program skips the test; any other failure to draw still fails it below.
  if (!picture.ok && picture.error.find("not installed") != std::string::npos)
    GTEST_SKIP() << picture.error << " (tools/install-deps.sh installs it)";
  ASSERT_TRUE(picture.ok) << picture.error;
  EXPECT_TRUE(picture.error.empty());
  for (const char* part : {"<svg", "answer 0: OnBoth", "answer 1: OnNegative", "fill=\"#cfe2ff\"", "fill=\"#fff1b8\"",
                           "fill=\"#eeeeee\"", "stroke=\"#999999\""})
    EXPECT_NE(picture.svg.find(part), std::string::npos) << part;
}

// A missing, failing or silent program gives no picture and says why.
TEST(StorySvg, NoPictureWithoutAWorkingDot) {
  const struct {
    const char* program;
    const char* error;
  } cases[] = {
      {"streamer-no-such-dot",
       "the Graphviz program 'streamer-no-such-dot' is not installed (on Debian: apt-get "
       "install graphviz); a graph file not ending in .svg is written as DOT without it"},
      {"false", "'false' failed with exit code 1"},
      {"true", "'true' "}, // quits at once: it read no graph or wrote no picture
  };
  for (const auto& c : cases) {
    const game::SvgPicture picture = game::DotToSvg("digraph stories {}\n", c.program);
    EXPECT_FALSE(picture.ok) << c.program;
    EXPECT_TRUE(picture.svg.empty()) << c.program;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The entry for 'true' therefore fixes just the program's name and leaves the rest of the
    // message open.
    EXPECT_EQ(picture.error.rfind(c.error, 0), 0u) << c.program << ": " << picture.error;
  }
}

} // namespace
