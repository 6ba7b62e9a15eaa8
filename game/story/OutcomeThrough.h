#pragma once
// How a story run that passes through one event ends, worked out from the
// graph: for each way that event can end (positive, negative, none), whether
// every run of the story from its initial event through that event ends won,
// or every one ends failed.
//
// A run started at an event (a developer's jump, a reload that restarts at
// the current event) has none of the events that would have enclosed it:
// left alone, its own ending would decide, and a result pop-up, which ends
// with none, would fail every story. Instead such a run takes the ending
// the enclosing answers agree on; where they disagree (the event lies on a
// won path and on a failed one) or the initial event never reaches it, the
// event's own ending decides, as for the initial event.
//
// The rules are the event service's: an action event ends with its last
// next action's outcome; a dialog answer runs its next actions in order
// (conditional ones only after the outcome they name) and ends with the last
// outcome given, else the answer's own; a recursive dialog asks again after
// a negative answer, so it ends only positively. Loops are followed to a
// fixed point over finite runs.
#include <array>
#include <string>

#include "game/story/Outcome.h"

namespace game {

class StoryData;

struct OutcomeThrough {
  // Indexed by Slot(the event's ending): what the run ends with when the event ends so;
  // none where the runs through the event disagree or there are none.
  std::array<Outcome, 3> run;

  static std::size_t Slot(Outcome o) { return !o ? 0 : *o ? 1 : 2; }
  // The run's ending when the event ended with `own`: the agreed one, else `own`.
  Outcome RunEnding(Outcome own) const {
    const Outcome agreed = run[Slot(own)];
    return agreed ? agreed : own;
  }
};

// For the event `eventId` of `story` (all none when it has no such event).
OutcomeThrough OutcomesThrough(const StoryData& story, const std::string& eventId);

} // namespace game
