// The mode "/INSTALL": installs the product from the current folder, for
// all users or for the current user alone.
#pragma once

#include "install_kind.h"
#include "messages.h"

// The viewer and its manual of this edition, as shipped beside the
// installer: the manual as a document and as a page that every Windows
// opens, which its Start-menu shortcut opens.
#define PRODUCT_VIEWER VIEWER_NAME ".EXE"
#define PRODUCT_MANUAL VIEWER_NAME ".RTF"
#define PRODUCT_MANUAL_PAGE VIEWER_NAME ".HTM"

// `startupAsked`: the Startup shortcut is made without the question, which
// a silent run does not ask either.
RunOutcome InstallProcedure(InstallKind kind, bool startupAsked);
