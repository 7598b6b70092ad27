// Logged shortcuts, the Uninstall entry and the shell folders.
#include "../../../installer/shell_integration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../installer/removal_log.h"
#include "fake_platform.h"

// The registry value names in the order the fake saw them written.
typedef std::vector<std::string> Calls;

class Shortcuts : public InstallerTest {};

TEST_F(Shortcuts, TheLoggedFormSetsEmptyArgumentsAndRecordsASavedShortcut) {
  // The first shortcut is saved and logged with F; the one in a missing folder fails, and with
  // saveResult 1 the save counts as failed, so the log holds one line only.
  Fake.folders.insert("C:\\Program Files\\Ranoslov");
  ASSERT_TRUE(OpenRemovalLog("C:\\Program Files\\Ranoslov\\REMOVE.DAT", true));
  std::string link = std::string(ProgramsFolder) + "\\Něco jako manuál.lnk";
  EXPECT_TRUE(CreateShortcutLogged(link.c_str(), "C:\\Program Files\\Ranoslov\\M.RTF", nullptr));
  EXPECT_FALSE(CreateShortcutLogged("C:\\Chybí\\x.lnk", "C:\\b.exe", nullptr));
  Fake.saveResult = 1;  // S_FALSE is not success here
  EXPECT_FALSE(CreateShortcutLogged("C:\\y.lnk", "C:\\b.exe", "a"));
  CloseRemovalLog();
  EXPECT_EQ(FileText("C:\\Program Files\\Ranoslov\\REMOVE.DAT"), "F" + link + "\r\n");
  ASSERT_EQ(Fake.shortcuts.count(link), 1u);
  EXPECT_EQ(Fake.shortcuts[link].target, "C:\\Program Files\\Ranoslov\\M.RTF");
  // A null argument becomes an empty argument text that is still set, while description and icon
  // are left unset.
  EXPECT_TRUE(Fake.shortcuts[link].hasArguments);
  EXPECT_EQ(Fake.shortcuts[link].arguments, "");
  EXPECT_FALSE(Fake.shortcuts[link].hasDescription || Fake.shortcuts[link].hasIcon);
  // What another caller gives is passed on as it is.
  Fake.saveResult = ResultOk;
  EXPECT_TRUE(CreateShortcutLogged("C:\\z.lnk", "C:\\b.exe", "-x"));
  EXPECT_EQ(Fake.shortcuts["C:\\z.lnk"].arguments, "-x");
}

class UninstallKeys : public InstallerTest {
 protected:
  // Every test of this fixture, and of ShellFolders which derives from it, must close every
  // registry key it opened.
  void TearDown() override {
    EXPECT_EQ(Fake.openKeys, 0);
    InstallerTest::TearDown();
  }
};

// Keeps the terminating zero byte, since registry text data is compared with it included.
static std::string Zeroed(const std::string& text) { return std::string(text.c_str(), text.size() + 1); }
// The number 1 as four little-endian bytes, the form of NoModify and NoRepair.
static const std::string One("\1\0\0\0", 4);

// An entry whose texts are all `text`, but for the display name and command.
static UninstallEntry EntryOf(const char* name, const char* command, const char* text = "t") {
  // The first two fields take the name and command; the other six all take text.
  return UninstallEntry{name, command, text, text, text, text, text, text};
}

// NoModify and NoRepair are written as 1 though the entry has no field for them; 312 is 0x138,
// stored as the bytes 38 01 00 00.
TEST_F(UninstallKeys, HoldTheValuesInOrderUnderHKLM) {
  UninstallEntry entry = {"Ranoslov",
                          "\"C:\\Program Files\\Ranoslov\\REMOVE.EXE\"",
                          "\"C:\\Program Files\\Ranoslov\\REMOVE.EXE\" /S",
                          "C:\\Program Files\\Ranoslov\\RS26.EXE",
                          "2.0",
                          "Ranoslov",
                          "C:\\Program Files\\Ranoslov",
                          "https://www.ranoslov.cz/download/hesla.php?prog=Ranoslov&year=2026"};
  EXPECT_TRUE(RegisterUninstall(MachineRoot, "Ranoslov", entry));
  EXPECT_TRUE(RegisterInstalledSize(MachineRoot, "Ranoslov", 312));
  EXPECT_EQ(Fake.valuesWritten,
            (Calls{"DisplayName", "UninstallString", "NoModify", "NoRepair", "QuietUninstallString", "DisplayIcon",
                   "DisplayVersion", "Publisher", "InstallLocation", "URLInfoAbout", "EstimatedSize"}));
  EXPECT_EQ(Fake.machineKeys[UninstallKey],
            (RegistryValues{{"DisplayName", {RegistryText, Zeroed("Ranoslov")}},
                            {"UninstallString", {RegistryText, Zeroed(entry.uninstallCommand)}},
                            {"NoModify", {RegistryNumber, One}},
                            {"NoRepair", {RegistryNumber, One}},
                            {"QuietUninstallString", {RegistryText, Zeroed(entry.quietUninstallCommand)}},
                            {"DisplayIcon", {RegistryText, Zeroed(entry.displayIcon)}},
                            {"DisplayVersion", {RegistryText, Zeroed("2.0")}},
                            {"Publisher", {RegistryText, Zeroed("Ranoslov")}},
                            {"InstallLocation", {RegistryText, Zeroed(entry.installLocation)}},
                            {"URLInfoAbout", {RegistryText, Zeroed(entry.aboutAddress)}},
                            {"EstimatedSize", {RegistryNumber, std::string("\x38\x01\0\0", 4)}}}));
}

TEST_F(UninstallKeys, ASecondRegistrationOverwritesTheValues) {
  EXPECT_TRUE(RegisterUninstall(MachineRoot, "Ranoslov", EntryOf("Starý", "old", "1.13")));
  // The second registration writes into the same key, so there is still one key and it holds the
  // new texts.
  EXPECT_TRUE(RegisterUninstall(MachineRoot, "Ranoslov", EntryOf("Nový – Žluťoučký", "new", "2.0")));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["DisplayName"].data, Zeroed("Nový – Žluťoučký"));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["UninstallString"].data, Zeroed("new"));
  EXPECT_EQ(Fake.machineKeys[UninstallKey]["DisplayVersion"].data, Zeroed("2.0"));
  EXPECT_EQ(Fake.machineKeys.size(), 1u);
}

TEST_F(UninstallKeys, TextsAreCutAt254CharactersSoThatTheirZeroFits) {
  std::string text254(254, 'n'), text255(255, 'n'), text400(400, 'n');
  for (const std::string& text : {text254, text255, text400}) {
    // Texts of 254, 255 and 400 characters all end as 254 characters and a zero, 255 bytes.
    EXPECT_TRUE(RegisterUninstall(MachineRoot, "R", EntryOf(text.c_str(), text.c_str(), text.c_str())));
    std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\R";
    EXPECT_EQ(Fake.machineKeys[key]["DisplayName"].data, Zeroed(text254)) << text.size();
    EXPECT_EQ(Fake.machineKeys[key]["URLInfoAbout"].data, Zeroed(text254)) << text.size();
  }
}

TEST_F(UninstallKeys, StopAtTheFirstFailedValueKeepingThoseBefore) {
  // Each pass lets the given number of value writes succeed; the registration writes ten values,
  // so every pass fails, and the key keeps exactly the values written before the failure.
  for (size_t writes = 0; writes < 10; ++writes) {
    ResetFake();
    Fake.valueWritesLeft = writes;
    EXPECT_FALSE(RegisterUninstall(MachineRoot, "Ranoslov", EntryOf("Ranoslov", "x"))) << writes;
    EXPECT_EQ(Fake.machineKeys[UninstallKey].size(), writes);
    EXPECT_EQ(Fake.openKeys, 0);
  }
}

TEST_F(UninstallKeys, FailWithoutTheRightToWriteUnderHKLM) {
  // With the machine keys refused both calls return false before writing any value.
  Fake.machineKeysRefused = true;
  EXPECT_FALSE(RegisterUninstall(MachineRoot, "Ranoslov", EntryOf("Ranoslov", "x")));
  EXPECT_FALSE(RegisterInstalledSize(MachineRoot, "Ranoslov", 1));
  EXPECT_TRUE(Fake.valuesWritten.empty());
}

TEST_F(UninstallKeys, GoUnderTheRootAsked) {
  // A user without administrator rights may write under HKCU.
  Fake.machineKeysRefused = true;
  EXPECT_TRUE(RegisterUninstall(UserRoot, "Ranoslov", EntryOf("Ranoslov", "x")));
  EXPECT_EQ(Fake.userKeys[UninstallKey]["UninstallString"].data, Zeroed("x"));
  EXPECT_TRUE(Fake.machineKeys.empty());
  // A machine key of the same name is planted to show that unregistering under UserRoot deletes
  // the user's key only.
  Fake.machineKeys[UninstallKey] = {};
  EXPECT_TRUE(UnregisterUninstall(UserRoot, "Ranoslov"));
  EXPECT_TRUE(Fake.userKeys.empty());
  EXPECT_EQ(Fake.machineKeys.size(), 1u);
}

TEST_F(UninstallKeys, UnregisteringDeletesTheKeyOnceAndOnlyIt) {
  Fake.machineKeys["Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Jiný"] = {};
  EXPECT_TRUE(RegisterUninstall(MachineRoot, "Ranoslov", EntryOf("Ranoslov", "x")));
  EXPECT_TRUE(UnregisterUninstall(MachineRoot, "Ranoslov"));
  // The key is gone after the first call, so the second returns false, and the unrelated key
  // remains.
  EXPECT_FALSE(UnregisterUninstall(MachineRoot, "Ranoslov"));
  EXPECT_EQ(Fake.machineKeys.size(), 1u);
}

class ShellFolders : public UninstallKeys {
 protected:
  std::string Folder(ShellFolder folder) {
    ShortText path;
    ShellFolderPath(folder, path);
    return path.bytes;
  }
  std::string Subfolder(ShellFolder folder, const char* subfolder) {
    ShortText path;
    ShellSubfolderPath(folder, subfolder, path);
    return path.bytes;
  }
};

TEST_F(ShellFolders, AreTheKnownFoldersWithABackslash) {
  EXPECT_EQ(Folder(CommonProgramsFolder), std::string(AllUsersPrograms) + "\\");
  EXPECT_EQ(Folder(UserStartupFolder), std::string(StartupFolder) + "\\");
}

// Erasing the known folder gives empty text; a 254-character path plus its backslash is 255 and
// fits, a 255-character one would need 256 and gives empty text.
TEST_F(ShellFolders, WhatTheSystemDoesNotNameGivesAnEmptyText) {
  Fake.knownFolders.erase(CommonStartupFolder);
  EXPECT_EQ(Folder(CommonStartupFolder), "");
  std::string path254 = "C:\\" + std::string(251, 'p');
  Fake.knownFolders[CommonProgramsFolder] = path254;
  EXPECT_EQ(Folder(CommonProgramsFolder), path254 + "\\");
  Fake.knownFolders[CommonProgramsFolder] = path254 + "p";  // with its "\" beyond 255 characters
  EXPECT_EQ(Folder(CommonProgramsFolder), "");
}

// A folder that is no plain local path counts as none: what was made in it
// could not be removed again.
TEST_F(ShellFolders, NoPlainLocalPathGivesAnEmptyText) {
  for (const char* path :
       {"C:/Users/Jan/Programy", "\\\\server\\profiles\\Jan\\Programy", "Programy", "C:\\a\\..\\b"}) {
    Fake.knownFolders[UserProgramsFolder] = path;
    EXPECT_EQ(Folder(UserProgramsFolder), "") << path;
  }
}

TEST_F(ShellFolders, AMissingSubfolderIsMadeAndLogged) {
  // The made subfolder is logged once with D; asking again, or for a name that exists as a file,
  // gives its path with a backslash and writes nothing.
  Fake.folders.insert("C:\\Program Files\\Ranoslov");
  ASSERT_TRUE(OpenRemovalLog("C:\\Program Files\\Ranoslov\\REMOVE.DAT", true));
  std::string subfolder = std::string(AllUsersPrograms) + "\\Ranoslov";
  EXPECT_EQ(Subfolder(CommonProgramsFolder, "Ranoslov"), subfolder + "\\");
  EXPECT_TRUE(FolderExists(subfolder));
  // Present now: given again, not logged again.
  EXPECT_EQ(Subfolder(CommonProgramsFolder, "Ranoslov"), subfolder + "\\");
  // A file of that name counts as present.
  Fake.files[std::string(AllUsersPrograms) + "\\Soubor"] = "";
  EXPECT_EQ(Subfolder(CommonProgramsFolder, "Soubor"), std::string(AllUsersPrograms) + "\\Soubor\\");
  CloseRemovalLog();
  EXPECT_EQ(FileText("C:\\Program Files\\Ranoslov\\REMOVE.DAT"), "D" + subfolder + "\r\n");
}

TEST_F(ShellFolders, NoSubfolderWithoutTheShellFolderOrWhenItCannotBeMade) {
  // No known folder, a subfolder that cannot be made, and a shell folder that does not exist each
  // give empty text, and nothing is created in the missing folder.
  Fake.knownFolders.erase(UserProgramsFolder);
  EXPECT_EQ(Subfolder(UserProgramsFolder, "Ranoslov"), "");
  Fake.locked.insert(std::string(AllUsersPrograms) + "\\Ranoslov");
  EXPECT_EQ(Subfolder(CommonProgramsFolder, "Ranoslov"), "");
  Fake.knownFolders[CommonProgramsFolder] = "C:\\Neexistuje";
  EXPECT_EQ(Subfolder(CommonProgramsFolder, "Ranoslov"), "");
  EXPECT_FALSE(FolderExists("C:\\Neexistuje\\Ranoslov"));
}
