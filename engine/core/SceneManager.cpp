/*
 * Loads and unloads scenes as queued operations that Step advances. StartLoad lists a Scene that
 * is not yet loaded and queues its operation; Advance then collects the parsed JSON, builds the
 * objects, hands the roots to the scene, activates them and raises sceneLoaded. Even LoadScene
 * returns before its objects exist: it has only read the file. Scenes in the list are owned there
 * until TakeScene removes them, while the persistent scene is held apart and serves as the active
 * one when no other is.
 */
#include "engine/core/SceneManager.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/LoaderThread.h"
#include "engine/core/Log.h"

namespace eng {

// ---- LoadOperation ---------------------------------------------------------------

void LoadOperation::OnCompleted(std::function<void(LoadOperation&)> callback) {
  // After completion the callback runs at once, inside this call, so a late subscriber is not left
  // waiting.
  if (done_) callback(*this);
  else callbacks_.push_back(std::move(callback));
}

void LoadOperation::Complete(bool failed) {
  // Set before the callbacks run, so one that calls OnCompleted again is served directly and does
  // not add to the list being worked through.
  done_ = true;
  failed_ = failed;
  progress_ = 1;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb(*this);
}

LoadOperation::LoadOperation() = default;
LoadOperation::~LoadOperation() = default;

void LoadAwaiter::await_suspend(std::coroutine_handle<> h) {
  // Keeps the routine's id and not its handle, so the callback holds no pointer to a coroutine
  // frame that may be gone when the load ends.
  const RoutineId id = detail::PromiseOf(h).id;
  op->OnCompleted([id](LoadOperation&) { Scheduler::Current().Wake(id); });
}

// ---- SceneManager ----------------------------------------------------------------

SceneManager::SceneManager(Engine& engine) : engine_(engine), persistent_(std::make_unique<Scene>(kPersistentName, 0)) {
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

// Accepts a bare array or an object with "scenes". Entries that are not text are logged and left
// out. The old list is replaced only at the end, so an unreadable or misshapen file leaves it as
// it was.
bool SceneManager::LoadBuildList(std::string_view file) {
  auto json = engine_.assets().ReadJson(file);
  if (!json) return false;
  const Json* list = &*json;
  if (json->is_object() && json->contains("scenes")) list = &(*json)["scenes"];
  if (!list->is_array()) {
    Log::Error(fmt::format("{}: error: expected a list of scene paths under \"scenes\"", file));
    return false;
  }
  std::vector<std::string> paths;
  for (const auto& item : *list) {
    if (item.is_string()) paths.push_back(item.get<std::string>());
    else Log::Error(fmt::format("{}: error: scene entry {} is not a path", file, detail::Excerpt(item)));
  }
  buildList_ = std::move(paths);
  return true;
}

bool SceneManager::IsValid(std::string_view pathOrName) const { return !ResolvePath(pathOrName).empty(); }

std::string SceneManager::ResolvePath(std::string_view pathOrName) const {
  // An exact path wins over a name, and among equal names the first listed wins.
  // "scenes/Town.json" is also found as "Town"; an empty result means no match.
  for (const auto& path : buildList_)
    if (path == pathOrName) return path;
  for (const auto& path : buildList_)
    if (Scene::NameOf(path) == pathOrName) return path;
  return {};
}

std::shared_ptr<LoadOperation> SceneManager::LoadSceneAsync(std::string_view pathOrName) {
  return StartLoad(pathOrName, false);
}

std::shared_ptr<LoadOperation> SceneManager::LoadScene(std::string_view pathOrName) {
  return StartLoad(pathOrName, true);
}

std::shared_ptr<LoadOperation> SceneManager::StartLoad(std::string_view pathOrName, bool synchronous) {
  auto op = std::make_shared<LoadOperation>();
  op->path_ = ResolvePath(pathOrName);
  op->synchronous_ = synchronous;
  if (op->path_.empty()) {
    Log::Error(fmt::format("Scene '{}' is not in the build list and cannot be loaded", pathOrName));
    // Keeps the requested text, so the failed operation still tells what was asked for. Callers
    // get a completed operation here, not null.
    op->path_ = std::string(pathOrName);
    op->Complete(true);
    return op;
  }
  // Listed before anything is read, so GetScene finds the scene while it loads, but IsOpen does
  // not.
  scenes_.push_back(std::make_unique<Scene>(op->path_, nextHandle_++));
  op->scene_ = scenes_.back().get();
  if (synchronous) {
    auto json = engine_.assets().ReadJson(op->path_);
    // A failed read leaves json_ null, which Advance takes as the failure of a synchronous load.
    if (json) op->json_ = std::make_shared<Json>(std::move(*json));
  } else {
    // Read and parse on the loader thread; objects are made on the main thread.
    op->parsed_ = OnLoaderThread(
        [&assets = engine_.assets(), path = op->path_, loaded = engine_.assets().LoadedPaths()] {
          // The loaded paths were gathered on the calling thread when the lambda was made. The
          // assets are held by reference, which is why DestroyAll waits for pending reads.
          return assets.ReadAhead(path, kReadAheadDepth, loaded);
        },
        engine_.config().waitForLoads);
  }
  operations_.push_back(op);
  return op;
}

std::shared_ptr<LoadOperation> SceneManager::UnloadSceneAsync(std::string_view pathOrName) {
  return UnloadSceneAsync(GetScene(pathOrName));
}

std::shared_ptr<LoadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<LoadOperation>();
  op->unload_ = true;
  const bool known =
      scene && std::any_of(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  // The check compares pointers and does not look inside `scene`, so a pointer to a scene already
  // gone is refused. The persistent scene is not in the list and is refused too.
  if (!known) {
    Log::Error("Unload: the scene is not loaded");
    op->Complete(true);
    return op;
  }
  op->scene_ = scene;
  op->path_ = scene->path();
  operations_.push_back(op);
  return op;
}

Scene* SceneManager::CreateScene(std::string name) {
  // The name is passed as a path, so NameOf applies: "Arena.v2" becomes a scene named "Arena".
  scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
  Scene* scene = scenes_.back().get();
  scene->loaded_ = true;
  if (!active_) active_ = scene;
  return scene;
}

void SceneManager::Step() {
  if (operations_.empty()) return;
  // Works on a copy because callbacks may queue further operations; those wait for the next Step.
  // The shared pointers also keep each operation alive while it runs.
  auto ops = operations_;
  for (auto& op : ops)
    if (Advance(*op)) std::erase(operations_, op);
}

bool SceneManager::Advance(LoadOperation& op) {
  if (op.unload_) {
    if (!op.scene_->isLoaded()) return false; // still loading: unload when it is in
    FinishUnload(op);
    return true;
  }
  Scene* scene = op.scene_;
  if (!op.json_) {
    if (op.synchronous_) { // the read failed (logged already)
      TakeScene(scene);
      op.scene_ = nullptr;
      op.Complete(true);
      return true;
    }
    if (engine_.config().waitForLoads) op.parsed_.wait();
    // Still reading: the operation stays queued and is tried again on the next Step.
    if (!IsReady(op.parsed_)) return false;
    std::vector<ParsedFile> files = op.parsed_.get();
    // The first entry is the scene's own file. The others were read ahead and are offered to the
    // assets for the time of the build.
    ParsedFile parsed = std::move(files.front());
    if (!parsed.json) {
      Log::Error(fmt::format("{}: error: {}", op.path_, parsed.error));
      TakeScene(scene);
      op.scene_ = nullptr;
      op.Complete(true);
      return true;
    }
    op.json_ = std::make_shared<Json>(std::move(*parsed.json));
    files.erase(files.begin());
    op.offered_ = engine_.assets().Offer(std::move(files));
  }
  if (!op.builder_) op.builder_ = std::make_unique<ObjectBuilder>(op.path_, op.json_);
  // The builder is kept between steps, so an asynchronous load continues where it stopped, while a
  // synchronous one gets a budget of about a billion objects.
  const bool built = op.builder_->Build(op.synchronous_ ? (1 << 30) : kObjectsPerFrame);
  // Building fills the first 0.9, and Complete sets the rest: 50 of 200 objects give 0.225. The
  // max avoids dividing by zero for an empty scene.
  op.progress_ = 0.9f * static_cast<float>(op.builder_->created()) / std::max(1, op.builder_->total());
  if (!built) return false;

  auto roots = op.builder_->Finish();
  op.builder_.reset();
  op.json_.reset();
  engine_.assets().Withdraw(op.offered_);
  op.offered_.clear();
  std::vector<SceneObject*> raw;
  for (auto& root : roots) {
    // Every root is adopted before the first is activated, so code run on activation can find the
    // whole scene.
    raw.push_back(scene->Adopt(std::move(root)));
    raw.back()->SetConstructing(false);
  }
  // Must precede activation, because IsOpen and ForEachObject pass over scenes that are not
  // loaded.
  scene->loaded_ = true;
  if (!active_) active_ = scene;
  // Activating one root may destroy another, so each is held by a Ref and checked before use.
  std::vector<Ref<SceneObject>> refs(raw.begin(), raw.end());
  for (auto& root : refs)
    if (root && root->activeSelf()) root->ActivationChanged(true);
  // Listeners run after activation and before the operation's own callbacks.
  sceneLoaded.Raise(*scene);
  op.Complete(false);
  return true;
}

// The caller receives ownership; ignoring the result, as the failed loads do, destroys the scene
// at once, so they then clear their pointer to it.
std::unique_ptr<Scene> SceneManager::TakeScene(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return nullptr;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  if (active_ == scene) {
    // The first loaded scene left in the list takes over. With none, active_ stays null and
    // activeScene() gives the persistent scene.
    active_ = nullptr;
    for (auto& s : scenes_)
      if (s->isLoaded()) {
        active_ = s.get();
        break;
      }
  }
  return owned;
}

void SceneManager::FinishUnload(LoadOperation& op) {
  // Roots go while the scene is still listed, last one first. The loop ends only because
  // DestroyImmediate takes each root out of roots_.
  Scene* scene = op.scene_;
  while (!scene->roots_.empty()) engine_.DestroyImmediate(scene->roots_.back().get());
  // Holding the scene here keeps it valid for the sceneUnloaded listeners; it is destroyed when
  // this method returns.
  auto owned = TakeScene(scene);
  owned->loaded_ = false;
  sceneUnloaded.Raise(*owned);
  op.scene_ = nullptr;
  op.Complete(false);
}

bool SceneManager::IsOpen(std::string_view pathOrName) const {
  for (const auto& s : scenes_)
    if (s->isLoaded() && (s->path() == pathOrName || s->name() == pathOrName)) return true;
  return false;
}

Scene* SceneManager::GetScene(std::string_view pathOrName) const {
  // A path match is preferred, so a scene whose name equals another's path cannot shadow it.
  if (Scene* s = GetSceneByPath(pathOrName)) return s;
  return GetSceneByName(pathOrName);
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const {
  for (const auto& s : scenes_)
    if (s->path() == path) return s.get();
  return nullptr;
}

Scene* SceneManager::activeScene() const { return active_ ? active_ : persistent_.get(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  // A refused scene leaves the active one unchanged.
  if (!scene || !scene->isLoaded()) return false;
  active_ = scene;
  return true;
}

Scene* SceneManager::GetSceneAt(int index) const {
  return index >= 0 && index < sceneCount() ? scenes_[static_cast<size_t>(index)].get() : nullptr;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // Moves the whole tree, starting from the topmost ancestor, even when `object` is a deep child.
  object->root().MoveToScene(*persistent_);
}

void SceneManager::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
  std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
    // Skips the object with its whole subtree but lets the walk go on; a false from `visit` ends
    // the walk through all scenes.
    if (!includeInactive && !o.activeInHierarchy()) return true;
    if (!visit(o)) return false;
    // The count is read again each time, so a child that `visit` appends is reached as well.
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (!walk(*o.GetChild(i))) return false;
    return true;
  };
  auto scenes = [&](Scene& s) {
    if (!s.isLoaded()) return true;
    for (std::size_t i = 0; i < s.roots().size(); ++i)
      if (!walk(*s.roots()[i])) return false;
    return true;
  };
  for (const auto& s : scenes_)
    if (!scenes(*s)) return;
  scenes(*persistent_);
}

void SceneManager::DestroyAll() {
  // Pending reads use the engine's assets, so they must end before teardown goes on.
  for (auto& op : operations_)
    if (op->parsed_.valid()) op->parsed_.wait();
  // Operations are dropped without Complete, so their callbacks do not run.
  operations_.clear();
  auto destroyRoots = [&](Scene& s) {
    while (!s.roots_.empty()) engine_.DestroyImmediate(s.roots_.back().get());
  };
  for (auto& s : scenes_) destroyRoots(*s);
  destroyRoots(*persistent_);
  scenes_.clear();
  active_ = nullptr;
}

} // namespace eng
