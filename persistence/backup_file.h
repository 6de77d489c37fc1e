#pragma once

#include <string>

#include "persistence/file_place.h"

// Keeps the regular file at `original` as `backup`, replacing an older backup, with the
// original's permissions and never wider ones. It is a hard link where the file system has them
// (instant, and no room taken), a copy otherwise; a file that this user may not read is moved
// there instead, as it cannot be copied. Anything but a regular file is left alone: it holds
// nothing to keep.
//
// The original is `original.name` in the folder held at `original`, its path `originalPath`; the
// backup is `backupName` in the same folder, its path `backupPath`. Every step goes through that
// folder.
//
// Fails with EFOpenError naming the original when it cannot be read (another copy is writing it),
// or with the errors of ReplaceFile naming the backup.
void BackUpFile(const TFilePlace& original, const std::string& originalPath,
                const std::string& backupName, const std::string& backupPath);
