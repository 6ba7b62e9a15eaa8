// streamer-lint's checks of the economy's data: every upgrade object names
// a template that stands in a slot and a preview picture that exists, every
// screen picture and currency picture exists, and ChangePcScreen names a
// picture the room's computers can show.
#include <filesystem>
#include <set>

#include "game/economy/EconomyChecks.h"

#include "engine/core/Engine.h"
#include "game/room/appearance/PcScreenTextureData.h"
#include "game/story/ContentChecks.h"

namespace game {
namespace {

// An empty path counts as missing, so a required field left blank is reported like one that names
// a file that isn't there.
bool Exists(const std::string& path) { return !path.empty() && eng::Engine::Current().assets().Exists(path); }

// A missing key and a value that is not a string both read as "", so callers need only one test
// for blank.
std::string Text(const eng::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Whether the object tree holds a component of `type`, and every value of
// `field` on such components (nested templates are looked into).
void Collect(const eng::Json& node, const std::string& type, const char* field, bool& found,
             std::vector<std::string>& values) {
  // `found` and `values` are only added to, never reset, because the recursion shares them; the
  // caller starts with false and an empty list.
  if (!node.is_object()) return;
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (const auto& c : *it)
      if (Text(c, "type") == type) {
        found = true;
        // A component with a blank field sets `found` but adds no value, which lets CheckSlot tell
        // a missing handler from one without an id.
        if (std::string v = Text(c, field); !v.empty()) values.push_back(v);
      }
  // The order is own components, nested template, then children, so the first value comes from the
  // node nearest the start of that walk. A nested template that cannot be read adds nothing.
  if (std::string nested = Text(node, "template"); !nested.empty())
    if (auto j = eng::Engine::Current().assets().ReadJson(nested)) Collect(*j, type, field, found, values);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& child : *it) Collect(child, type, field, found, values);
}

std::vector<ContentFinding> CheckSlot(const eng::Json& slot) {
  std::vector<ContentFinding> out;
  const std::string dataId = Text(slot, "dataId");
  // A blank dataId does not stop the check, while a missing or empty object list does, since
  // nothing is left to look at.
  if (dataId.empty()) out.push_back({"upgrade slot has a blank dataId", "/dataId"});
  auto objects = slot.find("upgradeableObjects");
  if (objects == slot.end() || !objects->is_array() || objects->empty()) {
    out.push_back({"upgrade slot '" + dataId + "' has no objects", "/upgradeableObjects"});
    return out;
  }
  std::set<std::string> ids;
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const eng::Json& o = (*objects)[i];
    // Findings point at the entry by its zero-based position: the second object's id is at
    // "/upgradeableObjects/1/objectID".
    const std::string at = "/upgradeableObjects/" + std::to_string(i);
    const std::string id = Text(o, "objectID");
    const std::string name = "upgrade object '" + id + "'";
    // Blank ids never enter the set, so two blank objects give two blank findings and no "listed
    // twice".
    if (id.empty()) out.push_back({"upgrade object has a blank objectID", at + "/objectID"});
    else if (!ids.insert(id).second) out.push_back({name + " is listed twice", at + "/objectID"});
    // The tests run from blank to unreadable to wrong content and stop at the first that fails, so
    // an object gets at most one finding about its template.
    const std::string original = Text(o, "objectTemplate");
    if (original.empty()) out.push_back({name + " has no template", at + "/objectTemplate"});
    else if (auto j = Exists(original) ? eng::Engine::Current().assets().ReadJson(original) : std::nullopt; !j)
      out.push_back({name + ": no template '" + original + "'", at + "/objectTemplate"});
    else {
      bool handler = false;
      std::vector<std::string> handlerIds;
      // Only the first id collected is compared. With "desk" and "lamp" in the template, an object
      // "desk" passes and an object "lamp" is reported. A handler without an id passes for any
      // object.
      Collect(*j, "UpgradeableObjectHandler", "objectID", handler, handlerIds);
      if (!handler)
        out.push_back({name + ": template '" + original + "' has no UpgradeableObjectHandler", at + "/objectTemplate"});
      else if (!handlerIds.empty() && handlerIds.front() != id)
        out.push_back(
            {name + ": template '" + original + "' stands for '" + handlerIds.front() + "'", at + "/objectTemplate"});
    }
    if (std::string sprite = Text(o, "previewSprite"); !Exists(sprite))
      out.push_back({name + ": no preview picture '" + sprite + "'", at + "/previewSprite"});
  }
  return out;
}

// A missing list gives no finding here, unlike a slot without objects.
std::vector<ContentFinding> CheckScreens(const eng::Json& screens) {
  std::vector<ContentFinding> out;
  auto list = screens.find("screenTextures");
  if (list == screens.end() || !list->is_array()) return out;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = "/screenTextures/" + std::to_string(i);
    const std::string id = Text((*list)[i], "id");
    // A single blank id passes, but a second one clashes with it and is reported as listed twice.
    if (!ids.insert(id).second) out.push_back({"screen picture '" + id + "' is listed twice", at + "/id"});
    if (std::string texture = Text((*list)[i], "texture"); !Exists(texture))
      out.push_back({"screen picture '" + id + "': no texture '" + texture + "'", at + "/texture"});
  }
  return out;
}

// The icon is optional and checked only when named; the flying piece is required, so a blank one
// is reported too.
std::vector<ContentFinding> CheckCurrency(const eng::Json& currency) {
  std::vector<ContentFinding> out;
  const std::string key = Text(currency, "key");
  if (key.empty()) out.push_back({"currency has a blank key", "/key"});
  if (std::string icon = Text(currency, "icon"); !icon.empty() && !Exists(icon))
    out.push_back({"currency '" + key + "': no icon '" + icon + "'", "/icon"});
  if (std::string piece = Text(currency, "pelnoPiece"); !Exists(piece))
    out.push_back({"currency '" + key + "': no flying piece template '" + piece + "'", "/pelnoPiece"});
  return out;
}

// The screen picture ids the room's computers can show: those of every
// PcScreenController in the templates of the "computers" slot. Nothing when
// the content has no such slot.
std::optional<std::set<std::string>> ComputerScreens() {
  namespace fs = std::filesystem;
  auto& assets = eng::Engine::Current().assets();
  std::error_code ec;
  // The error_code forms keep the walk from throwing: a root that cannot be opened, or a failed
  // step, ends the loop and leads to nullopt.
  for (auto it = fs::recursive_directory_iterator(assets.root(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // ReadJson gets the path relative to the asset root, with forward slashes on every platform.
    auto slot = assets.ReadJson(fs::relative(it->path(), assets.root()).generic_string());
    if (!slot || Text(*slot, "type") != "UpgradeableObjectData" || Text(*slot, "dataId") != "computers") continue;
    std::set<std::string> ids;
    for (const auto& o : slot->value("upgradeableObjects", eng::Json::array())) {
      auto original = assets.ReadJson(Text(o, "objectTemplate"));
      // An unreadable template is passed over here because CheckSlot already reports it.
      if (!original) continue;
      bool found = false;
      std::vector<std::string> datas;
      Collect(*original, "PcScreenController", "screenTextureData", found, datas);
      for (const auto& path : datas)
        if (auto data = assets.Load<PcScreenTextureData>(path))
          for (const auto& def : data->screenTextures) ids.insert(def.id);
    }
    // The first matching slot decides the answer. An empty set means that the slot shows no
    // pictures, nullopt that no slot was found, and the caller words the two differently.
    return ids;
  }
  return std::nullopt;
}

} // namespace

// Needs at least one argument, since at(0) throws on an empty list. If the first is not a string,
// only the slot's presence is checked. Each call walks the asset folder again.
std::string CheckChangePcScreen(const std::vector<ParamValue>& args) {
  const auto* textureID = std::get_if<std::string>(&args.at(0));
  const auto screens = ComputerScreens();
  if (!screens) return "the room has no 'computers' slot to show a picture on";
  if (textureID && !screens->count(*textureID)) return "no computer shows a screen picture '" + *textureID + "'";
  return "";
}

namespace {
// The constant exists for its initializer, which registers the checks during static
// initialization. Each check is filed under the "type" its data files carry.
const bool economyChecksAdded = [] {
  ContentChecks::Add("UpgradeableObjectData", &CheckSlot);
  ContentChecks::Add("PcScreenTextureData", &CheckScreens);
  ContentChecks::Add("CurrencyScriptable", &CheckCurrency);
  return true;
}();
} // namespace

} // namespace game
