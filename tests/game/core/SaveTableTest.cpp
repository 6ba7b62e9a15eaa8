#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/SaveTable.h"

using game::DecodeSaveTable;
using game::EncodeSaveTable;
using game::SaveFormat;
using game::SaveTable;
using game::SaveValue;

namespace {

game::SaveDecodeResult DecodeText(const std::string& text) {
  return DecodeSaveTable(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), SaveFormat::JSON);
}
game::SaveDecodeResult DecodeBytes(const std::vector<std::uint8_t>& bytes) {
  return DecodeSaveTable(bytes, SaveFormat::Binary);
}

} // namespace

TEST(SaveTableTest, RefusesEverythingButTheTableShapeWithAMessage) {
  struct Case {
    const char* json;
    const char* error; // part of the message
  };
  const Case cases[] = {
      {"", "parse error"},
      {"[]", "the save table is not an object"},
      {"5", "the save table is not an object"},
      {R"({"k": 5})", "entry 'k' is not a typed value"},
      {R"({"k": {"int": 5, "float": 1}})", "entry 'k' names more than one type"},
      {R"({"k": {"long": 5}})", "entry 'k' names an unknown type 'long'"},
      {R"({"k": {}})", "entry 'k' has no value"},
      {R"({"k": {"int": "5"}})", "entry 'k' is a int but holds text"},
      {R"({"k": {"int": 1.5}})", "entry 'k' is a int but holds a number"},
      {R"({"k": {"bool": 1}})", "entry 'k' is a bool but holds a number"},
      {R"({"k": {"text": null}})", "entry 'k' is a text but holds null"},
      {R"({"k": {"int": 2147483648}})", "entry 'k' holds a number out of an int's range"},
      {R"({"k": {"float": 1e39}})", "entry 'k' holds a number out of a float's range"},
      {R"({"k": {"int": [1]}})", "entry 'k' holds a list"},
      {R"({"k": {"int": {"int": 1}}})", "entry 'k' nests objects too deeply"},
      {R"({"k": {"int": 1}, "k": {"int": 2}})", "entry 'k' appears twice"},
      {R"({"k": {"int": 1}} trailing)", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto result = DecodeText(c.json);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_TRUE(result.table.empty());
  }
}

TEST(SaveTableTest, RefusesCraftedBinaryWithoutHarm) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      {0x9b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // list announcing 2^64 items
      {0xbb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // table announcing 2^64 entries
      {0xa1, 0x61, 'k', 0xa1, 0x64, 't', 'e', 'x', 't', 0x7b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
      {0xa1, 0x61, 'k', 0xa1, 0x64, 't', 'e', 'x', 't', 0x62, 0xc3, 0x28}, // invalid UTF-8 text
      {0xa1, 0x01, 0x02},                                                  // a number as a key
      {0xa1, 0x61, 'k', 0xa1, 0x63, 'i', 'n', 't', 0xc1, 0x01},            // a tagged value
      std::vector<std::uint8_t>(100000, 0x81),                             // nesting 100000 deep
  };
  for (const auto& bytes : cases) {
    const auto result = DecodeBytes(bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(SaveTableTest, KeepsFloatAndDoubleApartAndNonFiniteNumbers) {
  const SaveTable table = {{"f", 0.1f}, {"d", 0.1}, {"inf", -INFINITY}, {"i", 1}, {"whole", 2.0}};
  for (SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary}) {
    const auto result = DecodeSaveTable(EncodeSaveTable(table, format), format);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.table, table);
  }
  // Hand-written files may spell a float or double as a whole number.
  const auto result = DecodeText(R"({"f": {"float": 2}, "d": {"double": -3}})");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.table.at("f"), SaveValue(2.0f));
  EXPECT_EQ(result.table.at("d"), SaveValue(-3.0));
}
