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
// "-Infinity". Decoding accepts exactly this shape and refuses anything
// else (wrong types, ints out of range, floats beyond a float's range,
// invalid UTF-8, nesting) with a message saying where.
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
  SaveTable table;
  std::string error; // empty on success
  bool ok() const { return error.empty(); }
};

std::vector<std::uint8_t> EncodeSaveTable(const SaveTable& table, SaveFormat format);
SaveDecodeResult DecodeSaveTable(std::span<const std::uint8_t> bytes, SaveFormat format);

template <class T> const char* SaveTypeName() { return SaveValueTypeName(SaveValue(std::in_place_type<T>)); }

} // namespace game
