/*
 * Turns the executable's path into the title that boxes show, worked out on the first call and
 * kept for the rest of the run.
 */
#include "app/application_title.h"

#include <glib.h>
#include <glibmm/utility.h>

#include "persistence/file_system.h"

std::string TitleFromExecutablePath(std::string_view path) {
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0: the whole path is the name.
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return {};
  const char* second = g_utf8_find_next_char(name.data(), name.data() + name.size());
  if (!second) return std::string(name);
  const auto firstLength = static_cast<std::size_t>(second - name.data());
  return std::string(name.substr(0, firstLength)) +
         Glib::convert_return_gchar_ptr_to_stdstring(
             g_utf8_strdown(second, static_cast<gssize>(name.size() - firstLength)));
}

const std::string& ApplicationTitle() {
  static const std::string title = TitleFromExecutablePath(ExecutablePath());
  return title;
}
