// The installer's platform calls, faked for host tests: an in-memory file
// system, registry and WININIT.INI, a recorder of the shortcuts saved, of
// started processes and of every box shown. Every test starts from a fresh
// fake (InstallerTest below).
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../../../installer/platform.h"

struct ShownBox {
  std::string caption;
  std::string text;
  unsigned type;

  bool operator==(const ShownBox& other) const {
    return caption == other.caption && text == other.text && type == other.type;
  }
};

inline void PrintTo(const ShownBox& box, std::ostream* out) {
  *out << "{\"" << box.caption << "\", \"" << box.text << "\", type " << box.type << "}";
}

// Registry value names are compared without regard to case, as Windows does.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct RegistryValue {
  uint32_t type;
  std::string data;  // the bytes as written, a text's zero included

  bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
};
typedef std::map<std::string, RegistryValue, NoCase> RegistryValues;

// What a shortcut file holds. The installer sets no description and no icon.
struct SavedShortcut {
  std::string target;
  bool hasArguments;
  std::string arguments;
  bool hasDescription;
  bool hasIcon;
  int iconIndex;
};

struct StartedProcess {
  std::string commandLine;
  std::string currentFolder;  // "(own)" when none was given
  bool inheritsHandles;
  std::set<SystemHandle> handlesOpen;  // those of the starting process at the start

  bool operator==(const StartedProcess& other) const {
    return commandLine == other.commandLine && currentFolder == other.currentFolder &&
           inheritsHandles == other.inheritsHandles && handlesOpen == other.handlesOpen;
  }
};

inline void PrintTo(const StartedProcess& process, std::ostream* out) {
  *out << "{" << process.commandLine << " in " << process.currentFolder
       << (process.inheritsHandles ? ", inheriting" : "") << ", " << process.handlesOpen.size() << " handles open}";
}

// A folder made by MakePrivateFolder, and how.
struct PrivateFolder {
  bool elevated;
};

// Thrown by EndProgram, so that a test sees where the program would end.
struct ProgramEnded {
  int exitCode;
};

struct FakeInstallerPlatform {
  std::string commandLine = "INSTALL.EXE /INSTALL";
  std::string programPath = "D:\\Distribuce\\INSTALL.EXE";
  std::vector<ShownBox> boxes;
  std::vector<int> answers;  // buttons pressed, box after box; Yes/OK when none is left

  // Files and folders by full path, as the code names them (case counts).
  // Relative names are found in the current folder; a name inside one of
  // the `links` (junctions: link -> target folder) is found in its target.
  std::string currentFolder = "D:\\Distribuce";
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::set<std::string> locked;              // nothing at these paths can be made, replaced, written or deleted
  std::vector<std::string> removed;          // "F " or "D " and the path, for each file deleted and folder removed
  std::map<std::string, std::string> links;  // each also in `folders`
  std::map<std::string, PrivateFolder> privateFolders;
  bool privateFolderFails = false;  // the access list can't be set
  bool elevated = true;
  std::vector<unsigned char> random = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};  // repeated as needed
  std::set<SystemHandle> heldFolders;                                                    // open handles of folders held
  std::set<SystemHandle> openHandles;  // every handle the process holds
  std::string heldFolderPath;          // the folder last made private
  std::string processFolder;           // set by SetCurrentFolder
  bool ownProcessFails = false;
  SystemHandle ownProcess = 1234;
  std::string windowsFolder = "C:\\WINDOWS";
  std::string systemWindowsFolder = "C:\\WINDOWS";
  std::map<ShellFolder, std::string> knownFolders;  // what the known-folder API gives; missing: none
  std::string temporaryFolder = "C:\\TEMP\\";
  bool temporaryFolderFails = false;

  size_t writesLeft = SIZE_MAX;  // writes that succeed before one fails
  bool closeFails = false;       // closing a file opened for writing fails
  size_t failReadAt = SIZE_MAX;  // a read that reaches this offset fails
  size_t readChunk = SIZE_MAX;   // the most bytes one read gives
  int openFiles = 0;
  std::set<std::string> held;     // files open through OpenFileHeld: nobody else may write, rename or delete them
  std::set<std::string> running;  // program files a process runs from: they can be renamed, not deleted
  // Another program of the user's, called whenever a file is made, with its
  // path; it may change the files it can (ReplaceAsOtherProgram).
  std::function<void(const std::string&)> onFileMade;

  bool delayedMoveWorks = true;
  uint32_t delayedMoveError = ErrorCallNotImplemented;
  std::set<std::string> delayedMoveRefused;  // paths whose delayed move fails with error 5
  std::vector<std::string> scheduled;        // delayed moves that succeeded
  bool wininitExists = false;
  std::map<std::string, std::string> wininit;  // section -> items, each ended by a zero
  bool profileWriteWorks = true;
  int profileReads = 0, profileWrites = 0;

  std::map<std::string, RegistryValues> machineKeys;  // under HKEY_LOCAL_MACHINE
  std::map<std::string, RegistryValues> userKeys;     // under HKEY_CURRENT_USER
  bool machineKeysRefused = false;                    // as for a user without administrator rights
  size_t valueWritesLeft = SIZE_MAX;
  std::vector<std::string> valuesWritten;  // names, in order
  int openKeys = 0;

  int32_t saveResult = ResultOk;  // of a shortcut that can be saved
  std::map<std::string, SavedShortcut> shortcuts;

  bool startWorks = true;
  std::vector<StartedProcess> started;
  // The run of a started process, when it is waited for: its exit code.
  std::function<uint32_t()> childRun = [] { return 0u; };
  bool waitFails = false;
  std::vector<SystemHandle> waits;             // the processes waited for
  ElevatedRun elevatedRun = ElevatedRunEnded;  // what a run with administrator rights gives
  uint32_t elevatedExitCode = 0;
  std::vector<std::string> runElevated;  // program and parameters of each
};

extern FakeInstallerPlatform Fake;

void ResetFake();

// The fake's default system: the folders of a Czech Windows, with the
// Programs and Startup folders of all users and of the current user, and
// the user's own folder for programs.
extern const char AllUsersPrograms[];
extern const char AllUsersStartup[];
extern const char ProgramsFolder[];  // the user's
extern const char StartupFolder[];   // the user's
extern const char UserProgramFiles[];
extern const char UninstallKey[];  // ...\Uninstall\Ranoslov

// Another program of the user's puts `content` at `path`, if the file is not
// held; true when it could.
bool ReplaceAsOtherProgram(const std::string& path, const std::string& content);

std::string FullPath(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string FileText(const std::string& path);

// Every test of the installer starts from a fresh fake, and leaves the log
// closed even when it fails half-way.
class InstallerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
