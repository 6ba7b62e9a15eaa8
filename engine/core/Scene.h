#pragma once
// A loaded (or loading) scene: its path in the content folder, its name (the
// file name without extension) and its root objects.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SceneObject;

class Scene {
public:
  Scene(std::string path, int handle);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* CreateObject(std::string name);
  // Takes ownership of a root object (built by a loader or moved here).
  SceneObject* Adopt(std::unique_ptr<SceneObject> object);

  // The file name of a path: the part after the last '/' and before the last '.'.
  static std::string NameOf(const std::string& path);

private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Engine;

  std::string path_, name_;
  int handle_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace eng
