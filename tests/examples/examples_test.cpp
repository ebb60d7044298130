// The example command files, rendered the way the README tells a writer to render them
// (grapheos --headless --run FILE --screenshot FILE.png), against their reviewed pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

using testsupport::Picture;

// A pixel the picture rests on, whatever the reviewed picture says.
struct Fact {
  int x, y, colour;
  const char* why;
};

struct Example {
  const char* name;   // examples/<name>.drw, reviewed as tests/data/examples/<name>.png
  const char* keys;   // the keyboard while it runs: one key for each pa
  std::vector<Fact> facts = {};
};

const Example kExamples[] = {
    // The origin moved to field (150, 150), pixel (64, 274) of the drawing window, absolute
    // (65, 283), where the Yellow axes run; the region filled in Cyan.
    {"optima", "",
     {{400, 283, 14, "the x axis through the moved origin"},
      {65, 100, 14, "the y axis through the moved origin"},
      {90, 255, 3, "the Cyan region"}}},
    {"cover", ""},
    {"figures", ""},
    {"steps", "   "},   // three pauses
    {"scaling", ""},
};

class ExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleTest, BatchRenderingMatchesTheReviewedPicture) {
  const Example& example = GetParam();
  const std::string name = example.name;
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/" + name + ".drw",
                         testsupport::ReadFile(GRAPHEOS_SOURCE_DIR "/examples/" + name + ".drw"));
  const auto run = testsupport::RunGrapheos({"--headless", "--keys", example.keys, "--run",
                                             name + ".drw", "--screenshot", name + ".png"},
                                            dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  Picture shot, reference;
  ASSERT_TRUE(testsupport::ReadPng(dir + "/" + name + ".png", shot));
  ASSERT_TRUE(
      testsupport::ReadPng(GRAPHEOS_SOURCE_DIR "/tests/data/examples/" + name + ".png", reference));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 350);
  ASSERT_EQ(reference.width, 640);
  ASSERT_EQ(reference.height, 350);
  std::string first;
  EXPECT_EQ(testsupport::DifferingPixels(shot, reference, &first), 0) << "first at " << first;
  for (const Fact& fact : example.facts)
    EXPECT_EQ(shot.at(fact.x, fact.y), fact.colour) << fact.why;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// A new example needs its row above, its reviewed picture and its place in the README.
TEST(Examples, EveryExampleIsTestedAndShownInTheReadme) {
  std::set<std::string> tested;
  for (const Example& e : kExamples) tested.insert(e.name);
  const std::string readme = testsupport::ReadFile(GRAPHEOS_SOURCE_DIR "/README.md");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GRAPHEOS_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".drw") continue;
    ++files;
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(tested.count(name)) << name << ".drw has no row in kExamples";
    EXPECT_NE(readme.find("tests/data/examples/" + name + ".png"), std::string::npos)
        << name << " is not pictured in the README";
  }
  EXPECT_EQ(files, static_cast<int>(tested.size()));
}

}  // namespace
