#pragma once
// A message with one button. It always ends with outcome none; without texts
// it logs an error and ends at once, so the story goes on.
#include <string>
#include <vector>

#include "game/senders/CharacterType.h"
#include "game/story/ScripableObjectEvent.h"
#include "game/story/StoryEnums.h"

namespace game {

class ResultPopupEvent : public ScripableObjectEvent {
public:
  ENG_TYPE(ResultPopupEvent)
  IconType iconType = IconType::None;
  CharacterType senderType = CharacterType::None;
  std::vector<std::string> headlines;
  std::vector<std::string> texts;

  void HandleEvent() override;
  const char* InterstitialPlacement() const override { return "result_interstitial"; }
};

} // namespace game
