#pragma once

#include <string>

// Keeps the regular file at `original` as `backup`, replacing an older backup, with the
// original's permissions and never wider ones. It is a hard link where the file system has them
// (instant, and no room taken), a copy otherwise; a file that this user may not read is moved
// there instead, as it cannot be copied. Anything but a regular file is left alone: it holds
// nothing to keep.
//
// Fails with EFOpenError naming the original when it cannot be read (another copy is writing it),
// or with the errors of ReplaceFile naming the backup.
void BackUpFile(const std::string& original, const std::string& backup);
