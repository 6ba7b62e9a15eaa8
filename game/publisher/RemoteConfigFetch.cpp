#include "game/publisher/RemoteConfigFetch.h"

#include <mutex>

#include <curl/curl.h>

namespace game {

namespace {

struct Transfer {
  std::string body;
  std::size_t maxBytes;
  bool tooLarge = false;
  const std::atomic<bool>* cancel;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t.body.size() + bytes > t.maxBytes) {
    t.tooLarge = true;
    return 0; // stops the transfer
  }
  t.body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

} // namespace

bool RemoteConfigFetch::IsFetchableUrl(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  return scheme && url.find_first_of(" \r\n\t") == std::string::npos;
}

RemoteConfigFetch::RemoteConfigFetch(Request request) : shared_(std::make_shared<Shared>()) {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::thread(Run, std::move(request), shared_);
}

RemoteConfigFetch::~RemoteConfigFetch() {
  shared_->cancel = true;
  if (worker_.joinable()) worker_.join();
}

bool RemoteConfigFetch::IsDone() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->done;
}

RemoteConfigFetch::Reply RemoteConfigFetch::TakeReply() {
  std::lock_guard lock(shared_->mutex);
  return shared_->done ? std::move(shared_->reply) : Reply{};
}

bool RemoteConfigFetch::WaitDone(std::chrono::milliseconds limit) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, limit, [this] { return shared_->done; });
}

void RemoteConfigFetch::Run(Request request, std::shared_ptr<Shared> shared) {
  Reply reply;
  Transfer transfer{{}, request.maxBytes, false, &shared->cancel};
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  if (!curl) {
    reply.error = "the network library could not start";
  } else if (!IsFetchableUrl(request.url) || HasLineBreak(request.headerName) || HasLineBreak(request.headerValue)) {
    reply.error = "the address or header is not acceptable";
  } else {
    if (!request.headerValue.empty()) {
      const std::string header = request.headerName + ": " + request.headerValue;
      headers = curl_slist_append(headers, header.c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      reply.error = "the reply is larger than " + std::to_string(request.maxBytes) + " bytes";
    else if (code != CURLE_OK) reply.error = curl_easy_strerror(code);
    else if (reply.status != 200) reply.error = "the server answered with status " + std::to_string(reply.status);
    else {
      reply.ok = true;
      reply.body = std::move(transfer.body);
    }
  }
  curl_slist_free_all(headers);
  if (curl) curl_easy_cleanup(curl);
  {
    std::lock_guard lock(shared->mutex);
    shared->reply = std::move(reply);
    shared->done = true;
  }
  shared->changed.notify_all();
}

} // namespace game
