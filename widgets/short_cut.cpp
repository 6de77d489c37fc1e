/*
 * Translates a shortcut code into GTK's accelerator notation with two tables: one maps the low
 * byte to a GDK key, the other maps the higher bits to modifier masks. GTK then composes the name
 * from both.
 */
#include "widgets/short_cut.h"

#include <gdkmm/enums.h>
#include <glibmm/utility.h>
#include <gtk/gtk.h>

namespace {

constexpr int ShiftBit = 0x2000;
constexpr int CtrlBit = 0x4000;
constexpr int AltBit = 0x8000;

// The keys that have a virtual-key code, as runs of consecutive codes.
struct TKeyRun {
  int firstVirtualKey;
  guint firstKeyval;
  int count;
};
// Within a run both the virtual-key codes and the GDK key values must rise by one, since only the
// offset from the first is carried over.
constexpr TKeyRun KeyRuns[] = {
    {0x30, GDK_KEY_0, 10},   // digits
    {0x41, GDK_KEY_a, 26},   // letters
    {0x70, GDK_KEY_F1, 24},  // function keys
};

struct TModifier {
  int bit;
  Gdk::ModifierType mask;
};
constexpr TModifier Modifiers[] = {
    {ShiftBit, Gdk::ModifierType::SHIFT_MASK},
    {CtrlBit, Gdk::ModifierType::CONTROL_MASK},
    {AltBit, Gdk::ModifierType::ALT_MASK},
};

}  // namespace

std::string AcceleratorOf(int shortCut) {
  const int virtualKey = shortCut & 0xFF;
  for (const TKeyRun& run : KeyRuns) {
    if (virtualKey < run.firstVirtualKey || virtualKey >= run.firstVirtualKey + run.count) continue;
    // For 0x4074 the low byte 0x74 is 4 past 0x70, which gives F5, and the bit 0x4000 adds
    // Control.
    const guint keyval = run.firstKeyval + static_cast<guint>(virtualKey - run.firstVirtualKey);
    auto mask = static_cast<Gdk::ModifierType>(0);
    for (const TModifier& modifier : Modifiers) {
      if (shortCut & modifier.bit) mask |= modifier.mask;
    }
    return Glib::convert_return_gchar_ptr_to_stdstring(
        gtk_accelerator_name(keyval, static_cast<GdkModifierType>(mask)));
  }
  // A low byte outside the runs gives an empty string, whatever modifiers are set.
  return {};
}
