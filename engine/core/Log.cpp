/*
 * Sends each log line to the console and to the registered sinks. All the writing functions end in
 * Emit, which works on one shared state holding the sinks and the console settings. LogCapture is
 * a sink that registers itself for its lifetime and stores what it receives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
};

// Created on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Summary(std::string_view text) { Emit(LogLine{LogLevel::Info, std::string(text), true}); }
void Log::Write(LogLevel level, std::string_view text) { Emit(LogLine{level, std::string(text)}); }

void Log::Emit(const LogLine& line) {
  LogState& state = State();
  // A summary line skips the level check and goes to stdout alone, not to stderr as well.
  if (state.console && line.summary) {
    std::fprintf(stdout, "%s\n", line.text.c_str());
    std::fflush(stdout); // keeps its place among the stderr lines when both go to one terminal
  } else if (state.console && line.level >= state.consoleLevel) {
    std::fprintf(stderr, "%s%s\n", Prefix(line.level), line.text.c_str());
  }
  // A sink may remove itself while we walk, so walk a copy.
  auto sinks = state.sinks;
  // Sinks get every line, whatever the console settings. One removed during the walk still
  // receives this line from the copy; one added starts with the next.
  for (auto& entry : sinks) entry.sink(line);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  state.sinks.push_back({state.nextId, std::move(sink)});
  // Ids count up from 1 and are not reused after a removal.
  return state.nextId++;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }
void Log::SetConsoleLevel(LogLevel lowest) { State().consoleLevel = lowest; }

LogCapture::LogCapture() {
  // The sink holds `this`, so the destructor must remove it, and the class cannot be copied.
  sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& line : lines_)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
  for (const auto& line : lines_)
    if (line.level == level && line.text == text) return true;
  return false;
}

// Summary lines count as Info.
int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) n += line.level == level;
  return n;
}

} // namespace eng
