#pragma once
// The kinds of live portrait: the ordinary one (a dialog's sender), and the
// streamer at the end of a won or a failed story. One render set-up exists
// per kind at a time.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace game {

enum class PortraitType : std::int32_t { Portrait = 0, SuccessEnd = 1, FailEnd = 2 };

} // namespace game

ENG_ENUM_NAMES(game::PortraitType,
               {{game::PortraitType::Portrait, "Portrait"},
                {game::PortraitType::SuccessEnd, "SuccessEnd"},
                {game::PortraitType::FailEnd, "FailEnd"}});
