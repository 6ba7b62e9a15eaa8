// Linked into every test program. Under LeakSanitizer the leak check runs once
// every test has finished, while the graphics driver's worker threads still
// sit idle: the check LeakSanitizer makes at exit can meet those threads as
// they end, and its tracer then crashes after passing tests.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define STREAMER_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STREAMER_LEAK_CHECK 1
#endif
#endif

#ifdef STREAMER_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckAfterTests : public ::testing::Environment {
public:
  // A leak ends the program with LeakSanitizer's report and a failing exit
  // code; the check at exit is then skipped.
  void TearDown() override { __lsan_do_leak_check(); }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new LeakCheckAfterTests);

} // namespace
#endif
