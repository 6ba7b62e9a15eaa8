#include "game/stream/SpecificCommentsData.h"

#include "engine/core/Random.h"

namespace game {

ENG_REFLECT(SpecificCommentsData, eng::DataAsset) { f("comments", &SpecificCommentsData::comments); }

std::string SpecificCommentsData::GetRandomComment() const {
  if (comments.empty()) return {};
  return comments[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(comments.size())))];
}

} // namespace game
