// Whole runs of "/INSTALL" against the fake: files, folders, shortcuts, the
// registry, the log's lines, the scheduled deletion and every box.
#include "../../../installer/install_procedure.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_platform.h"

// The folder an installation for all users gets on the fake's usual Windows folder; every expected
// log line, shortcut target and registry value below is built from it.
static const std::string Folder = "C:\\Program Files\\Ranoslov";
// The removal log sits inside the install folder, so on a first installation it records itself as
// "F" + Log.
static const std::string Log = Folder + "\\REMOVE.DAT";
static const std::string Viewer = Folder + "\\" PRODUCT_VIEWER;
static const std::string Manual = Folder + "\\" PRODUCT_MANUAL;
static const std::string Page = Folder + "\\" PRODUCT_MANUAL_PAGE;
static const std::string Menu = std::string(AllUsersPrograms) + "\\Ranoslov";
// The blank before "Ranoslov" is part of the shortcut's file name and has to match it exactly.
static const std::string ViewerLink = Menu + "\\ Ranoslov.lnk";
static const std::string ManualLink = Menu + "\\Něco jako manuál.lnk";
static const std::string StartupLink = std::string(AllUsersStartup) + "\\Ranoslov.lnk";

static const char Caption[] = "Instalace programu Ranoslov";
// A ShownBox compares caption, text and its number field, so Question, Success and Warning differ
// even in that last field.
static const ShownBox Question = {Caption, "Chcete vytvořit zástupce programu Ranoslov ve složce „Po spuštění“?", 4};
static const ShownBox Success = {Caption, "Instalace úspěšně dokončena.", 0};
static const ShownBox Warning = {
    Caption, "Instalace dokončena – některé soubory či zástupce však bohužel nebylo možno nainstalovat.", 0x30};

// The lines of a first installation with Yes, in their order.
static std::vector<std::string> AllLines() {
  // Each line is one marker letter, "D" for a folder the run made and "F" for a file, followed
  // directly by the path. The install folder comes first, then its log, and the Startup shortcut
  // comes last.
  return {"D" + Folder,     "F" + Log,        "F" + Folder + "\\REMOVE.EXE",
          "F" + Viewer,     "F" + Manual,     "F" + Page,
          "D" + Menu,       "F" + ViewerLink, "F" + ManualLink,
          "F" + StartupLink};
}

// Joins lines as the log stores them, with each line ended by CR LF, the last included. For
// example, {"DA", "FB"} gives "DA\r\nFB\r\n", and an empty list gives "".
static std::string LinesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Works on a copy and erases only the first equal line, so a line listed twice keeps one copy. The
// line must be in the list.
static std::vector<std::string> Without(std::vector<std::string> lines, const std::string& line) {
  lines.erase(std::find(lines.begin(), lines.end(), line));
  return lines;
}

// Registry strings are compared with their ending zero byte, so "Ranoslov" (8 characters) is
// expected as 9 bytes; c_str() supplies the zero that size() + 1 takes in.
static std::string Zeroed(const std::string& text) { return std::string(text.c_str(), text.size() + 1); }

// Run is how most tests start an installation, and after each run it checks that the fake holds no
// open file or key. Tests that expect the program to end call InstallProcedure directly, because
// such runs leave files open.
class Install : public InstallerTest {
 protected:
  // By default the run is for all users and the Startup shortcut is not asked for beforehand, so
  // the question box is shown and the fake's answer decides.
  RunOutcome Run(InstallKind kind = ForAllUsers, bool startupAsked = false) {
    RunOutcome outcome = InstallProcedure(kind, startupAsked);
    EXPECT_EQ(Fake.openFiles, 0);
    EXPECT_EQ(Fake.openKeys, 0);
    return outcome;
  }
};

// With the fake's default answer the Startup shortcut is made, so the log holds all ten lines of
// AllLines.
TEST_F(Install, AFirstInstallationWithYesPlacesEverythingAndLogsTenLines) {
  EXPECT_EQ(Run(), RunCompleted);
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Success}));
  EXPECT_EQ(FileText(Log), LinesText(AllLines()));
  EXPECT_EQ(FileText(Folder + "\\REMOVE.EXE"), "installer");
  EXPECT_EQ(FileText(Viewer), "viewer");
  EXPECT_EQ(FileText(Manual), "manual");
  EXPECT_EQ(FileText(Page), "page");
  // The three product files are gone from where the run found them: they are moved, while
  // REMOVE.EXE is a copy of the running installer.
  EXPECT_FALSE(FileExists(PRODUCT_VIEWER));
  EXPECT_FALSE(FileExists(PRODUCT_MANUAL));
  EXPECT_FALSE(FileExists(PRODUCT_MANUAL_PAGE));
  EXPECT_EQ(Fake.shortcuts.size(), 3u);
  // The manual shortcut points at the page, not at the manual file. Each shortcut has arguments
  // set but empty, and has neither a description nor an icon.
  for (const auto& link :
       {std::make_pair(ViewerLink, Viewer), std::make_pair(ManualLink, Page), std::make_pair(StartupLink, Viewer)}) {
    EXPECT_EQ(Fake.shortcuts[link.first].target, link.second) << link.first;
    EXPECT_TRUE(Fake.shortcuts[link.first].hasArguments) << link.first;
    EXPECT_EQ(Fake.shortcuts[link.first].arguments, "") << link.first;
    EXPECT_FALSE(Fake.shortcuts[link.first].hasDescription || Fake.shortcuts[link.first].hasIcon) << link.first;
  }
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["DisplayName"].data, Zeroed("Ranoslov"));
  // Quoted, so that the system does not try "C:\Program.exe" first.
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["UninstallString"].data, Zeroed("\"" + Folder + "\\REMOVE.EXE\""));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["QuietUninstallString"].data, Zeroed("\"" + Folder + "\\REMOVE.EXE\" /S"));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["DisplayIcon"].data, Zeroed(Viewer));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["DisplayVersion"].data, Zeroed(VIEWER_VERSION));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["Publisher"].data, Zeroed("Ranoslov"));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["InstallLocation"].data, Zeroed(Folder));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["URLInfoAbout"].data,
            Zeroed("https://www.ranoslov.cz/download/hesla.php?prog=Ranoslov&year=" EDITION_YEAR));
  // Eight values are compared by content above; the count of eleven also covers the values left
  // unchecked here, such as EstimatedSize, which has its own test.
  EXPECT_EQ(Fake.machineKeys[UninstallKey].size(), 11u);
  // Only the running installer in the distribution folder is scheduled for deletion; the copy in
  // the install folder stays.
  EXPECT_EQ(Fake.scheduled, std::vector<std::string>{"D:\\Distribuce\\INSTALL.EXE"});
}

TEST_F(Install, WithNoThereIsNoStartupShortcutAndStillSuccess) {
  // 7 is the answer No. The run still ends with Success, and only the Startup line is dropped,
  // leaving nine lines.
  Fake.answers = {7};
  Run();
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Success}));
  EXPECT_EQ(FileText(Log), LinesText(Without(AllLines(), "F" + StartupLink)));
  EXPECT_FALSE(FileExists(StartupLink));
}

// Each counted step failing on its own: the warning at the end, every other
// step done and logged.
struct FailureCase {
  const char* name;
  // A plain function pointer, so each lambda in the cases must capture nothing; it changes the
  // fake before the run.
  void (*arrange)();
  // The lines a failed step leaves out of the log; each one must appear in AllLines.
  std::vector<std::string> missingLines;
};

class FailingSteps : public Install, public testing::WithParamInterface<FailureCase> {};

// The registry entry and the scheduled deletion still happen. A failed counted step only switches
// the last box to Warning and the outcome to RunCompletedPartly.
TEST_P(FailingSteps, LeadToTheWarningWithoutSkippingALaterStep) {
  GetParam().arrange();
  EXPECT_EQ(Run(), RunCompletedPartly);
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Warning}));
  std::vector<std::string> lines = AllLines();
  // Each missing line is removed on its own, so they may be listed in any order.
  for (const std::string& missing : GetParam().missingLines) lines = Without(lines, missing);
  EXPECT_EQ(FileText(Log), LinesText(lines));
  EXPECT_EQ(Fake.scheduled, std::vector<std::string>{"D:\\Distribuce\\INSTALL.EXE"});
  EXPECT_EQ(Fake.machineKeys[UninstallKey].size(), 11u);
}

// A missing menu folder, whether it cannot be made or its known folder is unknown, loses three
// lines: the folder's and both menu shortcuts'. A locked viewer destination keeps the original in
// place and loses only the viewer's line. The last argument names each case from its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSteps,
    testing::Values(
        FailureCase{"CopyOfTheLauncher",
                    [] { Fake.files.erase("D:\\Distribuce\\INSTALL.EXE"); },
                    {"F" + Folder + "\\REMOVE.EXE"}},
        FailureCase{"MoveOfTheViewer", [] { Fake.files.erase("D:\\Distribuce\\" PRODUCT_VIEWER); }, {"F" + Viewer}},
        FailureCase{"MoveOfTheManual", [] { Fake.locked.insert("D:\\Distribuce\\" PRODUCT_MANUAL); }, {"F" + Manual}},
        // An older package without the page: the shortcut still names it.
        FailureCase{"MoveOfThePage", [] { Fake.files.erase("D:\\Distribuce\\" PRODUCT_MANUAL_PAGE); }, {"F" + Page}},
        FailureCase{"ViewerShortcut", [] { Fake.locked.insert(ViewerLink); }, {"F" + ViewerLink}},
        FailureCase{"ManualShortcut", [] { Fake.locked.insert(ManualLink); }, {"F" + ManualLink}},
        FailureCase{"MenuFolder", [] { Fake.locked.insert(Menu); }, {"D" + Menu, "F" + ViewerLink, "F" + ManualLink}},
        FailureCase{"ProgramsFolderUnknown",
                    [] { Fake.knownFolders.erase(CommonProgramsFolder); },
                    {"D" + Menu, "F" + ViewerLink, "F" + ManualLink}},
        FailureCase{"StartupFolderUnknown", [] { Fake.knownFolders.erase(CommonStartupFolder); }, {"F" + StartupLink}},
        // The original stays where its copy could not be made.
        FailureCase{"CopyOfTheViewer", [] { Fake.locked.insert(Viewer); }, {"F" + Viewer}},
        FailureCase{"StartupShortcut", [] { Fake.locked.insert(StartupLink); }, {"F" + StartupLink}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The failed move drops the viewer's log line, but both shortcuts to it are still made and point
// at its place in the install folder.
TEST_F(Install, AMissingViewerStillGetsItsShortcuts) {
  Fake.files.erase("D:\\Distribuce\\" PRODUCT_VIEWER);
  Run();
  EXPECT_EQ(Fake.shortcuts[ViewerLink].target, Viewer);
  EXPECT_EQ(Fake.shortcuts[StartupLink].target, Viewer);
}

// Writing the registry entry is not a counted step: when it is refused nothing is stored and the
// box stays Success.
TEST_F(Install, AFailedRegistryEntryDoesNotChangeTheFinalMessage) {
  Fake.machineKeysRefused = true;
  Run();
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Success}));
  EXPECT_TRUE(Fake.machineKeys.empty());
}

TEST_F(Install, AFailedDeletionScheduleDoesNotChangeTheFinalMessage) {
  // A failing delayed move with an error code is likewise not counted, so Success is still shown.
  Fake.delayedMoveWorks = false;
  Fake.delayedMoveError = 5;
  Run();
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Success}));
}

// Making the install folder is the one step that stops the run. Without "C:\Program Files" it
// shows only the error box, with no question, and returns RunNotDone. No file is moved, nothing is
// registered and no menu folder is made.
TEST_F(Install, AFolderThatCannotBeMadeShowsOnlyTheErrorAndDoesNothingElse) {
  Fake.folders.erase("C:\\Program Files");
  EXPECT_EQ(Run(), RunNotDone);
  EXPECT_EQ(Fake.boxes,
            (std::vector<ShownBox>{{Caption, "CHYBA! Nelze vytvořit složku C:\\Program Files\\Ranoslov!", 0x10}}));
  EXPECT_TRUE(Fake.machineKeys.empty());
  EXPECT_TRUE(Fake.scheduled.empty());
  EXPECT_TRUE(Fake.shortcuts.empty());
  EXPECT_TRUE(FileExists(PRODUCT_VIEWER));
  EXPECT_FALSE(FolderExists(Menu));
}

TEST_F(Install, AnExistingFolderIsNotRecordedAndItsLogIsContinued) {
  // Without a log the folder and the log go unrecorded ...
  Fake.folders.insert(Folder);
  Run();
  // Only the folder's and the log's lines are missing; the lines from REMOVE.EXE on match a first
  // installation.
  std::vector<std::string> lines = Without(Without(AllLines(), "D" + Folder), "F" + Log);
  EXPECT_EQ(FileText(Log), LinesText(lines));
  EXPECT_EQ(Fake.boxes.back(), Success);
  // ... and with one, a later run appends its lines.
  ResetFake();
  Fake.folders.insert(Folder);
  // An existing log keeps its content, and the new lines are appended after it without the
  // folder's or the log's line.
  Fake.files[Log] = "DC:\\Jiné\r\n";
  Run();
  EXPECT_EQ(FileText(Log), "DC:\\Jiné\r\n" + LinesText(lines));
}

TEST_F(Install, TwiceFromTheSameFolderWarnsAndAppendsTheSecondRunsLines) {
  Run();
  // Only the boxes are cleared, so the second run sees the first run's files and folders.
  Fake.boxes.clear();
  Run();
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Warning}));
  std::vector<std::string> second = {"F" + Folder + "\\REMOVE.EXE", "F" + ViewerLink, "F" + ManualLink,
                                     "F" + StartupLink};
  EXPECT_EQ(FileText(Log), LinesText(AllLines()) + LinesText(second));
  EXPECT_EQ(FileText(Viewer), "viewer");
}

// Program Files goes on the drive of the Windows folder: "E:\Win\Sys" and the bare root "E:\" both
// give "E:\Program Files\Ranoslov".
TEST_F(Install, TheFolderIsOnTheDriveOfTheWindowsDirectory) {
  struct {
    std::string windows, folder;
  } cases[] = {{"C:\\WINDOWS", "C:\\Program Files\\Ranoslov"},
               {"E:\\Win\\Sys", "E:\\Program Files\\Ranoslov"},
               {"E:\\", "E:\\Program Files\\Ranoslov"}};
  for (const auto& one : cases) {
    ResetFake();
    Fake.windowsFolder = one.windows;
    // These folders exist beforehand, so on E: only the install folder itself has to be made.
    Fake.folders.insert({"E:", "E:\\Program Files", "D:\\Distribuce\\Program Files"});
    Run();
    EXPECT_EQ(Fake.machineKeys[UninstallKey]["UninstallString"].data, Zeroed("\"" + one.folder + "\\REMOVE.EXE\""))
        << one.windows;
    EXPECT_TRUE(FolderExists(one.folder)) << one.windows;
    EXPECT_EQ(Fake.boxes.back(), Success) << one.windows;
  }
}

// "X" has no drive, so the folder path is empty: the error box shows nothing between "složku " and
// "!". No relative "Program Files" is made under the distribution folder.
TEST_F(Install, AWindowsFolderWithoutADriveGivesNoFolderAndOnlyTheError) {
  Fake.windowsFolder = "X";
  Run();
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{{Caption, "CHYBA! Nelze vytvořit složku !", 0x10}}));
  EXPECT_FALSE(FolderExists("D:\\Distribuce\\Program Files"));
  EXPECT_TRUE(Fake.machineKeys.empty());
  EXPECT_TRUE(FileExists(PRODUCT_VIEWER));
}

// A failed log write ends the program at once with a ProgramEnded throw and exit code
// RunCompletedPartly. InstallProcedure is called directly because files stay open.
TEST_F(Install, AFailedLogWriteEndsTheProgramAtOnce) {
  Fake.writesLeft = 5;  // the folder, the log, REMOVE.EXE and its line, the viewer; the viewer's line fails
  try {
    InstallProcedure(ForAllUsers, false);
    ADD_FAILURE() << "the program did not end";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, RunCompletedPartly);
  }
  // Only the error box appears: the failure comes before the Startup question would be asked.
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{{Caption, "CHYBA! Nelze zapsat do souboru " + Log + "!", 0x10}}));
  EXPECT_EQ(FileText(Log), LinesText({"D" + Folder, "F" + Log, "F" + Folder + "\\REMOVE.EXE"}));
  // Nothing after the failed line: the manual stays, no shortcut, no
  // scheduled deletion.
  EXPECT_TRUE(FileExists(PRODUCT_MANUAL));
  EXPECT_TRUE(Fake.shortcuts.empty());
  EXPECT_TRUE(Fake.scheduled.empty());
  // The log is closed; the files held open close with the program.
  EXPECT_EQ(Fake.openFiles, 4);
}

// The log is closed after the question and before the deletion is scheduled; when that close
// fails, the program ends and nothing is scheduled.
TEST_F(Install, AFailedCloseEndsTheProgramBeforeTheDeletionIsScheduled) {
  Fake.closeFails = true;
  EXPECT_THROW(InstallProcedure(ForAllUsers, false), ProgramEnded);
  EXPECT_EQ(Fake.boxes,
            (std::vector<ShownBox>{Question, {Caption, "CHYBA! Nelze zapsat do souboru " + Log + "!", 0x10}}));
  EXPECT_TRUE(Fake.scheduled.empty());
}

// Each kind of installation in its own places, and nothing in the other's.
struct KindCase {
  const char* name;
  InstallKind kind;
  // The install folder, plus the Start menu and Startup folders this kind uses.
  std::string folder, programs, startup;
  // True when the uninstall entry goes under the machine keys, false for the user keys.
  bool machineEntry;
};

class Kinds : public Install, public testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, PutEverythingInTheirOwnPlaces) {
  const KindCase& kind = GetParam();
  Run(kind.kind);
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{Question, Success}));
  std::string menu = kind.programs + "\\Ranoslov";
  std::string viewer = kind.folder + "\\" PRODUCT_VIEWER, manual = kind.folder + "\\" PRODUCT_MANUAL;
  EXPECT_EQ(FileText(kind.folder + "\\REMOVE.DAT"),
            LinesText({"D" + kind.folder, "F" + kind.folder + "\\REMOVE.DAT", "F" + kind.folder + "\\REMOVE.EXE",
                       "F" + viewer, "F" + manual, "F" + kind.folder + "\\" PRODUCT_MANUAL_PAGE, "D" + menu,
                       "F" + menu + "\\ Ranoslov.lnk", "F" + menu + "\\Něco jako manuál.lnk",
                       "F" + kind.startup + "\\Ranoslov.lnk"}));
  EXPECT_EQ(FileText(viewer), "viewer");
  EXPECT_EQ(Fake.shortcuts[kind.startup + "\\Ranoslov.lnk"].target, viewer);
  // The entry must be in this kind's key store, and the other store must stay empty.
  auto& entries = kind.machineEntry ? Fake.machineKeys : Fake.userKeys;
  auto& others = kind.machineEntry ? Fake.userKeys : Fake.machineKeys;
  EXPECT_EQ(entries[UninstallKey]["UninstallString"].data, Zeroed("\"" + kind.folder + "\\REMOVE.EXE\""));
  EXPECT_TRUE(others.empty());
  // Nothing in the other kind's folders.
  for (const std::string& folder : {std::string(AllUsersPrograms), std::string(AllUsersStartup),
                                    std::string(ProgramsFolder), std::string(StartupFolder)}) {
    if (folder == kind.programs || folder == kind.startup) continue;
    // rfind with position 0 is a starts-with test: no file may lie under another kind's menu or
    // Startup folder.
    for (const auto& file : Fake.files) EXPECT_NE(file.first.rfind(folder + "\\", 0), 0u) << file.first;
    // Only made folders whose name starts with "R" under another kind's folder are rejected, which
    // catches a stray "Ranoslov" menu folder.
    for (const auto& made : Fake.folders) EXPECT_NE(made.rfind(folder + "\\R", 0), 0u) << made;
  }
}

// The current user's kind installs under UserProgramFiles and registers under the user keys.
INSTANTIATE_TEST_SUITE_P(Cases, Kinds,
                         testing::Values(KindCase{"ForAllUsers", ForAllUsers, "C:\\Program Files\\Ranoslov",
                                                  AllUsersPrograms, AllUsersStartup, true},
                                         KindCase{"ForCurrentUser", ForCurrentUser,
                                                  std::string(UserProgramFiles) + "\\Ranoslov", ProgramsFolder,
                                                  StartupFolder, false}),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(Install, ForTheCurrentUserWithoutAProgramFolderShowsOnlyTheError) {
  // Without the user's program-files folder the install folder is empty, so the run stops with the
  // error box showing an empty path.
  Fake.knownFolders.erase(UserProgramFilesFolder);
  Run(ForCurrentUser);
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{{Caption, "CHYBA! Nelze vytvořit složku !", 0x10}}));
  EXPECT_TRUE(Fake.userKeys.empty());
  EXPECT_TRUE(FileExists(PRODUCT_VIEWER));
}

TEST_F(Install, CopiesWhatItOpenedAtItsStartThoughAnotherProgramTriesToSwapIt) {
  // When the log appears, another program of the user's tries to put its own
  // files in the place of the installer, the viewer and the manual.
  std::vector<bool> swapped;
  // The hook fires when the fake makes a file, and it acts only when the log appears.
  // ReplaceAsOtherProgram reports whether the swap succeeded, and the run's open sources must
  // refuse all four swaps.
  Fake.onFileMade = [&swapped](const std::string& path) {
    if (path != Log) return;
    for (const char* name : {"INSTALL.EXE", PRODUCT_VIEWER, PRODUCT_MANUAL, PRODUCT_MANUAL_PAGE})
      swapped.push_back(ReplaceAsOtherProgram(std::string("D:\\Distribuce\\") + name, "foreign"));
  };
  Run();
  EXPECT_EQ(swapped, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(FileText(Folder + "\\REMOVE.EXE"), "installer");
  EXPECT_EQ(FileText(Viewer), "viewer");
  EXPECT_EQ(FileText(Manual), "manual");
  EXPECT_EQ(FileText(Page), "page");
  // The originals of the moved files went only after their copies.
  EXPECT_EQ(Fake.removed,
            (std::vector<std::string>{"F D:\\Distribuce\\" PRODUCT_VIEWER, "F D:\\Distribuce\\" PRODUCT_MANUAL,
                                      "F D:\\Distribuce\\" PRODUCT_MANUAL_PAGE}));
  // After the run the fake holds no file open for the procedure.
  EXPECT_TRUE(Fake.held.empty());
}

// A silent run shows no box; the Startup shortcut is made only when asked
// for; the outcome is its exit code.
TEST_F(Install, SilentlyShowsNoBoxAndAsksNothing) {
  struct {
    bool startupAsked;
    void (*arrange)();
    RunOutcome outcome;
    bool startupLink;
  } cases[] = {{false, [] {}, RunCompleted, false},
               {true, [] {}, RunCompleted, true},
               {false, [] { Fake.files.erase("D:\\Distribuce\\" PRODUCT_VIEWER); }, RunCompletedPartly, false},
               {true, [] { Fake.folders.erase("C:\\Program Files"); }, RunNotDone, false}};
  for (const auto& one : cases) {
    ResetFake();
    // Silence is set again after each reset. A missing viewer gives exit code RunCompletedPartly,
    // and a folder that cannot be made gives RunNotDone, with even its error box hidden.
    SetSilentRun(true);
    one.arrange();
    EXPECT_EQ(Run(ForAllUsers, one.startupAsked), one.outcome);
    EXPECT_TRUE(Fake.boxes.empty());
    EXPECT_EQ(FileExists(StartupLink), one.startupLink);
  }
}

TEST_F(Install, AskedForTheStartupShortcutMakesItWithoutTheQuestion) {
  // When the shortcut is asked for, the question is skipped: only Success is shown, and all ten
  // lines are logged.
  EXPECT_EQ(Run(ForAllUsers, true), RunCompleted);
  EXPECT_EQ(Fake.boxes, std::vector<ShownBox>{Success});
  EXPECT_EQ(FileText(Log), LinesText(AllLines()));
}

// The installed files' size in KiB begun, the folder's whole, earlier
// editions' files with it.
TEST_F(Install, TheEntryTellsTheSizeOfTheFolderInKiB) {
  struct {
    size_t viewerBytes;
    size_t earlierBytes;
  } cases[] = {{10, 0}, {300000, 0}, {300000, 2048}};
  for (const auto& one : cases) {
    ResetFake();
    Fake.files["D:\\Distribuce\\" PRODUCT_VIEWER] = std::string(one.viewerBytes, 'v');
    if (one.earlierBytes) {
      Fake.folders.insert(Folder);
      Fake.files[Folder + "\\RS7.EXE"] = std::string(one.earlierBytes, 'e');
    }
    Run();
    uint32_t kib = 0;
    // EstimatedSize is read as four bytes in the host's byte order.
    memcpy(&kib, Fake.machineKeys[UninstallKey]["EstimatedSize"].data.data(), sizeof kib);
    size_t bytes = 0;
    for (const auto& file : Fake.files)
      if (file.first.rfind(Folder + "\\", 0) == 0) bytes += file.second.size();
    // The size in KiB is rounded up: 1025 bytes give (1025 + 1023) / 1024 = 2.
    EXPECT_EQ(kib, (bytes + 1023) / 1024) << one.viewerBytes;
    // A lower bound showing the earlier file is counted: (300000 + 2048) / 1024 = 294.
    EXPECT_GE(kib, (one.viewerBytes + one.earlierBytes) / 1024) << one.viewerBytes;
  }
}
