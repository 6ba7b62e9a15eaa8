/*
 * Registers the comment lines for reflection and draws one at random, without looking at the
 * effect rate.
 */
#include "game/stream/SpecificCommentsData.h"

#include "game/core/ExtensionHelpers.h"

namespace game {

ENG_REFLECT(SpecificCommentsData, eng::DataAsset) { f("comments", &SpecificCommentsData::comments); }

std::string SpecificCommentsData::GetRandomComment() const { return ExtensionHelpers::GetRandom(comments); }

} // namespace game
