// What the uninstall may remove: the entries of a removal log that name the
// product's own items. The worker and the launcher refuse a log with any
// other entry, so that a log that is not the installation's own (a file
// planted beside a downloaded installer, a log copy swapped or edited) can
// make them remove nothing but the product.
#pragma once

#include "install_kind.h"
#include "short_text.h"

// What a removal may touch: the install folder of its kind and the kind's
// Start-menu and Startup folders (each without a trailing "\", empty when
// unknown). A removal for all users also takes the shortcuts that earlier
// versions made in the installing account's own folders, found by their
// names wherever they lie.
struct RemovalScope {
  ShortText installFolder;
  ShortText programsFolder;
  ShortText startupFolder;
  bool earlierShellItems;
};

void FindRemovalScope(InstallKind kind, RemovalScope& scope);

// Whether a log line (marker and path, as read) names one of the product's
// items. The path must be an absolute local path: a drive letter, ":" and
// "\", then names separated by single "\"; no name empty, ending in "." or
// blank (so no "." or ".."), no wildcard, no ":", no "/", no control
// character, and no character escaped in the inner encoding that has a plain
// form. Such a path is accepted when it is the install folder or lies inside
// it (whatever the marker), or when it is a shell item the installer makes:
// "D" and the folder "Ranoslov" in the programs folder, "F" and " Ranoslov.lnk"
// or "Něco jako manuál.lnk" in that folder, "F" and "Ranoslov.lnk" in the
// startup folder; with `earlierShellItems`, the same names in any folder
// ("Ranoslov.lnk" anywhere). Names compare without regard to case. An empty
// line is not an entry and is accepted.
//
// `trusted` is then the length of the path's beginning that the scope names
// itself (the install folder or the shell folder), 3 (the drive) for an
// earlier version's shell item: every folder from there to the item must be
// a plain folder, not a link, for the item to be removed.
bool IsProductEntry(const char* line, const RemovalScope& scope, size_t& trusted);

// Whether a folder on the way to `path` is a link (a junction or a symbolic
// link), through which the item would lie somewhere else: each folder that
// ends at a "\\" at or after position `from` of the path.
bool ReachedThroughLink(const char* path, size_t from);
