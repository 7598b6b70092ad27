/*
 * Implements the installer's platform calls over the one global Fake. Files, folders, registry
 * keys, WININIT.INI sections and started processes live in its maps and vectors, and many calls
 * test its failure switches before changing them. Paths pass through FullPath, which joins
 * relative names to the current folder and follows links, so checks compare full paths. Open file
 * and key handles sit in file-static maps beside the fake, and ResetFake clears these as well as
 * refilling the default system, so InstallerTest::SetUp runs it before each test.
 */
#include "fake_platform.h"

#include <string.h>
#include <strings.h>

#include <algorithm>

#include "../../../installer/messages.h"
#include "../../../installer/removal_log.h"

// Tests set its fields before running installer code and read them afterwards.
FakeInstallerPlatform Fake;

// Open files and keys by handle.
struct OpenFile {
  std::string path;
  bool writing;
  // Next read position. Only ReadFromFile moves it; writes always append to the end of the file's
  // text.
  size_t offset;
  // Opened by OpenFileHeld; its path stays in Fake.held until CloseFile.
  bool held;
  std::string content;  // of a held file, as it was opened
  // Set by DeleteHeldFile; CloseFile then erases the file and records "F " and its path.
  bool deleteOnClose;
};
static std::map<FileHandle, OpenFile> OpenFiles;
// Handles start at 0x100 and only grow, so 0, the failure result of every open call, never names a
// file, and a closed handle is not reused.
static FileHandle NextHandle = 0x100;
struct OpenKey {
  bool machine;
  std::string path;
};
static std::map<RegistryKey, OpenKey> OpenKeys;
// Key handles count from 0x200, apart from file handles.
static RegistryKey NextKey = 0x200;
// Set only when ScheduleDeletion fails, and read by LastErrorCode.
static uint32_t LastError;

const char AllUsersPrograms[] = "C:\\Documents and Settings\\All Users\\Nabídka Start\\Programy";
const char AllUsersStartup[] = "C:\\Documents and Settings\\All Users\\Nabídka Start\\Programy\\Po spuštění";
const char ProgramsFolder[] = "C:\\Documents and Settings\\Jan\\Nabídka Start\\Programy";
const char StartupFolder[] = "C:\\Documents and Settings\\Jan\\Nabídka Start\\Programy\\Po spuštění";
const char UserProgramFiles[] = "C:\\Documents and Settings\\Jan\\Local Settings\\Data aplikací\\Programs";
const char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ranoslov";

// The registry value maps order by this, so two names that differ only in ASCII letter case are
// one value.
bool NoCase::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void ResetFake() {
  // A fresh object restores every field default, answers, hooks and switches included; the
  // file-static maps outside Fake are cleared separately below.
  Fake = FakeInstallerPlatform{};
  SetSilentRun(false);
  OpenFiles.clear();
  OpenKeys.clear();
  LastError = 0;
  // Each parent is listed because ParentExists looks only at the folder directly holding a path;
  // C: and D: are roots without parents.
  Fake.folders = {"C:",
                  "C:\\WINDOWS",
                  "C:\\WINDOWS\\Temp",
                  "C:\\Program Files",
                  "C:\\TEMP",
                  "C:\\Documents and Settings",
                  "C:\\Documents and Settings\\All Users",
                  "C:\\Documents and Settings\\All Users\\Nabídka Start",
                  AllUsersPrograms,
                  AllUsersStartup,
                  "C:\\Documents and Settings\\Jan",
                  "C:\\Documents and Settings\\Jan\\Nabídka Start",
                  ProgramsFolder,
                  StartupFolder,
                  "C:\\Documents and Settings\\Jan\\Local Settings",
                  "C:\\Documents and Settings\\Jan\\Local Settings\\Data aplikací",
                  UserProgramFiles,
                  "D:",
                  "D:\\Distribuce"};
  // The distribution folder named by programPath and currentFolder; the short marker texts let a
  // test tell copies apart through FileText.
  Fake.files = {{"D:\\Distribuce\\INSTALL.EXE", "installer"},
                {"D:\\Distribuce\\" VIEWER_NAME ".EXE", "viewer"},
                {"D:\\Distribuce\\" VIEWER_NAME ".RTF", "manual"},
                {"D:\\Distribuce\\" VIEWER_NAME ".HTM", "page"}};
  // KnownFolderPath answers from this map, and returns 0 for a folder not listed here.
  Fake.knownFolders = {{CommonProgramsFolder, AllUsersPrograms},
                       {CommonStartupFolder, AllUsersStartup},
                       {UserProgramsFolder, ProgramsFolder},
                       {UserStartupFolder, StartupFolder},
                       {UserProgramFilesFolder, UserProgramFiles}};
}

void InstallerTest::SetUp() { ResetFake(); }

// closeFails is cleared first, so a test that made closes fail cannot make closing the log fail
// too.
void InstallerTest::TearDown() {
  Fake.closeFails = false;
  CloseRemovalLog();
}

std::string FullPath(const std::string& path) {
  bool absolute = path.find(':') != std::string::npos || (!path.empty() && path[0] == '\\');
  // A name holding ':' or starting with '\' is absolute; any other non-empty name is joined to
  // currentFolder, so "SETUP.INI" becomes "D:\Distribuce\SETUP.INI".
  std::string full = absolute || path.empty() ? path : Fake.currentFolder + "\\" + path;
  // Through a junction, as the system follows it.
  for (const auto& link : Fake.links)
    if (full.compare(0, link.first.size() + 1, link.first + "\\") == 0)
      return FullPath(link.second + full.substr(link.first.size()));
  // A link's own path stays unchanged, because a match needs the backslash after it; only names
  // inside the link move to the target, and the recursion follows a chain of links.
  return full;
}

// Lookups are exact: files is a plain std::map, so case counts.
bool FileExists(const std::string& path) { return Fake.files.count(FullPath(path)) != 0; }

bool FolderExists(const std::string& path) { return Fake.folders.count(FullPath(path)) != 0; }

std::string FileText(const std::string& path) {
  auto file = Fake.files.find(FullPath(path));
  // The "(missing)" marker lets a test compare texts even when the file is absent.
  return file == Fake.files.end() ? "(missing)" : file->second;
}

static bool Exists(const std::string& path) { return FileExists(path) || FolderExists(path); }

static bool ParentExists(const std::string& path) {
  size_t separator = path.rfind('\\');
  // "C:\TEMP\a" needs "C:\TEMP"; "C:" has no backslash and so no parent, which means a root can
  // never be made.
  return separator != std::string::npos && FolderExists(path.substr(0, separator));
}

static bool Locked(const std::string& path) { return Fake.locked.count(FullPath(path)) != 0; }

static bool Held(const std::string& path) { return Fake.held.count(FullPath(path)) != 0; }

static void Made(const std::string& path) {
  // Callers run this after the file exists and is open, so the hook sees it made.
  if (Fake.onFileMade) Fake.onFileMade(path);
}

bool ReplaceAsOtherProgram(const std::string& path, const std::string& content) {
  std::string full = FullPath(path);
  // The other program can overwrite a file the installer has open for reading or writing; only a
  // held or locked file, or a missing parent, stops it.
  if (Held(full) || Locked(full) || !ParentExists(full)) return false;
  Fake.files[full] = content;
  return true;
}

// --- Process

const char* ProcessCommandLine() { return Fake.commandLine.c_str(); }

size_t ProgramFileName(char* buffer, size_t size) {
  // At most size - 1 bytes are copied and a zero always follows, so a cut path returns size - 1.
  size_t length = std::min(Fake.programPath.size(), size - 1);
  memcpy(buffer, Fake.programPath.data(), length);
  buffer[length] = 0;
  return length;
}

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
  // A wrong owner fails the test, but the box is still recorded and answered.
  EXPECT_EQ(owner, 0u) << "the installer's boxes have no owner";
  Fake.boxes.push_back(ShownBox{caption, text, type});
  // The low four bits pick the buttons: a yes/no box defaults to Yes, any other box to 1.
  int answer = (type & 0xF) == MessageYesNo ? AnswerYes : 1;  // IDOK
  if (!Fake.answers.empty()) {
    answer = Fake.answers.front();
    Fake.answers.erase(Fake.answers.begin());
  }
  return answer;
}

static bool Start(const char* commandLine, const char* currentFolder, bool inheriting) {
  // A longer command line fails the test but is still recorded.
  EXPECT_LE(strlen(commandLine), 255u);
  Fake.started.push_back(
      StartedProcess{commandLine, currentFolder ? currentFolder : "(own)", inheriting, Fake.openHandles});
  return Fake.startWorks;
}

bool StartProgram(const char* commandLine, const char* currentFolder) {
  return Start(commandLine, currentFolder, false);
}

SystemHandle StartProgramInheriting(const char* commandLine, const char* currentFolder) {
  if (!Start(commandLine, currentFolder, true)) return 0;
  // The first start gets 0x901, the second 0x902; the handle joins openHandles, so it must be
  // closed exactly once.
  SystemHandle process = 0x900 + Fake.started.size();
  Fake.openHandles.insert(process);
  return process;
}

// A test catches this; no code after the call runs.
void EndProgram(int exitCode) { throw ProgramEnded{exitCode}; }

bool WaitForProcessEnd(SystemHandle process, uint32_t& exitCode) {
  Fake.waits.push_back(process);
  // The wait closes the handle itself, so a later CloseSystemHandle on it fails the test.
  CloseSystemHandle(process);
  // childRun runs only when the wait succeeds; a failed wait gives exit code 0.
  exitCode = Fake.waitFails ? 0 : Fake.childRun();
  return !Fake.waitFails;
}

bool SetCurrentFolder(const char* path) {
  // Only recorded: FullPath keeps resolving against Fake.currentFolder.
  Fake.processFolder = path;
  return true;
}

void CloseSystemHandle(SystemHandle handle) {
  // Closing an unknown handle, or one already closed, fails the test; a private folder's handle
  // stops holding it.
  EXPECT_EQ(Fake.openHandles.erase(handle), 1u) << "closed a handle not open: " << handle;
  Fake.heldFolders.erase(handle);
}

bool RunsElevated() { return Fake.elevated; }

ElevatedRun RunElevated(const char* program, const char* parameters, uint32_t& exitCode) {
  Fake.runElevated.push_back(std::string(program) + " " + parameters);
  exitCode = Fake.elevatedExitCode;
  return Fake.elevatedRun;
}

void RandomBytes(unsigned char* bytes, size_t count) {
  // The bytes of random repeat: with the default eight, ten bytes are A0 to A7, then A0, A1.
  for (size_t i = 0; i < count; ++i) bytes[i] = Fake.random[i % Fake.random.size()];
}

// --- Files and folders

static FileHandle Open(const std::string& path, bool writing, bool held = false) {
  FileHandle handle = NextHandle++;
  // A held file keeps a copy of its text from now, so its reads ignore later changes.
  OpenFiles[handle] = OpenFile{path, writing, 0, held, held ? Fake.files[path] : "", false};
  if (held) Fake.held.insert(path);
  // A count that tests compare with zero to see every file closed.
  ++Fake.openFiles;
  return handle;
}

FileHandle OpenFileForAppending(const char* path) {
  std::string full = FullPath(path);
  // Locked, held or folder paths give 0. An existing file keeps its text, and a missing one is
  // made empty only when its parent folder exists.
  if (Locked(full) || Held(full) || FolderExists(full)) return 0;
  bool made = !FileExists(full);
  if (made) {
    if (!ParentExists(full)) return 0;
    Fake.files[full] = "";
  }
  FileHandle file = Open(full, true);
  // The hook fires only for a file this call made.
  if (made) Made(full);
  return file;
}

FileHandle OpenFileForWriting(const char* path) {
  std::string full = FullPath(path);
  // Unlike appending, this empties an existing file, and the hook fires every time.
  if (Locked(full) || Held(full) || FolderExists(full) || !ParentExists(full)) return 0;
  Fake.files[full] = "";
  FileHandle file = Open(full, true);
  Made(full);
  return file;
}

FileHandle OpenFileHeld(const char* path) {
  std::string full = FullPath(path);
  // Only existence and an earlier hold count; a locked or open file can still be held.
  return FileExists(full) && !Held(full) ? Open(full, false, true) : 0;
}

bool DeleteHeldFile(FileHandle file) {
  auto open = OpenFiles.find(file);
  // The deletion waits for CloseFile; a handle that is not held, or a locked file, refuses it.
  if (open == OpenFiles.end() || !open->second.held || Locked(open->second.path)) return false;
  open->second.deleteOnClose = true;
  return true;
}

FileHandle OpenFileForReading(const char* path) {
  std::string full = FullPath(path);
  // Readers ignore locks and holds.
  return FileExists(full) ? Open(full, false) : 0;
}

bool WriteToFile(FileHandle file, const char* bytes, size_t length) {
  auto open = OpenFiles.find(file);
  if (open == OpenFiles.end() || !open->second.writing) return false;
  // Once writesLeft reaches zero, this write and every later one fail.
  if (Fake.writesLeft == 0) return false;
  --Fake.writesLeft;
  Fake.files[open->second.path].append(bytes, length);
  return true;
}

bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read) {
  read = 0;
  auto open = OpenFiles.find(file);
  if (open == OpenFiles.end() || open->second.writing) return false;
  // A held file reads as it was opened: nobody could change it since.
  const std::string& data = open->second.held ? open->second.content : Fake.files[open->second.path];
  size_t offset = open->second.offset;
  // A 10-byte file read with size 4 and readChunk 3 gives 3, 3, 3, 1, then 0 with true at the end.
  read = std::min({size, data.size() - offset, Fake.readChunk});
  // A read whose end would pass failReadAt fails without moving the offset: with failReadAt 5 and
  // chunks of 3, the read over 3 to 6 fails.
  if (Fake.failReadAt != SIZE_MAX && offset + read > Fake.failReadAt) {
    read = 0;
    return false;
  }
  memcpy(buffer, data.data() + offset, read);
  open->second.offset += read;
  return true;
}

bool CloseFile(FileHandle file) {
  auto open = OpenFiles.find(file);
  if (open == OpenFiles.end()) return false;
  bool writing = open->second.writing;
  if (open->second.held) Fake.held.erase(open->second.path);
  if (open->second.deleteOnClose) {
    Fake.files.erase(open->second.path);
    Fake.removed.push_back("F " + open->second.path);
  }
  OpenFiles.erase(open);
  --Fake.openFiles;
  // The handle is gone even when this returns false, so a caller cannot retry the close.
  return !(writing && Fake.closeFails);
}

static bool InUse(const std::string& path) {
  // Any open handle counts, a held or read-only one included.
  for (const auto& open : OpenFiles)
    if (open.second.path == path) return true;
  return false;
}

bool CopyFileReplacing(const char* source, const char* destination) {
  std::string from = FullPath(source), to = FullPath(destination);
  // Only the source's existence matters; the destination may be an existing file, but not a
  // folder, or open, held or locked.
  if (!FileExists(from) || FolderExists(to) || !ParentExists(to) || Locked(to) || InUse(to) || Held(to)) return false;
  Fake.files[to] = Fake.files[from];
  return true;
}

bool CopyFileNew(const char* source, const char* destination) {
  // Fails when anything, file or folder, already has the destination name.
  return !Exists(FullPath(destination)) && CopyFileReplacing(source, destination);
}

bool MoveFileNamed(const char* source, const char* destination) {
  std::string from = FullPath(source), to = FullPath(destination);
  if (!FileExists(from) || Exists(to) || !ParentExists(to) || Locked(from) || Held(from)) return false;
  Fake.files[to] = Fake.files[from];
  Fake.files.erase(from);
  // A running program can be renamed; the new name stays running, so deleting it is still refused.
  if (Fake.running.erase(from)) Fake.running.insert(to);
  Fake.removed.push_back("M " + from);
  return true;
}

bool DeleteFileNamed(const char* path) {
  std::string full = FullPath(path);
  // An open, held, locked or running file stays.
  if (!FileExists(full) || Locked(full) || InUse(full) || Held(full) || Fake.running.count(full)) return false;
  Fake.files.erase(full);
  Fake.removed.push_back("F " + full);
  return true;
}

bool MakeFolder(const char* path) {
  std::string full = FullPath(path);
  // The path must be free and its parent folder must exist.
  if (Exists(full) || !ParentExists(full) || Locked(full)) return false;
  Fake.folders.insert(full);
  return true;
}

bool RemoveFolder(const char* path) {
  std::string full = FullPath(path);
  if (!FolderExists(full) || Locked(full)) return false;
  std::string inside = full + "\\";
  for (const auto& file : Fake.files)
    if (file.first.compare(0, inside.size(), inside) == 0) return false;
  for (const auto& folder : Fake.folders)
    if (folder.compare(0, inside.size(), inside) == 0) return false;
  Fake.folders.erase(full);
  // The removed folder no longer redirects names.
  Fake.links.erase(full);
  Fake.removed.push_back("D " + full);
  return true;
}

// The empty string gives false.
bool PathExists(const char* path) { return *path != 0 && Exists(path); }

uint64_t FolderFilesSize(const char* folder) {
  std::string inside = FullPath(folder) + "\\";
  uint64_t size = 0;
  for (const auto& file : Fake.files)
    if (file.first.compare(0, inside.size(), inside) == 0 && file.first.find('\\', inside.size()) == std::string::npos)
      size += file.second.size();
  return size;
}

// The path is looked up as given, without FullPath, so a relative name or one through another link
// does not match.
bool IsReparsePoint(const char* path) { return Fake.links.count(path) != 0; }

SystemHandle MakePrivateFolder(const char* path, bool elevated) {
  if (Fake.privateFolderFails || !MakeFolder(path)) return 0;
  Fake.privateFolders[FullPath(path)] = PrivateFolder{elevated};
  SystemHandle handle = 0x500 + Fake.openHandles.size();
  Fake.openHandles.insert(handle);
  // Until CloseSystemHandle, the folder counts as held; heldFolderPath records only the last one
  // made.
  Fake.heldFolders.insert(handle);
  Fake.heldFolderPath = FullPath(path);
  return handle;
}

size_t WindowsFolder(char* buffer, size_t size) {
  // The path fits only with room for its zero: "C:\WINDOWS" needs size 11. Otherwise 0 comes back
  // and the buffer is left as it was.
  if (Fake.windowsFolder.size() >= size) return 0;
  memcpy(buffer, Fake.windowsFolder.c_str(), Fake.windowsFolder.size() + 1);
  return Fake.windowsFolder.size();
}

size_t SystemWindowsFolder(char* buffer, size_t size) {
  // Cleared first, so a failure leaves an empty text.
  buffer[0] = 0;
  if (Fake.systemWindowsFolder.size() >= size) return 0;
  memcpy(buffer, Fake.systemWindowsFolder.c_str(), Fake.systemWindowsFolder.size() + 1);
  return Fake.systemWindowsFolder.size();
}

size_t KnownFolderPath(ShellFolder folder, char* buffer, size_t size) {
  auto known = Fake.knownFolders.find(folder);
  buffer[0] = 0;
  // A missing folder or a short buffer gives 0 and an empty text.
  if (known == Fake.knownFolders.end() || known->second.size() >= size) return 0;
  memcpy(buffer, known->second.c_str(), known->second.size() + 1);
  return known->second.size();
}

size_t TemporaryFolder(char* buffer, size_t size) {
  if (Fake.temporaryFolderFails) return 0;
  // Like GetTempPathA: a path that does not fit leaves the buffer alone.
  if (Fake.temporaryFolder.size() >= size) return Fake.temporaryFolder.size() + 1;
  memcpy(buffer, Fake.temporaryFolder.c_str(), Fake.temporaryFolder.size() + 1);
  return Fake.temporaryFolder.size();
}

// --- Deletion at the next start

bool ScheduleDeletion(const char* path) {
  // With delayed moves unavailable, every path fails with delayedMoveError; otherwise only refused
  // paths fail, with 5. Paths are compared as given.
  if (!Fake.delayedMoveWorks || Fake.delayedMoveRefused.count(path)) {
    LastError = Fake.delayedMoveWorks ? 5 : Fake.delayedMoveError;
    return false;
  }
  Fake.scheduled.push_back(path);
  return true;
}

uint32_t LastErrorCode() { return LastError; }

// Like GetPrivateProfileSectionA: the items and one more zero; a section that
// does not fit is cut, and the count is then the size less two.
uint32_t ReadIniSection(const char* section, const char* file, char* buffer, uint32_t size) {
  EXPECT_STREQ(file, "WININIT.INI");
  ++Fake.profileReads;
  std::string items;
  // A missing file or section reads as an empty list.
  if (Fake.wininitExists && Fake.wininit.count(section)) items = Fake.wininit[section];
  if (items.size() + 1 > size) {
    // Ten bytes of items with size 8: six bytes are copied, bytes 6 and 7 become zero, and 6 is
    // returned.
    memcpy(buffer, items.data(), size - 2);
    buffer[size - 2] = buffer[size - 1] = 0;
    return size - 2;
  }
  memcpy(buffer, items.data(), items.size());
  buffer[items.size()] = 0;
  // An empty section reads as two zeros when there is room.
  if (items.empty() && size > 1) buffer[1] = 0;
  return static_cast<uint32_t>(items.size());
}

bool WriteIniSection(const char* section, const char* file, const char* list) {
  EXPECT_STREQ(file, "WININIT.INI");
  // A failed write is counted too.
  ++Fake.profileWrites;
  if (!Fake.profileWriteWorks) return false;
  std::string items;
  // Each item is stored with its zero, and the list ends at an empty item; the section is replaced
  // whole.
  for (const char* item = list; *item; item += strlen(item) + 1) items.append(item, strlen(item) + 1);
  Fake.wininitExists = true;
  Fake.wininit[section] = items;
  return true;
}

// --- Registry

static RegistryKey OpenKeyHandle(bool machine, const std::string& path) {
  RegistryKey key = NextKey++;
  OpenKeys[key] = OpenKey{machine, path};
  ++Fake.openKeys;
  return key;
}

bool CreateRegistryKey(RegistryRoot root, const char* subkey, RegistryKey& key) {
  key = 0;
  // Only the machine root can be refused; key stays 0 then.
  if (root == MachineRoot && Fake.machineKeysRefused) return false;
  (root == MachineRoot ? Fake.machineKeys : Fake.userKeys)[subkey];
  key = OpenKeyHandle(root == MachineRoot, subkey);
  return true;
}

static RegistryValues* ValuesOf(RegistryKey key) {
  auto open = OpenKeys.find(key);
  if (open == OpenKeys.end()) return nullptr;
  auto& keys = open->second.machine ? Fake.machineKeys : Fake.userKeys;
  auto found = keys.find(open->second.path);
  // Null for a handle not open, or a key deleted since it was opened.
  return found == keys.end() ? nullptr : &found->second;
}

bool SetRegistryValue(RegistryKey key, const char* name, uint32_t type, const void* data, uint32_t size) {
  RegistryValues* values = ValuesOf(key);
  if (!values || Fake.valueWritesLeft == 0) return false;
  --Fake.valueWritesLeft;
  (*values)[name] = RegistryValue{type, std::string(static_cast<const char*>(data), size)};
  Fake.valuesWritten.push_back(name);
  return true;
}

void CloseRegistryKey(RegistryKey key) {
  // An unknown handle is ignored, so the count drops only for open keys.
  if (OpenKeys.erase(key)) --Fake.openKeys;
}

bool DeleteRegistryKey(RegistryRoot root, const char* subkey) {
  // Removes the key with all its values; handles still open to it then find no values.
  return (root == MachineRoot ? Fake.machineKeys : Fake.userKeys).erase(subkey) != 0;
}

// --- Shortcuts

int32_t CreateShortcut(const char* linkPath, const char* targetPath, const char* arguments, const char* description,
                       const char* iconPath, int iconIndex) {
  std::string link = linkPath;
  // The link path is used as given, without FullPath. A missing parent is reported before a lock,
  // and both before saveResult.
  if (!ParentExists(link)) return static_cast<int32_t>(0x80070003);                 // the path was not found
  if (Locked(link) || FolderExists(link)) return static_cast<int32_t>(0x80070005);  // access denied
  if (Fake.saveResult != ResultOk) return Fake.saveResult;
  // The shortcut is also a file, so FileExists and DeleteFileNamed see it.
  Fake.files[link] = "[shortcut] " + std::string(targetPath);
  // Null and empty arguments are told apart, as are a missing description and icon.
  Fake.shortcuts[link] = SavedShortcut{
      targetPath, arguments != nullptr, arguments ? arguments : "", description != nullptr, iconPath != nullptr,
      iconIndex};
  return ResultOk;
}
