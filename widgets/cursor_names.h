#pragma once

#include "components/control.h"

// The desktop's name (a CSS cursor name) for one of the system's cursors; null for crDefault and
// for a cursor the desktop has no likeness of, which leave the widget's own.
const char* CursorName(TCursor cursor);
