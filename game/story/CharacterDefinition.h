#pragma once
// One character a story may bring into the room: the template to spawn
// (its character handler's type says which CharacterType it provides) and
// the animator controller installed on it. Authored inside the story data:
//
//   "mainCharacterDefination": { "Character": "characters/Streamer.json",
//                                "Animator": "anim/controllers/Streamer.json" }
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

namespace game {

struct CharacterDefinition {
  eng::TemplateRef Character;                      ///< the character template
  eng::AssetRef<eng::AnimatorController> Animator; ///< installed on the spawned character
  static void Reflect(eng::Fields<CharacterDefinition>& f);
};

} // namespace game
