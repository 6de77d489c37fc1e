#include "persistence/editor_state_file.h"

#include <sys/file.h>

#include "components/memo.h"
#include "persistence/backup_file.h"
#include "persistence/backup_name.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/file_errors.h"
#include "persistence/file_stream.h"
#include "persistence/file_system.h"
#include "persistence/locked_file.h"
#include "persistence/matching_stream.h"
#include "persistence/memory_stream.h"
#include "persistence/own_links.h"
#include "persistence/replacement_file.h"
#include "persistence/resource_header.h"
#include "persistence/state_file_location.h"
#include "persistence/state_file_lock.h"
#include "persistence/stream_errors.h"

namespace {

// Whether the `dataStart` bytes before the data are the header that a write of `dataSize` bytes of
// a `className` gives.
bool HeaderAsWritten(TStream& file, std::int64_t dataStart, std::int64_t dataSize,
                     const std::string& className) {
  TMemoryStream header;
  const TResourceHeaderNote note = BeginResourceHeader(header, className);
  // Only the size is written there: nothing is kept for the data.
  header.SetPosition(header.Position() + dataSize);
  EndResourceHeader(header, note);
  std::string bytes(static_cast<std::size_t>(dataStart), '\0');
  file.SetPosition(0);
  return std::ssize(header.Bytes()) == dataStart &&
         file.Read(bytes.data(), dataStart) == dataStart && bytes == header.Bytes();
}

// Keeps the file beside itself, under its backup's name.
void BackUp(const TLinkTarget& target) {
  const TFilePlace& place = target.place;
  if (place.error != 0) throw OpenFileError(target.path, place.error);
  const std::string name = BackupName(place.name, LongestNameIn(place.folder.Get()));
  const std::string folder = target.path.substr(0, target.path.size() - place.name.size());
  BackUpFile(place, target.path, name, folder + name);
}

// What the file holds: the resource header and the editor's component stream.
void WriteEditor(TStream& stream, TMemo& editor) {
  const TResourceHeaderNote note = BeginResourceHeader(stream, editor.ClassName());
  WriteComponentStream(stream, editor);
  EndResourceHeader(stream, note);
}

}  // namespace

std::string EditorStateFilePath() {
  return StateFilePathFor(ExecutablePath());
}

bool ReadEditorStateFile(const std::string& path, TMemo& editor) {
  TLinkTarget target = FollowOwnLinks(path);
  if (target.error != 0) throw OpenFileError(path, target.error);
  TFileStream stream(target.path);
  SkipResourceHeader(stream);
  const std::int64_t dataStart = stream.Position();
  bool writtenOtherwise = false;
  ReadComponentStream(stream, editor, &writtenOtherwise);
  const std::int64_t dataEnd = stream.Position();
  return !writtenOtherwise && dataEnd == stream.Size() &&
         HeaderAsWritten(stream, dataStart, dataEnd - dataStart, editor.ClassName());
}

std::optional<TFileIdentity> WriteEditorStateFile(const std::string& path, TMemo& editor,
                                                  bool keepOld) {
  TLinkTarget target = FollowOwnLinks(path);
  if (target.error != 0) throw CreateFileError(path, target.error);
  if (keepOld) BackUp(target);
  const TStateFileLock lock(target.place, target.path);
  return ReplaceFile(target.place.folder.Get(), target.place.name, target.path, lock.Mode(),
                     [&editor](TStream& stream) { WriteEditor(stream, editor); });
}

// The data is compared first, as far as its first difference; the header, whose size field a
// write fills in last, once the data's size is known.
bool EditorStateFileHolds(const std::string& path, TMemo& editor) {
  const TLinkTarget target = FollowOwnLinks(path);
  if (target.error != 0 || target.place.error != 0) return false;
  TOpenedFile file =
      OpenLockedFile(target.place.folder.Get(), target.place.name, O_RDONLY, LOCK_SH);
  if (file.error != 0) return false;
  TFileStream original(std::move(file.handle));
  TMemoryStream header;
  BeginResourceHeader(header, editor.ClassName());
  const std::int64_t dataStart = header.Position();
  original.SetPosition(dataStart);
  TMatchingStream matching(original);
  try {
    WriteComponentStream(matching, editor);
  } catch (const EWriteError&) {
    // The first difference stops the write; a write that cannot be made at all is not the file.
    return false;
  }
  const std::int64_t dataEnd = matching.Position();
  return matching.Matched() && dataEnd == original.Size() &&
         HeaderAsWritten(original, dataStart, dataEnd - dataStart, editor.ClassName());
}

void BackUpEditorStateFile(const std::string& path) {
  TLinkTarget target = FollowOwnLinks(path);
  // A link that is not followed leads to nothing of this user's to keep.
  if (target.error == 0) BackUp(target);
}
