#pragma once
// The form of the save file: CBOR bytes or JSON text. Both keep every
// value's type.
#include "engine/core/EnumNames.h"

namespace game {

enum class SaveFormat { Binary = 0, JSON = 1 };

} // namespace game

ENG_ENUM_NAMES(game::SaveFormat, {{game::SaveFormat::Binary, "Binary"}, {game::SaveFormat::JSON, "JSON"}});
