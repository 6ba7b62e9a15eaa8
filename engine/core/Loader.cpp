/*
 * Builds trees of scene objects from JSON or from live objects, in two phases: first every object
 * and component, then the component fields, so that a reference can point at something that comes
 * later. ObjectBuilder keeps a stack of nodes to create and a list of fields to fill; Build may be
 * called repeatedly, and Finish completes both and gives up the roots. Templates run through a
 * nested builder. Both forms of Instantiate end in AttachAndActivate, which places the finished
 * tree before any activation.
 */
#include "engine/core/Loader.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {

// ApplyNode reports any key not listed here as unknown, so a newly supported key must be added
// too.
const char* const kNodeKeys[] = {"name",     "id",    "tag",  "layer",      "active",   "position",
                                 "rotation", "scale", "rect", "components", "children", "template"};

// Templates being built on this thread, outermost first: a template met
// again inside itself would be built without end.
std::vector<std::string>& TemplatesBeingBuilt() {
  thread_local std::vector<std::string> building;
  return building;
}

bool IsNodeKey(const std::string& key) {
  for (const char* k : kNodeKeys)
    if (key == k) return true;
  return false;
}

// A missing key leaves `out` as it was, which is how defaults and values from a template survive.
template <class T> void ReadInto(const Json& node, const char* key, T& out, LoadContext& ctx) {
  auto it = node.find(key);
  if (it == node.end()) return;
  LoadPlace place(ctx, key);
  FieldCodec<T>::Read(*it, out, ctx);
}

} // namespace

ObjectBuilder::ObjectBuilder(std::string file, std::shared_ptr<const Json> doc)
    : ctx_(std::move(file)), doc_(std::move(doc)) {
  const Json* list = doc_.get();
  // An object without "objects" is itself the single root.
  if (doc_->is_object() && doc_->contains("objects")) list = &(*doc_)["objects"];
  if (list->is_array()) {
    // Pushed backwards, because Build takes from the back: the first root in the list is created
    // first. The stack points into the JSON, which doc_ keeps in place.
    for (auto it = list->rbegin(); it != list->rend(); ++it) stack_.push_back({&*it, nullptr, ""});
  } else if (list->is_object()) {
    stack_.push_back({list, nullptr, ""});
  } else {
    ctx_.Error("expected an object or a list of objects");
  }
  for (const auto& p : stack_) total_ += Count(*p.node);
}

ObjectBuilder::~ObjectBuilder() = default;

// Counts as CreateNode does, one for each node even if it is malformed, so created() reaches
// total(). Objects inside a referenced template are in neither number.
int ObjectBuilder::Count(const Json& node) {
  int n = 1;
  if (node.is_object())
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (const auto& child : *it) n += Count(child);
  return n;
}

// Works depth first, parents before their children. The budget counts nodes of this document; a
// node with a template builds the whole template within its one step.
bool ObjectBuilder::Build(int budget) {
  while (!stack_.empty() && budget-- > 0) {
    // A copy, since CreateNode pushes children and may reallocate the stack.
    Pending p = stack_.back();
    stack_.pop_back();
    CreateNode(p);
  }
  return stack_.empty();
}

void ObjectBuilder::CreateNode(const Pending& p) {
  ++created_;
  const Json& node = *p.node;
  if (!node.is_object()) {
    LoadPlace place(ctx_, p.path.empty() ? "objects" : p.path);
    ctx_.Error("an object must be a JSON object; skipped");
    return;
  }
  const auto named = node.find("name"); // a name that is no text is reported by ApplyNode
  const std::string name = named != node.end() && named->is_string() ? named->get<std::string>() : "SceneObject";
  const std::string path = p.path.empty() ? name : p.path + "/" + name;

  std::unique_ptr<SceneObject> owned;
  auto templ = node.find("template");
  if (templ != node.end()) {
    LoadPlace place(ctx_, path);
    std::shared_ptr<const TemplateAsset> asset;
    if (templ->is_string()) asset = Engine::Current().assets().LoadTemplate(templ->get<std::string>());
    else ctx_.Error("\"template\" must be a template's path");
    auto& building = TemplatesBeingBuilt();
    // If A includes B and B includes A, the list holds A, B when A is met again, and the message
    // reads "A -> B -> A". A template used twice side by side is no cycle, as BuildDetached
    // removes its path when done.
    if (auto it = asset ? std::find(building.begin(), building.end(), asset->assetPath()) : building.end();
        it != building.end()) {
      std::string cycle;
      for (; it != building.end(); ++it) cycle += *it + " -> ";
      // Named under the template that comes round again, the cycle's start.
      LoadContext(asset->assetPath())
          .Error(fmt::format("the template includes itself: {}{}", cycle, asset->assetPath()));
      // Without an asset the node still becomes a plain object below, so its children and
      // components are kept.
      asset = nullptr;
    }
    if (asset) owned = BuildDetached(*asset);
  }
  if (!owned) owned = std::make_unique<SceneObject>(name);
  SceneObject* object = owned.get();
  // Only a root of this builder stays marked. The root of a nested template arrives marked by its
  // own builder, and the mark is cleared here when it goes under a parent.
  object->SetConstructing(p.parent == nullptr);

  if (p.parent) {
    p.parent->AdoptChild(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  // Passed as a template instance even if the template could not be built: the overrides then find
  // no matching component, and the entries are added as new ones.
  ApplyNode(*object, node, path, templ != node.end());

  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      LoadPlace place(ctx_, path);
      ctx_.Error("\"children\" must be a list");
    } else {
      // Backwards again, so that siblings are created, and adopted by their parent, in file order.
      for (auto c = it->rbegin(); c != it->rend(); ++c) stack_.push_back({&*c, object, path});
    }
  }
}

void ObjectBuilder::ApplyNode(SceneObject& object, const Json& node, const std::string& path, bool fromTemplate) {
  LoadPlace place(ctx_, path);
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!IsNodeKey(it.key())) ctx_.Error(fmt::format("unknown key '{}'", it.key()));

  // An instance that gives no name keeps the one from its template.
  if (node.contains("name") || !fromTemplate) {
    std::string name = object.name;
    ReadInto(node, "name", name, ctx_);
    object.name = name;
  }
  ReadInto(node, "tag", object.tag, ctx_);
  ReadInto(node, "layer", object.layer, ctx_);
  // Starts from the current flag, so a node without "active" keeps the template's setting.
  bool active = object.activeSelf();
  ReadInto(node, "active", active, ctx_);
  object.SetActiveSilently(active);
  ReadInto(node, "position", object.transform().localPosition, ctx_);
  ReadInto(node, "rotation", object.transform().localRotation, ctx_);
  ReadInto(node, "scale", object.transform().localScale, ctx_);

  if (auto it = node.find("id"); it != node.end()) {
    if (!it->is_string()) {
      ctx_.Error("\"id\" must be a text");
    } else if (!ctx_.ids.emplace(it->get<std::string>(), &object).second) {
      ctx_.Error(fmt::format("duplicate id '{}'", it->get<std::string>()));
    }
  }
  if (auto it = node.find("rect"); it != node.end()) {
    if (fromTemplate) {
      // The template's rect is there already: apply these values over it.
      for (const auto& c : object.components())
        if (std::string_view(c->TypeName()) == "RectTransform") {
          // The template's own fields were filled when its nested builder finished, so this later
          // fill wins for the keys it contains.
          if (const TypeInfo* info = TypeRegistry::Get().Find("RectTransform"))
            fills_.push_back({c.get(), info, &*it, path + ".rect"});
          return AddComponentsOf(object, node, path, true);
        }
    }
    // "rect" has no "type" key, hence the forced type.
    AddComponentFrom(object, *it, path, "RectTransform");
  }
  AddComponentsOf(object, node, path, fromTemplate);
}

void ObjectBuilder::AddComponentsOf(SceneObject& object, const Json& node, const std::string& path, bool fromTemplate) {
  auto it = node.find("components");
  if (it == node.end()) return;
  if (!it->is_array()) {
    ctx_.Error("\"components\" must be a list");
    return;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    LoadPlace place(ctx_, fmt::format("components[{}]", i));
    const Json& json = (*it)[i];
    if (fromTemplate && OverrideTemplateComponent(object, json, path)) continue;
    AddComponentFrom(object, json, path, nullptr);
  }
}

// On a template instance, a component of a type the template's root already
// has sets fields of that component (references resolve in this file).
bool ObjectBuilder::OverrideTemplateComponent(SceneObject& object, const Json& json, const std::string& path) {
  // False is not an error in itself: the caller then passes the entry to AddComponentFrom, which
  // adds it or reports what is wrong.
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) return false;
  const std::string type = json["type"].get<std::string>();
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  if (!info) return false;
  for (const auto& c : object.components())
    if (type == c->TypeName()) {
      fills_.push_back({c.get(), info, &json, path + "." + type});
      return true;
    }
  return false;
}

void ObjectBuilder::AddComponentFrom(SceneObject& object, const Json& json, const std::string& path,
                                     const char* forcedType) {
  if (!json.is_object()) {
    ctx_.Error("a component must be a JSON object; skipped");
    return;
  }
  std::string type;
  if (forcedType) {
    type = forcedType;
  } else if (auto t = json.find("type"); t != json.end() && t->is_string()) {
    type = t->get<std::string>();
  } else {
    ctx_.Error("a component needs a \"type\"; skipped");
    return;
  }
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  // A registered type without makeComponent cannot be created as a component.
  if (!info || !info->makeComponent) {
    ctx_.Error(fmt::format("unknown component type '{}'; skipped", type));
    return;
  }
  std::unique_ptr<Component> component = info->makeComponent();
  if (auto e = json.find("enabled"); e != json.end()) {
    if (e->is_boolean()) component->SetEnabled(e->get<bool>()); // not attached yet: no hooks
    else ctx_.Error("\"enabled\" must be true or false");
  }
  Component* raw = object.AddComponent(std::move(component));
  // Fields wait for Finish, because a reference may name an object that does not exist yet.
  fills_.push_back({raw, info, &json, path + "." + type});
}

std::vector<std::unique_ptr<SceneObject>> ObjectBuilder::Finish() {
  // A budget large enough to create whatever earlier Build calls left on the stack; after it, the
  // ids of this document are all known.
  Build(1 << 30);
  // Both keys belong to the component entry, not to its fields.
  static const std::vector<std::string> skip = {"type", "enabled"};
  for (const Fill& f : fills_) {
    LoadPlace place(ctx_, f.place);
    ReadFields(*f.info, *f.component, *f.json, ctx_, skip);
  }
  fills_.clear();
  // Moves the roots out, so Finish is meant to be called once for each builder.
  return std::move(roots_);
}

// ---- Instantiate ----------------------------------------------------------------

std::unique_ptr<SceneObject> BuildDetached(const TemplateAsset& original) {
  // Aliases the template's JSON without owning it: `original` must outlive the builder, which it
  // does as the builder is local.
  auto doc = std::shared_ptr<const Json>(std::shared_ptr<const TemplateAsset>(), &original.root);
  ObjectBuilder builder(original.assetPath(), doc);
  auto& building = TemplatesBeingBuilt();
  // The path must be listed while Finish runs, since that is when nested templates are met and
  // checked for cycles.
  building.push_back(original.assetPath());
  auto roots = builder.Finish();
  building.pop_back();
  if (roots.empty()) return nullptr;
  // A template yields one object; further roots are destroyed on return.
  return std::move(roots.front());
}

SceneObject* AttachAndActivate(std::unique_ptr<SceneObject> root, SceneObject* parent) {
  if (!root) return nullptr;
  SceneObject* raw = root.get();
  // A tree from CopyTree is not marked yet, unlike one from a builder. The mark stays on while the
  // root is attached and comes off before activation.
  raw->SetConstructing(true);
  if (parent) {
    parent->AdoptChild(std::move(root));
  } else {
    Engine::Current().scenes().activeScene()->Adopt(std::move(root));
  }
  raw->SetConstructing(false);
  // Under an inactive parent nothing is activated here, even if the root's own flag is set.
  if (raw->activeInHierarchy()) raw->ActivationChanged(true);
  return raw;
}

SceneObject* Instantiate(const TemplateAsset& original, SceneObject* parent) {
  return AttachAndActivate(BuildDetached(original), parent);
}

namespace {

struct CopyPair {
  Component* dst;
  const Component* src;
  const TypeInfo* info;
};

// Creates the copy without its component fields. Each object and component is entered in the map,
// and the pairs are collected for the caller, who copies fields only once the map is complete.
std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, CloneMap& map, std::vector<CopyPair>& pairs) {
  auto dst = std::make_unique<SceneObject>(src.name);
  map[&src] = dst.get();
  dst->tag = src.tag;
  dst->layer = src.layer;
  dst->SetActiveSilently(src.activeSelf());
  dst->transform().localPosition = src.transform().localPosition;
  dst->transform().localRotation = src.transform().localRotation;
  dst->transform().localScale = src.transform().localScale;
  for (const auto& c : src.components()) {
    const TypeInfo* info = TypeRegistry::Get().Find(c->TypeName());
    if (!info || !info->makeComponent) {
      Log::Error(fmt::format("Instantiate: component '{}' on '{}' is not registered and was not copied", c->TypeName(),
                             src.name));
      continue;
    }
    auto copy = info->makeComponent();
    copy->SetEnabled(c->enabled());
    Component* raw = dst->AddComponent(std::move(copy));
    map[c.get()] = raw;
    pairs.push_back({raw, c.get(), info});
  }
  for (const auto& child : src.children()) {
    dst->AdoptChild(CopyTree(*child, map, pairs));
  }
  return dst;
}

} // namespace

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  CloneMap map;
  std::vector<CopyPair> pairs;
  auto root = CopyTree(original, map, pairs);
  // Must follow the whole CopyTree: a field may refer to a sibling copied later, and the map has
  // to know its counterpart.
  for (const auto& p : pairs) CopyFields(*p.info, *p.dst, *p.src, map);
  return AttachAndActivate(std::move(root), parent);
}

} // namespace eng
