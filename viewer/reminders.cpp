#include "reminders.h"

#include <stdint.h>

#include "../common/line_reader.h"
#include "date_phrase.h"
#include "platform.h"
#include "run_state.h"

// Read from the current folder: each place the viewer is started from may
// keep notes of its own. Where there is none, from the user's Documents, the
// folder a text editor offers first.
static const char ReminderFileName[] = "DIAR.TXT";
static const char* const WeekdayNames[] = {"Neděle", "Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota"};
static const char UndatedCaption[] = "[uzel na kapesníku]";
static const char ReadFailedMessage[] =
    "Soubor DIAR.TXT se nepodařilo dočíst, další připomínky proto nejsou zobrazeny.";

// The caption of the box a line gives, or null when the line does not apply.
// `line` is left holding the box's text.
static const char* ReminderCaption(TextView& line, Text& datedCaption) {
  TextView typed = line;
  uint8_t weekday = TakeWeekday(line);
  if (weekday != Absent) return weekday == ViewerDate.Weekday ? WeekdayNames[weekday] : nullptr;

  uint16_t day, month, year;
  TakeDate(line, day, month, year);
  if (day == ViewerDate.Day && month == ViewerDate.Month && year == ViewerDate.Year) {
    // The date exactly as typed, separators included.
    TextAppend(datedCaption, typed.bytes, typed.length - line.length);
    return TextBytes(datedCaption);
  }
  return day == Absent ? UndatedCaption : nullptr;
}

static void ShowLine(TextView line) {
  while (line.length > 0 && line.bytes[0] == ' ') {
    ++line.bytes;
    --line.length;
  }
  if (line.length == 0 || line.bytes[0] == ';') return;

  Text datedCaption{};
  const char* caption = ReminderCaption(line, datedCaption);
  if (caption) {
    Text text{};
    TextAppend(text, line);
    ShowMessageBox(OwnerWindow, TextBytes(text), caption, MessageOk);
    TextRelease(text);
  }
  TextRelease(datedCaption);
}

// Opens the current folder's reminder file or, when that folder has none, the
// one in Documents; 0 when neither opens.
static FileHandle OpenReminderFile() {
  FileHandle file = OpenFileForReading(ReminderFileName);
  if (file || !FileIsMissing(ReminderFileName)) return file;
  Text path{};
  if (DocumentsFolder(path)) {
    if (path.length > 0 && path.bytes[path.length - 1] != '\\') TextAppend(path, "\\");
    TextAppend(path, ReminderFileName);
    file = OpenFileForReading(TextBytes(path));
  }
  TextRelease(path);
  return file;
}

void ShowReminders() {
  FileHandle file = OpenReminderFile();
  if (!file) return;
  LineReader reader;
  StartLineReader(reader, file, AnyTextEncoding);
  TextView line;
  while (NextLine(reader, line)) ShowLine(line);
  if (reader.failed) ViewerMessage(ReadFailedMessage, MessageWarning);
  EndLineReader(reader);
  CloseFile(file);
}
