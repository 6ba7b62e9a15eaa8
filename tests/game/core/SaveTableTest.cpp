/*
 * Tests the encoding and decoding of save tables alone, with no service and no files. Hand-written
 * input goes through the decoder, whose result tells two grades of failure apart. Input that
 * cannot be parsed or is no table gives an error and nothing to use, while a faulty entry in a
 * sound table is skipped with a message and the others load. Round trips through both formats then
 * show that values keep their types.
 */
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

TEST(SaveTableTest, RefusesAFileThatIsNoTableWithAMessage) {
  struct Case {
    std::string json;
    // Matching only a part leaves the rest of the message, such as a position, free to change.
    const char* error; // part of the message
  };
  const Case cases[] = {
      {"", "parse error"},
      {"[]", "the save table is not an object"},
      {"5", "the save table is not an object"},
      {R"({"k": {"int": 1}} trailing)", "parse error"},
      {R"({"k": {"int": 1}, "cut)", "parse error"},
      {"{\"k\":" + std::string(50000, '[') + std::string(50000, ']') + "}", "nests values too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 40));
    const auto result = DecodeText(c.json);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // A refused file must not leave a few entries behind that a caller could take for a loaded
    // save.
    EXPECT_TRUE(result.table.empty());
  }
}

// One bad entry must not cost the player the rest of the save.
TEST(SaveTableTest, SkipsAFaultyEntryWithAMessageAndLoadsTheOthers) {
  struct Case {
    const char* entry; // the faulty entry, written between two good ones
    const char* error; // part of its message
  };
  // Two kinds of number are too large for an int. 2147483648 is one above INT_MAX but still parses
  // as an integer, so its range is named. Twenty nines exceed 64 bits and arrive as a
  // floating-point number, so the kind is named instead. 1e39 fits a double but not a float, which
  // ends near 3.4e38. A repeated key counts as faulty even though both of its values are well
  // formed.
  const Case cases[] = {
      {R"("k": 5)", "entry 'k' is not a typed value"},
      {R"("k": [1, {"int": 2}])", "entry 'k' holds a list"},
      {R"("k": {"int": 5, "float": 1})", "entry 'k' names more than one type"},
      {R"("k": {"long": 5})", "entry 'k' names an unknown type 'long'"},
      {R"("k": {})", "entry 'k' has no value"},
      {R"("k": {"int": "5"})", "entry 'k' is a int but holds text"},
      {R"("k": {"int": 1.5})", "entry 'k' is a int but holds a number"},
      {R"("k": {"bool": 1})", "entry 'k' is a bool but holds a number"},
      {R"("k": {"text": null})", "entry 'k' is a text but holds null"},
      {R"("k": {"int": 2147483648})", "entry 'k' holds a number out of an int's range"},
      {R"("k": {"int": 99999999999999999999})", "entry 'k' is a int but holds a number"},
      {R"("k": {"int": -99999999999})", "entry 'k' holds a number out of an int's range"},
      {R"("k": {"float": 1e39})", "entry 'k' holds a number out of a float's range"},
      {R"("k": {"int": [1]})", "entry 'k' holds a list"},
      {R"("k": {"int": {"int": 1}})", "entry 'k' nests objects too deeply"},
      {R"("a": {"int": 2})", "entry 'a' appears twice; the first one is kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The good entry after the fault matters most: "z" loads only if the decoder finds its place
    // again behind the faulty value.
    const auto result = DecodeText(std::string(R"({"a": {"int": 1}, )") + c.entry + R"(, "z": {"text": "kept"}})");
    ASSERT_TRUE(result.ok()) << result.error;
    // ok and whole answer different questions. The table is usable, but something in it was left
    // out, and a caller about to overwrite the file needs to know that.
    EXPECT_FALSE(result.whole());
    EXPECT_EQ(result.skippedCount, 1u);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_NE(result.skipped[0].find(c.error), std::string::npos) << result.skipped[0];
    EXPECT_EQ(result.table, (SaveTable{{"a", 1}, {"z", std::string("kept")}}));
  }
}

TEST(SaveTableTest, SkipsABinaryEntryWithInvalidText) {
  const std::vector<std::uint8_t> bytes = {0xa2, 0x61, 'k',  0xa1, 0x64, 't',  'e', 'x', 't', 0x62,
                                           0xc3, 0x28, 0x61, 'z',  0xa1, 0x63, 'i', 'n', 't', 0x07};
  const auto result = DecodeBytes(bytes);
  ASSERT_TRUE(result.ok()) << result.error;
  // The faulty entry comes first and a good one follows, so the decoder has to carry on at the
  // right byte to find "z".
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_NE(result.skipped[0].find("entry 'k' holds text that is not valid UTF-8"), std::string::npos);
  EXPECT_EQ(result.table, (SaveTable{{"z", 7}}));
}

TEST(SaveTableTest, SkippedEntriesAreCountedAndTheirMessagesKeptShort) {
  std::string text = "{";
  // Each key is over 500 characters long, so a message that quoted its key in full would break the
  // limit of 120 checked below.
  for (int i = 0; i < 20; ++i) text += "\"" + std::to_string(i) + std::string(500, 'x') + "\": 5, ";
  text += R"("good": {"bool": true}})";
  const auto result = DecodeText(text);
  ASSERT_TRUE(result.ok()) << result.error;
  // The count covers all 20 faulty entries, while the list of messages stops at kSkippedShown, so
  // a badly damaged file cannot fill the log.
  EXPECT_EQ(result.skippedCount, 20u);
  EXPECT_EQ(result.skipped.size(), game::SaveDecodeResult::kSkippedShown);
  for (const auto& line : result.skipped) EXPECT_LT(line.size(), 120u) << line;
  EXPECT_EQ(result.table, (SaveTable{{"good", true}}));
}

TEST(SaveTableTest, RefusesCraftedBinaryWithoutHarm) {
  // The announced sizes go far beyond the bytes supplied, so the decoder cannot set memory aside
  // on their word. The long runs of one byte ask for nesting that it has to refuse before the
  // stack runs out.
  const std::vector<std::vector<std::uint8_t>> cases = {
      {0x9b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // list announcing 2^64 items
      {0xbb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // table announcing 2^64 entries
      {0xa1, 0x61, 'k', 0xa1, 0x64, 't', 'e', 'x', 't', 0x7b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
      {0xa1, 0x01, 0x02},                                       // a number as a key
      {0xa1, 0x61, 'k', 0xa1, 0x63, 'i', 'n', 't', 0xc1, 0x01}, // a tagged value
      std::vector<std::uint8_t>(100000, 0x81),                  // nesting 100000 deep
      std::vector<std::uint8_t>(100000, 0x5f), // indefinite bytes made of indefinite bytes, 100000 deep
      std::vector<std::uint8_t>(100000, 0x7f), // the same with texts
      std::vector<std::uint8_t>(100000, 0xc6), // a tag of a tag of a tag...
      {0xa1, 0x61, 'k', 0xff},                 // a break that closes nothing
  };
  for (const auto& bytes : cases) {
    const auto result = DecodeBytes(bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(SaveTableTest, KeepsFloatAndDoubleApartAndNonFiniteNumbers) {
  // JSON has no literal for infinity, and a plain 2.0 could come back as an int, so both need a
  // form that records more than the number.
  const SaveTable table = {{"f", 0.1f}, {"d", 0.1}, {"inf", -INFINITY}, {"i", 1}, {"whole", 2.0}};
  for (SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary}) {
    const auto result = DecodeSaveTable(EncodeSaveTable(table, format), format);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.table, table);
  }
  // Hand-written files may spell a float or double as a whole number.
  const auto result = DecodeText(R"({"f": {"float": 2}, "d": {"double": -3}})");
  ASSERT_TRUE(result.ok()) << result.error;
  // The type name beside the number decides the kind, not its spelling: 2 under "float" becomes
  // 2.0f.
  EXPECT_EQ(result.table.at("f"), SaveValue(2.0f));
  EXPECT_EQ(result.table.at("d"), SaveValue(-3.0));
}
