#include "game/core/SaveTable.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

constexpr const char* kTypeNames[] = {"bool", "int", "float", "double", "text"};

int TypeIndexOf(const std::string& name) {
  for (int i = 0; i < 5; ++i)
    if (name == kTypeNames[i]) return i;
  return -1;
}

Json NumberOrName(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}

bool ParseSpecial(const std::string& text, double& out) {
  if (text == "NaN") out = NAN;
  else if (text == "Infinity") out = INFINITY;
  else if (text == "-Infinity") out = -INFINITY;
  else return false;
  return true;
}

bool IsValidUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char c = *p;
    int extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++p;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else return false;
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

// Builds the table straight from the parser's events, so a crafted file can
// neither nest deeply nor make the reader allocate for sizes it announces.
class TableReader final : public nlohmann::json_sax<Json> {
public:
  SaveDecodeResult result;

  bool null() override { return Ready() && Mismatch("null"); }
  bool boolean(bool v) override {
    if (!Ready()) return false;
    return type_ == kBool ? Store(v) : Mismatch("true or false");
  }
  bool number_integer(number_integer_t v) override { return Integer(static_cast<long double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Integer(static_cast<long double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Ready() && Real(v); }
  bool string(string_t& v) override {
    if (!IsValidUtf8(v)) return Fail("holds text that is not valid UTF-8");
    if (!Ready()) return false;
    double special;
    if ((type_ == kFloat || type_ == kDouble) && ParseSpecial(v, special)) return Real(special);
    return type_ == kText ? Store(std::move(v)) : Mismatch("text");
  }
  bool binary(binary_t&) override { return Ready() && Mismatch("binary data"); }

  bool start_object(std::size_t) override {
    if (depth_ == 0) return ++depth_, true;
    if (depth_ == 1 && haveKey_) {
      depth_ = 2;
      type_ = -1;
      haveValue_ = false;
      return true;
    }
    return Fail("nests objects too deeply");
  }
  bool key(string_t& k) override {
    if (!IsValidUtf8(k)) return Fail("has a key that is not valid UTF-8");
    if (depth_ == 1) {
      if (result.table.count(k)) return Error("entry '" + k + "' appears twice");
      key_ = std::move(k);
      haveKey_ = true;
      return true;
    }
    if (type_ >= 0) return Fail("names more than one type");
    type_ = TypeIndexOf(k);
    if (type_ < 0) return Fail("names an unknown type '" + k + "'");
    return true;
  }
  bool end_object() override {
    if (depth_ == 2) {
      if (!haveValue_) return Fail("has no value");
      depth_ = 1;
      haveKey_ = false;
      return true;
    }
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) override { return Fail("holds a list"); }
  bool end_array() override { return Fail("holds a list"); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return Error(e.what());
  }

private:
  enum { kBool, kInt, kFloat, kDouble, kText };

  bool Error(std::string message) {
    if (result.error.empty()) result.error = std::move(message);
    return false;
  }
  // A problem at the parser's current place, named for the reader of the log.
  bool Fail(const std::string& what) {
    if (depth_ == 0) return Error("the save table is not an object");
    if (depth_ == 1 && !haveKey_) return Error("the save table " + what);
    return Error("entry '" + key_ + "' " + what);
  }
  // A scalar is welcome only as the one value of a typed entry.
  bool Ready() {
    if (depth_ == 2 && type_ >= 0 && !haveValue_) return true;
    if (depth_ == 2) return Fail(type_ < 0 ? "has a value before its type" : "has more than one value");
    return Fail(depth_ == 1 && haveKey_ ? "is not a typed value" : "is not a save table");
  }
  bool Mismatch(const char* got) { return Fail(std::string("is a ") + kTypeNames[type_] + " but holds " + got); }
  bool Store(SaveValue value) {
    result.table.emplace(key_, std::move(value));
    haveValue_ = true;
    return true;
  }
  bool Integer(long double v) {
    if (!Ready()) return false;
    if (type_ != kInt) return Real(static_cast<double>(v));
    if (v < INT_MIN || v > INT_MAX) return Fail("holds a number out of an int's range");
    return Store(static_cast<int>(v));
  }
  bool Real(double v) {
    if (type_ == kDouble) return Store(v);
    if (type_ != kFloat) return Mismatch("a number");
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return Fail("holds a number out of a float's range");
    return Store(static_cast<float>(v));
  }

  int depth_ = 0; // 0 outside, 1 in the table, 2 in an entry
  std::string key_;
  bool haveKey_ = false;
  int type_ = -1; // the entry's type, once named
  bool haveValue_ = false;
};

} // namespace

const char* SaveValueTypeName(const SaveValue& value) { return kTypeNames[value.index()]; }

std::vector<std::uint8_t> EncodeSaveTable(const SaveTable& table, SaveFormat format) {
  Json doc = Json::object();
  for (const auto& [key, value] : table) {
    Json typed;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_floating_point_v<V>) typed = NumberOrName(static_cast<double>(v));
          else typed = v;
        },
        value);
    doc[key] = Json::object({{SaveValueTypeName(value), std::move(typed)}});
  }
  if (format == SaveFormat::Binary) return Json::to_cbor(doc);
  // Text that is not valid UTF-8 is written with replacement characters
  // rather than failing the whole save.
  const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
  return {text.begin(), text.end()};
}

SaveDecodeResult DecodeSaveTable(std::span<const std::uint8_t> bytes, SaveFormat format) {
  TableReader reader;
  try {
    const auto input =
        format == SaveFormat::Binary ? nlohmann::json::input_format_t::cbor : nlohmann::json::input_format_t::json;
    const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader, input, true);
    if (ok && reader.result.error.empty()) return std::move(reader.result);
    if (reader.result.error.empty()) reader.result.error = "the save file is not a save table";
  } catch (const std::exception& e) {
    reader.result.error = e.what();
  }
  return {{}, reader.result.error};
}

} // namespace game
