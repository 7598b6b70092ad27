// The removal log: its states, the entry rule and the logged operations.
#include "../../../installer/removal_log.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"

// Folder is added to the fake's folders by the fixture, so Log has an existing parent;
// OpenRemovalLog needs that parent, as the missing-folder test shows.
static const char Folder[] = "C:\\Program Files\\Ranoslov";
static const char Log[] = "C:\\Program Files\\Ranoslov\\REMOVE.DAT";

// The logged copy and move of a file opened as the install procedure opens it.
static bool CopyHeld(const char* source, const char* destination) {
  // OpenFileHeld may give a null handle for a missing source; CopyFileLogged is still called with
  // it and returns false, and CloseFile runs only for a non-null handle, which keeps
  // Fake.openFiles at zero.
  FileHandle file = OpenFileHeld(source);
  bool copied = CopyFileLogged(file, destination);
  if (file) CloseFile(file);
  return copied;
}

// The tests give MoveHeld a bare name such as VIEWER_NAME ".EXE" and then expect the file under
// D:\Distribuce to be gone, so that name refers to the file in that folder.
static bool MoveHeld(const char* source, const char* destination) {
  FileHandle file = OpenFileHeld(source);
  bool moved = MoveFileLogged(file, destination);
  if (file) CloseFile(file);
  return moved;
}

// Every test of this fixture starts with the install folder present, and so does every case of
// LoggedOperations, which derives from it.
class RemovalLog : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    Fake.folders.insert(Folder);
  }
};

// The first two lines are written raw, the held copy adds F and its destination, and the new
// folder adds D; the expected text has each as letter, path and CRLF in call order, and openFiles
// being zero shows the log and the copied file were closed.
TEST_F(RemovalLog, LinesAreLetterPathAndCrLfInTheOrderOfCreation) {
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  WriteLogLine((std::string("D") + Folder).c_str());
  WriteLogLine((std::string("F") + Log).c_str());
  EXPECT_TRUE(CopyHeld("D:\\Distribuce\\INSTALL.EXE", "C:\\Program Files\\Ranoslov\\REMOVE.EXE"));
  EXPECT_TRUE(MakeFolderLogged("C:\\Program Files\\Jiné"));
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log),
            "DC:\\Program Files\\Ranoslov\r\n"
            "FC:\\Program Files\\Ranoslov\\REMOVE.DAT\r\n"
            "FC:\\Program Files\\Ranoslov\\REMOVE.EXE\r\n"
            "DC:\\Program Files\\Jiné\r\n");
  EXPECT_EQ(Fake.openFiles, 0);
}

TEST_F(RemovalLog, AnExistingLogKeepsItsLinesAndTheNextEntryFollowsThem) {
  // Opening appends to what is there and does not repair it, so the new entry is joined straight
  // onto the unfinished last line, giving "FC:\a\bFC:\a\c".
  Fake.files[Log] = "DC:\\a\r\nFC:\\a\\b";  // even a last line without its end
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('F', "C:\\a\\c");
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), "DC:\\a\r\nFC:\\a\\bFC:\\a\\c\r\n");
}

TEST_F(RemovalLog, AMissingFolderIsNotCreatedAndTheLogStaysClosed) {
  // The open fails without making the folder or the file; while the log is closed LogEntry does
  // nothing, yet MakeFolderLogged still makes the folder, and no log appears afterwards.
  EXPECT_FALSE(OpenRemovalLog("C:\\Program Files\\Chybí\\REMOVE.DAT", true));
  EXPECT_FALSE(FolderExists("C:\\Program Files\\Chybí"));
  EXPECT_FALSE(FileExists("C:\\Program Files\\Chybí\\REMOVE.DAT"));
  // Later entries are dropped, the operations still work.
  LogEntry('F', "C:\\x");
  EXPECT_TRUE(MakeFolderLogged("C:\\Program Files\\Chybí"));
  EXPECT_TRUE(FolderExists("C:\\Program Files\\Chybí"));
  EXPECT_FALSE(FileExists("C:\\Program Files\\Chybí\\REMOVE.DAT"));
  EXPECT_EQ(Fake.openFiles, 0);
}

TEST_F(RemovalLog, WithoutTypeLettersEntriesAreBarePaths) {
  // With false as the second argument, MakeFolderLogged writes its path with no D in front, while
  // WriteLogLine writes its text exactly as given, here "Fc".
  ASSERT_TRUE(OpenRemovalLog(Log, false));
  EXPECT_TRUE(MakeFolderLogged("C:\\b"));
  WriteLogLine("Fc");
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), "C:\\b\r\nFc\r\n");
}

TEST_F(RemovalLog, AfterClosingEntriesAreDroppedUntilItIsOpenedAgain) {
  // A second CloseRemovalLog is harmless; the entry, raw line and copy made after the first close
  // are all lost, and reopening appends after "DC:\1" instead of replacing the file.
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('D', "C:\\1");
  CloseRemovalLog();
  LogEntry('D', "C:\\2");
  WriteLogLine("x");
  CloseRemovalLog();
  EXPECT_TRUE(CopyHeld("D:\\Distribuce\\INSTALL.EXE", "C:\\copy"));
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('D', "C:\\3");
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), "DC:\\1\r\nDC:\\3\r\n");
  EXPECT_TRUE(FileExists("C:\\copy"));
}

TEST_F(RemovalLog, WindowsBytesAndLongPathsAreWrittenUnchangedUpTo255Characters) {
  // Bytes above 0x7F that Windows-1250 has keep the log in that encoding and are written
  // unchanged; path255 is 3 + 252 = 255 characters and kept whole, path300 is 3 + 297 = 300 and
  // cut to its first 255, each still ending in CRLF.
  std::string czech = "C:\\Příliš žluťoučký kůň\x84\x93\xA0";  // the quotes and no-break space of Windows-1250
  std::string path255 = "C:\\" + std::string(252, 'p');
  std::string path300 = "C:\\" + std::string(297, 'q');
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('F', czech.c_str());
  LogEntry('F', path255.c_str());
  LogEntry('F', path300.c_str());
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), "F" + czech + "\r\nF" + path255 + "\r\nF" + path300.substr(0, 255) + "\r\n");
}

TEST_F(RemovalLog, ItsPathIsTakenAsAtMost255Characters) {
  // The path is 25 + 1 + 250 + 4 = 280 characters; the file created is named by its first 255, the
  // folder, a backslash and 229 x's, so ".DAT" is lost.
  std::string path = std::string(Folder) + "\\" + std::string(250, 'x') + ".DAT";
  ASSERT_TRUE(OpenRemovalLog(path.c_str(), true));
  CloseRemovalLog();
  EXPECT_TRUE(FileExists(path.substr(0, 255)));
  EXPECT_FALSE(FileExists(path));
}

// Each logged operation, succeeding or failing, with what the log then holds.
struct OperationCase {
  // Turned into the gtest case name by the lambda of the instantiation, so it must be a valid test
  // name.
  const char* name;
  // Runs with the fixture already set up and may make its own EXPECT checks on the files.
  bool (*operation)();
  bool result;
  // The whole log text expected after closing; empty where the operation must record nothing.
  std::string entry;
};

static bool MakeNewFolder() { return MakeFolderLogged("C:\\Program Files\\Nová"); }
// A folder that is already there counts as a failure and leaves no D line, as the case table
// expects.
static bool MakeExistingFolder() { return MakeFolderLogged("C:\\Program Files"); }
static bool MakeFolderWithoutParent() { return MakeFolderLogged("C:\\Chybí\\Nová"); }
static bool CopyFile() { return CopyHeld("D:\\Distribuce\\INSTALL.EXE", "C:\\Program Files\\Ranoslov\\R.EXE"); }
// The old content "old" is replaced by the source's "installer", and the destination is logged
// just as for a fresh copy.
static bool CopyOverAFile() {
  Fake.files["C:\\Program Files\\Ranoslov\\R.EXE"] = "old";
  bool copied = CopyHeld("D:\\Distribuce\\INSTALL.EXE", "C:\\Program Files\\Ranoslov\\R.EXE");
  EXPECT_EQ(FileText("C:\\Program Files\\Ranoslov\\R.EXE"), "installer");
  return copied;
}
static bool CopyMissingFile() { return CopyHeld("D:\\Distribuce\\X.EXE", "C:\\Program Files\\Ranoslov\\X.EXE"); }
static bool CopyIntoMissingFolder() { return CopyHeld("D:\\Distribuce\\INSTALL.EXE", "C:\\Chybí\\R.EXE"); }
static bool MoveFile() {
  bool moved = MoveHeld(VIEWER_NAME ".EXE", "C:\\Program Files\\Ranoslov\\" VIEWER_NAME ".EXE");
  EXPECT_FALSE(FileExists("D:\\Distribuce\\" VIEWER_NAME ".EXE"));
  EXPECT_EQ(FileText("C:\\Program Files\\Ranoslov\\" VIEWER_NAME ".EXE"), "viewer");
  return moved;
}
static bool MoveMissingFile() { return MoveHeld("CHYBÍ.EXE", "C:\\Program Files\\Ranoslov\\CHYBÍ.EXE"); }
static bool MoveUndeletableFile() {
  // Marking the source locked stops its deletion, so the move returns false and logs nothing even
  // though the destination copy was written.
  Fake.locked.insert("D:\\Distribuce\\" VIEWER_NAME ".EXE");
  bool moved = MoveHeld(VIEWER_NAME ".EXE", "C:\\Program Files\\Ranoslov\\" VIEWER_NAME ".EXE");
  // The copy stays, although the move failed.
  EXPECT_TRUE(FileExists("C:\\Program Files\\Ranoslov\\" VIEWER_NAME ".EXE"));
  EXPECT_TRUE(FileExists("D:\\Distribuce\\" VIEWER_NAME ".EXE"));
  return moved;
}

static bool MoveIntoMissingFolder() {
  bool moved = MoveHeld(VIEWER_NAME ".EXE", "C:\\Chybí\\" VIEWER_NAME ".EXE");
  EXPECT_TRUE(FileExists("D:\\Distribuce\\" VIEWER_NAME ".EXE"));
  return moved;
}
static bool CopyWithAFailedWrite() {
  // With no writes left the first write of the copy fails; the count is restored before returning
  // so later writes in the same test are not failed.
  Fake.writesLeft = 0;
  bool copied = CopyHeld("D:\\Distribuce\\INSTALL.EXE", "C:\\Program Files\\Ranoslov\\R.EXE");
  // No half-written copy is left.
  EXPECT_FALSE(FileExists("C:\\Program Files\\Ranoslov\\R.EXE"));
  Fake.writesLeft = SIZE_MAX;
  return copied;
}
static bool CopyFromNoFile() {
  Fake.files["C:\\Program Files\\Ranoslov\\R.EXE"] = "old";
  // A null handle: the copy fails at once and the existing destination keeps "old".
  bool copied = CopyFileLogged(0, "C:\\Program Files\\Ranoslov\\R.EXE");
  EXPECT_EQ(FileText("C:\\Program Files\\Ranoslov\\R.EXE"), "old");
  return copied;
}

class LoggedOperations : public RemovalLog, public testing::WithParamInterface<OperationCase> {};

// Comparing the whole log with the case's entry shows that a failing operation writes nothing and
// a succeeding one exactly one line.
TEST_P(LoggedOperations, RecordTheirItemOnlyAfterTheySucceeded) {
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  EXPECT_EQ(GetParam().operation(), GetParam().result);
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), GetParam().entry);
}

// With no OpenRemovalLog the same operations give the same results and Log is never created.
TEST_P(LoggedOperations, WorkButRecordNothingWhileTheLogIsClosed) {
  EXPECT_EQ(GetParam().operation(), GetParam().result);
  EXPECT_FALSE(FileExists(Log));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggedOperations,
    testing::Values(OperationCase{"MakeNewFolder", MakeNewFolder, true, "DC:\\Program Files\\Nová\r\n"},
                    OperationCase{"MakeExistingFolder", MakeExistingFolder, false, ""},
                    OperationCase{"MakeFolderWithoutParent", MakeFolderWithoutParent, false, ""},
                    OperationCase{"CopyFile", CopyFile, true, "FC:\\Program Files\\Ranoslov\\R.EXE\r\n"},
                    OperationCase{"CopyOverAFile", CopyOverAFile, true, "FC:\\Program Files\\Ranoslov\\R.EXE\r\n"},
                    OperationCase{"CopyMissingFile", CopyMissingFile, false, ""},
                    OperationCase{"CopyIntoMissingFolder", CopyIntoMissingFolder, false, ""},
                    OperationCase{"MoveFile", MoveFile, true, "FC:\\Program Files\\Ranoslov\\" VIEWER_NAME ".EXE\r\n"},
                    OperationCase{"MoveMissingFile", MoveMissingFile, false, ""},
                    OperationCase{"MoveUndeletableFile", MoveUndeletableFile, false, ""},
                    OperationCase{"MoveIntoMissingFolder", MoveIntoMissingFolder, false, ""},
                    OperationCase{"CopyWithAFailedWrite", CopyWithAFailedWrite, false, ""},
                    OperationCase{"CopyFromNoFile", CopyFromNoFile, false, ""}),
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

// A failed write or close ends the program at once, after a box that names
// the log in the install mode's caption.
static const ShownBox WriteFailureBox = {
    "Instalace programu Ranoslov", "CHYBA! Nelze zapsat do souboru C:\\Program Files\\Ranoslov\\REMOVE.DAT!", 0x10};

TEST_F(RemovalLog, AFailedWriteEndsTheProgramAndLeavesTheLogClosed) {
  // The first entry is written; with no writes left, the entry of MakeFolderLogged fails, which
  // shows one box and throws ProgramEnded with the log already closed, so after restoring the
  // writes the C:\3 entry is dropped and the second close shows no box.
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('D', "C:\\1");
  Fake.writesLeft = 0;
  EXPECT_THROW(MakeFolderLogged("C:\\2"), ProgramEnded);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{WriteFailureBox});
  EXPECT_EQ(Fake.openFiles, 0);
  // Closed: nothing more is written, and closing again does nothing.
  Fake.writesLeft = SIZE_MAX;
  LogEntry('D', "C:\\3");
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), "DC:\\1\r\n");
  EXPECT_EQ(Fake.boxes.size(), 1u);
}

TEST_F(RemovalLog, AFailedCloseEndsTheProgram) {
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  // A failing close throws after the same box; calling CloseRemovalLog again neither throws nor
  // shows another.
  Fake.closeFails = true;
  EXPECT_THROW(CloseRemovalLog(), ProgramEnded);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{WriteFailureBox});
  EXPECT_EQ(Fake.openFiles, 0);
  CloseRemovalLog();
  EXPECT_EQ(Fake.boxes.size(), 1u);
}

struct LogPathCase {
  std::string program;
  std::string log;
};

class LogPathBesideTheProgram : public testing::TestWithParam<LogPathCase> {};

// LogPathOf writes the path into the ShortText, whose bytes are read as a zero-ended string.
TEST_P(LogPathBesideTheProgram, ReplacesTheExtensionOfTheFileName) {
  ShortText log;
  LogPathOf(GetParam().program.c_str(), log);
  EXPECT_EQ(std::string(log.bytes), GetParam().log);
}

// A dot in a folder name such as "a.b" is no extension, "a.b.c" loses only ".c", a name without
// extension gets ".DAT", and the 267-character program path gives a result cut to 255, "C:\" and
// 252 a's.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogPathBesideTheProgram,
    testing::Values(LogPathCase{"C:\\Program Files\\Ranoslov\\REMOVE.EXE", "C:\\Program Files\\Ranoslov\\REMOVE.DAT"},
                    LogPathCase{"C:\\TEMP\\~REMOVE.TMP", "C:\\TEMP\\~REMOVE.DAT"},
                    LogPathCase{"C:\\a.b\\REMOVE", "C:\\a.b\\REMOVE.DAT"},
                    LogPathCase{"C:\\x\\a.b.c", "C:\\x\\a.b.DAT"}, LogPathCase{"REMOVE.EXE", "REMOVE.DAT"},
                    // Cut at 255 characters, like every path of the installer.
                    LogPathCase{"C:\\" + std::string(260, 'a') + ".EXE", "C:\\" + std::string(252, 'a')}));

// The names a log goes by pair with their programs by that rule.
TEST(LogNames, AreThoseOfTheProgramsTheyBelongTo) {
  // Ties the RemovalLogName and LogCopyName constants to the names LogPathOf gives beside
  // REMOVE.EXE and ~REMOVE.TMP.
  ShortText log;
  LogPathOf("C:\\Program Files\\Ranoslov\\REMOVE.EXE", log);
  EXPECT_EQ(std::string(log.bytes), std::string("C:\\Program Files\\Ranoslov\\") + RemovalLogName);
  LogPathOf("C:\\TEMP\\~REMOVE.TMP", log);
  EXPECT_EQ(std::string(log.bytes), std::string("C:\\TEMP\\") + LogCopyName);
}

// The log stays Windows-1250 while every line fits it; a line with a
// character it lacks turns the whole log into UTF-8 after a byte-order mark,
// and a log that is UTF-8 already goes on so.
class LogEncoding : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    Fake.folders.insert("C:\\Program Files\\Ranoslov");
  }
};

// The UTF-8 byte-order mark EF BB BF that must open a log once it has switched.
static const std::string Mark = "\xEF\xBB\xBF";
// Holds sequences that Windows-1250 lacks; the expected output shows them as UTF-8 characters.
static const char CyrillicLink[] =
    "C:\\Users\\\x81"
    "041F\x81"
    "0451\x81"
    "0442\x81"
    "0440\\Ranoslov.lnk";

TEST_F(LogEncoding, ALineWindows1250LacksTurnsTheWholeLogIntoUtf8) {
  // The first entry is in Windows-1250; the second forces the switch, so the first line is
  // rewritten in UTF-8, with 0xEC becoming U+011B, the mark is put before the whole file, and the
  // plain third line follows in UTF-8.
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('F',
           "C:\\Program Files\\Ranoslov\\N\xEC"
           "co jako manu\xE1l.lnk");
  LogEntry('F', CyrillicLink);
  LogEntry('D', "C:\\Program Files\\Ranoslov");
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), Mark +
                               u8"FC:\\Program Files\\Ranoslov\\N\u011Bco jako manu\u00E1l.lnk\r\n"
                               u8"FC:\\Users\\\u041F\u0451\u0442\u0440\\Ranoslov.lnk\r\n"
                               u8"DC:\\Program Files\\Ranoslov\r\n");
  EXPECT_EQ(Fake.openFiles, 0);
}

TEST_F(LogEncoding, AnEarlierUtf8LogGoesOnInUtf8) {
  // A log that starts with the mark stays UTF-8: the Windows-1250 byte of the new entry is
  // converted as it is written, and no second mark is added.
  Fake.files[Log] = Mark + u8"FC:\\Users\\\u041F\\Ranoslov.lnk\r\n";
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('F',
           "C:\\Program Files\\Ranoslov\\N\xEC"
           "co.lnk");
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log),
            Mark + u8"FC:\\Users\\\u041F\\Ranoslov.lnk\r\nFC:\\Program Files\\Ranoslov\\N\u011Bco.lnk\r\n");
}

TEST_F(LogEncoding, AnEarlierWindows1250LogIsConvertedWhole) {
  // A seeded log without the mark is rewritten in full, with the mark first, once the Cyrillic
  // entry needs UTF-8.
  Fake.files[Log] =
      "DC:\\Program Files\\Ranoslov\r\nFC:\\Program Files\\Ranoslov\\N\xEC"
      "co.lnk\r\n";
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('F', CyrillicLink);
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), Mark +
                               u8"DC:\\Program Files\\Ranoslov\r\nFC:\\Program Files\\Ranoslov\\N\u011Bco.lnk\r\n"
                               u8"FC:\\Users\\\u041F\u0451\u0442\u0440\\Ranoslov.lnk\r\n");
}

TEST_F(LogEncoding, AFailedSwitchEndsTheProgramLikeAFailedWrite) {
  // The switch rewrites the file, so with no writes left it fails, showing the same write-failure
  // text naming Log, and the file is closed.
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  LogEntry('D', "C:\\Program Files\\Ranoslov");
  Fake.writesLeft = 0;
  EXPECT_THROW(LogEntry('F', CyrillicLink), ProgramEnded);
  ASSERT_EQ(Fake.boxes.size(), 1u);
  EXPECT_EQ(Fake.boxes[0].text, std::string("CHYBA! Nelze zapsat do souboru ") + Log + "!");
  EXPECT_EQ(Fake.openFiles, 0);
}

TEST_F(LogEncoding, ACutLineNeverEndsInsideACharacter) {
  ASSERT_TRUE(OpenRemovalLog(Log, true));
  // 251 plain bytes and then a character of five, which would end at byte
  // 256: it is left out whole, and the line then fits Windows-1250.
  std::string path = "C:\\" + std::string(248, 'a') +
                     "\x81"
                     "041Fx";
  // The expected line is "C:\" and 248 a's, 251 characters: the five-byte sequence and the x after
  // it are both dropped.
  LogEntry('F', path.c_str());
  CloseRemovalLog();
  EXPECT_EQ(FileText(Log), "FC:\\" + std::string(248, 'a') + "\r\n");
}
