// The audio step runs every frame: once its sources' voices are playing, a
// step allocates nothing. Every allocation of this test program is counted
// (the global operator new below) while a test asks for it.
#include <cstdlib>
#include <new>

#include "support/EngineTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {
int allocations = 0;
bool counting = false;
} // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class AudioStepAllocationTest : public testing_support::EngineTest {};

TEST_F(AudioStepAllocationTest, AStepWithPlayingSourcesAllocatesNothing) {
  for (int i = 0; i < 8; ++i) {
    auto* source = Make("Speaker")->AddComponent<eng::AudioSource>();
    source->SetClip(eng::AudioClip::Tone(30));
    source->loop = i % 2 == 0;
    source->Play();
  }
  auto& audio = engine.Module<eng::AudioSystem>();
  audio.Step(1.0f / 60); // voices settle in
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 120; ++frame) audio.Step(1.0f / 60);
  counting = false;
  EXPECT_EQ(allocations, 0);
}

} // namespace
