// Reminders from "DIAR.TXT", read after the day's texts. Unless a test says
// otherwise, today is Monday 24.12.2007 and no date is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../viewer/viewer.h"
#include "fake_platform.h"

// The fields go year, month, day, weekday, with weekday 1 for Monday, as in the fake's default
// date.
static const LocalTime MondayChristmasEve = {2007, 12, 24, 1};

// The boxes that follow the day's two texts.
static std::vector<ShownBox> Reminders(const std::string& file, const std::string& parameters = "",
                                       LocalTime today = MondayChristmasEve) {
  // Returns only the boxes after the first two, the day's texts, and nothing when fewer than two
  // were shown. It also checks that the viewer closed the file.
  ResetFake();
  Fake.today = today;
  Fake.reminderFileExists = true;
  Fake.reminderFile = file;
  Fake.commandLine = "RS7.EXE " + parameters;
  RunViewer();
  EXPECT_FALSE(Fake.reminderFileOpen) << "the file stays open after the run";
  if (Fake.boxes.size() < 2) return {};
  return std::vector<ShownBox>(Fake.boxes.begin() + 2, Fake.boxes.end());
}

// Reminder boxes always belong to the shell window and use type 0.
static ShownBox Box(const std::string& caption, const std::string& text) { return ShownBox{0x10010, caption, text, 0}; }

struct LineCase {
  std::string line;
  std::vector<ShownBox> boxes;
};

class ReminderLines : public testing::TestWithParam<LineCase> {};

TEST_P(ReminderLines, ApplyByWeekdayDateOrAlways) {
  // Each line is given as a file of its own, ended by a CR LF.
  EXPECT_EQ(Reminders(GetParam().line + "\r\n"), GetParam().boxes) << GetParam().line;
}

// Only blanks lead into a skipped comment; a tab does not, so "\t; x" is shown whole. Leading
// blanks are dropped from undated text. "255 x" and "511 x" lose their number but stay undated,
// since both read as Absent. A weekday line consumes three characters, so "PO  úklid" keeps one
// blank. A dated caption is the date as typed plus its consumed separators, and a final dot stays
// as the text. "ST 24.12. Vánoce" on a Monday shows nothing, because the date after the weekday is
// not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderLines,
    testing::Values(
        // Skipped lines.
        LineCase{"", {}}, LineCase{"     ", {}}, LineCase{"; Vánoce", {}}, LineCase{"   ; Vánoce", {}},
        LineCase{"  \x1A", {Box("[uzel na kapesníku]", "\x1A")}},
        LineCase{"\t; x", {Box("[uzel na kapesníku]", "\t; x")}},
        // Undated reminders.
        LineCase{"Zavolat mámě", {Box("[uzel na kapesníku]", "Zavolat mámě")}},
        LineCase{"   Zavolat", {Box("[uzel na kapesníku]", "Zavolat")}},
        LineCase{"PONDĚLÍ úklid", {Box("[uzel na kapesníku]", "PONDĚLÍ úklid")}},
        LineCase{"-5 x", {Box("[uzel na kapesníku]", "-5 x")}}, LineCase{"255 x", {Box("[uzel na kapesníku]", "x")}},
        LineCase{"511 x", {Box("[uzel na kapesníku]", "x")}},
        // Weekday reminders, by today's weekday.
        LineCase{"PO úklid", {Box("Pondělí", "úklid")}}, LineCase{"po úklid", {Box("Pondělí", "úklid")}},
        LineCase{"PO  úklid", {Box("Pondělí", " úklid")}}, LineCase{"PO", {Box("Pondělí", "")}},
        LineCase{"UT úklid", {}}, LineCase{"E Praha", {}}, LineCase{"ST 24.12. Vánoce", {}},
        // Dated reminders, captioned with the date as typed.
        LineCase{"24.12. Vánoce", {Box("24.12. ", "Vánoce")}},
        LineCase{"24.12.2007 Vánoce", {Box("24.12.2007 ", "Vánoce")}},
        LineCase{"24.12.07 Vánoce", {Box("24.12.07 ", "Vánoce")}}, LineCase{"24.12.2008 Vánoce", {}},
        LineCase{"24 Výplata", {Box("24 ", "Výplata")}}, LineCase{"25.12. Hod", {}}, LineCase{"24.11. x", {}},
        LineCase{"24.12.", {Box("24.12", ".")}}, LineCase{"24.12.2007", {Box("24.12.2007", "")}},
        LineCase{"24.12.2007   ", {Box("24.12.2007  ", " ")}}));

// The clock says Tuesday while 24.12.2007 is asked. "UT" shows by the clock and "24.12." shows by
// the asked date, while "PO" and "25.12." do not.
TEST(Reminders, WeekdaysFollowTheClockAndDatesTheDateAsked) {
  const LocalTime tuesday = {2007, 12, 25, 2};
  const std::string file = "PO úklid\nUT úklid\n24.12. Vánoce\n25.12. Hod\n";
  EXPECT_EQ(Reminders(file, "24.12.2007", tuesday),
            (std::vector<ShownBox>{Box("Úterý", "úklid"), Box("24.12. ", "Vánoce")}));
}

// The same seven-line file is run once for each weekday from 0 to 6, and only that day's line may
// show.
TEST(Reminders, EveryWeekdayHasItsName) {
  const char* lines[] = {"NE x", "PO x", "UT x", "ST x", "CT x", "PA x", "SO x"};
  const char* names[] = {"Neděle", "Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota"};
  for (uint16_t weekday = 0; weekday < 7; ++weekday) {
    std::string file;
    for (const char* line : lines) file += std::string(line) + "\n";
    EXPECT_EQ(Reminders(file, "", LocalTime{2007, 12, 24, weekday}), std::vector<ShownBox>{Box(names[weekday], "x")});
  }
  // On a Wednesday the date after "ST" stays in the text rather than being read as a date.
  EXPECT_EQ(Reminders("ST 24.12. Vánoce", "", LocalTime{2007, 12, 24, 3}),
            std::vector<ShownBox>{Box("Středa", "24.12. Vánoce")});
}

// Where the file is looked for: by its name alone, in the current folder;
// only when that folder has none, in Documents.
struct PlaceCase {
  // The case name, shown as the test's name by PrintTo and the name generator.
  const char* name;
  // Whether DIAR.TXT exists in the current folder, and whether it can be opened there.
  bool inCurrentFolder, opensThere;
  // The folder the fake reports as Documents; empty means none.
  std::string documentsFolder;
  bool inDocuments;
  // Every path the viewer is expected to try to open, in order.
  std::vector<std::string> opened;
  std::vector<ShownBox> boxes;
};

// Prints only the name, so failures identify the case without dumping its vectors.
static void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class ReminderPlaces : public testing::TestWithParam<PlaceCase> {};

// The two files differ in their text, so the box shows which one was read.
TEST_P(ReminderPlaces, CurrentFolderFirstThenDocuments) {
  const PlaceCase& c = GetParam();
  ResetFake();
  Fake.today = MondayChristmasEve;
  Fake.reminderFileExists = c.inCurrentFolder;
  Fake.reminderFileOpens = c.opensThere;
  Fake.reminderFile = "PO tady";
  Fake.documentsFolder = c.documentsFolder;
  Fake.documentsFileExists = c.inDocuments;
  Fake.documentsFile = "PO v Dokumentech";
  RunViewer();
  EXPECT_EQ(Fake.openedPaths, c.opened);
  EXPECT_EQ(std::vector<ShownBox>(Fake.boxes.begin() + 2, Fake.boxes.end()), c.boxes);
  EXPECT_FALSE(Fake.reminderFileOpen);
}

// Equals the fake's default Documents folder; InDocuments is the full path built from it.
static const std::string Documents = "C:\\Users\\Jana\\Documents", InDocuments = Documents + "\\DIAR.TXT";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderPlaces,
    testing::Values(
        PlaceCase{"Nowhere", false, true, Documents, false, {"DIAR.TXT", InDocuments}, {}},
        PlaceCase{"OnlyInDocuments",
                  false,
                  true,
                  Documents,
                  true,
                  {"DIAR.TXT", InDocuments},
                  {Box("Pondělí", "v Dokumentech")}},
        PlaceCase{"InDocumentsNamedWithAFinalBackslash",
                  false,
                  true,
                  "D:\\",
                  true,
                  {"DIAR.TXT", "D:\\DIAR.TXT"},
                  {Box("Pondělí", "v Dokumentech")}},
        PlaceCase{"InBothTheCurrentFolderWins", true, true, Documents, true, {"DIAR.TXT"}, {Box("Pondělí", "tady")}},
        // A file that is there but cannot be opened is not replaced by another.
        PlaceCase{"InTheCurrentFolderButLocked", true, false, Documents, true, {"DIAR.TXT"}, {}},
        PlaceCase{"NoDocumentsFolder", false, true, "", false, {"DIAR.TXT"}, {}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The file sits only in Documents, with a UTF-8 mark and reads of 9 bytes. The first read brings
// the mark and "PO x\r\n", exactly 9 bytes, so "x" is shown. The second read would end at 18, past
// 12, and fails, so a warning of type 0x30 follows and "y" never shows.
TEST(Reminders, AReadErrorInTheDocumentsFileWarnsAsInTheCurrentFolder) {
  ResetFake();
  Fake.today = MondayChristmasEve;
  Fake.documentsFileExists = true;
  Fake.documentsFile = "\xEF\xBB\xBFPO x\r\nPO y\r\n";
  Fake.readChunk = 9;
  Fake.failReadAt = 12;
  RunViewer();
  ASSERT_EQ(Fake.boxes.size(), 4u);
  EXPECT_EQ(Fake.boxes[2], Box("Pondělí", "x"));
  EXPECT_EQ(Fake.boxes[3].type, 0x30u);
  EXPECT_FALSE(Fake.reminderFileOpen);
}

// The same reminders saved in each encoding a text editor offers. "Д" is a
// character Windows-1250 lacks: it comes to the box as its escape, which the
// Win32 layer shows as the character.
static std::string Utf16(const std::u16string& text, bool bigEndian) {
  // Writes the byte-order mark, then each 16-bit unit as two bytes in the chosen order.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Line ends are mixed, and the last line ends in a lone CR, so every ending style must close a
// line.
static const std::u16string Notes = u"PO úklid\r\n; moje poznámky\r\n24.12. Vánoce\nZavolat Д\r";
static const std::string NotesUtf8 = u8"PO úklid\r\n; moje poznámky\r\n24.12. Vánoce\nZavolat Д\r";
static const std::string Utf8Mark = "\xEF\xBB\xBF";
// The comment line gives no box. The last line is undated and carries the escape for "Д".
static const std::vector<ShownBox> NotesBoxes = {Box("Pondělí", "úklid"), Box("24.12. ", "Vánoce"),
                                                 Box("[uzel na kapesníku]",
                                                     "Zavolat \x81"
                                                     "0414")};
// Over 70000 bytes of plain ASCII, so any encoding guess must wait past the first block.
static const std::string LongComment = ";" + std::string(70000, '-') + "\r\n";  // longer than a block

struct EncodingCase {
  const char* name;
  std::string file;
  std::vector<ShownBox> boxes;
};

static void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class ReminderEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(ReminderEncodings, ShowTheSameBoxes) {
  // Read whole, and a few bytes a read, so that characters and byte-order
  // marks fall across reads.
  for (size_t chunk : {SIZE_MAX, size_t{1}, size_t{2}, size_t{3}, size_t{5}}) {
    ResetFake();
    Fake.today = MondayChristmasEve;
    Fake.reminderFileExists = true;
    Fake.reminderFile = GetParam().file;
    Fake.readChunk = chunk;
    RunViewer();
    ASSERT_GE(Fake.boxes.size(), 2u);
    EXPECT_EQ(std::vector<ShownBox>(Fake.boxes.begin() + 2, Fake.boxes.end()), GetParam().boxes)
        << "reads of " << chunk;
  }
}

// The Windows-1250 case leaves out the "Д" line, which that encoding cannot hold. The two
// ASCII-block cases show the encoding is decided only when a non-ASCII byte appears after the
// first block.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderEncodings,
    testing::Values(
        EncodingCase{"Windows1250",
                     "PO úklid\r\n; moje poznámky\r\n24.12. Vánoce\n",
                     {Box("Pondělí", "úklid"), Box("24.12. ", "Vánoce")}},
        EncodingCase{"Utf8", NotesUtf8, NotesBoxes}, EncodingCase{"Utf8WithItsMark", Utf8Mark + NotesUtf8, NotesBoxes},
        EncodingCase{"Utf16LittleEndian", Utf16(Notes, false), NotesBoxes},
        EncodingCase{"Utf16BigEndian", Utf16(Notes, true), NotesBoxes},
        // The mark is no part of the first line: not of its comment, nor of
        // its date.
        EncodingCase{
            "MarkBeforeAComment", Utf8Mark + u8"; moje poznámky\r\nZavolat", {Box("[uzel na kapesníku]", "Zavolat")}},
        EncodingCase{"MarkBeforeADate", Utf8Mark + u8"24.12. Vánoce", {Box("24.12. ", "Vánoce")}},
        EncodingCase{"Utf16MarkBeforeADate", Utf16(u"24.12.2007 Vánoce", true), {Box("24.12.2007 ", "Vánoce")}},
        // A first block of plain ASCII decides nothing.
        EncodingCase{"AsciiBlockThenUtf8", LongComment + u8"PO úklid", {Box("Pondělí", "úklid")}},
        EncodingCase{"AsciiBlockThenWindows1250", LongComment + "PO Čaj", {Box("Pondělí", "Čaj")}}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// Over 100000 comment lines make a file of more than two megabytes. The viewer must ask for blocks
// of at least 4096 bytes and make no more reads than the file size over 4096, plus 2.
TEST(Reminders, AreReadInLargeBlocks) {
  std::string file = "x\n";
  for (int i = 0; i < 100000; ++i) file += "; nothing to show here\n";
  EXPECT_EQ(Reminders(file).size(), 1u);
  EXPECT_GE(Fake.largestRead, 4096u);
  EXPECT_LE(Fake.reads, file.size() / 4096 + 2);
}

// A 200000-character line must come through whole, followed by the next line as its own box.
TEST(Reminders, LinesLongerThanABlockAreShownWhole) {
  std::string longLine(200000, 'x');
  EXPECT_EQ(Reminders("PO " + longLine + "\r\nPO b"),
            (std::vector<ShownBox>{Box("Pondělí", longLine), Box("Pondělí", "b")}));
}

// The read failing at byte 100000 comes after "x" but before "y" at the end. The run shows "x",
// then the warning, and closes the file.
TEST(Reminders, AReadErrorStopsTheReminderWithAWarning) {
  std::string file = "x\n";
  while (file.size() < 200000) file += "; comment\n";
  file += "y\n";
  ResetFake();
  Fake.today = MondayChristmasEve;
  Fake.reminderFileExists = true;
  Fake.reminderFile = file;
  Fake.failReadAt = 100000;
  RunViewer();
  ASSERT_EQ(Fake.boxes.size(), 4u);
  EXPECT_EQ(Fake.boxes[2], Box("[uzel na kapesníku]", "x"));
  EXPECT_EQ(Fake.boxes[3].caption, "Ranoslov 2007");
  EXPECT_EQ(Fake.boxes[3].type, 0x30u);
  EXPECT_FALSE(Fake.reminderFileOpen);
}

// With "+" the day's texts share one box, so the first reminder is the second box.
TEST(Reminders, FollowCombinedTexts) {
  ResetFake();
  Fake.today = MondayChristmasEve;
  Fake.reminderFileExists = true;
  Fake.reminderFile = "PO úklid";
  Fake.commandLine = "RS7.EXE +";
  RunViewer();
  ASSERT_EQ(Fake.boxes.size(), 2u);
  EXPECT_EQ(Fake.boxes[1], Box("Pondělí", "úklid"));
}

// "abc" yields a single box, the warning, and the existing reminder file is not shown.
TEST(Reminders, AreNotShownAfterAnInvalidPhrase) {
  ResetFake();
  Fake.reminderFileExists = true;
  Fake.reminderFile = "x";
  Fake.commandLine = "RS7.EXE abc";
  RunViewer();
  EXPECT_EQ(Fake.boxes.size(), 1u);
}
