// A scene or template file as the game builds it: loaded, its objects and
// components made and wired up, then destroyed; and as the checker reads
// it. Whatever the bytes: an error or objects, never a crash or a hang.
#include <cstddef>
#include <cstdint>

#include "ContentFuzz.h"
#include "engine/core/Loader.h"
#include "game/story/StoryChecker.h"

CONTENT_FUZZ_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kFile = "room/fuzz_input.json";
  auto& engine = content_fuzz::Engine();
  content_fuzz::WriteInput(kFile, data, size);
  engine.assets().Clear();
  if (auto templ = engine.assets().LoadTemplate(kFile)) eng::BuildDetached(*templ);
  game::StoryChecker(engine.assets().root()).CheckFile(kFile);
  return 0;
}
