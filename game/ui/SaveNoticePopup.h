#pragma once
// The notice that tells the player what happened to the save file: it could
// not be read (and what the game did instead), or progress cannot be saved
// (and why). SaveNoticeHandler, on the pop-up canvas of the game scene, shows
// it whenever the run's SaveStatus has news, once for each piece of news;
// the player closes it with its button or a tap on its background.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/BasePopup.h"

namespace eng {
class Text;
}

namespace game {

class SaveNoticePopup : public BasePopup {
public:
  ENG_TYPE(SaveNoticePopup)

  eng::Ref<eng::Text> message;
  eng::Ref<eng::Button> okButton; ///< Closes the notice.

  void Init(const std::string& text);

protected:
  void Initialize() override;
};

class SaveNoticeHandler : public eng::Component {
public:
  ENG_TYPE(SaveNoticeHandler)

  void OnStart() override;

private:
  void ShowNews();
};

} // namespace game
