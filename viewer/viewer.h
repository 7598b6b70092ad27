// The viewer's start-up.
#pragma once

// One whole run of the viewer, from the command line to the last box.
void RunViewer();
