#pragma once
// The one log of the game and the engine. Lines go to every registered sink;
// the default sink prints to stderr. Tests attach a LogCapture to read what
// was logged, since many behaviours are specified by their exact log lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Sinks are identified by the id AddSink returns.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The stderr printer: on by default; tests and benchmarks may quiet it.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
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
