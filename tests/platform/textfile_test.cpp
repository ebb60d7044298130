// Text files: DOS line ends and end mark when reading, write-through and error codes when
// writing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/run.h"

namespace {

// The contents are written to a temporary file, then read line by line until Eof; every ReadLine,
// capped at maxLength, must succeed.
std::vector<std::string> ReadAll(const std::string& contents, std::size_t maxLength = 255) {
  const std::string path = testsupport::MakeTempDir() + "/f.txt";
  testsupport::WriteFile(path, contents);
  dos::TextFile file;
  EXPECT_EQ(file.OpenRead(path), 0);
  std::vector<std::string> lines;
  std::string line;
  while (!file.Eof()) {
    EXPECT_EQ(file.ReadLine(line, maxLength), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(file.Close(), 0);
  return lines;
}

using Lines = std::vector<std::string>;

// CR LF and LF both end a line, but a lone CR stays in the line. Ctrl-Z (byte 0x1A) ends the file,
// even when it comes first. NUL and bytes above 127 pass through unchanged.
TEST(TextFileRead, LineEndsAndEndMark) {
  const struct {
    std::string contents;
    Lines lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},                 // a last line without its end is read
      {"a\rb\r\n", {"a\rb"}},                  // a lone CR belongs to the line
      {"a\r", {"a\r"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"a\r\nb\x1A" "c\r\n", {"a", "b"}},      // Ctrl-Z ends the file
      {"\x1A" "abc", {}},
      {"", {}},
      {std::string("a\0b\xFF\x80\n", 6), {std::string("a\0b\xFF\x80", 5)}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.contents), c.lines) << c.contents;
}

// A line longer than maxLength is cut to maxLength, and the rest up to its line end is skipped, so
// "abcdef" with a limit of 3 reads as "abc" followed by "gh". A line of exactly 255 characters is
// kept whole.
TEST(TextFileRead, LongLinesAreCutAndTheirRestSkipped) {
  const std::string longLine(300, 'x');
  EXPECT_EQ(ReadAll(longLine + "\r\nnext\r\n"), (Lines{std::string(255, 'x'), "next"}));
  EXPECT_EQ(ReadAll(std::string(255, 'y') + "\n"), (Lines{std::string(255, 'y')}));
  EXPECT_EQ(ReadAll("abcdef\r\ngh\r\n", 3), (Lines{"abc", "gh"}));
}

// Skipping the rest of an over-long line must continue across many read blocks until the line end
// finally arrives.
TEST(TextFileRead, AMegabyteLineIsReadInPieces) {
  std::string contents(1 << 20, 'm');
  contents += "\r\nend";
  EXPECT_EQ(ReadAll(contents), (Lines{std::string(255, 'm'), "end"}));
}

TEST(TextFileRead, CrLfSplitAcrossReadBlocksIsOneLineEnd) {
  // The CR is the last byte of the first 64 KiB block, the LF the first of the next.
  std::string contents(64 * 1024 - 1, 'z');
  contents += "\r\nnext";
  const Lines lines = ReadAll(contents);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "next");
}

// The codes follow DOS: 2 for a missing file, 3 for a missing path, 5 when the name is a
// directory. A failed open leaves the file closed.
TEST(TextFileOpen, ErrorCodes) {
  const std::string dir = testsupport::MakeTempDir();
  dos::TextFile file;
  EXPECT_EQ(file.OpenRead(dir + "/missing.drw"), 2);
  EXPECT_EQ(file.OpenRead(dir + "/nodir/missing.drw"), 3);
  EXPECT_EQ(file.OpenRead(dir), 5);                    // a directory is not a text file
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Rewrite(dir + "/nodir/new.drw"), 3);
  EXPECT_EQ(file.Rewrite(dir), 5);
  EXPECT_FALSE(file.IsOpen());
}

// Each WriteLine appends CR LF and is on disk at once, before any Close.
TEST(TextFileWrite, LinesEndInCrLfAndAreOnDiskAtOnce) {
  const std::string path = testsupport::MakeTempDir() + "/rec.drw";
  dos::TextFile file;
  ASSERT_EQ(file.Rewrite(path), 0);
  EXPECT_EQ(file.WriteLine("li 2 3 6"), 0);
  EXPECT_EQ(testsupport::ReadFile(path), "li 2 3 6\r\n");   // before any close
  EXPECT_EQ(file.WriteLine(""), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(testsupport::ReadFile(path), "li 2 3 6\r\n\r\n");
}

// Rewrite empties the file as soon as it opens it, before anything is written.
TEST(TextFileWrite, RewriteEmptiesAnExistingFile) {
  const std::string path = testsupport::MakeTempDir() + "/old.drw";
  testsupport::WriteFile(path, "old contents\r\n");
  dos::TextFile file;
  ASSERT_EQ(file.Rewrite(path), 0);
  EXPECT_EQ(testsupport::ReadFile(path), "");
}

// /dev/full opens normally but fails every write for lack of space, and WriteLine must report this
// as a nonzero code.
TEST(TextFileWrite, AFullDiskIsAnErrorCodeNotAnException) {
  dos::TextFile file;
  ASSERT_EQ(file.Rewrite("/dev/full"), 0);
  EXPECT_NE(file.WriteLine("li 2 3 6"), 0);
  file.Close();
}

// The same object is reopened in each direction. Writing when closed or open for reading, closing
// when not open, and reading when open for writing each give a nonzero code.
TEST(TextFileWrite, WrongDirectionAndClosedFilesGiveCodes) {
  const std::string path = testsupport::MakeTempDir() + "/f.drw";
  testsupport::WriteFile(path, "x\r\n");
  dos::TextFile file;
  std::string line;
  EXPECT_NE(file.WriteLine("x"), 0);      // not open
  EXPECT_NE(file.Close(), 0);
  ASSERT_EQ(file.OpenRead(path), 0);
  EXPECT_NE(file.WriteLine("x"), 0);      // open for reading
  ASSERT_EQ(file.Rewrite(path), 0);
  EXPECT_NE(file.ReadLine(line), 0);      // open for writing
}

}  // namespace
