#include "game/levels/StorySetup.h"

namespace game {

ENG_REFLECT(StorySetup, eng::DataAsset) { f("id", &StorySetup::id)("stories", &StorySetup::stories); }

} // namespace game
