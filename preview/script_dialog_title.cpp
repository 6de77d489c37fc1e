/*
 * Titles a script box by the page's host alone.
 */
#include "preview/script_dialog_title.h"

#include <glib.h>

#include <string_view>

std::string ScriptDialogTitle(const char* pageUri) {
  std::string site;
  if (GUri* uri = pageUri ? g_uri_parse(pageUri, G_URI_FLAGS_NONE, nullptr) : nullptr) {
    const std::string_view scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    // `site` copies the host, because `scheme` and `host` point into `uri`, which is freed next.
    if ((scheme == "http" || scheme == "https") && host && *host) site = host;
    g_uri_unref(uri);
  }
  return site.empty() ? "此网页显示" : site + " 显示";
}
