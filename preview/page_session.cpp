#include "preview/page_session.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

void RemoveFolder(gpointer folder, GObject*) {
  std::unique_ptr<gchar, decltype(&g_free)> owned(static_cast<gchar*>(folder), g_free);
  std::error_code ignored;
  std::filesystem::remove_all(owned.get(), ignored);
}

}  // namespace

WebKitNetworkSession* NewPageSession() {
  GError* error = nullptr;
  gchar* folder = g_dir_make_tmp("brambleby-page-XXXXXX", &error);
  // Without a folder of its own the page still runs, only its console stays empty.
  if (!folder) {
    g_warning("No folder for the page's data: %s", error->message);
    g_error_free(error);
    return webkit_network_session_new_ephemeral();
  }
  const std::string data = std::string(folder) + "/data", cache = std::string(folder) + "/cache";
  WebKitNetworkSession* session = webkit_network_session_new(data.c_str(), cache.c_str());
  g_object_weak_ref(G_OBJECT(session), RemoveFolder, folder);
  return session;
}
