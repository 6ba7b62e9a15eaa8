#pragma once
// The pictures the room's computer screen can show, by id, each with the
// way it moves: Idle drifts gently up and down, Matrix scrolls upwards
// without end, None stands still.
//   { "type": "PcScreenTextureData", "screenTextures": [
//       { "id": "code", "texture": "room/screens/code.png", "tweenTypes": "Idle" } ] }
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/EnumNames.h"

namespace game {

enum class ScreenTweenTypes : std::int32_t { None = 0, Idle = 1, Matrix = 2 };

struct ScreenTextureDef {
  std::string id;
  std::string texture; ///< Content path of the picture.
  ScreenTweenTypes tweenTypes = ScreenTweenTypes::None;
  static void Reflect(eng::Fields<ScreenTextureDef>& f);
};

class PcScreenTextureData : public eng::DataAsset {
public:
  ENG_TYPE(PcScreenTextureData)

  std::vector<ScreenTextureDef> screenTextures;

  // The first picture with exactly this id, or null.
  const ScreenTextureDef* GetScreenTextureDefByID(const std::string& id) const;
};

} // namespace game

ENG_ENUM_NAMES(game::ScreenTweenTypes,
               {{game::ScreenTweenTypes::None, "None"},
                {game::ScreenTweenTypes::Idle, "Idle"},
                {game::ScreenTweenTypes::Matrix, "Matrix"}});
