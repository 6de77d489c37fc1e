#pragma once

#include <string>

#include "persistence/stream_errors.h"

// EFOpenError "Cannot open file \"%s\". %s" and EFCreateError "Cannot create file \"%s\". %s":
// the path in full and the system's text for the error code.
EFOpenError OpenFileError(const std::string& path, int error);
EFCreateError CreateFileError(const std::string& path, int error);
