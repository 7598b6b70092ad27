// The viewer's run state: set up by the start-up, read by the display, the
// reminders and the hand-over to other years, released when the run ends;
// and the services those parts share.
#pragma once

#include <stdint.h>

#include "../common/text.h"
#include "platform.h"

struct ViewerDateRecord {
  uint16_t Year, Month, Day;  // the date to show
  uint16_t Weekday;           // today's weekday, whatever date is shown
};

extern ViewerDateRecord ViewerDate;
extern Text ArgumentText;  // the plain parameters, each preceded by one blank
extern bool CombinedMode;  // both texts in one box
extern WindowHandle OwnerWindow;
extern Text DateCaption;  // "5.3." or, after a date phrase, "24.12.2007"
extern Text WatchwordText;
extern Text TeachingText;

// A message box owned by the owner window, captioned with the viewer's title.
int ViewerMessage(const char* text, unsigned type);

// Fills the viewer's date with today's date and weekday.
void ReadToday();

// Empties the run state, so that nothing of a run outlives it.
void ReleaseRunState();
