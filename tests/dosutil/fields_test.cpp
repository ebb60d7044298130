// The pure parts of the DOS utilities: listing fields and the shell's environment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosutil/dosutil.h"

namespace grapheos {
namespace {

struct FieldCase {
  const char* name;
  std::uint8_t attr;
  const char* field;
};

TEST(EntryField, NameLettersAndBlanksFillWholeFields) {
  const FieldCase cases[] = {
      {"PLOT.DRW", 0, "PLOT.DRW       "},
      {"BOOT.BIN", dos::Hidden | dos::ReadOnly, "BOOT.BINhr     "},
      {"TOOLS", dos::Directory, "TOOLSd         "},
      {".", dos::Directory, ".d             "},
      {"..", dos::Directory, "..d            "},
      {".cache", dos::Directory | dos::Hidden, ".cachedh       "},
      {".hidden", dos::Hidden | dos::ReadOnly, ".hiddenhr      "},
      // System and archive bits give no letter.
      {"sys.com", dos::SysFile | dos::Archive, "sys.com        "},
      // Exactly the field: no blank after it.
      {"twelve.chars", dos::Directory | dos::Hidden | dos::ReadOnly, "twelve.charsdhr"},
      // Longer than a field: whole length kept, filled to the next field boundary.
      {"a-rather-long-name.txt", 0, "a-rather-long-name.txt        "},
      {"fifteen-chars.x", dos::Directory, "fifteen-chars.xd              "},
      // Longer than a DOS name: never without a blank after it.
      {"abcdefghijklmno", 0, "abcdefghijklmno               "},
      {"thirteen-ch.x", dos::Directory | dos::Hidden, "thirteen-ch.xdh               "},
      {"fourteen-ch.xy", 0, "fourteen-ch.xy "},
      {"a-name-of-exactly-thirty-chars", 0, "a-name-of-exactly-thirty-chars               "},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(EntryField(dos::SearchRec{c.name, c.attr}), c.field) << c.name;
  }
}

struct EnvCase {
  const char* what;
  std::vector<std::string> system;
  std::vector<std::string> child;
};

TEST(BuildShellEnvironment, MarksThePromptOrAddsTheDefaultEntry) {
  const EnvCase cases[] = {
      {"no PROMPT: default entry last",
       {"PATH=/bin", "HOME=/home/u"},
       {"PATH=/bin", "HOME=/home/u", "PROMPT=$n$g[QX] "}},
      {"PROMPT gets the mark after its value, in place",
       {"A=1", "PROMPT=$p$g", "B=2"},
       {"A=1", "PROMPT=$p$g[QX] ", "B=2"}},
      {"empty PROMPT value",
       {"PROMPT="},
       {"PROMPT=[QX] "}},
      {"name matched with case: Prompt is another variable",
       {"Prompt=$p$g"},
       {"Prompt=$p$g", "PROMPT=$n$g[QX] "}},
      {"a name that only begins with PROMPT",
       {"PROMPTX=1", "PROMPT_COMMAND=x"},
       {"PROMPTX=1", "PROMPT_COMMAND=x", "PROMPT=$n$g[QX] "}},
      {"empty environment",
       {},
       {"PROMPT=$n$g[QX] "}},
  };
  for (const EnvCase& c : cases) {
    std::vector<std::string> block = {"stale"};
    ASSERT_TRUE(BuildShellEnvironment(c.system, block)) << c.what;
    EXPECT_EQ(block, c.child) << c.what;
  }
}

}  // namespace
}  // namespace grapheos
