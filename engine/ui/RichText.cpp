/*
 * Turns tagged markup into runs of text that share one style. Parse looks for a '<' whose '>'
 * comes before another '<', then tries the body on a copy of the current style. If the copy
 * accepts it, the text gathered so far goes out under the old style and the copy takes over; if
 * not, the characters stay in the text. Style carries the state between tags, a stack of colours
 * and a count of open bolds. Strip joins the texts of the same runs, so it removes exactly what
 * Parse accepts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace eng {
namespace {

struct NamedColor {
  const char* name;
  Color color;
};
constexpr NamedColor kNames[] = {
    {"white", {1, 1, 1}},           {"black", {0, 0, 0}},         {"red", {1, 0, 0}},
    {"green", {0, 0.5f, 0}},        {"lime", {0, 1, 0}},          {"blue", {0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f}}, {"cyan", {0, 1, 1}},          {"aqua", {0, 1, 1}},
    {"magenta", {1, 0, 1}},         {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
    {"orange", {1, 0.65f, 0}},      {"purple", {0.5f, 0, 0.5f}},  {"brown", {0.65f, 0.16f, 0.16f}},
    {"clear", {0, 0, 0, 0}},
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// `out` is written only after the length and all digits have passed, so a failed parse leaves the
// caller's colour as it was.
bool ParseHex(std::string_view digits, Color& out) {
  const std::size_t n = digits.size();
  if (n != 3 && n != 6 && n != 8) return false;
  int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < n; ++i)
    if ((v[i] = Hex(digits[i])) < 0) return false;
  if (n == 3) {
    // One digit stands for a doubled pair: d * 17 equals d * 16 + d, so 8 gives 136, as 88 would,
    // and f gives 255.
    out = {v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1};
    return true;
  }
  auto byte = [&](int i) { return (v[2 * i] * 16 + v[2 * i + 1]) / 255.0f; };
  out = {byte(0), byte(1), byte(2), n == 8 ? byte(3) : 1.0f};
  return true;
}

struct Style {
  std::vector<Color> colors;
  int bold = 0;

  // Applies a tag's body (between < and >); false when it is not one of ours.
  bool Apply(std::string_view body);
};

struct Parser {
  std::vector<RichTextRun> runs;
  Style style;

  void Emit(std::string_view text) {
    if (text.empty()) return;
    const bool b = style.bold > 0, has = !style.colors.empty();
    const Color c = has ? style.colors.back() : Color();
    // A tag pair with nothing inside changes the style and back without emitting, so the text
    // after it joins the run before it here.
    if (!runs.empty() && runs.back().bold == b && runs.back().hasColor == has && (!has || runs.back().color == c)) {
      runs.back().text += text;
      return;
    }
    runs.push_back({std::string(text), b, has, c});
  }
};

bool Style::Apply(std::string_view body) {
  if (body == "b") return ++bold, true;
  if (body == "/b") return bold > 0 ? (--bold, true) : false;
  if (body == "/color") {
    if (colors.empty()) return false;
    colors.pop_back();
    return true;
  }
  if (body.substr(0, 6) == "color=") {
    std::string_view value = body.substr(6);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    Color c;
    if (!RichText::ParseColor(value, c)) return false;
    colors.push_back(c);
    return true;
  }
  return false;
}

} // namespace

bool RichText::ParseColor(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1), out);
  for (const auto& n : kNames)
    if (text == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::vector<RichTextRun> RichText::Parse(std::string_view markup, bool bold) {
  Parser p;
  p.style.bold = bold ? 1 : 0;
  std::size_t plainStart = 0, i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = markup.find('>', i + 1);
    const std::size_t reopen = markup.find('<', i + 1);
    // Only this one character is given up: in "3 < 4" followed by a real tag, the first '<' stays
    // text and the scan still reaches the tag.
    if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
      ++i; // not a tag: shown as text
      continue;
    }
    const std::string_view body = markup.substr(i + 1, close - i - 1);
    Style trial = p.style; // a failed tag must leave the style as it was
    if (!trial.Apply(body)) {
      ++i;
      continue;
    }
    // Must come before the style is replaced, since this text was written ahead of the tag.
    // `plainStart` then jumps past the '>' so the tag itself is not shown.
    p.Emit(markup.substr(plainStart, i - plainStart));
    p.style = std::move(trial);
    i = plainStart = close + 1;
  }
  p.Emit(markup.substr(plainStart));
  return std::move(p.runs);
}

std::string RichText::Strip(std::string_view markup) {
  std::string out;
  for (const auto& run : Parse(markup)) out += run.text;
  return out;
}

} // namespace eng
