// Win32 files only: the access list of the uninstall's hand-over folder,
// which win32_platform.cpp gives the folder and the end-to-end probe reads.
#pragma once

#include <windows.h>

// A protected descriptor whose list is that of MakePrivateFolder; `acl`,
// which it points to, is for the caller to free with LocalFree, also when
// the result is false.
bool PrivateFolderDescriptor(bool elevated, SECURITY_DESCRIPTOR& descriptor, ACL*& acl);
