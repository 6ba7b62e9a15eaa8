#pragma once
// The picture on the room's computer screen. SetScreenTexture waits its
// delay (game time), puts the picture with that id on the screen's own
// material and starts the picture's movement. All movements carry the id
// "screentween": a new picture first rewinds the last movement (the offset
// goes back to where it started) and kills it. An id with no picture
// changes nothing.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/room/appearance/PcScreenTextureData.h"

namespace eng {
class MeshRenderer;
class Material;
} // namespace eng

namespace game {

class PcScreenController : public eng::Component {
public:
  ENG_TYPE(PcScreenController)

  static constexpr const char* kTweenId = "screentween";

  eng::Ref<eng::MeshRenderer> screenMesh;
  eng::AssetRef<PcScreenTextureData> screenTextureData;

  eng::RoutineHandle SetScreenTexture(const std::string& id, float preDelay);
  // The id of the picture shown last; empty before the first.
  const std::string& CurrentTextureID() const { return current_; }

private:
  eng::Routine CRSetScreenTexture(std::string id, float preDelay);
  void PlayTween(const ScreenTextureDef& screenTexture);

  std::string current_;
};

} // namespace game
