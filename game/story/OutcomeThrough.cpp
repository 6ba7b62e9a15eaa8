/*
 * Turns a story's events into nodes linked by index and works out, as bit sets, which endings the
 * finite runs of each event can have. Analysis repeats its evaluation of all nodes until no set
 * changes, keeping apart the endings of runs that pass through the chosen event. OutcomesThrough
 * does this once per possible ending of that event and reads the initial event's set. A slot is
 * filled only when that set holds wins alone or failures alone, with none counting as a failure.
 */
#include "game/story/OutcomeThrough.h"

#include <unordered_map>
#include <vector>

#include "game/story/DialogEvent.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/StoryData.h"

namespace game {
namespace {

// A set of endings: one bit per OutcomeThrough::Slot (none, positive, negative).
using Endings = unsigned;
constexpr Endings kNone = 1u << 0, kPositive = 1u << 1, kNegative = 1u << 2;
constexpr int kSlots = 3;

Endings Bit(int slot) { return 1u << slot; }
int SlotOf(bool positive) { return positive ? 1 : 2; }

struct Entry {
  int target = -1; // -1: names no loaded event, which ends with none
  ResultStatusType condition = ResultStatusType::OnBoth;
};
struct Reply {
  bool isPositive = false;
  std::vector<Entry> next;
};
struct Node {
  enum class Kind { Action, Dialog, Result } kind = Kind::Result;
  bool isRecursive = false;
  std::vector<Entry> next;    // an action event's
  std::vector<Reply> replies; // a dialog's
};

// Endings of the runs of each event: over all its runs, and over those in
// which the chosen event fires and ends with the chosen ending.
class Analysis {
public:
  Analysis(const std::vector<Node>& nodes, int through, int endedWith)
      : nodes_(nodes), through_(through), endedWith_(endedWith), all_(nodes.size(), 0), via_(nodes.size(), 0) {}

  Endings Solve(int initial) {
    // The sets start empty and only grow, as larger inputs never take an ending away, and each has
    // three bits, so the loop must stop. An event with no finite run stays empty: an action event
    // whose only next action is itself keeps reading its own empty set.
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t i = 0; i < nodes_.size(); ++i) {
        auto [all, via] = Eval(static_cast<int>(i));
        // For the chosen event itself, what happened inside does not matter: its qualifying runs
        // are those that end with the assumed ending, so the evaluated value is replaced.
        if (static_cast<int>(i) == through_) via = all & Bit(endedWith_);
        changed |= all != all_[i] || via != via_[i];
        all_[i] = all;
        via_[i] = via;
      }
    }
    return via_[static_cast<std::size_t>(initial)];
  }

private:
  Endings All(int n) const { return n < 0 ? kNone : all_[static_cast<std::size_t>(n)]; }
  Endings Via(int n) const { return n < 0 ? 0 : via_[static_cast<std::size_t>(n)]; }

  struct Ends {
    Endings all = 0, via = 0;
  };

  Ends Eval(int n) const {
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    switch (node.kind) {
      case Node::Kind::Result:
        return {kNone, 0};
      case Node::Kind::Action:
        return EvalAction(node);
      case Node::Kind::Dialog:
        return EvalDialog(node);
    }
    return {};
  }

  // Each next action runs once its predecessor has ended; the last one's
  // ending is the event's.
  Ends EvalAction(const Node& node) const {
    if (node.next.empty()) return {kNone, 0};
    bool before = true, passed = false; // runs so far: without the event, through it
    for (std::size_t i = 0; i + 1 < node.next.size(); ++i) {
      const int t = node.next[i].target;
      const bool ends = All(t) != 0, endsVia = Via(t) != 0;
      // Must come before the update of `before`, since it needs the state ahead of this entry. An
      // entry that can end only through the event sets `passed`; one that has no ending yet clears
      // both flags, because nothing after it would run.
      passed = (passed && ends) || ((before || passed) && endsVia);
      before = before && ends;
    }
    const int last = node.next.back().target;
    Ends e;
    if (before) e.via |= Via(last);
    if (passed) e.via |= All(last);
    e.all = (before ? All(last) : 0) | e.via;
    return e;
  }

  // Per answer: the states (outcome carried so far, passed through the
  // event) as its next actions run, then its endings.
  Ends EvalReply(const Node& node, const Reply& reply) const {
    // Packs six states into one mask. Carried is a slot, with 0 for no outcome given yet; carried
    // positive (1) and passed gives bit 1 * 2 + 1 = 3.
    auto state = [](int carried, bool passed) { return 1u << (carried * 2 + (passed ? 1 : 0)); };
    auto ending = [&](int carried) { return carried == 0 ? Bit(SlotOf(reply.isPositive)) : Bit(carried); };
    Ends out;
    unsigned states = state(0, false);
    for (std::size_t i = 0; i < reply.next.size(); ++i) {
      const Entry& entry = reply.next[i];
      // A recursive dialog has no tail entry, because it must see the answer's ending to decide
      // whether to ask again.
      const bool tail = !node.isRecursive && i + 1 == reply.next.size(); // ends the dialog as it ends
      unsigned after = 0;
      for (int carried = 0; carried < kSlots; ++carried)
        for (bool passed : {false, true}) {
          if (!(states & state(carried, passed))) continue;
          // With nothing carried yet both conditions fail, even if the answer itself is positive:
          // the answer's own value counts only at the end. A skipped entry leaves the state as it
          // was.
          if ((entry.condition == ResultStatusType::OnPositive && carried != 1) ||
              (entry.condition == ResultStatusType::OnNegative && carried != 2)) {
            after |= state(carried, passed);
            continue;
          }
          for (int x = 0; x < kSlots; ++x)
            for (bool via : {false, true}) {
              // All also holds the endings of runs through the event, so a state not marked as
              // passed may stand for such a run. That adds nothing wrong, as out.all takes in
              // out.via at the end.
              if (!((via ? Via(entry.target) : All(entry.target)) & Bit(x))) continue;
              // An ending of none keeps the earlier outcome: positive followed by none stays
              // positive.
              const int carriedNow = x == 0 ? carried : x;
              const bool passedNow = passed || via;
              if (tail) (passedNow ? out.via : out.all) |= ending(carriedNow);
              else after |= state(carriedNow, passedNow);
            }
        }
      states = after;
    }
    // States still here ran out of entries without a tail ending them: the list was empty, its
    // last entry was skipped, or the dialog is recursive.
    for (int carried = 0; carried < kSlots; ++carried)
      for (bool passed : {false, true})
        if (states & state(carried, passed)) (passed ? out.via : out.all) |= ending(carried);
    out.all |= out.via;
    return out;
  }

  Ends EvalDialog(const Node& node) const {
    Ends e;
    if (!node.isRecursive) {
      for (const Reply& reply : node.replies) {
        const Ends r = EvalReply(node, reply);
        e.all |= r.all;
        e.via |= r.via;
      }
      return e;
    }
    // Asked again after a negative answer: it ends positively, and passed
    // through the event when an answer before or at the positive one did.
    bool positive = false, positiveVia = false, negativeVia = false;
    for (const Reply& reply : node.replies) {
      const Ends r = EvalReply(node, reply);
      positive |= (r.all & kPositive) != 0;
      positiveVia |= (r.via & kPositive) != 0;
      negativeVia |= (r.via & kNegative) != 0;
    }
    // Without an answer that can end positively there is no finite run yet, and both sets stay
    // empty.
    if (positive) e.all = kPositive;
    if (positiveVia || (negativeVia && positive)) e.via = kPositive;
    return e;
  }

  const std::vector<Node>& nodes_;
  int through_, endedWith_;
  std::vector<Endings> all_, via_;
};

} // namespace

OutcomeThrough OutcomesThrough(const StoryData& story, const std::string& eventId) {
  OutcomeThrough result;
  std::unordered_map<const ScripableObjectEvent*, int> index;
  // Numbers the events in the map's iteration order. The loop that fills `nodes` walks the same
  // map, so node i is the event numbered i; the two loops must keep the same order.
  for (const auto& [id, event] : story.events.byId) index.emplace(event.get(), static_cast<int>(index.size()));
  auto indexOf = [&](const ScripableObjectEvent* e) {
    auto it = index.find(e);
    return it == index.end() ? -1 : it->second;
  };
  auto entries = [&](const std::vector<NextActionDetail>& list) {
    std::vector<Entry> out;
    for (const auto& next : list) out.push_back({indexOf(next.Scriptable().get()), next.resultStatusType});
    return out;
  };
  std::vector<Node> nodes;
  for (const auto& [id, event] : story.events.byId) {
    Node& node = nodes.emplace_back();
    // An event that is neither a dialog nor an action keeps the default kind Result, which ends
    // with none.
    if (const auto* dialog = dynamic_cast<const DialogEvent*>(event.get())) {
      node.kind = Node::Kind::Dialog;
      node.isRecursive = dialog->isRecursive;
      for (const auto& answer : dialog->responses)
        node.replies.push_back({answer.isPositive, entries(answer.nextActions)});
    } else if (const auto* action = dynamic_cast<const ResultActionEvent*>(event.get())) {
      node.kind = Node::Kind::Action;
      node.next = entries(action->nextActions);
    }
  }
  const int initial = indexOf(story.InitialEvent().get());
  const int through = indexOf(story.events.Find(eventId).get());
  // All slots stay none here, so RunEnding falls back to the event's own ending.
  if (initial < 0 || through < 0) return result;
  for (int slot = 0; slot < kSlots; ++slot) {
    const Endings ends = Analysis(nodes, through, slot).Solve(initial);
    // {positive} gives won; {none, negative} gives failed. {positive, none} sets both flags and an
    // empty set sets neither, so in both cases the slot stays none.
    const bool won = (ends & kPositive) != 0, failed = (ends & (kNone | kNegative)) != 0;
    if (won != failed) result.run[static_cast<std::size_t>(slot)] = won;
  }
  return result;
}

} // namespace game
