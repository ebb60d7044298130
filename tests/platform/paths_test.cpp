// Paths and directories: names matched without letter case, expansion and splitting,
// directory search by DOS masks, disk space.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/run.h"

namespace {

// Runs the test inside a directory of its own, and goes back afterwards.
class InTempDir : public ::testing::Test {
 protected:
  // The current directory is saved before the change, so TearDown can return to it.
  void SetUp() override {
    char buffer[4096];
    // getcwd gives null when the path does not fit the 4096-byte buffer, and the test stops there.
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    old_ = buffer;
    dir_ = testsupport::MakeTempDir();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  // Going back keeps later tests from running inside this test's temporary directory.
  void TearDown() override { ASSERT_EQ(chdir(old_.c_str()), 0); }
  std::string old_;
  std::string dir_;
};

// The directory and file exist only as "Data/Optima.DRW". Lower-case, upper-case and absolute
// spellings must each reach that file, both through OpenRead and through FileExists, and ReadLine
// drops the CR LF.
TEST_F(InTempDir, NamesInAnotherCaseFindTheFile) {
  ASSERT_EQ(mkdir("Data", 0777), 0);
  testsupport::WriteFile("Data/Optima.DRW", "li 1 1 1\r\n");
  dos::TextFile file;
  std::string line;
  for (const std::string& name :
       std::vector<std::string>{"data/optima.drw", "DATA/OPTIMA.DRW", dir_ + "/data/Optima.drw"}) {
    ASSERT_EQ(file.OpenRead(name), 0) << name;
    EXPECT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "li 1 1 1") << name;
    EXPECT_TRUE(dos::FileExists(name)) << name;
  }
  file.Close();
  EXPECT_FALSE(dos::FileExists("data/other.drw"));
  // The name "data" matches the directory Data, yet FileExists reports only files.
  EXPECT_FALSE(dos::FileExists("data"));          // a directory is no file
}

// Rewrite under another spelling must truncate and write the existing Tmp.DRW. ReadFile giving ""
// cannot tell a missing file from an empty one, so stat confirms that no tmp.drw was created.
TEST_F(InTempDir, RewriteInAnotherCaseWritesTheExistingFile) {
  testsupport::WriteFile("Tmp.DRW", "old\r\n");
  dos::TextFile file;
  ASSERT_EQ(file.Rewrite("tmp.drw"), 0);
  ASSERT_EQ(file.WriteLine("new"), 0);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(testsupport::ReadFile("Tmp.DRW"), "new\r\n");
  EXPECT_EQ(testsupport::ReadFile("tmp.drw"), "");   // no second file was made
  struct stat st;
  EXPECT_NE(stat("tmp.drw", &st), 0);
}

// Only the existing part of the path is matched without case: OUT resolves to Out, while the new
// name keeps its spelling New.drw.
TEST_F(InTempDir, ANewFileKeepsItsSpellingInAResolvedDirectory) {
  ASSERT_EQ(mkdir("Out", 0777), 0);
  dos::TextFile file;
  ASSERT_EQ(file.Rewrite("OUT/New.drw"), 0);
  file.Close();
  struct stat st;
  EXPECT_EQ(stat("Out/New.drw", &st), 0);
}

// FExpand joins relative names to the current directory and removes ".", ".." and doubled slashes.
// An empty name gives the directory itself with a trailing slash. ".." at the root stays at "/".
// "sub/" keeps its trailing slash, but "/a/b/.." gives "/a" without one.
TEST_F(InTempDir, ExpandGivesAbsoluteNormalisedPaths) {
  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  const std::string cwd = buffer;
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", cwd + "/"},
      {"a.drw", cwd + "/a.drw"},
      {"sub/", cwd + "/sub/"},
      {"./sub/../B.DRW", cwd + "/B.DRW"},
      {"/usr//lib/./x", "/usr/lib/x"},
      {"/..", "/"},
      {"/", "/"},
      {"/a/b/..", "/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::FExpand(c.in), c.out) << "'" << c.in << "'";
}

// FSplit keeps the trailing slash on dir and starts ext at the last dot. So "a.b.c" splits into
// name "a.b" and ext ".c", ".hidden" is all extension, and ".." is all name.
TEST(Paths, SplitIntoDirectoryNameAndExtension) {
  const struct {
    const char* in;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/home/u/optima.drw", "/home/u/", "optima", ".drw"},
      {"/home/u/", "/home/u/", "", ""},
      {"/home/u/*.*", "/home/u/", "*", ".*"},
      {"a.b.c", "", "a.b", ".c"},
      {"noext", "", "noext", ""},
      {"/x/.hidden", "/x/", "", ".hidden"},
      {"/x/..", "/x/", "..", ""},
  };
  for (const auto& c : cases) {
    const dos::PathParts parts = dos::FSplit(c.in);
    EXPECT_EQ(parts.dir, c.dir) << c.in;
    EXPECT_EQ(parts.name, c.name) << c.in;
    EXPECT_EQ(parts.ext, c.ext) << c.in;
  }
}

std::vector<std::string> Names(const std::vector<dos::SearchRec>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

// Only the first two entries have a fixed order, so lists are sorted before they are compared.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Five files are made: mixed case, a different extension, no extension, and a leading dot. A
// subdirectory Sub is added. dir_ ends in a slash, so names can be appended directly.
class Directory : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir() + "/";
    for (const char* name : {"one.drw", "TWO.DRW", "three.txt", "noext", ".profile"}) {
      testsupport::WriteFile(dir_ + name, "x");
    }
    ASSERT_EQ(mkdir((dir_ + "Sub").c_str(), 0777), 0);
  }
  std::string dir_;
};

// Masks match without regard to case, and "?" stands for exactly one character. "*." matches only
// names with no extension: ".", "..", Sub and noext, but not .profile, whose dot starts an
// extension.
TEST_F(Directory, DotEntriesComeFirstAndMasksMatchWithoutCase) {
  std::vector<dos::SearchRec> entries;
  ASSERT_EQ(dos::FindEntries(dir_, "*.*", entries), 0);
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, ".");
  EXPECT_EQ(entries[1].name, "..");
  EXPECT_EQ(Sorted(Names(entries)),
            Sorted({".", "..", "one.drw", "TWO.DRW", "three.txt", "noext", ".profile", "Sub"}));

  const struct {
    const char* mask;
    std::vector<std::string> names;
  } cases[] = {
      {"*.drw", {"TWO.DRW", "one.drw"}},
      {"*.DRW", {"TWO.DRW", "one.drw"}},
      {"t??.*", {"TWO.DRW"}},
      {"t*", {"TWO.DRW", "three.txt"}},
      {"sub", {"Sub"}},
      {"*.", {".", "..", "Sub", "noext"}},
      {"none.*", {}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(dos::FindEntries(dir_, c.mask, entries), 0) << c.mask;
    EXPECT_EQ(Sorted(Names(entries)), Sorted(c.names)) << c.mask;
  }
}

// The eight entries of "*.*" plus the three links make 11. The Directory bit is set only for ".",
// "..", Sub and the link to Sub. Hidden is set only for .profile; "." and ".." are not counted as
// hidden.
TEST_F(Directory, AttributesMarkDirectoriesAndHiddenNames) {
  // A link is what it points to; one that points nowhere is a file.
  ASSERT_EQ(symlink("Sub", (dir_ + "toSub").c_str()), 0);
  ASSERT_EQ(symlink("one.drw", (dir_ + "toOne").c_str()), 0);
  ASSERT_EQ(symlink("gone", (dir_ + "toGone").c_str()), 0);
  std::vector<dos::SearchRec> entries;
  ASSERT_EQ(dos::FindEntries(dir_, "*.*", entries), 0);
  ASSERT_EQ(entries.size(), 11u);
  for (const auto& e : entries) {
    const bool isDir = e.name == "." || e.name == ".." || e.name == "Sub" || e.name == "toSub";
    EXPECT_EQ((e.attr & dos::Directory) != 0, isDir) << e.name;
    EXPECT_EQ((e.attr & dos::Hidden) != 0, e.name == ".profile") << e.name;
  }
}

// The read-only bit follows write permission for the current user, so it cannot be checked as
// root.
TEST_F(Directory, EntriesTheUserMayNotWriteAreReadOnly) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
  ASSERT_EQ(chmod((dir_ + "one.drw").c_str(), 0444), 0);
  std::vector<dos::SearchRec> entries;
  ASSERT_EQ(dos::FindEntries(dir_, "*.drw", entries), 0);
  for (const auto& e : entries) {
    EXPECT_EQ((e.attr & dos::ReadOnly) != 0, e.name == "one.drw") << e.name;
  }
}

TEST_F(Directory, ADirectoryInAnotherCaseIsSearched) {
  testsupport::WriteFile(dir_ + "Sub/inner.drw", "x");
  std::vector<dos::SearchRec> entries;
  ASSERT_EQ(dos::FindEntries(dir_ + "SUB/", "*.drw", entries), 0);
  EXPECT_EQ(Names(entries), std::vector<std::string>{"inner.drw"});
}

// The output vector starts with a stale entry to show that a failed search clears it. Code 3 is
// given both for a missing directory and for a file used as one.
TEST_F(Directory, AMissingDirectoryIsPathNotFound) {
  std::vector<dos::SearchRec> entries{{"stale", 0}};
  EXPECT_EQ(dos::FindEntries(dir_ + "missing/", "*.*", entries), 3);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(dos::FindEntries(dir_ + "one.drw/", "*.*", entries), 3);
}

// Free space can never exceed the size of the disk. A directory that does not exist gives -1 from
// both calls.
TEST_F(Directory, DiskSpaceOfTheDirectory) {
  const std::int64_t free = dos::DiskFree(dir_);
  const std::int64_t size = dos::DiskSize(dir_);
  EXPECT_GE(free, 0);
  EXPECT_GT(size, 0);
  EXPECT_LE(free, size);
  EXPECT_EQ(dos::DiskFree(dir_ + "missing/"), -1);
  EXPECT_EQ(dos::DiskSize(dir_ + "missing/"), -1);
}

}  // namespace
