// The remote configuration's transfer through libcurl.
#include <mutex>

#include <curl/curl.h>

#include "game/publisher/RemoteConfigFetch.h"

namespace game {

namespace {

// Shared by both callbacks through a raw pointer, so it must outlive the transfer.
struct Received {
  std::string body;
  std::size_t maxBytes;
  bool tooLarge = false;
  const std::atomic<bool>* cancel;
};

// The limit is tested before appending, so the body never grows past it: with 65536 allowed and
// 60000 held, a block of 16384 is refused whole. A reply of exactly the limit is accepted.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Received*>(user);
  const std::size_t bytes = size * count;
  if (t.body.size() + bytes > t.maxBytes) {
    t.tooLarge = true;
    return 0; // stops the transfer
  }
  t.body.append(data, bytes);
  return bytes;
}

// A nonzero result makes libcurl abort the transfer, which is how the destructor's cancel flag
// reaches a transfer that is waiting for data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Received*>(user)->cancel->load() ? 1 : 0;
}

} // namespace

RemoteConfigFetch::Reply RemoteConfigFetch::Transfer(const Request& request, const std::atomic<bool>& cancel) {
  // Global setup must run once before any handle is made, even when several workers start
  // together.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Reply reply;
  Received received{{}, request.maxBytes, false, &cancel};
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "the network library could not start";
    return reply;
  }
  curl_slist* headers = nullptr;
  if (!request.headerValue.empty()) {
    const std::string header = request.headerName + ": " + request.headerValue;
    // libcurl copies the text, so the local string may go, but the list itself must live until the
    // transfer ends.
    headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  }
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which do not suit a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Seconds become whole milliseconds: 10 gives 10000. libcurl reads 0 as no time limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  // Refuses a reply early when the server announces its size; OnData covers replies that come
  // without one.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  // Progress callbacks are off by default, and without this OnProgress would not be called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &received);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // Tested first because a stop from OnData comes back as a general write error, which would hide
  // the real reason. Since redirects are not followed, a 301 ends in the status branch as a
  // failure.
  if (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    reply.error = "the reply is larger than " + std::to_string(request.maxBytes) + " bytes";
  else if (code != CURLE_OK) reply.error = curl_easy_strerror(code);
  else if (reply.status != 200) reply.error = "the server answered with status " + std::to_string(reply.status);
  else {
    reply.ok = true;
    reply.body = std::move(received.body);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

} // namespace game
