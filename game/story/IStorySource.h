#pragma once
// Where the event service gets the story to start: the level service, in the
// layer above, implements it; Pelno::GetService<IStorySource>() finds it
// among the registered services by this interface.
#include <memory>

namespace game {

class StoryData;

class IStorySource {
public:
  static constexpr const char* kTypeName = "IStorySource";

  virtual ~IStorySource() = default;
  // The story chosen for this game scene; null while none is.
  virtual const std::shared_ptr<const StoryData>& CurrentStory() const = 0;
};

} // namespace game
