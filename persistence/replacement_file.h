#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "persistence/file_identity.h"
#include "persistence/stream.h"

// Replaces the file at `target` with what `writeContent` writes, only once that is complete and
// on disk: it is written in a temporary file in the target's folder, given `mode`, and renamed
// over the target, so the target is at every moment either the old file or the whole new one. A
// failure leaves no temporary file behind; the temporary files that killed copies of the program
// left in that folder are removed on the way. What `writeContent` writes goes to the file on a
// thread of its own (TWriteBehindStream) and on to the disk as it comes, so that making the bytes,
// writing them and flushing them take place at the same time.
//
// Fails with EFCreateError naming the target when the temporary file cannot be made or renamed
// (a missing folder, one that may not be written), with EWriteError "Stream write error in file
// \"%s\". %s" naming the target and the cause when the writing or the flush to disk stops short,
// or with whatever `writeContent` raises.
//
// The target is `name` in the folder `folderFd`, which every step goes through; `target` is its
// path, for messages. Returns the identity of the new file as it was renamed over the target.
std::optional<TFileIdentity> ReplaceFile(int folderFd, const std::string& name,
                                         const std::string& target, mode_t mode,
                                         const std::function<void(TStream&)>& writeContent);
