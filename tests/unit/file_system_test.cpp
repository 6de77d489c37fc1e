/*
 * Checks the path helpers: swapping a file name's extension, telling files from folders, and
 * finding the running program. The second test works on real files in a temporary folder.
 */
#include "persistence/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "state_folder.h"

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
      {"/opt/tools/.editor", "/opt/tools/.dat"},
      {"", ".dat"},
  };
  // The dot in "tools.old" belongs to a folder, so "brambleby" just gains ".dat". Of
  // "editor.beta.exe" only ".exe" goes, and ".editor" counts as all extension, which leaves
  // ".dat".
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceExtension(c.name, ".dat"), c.expected) << c.name;
  }
}

TEST(IsExistingFile, OnlyAFileThatIsNoDirectoryCounts) {
  TStateFolder state;
  const std::filesystem::path& folder = state.folder;
  WriteAll(folder / "file.dat", "x");
  WriteAll(folder / "empty.dat", "");
  std::filesystem::create_directory(folder / "folder.dat");

  EXPECT_TRUE(IsExistingFile(folder / "file.dat"));
  EXPECT_TRUE(IsExistingFile(folder / "empty.dat"));
  EXPECT_FALSE(IsExistingFile(folder / "folder.dat"));
  EXPECT_FALSE(IsExistingFile(folder / "missing.dat"));
  // With the parent folder absent too, the answer is still false, not an error.
  EXPECT_FALSE(IsExistingFile(folder / "missing" / "file.dat"));
}

TEST(ExecutablePath, NamesTheRunningProgram) {
  std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  // Compares the files themselves, following the link in /proc.
  EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

}  // namespace
