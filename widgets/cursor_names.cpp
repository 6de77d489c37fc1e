#include "widgets/cursor_names.h"

namespace {

struct TCursorName {
  TCursor cursor;
  const char* name;
};

constexpr TCursorName CursorNames[] = {
    {crNone, "none"},
    {crArrow, "default"},
    {crCross, "crosshair"},
    {crIBeam, "text"},
    {crSizeNESW, "nesw-resize"},
    {crSizeNS, "ns-resize"},
    {crSizeNWSE, "nwse-resize"},
    {crSizeWE, "ew-resize"},
    {crUpArrow, "n-resize"},
    {crHourGlass, "wait"},
    {crDrag, "alias"},
    {crNoDrop, "no-drop"},
    {crHSplit, "col-resize"},
    {crVSplit, "row-resize"},
    {crMultiDrag, "copy"},
    {crSQLWait, "wait"},
    {crNo, "not-allowed"},
    {crAppStart, "progress"},
    {crHelp, "help"},
    {crHandPoint, "pointer"},
    {crSizeAll, "move"},
};

}  // namespace

const char* CursorName(TCursor cursor) {
  for (const TCursorName& entry : CursorNames) {
    if (entry.cursor == cursor) return entry.name;
  }
  return nullptr;
}
