#pragma once

#include <string>

#include "persistence/stream_errors.h"

// The program's own reasons for refusing a file, beside the system's error codes (which are all
// positive).
enum TFileRefusal : int {
  // A FIFO, a device, a socket: reading it could wait forever, and it holds no state file.
  NotRegularFile = -1,
  // A symbolic link that another user owns is not followed: it could lead anywhere.
  ForeignLink = -2,
};

// The system's text for an error code (or the text of a refusal), without trailing full stops and
// white space.
std::string SystemErrorText(int error);

// EFOpenError "Cannot open file \"%s\". %s" and EFCreateError "Cannot create file \"%s\". %s":
// the path in full and the system's text for the error code.
EFOpenError OpenFileError(const std::string& path, int error);
EFCreateError CreateFileError(const std::string& path, int error);
// EWriteError "Stream write error in file \"%s\". %s", the file and the cause.
EWriteError WriteFileError(const std::string& path, int error);
