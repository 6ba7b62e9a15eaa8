#pragma once
// Shows the story on screen: while its scene is loaded, the event service
// hands dialogs to the dialog pop-up of their type, result events to the
// result pop-up, and the end of a run to the level-complete or level-fail
// pop-up, all made by the pop-up service.
//
// A dialog whose type has no template falls back to the common dialog
// pop-up (logged), so an authoring slip never leaves a story unanswerable.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/story/IStoryPresenter.h"

namespace game {

class PopupStoryPresenter : public IStoryPresenter {
public:
  void ShowDialog(std::shared_ptr<DialogEvent> dialog) override;
  void ShowResult(std::shared_ptr<ResultPopupEvent> popup, std::function<void()> onClosed) override;
  void ShowLevelComplete() override;
  void ShowLevelFail() override;
  void CloseStoryPopups() override;
};

// Installs the pop-up presenter with the event service when it starts.
class StoryPopups : public eng::Component {
public:
  ENG_TYPE(StoryPopups)

protected:
  void OnStart() override;
};

} // namespace game
