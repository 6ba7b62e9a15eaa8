// A chat line as the window draws it: its bubble is sized by the UI's
// measure of the text, so the glyphs drawn must end where the measure says,
// inside the bubble, whatever the script of the viewer's name and at any
// window's scale (the chat's 36-pixel text is drawn 14 pixels high in a
// window 405 or 432 pixels wide, where a font's advances are not a fraction
// of its larger ones).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../engine/render/gl/GlTestSupport.h"
#include "engine/core/Loader.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stream/CommentHandler.h"

namespace {

using gl_test::Picture;
using gl_test::Rgba;

struct ChatLine {
  std::string name, comment;
};

// Every shipped comment under a Latin, a Chinese and an emoji name.
std::vector<ChatLine> ShippedLines() {
  std::ifstream in(STREAMER_SOURCE_DIR "/content/stream/Comments.json");
  const auto json = nlohmann::json::parse(in);
  std::vector<std::string> comments;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_string() && !j.get<std::string>().ends_with(".json")) comments.push_back(j.get<std::string>());
    if (j.is_array())
      for (const auto& e : j) walk(e);
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type") walk(it.value());
  };
  walk(json);
  std::vector<ChatLine> lines;
  for (const auto& comment : comments)
    for (const char* name : {"Sunny_Side_Up", "小熊软糖", "😀Party🎉"}) lines.push_back({name, comment});
  return lines;
}

class ChatBubbleTest : public gl_test::GlTest, public ::testing::WithParamInterface<int> {
protected:
  ChatBubbleTest() : GlTest(STREAMER_SOURCE_DIR "/content", Window(GetParam())) {}
  static eng::WindowOptions Window(int width) {
    eng::WindowOptions options;
    options.width = width;
    options.height = width * 16 / 9;
    return options;
  }
  void SetUp() override { ASSERT_TRUE(started) << "no GL context under the offscreen driver"; }

  // Screen pixels, top-left origin: [left, right) x [top, bottom).
  struct Box {
    int left, top, right, bottom;
  };
  static Box ScreenBox(const eng::RectTransform& rect, int height) {
    const auto corners = rect.GetWorldCorners(); // screen pixels, y up
    return {static_cast<int>(std::floor(corners[0].x)), height - static_cast<int>(std::ceil(corners[1].y)),
            static_cast<int>(std::ceil(corners[2].x)), height - static_cast<int>(std::floor(corners[0].y))};
  }
};

TEST_P(ChatBubbleTest, ALinesGlyphsEndWhereItsTextIsMeasuredInsideItsBubble) {
  const auto lines = ShippedLines();
  ASSERT_GT(lines.size(), 100u);
  engine.Module<eng::Input>().SetScreenSize(glm::vec2(window.drawableSize()));
  auto* chat = scene->CreateObject("Chat");
  chat->AddComponent<eng::RectTransform>();
  auto* canvas = chat->AddComponent<eng::Canvas>();
  const auto line = engine.assets().Load<eng::TemplateAsset>("ui/stream/CommentLine.json");
  ASSERT_TRUE(line);
  constexpr std::size_t kRows = 12; // lines drawn at once, one under the other
  std::vector<game::CommentHandler*> rows;
  for (std::size_t i = 0; i < kRows; ++i) {
    eng::SceneObject* made = eng::Instantiate(*line, chat);
    ASSERT_TRUE(made);
    made->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, -150.0f * static_cast<float>(i)});
    rows.push_back(made->GetComponent<game::CommentHandler>());
  }
  auto ink = [](Rgba c) { return std::max({c.r, c.g, c.b}) > 80; }; // the bubble is dark, its text light
  for (std::size_t first = 0; first < lines.size(); first += kRows) {
    for (std::size_t i = 0; i < kRows; ++i) {
      const ChatLine& l = lines[(first + i) % lines.size()];
      rows[i]->SetComment(l.name, l.comment);
    }
    engine.RunFrames(2); // laid out, then each bubble fits its text
    const Picture p = Frame();
    for (std::size_t i = 0; i < kRows; ++i) {
      const ChatLine& l = lines[(first + i) % lines.size()];
      const Box bubble = ScreenBox(*rows[i]->bgRectTransform, p.height);
      const Box text = ScreenBox(*rows[i]->comment->rectTransform(), p.height);
      // Two pixels: runs sit on whole pixels, and a last glyph's ink may pass
      // its advance by a pixel ('?' does).
      const int measured =
          text.left + static_cast<int>(std::ceil(rows[i]->comment->MeasuredSize().x * canvas->scaleFactor())) + 2;
      EXPECT_GT(p.Count(bubble.left, bubble.top, bubble.right, bubble.bottom, ink), 50) << l.name << ": " << l.comment;
      EXPECT_EQ(p.Count(measured, bubble.top, p.width, bubble.bottom, ink), 0)
          << l.name << ": " << l.comment << ": drawn past its measured width, to x " << measured;
      EXPECT_LT(measured, bubble.right) << l.name << ": " << l.comment;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, ChatBubbleTest, ::testing::Values(405, 432));

} // namespace
