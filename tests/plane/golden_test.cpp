// The teaching example run through the real program, headless, against its reviewed picture.
#include <gtest/gtest.h>

#include <string>

#include "support/run.h"

namespace {

using testsupport::Picture;

TEST(Golden, OptimaExampleMatchesItsReferencePicture) {
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/optima.drw",
                         testsupport::ReadFile(GRAPHEOS_SOURCE_DIR "/examples/optima.drw"));
  const auto run = testsupport::RunGrapheos(
      {"--headless", "--keys", "ld optima.drw{Enter}quit{Enter}", "--screenshot",
       dir + "/out.png"},
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  Picture shot, reference;
  ASSERT_TRUE(testsupport::ReadPng(dir + "/out.png", shot));
  ASSERT_TRUE(testsupport::ReadPng(GRAPHEOS_SOURCE_DIR "/tests/data/optima.png", reference));
  ASSERT_EQ(shot.width, reference.width);
  ASSERT_EQ(shot.height, reference.height);
  std::string first;
  EXPECT_EQ(testsupport::DifferingPixels(shot, reference, &first), 0) << "first at " << first;

  // Facts the picture rests on: the origin moved to field (150, 150), pixel (64, 274) of the
  // drawing window, absolute (65, 283), where the Yellow axes run (the region's Cyan outline
  // covers them near the origin); the region filled in Cyan.
  EXPECT_EQ(shot.at(400, 283), 14);
  EXPECT_EQ(shot.at(65, 100), 14);
  bool cyanInside = false;
  for (int x = 80; x < 100; ++x) cyanInside = cyanInside || shot.at(x, 255) == 3;
  EXPECT_TRUE(cyanInside);
}

}  // namespace
