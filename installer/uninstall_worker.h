// The mode "/REMOVE", run by the launcher's copy of the program: checks
// that every line of the removal log beside the program names an item of
// the product, and undoes the log from the last line to the first. The kind
// says which installation's items it may remove. Returns the outcome, for
// which the launcher waits.
#pragma once

#include <stdint.h>

#include "install_kind.h"
#include "messages.h"

RunOutcome UninstallWorker(InstallKind kind);

// Nothing at the path counts as done; a folder that still holds anything is
// not removed.
bool RemoveFolderIfPresent(const char* path);
bool DeleteFileIfPresent(const char* path);
