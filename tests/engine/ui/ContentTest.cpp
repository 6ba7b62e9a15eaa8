/*
 * Builds UI objects from JSON and checks both a good asset and a faulty document. The good popup
 * is instantiated under the fixture's canvas, laid out by one frame, then tapped by path through
 * scripted input. The faulty document goes straight to the object builder, which must count its
 * errors and still return a usable root.
 */
#include "UiFixture.h"

#include "engine/core/Loader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

using testing_support::UiFixture;

namespace {

class ContentTest : public UiFixture {
protected:
  eng::SceneObject* Load(const char* path) {
    auto templ = engine.assets().LoadTemplate(path);
    return templ ? eng::Instantiate(*templ, canvasObject) : nullptr;
  }
};

TEST_F(ContentTest, AnAuthoredPopupLaysOutAndTakesTaps) {
  eng::SceneObject* popup = Load("ui/Popup.json");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  // Layout happens while a frame runs, so sizes are read only after this.
  RunFrames(1);
  auto* buttons = popup->Find("Buttons")->GetComponent<eng::RectTransform>();
  EXPECT_FLOAT_EQ(buttons->size().y, 10 + 140 + 20 + 100 + 10);
  auto* ok = popup->Find("Buttons/Ok");
  auto* okButton = ok->GetComponent<eng::Button>();
  EXPECT_EQ(okButton->targetGraphic.Get(), ok->GetComponent<eng::Image>());
  EXPECT_FLOAT_EQ(ok->GetComponent<eng::RectTransform>()->size().x, 600);
  EXPECT_EQ(popup->Find("Title")->GetComponent<eng::Text>()->alignment, eng::UiTextAlign::Top);

  int clicks = 0;
  okButton->OnClick.Subscribe([&] { ++clicks; });
  auto* trigger = popup->Find("Buttons/Later")->AddComponent<eng::EventTrigger>();
  int downs = 0;
  trigger->OnDown.Subscribe([&](const eng::PointerEvent&) { ++downs; });
  input().script().TapObject("Canvas/Popup/Buttons/Ok").TapObject("Canvas/Popup/Buttons/Later");
  RunFrames(6);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1) << "the trigger hears the press of a button that is not interactable";
}

TEST_F(ContentTest, BadUiContentIsReportedAndSkipped) {
  // Wrong value types, a three-number size, an unknown alignment and an unknown component are
  // mixed in one object. The error count is checked as a lower bound; the rect and the text
  // component must survive their own bad fields.
  auto doc = std::make_shared<eng::Json>(eng::Json::parse(R"({ "name": "Bad",
      "rect": { "anchorMin": "left", "size": [1, 2, 3] },
      "components": [ { "type": "Text", "fontSize": "big", "alignment": "Sideways" },
                      { "type": "Sparkles" } ] })"));
  eng::ObjectBuilder builder("bad.json", doc);
  auto roots = builder.Finish();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_GE(builder.errors(), 4);
  EXPECT_NE(roots[0]->GetComponent<eng::RectTransform>(), nullptr);
  EXPECT_NE(roots[0]->GetComponent<eng::Text>(), nullptr);
}

} // namespace
