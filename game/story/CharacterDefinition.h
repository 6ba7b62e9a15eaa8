#pragma once
// One character a story may bring into the room: the template to spawn
// (its character handler's type says which CharacterType it provides) and
// the animator controller installed on it. Authored inside the story data:
//
//   "mainCharacterDefination": { "Character": "characters/StreamerA.json",
//                                "AlternateCharacter": "characters/StreamerB.json",
//                                "Animator": "anim/controllers/Streamer.json" }
//
// The streamer's definition may name a second look, spawned instead when the
// player chose the second character at the first start.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

namespace game {

struct CharacterDefinition {
  eng::TemplateRef Character;                      ///< the character template
  eng::TemplateRef AlternateCharacter;             ///< the second choice's streamer; none = Character
  eng::AssetRef<eng::AnimatorController> Animator; ///< installed on the spawned character

  // The template for a player's character choice (0 or 1).
  const eng::TemplateRef& CharacterFor(int choice) const {
    return choice == 1 && AlternateCharacter ? AlternateCharacter : Character;
  }
  static void Reflect(eng::Fields<CharacterDefinition>& f);
};

} // namespace game
