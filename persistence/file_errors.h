#pragma once

#include <string>

#include "persistence/stream_errors.h"

// The system's text for an error code, without trailing full stops and white space.
std::string SystemErrorText(int error);

// EFOpenError "Cannot open file \"%s\". %s" and EFCreateError "Cannot create file \"%s\". %s":
// the path in full and the system's text for the error code.
EFOpenError OpenFileError(const std::string& path, int error);
EFCreateError CreateFileError(const std::string& path, int error);
