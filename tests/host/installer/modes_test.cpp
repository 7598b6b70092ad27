// The mode chosen from the first parameter and the switches after it, and a
// whole run's exit code.
#include <gtest/gtest.h>

#include <string>

#include "../../../installer/modes.h"
#include "fake_platform.h"

struct ModeCase {
  std::string commandLine;
  InstallMode mode;
  // The expected switches are listed in the order the test builds them: u, s, t, e.
  std::string switches = "";  // "u" current user, "s" silent, "t" startup, "e" restarted elevated
};

class ModeChoice : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoice, LooksAtTheFirstParameterExactly) {
  // Passes the installed REMOVE.EXE with a log beside it, so a command line without an exact mode
  // word gives the launcher.
  InstallRequest request =
      ReadInstallRequest(GetParam().commandLine.c_str(), "C:\\Program Files\\Ranoslov\\REMOVE.EXE", true);
  EXPECT_EQ(request.mode, GetParam().mode) << GetParam().commandLine;
  std::string switches = std::string(request.currentUser ? "u" : "") + (request.silent ? "s" : "") +
                         (request.startup ? "t" : "") + (request.restartedElevated ? "e" : "");
  EXPECT_EQ(switches, GetParam().switches) << GetParam().commandLine;
}

// The first parameter after the program must be exactly "/INSTALL" or "/REMOVE", matched with
// case, though it may be quoted in double or single quotes. Any parameters after it are only
// looked at for switches. "/CURRENTUSER" is also matched with case and counts only after the mode
// word; placed first, it makes the run a launcher.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModeChoice,
    testing::Values(
        ModeCase{"INSTALL.EXE /INSTALL", InstallProcedureMode},
        ModeCase{"INSTALL.EXE /INSTALL /REMOVE x", InstallProcedureMode},
        ModeCase{"INSTALL.EXE \"/INSTALL\"", InstallProcedureMode},
        ModeCase{"INSTALL.EXE '/INSTALL'", InstallProcedureMode},
        ModeCase{"\"C:\\Program Files\\Ranoslov\\REMOVE.EXE\" \t/INSTALL", InstallProcedureMode},
        ModeCase{"\"C:\\TEMP\\~REMOVE.TMP\" /REMOVE", UninstallWorkerMode},
        ModeCase{"~REMOVE.TMP /REMOVE /INSTALL", UninstallWorkerMode},
        // The current user's kind, asked for after the mode's word.
        ModeCase{"INSTALL.EXE /INSTALL /CURRENTUSER", InstallProcedureMode, "u"},
        ModeCase{"INSTALL.EXE /INSTALL x \"/CURRENTUSER\"", InstallProcedureMode, "u"},
        ModeCase{"INSTALL.EXE /INSTALL /currentuser", InstallProcedureMode},
        ModeCase{"\"C:\\TEMP\\~REMOVE.TMP\" /REMOVE /CURRENTUSER", UninstallWorkerMode, "u"},
        ModeCase{"INSTALL.EXE /CURRENTUSER /INSTALL", UninstallLauncherMode},
        // Everything else is the launcher.
        ModeCase{"REMOVE.EXE", UninstallLauncherMode}, ModeCase{"", UninstallLauncherMode},
        ModeCase{"INSTALL.EXE /install", UninstallLauncherMode}, ModeCase{"INSTALL.EXE /Remove", UninstallLauncherMode},
        ModeCase{"INSTALL.EXE /INSTALLX", UninstallLauncherMode},
        ModeCase{"INSTALL.EXE /INSTAL", UninstallLauncherMode}, ModeCase{"INSTALL.EXE INSTALL", UninstallLauncherMode},
        ModeCase{"INSTALL.EXE \"/INSTALL \"", UninstallLauncherMode},
        ModeCase{"INSTALL.EXE x /INSTALL", UninstallLauncherMode}, ModeCase{"INSTALL.EXE \"\"", UninstallLauncherMode},
        // An unquoted path with a blank shifts the parameters.
        ModeCase{"C:\\TEMP DIR\\~REMOVE.TMP /REMOVE", UninstallLauncherMode}));

// Without any parameter: the installed launcher removes, any other copy of
// the program installs.
TEST(NoParameter, InstallsUnlessTheProgramIsAnInstalledLauncher) {
  struct {
    const char* program;
    bool logBeside;
    // The mode expected for this program path, with or without a log beside it.
    InstallMode mode;
  } cases[] = {{"D:\\Stažené\\Ranoslov\\INSTALL.EXE", false, InstallProcedureMode},
               {"D:\\Stažené\\Ranoslov\\INSTALL.EXE", true, UninstallLauncherMode},
               {"C:\\Program Files\\Ranoslov\\REMOVE.EXE", true, UninstallLauncherMode},
               {"C:\\Program Files\\Ranoslov\\REMOVE.EXE", false, UninstallLauncherMode},
               {"C:\\Program Files\\Ranoslov\\remove.exe", false, UninstallLauncherMode}};
  // The command line is only the quoted program, so there is no parameter. A copy elsewhere
  // installs unless a log lies beside it. REMOVE.EXE in the install folder, in any letter case,
  // removes even without a log.
  for (const auto& one : cases) {
    std::string line = std::string("\"") + one.program + "\"";
    EXPECT_EQ(ReadInstallRequest(line.c_str(), one.program, one.logBeside).mode, one.mode)
        << one.program << (one.logBeside ? " with a log" : "");
  }
}

class Modes : public InstallerTest {};

TEST_F(Modes, NoParameterBesideALogAsksWhetherToRemoveTheProduct) {
  Fake.commandLine = "D:\\Distribuce\\INSTALL.EXE";
  // An empty INSTALL.DAT beside INSTALL.EXE counts as the log, so the run asks whether to remove
  // the product.
  Fake.files["D:\\Distribuce\\INSTALL.DAT"] = "";
  Fake.answers = {7};  // No
  RunInstaller();
  EXPECT_EQ(
      Fake.boxes,
      (std::vector<ShownBox>{{"Odinstalace programu Ranoslov", "Opravdu chcete odstranit program Ranoslov?", 0x24}}));
}

TEST_F(Modes, RemoveRunsTheWorker) {
  Fake.commandLine = "\"C:\\TEMP\\~REMOVE.TMP\" /REMOVE";
  Fake.programPath = "C:\\TEMP\\~REMOVE.TMP";
  // With an empty ~REMOVE.DAT beside it, the worker has nothing to remove, reports success and
  // exits with 0.
  Fake.files["C:\\TEMP\\~REMOVE.DAT"] = "";
  EXPECT_EQ(RunInstaller(), 0);
  EXPECT_EQ(Fake.boxes,
            (std::vector<ShownBox>{{"Odinstalace programu Ranoslov", "Odinstalace úspěšně dokončena.", 0}}));
}

TEST_F(Modes, InstallRunsTheInstallProcedureAndEndsWithItsOutcome) {
  Fake.commandLine = "INSTALL.EXE /INSTALL";
  // The install procedure's outcome becomes the exit code: 0 for a completed run.
  EXPECT_EQ(RunInstaller(), 0);
  ASSERT_FALSE(Fake.boxes.empty());
  EXPECT_EQ(Fake.boxes.back(), (ShownBox{"Instalace programu Ranoslov", "Instalace úspěšně dokončena.", 0}));
  // Silently, in a folder without the viewer: no box, exit code 1.
  ResetFake();
  Fake.commandLine = "INSTALL.EXE /INSTALL /S";
  Fake.files.erase("D:\\Distribuce\\" VIEWER_NAME ".EXE");
  // A silent run without the viewer completes partly, which gives exit code 1 and shows no box.
  EXPECT_EQ(RunInstaller(), 1);
  EXPECT_TRUE(Fake.boxes.empty());
}

// The kind of installation: asked for, or given by the rights the installer
// runs with.
TEST_F(Modes, InstallChoosesItsKindByTheSwitchAndTheRights) {
  struct {
    const char* commandLine;
    bool elevated;
    bool forAllUsers;
  } cases[] = {{"INSTALL.EXE /INSTALL", true, true},
               {"INSTALL.EXE", true, true},
               {"INSTALL.EXE /INSTALL /CURRENTUSER", true, false},
               {"INSTALL.EXE /INSTALL", false, false},
               {"INSTALL.EXE", false, false},
               {"INSTALL.EXE /INSTALL /CURRENTUSER", false, false}};
  for (const auto& one : cases) {
    ResetFake();
    Fake.commandLine = one.commandLine;
    Fake.elevated = one.elevated;
    Fake.answers = {7};  // No Startup shortcut
    // Only elevated runs install for all users, unless /CURRENTUSER asks otherwise. Without
    // elevation the run installs for the current user even without the switch, both with
    // "/INSTALL" and with no parameter.
    RunInstaller();
    EXPECT_EQ(Fake.machineKeys.count(UninstallKey), one.forAllUsers ? 1u : 0u) << one.commandLine << one.elevated;
    EXPECT_EQ(Fake.userKeys.count(UninstallKey), one.forAllUsers ? 0u : 1u) << one.commandLine << one.elevated;
    EXPECT_EQ(FolderExists("C:\\Program Files\\Ranoslov"), one.forAllUsers) << one.commandLine << one.elevated;
    EXPECT_EQ(FolderExists(std::string(UserProgramFiles) + "\\Ranoslov"), !one.forAllUsers)
        << one.commandLine << one.elevated;
  }
}
