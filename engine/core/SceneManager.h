#pragma once
// Scenes: the build list, additive asynchronous loading and unloading, the
// active scene, notifications, lookups across loaded scenes, and the
// persistent scene whose objects survive every load.
//
// An asynchronous load reads and parses the file on the loader thread (with
// the templates and assets it names, kReadAheadDepth steps away, which its
// objects then take instead of reading them), then creates the objects on
// the main thread a batch per frame, fills their fields, activates them and
// raises sceneLoaded. A synchronous load does all
// of that at this frame's loading step. Unloading destroys the scene's
// objects at the next loading step and raises sceneUnloaded.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

class Engine;
class ObjectBuilder;

class LoadOperation {
public:
  LoadOperation();
  ~LoadOperation();
  LoadOperation(const LoadOperation&) = delete;
  LoadOperation& operator=(const LoadOperation&) = delete;

  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  float progress() const { return progress_; }
  Scene* scene() const { return scene_; }
  const std::string& path() const { return path_; }
  // Called once when done (at once if already done).
  void OnCompleted(std::function<void(LoadOperation&)> callback);

private:
  friend class SceneManager;
  void Complete(bool failed);

  std::string path_;
  Scene* scene_ = nullptr;
  bool done_ = false, failed_ = false, unload_ = false, synchronous_ = false;
  float progress_ = 0;
  std::vector<std::function<void(LoadOperation&)>> callbacks_;
  // Loading stages.
  std::future<std::vector<ParsedFile>> parsed_; // the scene file first, then files it names
  std::vector<std::string> offered_;            // those files, offered to the assets while building
  std::shared_ptr<Json> json_;
  std::unique_ptr<ObjectBuilder> builder_;
};

// co_await op (a shared LoadOperation): resumes when the operation is done.
struct LoadAwaiter {
  std::shared_ptr<LoadOperation> op;
  bool await_ready() const { return !op || op->isDone(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {}
};
inline LoadAwaiter operator co_await(std::shared_ptr<LoadOperation> op) { return LoadAwaiter{std::move(op)}; }

class SceneManager {
public:
  static constexpr int kObjectsPerFrame = 200; // creation budget of an async load
  static constexpr int kReadAheadDepth = 2;    // files named by the scene, and files those name
  static constexpr const char* kPersistentName = "DontDestroyOnLoad";

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // The scenes a build may load, as content paths ("scenes/Game.json").
  void SetBuildList(std::vector<std::string> paths) { buildList_ = std::move(paths); }
  bool LoadBuildList(std::string_view file = "build.json");
  const std::vector<std::string>& buildList() const { return buildList_; }
  // A build-list path equal to the text, or whose file name equals it.
  bool IsValid(std::string_view pathOrName) const;
  std::string ResolvePath(std::string_view pathOrName) const;

  std::shared_ptr<LoadOperation> LoadSceneAsync(std::string_view pathOrName);
  std::shared_ptr<LoadOperation> LoadScene(std::string_view pathOrName); // done at this frame's loading step
  std::shared_ptr<LoadOperation> UnloadSceneAsync(std::string_view pathOrName);
  std::shared_ptr<LoadOperation> UnloadSceneAsync(Scene* scene);
  // An empty scene made in code, loaded at once.
  Scene* CreateScene(std::string name);

  bool IsOpen(std::string_view pathOrName) const;     // loaded, by name or path
  Scene* GetScene(std::string_view pathOrName) const; // loaded or loading
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetSceneByPath(std::string_view path) const;
  Scene* activeScene() const;
  bool SetActiveScene(Scene* scene);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) const;
  Scene& persistentScene() { return *persistent_; }
  void DontDestroyOnLoad(SceneObject* object);

  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Walks every object of every loaded scene (persistent scene last).
  void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const;

  // Engine side.
  void Step(); // the frame's loading step
  void DestroyAll();

private:
  std::shared_ptr<LoadOperation> StartLoad(std::string_view pathOrName, bool synchronous);
  bool Advance(LoadOperation& op); // true when the operation finished
  void FinishUnload(LoadOperation& op);
  std::unique_ptr<Scene> TakeScene(Scene* scene);

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<std::unique_ptr<Scene>> scenes_; // loaded and loading, in load order
  std::unique_ptr<Scene> persistent_;
  std::vector<std::shared_ptr<LoadOperation>> operations_;
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
};

template <class T> T* SceneManager::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.components())
          if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            return false;
          }
        return true;
      },
      includeInactive);
  return found;
}

template <class T> std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

} // namespace eng
