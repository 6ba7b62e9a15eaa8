// What the checker works out from a story's graph: which events can end,
// end positively, or go round a loop with no way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/StoryGraph.h"

using game::StoryGraph;

namespace {

// Each case writes its events as plain strings, Build turns them into a StoryGraph whose links are
// node indexes, and the test reads the results back as one letter per node. Build adds nodes in
// listing order and passes 0 to Analyse, so the first event of a case is where the story starts.
// Letter i of an expected string belongs to event i, so reordering a case's events means
// reordering its letters too.
struct Event {
  std::string id;
  StoryGraph::Kind kind;
  std::vector<std::string> next = {};                 // an action event's next actions
  std::vector<std::vector<std::string>> answers = {}; // a dialog's answers' next actions
  std::vector<bool> positive = {};                    // per answer
  bool recursive = false;
};

StoryGraph Build(const std::vector<Event>& events) {
  StoryGraph g;
  for (const Event& e : events) {
    StoryGraph::Node n;
    n.id = e.id;
    n.kind = e.kind;
    n.isRecursive = e.recursive;
    g.Add(n);
  }
  // Links need a second pass because an event may name one listed after it: in the chain to a
  // result, a points to b, which has no index until every node is added.
  for (const Event& e : events) {
    auto& n = g.At(g.NodeIndex(e.id));
    for (const auto& t : e.next) n.next.push_back(g.NodeIndex(t));
    for (std::size_t a = 0; a < e.answers.size(); ++a) {
      StoryGraph::Answer answer;
      // Answers beyond the end of the flags count as negative; the size check comes first so
      // positive is not read past its end.
      answer.isPositive = a < e.positive.size() && e.positive[a];
      for (const auto& t : e.answers[a]) answer.always.push_back(g.NodeIndex(t));
      n.answers.push_back(answer);
    }
  }
  g.Analyse(0);
  return g;
}

constexpr auto kAction = StoryGraph::Kind::Action;
constexpr auto kDialog = StoryGraph::Kind::Dialog;
constexpr auto kResult = StoryGraph::Kind::Result;

} // namespace

TEST(StoryGraphTest, FindsWhatEndsWhatEndsPositivelyAndWhatLoopsForEver) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::string ends, positive, loops; // one letter per event: y or n
  };
  // Not ending and looping are separate results. In the chain into a loop, s cannot finish but is
  // marked n for loops, because only a and b lie on the loop; waiting on a dialog without answers
  // gives n for both.
  const Case cases[] = {
      {"a chain to a result", {{"a", kAction, {"b"}}, {"b", kResult}}, "yy", "nn", "nn"},
      {"an event that fires itself", {{"a", kAction, {"a"}}}, "n", "n", "y"},
      {"a chain into a loop",
       {{"s", kAction, {"a"}}, {"a", kAction, {"b"}}, {"b", kAction, {"a"}}},
       "nnn",
       "nnn",
       "nyy"},
      {"a loop a dialog's answer leaves",
       {{"d", kDialog, {}, {{"a"}, {}}, {false, true}}, {"a", kAction, {"d"}}},
       "yy",
       "yy",
       "nn"},
      {"waiting on a dialog without answers", {{"a", kAction, {"d"}}, {"d", kDialog}}, "nn", "nn", "nn"},
      {"a recursive dialog with no positive answer",
       {{"d", kDialog, {}, {{"r"}}, {false}, true}, {"r", kResult}},
       "yy",
       "nn",
       "nn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoryGraph g = Build(c.events);
    std::string ends, positive, loops;
    for (int i = 0; i < static_cast<int>(g.size()); ++i) {
      EXPECT_TRUE(g.Reachable(i));
      ends += g.CanFinish(i) ? 'y' : 'n';
      positive += g.CanEndPositively(i) ? 'y' : 'n';
      loops += g.LoopsWithoutEnd(i) ? 'y' : 'n';
    }
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(positive, c.positive);
    EXPECT_EQ(loops, c.loops);
  }
}
