// Which removal-log entries the uninstall accepts as the product's own, and
// the install folder they are measured against.
#include "../../../installer/log_entry_check.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "../../../installer/install_procedure.h"
#include "fake_platform.h"

static const std::string Folder = "C:\\Program Files\\Ranoslov";
static const std::string UserFolder = std::string(UserProgramFiles) + "\\Ranoslov";
static const std::string Menu = std::string(AllUsersPrograms) + "\\Ranoslov";
static const std::string UserMenu = std::string(ProgramsFolder) + "\\Ranoslov";

// The scope of a removal of the kind on the fake's default system.
static RemovalScope ScopeOf(InstallKind kind) {
  ResetFake();
  RemovalScope scope;
  FindRemovalScope(kind, scope);
  return scope;
}

static bool Accepts(InstallKind kind, const std::string& line) {
  size_t trusted;
  return IsProductEntry(line.c_str(), ScopeOf(kind), trusted);
}

struct EntryCase {
  const char* name;
  std::string line;
  bool accepted;                 // by a removal for all users
  bool acceptedForUser = false;  // by one for the current user
};

class Entries : public testing::TestWithParam<EntryCase> {};

TEST_P(Entries, AreAcceptedOnlyWhenTheyNameTheProductsOwnItems) {
  EXPECT_EQ(Accepts(ForAllUsers, GetParam().line), GetParam().accepted) << GetParam().line;
  EXPECT_EQ(Accepts(ForCurrentUser, GetParam().line), GetParam().acceptedForUser) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Entries,
    testing::Values(
        // The lines an installation for all users writes.
        EntryCase{"InstallFolder", "D" + Folder, true}, EntryCase{"Log", "F" + Folder + "\\REMOVE.DAT", true},
        EntryCase{"Viewer", "F" + Folder + "\\" PRODUCT_VIEWER, true}, EntryCase{"MenuFolder", "D" + Menu, true},
        EntryCase{"ViewerShortcut", "F" + Menu + "\\ Ranoslov.lnk", true},
        EntryCase{"ManualShortcut", "F" + Menu + "\\Něco jako manuál.lnk", true},
        EntryCase{"StartupShortcut", "F" + std::string(AllUsersStartup) + "\\Ranoslov.lnk", true},
        // Those of an installation for the current user, in a profile with
        // blanks and Czech letters; for all users they are an earlier
        // version's shell items, taken by their names.
        EntryCase{"UserInstallFolder", "D" + UserFolder, true, true},
        EntryCase{"UserLog", "F" + UserFolder + "\\REMOVE.DAT", false, true},
        EntryCase{"UserMenuFolder", "D" + UserMenu, true, true},
        EntryCase{"UserViewerShortcut", "F" + UserMenu + "\\ Ranoslov.lnk", true, true},
        EntryCase{"UserManualShortcut", "F" + UserMenu + "\\Něco jako manuál.lnk", true, true},
        EntryCase{"UserStartupShortcut", "F" + std::string(StartupFolder) + "\\Ranoslov.lnk", true, true},
        // Another administrator's profile, and letters in another case.
        EntryCase{"OtherProfile", "FD:\\Profily\\Správce\\Nabídka Start\\Programy\\Ranoslov\\ Ranoslov.lnk", true},
        EntryCase{"OtherCase", "Fc:\\PROGRAM FILES\\ranoslov\\remove.exe", true},
        EntryCase{"OtherCaseCzech", "F" + UserMenu + "\\NĚCO JAKO MANUÁL.LNK", true, true},
        EntryCase{"DeeperInTheFolder", "F" + Folder + "\\Data\\a b.txt", true},
        EntryCase{"EscapedCharacterInAName",
                  "F" + Folder +
                      "\\\x81"
                      "0416.txt",
                  true},
        EntryCase{"EmptyLine", "", true, true},
        // Whatever else.
        EntryCase{"FolderOfALongerName", "FC:\\Program Files\\RanoslovX\\a", false},
        EntryCase{"ParentFolder", "DC:\\Program Files", false},
        EntryCase{"DotDot", "FC:\\Program Files\\Ranoslov\\..\\x", false},
        EntryCase{"Dot", "FC:\\Program Files\\Ranoslov\\.\\x", false},
        EntryCase{"TrailingDot", "FC:\\Program Files\\Ranoslov\\x.", false},
        EntryCase{"TrailingBlank", "FC:\\Program Files\\Ranoslov\\x ", false},
        EntryCase{"EscapedDotDot",
                  "FC:\\Program Files\\Ranoslov\\\x81"
                  "002E\x81"
                  "002E\\x",
                  false},
        // An escape of a character that has its own Windows-1250 byte ("á",
        // "Ranoslov"'s own "R"): no writer makes it.
        EntryCase{"EscapedPlainLetter",
                  "F" + Folder +
                      "\\\x81"
                      "00E1.txt",
                  false},
        EntryCase{"EscapedPlainLetterInTheFolderName",
                  "FC:\\Program Files\\\x81"
                  "0052anoslov\\x",
                  false},
        // A Windows-1250 log's own byte 0x81, read as U+0081, is a character.
        EntryCase{"TheCharacter81",
                  "F" + Folder +
                      "\\\x81"
                      "0081.txt",
                  true},
        EntryCase{"EscapedSeparator",
                  "FC:\\Program Files\\Ranoslov\x81"
                  "005C..\\x",
                  false},
        EntryCase{"ForwardSlash", "FC:\\Program Files\\Ranoslov/../x", false},
        EntryCase{"DoubleSeparator", "FC:\\Program Files\\Ranoslov\\\\x", false},
        EntryCase{"TrailingSeparator", "DC:\\Program Files\\Ranoslov\\", false},
        EntryCase{"Unc", "F\\\\server\\share\\x", false},
        EntryCase{"UncToTheFolder", "F\\\\localhost\\C$\\Program Files\\Ranoslov\\x", false},
        EntryCase{"DevicePath", "F\\\\?\\C:\\x", false},
        EntryCase{"DevicePathToTheFolder", "F\\\\?\\C:\\Program Files\\Ranoslov\\x", false},
        EntryCase{"Wildcard", "FC:\\Program Files\\Ranoslov\\*", false},
        EntryCase{"QuestionMark", "FC:\\Program Files\\Ranoslov\\REMOVE.?AT", false},
        EntryCase{"Stream", "FC:\\Program Files\\Ranoslov\\x:y", false},
        EntryCase{"Relative", "FProgram Files\\Ranoslov\\x", false},
        EntryCase{"DriveRelative", "FC:Program Files\\Ranoslov\\x", false},
        EntryCase{"RootRelative", "F\\Program Files\\Ranoslov\\x", false},
        EntryCase{"OtherDrive", "FD:\\Program Files\\Ranoslov\\x", false},
        EntryCase{"ControlCharacter", "FC:\\Program Files\\Ranoslov\\a\tb", false},
        EntryCase{"MarkerAlone", "D", false}, EntryCase{"ForeignFile", "FC:\\Cizí\\důležitý.txt", false},
        EntryCase{"ForeignFolder", "DC:\\Cizí", false},
        EntryCase{"ForeignFileInTheUsersFolder", "F" + std::string(UserProgramFiles) + "\\Jiný\\x.exe", false},
        // Shell items only by their names, and each of its own kind.
        EntryCase{"ShortcutOutsideAMenuFolder", "F" + std::string(AllUsersPrograms) + "\\ Ranoslov.lnk", false},
        EntryCase{"OtherShortcutInAMenuFolder", "F" + Menu + "\\Jiný.lnk", false},
        EntryCase{"MenuFolderAsAFile", "F" + Menu, false},
        EntryCase{"StartupShortcutAsAFolder", "D" + std::string(AllUsersStartup) + "\\Ranoslov.lnk", false},
        EntryCase{"OtherMarkerOnAShellItem", "X" + Menu, false},
        EntryCase{"OtherMarkerInTheFolder", "X" + Folder + "\\a", true},
        EntryCase{"OtherMarkerInTheUsersFolder", "X" + UserFolder + "\\a", false, true},
        EntryCase{"MenuFolderAtTheRoot", "DC:\\Ranoslov", true},
        EntryCase{"UserMenuFolderInAnotherFolder", "D" + std::string(StartupFolder) + "\\Ranoslov", true}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// From where on the folders on an item's way must be plain folders: below
// the scope's own folder, or from the drive on for an earlier version's
// shell item found by its name.
TEST(EntryTrust, StartsAtTheScopesOwnFolder) {
  struct {
    InstallKind kind;
    std::string line;
    size_t trusted;
  } cases[] = {{ForAllUsers, "F" + Folder + "\\a\\b.txt", Folder.size()},
               {ForAllUsers, "D" + Folder, Folder.size()},
               {ForAllUsers, "D" + Menu, strlen(AllUsersPrograms)},
               {ForAllUsers, "F" + Menu + "\\ Ranoslov.lnk", strlen(AllUsersPrograms)},
               {ForAllUsers, "F" + std::string(AllUsersStartup) + "\\Ranoslov.lnk", strlen(AllUsersStartup)},
               {ForAllUsers, "F" + UserMenu + "\\ Ranoslov.lnk", 3},
               {ForAllUsers, "FD:\\Jinde\\Ranoslov.lnk", 3},
               {ForCurrentUser, "F" + UserFolder + "\\REMOVE.EXE", UserFolder.size()},
               {ForCurrentUser, "F" + UserMenu + "\\ Ranoslov.lnk", strlen(ProgramsFolder)}};
  for (const auto& one : cases) {
    size_t trusted = 0;
    EXPECT_TRUE(IsProductEntry(one.line.c_str(), ScopeOf(one.kind), trusted)) << one.line;
    EXPECT_EQ(trusted, one.trusted) << one.line;
  }
}

class InstallFolder : public InstallerTest {};

TEST_F(InstallFolder, IsProgramFilesOnTheDriveOfTheWindowsFolderOrTheUsersOwn) {
  struct {
    InstallKind kind;
    const char* windows;
    const char* expected;
  } cases[] = {{ForAllUsers, "C:\\WINDOWS", "C:\\Program Files\\Ranoslov"},
               {ForAllUsers, "E:\\Systém\\Windows", "E:\\Program Files\\Ranoslov"},
               // No drive, no folder: nothing is then accepted.
               {ForAllUsers, "", ""},
               {ForCurrentUser, "C:\\WINDOWS", UserFolder.c_str()}};
  for (const auto& one : cases) {
    Fake.windowsFolder = one.windows;
    ShortText folder;
    FindInstallFolder(one.kind, folder);
    EXPECT_STREQ(folder.bytes, one.expected) << one.windows;
  }
  Fake.knownFolders.erase(UserProgramFilesFolder);
  ShortText folder;
  FindInstallFolder(ForCurrentUser, folder);
  EXPECT_STREQ(folder.bytes, "");
  Fake.windowsFolder = "";
  RemovalScope scope;
  FindRemovalScope(ForAllUsers, scope);
  size_t trusted;
  EXPECT_FALSE(IsProductEntry("FProgram Files\\Ranoslov\\x", scope, trusted));
}

// Which installation a launcher belongs to: the one whose folder it lies in.
TEST_F(InstallFolder, OfALauncherTellsTheKindOfItsInstallation) {
  struct {
    std::string program;
    bool known;
    InstallKind kind;
  } cases[] = {{Folder + "\\REMOVE.EXE", true, ForAllUsers},
               {"c:\\program files\\RANOSLOV\\remove.exe", true, ForAllUsers},
               {UserFolder + "\\REMOVE.EXE", true, ForCurrentUser},
               {"D:\\Distribuce\\INSTALL.EXE", false, ForAllUsers},
               {Folder + "\\Data\\REMOVE.EXE", false, ForAllUsers},
               {"REMOVE.EXE", false, ForAllUsers}};
  for (const auto& one : cases) {
    InstallKind kind = ForAllUsers;
    EXPECT_EQ(KindOfInstalledProgram(one.program.c_str(), kind), one.known) << one.program;
    EXPECT_EQ(kind, one.kind) << one.program;
  }
}
