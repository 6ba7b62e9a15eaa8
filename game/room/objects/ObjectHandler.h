#pragma once
// A place that can hold props, in the room or on a character (a hand).
//
// It shows the prop a definition lists under a key (the first definition
// that lists it; nothing when the key is already shown here) and removes it
// again when its destroyIndex runs out. It registers with the ObjectService
// when first active, then shows its initial prop; it leaves when disabled.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class BaseObject;

struct ObjectDefinition {
  std::vector<std::string> keys;       ///< keys that show this prop (usually animation ids)
  eng::TemplateRef objectToInitialize; ///< a template whose root is a BaseObject
  static void Reflect(eng::Fields<ObjectDefinition>& f);
};

class ObjectHandler : public eng::Component {
public:
  ENG_TYPE(ObjectHandler)

  std::vector<ObjectDefinition> objects; ///< the props this place can show
  bool showInitialSettings = false;      ///< authoring display only
  std::string initialKey;                ///< key of the prop shown from the start; empty = none
  std::vector<ObjectDefinition> initialObjects;
  std::unordered_map<std::string, eng::Ref<BaseObject>> preObjects; ///< props shown now, one per key

  void AddObjectWithAnimationKey(const std::string& key);
  void InitObjects(const std::string& key);
  void RemoveObjectWithAnimationKey(const std::string& key);
  // The shown prop's duration for the key, else that of the last prop removed here.
  float GetTweenDuration(const std::string& key) const;
  void TakeObject(const std::string& key, BaseObject& baseObject);
  void GiveObject(const std::string& key);

  void OnEnable() override;
  void OnDisable() override;

private:
  void AddFrom(const std::vector<ObjectDefinition>& definitions, const std::string& key);
  BaseObject* Held(const std::string& key) const;

  float tweenTime = 0; ///< seconds: the duration of the last prop destroyed here
  bool registeredOnce_ = false;
  std::unordered_map<std::string, eng::Connection> takenConnections_;
};

} // namespace game
