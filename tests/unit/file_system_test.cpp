#include "persistence/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct ExtensionCase {
  const char* name;
  const char* expected;
};

TEST(ReplaceExtension, ReplacesOnlyTheLastComponentsExtension) {
  const ExtensionCase cases[] = {
      {"/opt/tools/editor.exe", "/opt/tools/editor.dat"},
      {"/opt/tools/editor.EXE", "/opt/tools/editor.dat"},
      {"/opt/tools/editor.beta.exe", "/opt/tools/editor.beta.dat"},
      {"/opt/tools.old/brambleby", "/opt/tools.old/brambleby.dat"},
      {"/opt/tools.old/", "/opt/tools.old/.dat"},
      {"editor", "editor.dat"},
      {"", ".dat"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceExtension(c.name, ".dat"), c.expected) << c.name;
  }
}

class IsExistingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brambleby-fs-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(IsExistingFileTest, OnlyAFileThatIsNoDirectoryCounts) {
  std::ofstream(folder / "file.dat") << "x";
  std::filesystem::create_directory(folder / "folder.dat");
  std::ofstream(folder / "empty.dat");

  EXPECT_TRUE(IsExistingFile(folder / "file.dat"));
  EXPECT_TRUE(IsExistingFile(folder / "empty.dat"));
  EXPECT_FALSE(IsExistingFile(folder / "folder.dat"));
  EXPECT_FALSE(IsExistingFile(folder / "missing.dat"));
  EXPECT_FALSE(IsExistingFile(folder / "missing" / "file.dat"));
}

TEST(ExecutablePath, NamesTheRunningProgram) {
  std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

}  // namespace
