#include "game/core/SaveTable.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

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

// Walks the CBOR item headers without recursion, so nesting is measured
// before the parser (which recurses into nested items and into the chunks
// of an indefinite-length text) ever sees the bytes.
bool CborNestingWithin(std::span<const std::uint8_t> bytes, int maxDepth, std::string& error) {
  struct Open {
    std::uint64_t left; // items still to come; UINT64_MAX until a break
    int chunksOf;       // -1, or the major type an indefinite text or bytes is made of
  };
  std::vector<Open> open;
  std::size_t at = 0;
  auto fail = [&](const char* why) {
    error = std::string("the save file ") + why + " (at byte " + std::to_string(at) + ")";
    return false;
  };
  for (;;) {
    if (at >= bytes.size()) return fail("ends in the middle of a value");
    const std::uint8_t head = bytes[at++];
    const int major = head >> 5, info = head & 0x1f;
    if (head == 0xff) { // break: closes the innermost indefinite item
      if (open.empty() || open.back().left != UINT64_MAX) return fail("holds a stray break");
      open.pop_back();
    } else {
      if (!open.empty() && open.back().chunksOf >= 0 && (major != open.back().chunksOf || info == 31))
        return fail("holds an indefinite text whose chunks are not plain texts");
      std::uint64_t argument = static_cast<std::uint64_t>(info);
      if (info >= 24 && info <= 27) {
        const std::size_t width = std::size_t{1} << (info - 24);
        if (bytes.size() - at < width) return fail("ends in the middle of a value");
        argument = 0;
        for (std::size_t i = 0; i < width; ++i) argument = (argument << 8) | bytes[at++];
      } else if (info >= 28 && info <= 30) {
        return fail("holds a malformed value");
      }
      const bool indefinite = info == 31;
      if (indefinite && (major < 2 || major > 5)) return fail("holds a malformed value");
      if ((major == 2 || major == 3) && !indefinite) {
        if (bytes.size() - at < argument) return fail("ends in the middle of a value");
        at += static_cast<std::size_t>(argument);
      }
      const bool opens = indefinite || major == 4 || major == 5 || major == 6;
      std::uint64_t items = major == 5 ? (argument > UINT64_MAX / 2 ? UINT64_MAX - 1 : argument * 2)
          : major == 6                 ? 1
                                       : argument;
      if (opens && !(items == 0 && !indefinite)) {
        if (static_cast<int>(open.size()) >= maxDepth) return fail("nests values too deeply");
        open.push_back({indefinite ? UINT64_MAX : items, indefinite && major <= 3 ? major : -1});
        continue;
      }
    }
    // One item is complete: count it against the items still open.
    while (!open.empty() && open.back().left != UINT64_MAX && --open.back().left == 0) open.pop_back();
    if (open.empty()) return true;
  }
}

// A key or value as a log line may quote it: valid UTF-8, at most a few
// dozen characters.
std::string Excerpt(const std::string& text) {
  constexpr std::size_t kMax = 48;
  std::string out;
  for (unsigned char c : text.substr(0, kMax)) out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  return text.size() > kMax ? out + "..." : out;
}

// Builds the table straight from the parser's events, so a crafted file can
// neither nest deeply nor make the reader allocate for sizes it announces.
// A fault inside one entry skips that entry and reading goes on; a fault of
// the table itself (not an object, cut short, too deep) refuses the file.
class TableReader final : public nlohmann::json_sax<Json> {
public:
  SaveDecodeResult result;

  bool null() override {
    return Value([&] { return Mismatch("null"); });
  }
  bool boolean(bool v) override {
    return Value([&] { return type_ == kBool ? Store(v) : Mismatch("true or false"); });
  }
  bool number_integer(number_integer_t v) override {
    return Value([&] { return Integer(v); });
  }
  bool number_unsigned(number_unsigned_t v) override {
    return Value([&] { return Integer(v); });
  }
  bool number_float(number_float_t v, const string_t&) override {
    return Value([&] { return Real(v); });
  }
  bool string(string_t& v) override {
    return Value([&] {
      if (!IsValidUtf8(v)) return SkipEntry("holds text that is not valid UTF-8");
      double special;
      if ((type_ == kFloat || type_ == kDouble) && ParseSpecial(v, special)) return Real(special);
      return type_ == kText ? Store(std::move(v)) : Mismatch("text");
    });
  }
  bool binary(binary_t&) override {
    return Value([&] { return Mismatch("binary data"); });
  }

  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) { // a new entry
      key_ = IsValidUtf8(k) ? k : Excerpt(k);
      skipping_ = stored_ = false;
      type_ = -1;
      if (!IsValidUtf8(k)) SkipEntry("has a key that is not valid UTF-8");
      else if (result.table.count(k)) SkipEntry("appears twice; the first one is kept");
      return true;
    }
    if (skipping_ || depth_ != 2) return true;
    if (type_ >= 0) return SkipEntry("names more than one type");
    type_ = TypeIndexOf(k);
    if (type_ < 0) return SkipEntry("names an unknown type '" + Excerpt(k) + "'");
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return Refuse(e.what());
  }

private:
  enum { kBool, kInt, kFloat, kDouble, kText };

  bool Refuse(std::string message) {
    if (result.error.empty()) result.error = std::move(message);
    return false;
  }
  // Drops the current entry (its default applies) and reads on past it.
  bool SkipEntry(const std::string& what) {
    if (stored_) result.table.erase(key_);
    stored_ = false;
    skipping_ = true;
    if (result.skipped.size() < SaveDecodeResult::kSkippedShown)
      result.skipped.push_back("entry '" + Excerpt(key_) + "' " + what);
    ++result.skippedCount;
    return true;
  }
  bool Open(bool object) {
    if (depth_ == 0 && !object) return Refuse("the save table is not an object");
    if (++depth_ > SaveDecodeResult::kMaxDepth) return Refuse("the save table nests values too deeply");
    if (skipping_ || depth_ == 1) return true;
    if (depth_ == 2 && object) return true; // an entry: { "type": value }
    if (depth_ == 2 || !object) return SkipEntry("holds a list");
    return SkipEntry("nests objects too deeply");
  }
  bool Close() {
    if (--depth_ != 1) return true;
    if (skipping_) skipping_ = false;
    else if (!stored_) SkipEntry("has no value");
    return true;
  }
  // A scalar is welcome only as the one value of a typed entry.
  template <class Convert> bool Value(Convert convert) {
    if (depth_ == 0) return Refuse("the save table is not an object");
    if (skipping_ || depth_ == 1) {
      if (!skipping_) SkipEntry("is not a typed value");
      skipping_ = depth_ != 1; // a scalar at the top is the whole entry
      return true;
    }
    if (type_ < 0) return SkipEntry("has a value before its type");
    if (stored_) return SkipEntry("has more than one value");
    return convert();
  }
  bool Mismatch(const char* got) { return SkipEntry(std::string("is a ") + kTypeNames[type_] + " but holds " + got); }
  bool Store(SaveValue value) {
    result.table.emplace(key_, std::move(value));
    stored_ = true;
    return true;
  }
  template <class N> bool Integer(N v) {
    if (type_ != kInt) return Real(static_cast<double>(v));
    if (!std::in_range<int>(v)) return SkipEntry("holds a number out of an int's range");
    return Store(static_cast<int>(v));
  }
  bool Real(double v) {
    if (type_ == kDouble) return Store(v);
    if (type_ != kFloat) return Mismatch("a number");
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return SkipEntry("holds a number out of a float's range");
    return Store(static_cast<float>(v));
  }

  int depth_ = 0; // containers open: 1 in the table, 2 in an entry
  std::string key_;
  int type_ = -1;         // the entry's type, once named
  bool stored_ = false;   // the entry's value is in the table
  bool skipping_ = false; // the entry is faulty: swallow it to its end
};

// A refusal never hands out part of a table.
SaveDecodeResult Refused(std::string error) {
  SaveDecodeResult result;
  result.error = std::move(error);
  return result;
}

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
  if (format == SaveFormat::Binary && !CborNestingWithin(bytes, SaveDecodeResult::kMaxDepth, reader.result.error))
    return Refused(std::move(reader.result.error));
  try {
    const auto input =
        format == SaveFormat::Binary ? nlohmann::json::input_format_t::cbor : nlohmann::json::input_format_t::json;
    const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader, input, true);
    if (ok && reader.result.error.empty()) return std::move(reader.result);
    if (reader.result.error.empty()) reader.result.error = "the save file is not a save table";
  } catch (const std::exception& e) {
    reader.result.error = e.what();
  }
  return Refused(std::move(reader.result.error));
}

} // namespace game
