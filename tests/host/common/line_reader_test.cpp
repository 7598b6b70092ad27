// Line splitting, for the reminders and the removal log alike: a table of
// files, each served in blocks of a given size, and the lines read from them.
#include "../../../common/line_reader.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// The file the reader reads: served at most `Chunk` bytes a call, so that a
// case can put a line end or a Ctrl-Z at the edge of a block.
static std::string Data;
static size_t Offset, Chunk, FailAt;
static const FileHandle File = 0xF11E;

bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read) {
  read = 0;
  if (file != File) return false;
  read = std::min({size, Chunk, Data.size() - Offset});
  if (Offset + read > FailAt) {
    read = 0;
    return false;
  }
  memcpy(buffer, Data.data() + Offset, read);
  Offset += read;
  return true;
}

struct LineCase {
  const char* name;
  std::string data;
  size_t chunk;
  std::vector<std::string> lines;
  bool failed;
  size_t failAt;
};

static void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineSplitting : public testing::TestWithParam<LineCase> {};

TEST_P(LineSplitting, GivesEachLineWithoutItsEnd) {
  const LineCase& c = GetParam();
  Data = c.data;
  Offset = 0;
  Chunk = c.chunk;
  FailAt = c.failAt;
  static LineReader reader;
  StartLineReader(reader, File);
  std::vector<std::string> lines;
  TextView line;
  while (NextLine(reader, line)) lines.push_back(std::string(line.bytes, line.length));
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(reader.failed, c.failed);
  EndLineReader(reader);
}

static const size_t Whole = SIZE_MAX;
static const std::string Long(70000, 'x');  // longer than a block

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    testing::Values(
        LineCase{"EmptyFile", "", Whole, {}, false, Whole},
        LineCase{"EachLineEnd", "a\nb\rc\r\nd", Whole, {"a", "b", "c", "d"}, false, Whole},
        // LF CR is two line ends, so it leaves an empty line between.
        LineCase{"LfThenCrIsTwoEnds", "a\n\rb", Whole, {"a", "", "b"}, false, Whole},
        LineCase{"EmptyLinesAreLines", "\r\n\r\na\n\n", Whole, {"", "", "a", ""}, false, Whole},
        LineCase{"LastLineEndMakesNoLine", "a\r\n", Whole, {"a"}, false, Whole},
        LineCase{"CtrlZFirstInALineEndsTheData",
                 "a\n\x1A"
                 "b\nc",
                 Whole,
                 {"a"},
                 false,
                 Whole},
        LineCase{"CtrlZInsideALineIsText",
                 "a\x1A"
                 "b\n",
                 Whole,
                 {"a\x1A"
                  "b"},
                 false,
                 Whole},
        LineCase{"CtrlZFirstInTheFile",
                 "\x1A"
                 "a",
                 Whole,
                 {},
                 false,
                 Whole},
        LineCase{"LongRunsAroundTheLineEnd",
                 "0123456789abcdefg\r\n0123456789\n",
                 Whole,
                 {"0123456789abcdefg", "0123456789"},
                 false,
                 Whole},
        LineCase{"CrLfSplitAcrossTwoBlocks", "ab\r\ncd", 3, {"ab", "cd"}, false, Whole},
        LineCase{"CtrlZFirstInABlock",
                 "ab\n\x1A"
                 "cd",
                 3,
                 {"ab"},
                 false,
                 Whole},
        LineCase{"LineOverManyBlocks", "abcdefgh\nxy", 3, {"abcdefgh", "xy"}, false, Whole},
        LineCase{"LineLongerThanTheBlock", Long + "\r\n" + "z", Whole, {Long, "z"}, false, Whole},
        LineCase{
            "BytesBelowLineEndsAreText", "\t\x01\x0B\x0C\x80\xFF\n", Whole, {"\t\x01\x0B\x0C\x80\xFF"}, false, Whole},
        // A read error: the lines before it, not the one it cut short.
        LineCase{"ReadErrorInALine", "abc\ndef\n", 2, {"abc"}, true, 5},
        LineCase{"ReadErrorAtALineEnd", "abc\r\ndef", 4, {"abc"}, true, 4},
        LineCase{"ReadErrorFirst", "abc", Whole, {}, true, 0}));

// Lines of every length, with bytes on both sides of CR and LF in value, end
// where a plain byte-by-byte reading ends them, wherever they fall against
// the eight-byte words of the scan and against block boundaries.
TEST(LineSplitting, EndsLinesWhereAByteByByteReadingDoes) {
  const char filler[] = {'x', '\t', '\x0E', '\x0C', '\x80', '\xFF', '\x8D', '\x8A', ';', '\x1A'};
  const char* const ends[] = {"\n", "\r", "\r\n"};
  std::mt19937 random(13);
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{4096}, Whole}) {
    Data.clear();
    std::vector<std::string> expected;
    while (Data.size() < 200000) {
      std::string text = "x";  // never a Ctrl-Z first
      for (size_t n = random() % 40; n > 0; --n) text += filler[random() % sizeof filler];
      Data += text + ends[random() % 3];
      expected.push_back(text);
    }
    Offset = 0;
    Chunk = chunk;
    FailAt = Whole;
    static LineReader reader;
    StartLineReader(reader, File);
    std::vector<std::string> lines;
    TextView line;
    while (NextLine(reader, line)) lines.push_back(std::string(line.bytes, line.length));
    EXPECT_FALSE(reader.failed);
    EndLineReader(reader);
    EXPECT_EQ(lines, expected) << "blocks of " << chunk;
  }
}
