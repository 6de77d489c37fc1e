#pragma once

#include <string>

#include "persistence/file_handle.h"

// Where a file lies: its folder, held open, and its name in that folder. Whatever is done to the
// file goes through the folder, so that a file whose path is longer than the system takes whole
// is still reached, as long as its folder's path is not.
struct TFilePlace {
  TFileHandle folder;
  std::string name;
  // The system's error code when the folder cannot be opened; 0 otherwise.
  int error = 0;
};

TFilePlace OpenPlaceOf(const std::string& path);

// True while `name` in the folder `folderFd` is still the file open at `fd`: no other file has
// taken its name meanwhile.
bool NameStillOpen(int folderFd, const std::string& name, int fd);
