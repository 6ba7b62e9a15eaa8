/*
 * Turns script text into steps one line at a time: Words splits the line, and a LineReader walks
 * its words while ReadCondition and then ReadAction fill a ScriptStep. That order is needed, as an
 * action without a target borrows the element its condition waited for. Problems are not thrown
 * but kept in the reader, which holds on to the first. One bad line ends the parse with no steps
 * and a message that names the line.
 */
#include "app/core/InputScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/StdCompat.h"

namespace app {
namespace {

// Words of a line; "double quotes" keep a name with spaces whole; '#' starts a comment.
std::vector<std::string> Words(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // The quotes are dropped and everything between them is kept, spaces and '#' included; there
      // is no escape for a quote inside. So tap "Main Menu/Play" # go gives the two words tap and
      // Main Menu/Play.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "a quoted name has no closing quote";
        return {};
      }
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // A bare word also ends at '#', so 600#x reads as 600. A quote in the middle of a bare word
      // is an ordinary character and does not hold spaces together.
      const std::size_t end = line.find_first_of(" \t\r#", i);
      words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return words;
}

template <class T> bool ParseNumber(const std::string& word, T& out) {
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, out);
  // The whole word must be used up: 12px is no number, and 0.5 is no whole number.
  return error == std::errc() && stop == end;
}

// Reads one line's words in order; the first problem found is kept.
class LineReader {
public:
  explicit LineReader(std::vector<std::string> words) : words_(std::move(words)) {}

  bool AtEnd() const { return next_ >= words_.size(); }
  // Moves on only when the word matches, so callers can try one alternative after another.
  bool Accept(const char* word) {
    if (AtEnd() || words_[next_] != word) return false;
    ++next_;
    return true;
  }
  std::string Word(const char* what) {
    if (AtEnd()) return Fail(std::string("expected ") + what), std::string();
    return words_[next_++];
  }
  long long Whole(const char* what, long long lowest) {
    const std::string word = Word(what);
    long long value = 0;
    // A missing word has already been reported by Word, so there is nothing to parse.
    if (!ok()) return 0;
    if (!ParseNumber(word, value) || value < lowest)
      Fail(std::string(what) + " must be a whole number of at least " + std::to_string(lowest) + ", not '" + word +
           "'");
    return value;
  }
  // A point "X Y" (two fractions) or an element's path; absent when the line ends.
  std::optional<ScriptTarget> Target() {
    // A keyword here means that the target was left out, as in "when Menu/Play hold for 40". The
    // quotes are gone by now, so a quoted "to" counts as the keyword as well.
    if (AtEnd() || IsKeyword(words_[next_])) return std::nullopt;
    ScriptTarget target;
    float x = 0, y = 0;
    // Two numbers in a row make a point. One number alone is an error and not a path, so an
    // element whose whole path reads as a number cannot be a target.
    if (next_ + 1 < words_.size() && ParseNumber(words_[next_], x) && ParseNumber(words_[next_ + 1], y)) {
      if (x < 0 || x > 1 || y < 0 || y > 1) Fail("a point is two fractions of the window from 0 to 1");
      target.point = {x, y};
      next_ += 2;
      return target;
    }
    float number = 0;
    if (ParseNumber(words_[next_], number)) return Fail("a point needs two numbers, x and y"), std::nullopt;
    target.path = words_[next_++];
    return target;
  }
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Only valid while AtEnd() is false; there is no check here.
  const std::string& Peek() const { return words_[next_]; }

private:
  static bool IsKeyword(const std::string& w) {
    for (const char* k : {"for", "to", "over", "within"})
      if (w == k) return true;
    return false;
  }
  std::vector<std::string> words_;
  std::size_t next_ = 0;
  std::string error_;
};

// Without a condition no word is consumed and the step keeps Wait::None, so the action is read
// from the line's first word.
void ReadCondition(LineReader& in, ScriptStep& step) {
  if (in.Accept("at")) {
    step.wait = ScriptStep::Wait::AtFrame;
    step.frame = in.Whole("the frame", 0);
  } else if (in.Accept("after")) {
    step.wait = ScriptStep::Wait::AfterFrames;
    step.frame = in.Whole("the frames to wait", 1);
  } else if (in.Accept("when")) {
    step.wait = ScriptStep::Wait::WhenShown;
    step.shown = in.Word("the element to wait for");
    if (in.Accept("within")) step.within = static_cast<int>(in.Whole("the frames to wait", 1));
  }
}

// The action's target, or the element the step waited for when none is written.
ScriptTarget TargetOrAwaited(LineReader& in, const ScriptStep& step) {
  if (auto target = in.Target()) return *target;
  // "when Menu/Play tap" taps Menu/Play. The point is ignored when a path is set.
  if (!step.shown.empty()) return ScriptTarget{step.shown, {0, 0}};
  in.Fail("expected an element or a point");
  return {};
}

void ReadAction(LineReader& in, ScriptStep& step) {
  using Action = ScriptStep::Action;
  // A condition alone is a complete step: it waits and does nothing more.
  if (in.AtEnd()) return;
  if (in.Accept("tap")) {
    step.action = Action::Tap;
    step.target = TargetOrAwaited(in, step);
  } else if (in.Accept("hold")) {
    step.action = Action::Hold;
    step.target = TargetOrAwaited(in, step);
    if (!in.Accept("for")) return in.Fail("expected 'for' and the frames to hold");
    step.frames = static_cast<int>(in.Whole("the frames to hold", 1));
  } else if (in.Accept("slide")) {
    step.action = Action::Slide;
    step.target = TargetOrAwaited(in, step);
    if (!in.Accept("to")) return in.Fail("expected 'to' and where the slide ends");
    auto to = in.Target();
    if (!to) return in.Fail("expected where the slide ends");
    step.to = *to;
    // A slide without "over" takes 20 frames, not the single frame that ScriptStep starts with.
    step.frames = in.Accept("over") ? static_cast<int>(in.Whole("the frames of the slide", 1)) : 20;
  } else if (in.Accept("key")) {
    step.action = Action::Key;
    step.text = in.Word("the key's name");
  } else if (in.Accept("screenshot")) {
    step.action = Action::Screenshot;
    step.text = in.Word("the picture's file name");
  } else if (in.Accept("quit")) {
    step.action = Action::Quit;
  } else {
    in.Fail("unknown step '" + in.Peek() + "'");
  }
}

} // namespace

InputScript ParseInputScript(const std::string& text) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string error;
    auto words = Words(line, error);
    LineReader in(std::move(words));
    // Words returns no words for an unclosed quote, so its error must reach the reader before the
    // next test, or the line would pass for a blank one.
    if (!error.empty()) in.Fail(error);
    if (in.ok() && in.AtEnd()) continue;
    ScriptStep step;
    step.line = number;
    ReadCondition(in, step);
    if (in.ok()) ReadAction(in, step);
    // Leftover words are refused: "tap Menu/Play now" stops at 'now'.
    if (in.ok() && !in.AtEnd()) in.Fail("unexpected '" + in.Peek() + "'");
    if (!in.ok()) {
      // The steps read so far are dropped, so a script with an error is not played in part.
      script.steps.clear();
      script.error = "line " + std::to_string(number) + ": " + in.error();
      return script;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

InputScript LoadInputScript(const std::string& path) {
  // Binary mode leaves Windows line ends in the text; Words skips the '\r' as a space.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    InputScript script;
    script.error = "cannot read the file";
    return script;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseInputScript(text.str());
}

} // namespace app
