// What the uninstall may remove: the entries of a removal log that name the
// product's own items. The worker and the launcher refuse a log with any
// other entry, so that a log that is not the installation's own (a file
// planted beside a downloaded installer, a log copy swapped or edited) can
// make them remove nothing but the product.
#pragma once

#include "short_text.h"

// The folder the installer makes: "Program Files\Ranoslov" on the drive of
// the Windows folder (just "Program Files\Ranoslov" when the Windows folder
// is unknown, which no entry then matches).
void FindInstallFolder(ShortText& installFolder);

// Whether a log line (marker and path, as read) names one of the product's
// items. The path must be an absolute local path: a drive letter, ":" and
// "\", then names separated by single "\"; no name empty, ending in "." or
// blank (so no "." or ".."), no wildcard, no ":", no "/", no control
// character, and no character escaped in the inner encoding that has a plain
// form. Such a path is accepted when it is `installFolder` or lies inside it
// (whatever the marker), or when it is a shell item the installer makes,
// recognised by its name: "D" and a folder named "Ranoslov"; "F" and
// " Ranoslov.lnk" or "Něco jako manuál.lnk" directly inside a folder named
// "Ranoslov"; "F" and "Ranoslov.lnk". Names compare without regard to case.
// An empty line is not an entry and is accepted.
bool IsProductEntry(const char* line, const char* installFolder);

// Whether `path` lies inside `folder` (not the folder itself), by the same
// comparison; `inside` is then the position just after the folder's "\".
bool LiesInside(const char* path, const char* folder, size_t& inside);

// Whether two paths are the same, without regard to case.
bool SamePath(const char* first, const char* second);
