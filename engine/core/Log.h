#pragma once
// The one log of the game and the engine. Lines go to every registered sink;
// the console printer writes lines at or above its level to stderr. Tests
// attach a LogCapture to read what was logged, since many behaviours are
// specified by their exact log lines.
//
// Summary lines are the few a person running the program reads (one per
// story played, where a run's files went): information lines that the
// console always prints, on stdout, whatever its level, so a run can be
// piped for its results while its warnings stay on stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool summary = false; // an Info line written by Log::Summary
};

class Log {
public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Summary(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Sinks are identified by the id AddSink returns.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The console printer: on by default; tests and benchmarks may quiet it.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
  // The lowest level it prints (Info by default; summary lines always print).
  static void SetConsoleLevel(LogLevel lowest);

private:
  static void Emit(const LogLine& line);
};

// Collects every line logged while it exists.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;            // any line containing text
  bool Has(LogLevel level, std::string_view text) const; // a line exactly equal to text
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

private:
  std::vector<LogLine> lines_;
  int sink_;
};

} // namespace eng
