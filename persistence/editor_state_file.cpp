#include "persistence/editor_state_file.h"

#include "components/memo.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/file_stream.h"
#include "persistence/file_system.h"
#include "persistence/replacement_file.h"
#include "persistence/resource_header.h"
#include "persistence/state_file_location.h"

namespace {

// Writes the file through a replacement, so a write that fails part-way leaves the old file.
template <typename WriteContent>
void ReplaceFile(const std::string& path, WriteContent writeContent) {
  TReplacementFile replacement(path);
  {
    TFileStream stream(replacement.Path(), TFileMode::Create);
    writeContent(stream);
  }
  replacement.Commit();
}

}  // namespace

std::string EditorStateFilePath() {
  return StateFilePathFor(ExecutablePath());
}

void ReadEditorStateFile(const std::string& path, TMemo& editor) {
  TFileStream stream(path, TFileMode::OpenRead);
  SkipResourceHeader(stream);
  ReadComponentStream(stream, editor);
}

void WriteEditorStateFile(const std::string& path, TMemo& editor) {
  ReplaceFile(path, [&editor](TStream& stream) {
    std::int64_t note = BeginResourceHeader(stream, editor.ClassName());
    WriteComponentStream(stream, editor);
    EndResourceHeader(stream, note);
  });
}

void BackUpEditorStateFile(const std::string& path) {
  TFileStream original(path, TFileMode::OpenRead);
  ReplaceFile(path + ".bak", [&original](TStream& copy) {
    char buffer[65536];
    while (std::int64_t count = original.Read(buffer, sizeof buffer))
      copy.WriteBuffer(buffer, count);
  });
}
