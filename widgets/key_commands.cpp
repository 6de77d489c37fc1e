/*
 * Matches key presses against a list of commands and runs the first that fits.
 */
#include "widgets/key_commands.h"

#include <gtkmm/eventcontrollerkey.h>

void AddKeyCommands(Gtk::Widget& widget, std::vector<TKeyCommand> commands) {
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [commands = std::move(commands)](guint keyval, guint, Gdk::ModifierType state) {
        const auto modifiers =
            state & (Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::CONTROL_MASK |
                     Gdk::ModifierType::ALT_MASK);
        for (const TKeyCommand& command : commands) {
          if (command.keyval == gdk_keyval_to_lower(keyval) && command.modifiers == modifiers) {
            command.run();
            return true;
          }
        }
        return false;
      },
      false);
  widget.add_controller(keys);
}
