#pragma once

#include <gdkmm/enums.h>

#include <string>

// A shortcut code is a virtual-key code in the low byte plus 0x2000 for Shift, 0x4000 for Ctrl and
// 0x8000 for Alt: F5 alone is 116.
constexpr int ShiftBit = 0x2000;
constexpr int CtrlBit = 0x4000;
constexpr int AltBit = 0x8000;

// The shortcut code of a key as the keyboard layout gives it unshifted (`keyval` at level 0),
// with the modifiers held; 0 for a key that has no virtual-key code here.
int ShortCutOf(guint unshiftedKeyval, Gdk::ModifierType state);
// The shortcut in GTK's accelerator notation ("F5", "<Control>F5"), for showing it in a menu;
// empty when it names no key.
std::string AcceleratorOf(int shortCut);
