// Runs of the uninstall worker against the fake: the wait for the launcher,
// the log copy checked, read and undone from the last line to the first, and
// the final message.
#include "../../../installer/uninstall_worker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../installer/install_procedure.h"
#include "../../../installer/log_lines.h"
#include "../../../installer/modes.h"
#include "../../../installer/removal_log.h"
#include "../../../installer/uninstall_launcher.h"
#include "fake_platform.h"

static const std::string Folder = "C:\\Program Files\\Ranoslov";
static const std::string HandOver = "C:\\WINDOWS\\Temp\\~RSA0A1A2A3A4A5A6A7";
static const std::string WorkerProgram = HandOver + "\\~REMOVE.TMP";
static const std::string LogCopy = HandOver + "\\~REMOVE.DAT";
static const char Caption[] = "Odinstalace programu Ranoslov";
static const ShownBox Success = {Caption, "Odinstalace úspěšně dokončena.", 0};
static const ShownBox Partly = {
    Caption, "Odinstalace dokončena – některé soubory či složky však bohužel nebylo možno odstranit.", 0};

typedef std::vector<std::string> Strings;

static ShownBox Refusal(const std::string& path) {
  return {Caption, "CHYBA! Položka „" + path + "“ nepatří k programu Ranoslov, nic nebylo odstraněno.", 0x10};
}

class Worker : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    Fake.commandLine = "\"" + WorkerProgram + "\" /REMOVE";
    Fake.programPath = WorkerProgram;
    Fake.folders.insert(HandOver);
    Fake.files[WorkerProgram] = "installer";
    Fake.folders.insert(Folder);
    Fake.files[Folder + "\\REMOVE.EXE"] = "installer";
    Fake.files[Folder + "\\REMOVE.DAT"] = "log";
  }

  RunOutcome Run(const std::string& log) {
    Fake.files[LogCopy] = log;
    RunOutcome outcome = UninstallWorker(ForAllUsers);
    EXPECT_EQ(Fake.openFiles, 0);
    return outcome;
  }
};

static const std::string InstalledLog =
    "DC:\\Program Files\\Ranoslov\r\nFC:\\Program Files\\Ranoslov\\REMOVE.DAT\r\n"
    "FC:\\Program Files\\Ranoslov\\REMOVE.EXE\r\n";

TEST_F(Worker, UndoesTheLinesFromTheLastToTheFirst) {
  EXPECT_EQ(Run(InstalledLog), RunCompleted);
  EXPECT_EQ(Fake.removed, (Strings{"F " + Folder + "\\REMOVE.EXE", "F " + Folder + "\\REMOVE.DAT", "D " + Folder}));
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Success});
  // Its own files and folder stay for the system to delete.
  EXPECT_TRUE(FileExists(WorkerProgram) && FileExists(LogCopy));
  EXPECT_TRUE(Fake.scheduled.empty());
}

// A program file a process still runs from, as the launcher that waits for
// the worker: it can't be deleted, but is moved into the worker's folder and
// deleted at the next start; the folder's own deletion is scheduled after it,
// since the system deletes in that order and a folder only once empty.
TEST_F(Worker, MovesARunningProgramFileAsideIntoItsOwnFolder) {
  struct {
    bool elevated;
    bool schedulingWorks;
    RunOutcome outcome;
  } cases[] = {{true, true, RunCompleted}, {false, false, RunCompleted}, {true, false, RunCompletedPartly}};
  for (const auto& one : cases) {
    SetUp();
    Fake.running.insert(Folder + "\\REMOVE.EXE");
    Fake.elevated = one.elevated;
    Fake.delayedMoveWorks = one.schedulingWorks;
    Fake.delayedMoveError = 5;
    EXPECT_EQ(Run(InstalledLog), one.outcome) << one.elevated;
    EXPECT_EQ(Fake.removed, (Strings{"M " + Folder + "\\REMOVE.EXE", "F " + Folder + "\\REMOVE.DAT", "D " + Folder}));
    EXPECT_EQ(FileText(HandOver + "\\REMOVE.EXE"), "installer");
    if (one.schedulingWorks) EXPECT_EQ(Fake.scheduled, (Strings{HandOver + "\\REMOVE.EXE", HandOver}));
  }
}

TEST_F(Worker, AFolderThatStillHoldsSomethingStaysAndSoDoesEverythingTheLogDoesNotName) {
  Fake.files[Folder + "\\DIAR.TXT"] = "the user's own";
  Fake.files[Folder + "\\" PRODUCT_VIEWER] = "viewer";
  Run(InstalledLog);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Partly});
  EXPECT_TRUE(FolderExists(Folder));
  EXPECT_TRUE(FileExists(Folder + "\\DIAR.TXT") && FileExists(Folder + "\\" PRODUCT_VIEWER));
  EXPECT_FALSE(FileExists(Folder + "\\REMOVE.EXE") || FileExists(Folder + "\\REMOVE.DAT"));
}

TEST_F(Worker, ItemsNoLongerPresentCountAsRemoved) {
  // As after an installation made twice: the same file on two lines.
  std::string menu = std::string(ProgramsFolder) + "\\Ranoslov";
  Run(InstalledLog + "FC:\\Program Files\\Ranoslov\\REMOVE.EXE\r\nF" + menu + "\\ Ranoslov.lnk\r\nD" + menu + "\r\n");
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Success});
  EXPECT_FALSE(FolderExists(Folder));
}

// Logs of unusual shape: the items left after the undo, the final message.
struct LogCase {
  const char* name;
  std::string log;
  Strings removed;
  bool success;
};

class LogShapes : public Worker, public testing::WithParamInterface<LogCase> {};

static const std::string A = Folder + "\\a", B = Folder + "\\b", D = Folder + "\\d";

TEST_P(LogShapes, AreUndoneAsFarAsTheyGo) {
  Fake.files[A] = "";
  Fake.files[B] = "";
  Fake.folders.insert(D);
  Run(GetParam().log);
  EXPECT_EQ(Fake.removed, GetParam().removed);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{GetParam().success ? Success : Partly});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogShapes,
    testing::Values(LogCase{"Empty", "", {}, true},
                    LogCase{"EmptyLinesAreSkipped", "\r\n\r\nF" + A + "\r\n\n\r\n", {"F " + A}, true},
                    LogCase{"LowerCaseMarkersFail", "f" + A + "\r\nd" + D + "\r\nF" + B + "\r\n", {"F " + B}, false},
                    LogCase{"UnknownMarkerFails", "X" + A + "\r\n " + A + "\r\n", {}, false},
                    LogCase{"AFailureDoesNotStopTheUndo",
                            "F" + A + "\r\nD" + D + "\r\nX" + B + "\r\nF" + B + "\r\n",
                            {"F " + B, "D " + D, "F " + A},
                            false},
                    LogCase{"FileMarkerOnAFolderFails", "F" + D + "\r\n", {}, false},
                    // The byte-order mark is no part of the first line's marker.
                    LogCase{"Utf8WithItsMark",
                            "\xEF\xBB\xBF"
                            "F" +
                                A + "\r\nD" + D + "\r\n",
                            {"D " + D, "F " + A},
                            true}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// A log with a path Windows-1250 lacks is UTF-8 with its mark; a log without
// the mark is Windows-1250 byte for byte, even where its bytes would also be
// valid UTF-8 ("Ăş" is C3 BA, the UTF-8 of "ú").
TEST_F(Worker, ReadsUtf8LogsWithTheirMarkAndEveryOtherLogAsItsBytes) {
  const std::string cyrillic = Folder +
                               "\\\x81"
                               "0414";              // "...\Д"
  const std::string plain = Folder + "\\\xC3\xBA";  // "...\Ăş"
  Fake.files[cyrillic] = "";
  Fake.files[plain] = "";
  Run("\xEF\xBB\xBF"
      "F" +
      Folder + "\\\xD0\x94\r\n");
  Run("F" + plain + "\r\n");
  EXPECT_EQ(Fake.removed, (Strings{"F " + cyrillic, "F " + plain}));
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Success, Success}));
}

// A line holds its marker and a path of up to 255 characters, all that the
// installer writes; a longer path is cut at 255, never inside an escaped
// character.
TEST_F(Worker, ALineKeepsAPathOf255CharactersAndCutsALongerOne) {
  std::string path = Folder + "\\" + std::string(255 - Folder.size() - 1, 'p');  // 255 characters
  Fake.files[path] = "";
  Fake.files[path + "qqq"] = "";
  Run("F" + path + "\r\nF" + path + "qqq\r\n");
  EXPECT_EQ(Fake.removed, (Strings{"F " + path}));
  EXPECT_TRUE(FileExists(path + "qqq"));
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Success});
}

TEST(LogLines, KeepTheMarkerAndAPathOf255CharactersNeverSplittingAnEscape) {
  std::string d =
      "\x81"
      "0414";  // "Д", escaped
  struct {
    std::string line, kept;
  } cases[] = {{"F" + std::string(255, 'p'), "F" + std::string(255, 'p')},
               {"F" + std::string(260, 'p'), "F" + std::string(255, 'p')},
               // "a" and 51 escaped letters: the 51st does not fit whole.
               {"F" +
                    [&] {
                      std::string p = "a";
                      for (int i = 0; i < 51; ++i) p += d;
                      return p;
                    }(),
                "F" +
                    [&] {
                      std::string p = "a";
                      for (int i = 0; i < 50; ++i) p += d;
                      return p;
                    }()}};
  for (const auto& one : cases) {
    ResetFake();
    // As UTF-8 after its mark, the escapes are the characters themselves.
    std::string utf8 = one.line;
    for (size_t at; (at = utf8.find(d)) != std::string::npos;) utf8.replace(at, d.size(), "\xD0\x94");
    Fake.files["C:\\log"] = "\xEF\xBB\xBF" + utf8 + "\r\n";
    FileHandle log = OpenFileForReading("C:\\log");
    LogLineList list = {};
    EXPECT_TRUE(ReadLogLines(log, list));
    CloseFile(log);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(std::string(list.lines[0].bytes), one.kept) << one.line.size();
    ReleaseLines(list);
  }
}

TEST_F(Worker, EveryLineOfALongLogIsUndoneWhateverTheReadsGive) {
  std::string log;
  Strings removed;
  for (int i = 0; i < 450; ++i) {
    std::string path = Folder + "\\f" + std::to_string(i);
    Fake.files[path] = "";
    log += "F" + path + "\r\n";
    removed.insert(removed.begin(), "F " + path);
  }
  Fake.readChunk = 7;  // lines and their ends split across reads
  Run(log);
  EXPECT_EQ(Fake.removed, removed);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Success});
}

// A log with one entry that is not the product's own is refused whole; the
// box names the first such entry.
struct ForeignCase {
  const char* name;
  std::string log;
  std::string named;
};

class ForeignEntries : public Worker, public testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignEntries, RefuseTheWholeLog) {
  Fake.files["C:\\Cizí\\důležitý.txt"] = "someone else's";
  Fake.folders.insert("C:\\Cizí");
  EXPECT_EQ(Run(GetParam().log), RunNotDone);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Refusal(GetParam().named)});
  EXPECT_TRUE(Fake.removed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignEntries,
    testing::Values(ForeignCase{"Last", InstalledLog + "FC:\\Cizí\\důležitý.txt\r\n", "C:\\Cizí\\důležitý.txt"},
                    ForeignCase{"First", "DC:\\Cizí\r\n" + InstalledLog, "C:\\Cizí"},
                    ForeignCase{"FirstOfTwo", "F\\\\server\\share\\x\r\n" + InstalledLog + "DC:\\Cizí\r\n",
                                "\\\\server\\share\\x"},
                    ForeignCase{"OutOfTheFolder", InstalledLog + "FC:\\Program Files\\Ranoslov\\..\\x\r\n",
                                "C:\\Program Files\\Ranoslov\\..\\x"},
                    ForeignCase{"MarkerAlone", InstalledLog + "D\r\n", ""}),
    [](const testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

TEST_F(Worker, NothingIsRemovedThroughAJunction) {
  // A junction in the install folder to a folder elsewhere, and a log that
  // names a file and a folder through it.
  std::string link = Folder + "\\spojka";
  Fake.folders.insert({"C:\\Cizí", "C:\\Cizí\\složka", link});
  Fake.links[link] = "C:\\Cizí";
  Fake.files["C:\\Cizí\\důležitý.txt"] = "someone else's";
  Run(InstalledLog + "D" + link + "\r\nD" + link + "\\složka\r\nF" + link + "\\důležitý.txt\r\n");
  EXPECT_EQ(FileText("C:\\Cizí\\důležitý.txt"), "someone else's");
  EXPECT_TRUE(FolderExists("C:\\Cizí\\složka"));
  // The junction itself goes as a link; the folder with it.
  EXPECT_EQ(Fake.removed,
            (Strings{"D " + link, "F " + Folder + "\\REMOVE.EXE", "F " + Folder + "\\REMOVE.DAT", "D " + Folder}));
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Partly});
}

TEST_F(Worker, AShortcutInAMenuFolderThatIsALinkIsLeftAlone) {
  std::string menu = std::string(ProgramsFolder) + "\\Ranoslov";
  Fake.folders.insert({menu, "C:\\Cizí"});
  Fake.links[menu] = "C:\\Cizí";
  Fake.files["C:\\Cizí\\ Ranoslov.lnk"] = "someone else's";
  Run(InstalledLog + "D" + menu + "\r\nF" + menu + "\\ Ranoslov.lnk\r\n");
  EXPECT_EQ(FileText("C:\\Cizí\\ Ranoslov.lnk"), "someone else's");
  EXPECT_FALSE(FolderExists(menu)) << "the link itself is removed";
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Partly});
}

TEST_F(Worker, AnEarlierVersionsShortcutIsLeftAloneWhenAnyFolderOnItsWayIsALink) {
  // The menu folder of the installing account, found by its name: a link
  // far above it leads elsewhere.
  std::string start = "C:\\Documents and Settings\\Jan\\Nabídka Start";
  std::string menu = std::string(ProgramsFolder) + "\\Ranoslov";
  Fake.folders.insert({"D:\\Cizí", "D:\\Cizí\\Programy", "D:\\Cizí\\Programy\\Ranoslov"});
  Fake.files["D:\\Cizí\\Programy\\Ranoslov\\ Ranoslov.lnk"] = "someone else's";
  Fake.links[start] = "D:\\Cizí";
  Run(InstalledLog + "D" + menu + "\r\nF" + menu + "\\ Ranoslov.lnk\r\n");
  EXPECT_EQ(FileText("D:\\Cizí\\Programy\\Ranoslov\\ Ranoslov.lnk"), "someone else's");
  EXPECT_TRUE(FolderExists("D:\\Cizí\\Programy\\Ranoslov"));
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Partly});
}

TEST_F(Worker, ForTheCurrentUserRemovesOnlyThatInstallationsItems) {
  std::string folder = std::string(UserProgramFiles) + "\\Ranoslov";
  std::string menu = std::string(ProgramsFolder) + "\\Ranoslov";
  Fake.folders.insert({folder, menu});
  Fake.files[folder + "\\REMOVE.EXE"] = "installer";
  Fake.files[menu + "\\ Ranoslov.lnk"] = "";
  Fake.files[LogCopy] =
      "D" + folder + "\r\nF" + folder + "\\REMOVE.EXE\r\nD" + menu + "\r\nF" + menu + "\\ Ranoslov.lnk\r\n";
  UninstallWorker(ForCurrentUser);
  EXPECT_EQ(Fake.removed,
            (Strings{"F " + menu + "\\ Ranoslov.lnk", "D " + menu, "F " + folder + "\\REMOVE.EXE", "D " + folder}));
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Success});
  // The log of an installation for all users is none of its business.
  Fake.boxes.clear();
  Fake.files[LogCopy] = InstalledLog;
  UninstallWorker(ForCurrentUser);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Refusal(Folder)});
  EXPECT_TRUE(FolderExists(Folder));
}

// Silent, it shows nothing, whatever its outcome.
TEST_F(Worker, SilentlyShowsNoBox) {
  SetSilentRun(true);
  Fake.files[Folder + "\\DIAR.TXT"] = "mine";
  EXPECT_EQ(Run(InstalledLog), RunCompletedPartly);
  EXPECT_EQ(Run(InstalledLog + "FC:\\Cizí\\x.txt\r\n"), RunNotDone);
  Fake.files.erase(LogCopy);
  EXPECT_EQ(UninstallWorker(ForAllUsers), RunNotDone);
  EXPECT_TRUE(Fake.boxes.empty());
}

TEST_F(Worker, WithoutItsLogCopyItNamesThePathAndRemovesNothing) {
  Fake.files.erase(LogCopy);
  EXPECT_EQ(UninstallWorker(ForAllUsers), RunNotDone);
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{{Caption, "CHYBA! Nenalezen soubor " + LogCopy + "!", 0x10}}));
  EXPECT_TRUE(Fake.removed.empty());
  // Its log is found by its own program path, whatever the name.
  ResetFake();
  Fake.programPath = "C:\\Dočasné\\kopie";
  UninstallWorker(ForAllUsers);
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{{Caption, "CHYBA! Nenalezen soubor C:\\Dočasné\\kopie.DAT!", 0x10}}));
}

TEST_F(Worker, AReadErrorEndsTheProgramBeforeAnythingIsRemoved) {
  Fake.failReadAt = 40;
  Fake.readChunk = 16;
  Fake.files[LogCopy] = InstalledLog;
  try {
    UninstallWorker(ForAllUsers);
    ADD_FAILURE() << "the program did not end";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, RunNotDone);
  }
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{{Caption, "CHYBA! Nelze přečíst soubor " + LogCopy + "!", 0x10}}));
  EXPECT_TRUE(Fake.removed.empty());
  EXPECT_EQ(Fake.openFiles, 0);
}

// The product's whole life on the fake: installed, then removed through the
// launcher and its worker, with a file of the user's own in the folder or not.
class RoundTrip : public InstallerTest {
 protected:
  // The registered command, the launcher, runs; its worker runs while the
  // launcher waits for it, from the launcher's command line. Returns the
  // launcher's exit code.
  int Remove(const std::string& folder = Folder, const std::string& parameters = "") {
    std::string launcher = folder + "\\REMOVE.EXE";
    Fake.commandLine = "\"" + launcher + "\"" + parameters;
    Fake.programPath = launcher;
    Fake.running.insert(launcher);
    Fake.childRun = [] {
      EXPECT_EQ(Fake.started.size(), 1u);
      Fake.commandLine = Fake.started[0].commandLine;
      Fake.programPath = Fake.commandLine.substr(1, Fake.commandLine.find('"', 1) - 1);
      Fake.currentFolder = Fake.started[0].currentFolder;
      return static_cast<uint32_t>(RunInstaller());
    };
    return RunInstaller();
  }
};

// Each kind, elevated or not.
struct TripCase {
  const char* name;
  InstallKind kind;
  bool elevated;
  std::string folder, handOver;
};

class RoundTrips : public RoundTrip, public testing::WithParamInterface<TripCase> {};

TEST_P(RoundTrips, LeaveNothingButTheHandOver) {
  const TripCase& trip = GetParam();
  Fake.elevated = trip.elevated;
  auto files = Fake.files;
  auto folders = Fake.folders;
  EXPECT_EQ(InstallProcedure(trip.kind, false), RunCompleted);
  EXPECT_EQ(Remove(trip.folder), 0);
  files.erase("D:\\Distribuce\\" PRODUCT_VIEWER);
  files.erase("D:\\Distribuce\\" PRODUCT_MANUAL);
  files.erase("D:\\Distribuce\\" PRODUCT_MANUAL_PAGE);
  // The launcher's file, moved out of the way of the folder's removal.
  std::string program = trip.handOver + "\\~REMOVE.TMP", log = trip.handOver + "\\~REMOVE.DAT",
              launcher = trip.handOver + "\\REMOVE.EXE";
  files[program] = files[launcher] = "installer";
  files[log] = Fake.files[log];
  folders.insert(trip.handOver);
  EXPECT_EQ(Fake.files, files);
  EXPECT_EQ(Fake.folders, folders);
  EXPECT_TRUE(Fake.machineKeys.empty());
  EXPECT_TRUE(Fake.userKeys.empty());
  EXPECT_EQ(Fake.scheduled,
            (Strings{"D:\\Distribuce\\INSTALL.EXE", program, log, trip.handOver, launcher, trip.handOver}));
  EXPECT_EQ(Fake.boxes.back(), Success);
  EXPECT_EQ(Fake.processFolder, trip.handOver.substr(0, trip.handOver.rfind('\\') + 1));
}

// A Start menu whose path is long in the inner encoding (a Cyrillic user
// name): a shortcut whose path fits 255 characters is made, logged and
// removed again; one whose path would have to be cut is not made at all.
TEST_F(RoundTrip, LongShortcutPathsAreRemovedOrNotMade) {
  std::string d =
      "\x81"
      "0414";
  for (size_t length : {225u, 226u}) {
    ResetFake();
    std::string programs = "C:\\" + std::string((length - 3) % 5, 'u');
    while (programs.size() < length) programs += d;
    ASSERT_EQ(programs.size(), length);
    Fake.folders.insert(programs);
    Fake.knownFolders[CommonProgramsFolder] = programs;
    std::string manualLink = programs + "\\Ranoslov\\Něco jako manuál.lnk";
    EXPECT_EQ(InstallProcedure(ForAllUsers, false), length == 225 ? RunCompleted : RunCompletedPartly);
    EXPECT_EQ(FileExists(manualLink), length == 225) << length;
    EXPECT_EQ(Remove(), 0) << length;
    EXPECT_FALSE(FolderExists(programs + "\\Ranoslov")) << length;
    EXPECT_FALSE(FolderExists(Folder)) << length;
  }
}

// Silent: no box at all, and the launcher's exit code is the worker's.
TEST_F(RoundTrip, SilentlyEndsWithTheWorkersOutcome) {
  SetSilentRun(true);
  EXPECT_EQ(InstallProcedure(ForAllUsers, true), RunCompleted);
  EXPECT_EQ(Remove(Folder, " /S"), 0);
  EXPECT_TRUE(Fake.boxes.empty());
  EXPECT_FALSE(FolderExists(Folder));
  EXPECT_TRUE(Fake.machineKeys.empty());
  EXPECT_NE(Fake.started[0].commandLine.find("/REMOVE /S"), std::string::npos);
  // With a file of the user's in the folder: 1; with a log that names
  // something else: 2, and the entry stays.
  ResetFake();
  SetSilentRun(true);
  InstallProcedure(ForAllUsers, false);
  Fake.files[Folder + "\\DIAR.TXT"] = "mine";
  EXPECT_EQ(Remove(Folder, " /S"), 1);
  EXPECT_TRUE(Fake.boxes.empty());
  ResetFake();
  SetSilentRun(true);
  InstallProcedure(ForAllUsers, false);
  Fake.files[Folder + "\\REMOVE.DAT"] += "FC:\\Cizí\\x.txt\r\n";
  EXPECT_EQ(Remove(Folder, " /S"), 2);
  EXPECT_TRUE(Fake.boxes.empty());
  EXPECT_EQ(Fake.machineKeys.count(UninstallKey), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrips,
                         testing::Values(TripCase{"ForAllUsers", ForAllUsers, true, Folder, HandOver},
                                         TripCase{"ForTheCurrentUserElevated", ForCurrentUser, true,
                                                  std::string(UserProgramFiles) + "\\Ranoslov", HandOver},
                                         TripCase{"ForTheCurrentUser", ForCurrentUser, false,
                                                  std::string(UserProgramFiles) + "\\Ranoslov",
                                                  "C:\\TEMP\\~RSA0A1A2A3A4A5A6A7"}),
                         [](const testing::TestParamInfo<TripCase>& info) { return std::string(info.param.name); });

TEST_F(RoundTrip, AnEarlierVersionsLogIsRemovedByAnyAdministrator) {
  // An earlier version put the shortcuts into Jan's own folders; another
  // administrator, whose own folders lie elsewhere, removes them by name.
  std::string menu = std::string(ProgramsFolder) + "\\Ranoslov";
  std::string startup = std::string(StartupFolder) + "\\Ranoslov.lnk";
  Fake.folders.insert({Folder, menu});
  for (const std::string& file : {Folder + "\\REMOVE.EXE", Folder + "\\REMOVE.DAT", menu + "\\ Ranoslov.lnk", startup})
    Fake.files[file] = "";
  Fake.files[Folder + "\\REMOVE.DAT"] =
      InstalledLog + "D" + menu + "\r\nF" + menu + "\\ Ranoslov.lnk\r\nF" + startup + "\r\n";
  Fake.knownFolders[UserProgramsFolder] = "D:\\Správce\\Programy";
  Fake.knownFolders[UserStartupFolder] = "D:\\Správce\\Po spuštění";
  Remove();
  EXPECT_EQ(Fake.boxes.back(), Success);
  EXPECT_FALSE(FolderExists(menu));
  EXPECT_FALSE(FileExists(startup));
  EXPECT_FALSE(FolderExists(Folder));
}

TEST_F(RoundTrip, AFileOfTheUsersOwnKeepsTheFolder) {
  Fake.answers = {AnswerYes, 1, AnswerYes};
  InstallProcedure(ForAllUsers, false);
  Fake.files[Folder + "\\DIAR.TXT"] = "mine";
  Fake.boxes.clear();
  EXPECT_EQ(Remove(), 1);
  EXPECT_EQ(Fake.boxes.back(), Partly);
  EXPECT_EQ(FileText(Folder + "\\DIAR.TXT"), "mine");
  EXPECT_EQ(Fake.files.count(Folder + "\\REMOVE.EXE") + Fake.files.count(Folder + "\\" PRODUCT_VIEWER), 0u);
  EXPECT_FALSE(FolderExists(std::string(AllUsersPrograms) + "\\Ranoslov"));
}
