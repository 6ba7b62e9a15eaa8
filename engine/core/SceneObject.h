#pragma once
// A node of a scene: name, tag, active flag, parent and children, a Transform
// and components. Each object lives in exactly one Scene; a parent owns its
// children and its components, a scene owns its root objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

class SceneObject : public Object {
public:
  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;

  // Creates a root object in the active scene, or a child of `parent`.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  SceneObject& root();
  std::size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(std::size_t index) const;
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Null parent makes the object a root of its scene.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const SceneObject& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A descendant by name path ("Panel/Buttons/Ok"); null when absent.
  SceneObject* Find(std::string_view path) const;
  SceneObject* CreateChild(std::string childName) { return Create(std::move(childName), this); }

  template <class T, class... Args> T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  bool destroying() const { return destroying_; }

  // Engine side: loaders build trees without running hooks, then activate.
  void ActivationChanged(bool nowActive);              // runs hooks down the tree
  void AdoptChild(std::unique_ptr<SceneObject> child); // appends, no hooks
  void SetActiveSilently(bool active) { activeSelf_ = active; }
  // Moves a root object (and its tree) to another scene; a child is detached first.
  void MoveToScene(Scene& scene);
  void SetConstructing(bool constructing) { constructing_ = constructing; }
  bool constructing() const { return constructing_; }

private:
  friend class Scene;
  friend class Engine;
  friend class SceneManager;

  std::vector<std::unique_ptr<SceneObject>>& SiblingList();
  std::unique_ptr<SceneObject> Detach();
  void SetSceneRecursive(Scene* scene);

  Transform transform_{*this};
  bool activeSelf_ = true;
  bool constructing_ = false; // built by a loader or Instantiate: no hooks yet
  bool destroying_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (auto& child : children_)
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

} // namespace eng
