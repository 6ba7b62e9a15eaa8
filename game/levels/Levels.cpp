// Registration of the level data assets.
#include "game/levels/LevelSet.h"
#include "game/levels/SceneLevel.h"
#include "game/levels/TemplateLevel.h"

namespace game {

ENG_REFLECT(BaseLevel, eng::DataAsset) { f("id", &BaseLevel::id)("canRepeat", &BaseLevel::canRepeat); }
ENG_REFLECT(SceneLevel, BaseLevel) { f("scene", &SceneLevel::scene); }
// The key differs from the member name because template is a reserved word in C++; level files use
// the key, so renaming the member must leave it alone.
ENG_REFLECT(TemplateLevel, BaseLevel) { f("template", &TemplateLevel::templateRef); }
ENG_REFLECT(LevelSet, eng::DataAsset) { f("id", &LevelSet::id)("levels", &LevelSet::levels); }

} // namespace game
