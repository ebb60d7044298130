// The fuzz harness's way back from Halt: the termination hooks run as at every end, then the
// interceptor is called instead of ending the process; without one Halt ends it as before.
#include <gtest/gtest.h>

#include "platform/dos.h"

namespace {

struct Ended {
  int code;
};
[[noreturn]] void Throw(int code) { throw Ended{code}; }

int hookRuns = 0;
dos::ExitProc savedHook = nullptr;
void CountingHook() {
  dos::SetExitProc(savedHook);
  ++hookRuns;
}

TEST(HaltInterceptor, HooksRunThenTheInterceptorTakesOver) {
  dos::SetHaltInterceptor(Throw);
  for (int run = 1; run <= 2; ++run) {   // a second run finds Halt as the first did
    savedHook = dos::GetExitProc();
    dos::SetExitProc(CountingHook);
    try {
      dos::Halt(40 + run);
      ADD_FAILURE() << "Halt returned";
    } catch (const Ended& e) {
      EXPECT_EQ(e.code, 40 + run);
    }
    EXPECT_EQ(hookRuns, run);
  }
  dos::SetHaltInterceptor(nullptr);
  EXPECT_EXIT(dos::Halt(7), testing::ExitedWithCode(7), "");
}

}  // namespace
