// Runs of the uninstall launcher against the fake: the question, the check
// of the log beside it, the private hand-over folder and the two copies in
// it, their scheduled deletion, the worker's start and the Uninstall entry.
#include "../../../installer/uninstall_launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../installer/modes.h"
#include "../../../installer/removal_log.h"
#include "fake_platform.h"

using namespace std::string_literals;

static const std::string Folder = "C:\\Program Files\\Ranoslov";
// Elevated, in the system's temporary folder; otherwise in the user's.
static const std::string HandOver = "C:\\WINDOWS\\Temp\\~RSA0A1A2A3A4A5A6A7";
static const std::string UsersHandOver = "C:\\TEMP\\~RSA0A1A2A3A4A5A6A7";
static const std::string InstalledLog =
    "DC:\\Program Files\\Ranoslov\r\nFC:\\Program Files\\Ranoslov\\REMOVE.DAT\r\n"
    "FC:\\Program Files\\Ranoslov\\REMOVE.EXE\r\n";
static const char Caption[] = "Odinstalace programu Ranoslov";
static const ShownBox Question = {Caption, "Opravdu chcete odstranit program Ranoslov?", 0x24};
static const ShownBox Failure = {Caption, "Není možné inicializovat odinstalační program!", 0x10};

typedef std::vector<std::string> Strings;

// An installation for the current user.
static std::string UsersFolder() { return std::string(UserProgramFiles) + "\\Ranoslov"; }
static std::string UsersLog() {
  return "D" + UsersFolder() + "\r\nF" + UsersFolder() + "\\REMOVE.DAT\r\nF" + UsersFolder() + "\\REMOVE.EXE\r\n";
}

// Its launcher, run without administrator rights; the system schedules no
// deletion for it.
static void ForTheCurrentUser() {
  std::string folder = UsersFolder();
  Fake.programPath = folder + "\\REMOVE.EXE";
  Fake.folders.insert(folder);
  Fake.files[folder + "\\REMOVE.EXE"] = "installer";
  Fake.files[folder + "\\REMOVE.DAT"] = UsersLog();
  Fake.userKeys[UninstallKey] = {};
  Fake.elevated = false;
  Fake.delayedMoveWorks = false;
  Fake.delayedMoveError = 5;
}

class Launcher : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    Fake.commandLine = "\"" + Folder + "\\REMOVE.EXE\"";
    Fake.programPath = Folder + "\\REMOVE.EXE";
    Fake.folders.insert(Folder);
    Fake.files[Folder + "\\REMOVE.EXE"] = "installer";
    Fake.files[Folder + "\\REMOVE.DAT"] = InstalledLog;
    Fake.machineKeys[UninstallKey] = {};
  }

  RunOutcome Run(bool restartedElevated = false) {
    RunOutcome outcome = UninstallLauncher(restartedElevated);
    EXPECT_EQ(Fake.openFiles, 0);
    EXPECT_TRUE(Fake.openHandles.empty()) << "handles left open";
    return outcome;
  }

  bool EntryKept() { return Fake.machineKeys.count(UninstallKey) != 0; }

  // Nothing was handed over: the error after the question, no worker, the
  // entry kept.
  void ExpectRefused(const std::string& what) {
    EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Failure})) << what;
    EXPECT_TRUE(Fake.started.empty()) << what;
    EXPECT_TRUE(EntryKept()) << what;
    EXPECT_TRUE(Fake.removed.empty()) << what;
  }
};

TEST_F(Launcher, HandsOverToACopyInANewPrivateFolderAndDeletesTheEntry) {
  // Files planted under the names of earlier versions' copies are let be.
  Fake.files["C:\\TEMP\\~REMOVE.TMP"] = "planted program";
  Fake.files["C:\\TEMP\\~REMOVE.DAT"] = "FC:\\Cizí\\důležitý.txt\r\n";
  Fake.childRun = [] { return 1u; };
  EXPECT_EQ(Run(), RunCompletedPartly) << "the worker's outcome";
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Question});
  ASSERT_EQ(Fake.privateFolders.count(HandOver), 1u);
  EXPECT_TRUE(Fake.privateFolders[HandOver].elevated);
  EXPECT_EQ(FileText(HandOver + "\\~REMOVE.TMP"), "installer");
  EXPECT_EQ(FileText(HandOver + "\\~REMOVE.DAT"), InstalledLog);
  EXPECT_EQ(FileText("C:\\TEMP\\~REMOVE.TMP"), "planted program");
  EXPECT_EQ(FileText("C:\\TEMP\\~REMOVE.DAT"), "FC:\\Cizí\\důležitý.txt\r\n");
  // Both files, then the folder.
  EXPECT_EQ(Fake.scheduled, (Strings{HandOver + "\\~REMOVE.TMP", HandOver + "\\~REMOVE.DAT", HandOver}));
  // The worker inherits the held folder; it and the launcher, which waits
  // for it, run in the temporary folder, never in a folder it removes.
  ASSERT_EQ(Fake.started.size(), 1u);
  EXPECT_EQ(Fake.started[0].commandLine, "\"" + HandOver + "\\~REMOVE.TMP\" /REMOVE");
  EXPECT_EQ(Fake.started[0].currentFolder, "C:\\WINDOWS\\Temp\\");
  EXPECT_EQ(Fake.processFolder, "C:\\WINDOWS\\Temp\\");
  EXPECT_TRUE(Fake.started[0].inheritsHandles);
  EXPECT_EQ(Fake.started[0].handlesOpen.size(), 1u);
  EXPECT_EQ(Fake.waits.size(), 1u);
  EXPECT_EQ(Fake.heldFolderPath, HandOver);
  EXPECT_FALSE(EntryKept());
  // The launcher removes nothing itself.
  EXPECT_TRUE(Fake.removed.empty());
  EXPECT_TRUE(FileExists(Folder + "\\REMOVE.DAT"));
}

TEST_F(Launcher, ElevatedUsesTheSystemsTemporaryFolderWhereverTheUsersPoints) {
  // The user's temporary folder leads through a junction the user can turn.
  Fake.temporaryFolder = "C:\\Documents and Settings\\Jan\\J\\";
  Fake.folders.insert({"C:\\Documents and Settings\\Jan\\J", "C:\\A"});
  Fake.links["C:\\Documents and Settings\\Jan\\J"] = "C:\\A";
  Run();
  EXPECT_EQ(Fake.heldFolderPath, HandOver);
  EXPECT_EQ(Fake.started.size(), 1u);
  EXPECT_FALSE(FolderExists("C:\\A\\~RSA0A1A2A3A4A5A6A7"));
}

TEST_F(Launcher, ElevatedRefusesASystemTemporaryFolderReachedThroughALink) {
  for (const char* link : {"C:\\WINDOWS", "C:\\WINDOWS\\Temp"}) {
    SetUp();
    Fake.folders.insert("D:\\Jinde");
    Fake.links[link] = "D:\\Jinde";
    Run();
    ExpectRefused(link);
    EXPECT_TRUE(Fake.privateFolders.empty()) << link;
  }
}

// Silent, it asks nothing and tells the worker to show nothing either.
TEST_F(Launcher, SilentlyAsksNothingAndEndsWithTheWorkersOutcome) {
  SetSilentRun(true);
  EXPECT_EQ(Run(), RunCompleted);
  EXPECT_TRUE(Fake.boxes.empty());
  ASSERT_EQ(Fake.started.size(), 1u);
  EXPECT_EQ(Fake.started[0].commandLine, "\"" + HandOver + "\\~REMOVE.TMP\" /REMOVE /S");
  EXPECT_FALSE(EntryKept());
  // A hand-over that can't be prepared: no box either.
  SetUp();
  SetSilentRun(true);
  Fake.privateFolderFails = true;
  EXPECT_EQ(Run(), RunNotDone);
  EXPECT_TRUE(Fake.boxes.empty());
}

// A worker that removed nothing (it refused its log, or it crashed) leaves
// the installation, and so its entry.
TEST_F(Launcher, KeepsTheEntryWhenTheWorkerRemovedNothing) {
  for (uint32_t exitCode : {2u, 3u, 0xC0000005u}) {
    SetUp();
    Fake.childRun = [exitCode] { return exitCode; };
    EXPECT_EQ(Run(), RunNotDone) << exitCode;
    EXPECT_TRUE(EntryKept()) << exitCode;
  }
}

// A launcher of an installation for all users without administrator rights
// runs itself again with them, and the system asks the user.
TEST_F(Launcher, WithoutRightsRunsItselfAgainWithThemForAnInstallationOfAllUsers) {
  struct {
    ElevatedRun run;
    std::vector<ShownBox> boxes;
    RunOutcome outcome;
  } cases[] = {{ElevatedRunEnded, {}, RunCompletedPartly},
               {ElevationDeclined, {}, RunNotDone},
               {ElevatedRunFailed, {Failure}, RunNotDone}};
  for (const auto& one : cases) {
    SetUp();
    Fake.elevated = false;
    Fake.elevatedRun = one.run;
    Fake.elevatedExitCode = 1;
    EXPECT_EQ(Run(), one.outcome) << one.run;
    EXPECT_EQ(Fake.runElevated, Strings{Folder + "\\REMOVE.EXE /ELEVATED"}) << one.run;
    EXPECT_EQ(Fake.boxes, one.boxes) << one.run;
    EXPECT_TRUE(Fake.started.empty() && Fake.privateFolders.empty()) << one.run;
    EXPECT_TRUE(EntryKept()) << one.run;
  }
  // A silent run stays silent.
  SetUp();
  Fake.elevated = false;
  SetSilentRun(true);
  Run();
  EXPECT_EQ(Fake.runElevated, Strings{Folder + "\\REMOVE.EXE /ELEVATED /S"});
  // Run so and still without them, it goes on as far as it can, once.
  SetUp();
  Fake.elevated = false;
  Run(true);
  EXPECT_TRUE(Fake.runElevated.empty());
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Question});
  EXPECT_EQ(Fake.started.size(), 1u);
}

TEST_F(Launcher, WithRightsOrForTheCurrentUserItDoesNotRunItselfAgain) {
  Run();
  EXPECT_TRUE(Fake.runElevated.empty());
  SetUp();
  Fake.elevated = false;
  Fake.programPath = "D:\\Distribuce\\REMOVE.EXE";  // of no installation
  Run();
  EXPECT_TRUE(Fake.runElevated.empty());
  ExpectRefused("of no installation");
}

// Without administrator rights the hand-over folder is the user's alone,
// and the system schedules no deletion at the next start.
TEST_F(Launcher, OfAnInstallationForTheCurrentUserTellsTheWorkerAndDeletesTheUsersEntry) {
  ForTheCurrentUser();
  Run();
  ASSERT_EQ(Fake.privateFolders.count(UsersHandOver), 1u);
  EXPECT_FALSE(Fake.privateFolders[UsersHandOver].elevated);
  EXPECT_TRUE(Fake.runElevated.empty());
  ASSERT_EQ(Fake.started.size(), 1u);
  EXPECT_EQ(Fake.started[0].commandLine, "\"" + UsersHandOver + "\\~REMOVE.TMP\" /REMOVE /CURRENTUSER");
  EXPECT_EQ(FileText(UsersHandOver + "\\~REMOVE.DAT"), UsersLog());
  EXPECT_TRUE(Fake.userKeys.empty());
  EXPECT_TRUE(EntryKept()) << "the entry of all users";
  // A log of all users does not pass for one of the user.
  SetUp();
  ForTheCurrentUser();
  Fake.files[UsersFolder() + "\\REMOVE.DAT"] = InstalledLog;
  Run();
  ExpectRefused("a log of all users");
}

TEST_F(Launcher, AnyAnswerButYesChangesNothing) {
  for (int answer : {7, 2, 1}) {
    SetUp();
    Fake.answers = {answer};
    EXPECT_EQ(Run(), RunNotDone);
    EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Question}) << answer;
    EXPECT_TRUE(Fake.privateFolders.empty()) << answer;
    EXPECT_TRUE(Fake.scheduled.empty() && Fake.started.empty()) << answer;
    EXPECT_TRUE(EntryKept()) << answer;
  }
}

TEST_F(Launcher, AWorkerInAFolderWithBlanksStillGetsRemoveFirst) {
  ForTheCurrentUser();
  std::string temporary = "C:\\Documents and Settings\\Jan\\Local Settings\\Temp\\";
  Fake.temporaryFolder = temporary;
  Fake.folders.insert({"C:\\Documents and Settings\\Jan\\Local Settings", temporary.substr(0, temporary.size() - 1)});
  Run();
  ASSERT_EQ(Fake.started.size(), 1u);
  std::string program = temporary + "~RSA0A1A2A3A4A5A6A7\\~REMOVE.TMP";
  EXPECT_EQ(Fake.started[0].commandLine, "\"" + program + "\" /REMOVE /CURRENTUSER");
  EXPECT_EQ(ReadInstallRequest(Fake.started[0].commandLine.c_str(), program.c_str(), true).mode, UninstallWorkerMode);
}

// Logs beside the program that are not an installation's own.
struct ForeignLog {
  const char* name;
  std::string program;  // the running program
  std::string log;      // its log's content; "(none)": no log
};

class ForeignLogs : public Launcher, public testing::WithParamInterface<ForeignLog> {};

TEST_P(ForeignLogs, AreRefusedBeforeAnythingIsCopied) {
  const ForeignLog& given = GetParam();
  Fake.programPath = given.program;
  std::string log = given.program.substr(0, given.program.size() - 3) + "DAT";
  Fake.files.erase(Folder + "\\REMOVE.DAT");
  if (given.log != "(none)") Fake.files[log] = given.log;
  auto files = Fake.files;
  EXPECT_EQ(Run(), RunNotDone);
  ExpectRefused(given.name);
  EXPECT_TRUE(Fake.privateFolders.empty());
  EXPECT_TRUE(Fake.scheduled.empty());
  EXPECT_EQ(Fake.files, files) << "no copy anywhere";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignLogs,
    testing::Values(
        // The installer started without parameters in its distribution folder.
        ForeignLog{"NoLog", "D:\\Distribuce\\INSTALL.EXE", "(none)"},
        ForeignLog{"PlantedBesideADownload", "D:\\Distribuce\\INSTALL.EXE", "FC:\\Cizí\\soubor.txt\r\n"},
        // Only the product's items, but not the running program: it is no
        // installed launcher.
        ForeignLog{"CraftedBesideADownload", "D:\\Distribuce\\INSTALL.EXE", InstalledLog},
        ForeignLog{"OneForeignEntry", Folder + "\\REMOVE.EXE", InstalledLog + "FC:\\Cizí\\soubor.txt\r\n"},
        ForeignLog{"WithoutTheProgram", Folder + "\\REMOVE.EXE", "DC:\\Program Files\\Ranoslov\r\n"},
        ForeignLog{"ProgramUnderAnotherMarker", Folder + "\\REMOVE.EXE",
                   "XC:\\Program Files\\Ranoslov\\REMOVE.EXE\r\n"},
        ForeignLog{"Empty", Folder + "\\REMOVE.EXE", ""},
        // A launcher outside both install folders, with a log naming it.
        ForeignLog{"LauncherElsewhere", "C:\\Jinde\\REMOVE.EXE",
                   "DC:\\Program Files\\Ranoslov\r\nFC:\\Jinde\\REMOVE.EXE\r\n"}),
    [](const testing::TestParamInfo<ForeignLog>& info) { return std::string(info.param.name); });

TEST_F(Launcher, AnUnreadableLogIsRefused) {
  Fake.failReadAt = 10;
  Run();
  ExpectRefused("read error");
  EXPECT_TRUE(Fake.privateFolders.empty());
}

TEST_F(Launcher, ItsOwnPathIsFoundWhateverTheCase) {
  Fake.programPath = "C:\\PROGRAM FILES\\RANOSLOV\\REMOVE.EXE";
  Fake.files["C:\\PROGRAM FILES\\RANOSLOV\\REMOVE.DAT"] = InstalledLog;
  Fake.folders.insert("C:\\PROGRAM FILES\\RANOSLOV");
  Fake.files["C:\\PROGRAM FILES\\RANOSLOV\\REMOVE.EXE"] = "installer";
  Run();
  EXPECT_EQ(Fake.started.size(), 1u);
}

// Whatever goes wrong in the hand-over stops it: no worker, the entry kept,
// and every handle closed.
struct Mishap {
  const char* name;
  void (*arrange)();
  size_t startsTried;
};

class Mishaps : public Launcher, public testing::WithParamInterface<Mishap> {};

TEST_P(Mishaps, StopTheRemoval) {
  GetParam().arrange();
  Run();
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Failure}));
  EXPECT_EQ(Fake.started.size(), GetParam().startsTried);
  EXPECT_TRUE(EntryKept());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mishaps,
    testing::Values(Mishap{"FolderExists",
                           [] {
                             Fake.folders.insert(HandOver);
                             Fake.files[HandOver + "\\~REMOVE.TMP"] = "planted";
                           },
                           0},
                    Mishap{"AccessListCannotBeSet", [] { Fake.privateFolderFails = true; }, 0},
                    Mishap{"LogCopyFails", [] { Fake.locked.insert(HandOver + "\\~REMOVE.DAT"); }, 0},
                    Mishap{"ProgramCopyFails", [] { Fake.locked.insert(HandOver + "\\~REMOVE.TMP"); }, 0},
                    Mishap{"SchedulingTheFolderFails", [] { Fake.delayedMoveRefused = {HandOver}; }, 0},
                    Mishap{"SchedulingTheLogFails", [] { Fake.delayedMoveRefused = {HandOver + "\\~REMOVE.DAT"}; }, 0},
                    Mishap{"StartFails", [] { Fake.startWorks = false; }, 1},
                    Mishap{"NoSystemWindowsFolder", [] { Fake.systemWindowsFolder = ""; }, 0},
                    Mishap{"NoTemporaryFolderOfTheUser",
                           [] {
                             ForTheCurrentUser();
                             Fake.temporaryFolderFails = true;
                           },
                           0}),
    [](const testing::TestParamInfo<Mishap>& info) { return std::string(info.param.name); });

TEST_F(Launcher, AFolderThatExistsIsLeftAsItIs) {
  Fake.folders.insert(HandOver);
  Fake.files[HandOver + "\\~REMOVE.TMP"] = "planted";
  Run();
  EXPECT_EQ(FileText(HandOver + "\\~REMOVE.TMP"), "planted");
  EXPECT_FALSE(FileExists(HandOver + "\\~REMOVE.DAT"));
  EXPECT_TRUE(Fake.scheduled.empty());
}

TEST_F(Launcher, WithoutTheDelayedMoveAllThreeGoIntoWininitProgramFirst) {
  Fake.delayedMoveWorks = false;
  Run();
  EXPECT_EQ(Fake.wininit["rename"], "nul=" + HandOver + "\\~REMOVE.TMP" + "\0"s + "nul=" + HandOver + "\\~REMOVE.DAT" +
                                        "\0"s + "nul=" + HandOver + "\0"s);
  EXPECT_EQ(Fake.started.size(), 1u);
}

TEST_F(Launcher, ATemporaryFolderTooLongForTheCommandLineGetsNoCopies) {
  // The longest folder gives, with the current user's switch and a silent
  // run's, a command line of exactly 255 characters.
  ForTheCurrentUser();
  SetSilentRun(true);
  std::string longest = "C:\\" + std::string(LongestTemporaryFolder - 4, 't') + "\\";
  Fake.folders.insert(longest.substr(0, longest.size() - 1));
  Fake.temporaryFolder = longest;
  Run();
  ASSERT_EQ(Fake.started.size(), 1u);
  EXPECT_EQ(Fake.started[0].commandLine, "\"" + longest + "~RSA0A1A2A3A4A5A6A7\\~REMOVE.TMP\" /REMOVE /CURRENTUSER /S");
  EXPECT_EQ(Fake.started[0].commandLine.size(), 255u);

  for (std::string tooLong :
       {"C:\\" + std::string(LongestTemporaryFolder - 3, 't') + "\\", "C:\\" + std::string(300, 't') + "\\"}) {
    SetUp();
    ForTheCurrentUser();
    SetSilentRun(true);
    Fake.folders.insert(tooLong.substr(0, tooLong.size() - 1));
    Fake.temporaryFolder = tooLong;
    EXPECT_EQ(Run(), RunNotDone);
    EXPECT_TRUE(Fake.boxes.empty() && Fake.started.empty());
    EXPECT_TRUE(Fake.privateFolders.empty());
    EXPECT_TRUE(Fake.scheduled.empty());
  }
}
