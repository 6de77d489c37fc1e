#pragma once

#include <fcntl.h>

#include <string>

#include "persistence/file_handle.h"

struct TOpenedFile {
  TFileHandle handle;
  // The system's error code, or NotRegularFile; 0 when the file is open.
  int error = 0;
};

// Opens the existing file `name` (relative to the folder `folderFd`, or to the working folder with
// AT_FDCWD) with `flags` (O_RDONLY or O_RDWR), and only if it is a regular file: nothing waits
// for a FIFO's writer or a device, a directory gives EISDIR, a symbolic link or any other kind of
// file NotRegularFile.
TOpenedFile OpenRegularFile(int folderFd, const std::string& name, int flags);
