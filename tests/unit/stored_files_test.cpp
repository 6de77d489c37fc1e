#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/memory_stream.h"
#include "persistence/resource_header.h"

namespace {

// Files already on disk stay readable: each stored file reads back and writes out the very
// component stream it holds.
TEST(StoredFiles, ReadBackAndWriteOutTheSameStream) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BRAMBLEBY_TEST_DATA "/seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    TMemoryStream file(bytes.str());
    SkipResourceHeader(file);
    std::string stream = bytes.str().substr(static_cast<std::size_t>(file.Position()));

    EditorWindow window;
    window.memo->Lines().Clear();  // a file without lines leaves them as they are
    ReadComponentStream(file, *window.memo);
    TMemoryStream out;
    WriteComponentStream(out, *window.memo);
    EXPECT_EQ(out.Bytes(), stream) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
