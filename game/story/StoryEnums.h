#pragma once
// The small enumerations of story events, with the names content files use
// ("OnPositive", "Message", "Warning"); a plain number is accepted as well.
#include "engine/core/EnumNames.h"

namespace game {

// Which outcome of the previous entry lets a dialog answer's next action run.
// Action events run all their next actions whatever the status.
enum class ResultStatusType { OnBoth = 0, OnPositive = 1, OnNegative = 2 };

// Chooses the dialog pop-up template.
enum class DialogType { Common = 0, Message = 1, Image = 2 };

// The icon shown in a pop-up's sender header.
enum class IconType { None = 0, Info = 1, Warning = 2, Comment = 3, Notification = 4 };

} // namespace game

ENG_ENUM_NAMES(game::ResultStatusType,
               {{game::ResultStatusType::OnBoth, "OnBoth"},
                {game::ResultStatusType::OnPositive, "OnPositive"},
                {game::ResultStatusType::OnNegative, "OnNegative"}});
ENG_ENUM_NAMES(game::DialogType,
               {{game::DialogType::Common, "Common"},
                {game::DialogType::Message, "Message"},
                {game::DialogType::Image, "Image"}});
ENG_ENUM_NAMES(game::IconType,
               {{game::IconType::None, "None"},
                {game::IconType::Info, "Info"},
                {game::IconType::Warning, "Warning"},
                {game::IconType::Comment, "Comment"},
                {game::IconType::Notification, "Notification"}});
