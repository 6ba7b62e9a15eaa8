#pragma once
// One HTTP(S) GET of the remote configuration on a worker thread (libcurl;
// in a web page the browser's fetch).
//
// The main thread polls IsDone() once a frame and then takes the reply, so
// settings are only ever touched on the main thread. Only http:// and
// https:// addresses are fetched, redirects are not followed, a reply larger
// than maxBytes is cut off and reported as an error, and the whole transfer
// gives up after timeoutSeconds. Destroying the fetch cancels the transfer
// and joins the worker (within about a second), so no thread outlives it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace game {

class RemoteConfigFetch {
public:
  struct Request {
    std::string url;
    std::string headerName;  // sent when headerValue is not empty
    std::string headerValue; // a secret: never logged
    std::size_t maxBytes = 65536;
    double timeoutSeconds = 10;
  };
  struct Reply {
    bool ok = false;
    long status = 0; // HTTP status, 0 when none arrived
    std::string body;
    std::string error; // why it failed, safe to log
  };

  explicit RemoteConfigFetch(Request request);
  ~RemoteConfigFetch();
  RemoteConfigFetch(const RemoteConfigFetch&) = delete;
  RemoteConfigFetch& operator=(const RemoteConfigFetch&) = delete;

  bool IsDone() const;
  // The reply, once done (empty before).
  Reply TakeReply();
  // Blocks up to `limit` for the worker; for tests that wait on a real server.
  bool WaitDone(std::chrono::milliseconds limit) const;

  // The address check used before any thread starts.
  static bool IsFetchableUrl(const std::string& url);

private:
  struct Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool done = false;
    Reply reply;
    std::atomic<bool> cancel{false};
  };
  static void Run(Request request, std::shared_ptr<Shared> shared);
  // The transfer itself, on the worker; `request` has passed the checks.
  static Reply Transfer(const Request& request, const std::atomic<bool>& cancel);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

} // namespace game
