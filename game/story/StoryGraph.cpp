/*
 * Works out what each event of a story can do, using indices into nodes_ instead of ids. Analyse
 * expects all nodes and their targets to be in place; it turns next actions into reverse edges and
 * runs the passes over them. The order of the passes matters: FindFinishing fills finishes_ and
 * answerWaits_, which FindPositive reads, and FindEndlessLoops looks only at events that finishes_
 * leaves out. The query methods are meaningful only after Analyse has sized and filled the result
 * vectors.
 */
#include "game/story/StoryGraph.h"

#include <algorithm>
#include <deque>

namespace game {

// The id is indexed before the node is moved away. With a repeated id the index keeps the first
// node, though the second still gets its own slot and number.
int StoryGraph::Add(Node node) {
  const int i = static_cast<int>(nodes_.size());
  index_.emplace(node.id, i);
  nodes_.push_back(std::move(node));
  return i;
}

int StoryGraph::NodeIndex(const std::string& id) const {
  auto it = index_.find(id);
  return it == index_.end() ? -1 : it->second;
}

// Conditional next actions are left out, since an answer can end without them.
std::vector<int> StoryGraph::Targets(const Node& n) const {
  std::vector<int> out = n.next;
  for (const Answer& a : n.answers) out.insert(out.end(), a.always.begin(), a.always.end());
  return out;
}

void StoryGraph::Analyse(int initial) {
  const std::size_t n = nodes_.size();
  reachable_.assign(n, false);
  finishes_.assign(n, false);
  positive_.assign(n, false);
  endlessLoop_.assign(n, false);
  // uses[t] holds one entry for each time t is named. An event that names t twice appears twice,
  // which matches the count of 2 it starts with in FindFinishing. Every target must be a valid
  // index here.
  std::vector<std::vector<Use>> uses(n);
  for (std::size_t u = 0; u < n; ++u) {
    const Node& node = nodes_[u];
    for (std::size_t k = 0; k < node.next.size(); ++k)
      uses[static_cast<std::size_t>(node.next[k])].push_back(
          {static_cast<int>(u), -1, true, k + 1 == node.next.size()});
    for (std::size_t a = 0; a < node.answers.size(); ++a) {
      for (int t : node.answers[a].always)
        uses[static_cast<std::size_t>(t)].push_back({static_cast<int>(u), static_cast<int>(a), true, false});
      for (int t : node.answers[a].conditional)
        uses[static_cast<std::size_t>(t)].push_back({static_cast<int>(u), static_cast<int>(a), false, false});
    }
  }
  // A negative index means there is no initial event; then nothing is reachable, but the other
  // results are still worked out.
  if (initial >= 0) FindReachable(initial);
  FindFinishing(uses);
  FindPositive(uses);
  FindEndlessLoops();
}

void StoryGraph::FindReachable(int initial) {
  std::vector<int> todo{initial};
  reachable_[static_cast<std::size_t>(initial)] = true;
  while (!todo.empty()) {
    const Node& node = nodes_[static_cast<std::size_t>(todo.back())];
    todo.pop_back();
    // Marking on push rather than on pop keeps an event from entering the list twice, so loops
    // come to a stop.
    auto visit = [&](int t) {
      if (!reachable_[static_cast<std::size_t>(t)]) reachable_[static_cast<std::size_t>(t)] = true, todo.push_back(t);
    };
    for (int t : node.next) visit(t);
    for (const Answer& a : node.answers) {
      for (int t : a.always) visit(t);
      for (int t : a.conditional) visit(t);
    }
  }
}

// From the events that end on their own, outwards along reverse edges: an
// event ends once what it waits on is known to end.
void StoryGraph::FindFinishing(const std::vector<std::vector<Use>>& uses) {
  const std::size_t n = nodes_.size();
  std::vector<int> actionWaits(n, 0);
  answerWaits_.assign(n, {});
  std::deque<int> ended;
  // Marked as it is queued, so each event is taken from the queue once and its uses are counted
  // down once.
  auto end = [&](int i) {
    if (!finishes_[static_cast<std::size_t>(i)]) finishes_[static_cast<std::size_t>(i)] = true, ended.push_back(i);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Node& node = nodes_[i];
    actionWaits[i] = static_cast<int>(node.next.size());
    for (const Answer& a : node.answers) answerWaits_[i].push_back(static_cast<int>(a.always.size()));
    // An answer with no unconditional next actions starts at 0 and can end its dialog straight
    // away. A dialog without answers has no zero to find, so it stays unfinished.
    const bool anAnswerEnds = std::find(answerWaits_[i].begin(), answerWaits_[i].end(), 0) != answerWaits_[i].end();
    if (node.kind == Kind::Result || (node.kind == Kind::Action && node.next.empty()) ||
        (node.kind == Kind::Dialog && anAnswerEnds))
      end(static_cast<int>(i));
  }
  while (!ended.empty()) {
    const int t = ended.front();
    ended.pop_front();
    for (const Use& use : uses[static_cast<std::size_t>(t)]) {
      if (!use.always) continue;
      const auto u = static_cast<std::size_t>(use.user);
      // An answer waiting on events 3 and 5 starts at 2, drops to 1 when 3 ends and to 0 when 5
      // ends, which ends the dialog. The counts of its other answers keep falling afterwards,
      // because FindPositive needs them for every answer.
      if (use.answer < 0 ? --actionWaits[u] == 0 : --answerWaits_[u][static_cast<std::size_t>(use.answer)] == 0)
        end(use.user);
    }
  }
}

void StoryGraph::FindPositive(const std::vector<std::vector<Use>>& uses) {
  std::deque<int> positive;
  // Events that cannot end are refused, so a positive outcome is recorded only for events in
  // finishes_.
  auto mark = [&](int i) {
    if (finishes_[static_cast<std::size_t>(i)] && !positive_[static_cast<std::size_t>(i)])
      positive_[static_cast<std::size_t>(i)] = true, positive.push_back(i);
  };
  // Starts from positive answers whose unconditional next actions can all end.
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    for (std::size_t a = 0; a < nodes_[i].answers.size(); ++a)
      if (nodes_[i].answers[a].isPositive && answerWaits_[i][a] == 0) mark(static_cast<int>(i));
  while (!positive.empty()) {
    const int t = positive.front();
    positive.pop_front();
    for (const Use& use : uses[static_cast<std::size_t>(t)]) {
      const auto u = static_cast<std::size_t>(use.user);
      // An action event passes on only its last entry's outcome: with next actions A then B, a
      // positive A changes nothing and a positive B marks it. A dialog takes it from any entry,
      // conditional ones included, of an answer that can complete.
      if (use.answer < 0 ? use.last : answerWaits_[u][static_cast<std::size_t>(use.answer)] == 0) mark(use.user);
    }
  }
}

// Among the events that cannot end, peels off those that merely wait on
// one (nothing of the set waits on them, or they wait on nothing of the
// set); what is left goes round in a loop.
void StoryGraph::FindEndlessLoops() {
  const std::size_t n = nodes_.size();
  // Edges are kept only between events that cannot end, so the counts below measure waiting inside
  // that set.
  std::vector<std::vector<int>> out(n), in(n);
  for (std::size_t u = 0; u < n; ++u) {
    if (finishes_[u]) continue;
    for (int t : Targets(nodes_[u]))
      if (!finishes_[static_cast<std::size_t>(t)]) {
        out[u].push_back(t);
        in[static_cast<std::size_t>(t)].push_back(static_cast<int>(u));
      }
  }
  std::vector<int> outLeft(n), inLeft(n);
  std::vector<bool> peeled(n, false);
  std::deque<int> todo;
  for (std::size_t i = 0; i < n; ++i) {
    outLeft[i] = static_cast<int>(out[i].size());
    inLeft[i] = static_cast<int>(in[i].size());
    // If A waits on B while B and C wait on each other, nothing waits on A and it is peeled. B's
    // incoming count falls from 2 to 1, so B and C remain and are reported as the loop.
    if (!finishes_[i] && (outLeft[i] == 0 || inLeft[i] == 0)) peeled[i] = true, todo.push_back(static_cast<int>(i));
  }
  auto peel = [&](int i) {
    if (!peeled[static_cast<std::size_t>(i)]) peeled[static_cast<std::size_t>(i)] = true, todo.push_back(i);
  };
  while (!todo.empty()) {
    const auto i = static_cast<std::size_t>(todo.front());
    todo.pop_front();
    for (int t : out[i])
      if (--inLeft[static_cast<std::size_t>(t)] == 0) peel(t);
    for (int u : in[i])
      if (--outLeft[static_cast<std::size_t>(u)] == 0) peel(u);
  }
  for (std::size_t i = 0; i < n; ++i) endlessLoop_[i] = !finishes_[i] && !peeled[i];
}

} // namespace game
