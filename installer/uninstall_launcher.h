// The mode without parameters, as "REMOVE.EXE" from the list of installed
// programs: asks, checks that the log beside it is an installation's own,
// hands the removal to a copy of the program started with "/REMOVE" from a
// new private folder in the temporary folder, and deletes the product's
// Uninstall entry. It removes the installation whose folder it lies in, for
// all users or for the current user.
#pragma once

#include <stddef.h>

#include "messages.h"

// The hand-over folder's name: this prefix and 16 hexadecimal digits drawn
// afresh for each run.
const char HandOverPrefix[] = "~RS";
const size_t HandOverNameLength = sizeof HandOverPrefix - 1 + 16;

// The longest temporary folder with which the worker's command line (the
// copy's quoted path, "/REMOVE", "/CURRENTUSER" and "/S") still fits 255
// characters.
const unsigned LongestTemporaryFolder = 255 - (2 + HandOverNameLength + 12 + 8 + 13 + 3);

// An installation for all users is removed with administrator rights: a
// launcher without them runs itself again with them and "/ELEVATED", once
// (`restartedElevated` says it is that run), and the system asks the user.
// The launcher waits for the worker and returns its outcome.
RunOutcome UninstallLauncher(bool restartedElevated);
