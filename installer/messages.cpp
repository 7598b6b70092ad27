#include "messages.h"

#include "platform.h"

const char InstallCaption[] = "Instalace programu Ranoslov";
const char UninstallCaption[] = "Odinstalace programu Ranoslov";

int ShowInstallMessage(const char* text, unsigned type) {
  return ShowMessageBox(0, text ? text : "", InstallCaption, type);
}

int ShowUninstallMessage(const char* text, unsigned type) {
  return ShowMessageBox(0, text ? text : "", UninstallCaption, type);
}

void EndWithFileError(const char* caption, const char* message, const char* path) {
  ShortText text;
  Assign(text, message);
  Append(text, path);
  Append(text, "!");
  ShowMessageBox(0, text.bytes, caption, MessageError);
  EndProgram();
}

void OwnProgramPath(ShortText& path) { ProgramFileName(path.bytes, sizeof path.bytes); }
