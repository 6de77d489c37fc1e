#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "tests/window/program_copy.h"

namespace {

std::string DesktopEntryValue(const char* key) {
  GKeyFile* file = g_key_file_new();
  gchar* value = nullptr;
  if (g_key_file_load_from_file(file, BRAMBLEBY_RESOURCES "/org.brambleby.Brambleby.desktop",
                                G_KEY_FILE_NONE, nullptr)) {
    value = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
  }
  std::string text = value ? value : "";
  g_free(value);
  g_key_file_free(file);
  return text;
}

}  // namespace

// The desktop puts the window under its entry's name and icon by this class.
TEST(WindowClassTest, IsTheProgramsNameAsTheDesktopEntrySays) {
  TProgramCopy program;
  ASSERT_TRUE(program.Start());
  const auto [instance, windowClass] = program.WindowClass();
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(instance, "brambleby");
  EXPECT_EQ(windowClass, "brambleby");
  EXPECT_EQ(DesktopEntryValue("StartupWMClass"), windowClass);
}

// On Wayland GTK gives the window the application's id, which the desktop looks up as the
// entry's file name.
TEST(WindowClassTest, TheApplicationIdIsTheDesktopEntrysName) {
  const std::string id = CreateApplication()->get_id();
  EXPECT_TRUE(std::filesystem::exists(BRAMBLEBY_RESOURCES "/" + id + ".desktop")) << id;
}
