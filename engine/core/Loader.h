#pragma once
// Building scene objects from JSON, and copying them.
//
// The shape of an object, shared by scenes and templates:
//   { "name": "Panel", "id": "panel", "tag": "UI", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "rect": { ...RectTransform fields... },
//     "components": [ { "type": "Image", "enabled": true, ...fields } ],
//     "children": [ ...objects... ],
//     "template": "ui/Button.json" }
// "template" builds the named template first and then applies this node's
// name, id, active flag, transform and rect over it, adding its children and
// its components; a component of a type the template's root already has
// sets that component's fields instead (references resolve in this file). Ids are local to their file: "@panel" in a field refers to
// the object with that id in the same file, "@panel:Image" to its Image.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace eng {

class ObjectBuilder {
public:
  // `doc` is one object or a list of objects (a scene file).
  ObjectBuilder(std::string file, std::shared_ptr<const Json> doc);
  ~ObjectBuilder();

  // Creates up to `budget` objects (components without their fields, no
  // hooks). True when every object exists.
  bool Build(int budget);
  // Fills every field, resolving references, and hands over the roots, each
  // marked as constructing (the caller attaches and activates them).
  std::vector<std::unique_ptr<SceneObject>> Finish();
  int errors() const { return ctx_.errors(); }
  int created() const { return created_; }
  int total() const { return total_; }

private:
  struct Pending {
    const Json* node;
    SceneObject* parent; // null for a root
    std::string path;    // object path by names, for messages
  };
  struct Fill {
    Component* component;
    const TypeInfo* info;
    const Json* json;
    std::string place;
  };
  void CreateNode(const Pending& p);
  void ApplyNode(SceneObject& object, const Json& node, const std::string& path, bool fromTemplate);
  void AddComponentsOf(SceneObject& object, const Json& node, const std::string& path, bool fromTemplate);
  bool OverrideTemplateComponent(SceneObject& object, const Json& json, const std::string& path);
  void AddComponentFrom(SceneObject& object, const Json& json, const std::string& path, const char* forcedType);
  static int Count(const Json& node);

  LoadContext ctx_;
  std::shared_ptr<const Json> doc_;
  std::vector<Pending> stack_;
  std::vector<Fill> fills_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  int created_ = 0, total_ = 0;
};

// Copies a template (or a live object with everything under it) under
// `parent` (the active scene's root when null) and activates the copy.
// References inside the copied tree point into the copy.
SceneObject* Instantiate(const TemplateAsset& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// Same, returning the copy's matching component.
template <class T> T* Instantiate(const T& component, SceneObject* parent = nullptr) {
  const SceneObject& source = component.object();
  SceneObject* copy = Instantiate(source, parent);
  if (!copy) return nullptr;
  const auto& from = source.components();
  for (std::size_t i = 0; i < from.size() && i < copy->components().size(); ++i)
    if (from[i].get() == &component) return dynamic_cast<T*>(copy->components()[i].get());
  return copy->GetComponent<T>();
}

// Builds a template's objects and attaches them under `parent` without
// activating them (pools and tests use it to control activation).
std::unique_ptr<SceneObject> BuildDetached(const TemplateAsset& original);
// Attaches a detached root under `parent` (or the active scene) and runs its hooks.
SceneObject* AttachAndActivate(std::unique_ptr<SceneObject> root, SceneObject* parent);

} // namespace eng
