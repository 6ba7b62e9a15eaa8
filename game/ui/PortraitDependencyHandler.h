#pragma once
// The live portrait inside a panel: a panel of its own, nested in the one
// that shows it, with the image that shows its render texture. 0.2 s after
// it has finished appearing it asks the portrait service to film
// `character` as a portrait of `type`, and its image shows the picture; once
// it has finished disappearing (or is taken away) the filming stops and the
// image hides again, so a portrait costs nothing while no panel shows it.
// A character without a portrait model shows none (what lies under the
// image, such as the sender's flat picture, stays in view; while the
// portrait shows, that picture is hidden).
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/room/portraits/PortraitType.h"
#include "game/senders/CharacterDetails.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Image;
}

namespace game {

class PortraitDependencyHandler : public BasePanel {
public:
  ENG_TYPE(PortraitDependencyHandler)

  static constexpr float kRenderDelay = 0.2f; ///< seconds after the appear

  PortraitType type = PortraitType::Portrait;
  eng::AssetRef<CharacterDetails> character;
  eng::Ref<eng::Image> portraitImage; ///< shows the render texture; none: the image on this object
  eng::Ref<eng::Image> covers;        ///< hidden while the portrait shows (the flat picture under it); optional

  // A portrait in a hidden part of its panel (a header with no sender)
  // neither appears nor films.
  void Appear(Seconds delay, Seconds duration) override;
  void Disappear(Seconds delay, Seconds duration) override;
  using BasePanel::Appear;
  using BasePanel::Disappear;

  // The character filmed from the next appear on (a dialog's sender).
  void SetCharacter(std::shared_ptr<const CharacterDetails> details);
  bool rendering() const { return rendering_; }

protected:
  void Initialize() override;
  void AppearCompleted() override;
  void DisappearCompleted() override;
  void OnDisable() override;

private:
  eng::Routine CRRender();
  void Stop();
  eng::Image* Image();

  eng::RoutineHandle pending_;
  bool rendering_ = false;
};

} // namespace game
