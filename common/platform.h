// The platform calls both programs make. common/win32_platform.cpp implements
// them with the Win32 API; each program's host tests link a fake instead.
// A program's own calls are in its own platform.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef uintptr_t WindowHandle;  // 0: no window
typedef uintptr_t FileHandle;    // 0: no file

// Message-box types and the answer the programs look at.
const unsigned MessageOk = 0x00;        // one OK button, no icon
const unsigned MessageYesNo = 0x04;     // Yes and No, no icon
const unsigned MessageError = 0x10;     // OK with the error icon
const unsigned MessageQuestion = 0x24;  // Yes and No with the question icon
const unsigned MessageWarning = 0x30;   // OK with the warning icon
const int AnswerYes = 6;

// The command line the system gives for the process.
const char* ProcessCommandLine();

// Writes the running program file's full path into `buffer` (zero-ended, cut
// to size - 1 characters) and returns its length.
size_t ProgramFileName(char* buffer, size_t size);

// Shows a standard message box owned by `owner` (0: none), waits until it is
// closed and returns the button pressed.
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type);

// Opens an existing file for reading only, sharing it with readers but not
// with writers. Returns 0 when it can't.
FileHandle OpenFileForReading(const char* path);

// Reads up to `size` bytes; `read` is 0 at the end of the file. False on a
// read error.
bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read);

// Closes the file, which puts every written byte into it; false on error.
bool CloseFile(FileHandle file);

// Starts a program by its command line, not inheriting handles, in a new
// console, with this process's environment, in `currentFolder` (this
// process's own when null). Does not wait. False when no process started.
bool StartProgram(const char* commandLine, const char* currentFolder);
