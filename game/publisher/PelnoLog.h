#pragma once
// The publisher layer's log. Every line reads "{0} - {1}/{2}: {3}": the local
// time, the fixed text "PelnoFramework", a tag naming the part of the layer
// that speaks, and the message. A line is written only when the configured
// level is at least its own, so DEBUG (the default) shows everything and
// ERROR shows errors alone. Lines go to the game's one log (eng::Log), at the
// matching engine level, so log captures in tests see them. The level is the
// current engine's run's (see eng::Engine): each new run starts at DEBUG.
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class PelnoLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

class PelnoLog {
public:
  static void SetLevel(PelnoLogLevel level); // with no engine there is no run to set it for
  static PelnoLogLevel Level();
  static bool IsEnabled(PelnoLogLevel level) { return static_cast<int>(Level()) >= static_cast<int>(level); }

  static void Error(std::string_view tag, std::string_view message);
  static void Warning(std::string_view tag, std::string_view message);
  static void Debug(std::string_view tag, std::string_view message);
  static void Write(PelnoLogLevel level, std::string_view tag, std::string_view message);

  // One line without the level check: "{time} - PelnoFramework/{tag}: {message}".
  static std::string Format(std::string_view localTime, std::string_view tag, std::string_view message);
  // The local time as "HH:MM:SS.mmm".
  static std::string LocalTimeText();
};

} // namespace game

ENG_ENUM_NAMES(game::PelnoLogLevel,
               {{game::PelnoLogLevel::ERROR, "ERROR"},
                {game::PelnoLogLevel::WARNING, "WARNING"},
                {game::PelnoLogLevel::DEBUG, "DEBUG"}});
