/*
 * Turns tagged text into styled spans in one left-to-right pass, and converts between UTF-8 and
 * code points. ParseRichText keeps a stack of colours and a bold depth, cuts a span when a
 * recognised tag is met, and asks ParseColorText for colour values. StripRichText runs the same
 * parser and joins the span texts, so the two agree on what counts as a tag. The UTF-8 functions
 * share no state with the parser.
 */
#include "engine/render/model/RichText.h"

#include <array>
#include <cstdint>

namespace eng {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color color;
};
constexpr std::array<NamedColor, 9> kNames{{{"white", {1, 1, 1, 1}},
                                            {"black", {0, 0, 0, 1}},
                                            {"red", {1, 0, 0, 1}},
                                            {"green", {0, 0.5f, 0, 1}},
                                            {"blue", {0, 0, 1, 1}},
                                            {"yellow", {1, 0.92f, 0.016f, 1}},
                                            {"orange", {1, 0.65f, 0, 1}},
                                            {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                            {"gray", {0.5f, 0.5f, 0.5f, 1}}}};

} // namespace

std::optional<Color> ParseColorText(std::string_view text) {
  // One pair of surrounding double quotes is dropped first, so a quoted value and a bare one give
  // the same colour.
  if (!text.empty() && text.front() == '"' && text.size() >= 2 && text.back() == '"') text = text.substr(1, text.size() - 2);
  if (!text.empty() && text[0] == '#') {
    const std::string_view hex = text.substr(1);
    // Both accepted lengths are even, so hex[i + 1] in the loop stays in range.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 and keeps that value for six digits: #FF8000 gives 1, 128/255 (about
    // 0.502), 0 and 1.
    std::array<float, 4> channels{1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (const auto& named : kNames)
    if (text == named.name) return named.color;
  return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view text) {
  std::vector<TextSpan> spans;
  std::vector<Color> colors;
  int bold = 0;
  std::string current;
  // Closes the pending text with the style in force, so it must run before a tag changes bold or
  // colors. Empty text yields no span, so adjacent tags leave no gaps in the result.
  auto flush = [&] {
    if (current.empty()) return;
    TextSpan span{std::move(current), std::nullopt, bold > 0};
    if (!colors.empty()) span.color = colors.back();
    spans.push_back(std::move(span));
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b") flush(), ++bold;
        else if (tag == "/b") flush(), bold = bold > 0 ? bold - 1 : 0;
        else if (tag == "/color") { flush(); if (!colors.empty()) colors.pop_back(); }
        else if (tag.starts_with("color=")) {
          if (auto c = ParseColorText(tag.substr(6))) flush(), colors.push_back(*c);
          else known = false;
        } else known = false;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Only one character is consumed, so after a '<' that opens no known tag, a later '<' still
    // gets its own lookup.
    current += text[i++];
  }
  flush();
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& span : ParseRichText(text)) out += span.text;
  return out;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // One bad byte is replaced and decoding restarts at the next: E2 82 at the end of the text
      // gives two U+FFFD.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Sixteen bits split 4-6-6: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

} // namespace eng
