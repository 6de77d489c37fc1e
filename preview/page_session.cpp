#include "preview/page_session.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// "brambleby-page-<pid>-XXXXXX": the run's process in the name, so that a later run can tell the
// folders of runs that ended without removing theirs (killed, or crashed).
constexpr std::string_view FolderPrefix = "brambleby-page-";

// The folders of this run's sessions. The engine may hold a session until the program ends, and
// the program may end without letting go of its window: what is left goes as the program exits.
class TRunFolders {
 public:
  ~TRunFolders() {
    for (const std::string& folder : folders_) Remove(folder);
  }
  void Add(const std::string& folder) { folders_.insert(folder); }
  void Remove(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    folders_.erase(folder);
  }

 private:
  std::set<std::string> folders_;
};

TRunFolders& RunFolders() {
  static TRunFolders folders;
  return folders;
}

void RemoveFolder(gpointer folder, GObject*) {
  std::unique_ptr<gchar, decltype(&g_free)> owned(static_cast<gchar*>(folder), g_free);
  RunFolders().Remove(owned.get());
}

// The folders that runs of the user's left behind: their process has gone. Another user's stay,
// as only that user may remove them.
void RemoveLeftFolders() {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(g_get_tmp_dir(), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(FolderPrefix)) continue;
    const std::string pid = name.substr(FolderPrefix.size(), name.rfind('-') - FolderPrefix.size());
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::exists("/proc/" + pid, error)) continue;
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) != 0 || status.st_uid != geteuid()) continue;
    fs::remove_all(entry.path(), error);
  }
}

}  // namespace

WebKitNetworkSession* NewPageSession() {
  RemoveLeftFolders();
  GError* error = nullptr;
  const std::string pattern = std::string(FolderPrefix) + std::to_string(getpid()) + "-XXXXXX";
  gchar* folder = g_dir_make_tmp(pattern.c_str(), &error);
  // Without a folder of its own the page still runs, only its console stays empty.
  if (!folder) {
    g_warning("No folder for the page's data: %s", error->message);
    g_error_free(error);
    return webkit_network_session_new_ephemeral();
  }
  const std::string data = std::string(folder) + "/data", cache = std::string(folder) + "/cache";
  WebKitNetworkSession* session = webkit_network_session_new(data.c_str(), cache.c_str());
  RunFolders().Add(folder);
  g_object_weak_ref(G_OBJECT(session), RemoveFolder, folder);
  return session;
}
