// Every example typed at the prompt of the running program: the message row of a text shot
// taken after each command.
#include <gtest/gtest.h>

#include <string>

#include "calculator/examples.h"
#include "support/run.h"

namespace {

std::string ShotName(std::size_t i) { return "calc" + std::to_string(i) + ".txt"; }

// The second line of a text shot (trailing blanks are already gone there).
std::string MessageRow(const std::string& shot) {
  const std::size_t first = shot.find('\n');
  if (first == std::string::npos) return {};
  const std::size_t second = shot.find('\n', first + 1);
  return shot.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(CalculatorRun, EveryExampleOnTheMessageRow) {
  const std::string dir = testsupport::MakeTempDir();
  std::string keys;
  for (std::size_t i = 0; i < calctest::kExamples.size(); ++i)
    keys += std::string(calctest::kExamples[i].typed) + "{Enter}{Shot " + ShotName(i) + "}";
  keys += "quit{Enter}";
  const auto run = testsupport::RunGrapheos({"--headless", "--keys", keys}, dir);
  EXPECT_EQ(run.err.find("key script exhausted"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find('\a'), std::string::npos) << "no calculator command beeps";

  for (std::size_t i = 0; i < calctest::kExamples.size(); ++i) {
    const auto& e = calctest::kExamples[i];
    const std::string shot = testsupport::ReadFile(dir + "/" + ShotName(i));
    ASSERT_FALSE(shot.empty()) << "no shot after " << e.typed << "; exit " << run.exitCode;
    EXPECT_EQ(MessageRow(shot), WithoutTrailingBlanks(e.message)) << e.typed;
  }
}

}  // namespace
