// A story file (or a story setup, or any data file a story names) as the
// game and the checker read it: whatever the bytes, loading and checking
// end with findings or an asset, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>

#include "ContentFuzz.h"
#include "game/story/StoryChecker.h"

CONTENT_FUZZ_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kFile = "stories/fuzz_input.json";
  auto& engine = content_fuzz::Engine();
  content_fuzz::WriteInput(kFile, data, size);
  engine.assets().Clear();
  engine.assets().LoadAny(kFile); // as the story setup loads it
  game::StoryChecker checker(engine.assets().root());
  checker.CheckFile(kFile);
  checker.Dot();
  return 0;
}
