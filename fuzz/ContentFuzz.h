#pragma once
// What the content fuzzers share: a private copy of the shipped content
// folder for the game to load the input from, and a mutator that changes
// JSON by its structure as well as by its bytes, so authored files (the
// seed corpus) turn into files an author could plausibly have made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace content_fuzz {

// One engine for the whole run, on a copy of the shipped content (inputs are
// written into it, never into the source tree).
inline eng::Engine& Engine() {
  static eng::Engine* engine = [] {
    eng::Log::SetConsoleEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "streamer_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path root = std::filesystem::path(pattern) / "content";
    std::filesystem::copy(std::filesystem::path(STREAMER_SOURCE_DIR) / "content", root,
                          std::filesystem::copy_options::recursive);
    eng::EngineConfig config;
    config.contentRoot = root.string();
    return new eng::Engine(config); // lives as long as the process
  }();
  return *engine;
}

// Writes the input as the content file `relativePath` of the engine's folder.
inline void WriteInput(const std::string& relativePath, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = std::filesystem::path(Engine().assets().root()) / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}

// A few values that break naive readers: huge, negative, fractional,
// wrong-typed, empty, deeply nested.
inline eng::Json OddValue(std::mt19937& random) {
  switch (random() % 10) {
    case 0:
      return 99999999999999999999.0;
    case 1:
      return -2147483648;
    case 2:
      return 1e30;
    case 3:
      return 0.001;
    case 4:
      return "";
    case 5:
      return eng::Json::array();
    case 6:
      return eng::Json::object();
    case 7:
      return nullptr;
    case 8:
      return true;
    default: {
      eng::Json nested = 0;
      for (int i = 0; i < 300; ++i) nested = eng::Json::array({std::move(nested)});
      return nested;
    }
  }
}

// Every object and list in the document, by pointer, walked without recursion.
inline std::vector<eng::Json*> Containers(eng::Json& doc) {
  std::vector<eng::Json*> found, todo{&doc};
  while (!todo.empty()) {
    eng::Json* at = todo.back();
    todo.pop_back();
    if (!at->is_structured()) continue;
    found.push_back(at);
    for (auto& child : *at) todo.push_back(&child);
  }
  return found;
}

// One structural change: drop a member, put an odd value in its place,
// copy a subtree elsewhere (ids and next actions then refer to each other
// in new ways), or point a text at another text of the document.
inline bool MutateStructure(eng::Json& doc, std::mt19937& random) {
  auto containers = Containers(doc);
  if (containers.empty()) return false;
  eng::Json& at = *containers[random() % containers.size()];
  if (at.empty()) {
    if (at.is_array()) at.push_back(OddValue(random));
    else at["type"] = "ResultActionEvent";
    return true;
  }
  auto member = std::next(at.begin(), static_cast<std::ptrdiff_t>(random() % at.size()));
  switch (random() % 4) {
    case 0:
      at.erase(member);
      return true;
    case 1:
      *member = OddValue(random);
      return true;
    case 2: {
      eng::Json copy = *member; // taken first: the insertion may move what it copies
      const std::string key = at.is_object() ? member.key() + "_copy" : "copy";
      eng::Json& to = *containers[random() % containers.size()];
      if (to.is_array()) to.push_back(std::move(copy));
      else to[key] = std::move(copy);
      return true;
    }
    default: {
      std::vector<std::string> texts;
      for (auto* c : containers)
        for (auto& v : *c)
          if (v.is_string()) texts.push_back(v.get<std::string>());
      if (texts.empty()) return false;
      *member = texts[random() % texts.size()];
      return true;
    }
  }
}

inline std::size_t Mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  std::mt19937 random(seed);
  if (random() % 2 == 0) {
    std::string error;
    if (auto doc = eng::Assets::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
      for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) MutateStructure(*doc, random);
      const std::string text = doc->dump(1, ' ', false, eng::Json::error_handler_t::replace);
      if (text.size() <= maxSize) {
        std::copy(text.begin(), text.end(), data);
        return text.size();
      }
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

} // namespace content_fuzz

// Both content fuzzers mutate by structure as well as by bytes.
#define CONTENT_FUZZ_MUTATOR                                                                                \
  extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, \
                                                 unsigned seed) {                                           \
    return content_fuzz::Mutate(data, size, maxSize, seed);                                                 \
  }
