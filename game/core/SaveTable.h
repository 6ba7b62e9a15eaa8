#pragma once
// The save table and its two file forms, as pure functions: bytes in, table
// or error out. No engine, no files, no logging, so the fuzzer and the crash
// test can drive them directly.
//
// Values are bool, int, float, double or text, and each comes back with the
// type it was written with. Both forms hold one object whose entries map a
// key to a one-member object naming the value's type:
//   { "Pelno.GameService.GamesStarted": { "int": 3 },
//     "Pelno.Score.BestScore": { "double": 12.5 } }
// JSON writes it as text; Binary writes the same document as CBOR. A float
// or double that is not finite is written as "NaN", "Infinity" or
// "-Infinity".
//
// Decoding reads each entry on its own: an entry that does not have exactly
// this shape (wrong type, an int out of range, a float beyond a float's
// range, invalid UTF-8, nesting, a key given twice) is skipped with a message
// saying why, and the other entries load. A file that is not such a table at
// all (not an object, cut short, trailing bytes, nested deeper than
// kMaxDepth in either form) is refused whole. Nesting is measured before the
// parser runs, and the parser never recurses on the file's say, so no file
// can exhaust the stack.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/core/SaveFormat.h"

namespace game {

using SaveValue = std::variant<bool, int, float, double, std::string>;
using SaveTable = std::map<std::string, SaveValue, std::less<>>;

// "bool", "int", "float", "double" or "text".
const char* SaveValueTypeName(const SaveValue& value);
template <class T> const char* SaveTypeName();

struct SaveDecodeResult {
  static constexpr int kMaxDepth = 16;            // the shape needs 2
  static constexpr std::size_t kSkippedShown = 8; // messages kept of the skipped entries

  SaveTable table;
  std::string error;                // empty when the file is a table; then `table` holds what loaded
  std::vector<std::string> skipped; // why entries were skipped, the first kSkippedShown of them
  std::size_t skippedCount = 0;     // entries skipped in all
  bool ok() const { return error.empty(); }
  bool whole() const { return ok() && skippedCount == 0; } // every entry loaded
};

std::vector<std::uint8_t> EncodeSaveTable(const SaveTable& table, SaveFormat format);
SaveDecodeResult DecodeSaveTable(std::span<const std::uint8_t> bytes, SaveFormat format);

template <class T> const char* SaveTypeName() { return SaveValueTypeName(SaveValue(std::in_place_type<T>)); }

} // namespace game
