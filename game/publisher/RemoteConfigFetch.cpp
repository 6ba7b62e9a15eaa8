/*
 * Runs one transfer on its own thread and passes the result back through a state block that both
 * threads hold by shared pointer. The worker fills in the reply and sets done under the mutex, so
 * a caller that sees done also sees the whole reply.
 */
#include "game/publisher/RemoteConfigFetch.h"

#include <mutex>

namespace game {

namespace {

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

} // namespace

bool RemoteConfigFetch::IsFetchableUrl(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  return scheme && url.find_first_of(" \r\n\t") == std::string::npos;
}

RemoteConfigFetch::RemoteConfigFetch(Request request) : shared_(std::make_shared<Shared>()) {
  worker_ = std::thread(Run, std::move(request), shared_);
}

RemoteConfigFetch::~RemoteConfigFetch() {
  // Cancel must come before the join, or the join could wait for the full transfer timeout.
  shared_->cancel = true;
  if (worker_.joinable()) worker_.join();
}

bool RemoteConfigFetch::IsDone() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->done;
}

RemoteConfigFetch::Reply RemoteConfigFetch::TakeReply() {
  std::lock_guard lock(shared_->mutex);
  // Moves the text out while done stays set, so take the reply once.
  return shared_->done ? std::move(shared_->reply) : Reply{};
}

bool RemoteConfigFetch::WaitDone(std::chrono::milliseconds limit) const {
  std::unique_lock lock(shared_->mutex);
  // The predicate covers a worker that finished before the wait began, as well as spurious
  // wake-ups; false means the limit ran out.
  return shared_->changed.wait_for(lock, limit, [this] { return shared_->done; });
}

void RemoteConfigFetch::Run(Request request, std::shared_ptr<Shared> shared) {
  Reply reply;
  if (!IsFetchableUrl(request.url) || HasLineBreak(request.headerName) || HasLineBreak(request.headerValue))
    reply.error = "the address or header is not acceptable";
  else reply = Transfer(request, shared->cancel);
  {
    std::lock_guard lock(shared->mutex);
    shared->reply = std::move(reply);
    shared->done = true;
  }
  shared->changed.notify_all();
}

} // namespace game
