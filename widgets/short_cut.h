#pragma once

#include <string>

// A menu item's shortcut code (a virtual-key code in the low byte plus 0x2000 for Shift, 0x4000
// for Ctrl and 0x8000 for Alt: F5 alone is 116) in GTK's accelerator notation ("F5",
// "<Control>F5"), for showing it in a menu; empty when it names no key.
std::string AcceleratorOf(int shortCut);
