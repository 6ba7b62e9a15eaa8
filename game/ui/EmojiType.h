/*
 * Numbers the emoji faces from 0 to 8 and pairs each value with its name as text.
 */
#pragma once
// The faces an emoji feedback can show.
#include "engine/core/EnumNames.h"

namespace game {

// The numbers are written out, so reordering these lines changes no value.
enum class EmojiType {
  BeamingFace = 0,
  HeartEyes = 1,
  NerdFace = 2,
  PartyFace = 3,
  SmilingFace = 4,
  CryingFace = 5,
  RollingEyes = 6,
  LoudlyCrying = 7,
  WearyFace = 8,
};

} // namespace game

// This table is kept by hand: a face added to the enum needs its own row here too.
ENG_ENUM_NAMES(game::EmojiType,
               {{game::EmojiType::BeamingFace, "BeamingFace"},
                {game::EmojiType::HeartEyes, "HeartEyes"},
                {game::EmojiType::NerdFace, "NerdFace"},
                {game::EmojiType::PartyFace, "PartyFace"},
                {game::EmojiType::SmilingFace, "SmilingFace"},
                {game::EmojiType::CryingFace, "CryingFace"},
                {game::EmojiType::RollingEyes, "RollingEyes"},
                {game::EmojiType::LoudlyCrying, "LoudlyCrying"},
                {game::EmojiType::WearyFace, "WearyFace"}});
