/*
 * Gets from a component type name to an object on a canvas. FindTemplate goes through a list in
 * order and tests each root with TemplateRootIs, which reads the template's JSON and instantiates
 * nothing. PlaceOnTop then makes the copy.
 */
#include "game/ui/UiTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {
bool NodeIs(const eng::Json& node, std::string_view typeName, int depth) {
  // The root has depth 0 and depth 8 is still searched, so a template that names itself is looked
  // at nine times and then counts as no match.
  if (!node.is_object() || depth > 8) return false; // a template naming itself must not loop
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      // A malformed entry is passed over and does not end the search, so later components can
      // still match.
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      const auto* info = eng::TypeRegistry::Get().Find(c["type"].get<std::string>());
      // A type missing from the registry gives null and is passed over; IsA lets derived types
      // match too.
      if (info && info->IsA(typeName)) return true;
    }
  }
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    auto nested = eng::Engine::Current().assets().LoadTemplate(it->get<std::string>());
    return nested && NodeIs(nested->root, typeName, depth + 1);
  }
  return false;
}
} // namespace

bool TemplateRootIs(const eng::TemplateAsset& root, std::string_view typeName) {
  return NodeIs(root.root, typeName, 0);
}

const eng::TemplateAsset* FindTemplate(const std::vector<eng::TemplateRef>& templates, std::string_view typeName) {
  // Null entries are skipped, and the first match wins, so the order of the list decides between
  // two fitting templates.
  for (const auto& t : templates)
    if (t && TemplateRootIs(*t, typeName)) return t.get();
  return nullptr;
}

eng::SceneObject* PlaceOnTop(const eng::TemplateAsset& original, eng::Canvas* canvas, bool pooled) {
  if (!canvas) {
    eng::Log::Error("There is no canvas to place '" + original.assetPath() + "' on.");
    return nullptr;
  }
  eng::SceneObject* parent = &canvas->object();
  eng::SceneObject* copy = pooled ? eng::ObjectPool::Get().Spawn(original, parent) : eng::Instantiate(original, parent);
  if (copy) copy->SetAsLastSibling();
  return copy;
}

} // namespace game
