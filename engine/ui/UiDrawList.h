#pragma once
// What the canvas UI hands the renderer each frame: a flat, ordered list of
// quads and text runs per canvas, in canvas reference pixels (1080 x 1920 for
// screen-space canvases; x right, y down, origin top-left). The UI model
// fills it headless; the GL renderer only draws it. Keeping this the one
// meeting point lets either side change without touching the other.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"

namespace eng {

struct UiRect {
  glm::vec2 min{0, 0}; // top-left
  glm::vec2 max{0, 0}; // bottom-right
  bool operator==(const UiRect&) const = default;
};

enum class UiTextAlign : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One styled piece of a laid-out text line: the UI has already parsed the
// rich text, wrapped it with the installed TextMeasurer and aligned it, so
// the renderer draws each run where it says.
struct UiTextRun {
  std::string text;       // UTF-8, no tags
  glm::vec2 offset{0, 0}; // top-left of the run from the item rect's top-left (y down)
  float width = 0;        // as measured
  Color color;            // element colour or the run's tag colour, alpha multiplied
  bool bold = false;
  bool operator==(const UiTextRun&) const = default;
};

struct UiDrawItem {
  enum class Kind : std::uint8_t { Image, Text };
  Kind kind = Kind::Image;
  UiRect rect;               // where, after layout
  float rotationDegrees = 0; // about the rect's pivot, clockwise on screen
  glm::vec2 pivot{0.5f, 0.5f};
  Color color;          // tint, alpha already multiplied by canvas groups
  bool clipped = false; // inside a mask or scroll view
  UiRect clip;          // visible area when clipped
  // Image
  std::string sprite; // content path of the picture; empty draws a plain quad
  glm::vec2 uvMin{0, 0}, uvMax{1, 1};
  bool preserveAspect = false;
  std::string renderTexture; // name of a render texture shown instead of a sprite
  // Text: rich text with <color=#RRGGBB[AA]>..</color> and <b>..</b>
  std::string text;
  float fontSize = 36;     // reference pixels
  float letterSpacing = 0; // extra reference pixels between glyphs
  float lineSpacing = 1;   // multiple of the font's line height
  UiTextAlign align = UiTextAlign::Center;
  bool wrap = true;
  bool bold = false;
  std::vector<UiTextRun> runs; // the text laid out; what to draw
  float lineHeight = 0;        // reference pixels between baselines, line spacing applied
  bool operator==(const UiDrawItem&) const = default;
};

struct UiCanvasDraw {
  bool worldSpace = false;
  glm::mat4 worldMatrix{1.0f};         // world-space canvases: canvas pixels -> world units
  int sortOrder = 0;                   // higher draws later (on top)
  glm::vec2 referenceSize{1080, 1920}; // the canvas's size in canvas pixels (screen canvases: the screen / scale)
  std::vector<UiDrawItem> items;       // back to front
};

} // namespace eng

// Content spells alignments out ("alignment": "TopLeft").
ENG_ENUM_NAMES(eng::UiTextAlign,
               {{eng::UiTextAlign::TopLeft, "TopLeft"},
                {eng::UiTextAlign::Top, "Top"},
                {eng::UiTextAlign::TopRight, "TopRight"},
                {eng::UiTextAlign::Left, "Left"},
                {eng::UiTextAlign::Center, "Center"},
                {eng::UiTextAlign::Right, "Right"},
                {eng::UiTextAlign::BottomLeft, "BottomLeft"},
                {eng::UiTextAlign::Bottom, "Bottom"},
                {eng::UiTextAlign::BottomRight, "BottomRight"}});
