#pragma once
// What a story's event graph can do, worked out once for the checker: which
// events the initial event reaches, which can ever end, which can end
// positively, and which loop with no way out. Every question is answered in
// time linear in the events and next actions (worklists over reverse edges,
// never a pass per event), so a story of any size is checked at once.
//
// The rules follow the event service: a result pop-up ends on its own; an
// action event ends when each of its next actions has ended, with the last
// one's outcome; a dialog ends through an answer whose unconditional next
// actions all end (conditional ones may be skipped), positively when the
// answer is positive or a next action ends positively; a recursive dialog
// ends only positively.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class StoryGraph {
public:
  enum class Kind { Action, Dialog, Result };
  struct Answer {
    bool isPositive = false;
    std::vector<int> always;      ///< next actions run whatever the outcome so far
    std::vector<int> conditional; ///< next actions that run only after a given outcome
  };
  struct Node {
    std::string id;
    Kind kind = Kind::Result;
    bool isRecursive = false;
    std::vector<int> next;       ///< an action event's next actions, in order
    std::vector<Answer> answers; ///< a dialog's answers
  };

  // Adds an event; next actions name events by index (NodeIndex). Unknown
  // targets are left out by the caller (they are reported as dangling).
  int Add(Node node);
  Node& At(int index) { return nodes_[static_cast<std::size_t>(index)]; }
  int NodeIndex(const std::string& id) const;
  std::size_t size() const { return nodes_.size(); }

  void Analyse(int initial);
  bool Reachable(int i) const { return reachable_[static_cast<std::size_t>(i)]; }
  bool CanFinish(int i) const { return finishes_[static_cast<std::size_t>(i)]; }
  bool CanEndPositively(int i) const { return positive_[static_cast<std::size_t>(i)]; }
  // Part of a loop none of whose events can end (not merely waiting on one).
  bool LoopsWithoutEnd(int i) const { return endlessLoop_[static_cast<std::size_t>(i)]; }

private:
  struct Use {
    int user;
    int answer;  // -1 for an action event's next action
    bool always; // not a conditional next action of an answer
    bool last;   // an action event's last next action (its outcome is the event's)
  };
  std::vector<int> Targets(const Node& n) const; // what the node waits on to end
  void FindReachable(int initial);
  void FindFinishing(const std::vector<std::vector<Use>>& uses);
  void FindPositive(const std::vector<std::vector<Use>>& uses);
  void FindEndlessLoops();

  std::vector<Node> nodes_;
  std::unordered_map<std::string, int> index_;
  std::vector<std::vector<int>> answerWaits_; // per dialog answer: next actions still not known to end
  std::vector<bool> reachable_, finishes_, positive_, endlessLoop_;
};

} // namespace game
