/*
 * Binds the tint's two colours and transition times to the names used in authored data.
 */
#include "game/room/characters/ColorData.h"

namespace game {

ENG_REFLECT(ColorData, eng::DataAsset) {
  f("transationTime_Default", &ColorData::transationTime_Default)("defaultColor", &ColorData::defaultColor)(
      "transationTime_Target", &ColorData::transationTime_Target)("targetColor", &ColorData::targetColor);
}

} // namespace game
