#include "persistence/editor_state_file.h"

#include "components/memo.h"
#include "persistence/backup_file.h"
#include "persistence/backup_name.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/file_errors.h"
#include "persistence/file_place.h"
#include "persistence/file_stream.h"
#include "persistence/file_system.h"
#include "persistence/own_links.h"
#include "persistence/replacement_file.h"
#include "persistence/resource_header.h"
#include "persistence/state_file_location.h"
#include "persistence/state_file_lock.h"

std::string EditorStateFilePath() {
  return StateFilePathFor(ExecutablePath());
}

bool ReadEditorStateFile(const std::string& path, TMemo& editor) {
  TLinkTarget target = FollowOwnLinks(path);
  if (target.error != 0) throw OpenFileError(path, target.error);
  TFileStream stream(target.path);
  SkipResourceHeader(stream);
  bool standIns = false;
  ReadComponentStream(stream, editor, &standIns);
  return !standIns;
}

void WriteEditorStateFile(const std::string& path, TMemo& editor) {
  TLinkTarget target = FollowOwnLinks(path);
  if (target.error != 0) throw CreateFileError(path, target.error);
  const TStateFileLock lock(target.path);
  ReplaceFile(target.path, lock.Mode(), [&editor](TStream& stream) {
    const TResourceHeaderNote note = BeginResourceHeader(stream, editor.ClassName());
    WriteComponentStream(stream, editor);
    EndResourceHeader(stream, note);
  });
}

void BackUpEditorStateFile(const std::string& path) {
  TLinkTarget target = FollowOwnLinks(path);
  // A link that is not followed leads to nothing of this user's to keep.
  if (target.error != 0) return;
  const TFilePlace place = OpenPlaceOf(target.path);
  if (place.error != 0) throw OpenFileError(target.path, place.error);
  const std::string name = BackupName(place.name, LongestNameIn(place.folder.Get()));
  BackUpFile(target.path, target.path.substr(0, target.path.size() - place.name.size()) + name);
}
