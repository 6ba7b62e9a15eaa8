#pragma once
// Changes the main character's clothes: by an animation event naming an
// outfit (ChangeDress), or when the character steps into a dress-changing
// prop (a DressChanger; a trigger collider on this object senses it),
// whose key names the outfit. A changer changes the clothes once per
// entry: entering again before leaving changes nothing. An id with no
// outfit changes nothing.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/room/appearance/ClotheData.h"

namespace eng {
class CharacterFigure;
}

namespace game {

class DressController : public eng::Component, public eng::TriggerReceiver {
public:
  ENG_TYPE(DressController)

  eng::AssetRef<ClotheData> clotheData;
  eng::Ref<eng::CharacterFigure> mainClotheHolder; ///< The figure that wears the clothes; the parent's when unset.
  bool isInDressChanger = false;

  void ChangeDress(const std::string& id);
  // The trigger side: a collider carrying a dress changer with this key came in or went out.
  void OnDressChangerEnter(const std::string& key);
  void OnDressChangerExit();
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  // The outfit put on last; empty before the first.
  const std::string& CurrentDress() const { return current_; }

private:
  eng::CharacterFigure* Holder();
  std::string current_;
};

} // namespace game
