#include "engine/routine/FrameAllocator.h"

#include <array>
#include <new>
#include <vector>

namespace eng::detail {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame goes to the real allocator, so a use of a
// finished routine's frame is caught instead of hidden by reuse.
void* AllocateFrame(std::size_t size) { return ::operator new(size); }
void FreeFrame(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#else
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 16; // frames up to 1 KiB are pooled

struct FreeNode {
  FreeNode* next;
};

struct Pools {
  std::array<FreeNode*, kClasses> heads{};
  ~Pools() {
    for (FreeNode* head : heads)
      while (head) {
        FreeNode* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};

Pools& Free() {
  static Pools pools;
  return pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

} // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  FreeNode*& head = Free().heads[c];
  if (head) {
    FreeNode* node = head;
    head = node->next;
    return node;
  }
  return ::operator new((c + 1) * kClassBytes);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* node = static_cast<FreeNode*>(frame);
  node->next = Free().heads[c];
  Free().heads[c] = node;
}
#endif

} // namespace eng::detail
