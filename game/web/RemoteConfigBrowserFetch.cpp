// The remote configuration's transfer in a web page: the browser's fetch,
// waited for on the worker thread. The browser follows redirects itself and
// keeps to the page's cross-origin rules.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "game/publisher/RemoteConfigFetch.h"

namespace game {

RemoteConfigFetch::Reply RemoteConfigFetch::Transfer(const Request& request, const std::atomic<bool>& cancel) {
  Reply reply;
  if (cancel) {
    reply.error = "cancelled";
    return reply;
  }
  // Node (the headless runs) has no XMLHttpRequest, which the fetch is made of.
  if (!EM_ASM_INT({ return typeof XMLHttpRequest != 'undefined'; })) {
    reply.error = "this runtime has no network requests";
    return reply;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000);
  std::vector<const char*> headers;
  if (!request.headerValue.empty()) headers = {request.headerName.c_str(), request.headerValue.c_str()};
  headers.push_back(nullptr);
  attr.requestHeaders = headers.data();
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
  if (!fetch) {
    reply.error = "the browser refused the request";
    return reply;
  }
  reply.status = fetch->status;
  if (fetch->numBytes > request.maxBytes)
    reply.error = "the reply is larger than " + std::to_string(request.maxBytes) + " bytes";
  else if (reply.status == 0) reply.error = "no answer (network error or time-out)";
  else if (reply.status != 200) reply.error = "the server answered with status " + std::to_string(reply.status);
  else {
    reply.ok = true;
    reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  }
  emscripten_fetch_close(fetch);
  return reply;
}

} // namespace game
