/*
 * Turns a tag and a message into one timestamped line and hands it to the engine's log, unless the
 * run's level rules it out. The level sits in a module of the current engine and is looked up on
 * each call; without an engine, reading it gives DEBUG and setting it does nothing. The three
 * named shortcuts all go through Write, which checks the level before it formats.
 */
#include "game/publisher/PelnoLog.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

namespace {

struct RunLogLevel { // an engine module: one level a run
  explicit RunLogLevel(eng::Engine&) {}
  PelnoLogLevel level = PelnoLogLevel::DEBUG;
};

// DEBUG falls to the default case and goes out as Info.
eng::LogLevel EngineLevel(PelnoLogLevel level) {
  switch (level) {
    case PelnoLogLevel::ERROR:
      return eng::LogLevel::Error;
    case PelnoLogLevel::WARNING:
      return eng::LogLevel::Warning;
    default:
      return eng::LogLevel::Info;
  }
}
} // namespace

void PelnoLog::SetLevel(PelnoLogLevel level) {
  if (auto* engine = eng::Engine::TryCurrent()) engine->Module<RunLogLevel>().level = level;
}

PelnoLogLevel PelnoLog::Level() {
  auto* engine = eng::Engine::TryCurrent();
  return engine ? engine->Module<RunLogLevel>().level : PelnoLogLevel::DEBUG;
}

void PelnoLog::Error(std::string_view tag, std::string_view message) { Write(PelnoLogLevel::ERROR, tag, message); }
void PelnoLog::Warning(std::string_view tag, std::string_view message) { Write(PelnoLogLevel::WARNING, tag, message); }
void PelnoLog::Debug(std::string_view tag, std::string_view message) { Write(PelnoLogLevel::DEBUG, tag, message); }

void PelnoLog::Write(PelnoLogLevel level, std::string_view tag, std::string_view message) {
  // With WARNING (1) set, an ERROR line (0) passes because 1 >= 0, while a DEBUG line (2) stops
  // here before the clock is read.
  if (!IsEnabled(level)) return;
  eng::Log::Write(EngineLevel(level), Format(LocalTimeText(), tag, message));
}

std::string PelnoLog::Format(std::string_view localTime, std::string_view tag, std::string_view message) {
  return fmt::format("{0} - {1}/{2}: {3}", localTime, "PelnoFramework", tag, message);
}

std::string PelnoLog::LocalTimeText() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Taken from the same clock reading as the seconds, so the two parts agree: 5250 ms since the
  // epoch gives second 5 and 250 here.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, millis);
}

} // namespace game
