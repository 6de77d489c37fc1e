#pragma once

#include <string>

#include "persistence/file_handle.h"

// The files a replacement is written in before it is renamed into place. Their names are short
// and of one length, so that they fit in a folder wherever the name of the file they replace
// fits; and each is locked while it is written, which tells a write still running in some copy
// of the program from one that a killed copy left behind.

struct TTemporaryFile {
  TFileHandle handle;
  std::string name;
  // The system's error code when no file could be made; 0 otherwise.
  int error = 0;
};

// Creates a new temporary file in the folder `folderFd`, open for reading and writing, readable
// by its user alone, and locked until its handle is closed.
TTemporaryFile CreateTemporaryFile(int folderFd);

// A name of the same kind, not yet taken in that folder when it was chosen.
std::string NewTemporaryName();

// Removes the temporary files of this user in the folder that no running write holds and that hold
// nothing but the start of a state file.
void RemoveStrayTemporaryFiles(int folderFd);
