#pragma once
// Live portraits: makes and removes the render set-ups that film a
// character's portrait model for the panels that show it.
//
// RenderCharacter makes the set-up of a portrait type (at most one per
// type: a second request for an active type is ignored) from the first
// detail of that type, under the service's object, at x = -index where the
// index is the smallest one no active portrait holds, so set-ups never see
// one another. StopRender destroys it and frees its index. A set-up exists
// only while a panel shows its portrait: nothing is drawn otherwise.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/Material.h"
#include "game/core/BaseService.h"
#include "game/room/portraits/PortraitType.h"

namespace game {

class CharacterDetails;
class RenderActorHandler;

struct PortraitDetail {
  PortraitType type = PortraitType::Portrait;
  eng::TemplateRef renderHandler;                      ///< the render set-up template
  std::string animation;                               ///< trigger the model plays
  eng::TemplateRef particle;                           ///< optional effect in the set-up
  eng::AssetRef<eng::Material> particleShowerMaterial; ///< optional
  static void Reflect(eng::Fields<PortraitDetail>& f);
};

struct ActiveRenderDetail {
  eng::Ref<RenderActorHandler> actorHandler;
  int positionIndex = 0;
};

class PortraitService : public BaseService<PortraitService> {
public:
  ENG_TYPE(PortraitService)

  std::vector<PortraitDetail> portraitDetails;
  std::map<PortraitType, ActiveRenderDetail> activeRenders;
  std::vector<int> positionIndexList; ///< indices in use

  void RenderCharacter(PortraitType type, const CharacterDetails& characterDetails);
  void StopRender(PortraitType type);
  bool IsRendering(PortraitType type) const { return activeRenders.count(type) > 0; }

  void DeInitialize() override;
};

} // namespace game
