#pragma once

#include <glib.h>

#include <memory>
#include <string>
#include <string_view>

// The user's choices that the state file does not hold (whether the editor colours the text, the
// panes' zoom, the split's share): one key file, `preferences.ini` in the program's configuration
// folder (user_state_folder.h). Each owner names its own key; a missing or unreadable file gives
// each owner its fallback. Every change is written at once, whole and atomically.
class TUserPreferences {
 public:
  // The file at `path`, read now.
  explicit TUserPreferences(std::string path);

  // This user's file, read at the first call.
  static TUserPreferences& Current();

  bool Flag(std::string_view key, bool fallback) const;
  double Number(std::string_view key, double fallback) const;
  void SetFlag(std::string_view key, bool value);
  void SetNumber(std::string_view key, double value);

 private:
  void Save();

  std::string path_;
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file_;
};
