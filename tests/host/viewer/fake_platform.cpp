#include "fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>

FakeViewerPlatform Fake;

void ResetFake() { Fake = FakeViewerPlatform{}; }

const char* ProcessCommandLine() { return Fake.commandLine.c_str(); }

LocalTime ReadLocalTime() { return Fake.today; }

WindowHandle FindShellWindow() { return Fake.shellWindow; }

bool WindowExists(WindowHandle window) { return Fake.windows.count(window) != 0; }

int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
  Fake.boxes.push_back(ShownBox{owner, caption, text, type});
  if (Fake.answers.empty()) return 1;  // IDOK
  int answer = Fake.answers.front();
  Fake.answers.erase(Fake.answers.begin());
  return answer;
}

static const FileHandle ReminderFileHandle = 0xD1A;
static size_t ReadOffset;

FileHandle OpenFileForReading(const char* path) {
  Fake.openedPaths.push_back(path);
  if (!Fake.reminderFileExists || Fake.openedPaths.back() != "DIAR.TXT") return 0;
  Fake.reminderFileOpen = true;
  ReadOffset = 0;
  return ReminderFileHandle;
}

bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read) {
  read = 0;
  if (file != ReminderFileHandle || !Fake.reminderFileOpen) return false;
  ++Fake.reads;
  if (size > Fake.largestRead) Fake.largestRead = size;
  read = std::min(size, Fake.reminderFile.size() - ReadOffset);
  if (Fake.failReadAt != SIZE_MAX && ReadOffset + read > Fake.failReadAt) {
    read = 0;
    return false;
  }
  std::copy_n(Fake.reminderFile.data() + ReadOffset, read, buffer);
  ReadOffset += read;
  return true;
}

bool CloseFile(FileHandle file) {
  if (file != ReminderFileHandle || !Fake.reminderFileOpen) return false;
  Fake.reminderFileOpen = false;
  return true;
}

size_t ProgramFileName(char* buffer, size_t size) {
  size_t length = std::min(Fake.programPath.size(), size - 1);
  std::copy_n(Fake.programPath.data(), length, buffer);
  buffer[length] = 0;
  return length;
}

bool StartProgram(const char* commandLine, const char* currentFolder) {
  EXPECT_EQ(currentFolder, nullptr) << "the viewer's own current folder is passed on";
  Fake.attemptedCommandLines.push_back(commandLine);
  std::string line = commandLine;
  if (line.size() < 2 || line[0] != '"') return false;
  return Fake.startablePrograms.count(line.substr(1, line.find('"', 1) - 1)) != 0;
}

bool OpenWebAddress(const char* address) {
  Fake.openedAddresses.push_back(address);
  return Fake.webAddressOpens;
}
