#pragma once
// What a character template says about itself, read from its JSON without
// making it: the type its handler provides and the ids of its bones. The
// character service spawns by the first; streamer-lint checks both.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/senders/CharacterType.h"

namespace game {

// The authored type of the template's character handler; none when its
// root carries no handler.
std::optional<CharacterType> TemplateCharacterType(const eng::TemplateAsset& character);
// The ids of the bones in the template's ObjectData components.
std::vector<std::string> TemplateBoneIds(const eng::TemplateAsset& character);

} // namespace game
