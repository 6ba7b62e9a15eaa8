#pragma once
// What many plays of the stories reached, and what an author should look at.
//
// StoryCoverage holds the tallies of one story over every run (recorded by
// CoverageRecorder); CoverageReport compares them with the story's graph
// and turns them into findings, one line each in the checker's form:
//   FILE:LINE:COLUMN: warning: story 'ID' event 'ID': message
// Warnings say what the runs never or rarely did: an event never reached, an
// answer never or rarely taken, a next action that never ran although its
// answer was taken, a story never won or never failed. Errors are dead ends:
// a step that never completed (the run made no progress for a long stretch
// of game time and was ended by the coverage run), a story that can never be
// won or never be failed, a reachable event that can never end, a story that
// never started. A summary line per story ("note") gives runs, wins, fails
// and how much was reached. The same report is written as JSON for tools.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/story/StoryChecker.h"
#include "game/story/StoryMap.h"

namespace app {

// An answer taken in fewer than this share of its dialog's showings is "rarely" taken.
constexpr double kRarelyTakenShare = 0.1;

struct StoryCoverage {
  std::string storyId;
  std::string file; ///< the story file, relative to the content folder
  int runs = 0, won = 0, failed = 0;
  int stuck = 0;                      ///< runs ended by the coverage run after no progress
  int skipped = 0;                    ///< times it was skipped before it started (a rewarded story the player declined)
  std::map<std::string, int> events;  ///< event id -> times raised
  std::map<std::string, int> answers; ///< "EVENT#SLOT" -> times the answer was taken
  std::map<std::string, int> nextActions; ///< StoryMap::Edge::Key() -> times it fired
  std::map<std::string, int> statuses;    ///< status name -> next actions fired with it
  std::map<std::string, int> commands;    ///< command name -> times run
  std::map<std::string, int> results;     ///< result pop-up id -> times shown
  std::map<std::string, int> stuckAt;     ///< event id ("" before the first) -> runs that waited there for good
  std::map<std::string, int> errors;      ///< error line logged while it ran -> times

  static std::string AnswerKey(const std::string& eventId, int slot) { return eventId + "#" + std::to_string(slot); }
  nlohmann::ordered_json Json() const;
};

struct CoverageData {
  unsigned firstSeed = 0, lastSeed = 0;
  std::map<std::string, StoryCoverage> stories; ///< by story id
};

class CoverageReport {
public:
  // `contentDir` prefixes file names in findings; `graphs` gives each story's
  // shape (by story id); a story with no graph is reported from its tallies only.
  CoverageReport(const CoverageData& data, std::string contentDir, const std::map<std::string, game::StoryMap>& graphs);

  const std::vector<game::StoryIssue>& Findings() const { return findings_; }
  const std::vector<std::string>& Summaries() const { return summaries_; } ///< one a story, in story order
  bool HasDeadEnds() const { return game::StoryChecker::HasErrors(findings_); }
  // Each story's summary, then its findings, one line each.
  std::string Text() const;
  // {"seeds": [A, B], "stories": [{...tallies, "findings": [...]}]}
  std::string Json() const;

private:
  void Report(const StoryCoverage& story, const game::StoryMap* graph);

  const CoverageData& data_;
  std::string contentDir_;
  std::vector<game::StoryIssue> findings_;
  std::vector<std::string> summaries_;
};

} // namespace app
