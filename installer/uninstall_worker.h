// The mode "/REMOVE", run by the launcher's copy of the program: waits for
// the launcher to end, checks that every line of the removal log beside the
// program names an item of the product, and undoes the log from the last
// line to the first. The kind says which installation's items it may
// remove.
#pragma once

#include <stdint.h>

#include "install_kind.h"

// The longest wait for the launcher's end; after it the removal goes on.
const uint32_t LauncherWaitLimit = 30000;

void UninstallWorker(InstallKind kind);

// Nothing at the path counts as done; a folder that still holds anything is
// not removed.
bool RemoveFolderIfPresent(const char* path);
bool DeleteFileIfPresent(const char* path);
