#pragma once

#include <optional>
#include <string>

#include "persistence/file_identity.h"

class TMemo;

// Where the editor is kept between runs: beside the executable, named as it is, with ".dat";
// in the user's state folder for a copy in a folder that this user may not write.
std::string EditorStateFilePath();

// The three go through symbolic links of this user's to the file they lead to; a link of another
// user's is refused, as is anything but a regular file (a directory, a FIFO, a device), at once
// and without waiting for it.

// Applies the stored editor onto `editor`; EFOpenError, or any error of reading the stream.
// False when writing the editor would not give back the file as it was: it holds bytes after the
// editor, a header or a value in another form than the writer's (a 32-bit count or integer where
// a shorter one does, text in another encoding), or a character the editor cannot hold (a NUL, an
// unpaired surrogate) and shows as a stand-in.
bool ReadEditorStateFile(const std::string& path, TMemo& editor);

// Replaces the file with the editor as it stands, in the file's own folder, which it opens once for
// every step. With `keepOld` the file there is first kept as BackUpEditorStateFile keeps it. On
// any failure the old file stays as it was. Returns the identity of the file it wrote.
std::optional<TFileIdentity> WriteEditorStateFile(const std::string& path, TMemo& editor,
                                                  bool keepOld = false);

// Whether the file holds exactly what WriteEditorStateFile would write of `editor` now, so that
// writing it would change nothing; false as well when it cannot be read. It reads the file only as
// far as the first difference.
bool EditorStateFileHolds(const std::string& path, TMemo& editor);

// Keeps the file at `path` as path + ".bak" (replacing an older one), so that a state file that
// could not be read is not lost when the next write replaces it. A name too long for that is
// shortened as BackupName says.
void BackUpEditorStateFile(const std::string& path);
