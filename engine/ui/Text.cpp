/*
 * Keeps a text's settings, lays it out on demand and turns the result into positioned runs for
 * drawing. Setters that change something go through Changed, which drops both cached layouts and
 * marks the rectangle's layout dirty. Measuring and drawing both go through LayoutAt, which
 * rebuilds only when the width, canvas scale or measurer no longer fits the cache. Layouts are in
 * reference pixels; AppendDraws multiplies by the draw scale at the end.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/FixedTextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(Text, Graphic) {
  f("text", &Text::text_);
  f("fontSize", &Text::fontSize_);
  f("letterSpacing", &Text::letterSpacing_);
  f("lineSpacing", &Text::lineSpacing_);
  f("bold", &Text::bold_);
  f("wrap", &Text::wrap_);
  f("alignment", &Text::alignment);
}

void Text::Changed() {
  cache_[0].valid = cache_[1].valid = false;
  if (auto* rt = rectTransform()) rt->MarkLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}
void Text::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}
void Text::SetLetterSpacing(float spacing) {
  if (spacing == letterSpacing_) return;
  letterSpacing_ = spacing;
  Changed();
}
void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}
void Text::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Changed();
}
void Text::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  Changed();
}

// Falls back to 1 without a canvas, or when its scale is zero, negative or not finite, since
// layout divides by this value.
float Text::pixelScale() const {
  const RectTransform* rt = rectTransform();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (canvas) canvas = canvas->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

float Text::currentWidth() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->size().x : 0.0f;
}

const TextLayout& Text::LayoutAt(float maxWidth) const {
  const bool wraps = wrap_ && maxWidth > 0;
  // Separate slots let a parent ask for the unwrapped width and the wrapped height in turn without
  // each request discarding the other. The returned reference points into the slot, so a later
  // call that rebuilds it changes what the caller holds.
  Cache& c = cache_[wraps ? 1 : 0];
  UiSystem* ui = UiSystem::Find();
  const int generation = ui ? ui->measurerGeneration() : 0;
  const float scale = pixelScale();
  // Width counts only when wrapping; unwrapped lines are the same at any width.
  if (c.valid && c.generation == generation && c.pixelScale == scale && (!wraps || c.width == maxWidth))
    return c.layout;
  static FixedTextMeasurer fallback;
  TextLayoutSettings s;
  s.fontSize = fontSize_;
  s.letterSpacing = letterSpacing_;
  s.lineSpacing = lineSpacing_;
  s.bold = bold_;
  s.wrap = wraps;
  s.maxWidth = wraps ? maxWidth : 0;
  s.pixelScale = scale;
  c.layout = TextLayout::Build(text_, s, ui ? ui->measurer() : fallback);
  c.width = maxWidth;
  c.pixelScale = scale;
  c.generation = generation;
  c.valid = true;
  return c.layout;
}

const TextLayout& Text::Layout() const { return LayoutAt(currentWidth()); }
float Text::preferredWidth() const { return LayoutAt(0).size.x; }
float Text::preferredHeight() const { return Layout().size.y; }

void Text::AppendDraws(const UiDrawItem& placed, glm::vec2 scale, std::vector<UiDrawItem>& out) const {
  // The scale divides the rectangle's size below, so zero must not get through.
  if (text_.empty() || scale.x <= 0 || scale.y <= 0) return;
  UiDrawItem item = placed;
  item.kind = UiDrawItem::Kind::Text;
  item.color = DrawColor(placed.color.a);
  item.text = text_;
  item.fontSize = fontSize_ * scale.y;
  item.letterSpacing = letterSpacing_ * scale.x;
  item.lineSpacing = lineSpacing_;
  item.align = alignment;
  item.wrap = wrap_;
  item.bold = bold_;
  const glm::vec2 size = (placed.rect.max - placed.rect.min) / scale;
  const TextLayout& layout = LayoutAt(size.x);
  item.lineHeight = layout.lineHeight * scale.y;
  const int a = static_cast<int>(alignment);
  // The alignment's number is read as row * 3 + column: 5 gives column 2 and row 1, so `ax` is 1
  // and `ay` 0.5, all spare width on the left and half the spare height above.
  const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
  const float top = (size.y - layout.size.y) * ay;
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    const TextLine& line = layout.lines[l];
    const float left = (size.x - line.width) * ax;
    for (const auto& piece : line.pieces) {
      const RichTextRun& run = layout.runs[piece.run];
      UiTextRun r;
      r.text = piece.text;
      r.offset = glm::vec2(left + piece.x, top + float(l) * layout.lineHeight) * scale;
      r.width = piece.width * scale.x;
      r.bold = run.bold;
      r.color = item.color;
      // A run's colour replaces the element's, but the alphas multiply, so fading the element
      // fades coloured runs too: 0.8 in an element at 0.5 draws at 0.4.
      if (run.hasColor) r.color = {run.color.r, run.color.g, run.color.b, run.color.a * item.color.a};
      item.runs.push_back(std::move(r));
    }
  }
  out.push_back(std::move(item));
}

} // namespace eng
