/*
 * Accepts local connections one at a time on a background thread, keeps the text of the latest
 * request and sends back a fixed reply. The constructor returns with the socket already listening,
 * so url() can be used at once. The test thread and the server thread share the stop flag and the
 * last request under one mutex, while the request count is atomic. The destructor raises the flag,
 * wakes a delayed reply and joins the thread before it closes the socket.
 */
#pragma once
// A one-route HTTP server on 127.0.0.1 for remote-configuration tests: it
// answers every GET with the scripted status and body after the scripted
// delay. The delay waits on a condition variable, so stopping the server
// never waits it out. Each connection is answered on the server's thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace publisher_test {

class LocalHttpServer {
public:
  LocalHttpServer(std::string body, int status = 200, std::chrono::milliseconds delay = {})
      : body_(std::move(body)), status_(status), delay_(delay) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // any free port
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    // Reads back the port the system picked for port 0, converted from network byte order for use
    // in url().
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the listener and the port are set, because Serve uses the socket at once.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    {
      // The lock is released before the join, since the server thread needs the same mutex to see
      // the flag.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ::close(listener_);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  int requests() const { return requests_; }
  std::string lastRequest() const {
    // Returns a copy made under the lock, as the server thread may replace the text at any moment.
    std::lock_guard lock(mutex_);
    return lastRequest_;
  }

private:
  void Serve() {
    while (!Stopped()) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms limit brings the loop back to the stop check when nobody connects; a timeout and
      // an error are handled alike.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Answer(client);
      ::close(client);
    }
  }
  void Answer(int client) {
    std::string request;
    char buffer[4096];
    // The blank line ends the headers, and it may arrive split over several reads, so the whole
    // text gathered so far is searched.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      // Zero means the client closed the connection and a negative value is an error; neither gets
      // a reply or is counted.
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    {
      std::unique_lock lock(mutex_);
      lastRequest_ = request;
      ++requests_;
      // The request is counted before the delay, so a test can see it while the reply is pending.
      // The wait gives up the mutex meanwhile, and a stop during it ends the connection without a
      // reply.
      if (wake_.wait_for(lock, delay_, [this] { return stop_; })) return;
    }
    const std::string reply = "HTTP/1.1 " + std::to_string(status_) +
        " Scripted\r\nContent-Type: application/json\r\n" + "Content-Length: " + std::to_string(body_.size()) +
        "\r\nConnection: close\r\n\r\n" + body_;
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
  }
  bool Stopped() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  std::string body_;
  int status_;
  std::chrono::milliseconds delay_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  // Mutable so that the const lastRequest() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<int> requests_{0};
  std::string lastRequest_;
};

} // namespace publisher_test
