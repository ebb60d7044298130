// Clock, environment, memory and the ending of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"

namespace {

// GRAPHEOS_MAXAVAIL overrides the reported figure. A value too large for 32 bits saturates at
// 0xFFFFFFFF instead of wrapping.
TEST(Memory, MaxAvailFollowsTheTestHook) {
  const struct {
    const char* value;
    std::uint32_t expected;
  } cases[] = {
      {"12194", 12194},
      {"12195", 12195},
      {"0", 0},
      {"99999999999", 0xFFFFFFFFu},   // clamped to 32 bits
  };
  for (const auto& c : cases) {
    setenv("GRAPHEOS_MAXAVAIL", c.value, 1);
    EXPECT_EQ(dos::MaxAvail(), c.expected) << c.value;
  }
  // Once the variable is unset, the real figure is reported, and only a lower bound on it is
  // checked.
  unsetenv("GRAPHEOS_MAXAVAIL");
  EXPECT_GT(dos::MaxAvail(), 12194u);   // this machine has memory to spare
}

// A name is looked up exactly as given first, and then upper-cased. The lower-case query finds the
// upper-case variable until a lower-case one of its own exists.
TEST(Environment, NamesAreLookedUpAsGivenThenUpperCased) {
  setenv("GRAPHEOS_TEST_VAR", "upper", 1);
  EXPECT_EQ(dos::GetEnv("GRAPHEOS_TEST_VAR"), "upper");
  EXPECT_EQ(dos::GetEnv("grapheos_test_var"), "upper");
  setenv("grapheos_test_var", "lower", 1);
  EXPECT_EQ(dos::GetEnv("grapheos_test_var"), "lower");   // the exact name first
  unsetenv("grapheos_test_var");
  unsetenv("GRAPHEOS_TEST_VAR");
  // An unset name gives an empty string.
  EXPECT_EQ(dos::GetEnv("GRAPHEOS_TEST_VAR"), "");
  setenv("GRAPHEOS_TEST_VAR", "x", 1);
  bool found = false;
  // Entries come in NAME=value form.
  for (const std::string& entry : dos::EnvStrings()) found |= entry == "GRAPHEOS_TEST_VAR=x";
  EXPECT_TRUE(found);
  unsetenv("GRAPHEOS_TEST_VAR");
}

TEST(Clock, DateAndTimeAreInRange) {
  const dos::Date d = dos::GetDate();
  const dos::Time t = dos::GetTime();
  EXPECT_GE(d.year, 2024);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12);
  EXPECT_TRUE(d.day >= 1 && d.day <= 31);
  EXPECT_TRUE(d.dayOfWeek >= 0 && d.dayOfWeek <= 6);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
  EXPECT_TRUE(t.minute >= 0 && t.minute <= 59);
  // Up to 60 allows for a leap second.
  EXPECT_TRUE(t.second >= 0 && t.second <= 60);
  EXPECT_TRUE(t.hundredths >= 0 && t.hundredths <= 99);
}

// Two chained hooks, as the program installs them: the later one puts back the earlier.
dos::ExitProc savedHook = nullptr;
void FirstHook() { std::fputs("first\n", stderr); }
// Puts back the hook saved before it, which is FirstHook, and only then writes. This is how the
// chain reaches the earlier hook.
void SecondHook() {
  dos::SetExitProc(savedHook);
  std::fputs("second\n", stderr);
}

// The order matters: FirstHook has to be installed before GetExitProc can save it, and SecondHook
// is installed last so that it runs first.
void HaltWithHooks() {
  dos::SetExitProc(FirstHook);
  savedHook = dos::GetExitProc();
  dos::SetExitProc(SecondHook);
  std::fputs("halting\n", stderr);
  dos::Halt(7);
}

// Standard error must show the halt message and then the hooks from latest to earliest, and Halt's
// code 7 must reach the exit status.
TEST(HaltDeathTest, RunsTheHookChainLatestFirstThenExits) {
  EXPECT_EXIT(HaltWithHooks(), ::testing::ExitedWithCode(7), "halting\nsecond\nfirst\n");
}

void ReturnWithHooks() {
  dos::SetExitProc(FirstHook);
  savedHook = dos::GetExitProc();
  dos::SetExitProc(SecondHook);
  // std::exit runs the same chain, and exit code 0 is kept.
  std::exit(0);   // as returning from main does
}

TEST(HaltDeathTest, HooksAlsoRunWhenTheProcessEndsOtherwise) {
  EXPECT_EXIT(ReturnWithHooks(), ::testing::ExitedWithCode(0), "second\nfirst\n");
}

}  // namespace
