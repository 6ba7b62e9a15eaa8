#pragma once
// Checks of authored data that streamer-lint runs besides the stories: the
// module that owns a kind of data asset registers a check for its type
// (from its own source file, as commands are registered), and the checker
// runs it on every asset of that type in the content folder.
//
//   const bool slotChecksAdded = [] {
//     ContentChecks::Add("UpgradeableObjectData", &CheckSlot);
//     return true;
//   }();
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace game {

struct ContentFinding {
  std::string message;
  std::string pointer = {}; ///< JSON pointer of the place in the file; empty = the file's start
  bool warning = false;
};

class ContentChecks {
public:
  // `asset`: the file's JSON; the engine's assets read the same content folder.
  using Check = std::function<std::vector<ContentFinding>(const eng::Json& asset)>;

  static void Add(std::string type, Check check);
  // Every check registered for assets whose "type" is `type`.
  static std::vector<ContentFinding> Run(const std::string& type, const eng::Json& asset);
};

} // namespace game
