/*
 * Owns the root objects of one scene and derives the scene's name from its path.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace eng {

// The name is taken from path_, since the parameter has been moved from; this relies on path_
// being declared before name_.
Scene::Scene(std::string path, int handle) : path_(std::move(path)), name_(NameOf(path_)), handle_(handle) {}

Scene::~Scene() = default;

std::string Scene::NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Looks only at the file part, so "a.b/town" gives "town".
  const auto dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

SceneObject* Scene::CreateObject(std::string objectName) {
  auto object = std::make_unique<SceneObject>(std::move(objectName));
  return Adopt(std::move(object));
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> object) {
  SceneObject* raw = object.get();
  raw->parent_ = nullptr;
  raw->SetSceneRecursive(this);
  roots_.push_back(std::move(object));
  return raw;
}

} // namespace eng
