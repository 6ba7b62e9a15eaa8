#pragma once
// One story as the authoring tools see it: its events with their kind, the
// next actions between them (with the answer slot and the status they hang
// on), which events the initial event can lead to, and what each event can
// end with over every choice of answers (won, failed or neither, which the
// coverage report needs). The coverage run and the graph pictures read a
// story through it; the checker's own questions (can an event end, does it
// loop without end) are StoryGraph's, answered in linear time.
//
// Outcomes follow the event service's rules: a dialog answer's next actions
// run in order, an OnPositive or OnNegative entry only when the latest
// outcome so far matches; the dialog ends with that outcome, else with the
// answer's own isPositive; a recursive dialog ends only positive (a negative
// answer asks again); an action event ends with its last next action's
// outcome, none without one; a result pop-up ends with none. Commands are
// taken to finish (one that fails is found by playing: the coverage run).
// An event with no possible outcome can never end: every way through it
// waits forever (a recursive dialog no answer ends positive, a loop of next
// actions that never lets go).
//
// The outcome sets are found by a work list: an event is looked at again
// only when an event it fires changed, and a set can only grow (three
// outcomes at most), so even a story full of loops is settled quickly.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/story/ScripableObjectEvent.h"
#include "game/story/StoryEnums.h"

namespace game {

class StoryData;

class StoryMap {
public:
  using EventMap = std::map<std::string, std::shared_ptr<ScripableObjectEvent>, std::less<>>;

  enum OutcomeBits : unsigned { kPositive = 1, kNegative = 2, kNone = 4 };

  struct Edge {
    std::string from, to;
    int answerSlot = -1;  ///< position of the answer in the dialog's responses; -1 for an action event
    int answerIndex = -1; ///< that answer's button slot (`index`); -1 for an action event
    int order = 0;        ///< position in its list of next actions
    ResultStatusType status = ResultStatusType::OnBoth;

    // "answer N: OnPositive" for a dialog's next action, the status for an action event's.
    std::string Label() const;
    // Names this next action in coverage reports: "FROM#SLOT#ORDER".
    std::string Key() const;
  };
  struct Answer {
    int index = 0;
    bool isPositive = false;
    bool isRewarded = false;
    std::string text; ///< first wording, for reports
  };
  struct Node {
    std::string id;
    std::string kind; ///< "dialog", "action", "result" (or "event" for another kind)
    bool isRecursive = false;
    std::vector<Answer> answers;              ///< a dialog's responses, in order
    std::vector<std::string> commands;        ///< an action event's commands, in order
    std::size_t firstEdge = 0, edgeCount = 0; ///< its next actions in edges()
  };

  StoryMap(std::string storyId, std::string initial, const EventMap& events);
  static StoryMap Of(const StoryData& story);

  const std::string& storyId() const { return storyId_; }
  const std::string& initial() const { return initial_; }
  const std::vector<Node>& nodes() const { return nodes_; } ///< by id
  const std::vector<Edge>& edges() const { return edges_; } ///< by event, then answer, then order
  const Node* Find(const std::string& id) const;

  // Events the initial event can lead to (itself included), whatever the outcomes.
  std::set<std::string> Reachable() const;
  // The outcomes an event can end with (OutcomeBits); 0 = it can never end.
  unsigned Outcomes(const std::string& id) const;
  bool CanBeWon() const { return Outcomes(initial_) & kPositive; }
  bool CanBeFailed() const { return Outcomes(initial_) & (kNegative | kNone); }

  // The status's name in content files; "status N" for a number it does not know.
  static std::string StatusName(ResultStatusType status);

private:
  void WorkOutOutcomes();
  unsigned Evaluate(const Node& node) const;
  unsigned OutcomesOfTarget(const std::string& id) const;

  std::string storyId_, initial_;
  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::map<std::string, std::size_t, std::less<>> index_; // id -> position in nodes_
  std::vector<unsigned> outcomes_;                        // by position in nodes_
};

} // namespace game
