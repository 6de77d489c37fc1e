#include "app/command_line.h"

#include <iostream>
#include <string>

#include "app/command_table.h"

namespace {

const GOptionEntry Options[] = {
    {"version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, nullptr, "Show the program's version",
     nullptr},
    // Arguments are collected only to be refused: the program opens no file.
    {G_OPTION_REMAINING, 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_STRING_ARRAY, nullptr, nullptr,
     nullptr},
    {},
};

constexpr int Continue = -1;

// The window's keys, from the table of its commands: each command's keys, then what it does, in
// a column of its own; keys too long for theirs put it on the next line.
std::string KeysHelp() {
  constexpr std::size_t KeysWidth = 18;
  std::string help = "Keys in the window:\n";
  for (const TCommand& command : Commands()) {
    std::string keys;
    for (std::string_view key : command.keys) keys += (keys.empty() ? "" : ", ") + std::string(key);
    help += "  " + keys +
            (keys.size() < KeysWidth ? std::string(KeysWidth - keys.size(), ' ')
                                     : "\n" + std::string(2 + KeysWidth, ' ')) +
            std::string(command.name) + "\n";
  }
  return help;
}

int HandleLocalOptions(const Gio::Application& application,
                       const Glib::RefPtr<Glib::VariantDict>& options) {
  // GApplication's own --gapplication-service waits for a D-Bus activation that the program, which
  // is never started by the bus, never gets: no window would ever show.
  if ((application.get_flags() & Gio::Application::Flags::IS_SERVICE) ==
      Gio::Application::Flags::IS_SERVICE) {
    std::cerr << g_get_prgname() << " does not run as a D-Bus service (--gapplication-service)"
              << std::endl;
    return 1;
  }
  std::vector<Glib::ustring> arguments;
  if (options->lookup_value(G_OPTION_REMAINING, arguments)) {
    const char* program = g_get_prgname();
    std::cerr << "Unexpected argument \"" << arguments.front() << "\": " << program
              << " opens no file and takes no argument (see " << program << " --help)" << std::endl;
    return 1;
  }
  if (options->contains("version")) {
    std::cout << "Brambleby " << BRAMBLEBY_VERSION << std::endl;
    return 0;
  }
  return Continue;
}

}  // namespace

void HandleCommandLine(Gio::Application& application) {
  g_application_add_main_option_entries(application.gobj(), Options);
  application.set_option_context_summary(
      "A scratchpad for HTML and JavaScript: edit a page on the left, press F5 to see it on the "
      "right.");
  application.set_option_context_description(
      "When the window closes, the editor (its text and its settings) is kept for the next start:\n"
      "in brambleby.dat beside the program or, for an installed copy whose folder its user may\n"
      "not write, in $XDG_STATE_HOME/brambleby/ (~/.local/state/brambleby/ by default).\n\n" +
      KeysHelp());
  application.signal_handle_local_options().connect(
      [&application](const Glib::RefPtr<Glib::VariantDict>& options) {
        return HandleLocalOptions(application, options);
      },
      false);
}
