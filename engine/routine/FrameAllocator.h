#pragma once
// Coroutine frames of routines and tasks come from here: free lists per
// 64-byte size class, so starting and ending a routine costs no trip to the
// general-purpose allocator once the game is warm. Main thread only, as
// routines are. Frames larger than the largest class use operator new.
#include <cstddef>

namespace eng::detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

} // namespace eng::detail
