#pragma once
// Checks content before it ships (streamer-lint). Every JSON file under a
// content folder is read and loaded exactly as the game loads it, so what
// the game would refuse is reported: a file it cannot read or parse (too
// big, nested too deep, a link out of the folder), a data asset that does
// not load, a scene or template whose objects do not build (a template that
// includes itself is named with its cycle). Durations and delays over an
// hour are reported anywhere. For every story file (a data asset of type
// "StoryData") and story setup it further reports, one issue each:
//   - fields that do not load (wrong type, unknown field, asset not found);
//   - an unknown command, a parameter that does not bind or convert, a
//     missing parameter, one left over;
//   - a next action naming no event, an event id used twice, an initial
//     event that is missing, events unreachable from the initial event;
//   - a result pop-up without texts, a dialog without responses, events
//     that loop with no way out, a recursive dialog no answer can end;
//   - blank storyID, storyName or dialogID (the authoring defaults apply);
//   - a setup naming a story file that does not exist or does not load;
//   - what a command's own argument checks find (CommandDef::checkArgs, and
//     checkInStory against the story's characters: an animation no animator
//     of the character type has, a spawn id no room point has, a character
//     type the story does not define), and
//     what the checks registered for other data types find (ContentChecks).
// All of it in time linear in the size of the files.
// With `fix` it first refreshes every parameter list (GetAllParameters:
// values that match are kept) and fills blank ids with their defaults, and
// writes the files it changed. It reads the folder through the current
// engine's assets, so the engine's content root must be that folder.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include "game/story/JsonPositions.h"
#include "game/story/StoryMap.h"

namespace game {

struct StoryIssue {
  std::string file;    ///< path as given (content folder + relative path)
  std::string storyId; ///< empty for issues of a setup
  std::string eventId; ///< empty for issues of the whole story
  std::string message;
  bool warning = false;
  std::string pointer = {}; ///< JSON pointer of the place in the file; empty = the event's, else the file's start
  TextPosition at = {};     ///< line and column in the file, where known

  // "FILE:LINE:COLUMN: error: story 'ID' event 'ID': message" (place, story
  // and event as far as known), the form compilers use and editors follow.
  std::string Line() const;
  // One JSON object: file, line and column (when known), severity, story, event, message.
  std::string Json() const;
};

class StoryChecker {
public:
  explicit StoryChecker(std::string contentDir);

  std::vector<StoryIssue> CheckAll(bool fix = false);
  // One file, by its path relative to the content folder.
  std::vector<StoryIssue> CheckFile(const std::string& relativePath, bool fix = false);
  // The stories checked so far as Graphviz DOT (StoryMapDot.h).
  std::string Dot() const;
  const std::vector<StoryMap>& Graphs() const { return graphs_; }

  static bool HasErrors(const std::vector<StoryIssue>& issues);

private:
  void CheckObjects(const std::string& relativePath, std::vector<StoryIssue>& issues);
  // `setupStories`: a setup's story files, loaded after it as the game
  // would load each when it plays it.
  void LoadAsTheGameDoes(const std::string& relativePath, std::vector<StoryIssue>& issues,
                         const std::vector<std::string>& setupStories = {});
  bool FailsOnItsOwn(const std::string& message) const;
  void Report(const eng::LogCapture& capture, const std::string& relativePath, std::vector<StoryIssue>& issues,
              const std::vector<std::string>& alsoFor = {});

  std::string contentDir_;
  std::vector<StoryMap> graphs_;
  std::set<std::string> reported_; // "path\nmessage" of the loader's lines already reported
};

} // namespace game
