#pragma once
// What the game state needs from the level service: the story that is
// current (the one just started or just ended) and the advance to the next
// one after a win or a skip.
//
// The level service implements it; Pelno::GetService<ILevelService>() finds
// it among the registered services by this interface.
#include <string>

namespace game {

class ILevelService {
public:
  static constexpr const char* kTypeName = "ILevelService";

  virtual ~ILevelService() = default;
  // Whether a story has been chosen; without one nothing can be reported.
  virtual bool HasCurrentStory() const = 0;
  virtual int CurrentStoryIndex() const = 0;
  // The current story's StoryID; "" when there is none.
  virtual std::string CurrentStoryID() const = 0;
  // currentStoryIndex + 1 (takes effect at the next game-scene load).
  virtual void AdvanceStoryIndex() = 0;
  // Whether the game scene's story is still on its way (read off the main
  // thread) with the scenes that need it not yet asked for: the scene
  // service keeps the loading panel up until it is not.
  virtual bool IsPreparingStory() const { return false; }
};

} // namespace game
