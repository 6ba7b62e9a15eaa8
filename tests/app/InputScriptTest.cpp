// Reading input scripts: each kind of step, and the mistakes an author makes.
#include <gtest/gtest.h>

#include "app/core/InputScript.h"

namespace {

using app::ParseInputScript;
using app::ScriptStep;
using Action = ScriptStep::Action;
using Wait = ScriptStep::Wait;

TEST(InputScriptTest, ReadsEveryKindOfStep) {
  const auto script = ParseInputScript(R"(# a comment, then a blank line

when HomeMenu/Settings tap
at 600 tap 0.5 0.25   # a point
after 30 hold "Streamer Room/Desk" for 40
slide 0.2 0.5 to 0.8 0.5 over 12
when Card/Ok within 90
key Escape
screenshot /tmp/home.png
quit
)");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.steps.size(), 8u);
  const auto& s = script.steps;

  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[0].wait, Wait::WhenShown);
  EXPECT_EQ(s[0].shown, "HomeMenu/Settings");
  EXPECT_EQ(s[0].action, Action::Tap);
  EXPECT_EQ(s[0].target.path, "HomeMenu/Settings") << "a tap without a target touches what it waited for";

  EXPECT_EQ(s[1].wait, Wait::AtFrame);
  EXPECT_EQ(s[1].frame, 600);
  // Two bare numbers make a point, in fractions of the window. Anything else names an element by
  // its path.
  EXPECT_FALSE(s[1].target.IsElement());
  EXPECT_FLOAT_EQ(s[1].target.point.x, 0.5f);
  EXPECT_FLOAT_EQ(s[1].target.point.y, 0.25f);

  EXPECT_EQ(s[2].wait, Wait::AfterFrames);
  EXPECT_EQ(s[2].action, Action::Hold);
  // The quotes let a path contain spaces and are not part of the stored name.
  EXPECT_EQ(s[2].target.path, "Streamer Room/Desk");
  EXPECT_EQ(s[2].frames, 40);

  EXPECT_EQ(s[3].action, Action::Slide);
  EXPECT_FLOAT_EQ(s[3].to.point.x, 0.8f);
  EXPECT_EQ(s[3].frames, 12);

  // A wait with no action is a step of its own: it touches nothing and only requires the element
  // to show within 90 frames.
  EXPECT_EQ(s[4].action, Action::None);
  EXPECT_EQ(s[4].within, 90);

  EXPECT_EQ(s[5].action, Action::Key);
  EXPECT_EQ(s[5].text, "Escape");
  EXPECT_EQ(s[6].action, Action::Screenshot);
  EXPECT_EQ(s[6].text, "/tmp/home.png");
  EXPECT_EQ(s[7].action, Action::Quit);
}

TEST(InputScriptTest, MistakesNameTheLineAndWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap", "line 1: expected an element or a point"},
      {"\njump 3", "line 2: unknown step 'jump'"},
      {"at soon tap 0.5 0.5", "line 1: the frame must be a whole number of at least 0, not 'soon'"},
      {"after 0 quit", "line 1: the frames to wait must be a whole number of at least 1, not '0'"},
      {"tap 1.5 0.5", "line 1: a point is two fractions of the window from 0 to 1"},
      {"tap 0.5", "line 1: a point needs two numbers, x and y"},
      {"hold Ok 30", "line 1: expected 'for' and the frames to hold"},
      {"slide 0.1 0.1 0.9 0.9", "line 1: expected 'to' and where the slide ends"},
      {"tap \"Ok", "line 1: a quoted name has no closing quote"},
      {"quit now", "line 1: unexpected 'now'"},
      {"key", "line 1: expected the key's name"},
  };
  for (const auto& c : cases) {
    const auto script = ParseInputScript(c.text);
    EXPECT_EQ(script.error, c.error) << c.text;
    // One bad line rejects the whole script, so a caller never gets the steps before it.
    EXPECT_TRUE(script.steps.empty()) << c.text;
  }
}

TEST(InputScriptTest, AFileThatCannotBeReadIsAnError) {
  // Nothing was parsed, so this message has no line number in front.
  EXPECT_EQ(app::LoadInputScript("/nonexistent/steps.script").error, "cannot read the file");
}

} // namespace
