#pragma once
// Where the streamer figure is between the game's screens: by the wall,
// waving, on the home screen; in the desk chair, talking to the chat, while
// live. A stand-in for the room's characters walking between their points,
// which the room does not have yet: the figure moves at once.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/core/GameState.h"

namespace eng {
class CharacterFigure;
}

namespace game {

// A place in the room and what the figure does there.
struct FigureSpot {
  glm::vec3 position{0};
  float heading = 0; ///< degrees about Y; 0 faces +Z
  std::string state; ///< the figure's animator state there
  static void Reflect(eng::Fields<FigureSpot>& f);
};

class StreamerSpots : public eng::Component {
public:
  ENG_TYPE(StreamerSpots)
  FigureSpot homeSpot;
  FigureSpot liveSpot;

protected:
  void OnStart() override;

private:
  void Follow(GameState state);
  void MoveTo(const FigureSpot& spot);
};

} // namespace game
