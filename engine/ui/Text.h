#pragma once
// A text element: rich text (see RichText) laid out in its rectangle.
//
// The measured size is what the text needs: unwrapped width, and height when
// wrapped at the rectangle's width. It is deterministic headless (the fixed
// metric) and exact once the renderer installs its font measurer; layout
// groups and content-size fitters use it as the preferred size. The layout
// is cached until the text, a setting, the width, the canvas's scale or the
// measurer changes.
// Texts are not raycast targets by default, so labels never swallow a
// button's touches.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text : public Graphic {
public:
  ENG_TYPE(Text)
  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  float letterSpacing() const { return letterSpacing_; }
  void SetLetterSpacing(float spacing);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool bold() const { return bold_; }
  void SetBold(bool bold);
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  UiTextAlign alignment = UiTextAlign::Center;

  // The laid-out extent at the rectangle's width (wrapped when wrapping),
  // reference pixels: what the text covers when drawn.
  glm::vec2 MeasuredSize() const { return Layout().size; }
  float preferredWidth() const;  // unwrapped
  float preferredHeight() const; // wrapped at the current width
  // The laid-out lines at the current width.
  const TextLayout& Layout() const;
  // The lines at a given width (<= 0: unwrapped).
  const TextLayout& LayoutAt(float maxWidth) const;

  void AppendDraws(const UiDrawItem& placed, glm::vec2 scale, std::vector<UiDrawItem>& out) const override;
  float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }

private:
  void Changed();
  float currentWidth() const;

  std::string text_;        ///< Rich text, UTF-8.
  float fontSize_ = 36;     ///< Reference pixels. [> 0]
  float letterSpacing_ = 0; ///< Extra reference pixels between glyphs. [any]
  float lineSpacing_ = 1;   ///< Multiple of the line height. [> 0]
  bool bold_ = false;       ///< Whole text bold.
  bool wrap_ = true;        ///< Wrap at the rectangle's width.

  float pixelScale() const; // screen pixels per reference pixel on its canvas

  struct Cache {
    TextLayout layout;
    float width = 0;
    float pixelScale = 1;
    int generation = -1;
    bool valid = false;
  };
  mutable Cache cache_[2]; // unwrapped, at a width
};

} // namespace eng
