// Starts a program, answers every message box it shows and reports each box
// as one JSON line on stdout: caption and text (as the Windows-1250 bytes in
// hex and as UTF-8), owner, buttons and icon. The last line is the program's
// exit code. Every wait is bounded: a program that neither shows a box nor
// ends in time is terminated and reported as an error.
//
// box_driver [options] PROGRAM [PARAMETERS]
//   PARAMETERS       appended to the quoted PROGRAM as they are, after one
//                    blank; "{OWNER}" in them is replaced by the decimal
//                    handle of the driver's own window (see --owner-window)
//   --cwd DIR        current folder of the program
//   --unquoted       PROGRAM begins the command line without quotes, as a
//                    program that does not quote a path with blanks starts
//                    another (the application name is still given, so the
//                    system passes the line unchanged)
//   --owner-window   create a visible window of the driver's own
//   --answers LIST   comma-separated buttons to click, box by box (ok, yes,
//                    no, cancel); after the list the default answer
//   --default-answer NAME  the button to click where the list gives none and
//                    the box has it; otherwise OK where there is one, else Yes
//   --step-timeout MS  longest wait for the next box or the end (10000); a
//                    box's window may take half of it, at least 5000, to
//                    answer a message
//   --max-boxes N    more boxes than this is an error (50)
//   --screenshots DIR  save each box as DIR\box-N.bmp
//   --follow-children  also answer the boxes of the processes the program
//                    starts, and theirs in turn, also after the program has
//                    ended; wait until all of them have ended. Each new
//                    process is reported ("process": pid, parent_pid, image
//                    name) and so is its end ("process_exit": code); the
//                    "start" record gains the program's "pid", each box and
//                    window record "pid" and "process" (the image name). A
//                    process that ends before the driver sees it is not
//                    reported, but is waited for. The last line is still the
//                    started program's "exit", with "all_ended_ms".
//   --at-box N COMMAND  when box N has been reported and before it is
//                    answered, run the command line COMMAND in the --cwd
//                    folder and wait for it; report its exit code ("command").
//                    May be given more than once.
//   --memory         add the peak working set and peak pagefile use of the
//                    box's process to each box record, in bytes (and to the
//                    "exit" record where the system still knows them)
//
// Processes of the system's own that a program may start without asking for
// them (Wine starts its shell, explorer.exe, for the first window of a
// desktop that has none; its console host and menu builder likewise) are
// reported with "system": true, and neither waited for nor searched for
// boxes. The driver connects to the desktop before it starts the program, so
// that a shell started for it is the driver's child, not the program's.
//
// box_driver --hold-desktop [--end-shell]
//   Holds the desktop for a whole Wine session: gets the desktop window (Wine
//   starts its shell for it when there is none), reports {"event":"desktop"}
//   with the shell's "shell_pid" and image ("shell_utf8"), and then waits
//   until it is killed, so that the desktop and its shell outlive every
//   program of the session. With --end-shell it first ends the shell and
//   reports "shell_ended": for a session whose shell cannot last (see
//   tools/wine_env.sh).
//
// The "start" record names the system's code page for programs that are not
// Unicode ("code_page"), which follows Wine's locale.
//
// Exit code: 0 when the program ended by itself, 2 on a timeout or another
// failure of the driver, 1 on bad usage.
#include <windows.h>
// winternl.h needs windows.h first.
#include <winternl.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "box_driver_extras.h"

namespace {

const DWORD PollMilliseconds = 2;
// The message box's text control; any other static that is no icon will do.
const LONG TextControlId = 0xFFFF;

// A command to run while a given box is open.
struct BoxCommand {
  unsigned box;
  std::wstring commandLine;
};

struct Options {
  std::wstring program;
  std::wstring parameters;
  std::wstring folder;
  std::wstring screenshots;
  std::vector<std::wstring> answers;
  int defaultAnswer = 0;
  bool ownerWindow = false;
  bool unquoted = false;
  DWORD stepTimeout = 10000;
  unsigned maxBoxes = 50;
  bool followChildren = false;
  bool memory = false;
  std::vector<BoxCommand> commands;
};

struct ButtonName {
  int id;
  const char* name;
};
const ButtonName ButtonNames[] = {
    {IDOK, "ok"},   {IDCANCEL, "cancel"}, {IDABORT, "abort"}, {IDRETRY, "retry"},       {IDIGNORE, "ignore"},
    {IDYES, "yes"}, {IDNO, "no"},         {IDHELP, "help"},   {IDTRYAGAIN, "tryagain"}, {IDCONTINUE, "continue"}};

const char* ButtonNameOf(int id) {
  for (const ButtonName& button : ButtonNames)
    if (button.id == id) return button.name;
  return nullptr;
}

int ButtonIdOf(const std::wstring& name) {
  for (const ButtonName& button : ButtonNames) {
    std::wstring wide(button.name, button.name + strlen(button.name));
    if (wide == name) return button.id;
  }
  return 0;
}

std::string Narrow(const std::wstring& text, UINT codePage, bool* unmappable = nullptr) {
  if (text.empty()) return std::string();
  BOOL usedDefault = FALSE;
  bool strict = codePage != CP_UTF8;
  int size = WideCharToMultiByte(codePage, strict ? WC_NO_BEST_FIT_CHARS : 0, text.data(), (int)text.size(), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(codePage, strict ? WC_NO_BEST_FIT_CHARS : 0, text.data(), (int)text.size(), &out[0], size,
                      nullptr, strict ? &usedDefault : nullptr);
  if (unmappable) *unmappable = usedDefault != FALSE;
  return out;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A text field as two members: the Windows-1250 bytes in hex, and UTF-8.
std::string TextFields(const char* name, const std::wstring& text) {
  bool unmappable = false;
  std::string cp1250 = Narrow(text, 1250, &unmappable);
  std::string out = "\"" + std::string(name) + "_cp1250\":\"" + Hex(cp1250) + "\",\"" + name +
                    "_utf8\":" + JsonString(Narrow(text, CP_UTF8));
  if (unmappable) out += ",\"" + std::string(name) + "_unmappable\":true";
  return out;
}

void Emit(const std::string& line) {
  fputs(line.c_str(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
}

void Fail(const std::string& message) { Emit("{\"event\":\"error\",\"message\":" + JsonString(message) + "}"); }

// The text of a window of another process, through a sent WM_GETTEXT.
bool WindowText(HWND window, std::wstring& text) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, MessageTimeout, &length)) return false;
  std::vector<wchar_t> buffer(length + 2);
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), (LPARAM)buffer.data(), SMTO_ABORTIFHUNG, MessageTimeout,
                           &copied))
    return false;
  text.assign(buffer.data(), copied);
  return true;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

// Pumps the driver's own messages (its window may be the boxes' owner) and
// waits briefly.
void PumpAndWait(HANDLE process, DWORD milliseconds) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  MsgWaitForMultipleObjects(process ? 1 : 0, process ? &process : nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

struct Search {
  std::vector<DWORD> processIds;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
  Search* search = (Search*)context;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  for (DWORD id : search->processIds)
    if (processId == id && IsWindowVisible(window)) search->windows.push_back(window);
  return TRUE;
}

std::vector<HWND> VisibleTopWindows(const std::vector<DWORD>& processIds) {
  Search search{processIds, {}};
  EnumWindows(CollectWindow, (LPARAM)&search);
  return search.windows;
}

struct BoxParts {
  HWND text = nullptr;
  HWND icon = nullptr;
  std::vector<HWND> buttons;  // left to right
};

BOOL CALLBACK CollectPart(HWND child, LPARAM context) {
  BoxParts* parts = (BoxParts*)context;
  std::wstring name = ClassOf(child);
  LONG style = GetWindowLongW(child, GWL_STYLE);
  if (_wcsicmp(name.c_str(), L"Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      parts->icon = child;
    } else if (!parts->text || GetDlgCtrlID(child) == TextControlId) {
      parts->text = child;
    }
  } else if (_wcsicmp(name.c_str(), L"Button") == 0 && (style & WS_VISIBLE)) {
    RECT rect;
    GetWindowRect(child, &rect);
    size_t at = 0;
    while (at < parts->buttons.size()) {
      RECT other;
      GetWindowRect(parts->buttons[at], &other);
      if (other.left > rect.left) break;
      ++at;
    }
    parts->buttons.insert(parts->buttons.begin() + at, child);
  }
  return TRUE;
}

std::string Handle(HWND window) { return std::to_string((unsigned long long)(UINT_PTR)window); }

// Runs a command line in the --cwd folder and waits for it; reports its
// exit code. False when it cannot be started or does not end in time.
bool RunBoxCommand(const BoxCommand& command, const Options& options) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::vector<wchar_t> line(command.commandLine.begin(), command.commandLine.end());
  line.push_back(0);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      options.folder.empty() ? nullptr : options.folder.c_str(), &startup, &process)) {
    Fail("cannot start the command for box " + std::to_string(command.box) + ": error " +
         std::to_string(GetLastError()));
    return false;
  }
  CloseHandle(process.hThread);
  bool ended = WaitForSingleObject(process.hProcess, options.stepTimeout) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  if (!ended) TerminateProcess(process.hProcess, 255);
  CloseHandle(process.hProcess);
  if (!ended) {
    Fail("the command for box " + std::to_string(command.box) + " did not end in time");
    return false;
  }
  Emit("{\"event\":\"command\",\"box\":" + std::to_string(command.box) + "," +
       TextFields("command_line", command.commandLine) + ",\"code\":" + std::to_string(code) + "}");
  return true;
}

// Reads one box, reports it and clicks the answer. False when the box cannot
// be answered. `fields` are further record members, each with its leading
// comma.
bool HandleBox(HWND box, unsigned index, DWORD elapsed, HWND ownWindow, const Options& options,
               const std::string& fields) {
  // The box's thread has finished setting it up once it answers a message.
  // Not aborted as hung: a thread that has not yet asked for a message for
  // some seconds counts as hung, as a slow (emulated) one does while it sets
  // up its first window.
  DWORD_PTR ignored;
  SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, MessageTimeout, &ignored);

  std::wstring caption, text;
  WindowText(box, caption);
  BoxParts parts;
  EnumChildWindows(box, CollectPart, (LPARAM)&parts);
  if (parts.text) WindowText(parts.text, text);

  HWND owner = GetWindow(box, GW_OWNER);
  HWND shell = FindWindowW(L"Progman", nullptr);
  std::string ownerKind = !owner                              ? "none"
                          : (ownWindow && owner == ownWindow) ? "driver"
                          : (shell && owner == shell)         ? "progman"
                                                              : "other";

  Picture picture = SettledPicture(box);
  std::string icon = ClassifyIcon(parts.icon);

  std::string buttons;
  int answer = 0;
  for (HWND button : parts.buttons) {
    int id = GetDlgCtrlID(button);
    const char* name = ButtonNameOf(id);
    if (!buttons.empty()) buttons += ",";
    buttons += name ? JsonString(name) : JsonString("id" + std::to_string(id));
    if (id == IDOK || (id == IDYES && answer != IDOK)) answer = id;
  }
  for (HWND button : parts.buttons)
    if (GetDlgCtrlID(button) == options.defaultAnswer) answer = options.defaultAnswer;
  if (index <= options.answers.size()) answer = ButtonIdOf(options.answers[index - 1]);
  HWND answerButton = answer ? GetDlgItem(box, answer) : nullptr;

  std::string line = "{\"event\":\"box\",\"index\":" + std::to_string(index) +
                     ",\"elapsed_ms\":" + std::to_string(elapsed) + "," + TextFields("caption", caption) + "," +
                     TextFields("text", text) + ",\"owner\":\"" + ownerKind + "\",\"owner_handle\":" + Handle(owner) +
                     ",\"buttons\":[" + buttons + "],\"icon\":\"" + icon +
                     "\",\"answer\":" + JsonString(ButtonNameOf(answer) ? ButtonNameOf(answer) : "") + fields + "}";
  Emit(line);

  if (!options.screenshots.empty()) {
    std::wstring path = options.screenshots + L"\\box-" + std::to_wstring(index) + L".bmp";
    if (!SaveBitmap(path, picture)) Fail("cannot write " + Narrow(path, CP_UTF8));
  }
  for (const BoxCommand& command : options.commands)
    if (command.box == index && !RunBoxCommand(command, options)) return false;
  if (!answerButton || !IsWindowVisible(answerButton)) {
    Fail("box " + std::to_string(index) + " has no such button to click");
    return false;
  }
  PostMessageW(answerButton, BM_CLICK, 0, 0);
  return true;
}

// The started program and, with --follow-children, every process started
// from it: they all belong to one job, which new processes join by
// themselves.
struct Process {
  DWORD id;
  HANDLE handle;
  std::wstring image;  // the program file's name, without its folder
  bool ended;
  DWORD exitCode;
  DWORD endedAt;   // milliseconds since the start
  bool announced;  // reported as a "process" (the program needs no report)
  bool system;     // one of the system's own, not waited for
};

// The program file of a process, with its folder; empty when not known.
std::wstring ImagePath(HANDLE process) {
  wchar_t path[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  if (!QueryFullProcessImageNameW(process, 0, path, &size)) return L"";
  return std::wstring(path, size);
}

std::wstring ImageName(HANDLE process) {
  std::wstring name = ImagePath(process);
  size_t slash = name.find_last_of(L"\\/");
  return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

// Whether a process is one of the system's own that Wine starts on a
// program's behalf: its image is one of these in the Windows or the system
// folder.
bool IsSystemProcess(HANDLE process) {
  static const wchar_t* const Names[] = {L"explorer.exe", L"conhost.exe", L"winemenubuilder.exe"};
  std::wstring image = ImagePath(process);
  size_t slash = image.find_last_of(L'\\');
  if (slash == std::wstring::npos) return false;
  std::wstring folder = image.substr(0, slash), name = image.substr(slash + 1);
  wchar_t windows[MAX_PATH], system[MAX_PATH];
  UINT windowsLength = GetWindowsDirectoryW(windows, MAX_PATH), systemLength = GetSystemDirectoryW(system, MAX_PATH);
  bool inSystemFolders = (windowsLength && _wcsicmp(folder.c_str(), windows) == 0) ||
                         (systemLength && _wcsicmp(folder.c_str(), system) == 0);
  if (!inSystemFolders) return false;
  for (const wchar_t* known : Names)
    if (_wcsicmp(name.c_str(), known) == 0) return true;
  return false;
}

DWORD ParentId(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic = {};
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return 0;
  return (DWORD)basic.InheritedFromUniqueProcessId;
}

class ProcessTree {
 public:
  ProcessTree(const PROCESS_INFORMATION& started, HANDLE job, DWORD startTick) : job_(job), start_(startTick) {
    processes_.push_back(
        Process{started.dwProcessId, started.hProcess, ImageName(started.hProcess), false, 0, 0, true, false});
  }

  const Process& Program() const { return processes_[0]; }

  // Takes in the job's new processes and notes the ends; reports both for
  // the processes other than the started program.
  void Update() {
    std::vector<DWORD> ids;
    if (job_ && JobProcessIds(ids))
      for (DWORD id : ids) Add(id);
    for (size_t i = 0; i < processes_.size(); ++i) {
      Process& process = processes_[i];
      // A process just created may not know its image yet: it is reported
      // once it does, or when it ends.
      if (!process.announced) {
        process.image = ImageName(process.handle);
        bool ending = WaitForSingleObject(process.handle, 0) == WAIT_OBJECT_0;
        if (!process.image.empty() || ending) Announce(process);
      }
      if (process.ended || WaitForSingleObject(process.handle, 0) != WAIT_OBJECT_0) continue;
      process.ended = true;
      process.endedAt = GetTickCount() - start_;
      GetExitCodeProcess(process.handle, &process.exitCode);
      if (i > 0)
        Emit("{\"event\":\"process_exit\",\"pid\":" + std::to_string(process.id) + "," +
             TextFields("image", process.image) + ",\"code\":" + std::to_string(process.exitCode) +
             ",\"elapsed_ms\":" + std::to_string(process.endedAt) + "}");
    }
  }

  // Whether every process has ended but the system's own: the started
  // program, and with a job every process in it, also one started since the
  // last Update().
  bool AllEnded() const {
    for (const Process& process : processes_)
      if (!process.ended && !process.system) return false;
    if (!job_) return true;
    std::vector<DWORD> ids;
    if (!JobProcessIds(ids)) return true;
    for (DWORD id : ids) {
      const Process* process = Find(id);
      if (!process || !process->system) return false;
    }
    return true;
  }

  // The processes whose windows count: those running, not the system's own.
  std::vector<DWORD> LiveIds() const {
    std::vector<DWORD> ids;
    for (const Process& process : processes_)
      if (!process.ended && !process.system) ids.push_back(process.id);
    return ids;
  }

  const Process* Find(DWORD id) const {
    for (const Process& process : processes_)
      if (process.id == id && !process.ended) return &process;
    return nullptr;
  }

  void TerminateAll() {
    if (job_) TerminateJobObject(job_, 255);
    TerminateProcess(processes_[0].handle, 255);
    WaitForSingleObject(processes_[0].handle, 5000);
  }

 private:
  // The processes now in the job.
  bool JobProcessIds(std::vector<DWORD>& ids) const {
    struct {
      JOBOBJECT_BASIC_PROCESS_ID_LIST list;
      ULONG_PTR more[1023];
    } listed = {};
    listed.list.NumberOfAssignedProcesses = 1024;
    if (!QueryInformationJobObject(job_, JobObjectBasicProcessIdList, &listed, sizeof listed, nullptr)) return false;
    for (DWORD i = 0; i < listed.list.NumberOfProcessIdsInList; ++i) ids.push_back((DWORD)listed.list.ProcessIdList[i]);
    return true;
  }

  void Add(DWORD id) {
    for (const Process& process : processes_)
      if (process.id == id) return;
    HANDLE handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, id);
    if (!handle) return;  // gone already
    processes_.push_back(Process{id, handle, L"", false, 0, 0, false, false});
  }

  void Announce(Process& process) {
    process.announced = true;
    process.system = IsSystemProcess(process.handle);
    Emit("{\"event\":\"process\",\"pid\":" + std::to_string(process.id) +
         ",\"parent_pid\":" + std::to_string(ParentId(process.handle)) + "," + TextFields("image", process.image) +
         (process.system ? ",\"system\":true" : "") + ",\"elapsed_ms\":" + std::to_string(GetTickCount() - start_) +
         "}");
  }

  HANDLE job_;
  DWORD start_;
  std::vector<Process> processes_;
};

DWORD WindowProcess(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// With --follow-children: the process that shows a window, as record members.
std::string ShowerFields(const ProcessTree& tree, HWND window, bool following) {
  if (!following) return "";
  DWORD id = WindowProcess(window);
  const Process* shower = tree.Find(id);
  return ",\"pid\":" + std::to_string(id) + "," + TextFields("process", shower ? shower->image : L"");
}

// A job that its processes' children join, and that ends them all when the
// driver ends. Null when the system has none to give.
HANDLE CreateFollowingJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateOwnerWindow() {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = OwnerProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"BoxDriverOwner";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"BoxDriverOwner", L"Box driver owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                300, 150, nullptr, nullptr, windowClass.hInstance, nullptr);
  UpdateWindow(window);
  return window;
}

std::wstring Replace(std::wstring text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  int i = 1;
  for (; i < argc && wcsncmp(argv[i], L"--", 2) == 0; ++i) {
    std::wstring name = argv[i];
    if (name == L"--owner-window" || name == L"--follow-children" || name == L"--memory" || name == L"--unquoted") {
      (name == L"--owner-window" ? options.ownerWindow
       : name == L"--memory"     ? options.memory
       : name == L"--unquoted"   ? options.unquoted
                                 : options.followChildren) = true;
      continue;
    }
    if (name == L"--at-box") {
      if (i + 2 >= argc) return false;
      wchar_t* end = nullptr;
      unsigned long box = wcstoul(argv[i + 1], &end, 10);
      if (box == 0 || *end != 0) return false;
      options.commands.push_back(BoxCommand{(unsigned)box, argv[i + 2]});
      i += 2;
      continue;
    }
    if (i + 1 >= argc) return false;
    const wchar_t* value = argv[++i];
    if (name == L"--cwd") {
      options.folder = value;
    } else if (name == L"--screenshots") {
      options.screenshots = value;
    } else if (name == L"--step-timeout") {
      options.stepTimeout = wcstoul(value, nullptr, 10);
    } else if (name == L"--max-boxes") {
      options.maxBoxes = wcstoul(value, nullptr, 10);
    } else if (name == L"--default-answer") {
      options.defaultAnswer = ButtonIdOf(value);
      if (!options.defaultAnswer) return false;
    } else if (name == L"--answers") {
      std::wstring list = value;
      for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(L',', start);
        if (end == std::wstring::npos) end = list.size();
        std::wstring answer = list.substr(start, end - start);
        if (!ButtonIdOf(answer)) return false;
        options.answers.push_back(answer);
        start = end + 1;
      }
    } else {
      return false;
    }
  }
  if (i >= argc || argc - i > 2) return false;
  options.program = argv[i];
  if (i + 1 < argc) options.parameters = argv[i + 1];
  return true;
}

// Ends every shell process (explorer.exe of the system's own) and waits for
// their ends; how many there were, or -1 when one did not end.
int EndShells() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, L"explorer.exe") != 0) continue;
    HANDLE shell = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
    if (!shell) continue;
    if (IsSystemProcess(shell)) {
      TerminateProcess(shell, 0);
      count = WaitForSingleObject(shell, 60000) == WAIT_OBJECT_0 && count >= 0 ? count + 1 : -1;
    }
    CloseHandle(shell);
  }
  CloseHandle(snapshot);
  return count;
}

// --hold-desktop: see the head of the file.
int HoldDesktop(bool endShell) {
  HWND desktop = GetDesktopWindow();
  DWORD shellId = 0;
  GetWindowThreadProcessId(desktop, &shellId);
  HANDLE shell = shellId ? OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shellId) : nullptr;
  Emit("{\"event\":\"desktop\",\"shell_pid\":" + std::to_string(shellId) + "," +
       TextFields("shell", shell ? ImageName(shell) : L"") + "}");
  if (endShell) Emit("{\"event\":\"shell_ended\",\"count\":" + std::to_string(EndShells()) + "}");
  for (;;) Sleep(INFINITE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool holding = argc >= 2 && wcscmp(argv[1], L"--hold-desktop") == 0;
  bool endShell = argc == 3 && wcscmp(argv[2], L"--end-shell") == 0;
  if (holding && (argc == 2 || endShell)) return HoldDesktop(endShell);
  Options options;
  if (holding || !ParseOptions(argc, argv, options)) {
    fputs(
        "usage: box_driver [--cwd DIR] [--unquoted] [--owner-window] [--answers ok,yes,no] [--default-answer NAME]\n"
        "                  [--step-timeout MS] [--max-boxes N] [--screenshots DIR] [--follow-children]\n"
        "                  [--at-box N COMMAND]... [--memory] PROGRAM [PARAMETERS]\n"
        "       box_driver --hold-desktop [--end-shell]\n",
        stderr);
    return 1;
  }
  if (options.stepTimeout / 2 > MessageTimeout) MessageTimeout = options.stepTimeout / 2;
  // On the desktop first: a shell that Wine starts for it is the driver's
  // child, outside the program's job.
  GetDesktopWindow();

  HWND ownWindow = options.ownerWindow ? CreateOwnerWindow() : nullptr;
  std::wstring parameters =
      Replace(options.parameters, L"{OWNER}", std::to_wstring((unsigned long long)(UINT_PTR)ownWindow));
  std::wstring commandLine = options.unquoted ? options.program : L"\"" + options.program + L"\"";
  if (!parameters.empty()) commandLine += L" " + parameters;

  HANDLE job = nullptr;
  if (options.followChildren) {
    job = CreateFollowingJob();
    if (!job) {
      Fail("cannot create a job: error " + std::to_string(GetLastError()));
      return 2;
    }
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(0);
  DWORD started = GetTickCount();
  // A followed program joins the job before it can start anything.
  if (!CreateProcessW(options.program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, job ? CREATE_SUSPENDED : 0,
                      nullptr, options.folder.empty() ? nullptr : options.folder.c_str(), &startup, &process)) {
    Fail("cannot start " + Narrow(options.program, CP_UTF8) + ": error " + std::to_string(GetLastError()));
    return 2;
  }
  if (job) {
    if (!AssignProcessToJobObject(job, process.hProcess)) {
      Fail("cannot put the program into a job: error " + std::to_string(GetLastError()));
      TerminateProcess(process.hProcess, 255);
      return 2;
    }
    ResumeThread(process.hThread);
  }
  HWND shell = FindWindowW(L"Progman", nullptr);
  Emit("{\"event\":\"start\"," + TextFields("command_line", commandLine) + ",\"owner_window\":" + Handle(ownWindow) +
       ",\"progman\":" + Handle(shell) + ",\"code_page\":" + std::to_string(GetACP()) +
       (job ? ",\"pid\":" + std::to_string(process.dwProcessId) : "") + "}");

  ProcessTree tree(process, job, started);
  std::vector<HWND> reported;  // boxes and other windows already reported
  unsigned boxes = 0;
  int status = 0;
  DWORD lastProgress = GetTickCount();
  // Without --follow-children the waits end early when the program ends.
  HANDLE waitFor = job ? nullptr : process.hProcess;
  for (;;) {
    tree.Update();
    if (tree.AllEnded()) break;
    bool progress = false;
    // Other windows first, then at most one box a round: answering it may
    // end the program, and with it the windows not yet reported.
    std::vector<HWND> newBoxes;
    for (HWND window : VisibleTopWindows(tree.LiveIds())) {
      bool seen = false;
      for (HWND old : reported) seen = seen || old == window;
      if (seen) continue;
      progress = true;
      if (ClassOf(window) == L"#32770") {
        newBoxes.push_back(window);
        continue;
      }
      reported.push_back(window);
      std::wstring caption;
      WindowText(window, caption);
      Emit("{\"event\":\"window\",\"class\":" + JsonString(Narrow(ClassOf(window), CP_UTF8)) + "," +
           TextFields("caption", caption) + ShowerFields(tree, window, job != nullptr) + "}");
    }
    for (HWND window : newBoxes) {
      reported.push_back(window);
      if (++boxes > options.maxBoxes) {
        Fail("more than " + std::to_string(options.maxBoxes) + " boxes");
        status = 2;
        break;
      }
      std::string fields = ShowerFields(tree, window, job != nullptr);
      if (options.memory) {
        const Process* shower = tree.Find(WindowProcess(window));
        fields += MemoryFields(shower ? shower->handle : nullptr);
      }
      if (!HandleBox(window, boxes, GetTickCount() - started, ownWindow, options, fields)) {
        status = 2;
        break;
      }
      // Wait for the box to go before looking for the next one.
      DWORD clicked = GetTickCount();
      while (IsWindow(window) && IsWindowVisible(window) && GetTickCount() - clicked < options.stepTimeout)
        PumpAndWait(waitFor, PollMilliseconds);
      if (IsWindow(window) && IsWindowVisible(window)) {
        Fail("box " + std::to_string(boxes) + " did not close when answered");
        status = 2;
      }
      break;
    }
    if (status != 0) break;
    if (progress) lastProgress = GetTickCount();
    if (GetTickCount() - lastProgress > options.stepTimeout) {
      Fail("no box and no end within " + std::to_string(options.stepTimeout) + " ms");
      status = 2;
      break;
    }
    PumpAndWait(tree.Program().ended ? nullptr : waitFor, PollMilliseconds);
  }

  if (status != 0) {
    tree.TerminateAll();
    return status;
  }
  const Process& program = tree.Program();
  std::string fields;
  if (job) fields = ",\"all_ended_ms\":" + std::to_string(GetTickCount() - started);
  if (options.memory) fields += MemoryFields(program.handle);
  Emit("{\"event\":\"exit\",\"code\":" + std::to_string(program.exitCode) +
       ",\"elapsed_ms\":" + std::to_string(job ? program.endedAt : GetTickCount() - started) + fields + "}");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (ownWindow) DestroyWindow(ownWindow);
  return 0;
}
