#pragma once
// Work for the loader thread: reading and parsing content away from the
// frame (scene files, the story a game scene is about to play). The main
// thread keeps the future and takes the result when it is ready, or waits
// for it.
//
// `waitedFor`: the caller will wait for the result rather than poll it
// (headless runs and tests wait for their loads, EngineConfig::waitForLoads).
// In the browser such work runs on the thread that waits, when it waits: a
// web worker that finishes goes back to the pool only when the main thread
// returns to the browser, which a run that waits for its loads never does.
// Work that is polled runs on a thread of its own everywhere.
//
// What the work touches must be thread safe and outlive the future (the
// engine's Assets reads are; the asset cache is not: build assets on the
// main thread, from what the work read).
#include <chrono>
#include <future>
#include <type_traits>
#include <utility>

namespace eng {

template <class F> std::future<std::invoke_result_t<std::decay_t<F>>> OnLoaderThread(F&& work, bool waitedFor) {
  auto policy = std::launch::async;
#ifdef __EMSCRIPTEN__
  if (waitedFor) policy = std::launch::deferred;
#else
  (void)waitedFor;
#endif
  return std::async(policy, std::forward<F>(work));
}

// Whether the work behind `future` has its result; work deferred to the
// waiting thread is never ready before it is waited for.
template <class T> bool IsReady(const std::future<T>& future) {
  return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace eng
