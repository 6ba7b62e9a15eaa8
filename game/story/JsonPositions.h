#pragma once
// Where things are in a JSON text, for messages an editor can jump to.
//
// The JSON library keeps no positions once a text is parsed, so the checker
// scans the text once more: every object member is recorded at the place
// of its key, every array element at the start of its value, both by JSON
// pointer ("/events/door/responses/0"). The scan is one linear pass with an
// explicit stack (no recursion) and never fails: on text that is not valid
// JSON it records what it could read up to the fault, and it maps no deeper
// than the loader reads (eng::Assets::kMaxJsonDepth).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct TextPosition {
  int line = 0;   ///< 1-based; 0 = not known
  int column = 0; ///< 1-based, counted in characters (UTF-8 code points)

  bool known() const { return line > 0; }
};

class JsonPositions {
public:
  explicit JsonPositions(std::string_view text);

  // The position of `pointer`, else of its nearest ancestor that was found;
  // an unknown position when not even the root was.
  TextPosition Of(std::string pointer) const;

  // Line and column of a byte offset (the JSON library reports parse errors so).
  static TextPosition AtOffset(std::string_view text, std::size_t offset);
  // "/" + each part, with the pointer escapes (~0 for ~, ~1 for /).
  static std::string Pointer(std::initializer_list<std::string_view> parts);

private:
  std::unordered_map<std::string, TextPosition> positions_;
};

} // namespace game
