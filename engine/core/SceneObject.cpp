/*
 * Keeps the tree of scene objects in order and turns changes to it into component hooks. Ownership
 * lies in the sibling lists, a parent's children or a scene's roots, so a move takes the owning
 * pointer out of one list and puts it in another. SetActive and SetParent compare the effective
 * active state before and after their change and hand a difference to ActivationChanged, which
 * walks down the tree. Hooks may change that same tree while it is walked, so flags are set before
 * a hook runs and state is checked again after it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
  // Children and components die with us; make every Ref read null first.
  MarkDestroyed();
}

// A child takes its parent's scene and needs no hooks here, since it has no components yet;
// AddComponent runs them later.
SceneObject* SceneObject::Create(std::string objectName, SceneObject* parent) {
  if (parent) {
    auto child = std::make_unique<SceneObject>(std::move(objectName));
    SceneObject* raw = child.get();
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(child));
    return raw;
  }
  Scene* scene = Engine::Current().scenes().activeScene();
  return scene->CreateObject(std::move(objectName));
}

// Worked out on each call by climbing to the root, whose answer is whether its scene is loaded.
// One inactive or constructing ancestor is enough to make it false.
bool SceneObject::activeInHierarchy() const {
  if (!activeSelf_ || constructing_) return false;
  // An object made inside a tree that is being destroyed (by one of its dying
  // hooks) is never marked, and never comes alive there.
  if (parent_) return !(parent_->destroying_ && !destroying_) && parent_->activeInHierarchy();
  return scene_ && scene_->isLoaded();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent both readings are false, so only the flag changes and no hook runs
  // until the parent comes alive.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now) ActivationChanged(now);
}

// Handles an object's own components before its children, in both directions. created_ limits
// OnCreate to one run, and live_ pairs each OnEnable with one OnDisable.
void SceneObject::ActivationChanged(bool nowActive) {
  Engine* engine = Engine::TryCurrent();
  if (nowActive) {
    // Walks by index because a hook may add a component, and growing the vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (!activeInHierarchy()) return; // a hook deactivated us: stop here
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (!c->created_) {
        c->created_ = true;
        detail::GuardedHook(*c, "OnCreate", [c] { c->OnCreate(); });
      }
      // Tested again because OnCreate may have disabled or destroyed the component or deactivated
      // the object, or a nested walk may already have made it live.
      if (c->enabled_ && !c->live_ && !c->destroyed_ && activeInHierarchy()) {
        // Set before OnEnable, so that a deactivation from inside that hook finds the component
        // live and disables it.
        c->live_ = true;
        if (engine) engine->RegisterLive(c);
        detail::GuardedHook(*c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_ && engine) engine->QueueStart(c);
      }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (!activeInHierarchy()) return;
      SceneObject* child = children_[i].get();
      if (child->activeSelf_ && !child->constructing_ && !child->destroying_) child->ActivationChanged(true);
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->live_) {
        // Cleared before the hook, so that a nested deactivation cannot run OnDisable twice.
        c->live_ = false;
        if (engine) engine->UnregisterLive(c);
        detail::GuardedHook(*c, "OnDisable", [c] { c->OnDisable(); });
      }
      // Outside the live_ test, so it is called for disabled components too.
      if (engine) engine->scheduler().StopOwned(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      SceneObject* child = children_[i].get();
      // A child being destroyed is not skipped here, unlike when activating, so its live
      // components still get OnDisable.
      if (child->activeSelf_ && !child->constructing_) child->ActivationChanged(false);
    }
  }
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  child->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
}

void SceneObject::MoveToScene(Scene& target) {
  // Leaving the parent keeps the world position and rotation, and may run hooks, before the object
  // changes scene as a root.
  if (parent_) SetParent(nullptr, true);
  if (scene_ == &target) return;
  auto self = Detach();
  if (self) target.Adopt(std::move(self));
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

SceneObject* SceneObject::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// An object without a parent must already belong to a scene, whose root list is then used.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
  return parent_ ? parent_->children_ : scene_->roots_;
}

// Hands ownership to the caller, who must store it or the object dies. parent_ and scene_ keep
// their old values until the caller sets them. Null means the object was not in its list.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  auto& list = SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->IsChildOf(*this))) {
    Log::Error("SetParent: an object cannot become a child of itself or of its own children");
    return;
  }
  const bool was = activeInHierarchy();
  // Read before detaching, because world values are derived through the parent. Scale is not
  // carried over, so the world size can change under a scaled parent.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  std::unique_ptr<SceneObject> self = Detach();
  if (!self) return;
  parent_ = newParent;
  if (newParent) {
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  // Hooks run last, when the links and the position are settled, and only if the effective state
  // changed.
  const bool now = activeInHierarchy();
  if (was != now) ActivationChanged(now);
}

int SceneObject::GetSiblingIndex() const {
  auto& list = const_cast<SceneObject*>(this)->SiblingList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int from = GetSiblingIndex();
  if (from < 0) return;
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // The list is one shorter after the erase, so `to` is the final index. Moving A to 2 in A, B, C
  // leaves B, C, and inserting at 2 gives B, C, A.
  list.insert(list.begin() + to, std::move(self));
}

// Matches one name per level and takes the first child that fits, without going back to try a
// later sibling of the same name. An empty path returns the object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  // Stored before the hooks run, so OnCreate can already find the component on its owner. On an
  // inactive object the hooks wait for ActivationChanged.
  components_.push_back(std::move(component));
  if (activeInHierarchy()) {
    Engine* engine = Engine::TryCurrent();
    c->created_ = true;
    detail::GuardedHook(*c, "OnCreate", [c] { c->OnCreate(); });
    if (c->enabled_ && !c->destroyed_ && activeInHierarchy()) {
      c->live_ = true;
      if (engine) engine->RegisterLive(c);
      detail::GuardedHook(*c, "OnEnable", [c] { c->OnEnable(); });
      if (engine) engine->QueueStart(c);
    }
  }
  return c;
}

} // namespace eng
