// Reading a large DIAR.TXT on the host: the viewer's whole run against a
// file in each encoding, less its run with an empty file (the run's fixed
// cost), and that share against the first file's. Prints the figures and
// checks nothing.
//
// reminder_bench RUNS EMPTY-FILE LABEL=FILE...
//
// The platform below serves the viewer the named file as "DIAR.TXT" from the
// disk, 5 March 2007 as today and no windows; no box is answered.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../viewer/platform.h"
#include "../../viewer/viewer.h"

static const char* ServedPath;
static unsigned BoxesShown;

const char* ProcessCommandLine() { return "RS7.EXE"; }
size_t ProgramFileName(char* buffer, size_t size) { return static_cast<size_t>(snprintf(buffer, size, "RS7.EXE")); }
LocalTime ReadLocalTime() { return LocalTime{2007, 3, 5, 1}; }
WindowHandle FindShellWindow() { return 0; }
bool WindowExists(WindowHandle) { return false; }
bool OpenWebAddress(const char*) { return false; }
bool StartProgram(const char*, const char*) { return false; }

int ShowMessageBox(WindowHandle, const char*, const char*, unsigned) {
  ++BoxesShown;
  return 1;
}

FileHandle OpenFileForReading(const char* path) {
  if (strcmp(path, "DIAR.TXT") != 0) return 0;
  return reinterpret_cast<FileHandle>(fopen(ServedPath, "rb"));
}

bool ReadFromFile(FileHandle file, char* buffer, size_t size, size_t& read) {
  FILE* stream = reinterpret_cast<FILE*>(file);
  read = fread(buffer, 1, size, stream);
  return !ferror(stream);
}

bool CloseFile(FileHandle file) { return fclose(reinterpret_cast<FILE*>(file)) == 0; }
bool FileIsMissing(const char*) { return false; }
bool DocumentsFolder(Text&) { return false; }

// The processor time this thread has used, in milliseconds: on a busy
// machine far steadier than the time on the clock.
static double ThreadMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: reminder_bench RUNS EMPTY-FILE LABEL=FILE...\n");
    return 2;
  }
  int runs = atoi(argv[1]);
  if (runs < 1) runs = 1;
  // The empty file first, then the labelled ones; the first of those is the
  // one the others are measured against.
  std::vector<std::string> labels = {"empty DIAR.TXT"}, paths = {argv[2]};
  for (int i = 3; i < argc; ++i) {
    const char* equals = strchr(argv[i], '=');
    if (!equals) {
      fprintf(stderr, "not LABEL=FILE: %s\n", argv[i]);
      return 2;
    }
    labels.push_back(std::string(argv[i], static_cast<size_t>(equals - argv[i])));
    paths.push_back(equals + 1);
  }
  // Round after round over all files, so that a busy spell of the machine
  // falls on every file alike; the first round only warms up.
  std::vector<std::vector<double>> times(paths.size());
  for (int round = 0; round <= runs; ++round) {
    for (size_t file = 0; file < paths.size(); ++file) {
      ServedPath = paths[file].c_str();
      BoxesShown = 0;
      double start = ThreadMilliseconds();
      RunViewer();
      double took = ThreadMilliseconds() - start;
      if (BoxesShown != 2) {
        fprintf(stderr, "%s: %u boxes instead of the day's two\n", paths[file].c_str(), BoxesShown);
        return 1;
      }
      if (round > 0) times[file].push_back(took);
    }
  }
  double empty = Median(times[0]), reference = Median(times[1]) - empty;
  printf("  %-22s %10s %12s %8s\n", "DIAR.TXT", "run (ms)", "share (ms)", "ratio");
  printf("  %-22s %10.1f\n", labels[0].c_str(), empty);
  for (size_t file = 1; file < paths.size(); ++file) {
    double run = Median(times[file]);
    printf("  %-22s %10.1f %12.1f %8.2f\n", labels[file].c_str(), run, run - empty, (run - empty) / reference);
  }
  return 0;
}
