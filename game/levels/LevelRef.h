#pragma once
// What a loaded level is in the world: the instantiated object of a
// template level, or the scene of a scene level.
namespace eng {
class SceneObject;
class Scene;
} // namespace eng

namespace game {

struct LevelRef {
  eng::SceneObject* instance = nullptr;
  eng::Scene* scene = nullptr;
};

} // namespace game
