#pragma once
// The particle effects the game's own logic plays by type.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace game {

enum class ParticleType : std::int32_t { Puf = 0, CharacterReveal = 1, Spark = 2, Gum = 3 };

} // namespace game

ENG_ENUM_NAMES(game::ParticleType,
               {{game::ParticleType::Puf, "Puf"},
                {game::ParticleType::CharacterReveal, "CharacterReveal"},
                {game::ParticleType::Spark, "Spark"},
                {game::ParticleType::Gum, "Gum"}});
