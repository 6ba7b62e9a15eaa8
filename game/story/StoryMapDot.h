#pragma once
// Story graphs as Graphviz DOT, the picture an author reads a story by.
//
// One cluster per story. Dialogs are blue boxes, action events green
// ellipses (with their commands), result pop-ups yellow notes; the initial
// event has a double border. Every next action is an arrow labelled with its
// status ("answer N: OnPositive" from a dialog): green when it waits for a
// positive outcome, red for a negative one, black for OnBoth. Given what a
// coverage run played, events it never reached are grey with a dashed
// border, and next actions that never ran are grey dashed arrows.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/story/StoryMap.h"

namespace game {

// What a coverage run played of one story.
struct PlayedStory {
  std::set<std::string> events;      ///< ids of the events reached
  std::set<std::string> nextActions; ///< StoryMap::Edge::Key() of the next actions that ran
};

// What a coverage report (the JSON `streamer --coverage` writes) says was
// played, by story id: events and next actions counted at least once. A
// report that does not parse or has no "stories" array gives nothing, and
// `error` says why.
std::optional<std::map<std::string, PlayedStory>> PlayedFromCoverage(const std::string& reportJson, std::string& error);

// `played` (by story id) is optional; a story missing from it is drawn plain.
std::string StoryMapsDot(const std::vector<StoryMap>& graphs,
                         const std::map<std::string, PlayedStory>* played = nullptr);

} // namespace game
