// Line splitting, for the reminders and the removal log alike: a table of
// files, each served in blocks of a given size, and the lines read from them
// under either encoding rule; then what the rules make of encoded files.
#include "../../../common/line_reader.h"

#include "../../../common/encoding.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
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

// The lines of `data` served `chunk` bytes a read, and whether a read failed.
static std::vector<std::string> ReadLines(const std::string& data, size_t chunk, FileEncodingRule rule, bool& failed,
                                          size_t failAt = SIZE_MAX) {
  Data = data;
  Offset = 0;
  Chunk = chunk;
  FailAt = failAt;
  static LineReader reader;
  StartLineReader(reader, File, rule);
  std::vector<std::string> lines;
  TextView line;
  while (NextLine(reader, line)) lines.push_back(std::string(line.bytes, line.length));
  failed = reader.failed;
  EndLineReader(reader);
  return lines;
}

// Files without a byte-order mark and without valid UTF-8 read the same
// under both rules.
class LineSplitting : public testing::TestWithParam<std::tuple<LineCase, FileEncodingRule>> {};

TEST_P(LineSplitting, GivesEachLineWithoutItsEnd) {
  const LineCase& c = std::get<0>(GetParam());
  bool failed;
  EXPECT_EQ(ReadLines(c.data, c.chunk, std::get<1>(GetParam()), failed, c.failAt), c.lines);
  EXPECT_EQ(failed, c.failed);
}

static std::string RuleName(FileEncodingRule rule) { return rule == MarkedUtf8Only ? "MarkedUtf8Only" : "AnyEncoding"; }

static const size_t Whole = SIZE_MAX;
static const std::string Long(70000, 'x');  // longer than a block

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    testing::Combine(
        testing::Values(LineCase{"EmptyFile", "", Whole, {}, false, Whole},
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
                        LineCase{"BytesBelowLineEndsAreText",
                                 "\t\x01\x0B\x0C\x80\xFF\n",
                                 Whole,
                                 {"\t\x01\x0B\x0C\x80\xFF"},
                                 false,
                                 Whole},
                        // A read error: the lines before it, not the one it cut short.
                        LineCase{"ReadErrorInALine", "abc\ndef\n", 2, {"abc"}, true, 5},
                        LineCase{"ReadErrorAtALineEnd", "abc\r\ndef", 4, {"abc"}, true, 4},
                        LineCase{"ReadErrorFirst", "abc", Whole, {}, true, 0}),
        testing::Values(MarkedUtf8Only, AnyTextEncoding)),
    [](const testing::TestParamInfo<LineSplitting::ParamType>& info) {
      return std::get<0>(info.param).name + std::string("_") + RuleName(std::get<1>(info.param));
    });

// Lines of every length, with bytes on both sides of CR and LF in value, end
// where a plain byte-by-byte reading ends them, wherever they fall against
// the eight-byte words of the scan and against block boundaries.
TEST(LineSplitting, EndsLinesWhereAByteByByteReadingDoes) {
  const char filler[] = {'x', '\t', '\x0E', '\x0C', '\x80', '\xFF', '\x8D', '\x8A', ';', '\x1A'};
  const char* const ends[] = {"\n", "\r", "\r\n"};
  std::mt19937 random(13);
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{4096}, Whole}) {
    std::string file;
    std::vector<std::string> expected;
    while (file.size() < 200000) {
      std::string text = "x";  // never a Ctrl-Z first
      for (size_t n = random() % 40; n > 0; --n) text += filler[random() % sizeof filler];
      file += text + ends[random() % 3];
      expected.push_back(text);
    }
    for (FileEncodingRule rule : {MarkedUtf8Only, AnyTextEncoding}) {
      bool failed;
      EXPECT_EQ(ReadLines(file, chunk, rule, failed), expected) << "blocks of " << chunk << ", " << RuleName(rule);
      EXPECT_FALSE(failed);
    }
  }
}

// UTF-16 of an ASCII or Latin-1 text, little-endian or big-endian.
static std::string Utf16(const std::string& latin1, bool bigEndian = false) {
  std::string bytes;
  for (char c : latin1) {
    char high = 0, low = c;
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

static const std::string Utf8Mark = "\xEF\xBB\xBF", LittleEndianMark = "\xFF\xFE", BigEndianMark = "\xFE\xFF";

struct EncodedCase {
  const char* name;
  FileEncodingRule rule;
  std::string data;
  size_t chunk;
  std::vector<std::string> lines;
};

static void PrintTo(const EncodedCase& c, std::ostream* out) { *out << c.name; }

class EncodedFiles : public testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedFiles, AreDecodedBeforeTheLinesAreSplit) {
  const EncodedCase& c = GetParam();
  bool failed;
  EXPECT_EQ(ReadLines(c.data, c.chunk, c.rule, failed), c.lines);
  EXPECT_FALSE(failed);
}

// "ú" is 0xFA in Windows-1250, C3 BA in UTF-8; "Д" (U+0414) is not in
// Windows-1250 and comes as its escape.
static const std::string LongLine(70000, 'x');  // longer than a block
static const std::string JustBelowABlock(64 * 1024 - 2, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodedFiles,
    testing::Values(
        // As the removal log is read: a UTF-8 mark decides, and any other
        // log is bytes as they are, so that a log an earlier installer wrote
        // reads exactly as before.
        EncodedCase{"LogUtf8WithMark",
                    MarkedUtf8Only,
                    Utf8Mark + "\xC3\xBA\r\n\xD0\x94\n",
                    Whole,
                    {"\xFA",
                     "\x81"
                     "0414"}},
        EncodedCase{"LogUtf8WithoutMark", MarkedUtf8Only, "a\n\xC3\xBA", Whole, {"a", "\xC3\xBA"}},
        EncodedCase{"LogUtf16Mark",
                    MarkedUtf8Only,
                    LittleEndianMark + "a",
                    Whole,
                    {"\xFF\xFE"
                     "a"}},
        EncodedCase{"LogOnlyAMark", MarkedUtf8Only, Utf8Mark, Whole, {}},
        EncodedCase{"LogMarkOverThreeReads", MarkedUtf8Only, Utf8Mark + "\xC3\xBA", 1, {"\xFA"}},
        // As the reminders are read: any encoding a text editor saves.
        EncodedCase{"Utf8WithMark",
                    AnyTextEncoding,
                    Utf8Mark + "\xC3\xBA\r\n\xD0\x94\n",
                    Whole,
                    {"\xFA",
                     "\x81"
                     "0414"}},
        EncodedCase{"Utf8WithoutMark", AnyTextEncoding, "a\n\xC3\xBA", Whole, {"a", "\xFA"}},
        EncodedCase{"Windows1250", AnyTextEncoding, "a\n\xFA\n", Whole, {"a", "\xFA"}},
        EncodedCase{"Utf16LittleEndian",
                    AnyTextEncoding,
                    LittleEndianMark + Utf16("a\r\n\xFA\r") + "\x14\x04",
                    Whole,
                    {"a", "\xFA",
                     "\x81"
                     "0414"}},
        EncodedCase{"Utf16BigEndian",
                    AnyTextEncoding,
                    BigEndianMark + Utf16("a\n\xFA\n", true) + "\x04\x14",
                    Whole,
                    {"a", "\xFA",
                     "\x81"
                     "0414"}},
        // In UTF-16 the line rules hold for units, never for single bytes:
        // U+0D0A is no line end, U+1A00 no Ctrl-Z, a Ctrl-Z unit is one.
        EncodedCase{"Utf16UnitsHoldingLineEndBytes",
                    AnyTextEncoding,
                    LittleEndianMark + "\x0A\x0D" + std::string("\0\x1A", 2) +
                        Utf16("\n\x1A"
                              "b"),
                    Whole,
                    {"\x81"
                     "0D0A\x81"
                     "1A00"}},
        EncodedCase{"AsciiBlocksThenUtf8", AnyTextEncoding, "ab\ncd\n\xC3\xBA\n", 3, {"ab", "cd", "\xFA"}},
        EncodedCase{"AsciiBlocksThenWindows1250", AnyTextEncoding, "ab\ncd\n\xFA\n", 3, {"ab", "cd", "\xFA"}},
        // A short read is filled up before it decides: "Č" (C8) at its end
        // could start a UTF-8 character.
        EncodedCase{"Windows1250LetterAtTheEndOfAShortRead",
                    AnyTextEncoding,
                    "abc\xC8"
                    "aj\n",
                    2,
                    {"abc\xC8"
                     "aj"}},
        // Once decided, the encoding holds: a stray byte in a later block of
        // a UTF-8 file becomes U+FFFD.
        EncodedCase{"DecidedByTheFirstBlockWithHighBytes",
                    AnyTextEncoding,
                    "\xC3\xBA\n" + LongLine + "\n\xFA\n",
                    Whole,
                    {"\xFA", LongLine,
                     "\x81"
                     "FFFD"}},
        EncodedCase{"MarkOverThreeReads", AnyTextEncoding, Utf8Mark + "\xC3\xBA", 1, {"\xFA"}},
        EncodedCase{"Utf8SequenceAcrossReads",
                    AnyTextEncoding,
                    Utf8Mark + "ab\xC3\xBA\xD0\x94",
                    4,
                    {"ab\xFA\x81"
                     "0414"}},
        EncodedCase{"Utf8SequenceAcrossTheBlock",
                    AnyTextEncoding,
                    JustBelowABlock + "\n\xC3\xBA",
                    Whole,
                    {JustBelowABlock, "\xFA"}},
        EncodedCase{"Utf16UnitAcrossReads", AnyTextEncoding, LittleEndianMark + Utf16("a\xFA\r\nb"), 3, {"a\xFA", "b"}},
        EncodedCase{"Utf16LineLongerThanTheBlock",
                    AnyTextEncoding,
                    LittleEndianMark + Utf16(LongLine + "\r\nz"),
                    Whole,
                    {LongLine, "z"}},
        EncodedCase{"CutSequenceAtTheEnd",
                    AnyTextEncoding,
                    Utf8Mark + "a\xC3",
                    Whole,
                    {"a\x81"
                     "FFFD"}},
        EncodedCase{"OddByteAtTheEnd",
                    AnyTextEncoding,
                    LittleEndianMark + std::string("a\0b", 3),
                    Whole,
                    {"a\x81"
                     "FFFD"}},
        EncodedCase{"OnlyAMark", AnyTextEncoding, BigEndianMark, Whole, {}},
        // A sequence cut by the end of the file is no UTF-8: a Windows-1250
        // file whose only high byte is its last ("ě"), and files of the
        // mark's first bytes alone.
        EncodedCase{
            "Windows1250WithItsOnlyHighByteLast", AnyTextEncoding, "PO zavolat Ev\xEC", Whole, {"PO zavolat Ev\xEC"}},
        EncodedCase{"Windows1250WithItsOnlyHighByteLastInShortReads", AnyTextEncoding, "Ev\xEC", 1, {"Ev\xEC"}},
        EncodedCase{"OneByteOfAMark", AnyTextEncoding, "\xEF", Whole, {"\xEF"}},
        EncodedCase{"TwoBytesOfAMark", AnyTextEncoding, "\xEF\xBB", Whole, {"\xEF\xBB"}},
        // A Windows-1250 file's own byte 0x81 is the character U+0081, not
        // the start of an escape, in the reminders and the log alike.
        EncodedCase{"Windows1250Byte81BeforeHexDigits",
                    AnyTextEncoding,
                    "a\x81"
                    "000A\xFA\n",
                    Whole,
                    {"a\x81"
                     "0081000A\xFA"}},
        EncodedCase{"LogByte81BeforeHexDigits",
                    MarkedUtf8Only,
                    "F\x81"
                    "0414\n",
                    Whole,
                    {"F\x81"
                     "00810414"}},
        EncodedCase{"CtrlZAfterTheMark",
                    AnyTextEncoding,
                    Utf8Mark + "\x1A"
                               "a",
                    Whole,
                    {}}));

// A read error while the first block with high bytes is gathered: the
// encoding is not decided on what came before it, so no line comes that no
// error-free read gives (that read takes the file as Windows-1250).
TEST(EncodedFiles, AReadErrorDuringTheEncodingDecisionEndsTheData) {
  const std::string data = "\xE7\xBB\xBF\xC3\xBD\r\n\xD0\xFF\xFF\xFF\xFF";
  bool failed;
  EXPECT_EQ(ReadLines(data, 1, AnyTextEncoding, failed),
            (std::vector<std::string>{"\xE7\xBB\xBF\xC3\xBD", "\xD0\xFF\xFF\xFF\xFF"}));
  EXPECT_FALSE(failed);
  for (size_t failAt : {1, 3, 6, 8}) {
    EXPECT_EQ(ReadLines(data, 1, AnyTextEncoding, failed, failAt), std::vector<std::string>{}) << failAt;
    EXPECT_TRUE(failed) << failAt;
  }
}

TEST(EncodedFiles, AReadErrorEndsTheDataAsInAnyFile) {
  bool failed;
  EXPECT_EQ(ReadLines(LittleEndianMark + Utf16("ab\ncd\n"), 4, AnyTextEncoding, failed, 10),
            std::vector<std::string>{"ab"});
  EXPECT_TRUE(failed);
}

// The reader against a reference that decodes a whole file at once and then
// splits it, over generated files: every encoding and mark, line ends and
// Ctrl-Z, characters Windows-1250 lacks, a Windows-1250 file's own 0x81,
// lengths around the block's edge, reads of every size, and read errors
// anywhere, after which the lines given must be the first of the error-free
// ones. Seeded, so that a failure comes back at will.
namespace {

enum class Kind { Windows1250Bytes, Utf8, Utf8Marked, Utf16LittleEndian, Utf16BigEndian };

struct Generated {
  std::string bytes, inner;
  FileEncodingRule rule;
};

void AppendInnerUnit(std::string& inner, uint16_t unit) {
  Text text{};
  AppendUnit(text, unit);
  inner.append(TextBytes(text), text.length);
  TextRelease(text);
}

void AppendUtf8Point(std::string& bytes, uint32_t point) {
  if (point < 0x80) {
    bytes += static_cast<char>(point);
  } else if (point < 0x800) {
    bytes += static_cast<char>(0xC0 | point >> 6);
    bytes += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    bytes += static_cast<char>(0xE0 | point >> 12);
    bytes += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | point >> 18);
    bytes += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// A file of about `length` bytes in the kind's encoding, and what it reads
// as in the inner encoding.
Generated Generate(Kind kind, size_t length, std::mt19937& random) {
  // Code points; 0x1A only after a letter, so that it never starts a line.
  static const uint32_t Points[] = {'a', 'b', ' ', '1', '\r', '\n', 0x00E1, 0x010D, 0x011B, 0x017E, 0x0414, 0x1F600};
  static const unsigned char Windows1250[] = {'a', 'b', ' ', '1', '\r', '\n', 0xE1, 0xE8, 0xEC, 0x9E, 0x81, 0xFF};
  Generated file;
  bool utf16 = kind == Kind::Utf16LittleEndian || kind == Kind::Utf16BigEndian;
  file.rule = kind == Kind::Windows1250Bytes && random() % 2 ? MarkedUtf8Only : AnyTextEncoding;
  if (kind == Kind::Utf8Marked) file.bytes = Utf8Mark;
  if (kind == Kind::Utf16LittleEndian) file.bytes = LittleEndianMark;
  if (kind == Kind::Utf16BigEndian) file.bytes = BigEndianMark;
  while (file.bytes.size() < length) {
    size_t pick = random() % 12;
    bool ctrlZ = random() % 50 == 0;
    if (kind == Kind::Windows1250Bytes) {
      unsigned char byte = Windows1250[pick];
      file.bytes += static_cast<char>(byte);
      if (byte == 0x81)
        AppendInnerUnit(file.inner, 0x0081);
      else
        file.inner += static_cast<char>(byte);
      if (ctrlZ) file.bytes += "a\x1A", file.inner += "a\x1A";
      continue;
    }
    uint32_t point = Points[pick];
    std::vector<uint32_t> points = {point};
    if (ctrlZ) points = {point, 'a', 0x1A};
    for (uint32_t each : points) {
      std::vector<uint16_t> units;
      if (each >= 0x10000)
        units = {static_cast<uint16_t>(0xD800 + ((each - 0x10000) >> 10)),
                 static_cast<uint16_t>(0xDC00 + ((each - 0x10000) & 0x3FF))};
      else
        units = {static_cast<uint16_t>(each)};
      for (uint16_t unit : units) AppendInnerUnit(file.inner, unit);
      if (!utf16) {
        AppendUtf8Point(file.bytes, each);
        continue;
      }
      for (uint16_t unit : units) {
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        file.bytes += kind == Kind::Utf16BigEndian ? std::string{high, low} : std::string{low, high};
      }
    }
  }
  // A file of Windows-1250 bytes that happen to be valid UTF-8 is UTF-8 to
  // a reader that may choose: as the reference, any file below a block.
  bool unmarkedUtf8 = kind == Kind::Windows1250Bytes && file.rule == AnyTextEncoding &&
                      IsValidUtf8(file.bytes.data(), file.bytes.size(), false) &&
                      std::any_of(file.bytes.begin(), file.bytes.end(), [](char c) { return c & 0x80; });
  if (unmarkedUtf8) {
    Text text{};
    AppendUtf8(text, file.bytes.data(), file.bytes.size());
    file.inner.assign(TextBytes(text), text.length);
    TextRelease(text);
  }
  // Without a mark, only a file that has not yet begun with another encoding
  // is decided as a whole by the reader: a UTF-8 file is read as the
  // Windows-1250 bytes it would be, were it invalid.
  if (kind == Kind::Utf8 && file.rule == AnyTextEncoding) {
    file.inner.clear();
    Text text{};
    AppendUtf8(text, file.bytes.data(), file.bytes.size());
    file.inner.assign(TextBytes(text), text.length);
    TextRelease(text);
  }
  return file;
}

std::vector<std::string> SplitReference(const std::string& inner) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < inner.size() && inner[i] != '\x1A';) {
    size_t end = inner.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      lines.push_back(inner.substr(i));
      break;
    }
    lines.push_back(inner.substr(i, end - i));
    i = end + (inner[end] == '\r' && end + 1 < inner.size() && inner[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

TEST(LineReaderAgainstAReference, AgreesOnGeneratedFilesAndEndsEarlyOnAReadError) {
  std::mt19937 random(2026);
  const size_t Block = 64 * 1024;
  const Kind kinds[] = {Kind::Windows1250Bytes, Kind::Utf8, Kind::Utf8Marked, Kind::Utf16LittleEndian,
                        Kind::Utf16BigEndian};
  for (int round = 0; round < 150; ++round) {
    Kind kind = kinds[random() % 5];
    // Unmarked files that a reader decides on stay within one block: the
    // reference decides on the whole file.
    bool unmarked = kind == Kind::Windows1250Bytes || kind == Kind::Utf8;
    size_t lengths[] = {random() % 300, Block - 8 + random() % 16, Block * 2 + random() % 5000};
    size_t length = lengths[random() % (unmarked ? 1 : 3)];
    if (unmarked && random() % 4 == 0) length = Block - 40 - random() % 100;
    Generated file = Generate(kind, length, random);
    std::vector<std::string> expected = SplitReference(file.inner);
    size_t chunks[] = {1, 2, 3, 7, Block - 1, Block, Block + 1, 1 + random() % 9000, Whole};
    for (size_t chunk : chunks) {
      if (chunk < 4 && file.bytes.size() > 20000) continue;
      bool failed;
      ASSERT_EQ(ReadLines(file.bytes, chunk, file.rule, failed), expected)
          << "round " << round << ", blocks of " << chunk << ", " << file.bytes.size() << " bytes";
      ASSERT_FALSE(failed);
    }
    for (int error = 0; error < 3; ++error) {
      size_t failAt = file.bytes.empty() ? 0 : random() % file.bytes.size();
      size_t chunk = chunks[random() % 9];
      if (chunk < 4 && file.bytes.size() > 20000) chunk = Whole;
      bool failed;
      std::vector<std::string> lines = ReadLines(file.bytes, chunk, file.rule, failed, failAt);
      ASSERT_TRUE(failed) << "round " << round << ", error at " << failAt;
      ASSERT_LE(lines.size(), expected.size()) << "round " << round << ", error at " << failAt;
      ASSERT_TRUE(std::equal(lines.begin(), lines.end(), expected.begin()))
          << "round " << round << ", error at " << failAt << ", blocks of " << chunk;
    }
  }
}
