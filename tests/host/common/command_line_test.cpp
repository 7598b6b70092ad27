#include "../../../common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

static std::vector<std::string> Parameters(const char* commandLine, const char* ownPath = "C:\\Ranoslov\\RS7.EXE") {
  std::vector<std::string> words;
  const char* cursor = SkipProgramName(commandLine, ownPath);
  Parameter word;
  while (NextParameter(cursor, word)) words.emplace_back(word.bytes, word.length);
  return words;
}

struct SplitCase {
  const char* commandLine;
  std::vector<std::string> parameters;
};

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheParametersAfterTheProgramName) {
  EXPECT_EQ(Parameters(GetParam().commandLine), GetParam().parameters) << GetParam().commandLine;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplit,
                         testing::Values(SplitCase{"", {}}, SplitCase{"RS7.EXE", {}}, SplitCase{"RS7.EXE   \t\r ", {}},
                                         SplitCase{"RS7.EXE 24.12.2007", {"24.12.2007"}},
                                         SplitCase{"RS7.EXE \t24.\r12.  2007", {"24.", "12.", "2007"}},
                                         // A quoted program path with blanks is one word.
                                         SplitCase{"\"C:\\Program Files\\Ranoslov\\RS7.EXE\"  1.1.2008", {"1.1.2008"}},
                                         SplitCase{"C:\\Program Files\\Ranoslov\\RS7.EXE +",
                                                   {"Files\\Ranoslov\\RS7.EXE", "+"}},
                                         SplitCase{"x \"a b\" 'c d'", {"a b", "c d"}},
                                         // Quotes inside a word are ordinary characters; the other kind of quote too.
                                         SplitCase{"x a\"b 'x\"y'", {"a\"b", "x\"y"}},
                                         // A closing quote ends the word even when text follows it.
                                         SplitCase{"x \"a b\"c", {"a b", "c"}}, SplitCase{"x 'a'\"b\"", {"a", "b"}},
                                         // An unterminated quote runs to the end of the text.
                                         SplitCase{"x \"a b  c", {"a b  c"}}, SplitCase{"x 'a", {"a"}},
                                         // Empty quoted words are words.
                                         SplitCase{"x \"\" ''", {"", ""}},
                                         // Only blank, tab and CR separate words; LF does not.
                                         SplitCase{"x a\nb", {"a\nb"}}, SplitCase{"'RS7 .EXE' @5", {"@5"}}));

TEST(CommandLineSplit, CutsEachParameterAfter255CharactersNeverInsideAnEscapedOne) {
  std::string d =
      "\x81"
      "0414";  // "Д", escaped
  std::string escaped51 = "a", escaped50 = "a";
  for (int i = 0; i < 51; ++i) escaped51 += d;
  for (int i = 0; i < 50; ++i) escaped50 += d;
  struct {
    std::string word, kept;
  } cases[] = {{std::string(300, 'a'), std::string(255, 'a')},
               {std::string(255, 'a'), std::string(255, 'a')},
               // The 51st "Д" does not fit whole, and is left out.
               {escaped51, escaped50},
               {"\"" + escaped51 + "\"", escaped50}};
  for (const auto& one : cases) {
    std::string line = "x " + one.word + " b";
    std::vector<std::string> words = Parameters(line.c_str());
    ASSERT_EQ(words.size(), 2u) << one.word;
    EXPECT_EQ(words[0], one.kept) << one.word;
    EXPECT_EQ(words[1], "b");
  }
}

// The program's own full path at the start of the line, unquoted, is the
// program name even where it holds blanks; any other start splits as usual.
struct OwnPathCase {
  const char* name;
  const char* commandLine;
  std::vector<std::string> parameters;
};

static void PrintTo(const OwnPathCase& c, std::ostream* out) { *out << c.name; }

class UnquotedOwnPath : public testing::TestWithParam<OwnPathCase> {};

static const char OwnPath[] = "C:\\Program Files\\Ranoslov\\RS7.EXE";

TEST_P(UnquotedOwnPath, IsTheProgramName) {
  EXPECT_EQ(Parameters(GetParam().commandLine, OwnPath), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnquotedOwnPath,
    testing::Values(
        OwnPathCase{
            "AsEditionsBeforeTheQuotingStartedOthers", "C:\\Program Files\\Ranoslov\\RS7.EXE  1.1.2007", {"1.1.2007"}},
        OwnPathCase{"LetterCaseAside", "c:\\PROGRAM FILES\\ranoslov\\rs7.exe +", {"+"}},
        OwnPathCase{"TabAfterThePath", "C:\\Program Files\\Ranoslov\\RS7.EXE\t24.12.", {"24.12."}},
        OwnPathCase{"PathAlone", "C:\\Program Files\\Ranoslov\\RS7.EXE", {}},
        OwnPathCase{"QuotedAsUsual", "\"C:\\Program Files\\Ranoslov\\RS7.EXE\" 1.1.2007", {"1.1.2007"}},
        // Only the whole path: a longer name that begins with it is split as before.
        OwnPathCase{"LongerName", "C:\\Program Files\\Ranoslov\\RS7.EXEX 1.1.", {"Files\\Ranoslov\\RS7.EXEX", "1.1."}},
        OwnPathCase{
            "AnotherProgram", "C:\\Program Files\\Ranoslov\\RS8.EXE 1.1.", {"Files\\Ranoslov\\RS8.EXE", "1.1."}},
        OwnPathCase{"ShortName", "RS7.EXE 1.1.2007", {"1.1.2007"}}));

TEST(UnquotedOwnPath, FoldsWindows1250CapitalsAndKeepsOtherCharactersExact) {
  EXPECT_EQ(Parameters("C:\\\xC8"
                       "ESK\xC9\\RS7.EXE x",
                       "C:\\\xE8"
                       "esk\xE9\\RS7.EXE"),
            std::vector<std::string>{"x"});
  EXPECT_EQ(Parameters("C:\\\x8A\x8E\\RS7.EXE x", "C:\\\x9A\x9E\\RS7.EXE"), std::vector<std::string>{"x"});
  // "\x81" and four digits: a character of another script, the same only as itself.
  EXPECT_EQ(Parameters("C:\\A \x81"
                       "041F\\RS7.EXE x",
                       "C:\\A \x81"
                       "041F\\RS7.EXE"),
            std::vector<std::string>{"x"});
  EXPECT_EQ(Parameters("C:\\A \x81"
                       "041F\\RS7.EXE x",
                       "C:\\A \x81"
                       "043F\\RS7.EXE"),
            (std::vector<std::string>{"\x81"
                                      "041F\\RS7.EXE",
                                      "x"}));
}
