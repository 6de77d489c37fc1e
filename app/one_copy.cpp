#include "app/one_copy.h"

#include <gio/gio.h>
#include <stdlib.h>

#include <iostream>

#include "app/application.h"
#include "persistence/own_links.h"

namespace {

// A copy that takes longer than this to answer is taken to hang; one that is merely busy (a long
// page's first highlighting) answers well within it.
constexpr int AnswerTimeout = 5000;

// GApplication's own rule: the id with "." as "/" and "-" as "_".
std::string ObjectPathOf(const std::string& id) {
  std::string path = "/" + id;
  for (char& c : path) {
    if (c == '.') c = '/';
    if (c == '-') c = '_';
  }
  return path;
}

// What the desktop gave this start to pass on, so that the window that shows is allowed the
// focus: the X11 startup notification's id, Wayland's activation token.
GVariant* PlatformData() {
  GVariantBuilder data;
  g_variant_builder_init(&data, G_VARIANT_TYPE_VARDICT);
  if (const char* id = g_getenv("DESKTOP_STARTUP_ID"))
    g_variant_builder_add(&data, "{sv}", "desktop-startup-id", g_variant_new_string(id));
  if (const char* token = g_getenv("XDG_ACTIVATION_TOKEN"))
    g_variant_builder_add(&data, "{sv}", "activation-token", g_variant_new_string(token));
  return g_variant_builder_end(&data);
}

enum class TAnswer { Shown, NoCopy, NoAnswer };

// Asks the copy that has the id on the bus to show its window, and waits for its answer, which
// its main loop gives: a copy that hangs gives none.
TAnswer AskToShowWindow(const std::string& id) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_error_free(error);
    return TAnswer::NoCopy;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, id.c_str(), ObjectPathOf(id).c_str(), "org.freedesktop.Application", "Activate",
      g_variant_new("(@a{sv})", PlatformData()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
      AnswerTimeout, nullptr, &error);
  g_object_unref(bus);
  if (reply) {
    g_variant_unref(reply);
    return TAnswer::Shown;
  }
  const bool noCopy = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
  if (!noCopy) {
    std::cerr << g_get_prgname() << ": The copy that has the editor's file open does not answer ("
              << error->message << ")" << std::endl;
  }
  g_error_free(error);
  return noCopy ? TAnswer::NoCopy : TAnswer::NoAnswer;
}

}  // namespace

std::string RealStateFilePath(const std::string& path) {
  const TLinkTarget target = FollowOwnLinks(path);
  const std::string file = target.error == 0 ? target.path : path;
  const auto slash = file.rfind('/');
  if (slash == std::string::npos) return file;
  char* folder = realpath(slash == 0 ? "/" : file.substr(0, slash).c_str(), nullptr);
  if (!folder) return file;
  std::string real = folder;
  free(folder);
  return (real == "/" ? "" : real) + file.substr(slash);
}

std::string ApplicationIdFor(const std::string& realPath) {
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, realPath.c_str(),
                                                static_cast<gssize>(realPath.size()));
  // An element of an id may not begin with a digit.
  std::string id = std::string(ProgramApplicationId) + ".File" + std::string(digest, 32);
  g_free(digest);
  return id;
}

bool HandOverToRunningCopy(Gio::Application& application, const std::string& realPath) {
  const std::string id = ApplicationIdFor(realPath);
  GApplication* copy = application.gobj();
  g_application_set_application_id(copy, id.c_str());
  // Asked before registering: GApplication's own registration would wait for a copy that hangs
  // for half a minute, and could then no longer run on its own.
  switch (AskToShowWindow(id)) {
    case TAnswer::Shown:
      return true;
    case TAnswer::NoAnswer:
      return false;
    case TAnswer::NoCopy:
      break;
  }
  g_application_set_flags(copy, G_APPLICATION_DEFAULT_FLAGS);
  GError* error = nullptr;
  if (!g_application_register(copy, nullptr, &error)) {
    std::cerr << g_get_prgname() << ": " << error->message << std::endl;
    g_error_free(error);
    g_application_set_flags(copy, G_APPLICATION_NON_UNIQUE);
  }
  // A copy started at the same moment won the file's name: GApplication's run hands over to it.
  return false;
}
