#pragma once
// The rich-text markup the chat and the dialogs use, parsed into runs.
//
//   <color=#RRGGBB>..</color>  <color=#RRGGBBAA>..</color>  <color=white>..</color>
//   <b>..</b>
//
// Tags nest: colours stack, bold counts. A tag left open applies to the end
// of the text (the chat's "<color=#94DFF0><b>name: </b><color=white>text"
// relies on it). Anything that is not a well-formed known tag is shown as
// written: "<b" with no ">", "<i>", "<color=#12>", or a closing tag with
// nothing open to close. Run texts are UTF-8, untouched.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace eng {

struct RichTextRun {
  std::string text;
  bool bold = false;
  bool hasColor = false; // false: the element's own colour
  Color color;
  bool operator==(const RichTextRun&) const = default;
};

struct RichText {
  // Runs in order; neighbours with the same style are merged, empty ones dropped.
  static std::vector<RichTextRun> Parse(std::string_view markup, bool bold = false);
  // The visible text without tags.
  static std::string Strip(std::string_view markup);
  // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("white", "red", ...).
  static bool ParseColor(std::string_view text, Color& out);
};

} // namespace eng
