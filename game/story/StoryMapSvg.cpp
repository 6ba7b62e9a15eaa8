/*
 * Runs the Graphviz program as a child process with three pipes, feeding it the DOT text while
 * collecting its picture and its error text. One poll loop serves all the pipes under a single
 * deadline; afterwards the child is reaped, and its exit status and output decide between a
 * picture and an error.
 */
#include "game/story/StoryMapSvg.h"

#include <fmt/format.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;
#define STREAMER_CAN_SPAWN 1
#endif

namespace game {

#ifdef STREAMER_CAN_SPAWN
namespace {

// A file descriptor closed when it goes out of scope.
struct Fd {
  // -1 means closed; poll skips negative descriptors, so a closed Fd can stay in its array.
  int fd = -1;
  Fd() = default;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// O_CLOEXEC keeps the child from inheriting these ends; holding the write end of its own input, it
// would never see that input end. The dup2 copies on 0, 1 and 2 stay open.
bool MakePipe(Fd& read, Fd& write) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read.fd = fds[0];
  write.fd = fds[1];
  return true;
}

// Writing to a program that has already quit must fail with EPIPE, not end
// this process: SIGPIPE is ignored while the picture is drawn.
struct IgnoreSigpipe {
  struct sigaction old {};
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &old);
  }
  ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &old, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;
};

// `at` is the start of the next line, or npos once the text runs out, which keeps it whole. For
// "a\nb\nc" and 2, `at` reaches 4 and the trimmed result is "a\nb".
std::string FirstLines(std::string text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at != std::string::npos; ++i) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at != std::string::npos) text.resize(at);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

} // namespace

SvgPicture DotToSvg(const std::string& dot, const std::string& program, int timeoutSeconds) {
  SvgPicture picture;
  Fd inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!MakePipe(inRead, inWrite) || !MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) {
    picture.error = fmt::format("cannot start '{}': {}", program, std::strerror(errno));
    return picture;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inRead.fd, 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
  posix_spawn_file_actions_adddup2(&actions, errWrite.fd, 2);
  std::string name = program, format = "-Tsvg";
  char* argv[] = {name.data(), format.data(), nullptr};
  pid_t pid = -1;
  // posix_spawnp returns its error number, so the messages below use `spawned` and not errno.
  const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    picture.error = spawned == ENOENT ? fmt::format(
                                            "the Graphviz program '{}' is not installed (on Debian: apt-get install "
                                            "graphviz); a graph file not ending in .svg is written as DOT without it",
                                            program)
                                      : fmt::format("cannot start '{}': {}", program, std::strerror(spawned));
    return picture;
  }
  // The child has its own copies. If this process kept outWrite or errWrite open, the reads would
  // never report the end and the loop would run to the deadline.
  inRead.Close();
  outWrite.Close();
  errWrite.Close();
  // Without O_NONBLOCK a large write could block here while the child blocks on a full output pipe
  // that nobody is draining.
  for (int fd : {inWrite.fd, outRead.fd, errRead.fd}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

  IgnoreSigpipe quietPipe;
  std::string errors;
  std::size_t written = 0;
  bool timedOut = false, writeFailed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  if (dot.empty()) inWrite.Close();
  while (outRead.fd >= 0 || errRead.fd >= 0) {
    pollfd fds[3] = {{inWrite.fd, POLLOUT, 0}, {outRead.fd, POLLIN, 0}, {errRead.fd, POLLIN, 0}};
    // Recomputed each turn, so interrupted or short waits do not extend the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    const int ready = ::poll(fds, 3, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
      // A write may take only part of the text; `written` marks where the next turn resumes.
      const ssize_t n = ::write(inWrite.fd, dot.data() + written, dot.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) writeFailed = true;
      if (written == dot.size() || writeFailed) inWrite.Close(); // end of input: the program draws
    }
    // Reads at most 64 KiB a turn. POLLHUP also leads to a read, since data may still be buffered;
    // only a read of 0 or a real error closes the pipe.
    auto drain = [](pollfd& p, Fd& fd, std::string& into) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
      char buffer[65536];
      const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
      if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || (errno != EAGAIN && errno != EINTR)) fd.Close();
    };
    drain(fds[1], outRead, picture.svg);
    drain(fds[2], errRead, errors);
  }
  // The kill comes first, or waitpid could wait on a child that is still running.
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}

  const std::string said = errors.empty() ? "" : ": " + FirstLines(errors, 5);
  // The timeout is tested first because the killed child would otherwise be reported as ended by a
  // signal. Exit status comes before the write check, as it explains an early stop better.
  if (timedOut)
    picture.error =
        fmt::format("'{}' took longer than {} s to draw the graph and was stopped", program, timeoutSeconds);
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    picture.error = WIFEXITED(status)
        ? fmt::format("'{}' failed with exit code {}{}", program, WEXITSTATUS(status), said)
        : fmt::format("'{}' was ended by signal {}{}", program, WTERMSIG(status), said);
  else if (writeFailed || written != dot.size())
    picture.error = fmt::format("'{}' stopped reading the graph early{}", program, said);
  else if (picture.svg.find("<svg") == std::string::npos)
    picture.error = fmt::format("'{}' wrote no SVG picture{}", program, said);
  else picture.ok = true;
  // Drops partial output, so a failed result never carries a picture.
  if (!picture.ok) picture.svg.clear();
  return picture;
}

#else

SvgPicture DotToSvg(const std::string&, const std::string& program, int) {
  SvgPicture picture;
  picture.error = fmt::format("drawing SVG needs the Graphviz program '{}', which this platform cannot start", program);
  return picture;
}

#endif

} // namespace game
