/*
 * These are the viewer's platform calls, answered from and recorded into the one global Fake that
 * each test resets. Message boxes are logged and answered from a queue. Only one file may be open
 * at a time: OpenFileForReading picks which string in Fake to serve, and ReadFromFile hands it out
 * in chunks from ReadOffset. Program starts and web addresses are logged and succeed as the test
 * configured them.
 */
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>

FakeViewerPlatform Fake;

// Assigning a fresh value keeps Fake at the same address, so Served keeps pointing at a member of
// it.
void ResetFake() { Fake = FakeViewerPlatform{}; }

const char* ProcessCommandLine() { return Fake.commandLine.c_str(); }

LocalTime ReadLocalTime() { return Fake.today; }

WindowHandle FindShellWindow() { return Fake.shellWindow; }

bool WindowExists(WindowHandle window) { return Fake.windows.count(window) != 0; }

// Every box is recorded before it is answered; each queued answer is used once, in order.
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
  Fake.boxes.push_back(ShownBox{owner, caption, text, type});
  if (Fake.answers.empty()) return 1;  // IDOK
  int answer = Fake.answers.front();
  Fake.answers.erase(Fake.answers.begin());
  return answer;
}

// The single handle value returned for any open file. ReadFromFile and CloseFile reject any other
// value.
static const FileHandle ReminderFileHandle = 0xD1A;
static const std::string* Served;  // the open file's contents
static size_t ReadOffset;

// The Documents folder is joined with a single backslash, so "D:\\" gives "D:\\DIAR.TXT" and the
// default folder gives "...\\Documents\\DIAR.TXT".
static std::string DocumentsFilePath() {
  const std::string& folder = Fake.documentsFolder;
  return folder + (folder.empty() || folder.back() != '\\' ? "\\DIAR.TXT" : "DIAR.TXT");
}

FileHandle OpenFileForReading(const char* path) {
  // The path is recorded even when the open fails, so tests see every place the viewer tried.
  Fake.openedPaths.push_back(path);
  if (Fake.reminderFileOpen) return 0;  // one file at a time is all the viewer needs
  // The bare name means the current folder; it is served only when it both exists and opens. Any
  // other path must equal the Documents path exactly.
  if (Fake.openedPaths.back() == "DIAR.TXT" && Fake.reminderFileExists && Fake.reminderFileOpens)
    Served = &Fake.reminderFile;
  else if (!Fake.documentsFolder.empty() && Fake.openedPaths.back() == DocumentsFilePath() && Fake.documentsFileExists)
    Served = &Fake.documentsFile;
  else
    return 0;
  // Each successful open restarts reading at offset 0 of the chosen string.
  Fake.reminderFileOpen = true;
  ReadOffset = 0;
  return ReminderFileHandle;
}

bool FileIsMissing(const char* path) {
  if (std::string(path) == "DIAR.TXT") return !Fake.reminderFileExists;
  // With no Documents folder every other path counts as missing.
  return Fake.documentsFolder.empty() || path != DocumentsFilePath() || !Fake.documentsFileExists;
}

bool DocumentsFolder(Text& path) {
  if (Fake.documentsFolder.empty()) return false;
  TextAppend(path, Fake.documentsFolder.c_str());
  return true;
}

bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read) {
  read = 0;
  if (file != ReminderFileHandle || !Fake.reminderFileOpen) return false;
  ++Fake.reads;
  if (size > Fake.largestRead) Fake.largestRead = size;
  // A read never exceeds the block asked for, the test's chunk limit, or what remains of the
  // string.
  read = std::min({size, Fake.readChunk, Served->size() - ReadOffset});
  // The read fails when it would end past failReadAt. With chunks of 9 and failReadAt 12, bytes 0
  // to 8 arrive, and the next read, ending at 18, fails.
  if (Fake.failReadAt != SIZE_MAX && ReadOffset + read > Fake.failReadAt) {
    read = 0;
    return false;
  }
  std::copy_n(Served->data() + ReadOffset, read, buffer);
  ReadOffset += read;
  return true;
}

bool CloseFile(FileHandle file) {
  if (file != ReminderFileHandle || !Fake.reminderFileOpen) return false;
  Fake.reminderFileOpen = false;
  return true;
}

// Copies at most size - 1 characters and always ends with a zero byte, so a long programPath comes
// back cut short.
size_t ProgramFileName(char* buffer, size_t size) {
  size_t length = std::min(Fake.programPath.size(), size - 1);
  std::copy_n(Fake.programPath.data(), length, buffer);
  buffer[length] = 0;
  return length;
}

bool StartProgram(const char* commandLine, const char* currentFolder) {
  // Every start is expected to pass no folder of its own.
  EXPECT_EQ(currentFolder, nullptr) << "the viewer's own current folder is passed on";
  Fake.attemptedCommandLines.push_back(commandLine);
  std::string line = commandLine;
  // Only a line that opens with a quote can succeed; the program path is the text up to the next
  // quote.
  if (line.size() < 2 || line[0] != '"') return false;
  // Without a closing quote, find gives npos and substr takes the rest of the line.
  return Fake.startablePrograms.count(line.substr(1, line.find('"', 1) - 1)) != 0;
}

// Records every address and answers with the test's chosen result.
bool OpenWebAddress(const char* address) {
  Fake.openedAddresses.push_back(address);
  return Fake.webAddressOpens;
}
