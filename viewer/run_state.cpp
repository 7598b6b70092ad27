/*
 * Defines the viewer's shared run state as globals, together with the small services over it that
 * start-up, display and reminders use.
 */
#include "run_state.h"

ViewerDateRecord ViewerDate;
Text ArgumentText;
bool CombinedMode;
WindowHandle OwnerWindow;
Text DateCaption;
Text WatchwordText;
Text TeachingText;

int ViewerMessage(const char* text, unsigned type) { return ShowMessageBox(OwnerWindow, text, VIEWER_TITLE, type); }

void ReadToday() {
  LocalTime now = ReadLocalTime();
  ViewerDate.Year = now.Year;
  ViewerDate.Month = now.Month;
  ViewerDate.Day = now.Day;
  // The weekday is set only here, because TakeDatePhrase later overwrites only day, month and
  // year.
  ViewerDate.Weekday = now.Weekday;
}

void ReleaseRunState() {
  TextRelease(ArgumentText);
  TextRelease(DateCaption);
  TextRelease(WatchwordText);
  TextRelease(TeachingText);
  CombinedMode = false;
  OwnerWindow = 0;
  ViewerDate = ViewerDateRecord{};
}
