#pragma once
// One answer slot of a dialog pop-up: a label showing one wording of the
// answer, drawn at random, on a platform button whose click hands the button
// to the pop-up. A button authored as not interactable (the disabled look)
// keeps no click listener, so it can never answer.
//
// The variants differ only in their authored look, except
// DialogAnswerButtonRewardedTypeTwo, which grows open.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/story/Answer.h"

namespace eng {
class Button;
class ContentSizeFitter;
class Text;
} // namespace eng

namespace game {

class DialogPopupBase;

class DialogAnswerButton : public eng::Component {
public:
  ENG_TYPE(DialogAnswerButton)
  using ClickHandler = std::function<void(DialogAnswerButton&)>;

  ~DialogAnswerButton() override = 0;

  eng::Ref<eng::Text> textMesh;
  const Answer* answer = nullptr; ///< inside the dialog the pop-up shows

  virtual void Init(const Answer& shownAnswer, ClickHandler onClick);
  // Lays the answer list and the pop-up out again now, for a button whose
  // size is changing.
  void RefreshUI();

protected:
  eng::Button* PlatformButton();
  eng::ContentSizeFitter* ParentContentSizeFitter();
  DialogPopupBase* RootPopup();

private:
  eng::Ref<eng::Button> _button;
  eng::Ref<eng::ContentSizeFitter> _parentContentSizeFitter;
  eng::Ref<DialogPopupBase> _rootPopup;
};

} // namespace game
