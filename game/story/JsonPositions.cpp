/*
 * Maps JSON pointers to lines and columns with a small state machine. The constructor drives a
 * Cursor over the text: expect says which token may come next, and a stack of Containers holds the
 * pointer of each open object or array. A fault ends the scan and leaves the positions found so
 * far, and Of falls back to an ancestor for a pointer that is missing. AtOffset uses the same
 * Cursor, so both ways of finding a place count alike.
 */
#include "game/story/JsonPositions.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"

namespace game {
namespace {

struct Container {
  bool isObject = false;
  std::string pointer;
  std::string member; // object: pointer of the member whose value comes next
  int index = 0;      // array: index of the next element
};

// The states that allow a closing bracket for a value or key apply just after the opening one,
// which admits [] and {}. After a comma the plain Value or Key is expected, so [1,] stops the scan
// at its bracket.
enum class Expect { Value, ValueOrEnd, Key, KeyOrEnd, Colon, CommaOrEnd };

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool EndsScalar(char c) { return IsSpace(c) || c == ',' || c == ']' || c == '}'; }

std::string EscapePart(std::string_view part) {
  std::string out;
  // Each character is escaped once, in a single pass, so the tilde of an added escape is not
  // escaped again: "a/b~" becomes "a~1b~0".
  for (char c : part) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Walks the text byte by byte, knowing the line and column of each byte.
class Cursor {
public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool done() const { return i_ >= text_.size(); }
  char peek() const { return text_[i_]; }
  TextPosition here() const { return {line_, column_}; }
  std::size_t offset() const { return i_; }
  void step() {
    // The column moves on when the next byte starts a character. For a two-byte character followed
    // by "x", the step onto its second byte leaves the column at 1 and the step onto "x" makes it
    // 2.
    const char c = text_[i_++];
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if (i_ < text_.size() && (static_cast<unsigned char>(text_[i_]) & 0xC0) != 0x80) {
      ++column_; // a continuation byte belongs to the character before it
    }
  }
  // Steps over a string starting at its opening quote; false when it never closes.
  bool SkipString() {
    step();
    while (!done()) {
      const char c = peek();
      step();
      // A backslash takes the next byte with it, so an escaped quote does not end the string.
      if (c == '\\' && !done()) step();
      else if (c == '"') return true;
    }
    return false;
  }

private:
  std::string_view text_;
  std::size_t i_ = 0;
  int line_ = 1, column_ = 1;
};

} // namespace

JsonPositions::JsonPositions(std::string_view text) {
  std::vector<Container> stack;
  Expect expect = Expect::Value;
  Cursor at(text);
  while (!at.done()) {
    const char c = at.peek();
    if (IsSpace(c)) {
      at.step();
      continue;
    }
    switch (expect) {
      case Expect::Value:
      case Expect::ValueOrEnd: {
        if (expect == Expect::ValueOrEnd && c == ']') {
          stack.pop_back();
          at.step();
          expect = Expect::CommaOrEnd;
          break;
        }
        std::string pointer;
        // A member was already recorded at its key, so its value gets no position of its own;
        // array elements and the root, whose pointer is empty, are recorded here.
        if (!stack.empty() && stack.back().isObject) {
          pointer = stack.back().member;
        } else {
          if (!stack.empty()) pointer = stack.back().pointer + "/" + std::to_string(stack.back().index++);
          positions_.emplace(pointer, at.here());
        }
        expect = Expect::CommaOrEnd;
        if (c == '{' || c == '[') {
          // Deeper than the loader reads, nothing is reported; the pointers
          // grow with the depth, so mapping on would cost its square.
          if (stack.size() >= static_cast<std::size_t>(eng::Assets::kMaxJsonDepth)) return;
          stack.push_back({c == '{', pointer, {}, 0});
          expect = c == '{' ? Expect::KeyOrEnd : Expect::ValueOrEnd;
          at.step();
        } else if (c == '"') {
          if (!at.SkipString()) return;
        } else {
          // The spelling of numbers and words is not checked: "tru" passes as a value, and only an
          // empty run of characters stops the scan.
          const std::size_t start = at.offset();
          while (!at.done() && !EndsScalar(at.peek())) at.step();
          if (at.offset() == start) return; // not a value: the text is broken here
        }
        break;
      }
      case Expect::Key:
      case Expect::KeyOrEnd: {
        if (expect == Expect::KeyOrEnd && c == '}') {
          stack.pop_back();
          at.step();
          expect = Expect::CommaOrEnd;
          break;
        }
        if (c != '"') return;
        const TextPosition keyAt = at.here();
        const std::size_t start = at.offset();
        if (!at.SkipString()) return;
        std::string key;
        try {
          key = nlohmann::json::parse(text.substr(start, at.offset() - start)).get<std::string>();
        } catch (const std::exception&) {
          return;
        }
        stack.back().member = stack.back().pointer + "/" + EscapePart(key);
        // emplace keeps the first entry, so a repeated key stays at its first place.
        positions_.emplace(stack.back().member, keyAt);
        expect = Expect::Colon;
        break;
      }
      case Expect::Colon:
        if (c != ':') return;
        at.step();
        expect = Expect::Value;
        break;
      case Expect::CommaOrEnd:
        if (stack.empty()) return; // text after the document: not ours to map
        if (c == ',') {
          expect = stack.back().isObject ? Expect::Key : Expect::Value;
        } else if (c == (stack.back().isObject ? '}' : ']')) {
          // expect stays CommaOrEnd, since the closed container was itself a value in its parent;
          // with an empty stack the document is complete.
          stack.pop_back();
        } else {
          return;
        }
        at.step();
        break;
    }
  }
}

TextPosition JsonPositions::Of(std::string pointer) const {
  for (;;) {
    if (auto it = positions_.find(pointer); it != positions_.end()) return it->second;
    if (pointer.empty()) return {};
    // Drops the last part: "/events/door/x" is followed by "/events/door", "/events" and then the
    // root "". A pointer that is not empty must therefore start with a slash.
    pointer.erase(pointer.rfind('/'));
  }
}

TextPosition JsonPositions::AtOffset(std::string_view text, std::size_t offset) {
  // An offset beyond the text gives the position at its end.
  Cursor at(text);
  while (!at.done() && at.offset() < offset) at.step();
  return at.here();
}

std::string JsonPositions::Pointer(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto part : parts) out += "/" + EscapePart(part);
  return out;
}

} // namespace game
