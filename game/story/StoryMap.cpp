/*
 * Flattens a story's events into nodes and edges and works out which outcomes each event can end
 * with. Outcomes are sets of bits (positive, negative, none), and an empty set means the event is
 * not known to end. The constructor copies what it needs from the events, then WorkOutOutcomes
 * calls Evaluate repeatedly until no set grows. Edges keep the target's id even when no such event
 * exists, so each lookup has to allow for a miss.
 */
#include "game/story/StoryMap.h"

#include <deque>

#include "game/story/DialogEvent.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultPopupEvent.h"
#include "game/story/StoryData.h"

namespace game {
namespace {

constexpr unsigned kEachOutcome[] = {StoryMap::kPositive, StoryMap::kNegative, StoryMap::kNone};

std::string KindOf(const ScripableObjectEvent& e) {
  if (dynamic_cast<const DialogEvent*>(&e)) return "dialog";
  if (dynamic_cast<const ResultActionEvent*>(&e)) return "action";
  if (dynamic_cast<const ResultPopupEvent*>(&e)) return "result";
  return "event";
}

// Whether a dialog answer's entry runs when the latest outcome is `carried`
// (an unknown status runs, as the event service runs it).
bool Runs(ResultStatusType status, unsigned carried) {
  if (status == ResultStatusType::OnPositive) return carried == StoryMap::kPositive;
  if (status == ResultStatusType::OnNegative) return carried == StoryMap::kNegative;
  return true;
}

} // namespace

std::string StoryMap::StatusName(ResultStatusType status) {
  const char* name = eng::EnumNames<ResultStatusType>::Name(status);
  // A number outside the named values has no name and shows as, for example, "status 7".
  return name ? name : "status " + std::to_string(static_cast<int>(status));
}

std::string StoryMap::Edge::Key() const {
  // The order restarts in each answer, so the slot is needed to keep keys apart: "intro#0#2" is
  // the third entry of the first answer, "cheer#-1#0" the first entry of an action event.
  return from + "#" + std::to_string(answerSlot) + "#" + std::to_string(order);
}

std::string StoryMap::Edge::Label() const {
  return answerSlot < 0 ? StatusName(status) : "answer " + std::to_string(answerIndex) + ": " + StatusName(status);
}

StoryMap::StoryMap(std::string storyId, std::string initial, const EventMap& events)
    : storyId_(std::move(storyId)), initial_(std::move(initial)) {
  for (const auto& [id, event] : events) {
    if (!event) continue;
    Node node;
    node.id = id;
    node.kind = KindOf(*event);
    // Each node's edges lie side by side in edges_, from firstEdge for edgeCount entries. Evaluate
    // relies on this, so all edges of one event must be added before the next event begins.
    node.firstEdge = edges_.size();
    if (const auto* dialog = dynamic_cast<const DialogEvent*>(event.get())) {
      node.isRecursive = dialog->isRecursive;
      for (std::size_t slot = 0; slot < dialog->responses.size(); ++slot) {
        const auto& a = dialog->responses[slot];
        node.answers.push_back({a.index, a.isPositive, a.isRewarded, a.texts.empty() ? "" : a.texts.front()});
        for (std::size_t order = 0; order < a.nextActions.size(); ++order)
          edges_.push_back({id, a.nextActions[order].scriptable, static_cast<int>(slot), a.index,
                            static_cast<int>(order), a.nextActions[order].resultStatusType});
      }
    } else if (const auto* action = dynamic_cast<const ResultActionEvent*>(event.get())) {
      for (const auto& fn : action->resultFunctions) node.commands.push_back(fn.functionToCall);
      for (std::size_t order = 0; order < action->nextActions.size(); ++order)
        edges_.push_back({id, action->nextActions[order].scriptable, -1, -1, static_cast<int>(order),
                          action->nextActions[order].resultStatusType});
    }
    node.edgeCount = edges_.size() - node.firstEdge;
    // Set before the push, when the size is still the position the node will take.
    index_[id] = nodes_.size();
    nodes_.push_back(std::move(node));
  }
  // Must come last, as it needs the complete nodes, edges and index.
  WorkOutOutcomes();
}

StoryMap StoryMap::Of(const StoryData& story) {
  return StoryMap(story.StoryID(), story.initialEvent, story.events.byId);
}

const StoryMap::Node* StoryMap::Find(const std::string& id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

// Follows every edge whatever its status, so an event behind a condition counts as reachable.
// Targets that name no event are skipped, and a missing initial event gives an empty set.
std::set<std::string> StoryMap::Reachable() const {
  std::set<std::string> seen;
  const Node* start = Find(initial_);
  if (!start) return seen;
  std::vector<const Node*> todo{start};
  seen.insert(initial_);
  while (!todo.empty()) {
    const Node* at = todo.back();
    todo.pop_back();
    for (std::size_t e = at->firstEdge; e < at->firstEdge + at->edgeCount; ++e)
      if (const Node* next = Find(edges_[e].to); next && seen.insert(next->id).second) todo.push_back(next);
  }
  return seen;
}

// Gives 0 for an unknown id as well as for an event that cannot end.
unsigned StoryMap::Outcomes(const std::string& id) const {
  auto it = index_.find(id);
  return it == index_.end() ? 0 : outcomes_[it->second];
}

// A next action naming no event ends at once with none, as the service fires it.
unsigned StoryMap::OutcomesOfTarget(const std::string& id) const {
  auto it = index_.find(id);
  return it == index_.end() ? kNone : outcomes_[it->second];
}

// Judges one event from the outcomes its targets have so far, so the result may still grow when a
// target gains one.
unsigned StoryMap::Evaluate(const Node& node) const {
  const Edge* first = edges_.data() + node.firstEdge;
  const Edge* last = first + node.edgeCount;
  if (node.kind == "result") return kNone;
  if (node.kind == "action") {
    if (first == last) return kNone;
    for (const Edge* e = first; e != last; ++e)
      if (OutcomesOfTarget(e->to) == 0) return 0;
    return OutcomesOfTarget((last - 1)->to); // every entry runs; the last one's outcome is the event's
  }
  if (node.kind != "dialog") return 0; // nothing handles it: it never ends
  unsigned ends = 0;
  for (std::size_t slot = 0; slot < node.answers.size(); ++slot) {
    unsigned carried = kNone; // the latest outcome with a value, as a set of possibilities
    for (const Edge* e = first; e != last; ++e) {
      if (e->answerSlot != static_cast<int>(slot)) continue;
      const unsigned target = OutcomesOfTarget(e->to);
      unsigned next = 0;
      // Each possible outcome is followed on its own, because it decides whether the entry runs.
      // Say the first entry always runs and can end positive or none: carried becomes both. A
      // second entry, OnPositive with a negative target, runs only for positive and turns it into
      // negative, while none skips it and stays. A target with no outcome yet adds nothing for the
      // cases that run it.
      for (unsigned c : kEachOutcome) {
        if (!(carried & c)) continue;
        if (!Runs(e->status, c)) next |= c;
        else next |= (target & (kPositive | kNegative)) | ((target & kNone) ? c : 0);
      }
      carried = next;
    }
    if (carried & (kPositive | kNegative)) ends |= carried & (kPositive | kNegative);
    // When no entry gave a positive or negative outcome, the answer's own flag decides. In the
    // example above, a positive answer can thus end the dialog both ways.
    if (carried & kNone) ends |= node.answers[slot].isPositive ? kPositive : kNegative;
  }
  // A recursive dialog answered negatively asks again: only a positive answer ends it.
  return node.isRecursive ? ends & kPositive : ends;
}

void StoryMap::WorkOutOutcomes() {
  outcomes_.assign(nodes_.size(), 0);
  // For each event, the events that name it; these have to be judged again when its outcomes grow.
  std::vector<std::vector<std::size_t>> firedBy(nodes_.size());
  for (std::size_t n = 0; n < nodes_.size(); ++n)
    for (std::size_t e = nodes_[n].firstEdge; e < nodes_[n].firstEdge + nodes_[n].edgeCount; ++e)
      if (auto it = index_.find(edges_[e].to); it != index_.end()) firedBy[it->second].push_back(n);
  std::deque<std::size_t> todo;
  std::vector<bool> queued(nodes_.size(), true);
  for (std::size_t n = 0; n < nodes_.size(); ++n) todo.push_back(n);
  while (!todo.empty()) {
    const std::size_t n = todo.front();
    todo.pop_front();
    // Cleared before the event's users are queued, so an event that names itself can be queued
    // again.
    queued[n] = false;
    // Outcomes are only ever added. With three bits per event each set can grow at most three
    // times, so the loop stops even when events form a cycle, and events in a cycle with no way
    // out stay at 0.
    const unsigned now = Evaluate(nodes_[n]) | outcomes_[n];
    if (now == outcomes_[n]) continue;
    outcomes_[n] = now;
    for (std::size_t by : firedBy[n])
      if (!queued[by]) {
        queued[by] = true;
        todo.push_back(by);
      }
  }
}

} // namespace game
