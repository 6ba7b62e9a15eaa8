#pragma once
// Identifier normalisation for keys built from authored ids (story play
// counts, dialog placements): white space removed, URL-escaped, lower-cased.
// Keys are only ever compared with keys built here, so the escaping only has
// to be the same everywhere: letters, digits and "-._~" are kept, every other
// byte becomes "%" and two lower-case hexadecimal digits (a space never
// survives to be escaped, and a "+" would become "%2b").
#include <string>
#include <string_view>

namespace game::storyids {

std::string RemoveAllWhiteSpaces(std::string_view text);
std::string EscapeURL(std::string_view text);
std::string ToLower(std::string_view text);
std::string RemoveFirstInstanceOfString(std::string_view value, std::string_view remove);
// ToLower(EscapeURL(RemoveAllWhiteSpaces(id))).
std::string NormalizedId(std::string_view id);

} // namespace game::storyids
