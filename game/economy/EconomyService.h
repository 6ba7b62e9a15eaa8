#pragma once
// The economy's service: nothing of its own yet beyond being there, so
// content can mark the scene that carries the economy.
#include "game/core/BaseService.h"

namespace game {

class EconomyService : public BaseService<EconomyService> {
public:
  ENG_TYPE(EconomyService)
};

} // namespace game
