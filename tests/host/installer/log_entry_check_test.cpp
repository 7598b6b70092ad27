// Which removal-log entries the uninstall accepts as the product's own, and
// the install folder they are measured against.
#include "../../../installer/log_entry_check.h"

#include <gtest/gtest.h>

#include <string>

#include "../../../installer/install_procedure.h"
#include "fake_platform.h"

static const char Folder[] = "C:\\Program Files\\Ranoslov";
static const std::string Menu = std::string(ProgramsFolder) + "\\Ranoslov";

struct EntryCase {
  const char* name;
  std::string line;
  bool accepted;
};

class Entries : public testing::TestWithParam<EntryCase> {};

TEST_P(Entries, AreAcceptedOnlyWhenTheyNameTheProductsOwnItems) {
  EXPECT_EQ(IsProductEntry(GetParam().line.c_str(), Folder), GetParam().accepted) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Entries,
    testing::Values(
        // The lines an installation writes, in a profile with blanks and Czech letters.
        EntryCase{"InstallFolder", "DC:\\Program Files\\Ranoslov", true},
        EntryCase{"Log", "FC:\\Program Files\\Ranoslov\\REMOVE.DAT", true},
        EntryCase{"Viewer", "FC:\\Program Files\\Ranoslov\\" PRODUCT_VIEWER, true},
        EntryCase{"MenuFolder", "D" + Menu, true},
        EntryCase{"ViewerShortcut", "F" + Menu + "\\ Ranoslov.lnk", true},
        EntryCase{"ManualShortcut", "F" + Menu + "\\Něco jako manuál.lnk", true},
        EntryCase{"StartupShortcut", "F" + std::string(StartupFolder) + "\\Ranoslov.lnk", true},
        // Another administrator's profile, and letters in another case.
        EntryCase{"OtherProfile", "FD:\\Profily\\Správce\\Nabídka Start\\Programy\\Ranoslov\\ Ranoslov.lnk", true},
        EntryCase{"OtherCase", "Fc:\\PROGRAM FILES\\ranoslov\\remove.exe", true},
        EntryCase{"OtherCaseCzech", "F" + Menu + "\\NĚCO JAKO MANUÁL.LNK", true},
        EntryCase{"DeeperInTheFolder", "FC:\\Program Files\\Ranoslov\\Data\\a b.txt", true},
        EntryCase{"EscapedCharacterInAName", "FC:\\Program Files\\Ranoslov\\\x81" "0416.txt", true},
        EntryCase{"EmptyLine", "", true},
        // Whatever else.
        EntryCase{"FolderOfALongerName", "FC:\\Program Files\\RanoslovX\\a", false},
        EntryCase{"ParentFolder", "DC:\\Program Files", false},
        EntryCase{"DotDot", "FC:\\Program Files\\Ranoslov\\..\\x", false},
        EntryCase{"Dot", "FC:\\Program Files\\Ranoslov\\.\\x", false},
        EntryCase{"TrailingDot", "FC:\\Program Files\\Ranoslov\\x.", false},
        EntryCase{"TrailingBlank", "FC:\\Program Files\\Ranoslov\\x ", false},
        EntryCase{"EscapedDotDot", "FC:\\Program Files\\Ranoslov\\\x81" "002E\x81" "002E\\x", false},
        EntryCase{"EscapedSeparator", "FC:\\Program Files\\Ranoslov\x81" "005C..\\x", false},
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
        EntryCase{"MarkerAlone", "D", false},
        EntryCase{"ForeignFile", "FC:\\Cizí\\důležitý.txt", false},
        EntryCase{"ForeignFolder", "DC:\\Cizí", false},
        // Shell items only by their names, and each of its own kind.
        EntryCase{"ShortcutOutsideAMenuFolder", "F" + std::string(ProgramsFolder) + "\\ Ranoslov.lnk", false},
        EntryCase{"OtherShortcutInAMenuFolder", "F" + Menu + "\\Jiný.lnk", false},
        EntryCase{"MenuFolderAsAFile", "F" + Menu, false},
        EntryCase{"StartupShortcutAsAFolder", "D" + std::string(StartupFolder) + "\\Ranoslov.lnk", false},
        EntryCase{"OtherMarkerOnAShellItem", "X" + Menu, false},
        EntryCase{"OtherMarkerInTheFolder", "XC:\\Program Files\\Ranoslov\\a", true},
        EntryCase{"MenuFolderAtTheRoot", "DC:\\Ranoslov", true}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

class InstallFolder : public InstallerTest {};

TEST_F(InstallFolder, IsProgramFilesOnTheDriveOfTheWindowsFolder) {
  for (auto [windows, expected] : {std::pair<const char*, const char*>{"C:\\WINDOWS", "C:\\Program Files\\Ranoslov"},
                                   {"E:\\Systém\\Windows", "E:\\Program Files\\Ranoslov"},
                                   {"", "Program Files\\Ranoslov"}}) {
    Fake.windowsFolder = windows;
    ShortText folder;
    FindInstallFolder(folder);
    EXPECT_STREQ(folder.bytes, expected) << windows;
  }
  // A folder that is no absolute path accepts nothing in it.
  EXPECT_FALSE(IsProductEntry("FProgram Files\\Ranoslov\\x", "Program Files\\Ranoslov"));
}
