#include "preview/console_extension_folder.h"

#include <glib.h>

#include <cstdlib>
#include <memory>

namespace {

// Both relative to the program's folder; set by the build, as it places and installs the module.
constexpr const char* Folders[] = {BRAMBLEBY_EXTENSIONS_FOLDER, BRAMBLEBY_INSTALLED_EXTENSIONS};

std::string ProgramFolder() {
  std::unique_ptr<gchar, decltype(&g_free)> program(g_file_read_link("/proc/self/exe", nullptr),
                                                    g_free);
  if (!program) return {};
  std::unique_ptr<gchar, decltype(&g_free)> folder(g_path_get_dirname(program.get()), g_free);
  return folder.get();
}

}  // namespace

std::string ConsoleExtensionFolder() {
  const std::string program = ProgramFolder();
  if (program.empty()) return {};
  for (const char* folder : Folders) {
    const std::string module = program + "/" + folder + "/" + BRAMBLEBY_CONSOLE_MODULE;
    if (!g_file_test(module.c_str(), G_FILE_TEST_IS_REGULAR)) continue;
    // The sandbox binds the folder itself, not a link to it.
    std::unique_ptr<char, decltype(&std::free)> real(
        realpath((program + "/" + folder).c_str(), nullptr), std::free);
    if (real) return real.get();
  }
  return {};
}

void LoadConsoleExtension(WebKitWebContext* context) {
  const std::string folder = ConsoleExtensionFolder();
  if (folder.empty()) return;
  webkit_web_context_add_path_to_sandbox(context, folder.c_str(), TRUE);
  webkit_web_context_set_web_process_extensions_directory(context, folder.c_str());
}
