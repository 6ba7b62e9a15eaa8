#pragma once
// The drawable parts of the loaded scenes, kept as lists the renderer walks
// each frame instead of searching every object. Components join while they
// are enabled on an active object and leave when disabled, so what is listed
// is exactly what should be drawn. Lists keep the order components joined.
// An engine module: Engine::Current().Module<RenderWorld>().
#include <algorithm>
#include <vector>

namespace eng {

class Engine;
class Camera;
class MeshRenderer;
class Light;
class RenderSettings;
class ParticleSystem;
class CharacterFigure;

class RenderWorld {
public:
  explicit RenderWorld(Engine&) {}

  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> meshes;
  std::vector<Light*> lights;
  std::vector<RenderSettings*> settings;
  std::vector<ParticleSystem*> particles;
  std::vector<CharacterFigure*> figures;
  // A renderer draws this world: figures are posed every frame and their
  // bones follow. Headless runs leave it false and skip that work.
  bool drawn = false;
  // The renderer is still readying its programs (ShaderWarmUp.h): the boot
  // scene keeps its loading screen up and the game's first scene waits.
  bool warmingUp = false;

  template <class T> static void Join(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T> static void Leave(std::vector<T*>& list, T* item) { std::erase(list, item); }

  // The first directional light and the first render settings, or null.
  Light* mainLight() const { return lights.empty() ? nullptr : lights.front(); }
  RenderSettings* activeSettings() const { return settings.empty() ? nullptr : settings.front(); }
};

// The current engine's world, or null when no engine exists (late teardown).
RenderWorld* CurrentRenderWorld();

} // namespace eng
