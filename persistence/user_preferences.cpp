#include "persistence/user_preferences.h"

#include <filesystem>

#include "persistence/user_state_folder.h"

namespace {

// Every key lives in one group; the keys' names say whose they are.
constexpr const char* Group = "Brambleby";

}  // namespace

TUserPreferences::TUserPreferences(std::string path)
    : path_(std::move(path)), file_(g_key_file_new(), g_key_file_free) {
  // A missing file is the first start; an unreadable one holds no choice worth more than the
  // fallbacks, and the next change writes a sound one.
  g_key_file_load_from_file(file_.get(), path_.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
}

TUserPreferences& TUserPreferences::Current() {
  static TUserPreferences current(
      (std::filesystem::path(UserConfigFolder("brambleby")) / "preferences.ini").string());
  return current;
}

bool TUserPreferences::Flag(std::string_view key, bool fallback) const {
  GError* error = nullptr;
  const bool value = g_key_file_get_boolean(file_.get(), Group, std::string(key).c_str(), &error);
  if (!error) return value;
  g_error_free(error);
  return fallback;
}

double TUserPreferences::Number(std::string_view key, double fallback) const {
  GError* error = nullptr;
  const double value = g_key_file_get_double(file_.get(), Group, std::string(key).c_str(), &error);
  if (!error) return value;
  g_error_free(error);
  return fallback;
}

void TUserPreferences::SetFlag(std::string_view key, bool value) {
  g_key_file_set_boolean(file_.get(), Group, std::string(key).c_str(), value);
  Save();
}

void TUserPreferences::SetNumber(std::string_view key, double value) {
  g_key_file_set_double(file_.get(), Group, std::string(key).c_str(), value);
  Save();
}

// A choice that cannot be kept costs the user nothing but itself next time: it is said on the
// log, not in a box.
void TUserPreferences::Save() {
  const std::filesystem::path path(path_);
  if (const int error = CreateUserStateFolder(path.parent_path().string())) {
    g_warning("The preferences' folder %s cannot be made: %s", path.parent_path().c_str(),
              g_strerror(error));
    return;
  }
  GError* error = nullptr;
  if (!g_key_file_save_to_file(file_.get(), path_.c_str(), &error)) {
    g_warning("The preferences cannot be kept: %s", error->message);
    g_error_free(error);
  }
}
