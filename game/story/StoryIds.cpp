/*
 * Turns authored ids into stable key text by dropping white space, escaping bytes and
 * lower-casing, with one further helper that cuts a substring.
 */
#include "game/story/StoryIds.h"

#include <cctype>

namespace game::storyids {

std::string RemoveAllWhiteSpaces(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::string EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') out += c;
    else if (c == ' ') out += "%20";
    else {
      // Works byte by byte, so a UTF-8 "é" (bytes C3 A9) becomes "%c3%a9".
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string RemoveFirstInstanceOfString(std::string_view value, std::string_view remove) {
  std::string out(value);
  if (remove.empty()) return out;
  if (auto at = out.find(remove); at != std::string::npos) out.erase(at, remove.size());
  return out;
}

// "My Story+1" becomes "MyStory+1", then "MyStory%2b1", then "mystory%2b1". Ids that differ only
// in case or spacing therefore share a key.
std::string NormalizedId(std::string_view id) { return ToLower(EscapeURL(RemoveAllWhiteSpaces(id))); }

} // namespace game::storyids
