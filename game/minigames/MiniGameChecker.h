#pragma once
// Checks the mini-game levels before they ship (streamer-lint), one issue
// each, in the story checker's form:
//   - a mini-game level whose scene is missing, not in the build list, or
//     holds no level handler;
//   - a direct child of a level handler with no mini-game handler (the
//     authoring tool would delete it), a mini-game whose object's name does
//     not start with its number and a dash ("2-Catch"), or whose
//     miniGameId is not that number (the tool would renumber it), one
//     with no steps;
//   - an id in a level's miniGameOrder that no mini-game of its scene has;
//   - a story's LoadMiniGameByID naming a level no mini-game set lists.
// It reads the files as the game does (no links out of the folder, no file
// past the loader's size or depth) and their types through the current
// engine's reflection, so the engine's content root must be the content
// folder.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/story/StoryChecker.h"

namespace game {

class MiniGameChecker {
public:
  explicit MiniGameChecker(std::string contentDir);

  std::vector<StoryIssue> CheckAll() const;

private:
  struct Level {
    std::string file, id, scene;
    std::vector<int> order;
  };
  void CheckLevel(const eng::Assets& content, const Level& level, const std::vector<std::string>& buildScenes,
                  std::vector<StoryIssue>& issues) const;

  std::string contentDir_;
};

} // namespace game
