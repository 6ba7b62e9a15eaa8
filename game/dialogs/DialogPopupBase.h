#pragma once
// The pop-up of a dialog event: sender header, headline and message, and
// one answer button per answer slot. Which slots show, how each looks and
// what confirming an answer takes (a rewarded video, an advert) is decided
// by DialogPopupLogic, the same rules the headless presenter follows.
//
// The look of the buttons comes from a button set; the publisher setting
// `dialogPopupButtonSet` picks one, and the first set serves when none has
// that type. A pressed answer is confirmed once at a time: further presses
// are ignored until a declined video leaves the pop-up open again. Once
// the pop-up has fully disappeared after a confirmed answer it raises
// `dialog->onAnswer` exactly once.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/story/DialogPopupLogic.h"
#include "game/story/StoryEnums.h"
#include "game/ui/BasePopup.h"

namespace eng {
class SceneObject;
}

namespace game {

class DialogAnswerButton;
class DialogDescriptionHandler;
class DialogEvent;
class SenderHeaderHandler;

class DialogPopupBase : public BasePopup {
public:
  ENG_TYPE(DialogPopupBase)

  enum class ButtonSetType { Set1 = 0, Set2 = 1, Set3 = 2 };

  // The answer-button templates of one look.
  struct ButtonSet {
    ButtonSetType buttonSetType = ButtonSetType::Set1;
    eng::TemplateRef answerButtonTemplateRegular;
    eng::TemplateRef answerButtonTemplateDisabled;
    eng::TemplateRef answerButtonTemplateRewarded;

    const eng::TemplateRef& TemplateFor(AnswerButtonKind kind) const;
    static void Reflect(eng::Fields<ButtonSet>& f);
  };

  ~DialogPopupBase() override = 0;

  game::DialogType dialogType = game::DialogType::Common; ///< the dialog type this template serves
  std::vector<ButtonSet> buttonSets;
  eng::Ref<eng::SceneObject> buttonsParent; ///< where the answer buttons are made
  eng::Ref<SenderHeaderHandler> senderHeader;
  eng::Ref<DialogDescriptionHandler> dialogDescription;

  // Run time.
  std::shared_ptr<DialogEvent> dialog; ///< the dialog shown
  eng::Ref<DialogAnswerButton> sender; ///< the button last pressed

  game::DialogType DialogType() const { return dialogType; }

  // Fills the pop-up from the dialog; called before it appears.
  virtual void PreparePopup(std::shared_ptr<DialogEvent> shown);
  // The set `dialogPopupButtonSet` names, else the first; null when none.
  const ButtonSet* GetButtonSet() const;
  // The click handling every answer button gets.
  void OnAnswer(DialogAnswerButton& button);
  bool IsConfirming() const { return isConfirming; }

protected:
  void DisappearCompleted() override;

private:
  void CreateAnswerButtons();

  bool isConfirming = false;
};

} // namespace game

ENG_ENUM_NAMES(game::DialogPopupBase::ButtonSetType,
               {{game::DialogPopupBase::ButtonSetType::Set1, "Set1"},
                {game::DialogPopupBase::ButtonSetType::Set2, "Set2"},
                {game::DialogPopupBase::ButtonSetType::Set3, "Set3"}});
