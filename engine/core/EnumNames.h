#pragma once
// Names of an enumeration's values, for content that spells them out.
//
//   ENG_ENUM_NAMES(GameState, {{GameState::Ready, "Ready"}, {GameState::Playing, "Playing"}});
//
// placed at namespace scope after the enumeration (in its header) lets JSON
// fields of that type read "Ready" as well as 0.
#include <optional>
#include <string_view>
#include <utility>

namespace eng {

template <class E> struct EnumNames {
  static constexpr std::pair<E, const char*>* table = nullptr;
  static constexpr int count = 0;
  static std::optional<E> Parse(std::string_view) { return std::nullopt; }
  static const char* Name(E) { return nullptr; }
};

} // namespace eng

#define ENG_ENUM_NAMES(E, ...)                                        \
  template <> struct eng::EnumNames<E> {                              \
    static constexpr std::pair<E, const char*> items[] = __VA_ARGS__; \
    static std::optional<E> Parse(std::string_view name) {            \
      for (const auto& [value, text] : items)                         \
        if (name == text) return value;                               \
      return std::nullopt;                                            \
    }                                                                 \
    static const char* Name(E v) {                                    \
      for (const auto& [value, text] : items)                         \
        if (value == v) return text;                                  \
      return nullptr;                                                 \
    }                                                                 \
  }
