// Where the checker says a finding is: members at their key, elements at
// their value, escapes in keys, broken text mapped up to the fault.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "game/story/JsonPositions.h"

namespace {

struct Case {
  const char* pointer;
  int line, column;
};

TEST(JsonPositionsTest, MembersAndElementsByPointer) {
  const char* text =
      "{\n"
      "  \"a\": [1, {\"b\": true}],\n"
      "  \"we\\\"ird/~\": \"x\",\n"
      "  \"é\": null, \"c\": {}\n"
      "}";
  const game::JsonPositions positions(text);
  const Case cases[] = {
      {"", 1, 1},
      {"/a", 2, 3},
      {"/a/0", 2, 9},
      {"/a/1", 2, 12},
      {"/a/1/b", 2, 13},
      {"/we\"ird~1~0", 3, 3},
      {"/\xc3\xa9", 4, 3},
      {"/c", 4, 14},
      {"/c/missing", 4, 14}, // the nearest ancestor
      {"/nothing/here", 1, 1},
  };
  for (const auto& c : cases) {
    const auto at = positions.Of(c.pointer);
    EXPECT_EQ(at.line, c.line) << c.pointer;
    EXPECT_EQ(at.column, c.column) << c.pointer;
  }
  EXPECT_EQ(game::JsonPositions::Pointer({"events", "a/b~c"}), "/events/a~1b~0c");
}

TEST(JsonPositionsTest, BrokenTextIsMappedUpToTheFault) {
  const game::JsonPositions positions("{\"a\": 1, \"b\": [2, }, \"c\": 3}");
  EXPECT_EQ(positions.Of("/a").column, 2);
  EXPECT_EQ(positions.Of("/b").column, 10);
  EXPECT_EQ(positions.Of("/c").column, 1) << "after the fault nothing is known but the root";
  EXPECT_FALSE(game::JsonPositions("").Of("").known());
  EXPECT_EQ(game::JsonPositions("{\"never closed").Of("/never closed").column, 1);
}

// Past the depth the loader reads nothing is mapped: a text nested 100,000
// deep is mapped in a moment and small memory, its deep parts at the last
// level mapped.
TEST(JsonPositionsTest, NestingPastTheLoadersDepthIsNotMapped) {
  constexpr int kDeep = 100000;
  const std::string text = "{\"a\": " + std::string(kDeep, '[') + std::string(kDeep, ']') + "}";
  const game::JsonPositions positions(text);
  std::string pointer = "/a";
  for (int level = 1; level < eng::Assets::kMaxJsonDepth; ++level) pointer += "/0";
  const auto last = positions.Of(pointer); // the last list the loader would read
  EXPECT_EQ(last.column, 7 + eng::Assets::kMaxJsonDepth - 1);
  EXPECT_EQ(positions.Of(pointer + "/0/0").column, last.column);
}

TEST(JsonPositionsTest, OffsetsBecomeLinesAndCharacterColumns) {
  const std::string text = "ab\n\xc3\xa9z";
  EXPECT_EQ(game::JsonPositions::AtOffset(text, 0).column, 1);
  EXPECT_EQ(game::JsonPositions::AtOffset(text, 3).line, 2);
  EXPECT_EQ(game::JsonPositions::AtOffset(text, 5).column, 2); // 'z' follows one two-byte character
}

} // namespace
