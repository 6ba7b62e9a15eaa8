/*
 * Keeps the word apart from the text object meant to show it, and hooks into BaseFeedback through
 * SetDefaults and PreAppear.
 */
#pragma once
// A feedback word ("Feedback" unless told otherwise).
#include <string>

#include "game/ui/BaseFeedback.h"

namespace eng {
class Text;
}

namespace game {

class TextFeedback : public BaseFeedback {
public:
  ENG_TYPE(TextFeedback)

  eng::Ref<eng::Text> textMesh;
  std::string text = "Feedback";

  const std::string& Text() const { return text; }
  // Changes the stored word only; textMesh is not touched here.
  void SetText(std::string value) { text = std::move(value); }
  void SetDefaults() override;

protected:
  void PreAppear() override;
};

} // namespace game
