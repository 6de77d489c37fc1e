/*
 * Finds the CSS name for a cursor by its value in a constant table; a value without a row, such as
 * crDefault, gives null.
 */
#include "widgets/cursor_names.h"

#include "components/type_info.h"

namespace {

// The desktop's names (CSS cursor names) of the system's cursors, as a map of their values.
constexpr TIdentMapEntry CssNames[] = {
    {"none", crNone},
    {"default", crArrow},
    {"crosshair", crCross},
    {"text", crIBeam},
    {"nesw-resize", crSizeNESW},
    {"ns-resize", crSizeNS},
    {"nwse-resize", crSizeNWSE},
    {"ew-resize", crSizeWE},
    {"n-resize", crUpArrow},
    {"wait", crHourGlass},
    {"alias", crDrag},
    {"no-drop", crNoDrop},
    {"col-resize", crHSplit},
    {"row-resize", crVSplit},
    {"copy", crMultiDrag},
    {"wait", crSQLWait},
    {"not-allowed", crNo},
    {"progress", crAppStart},
    {"help", crHelp},
    {"pointer", crHandPoint},
    {"move", crSizeAll},
};
// Only the way from value to name is unambiguous: crHourGlass and crSQLWait both give "wait", so
// that name alone can't tell which was meant.
const TTypeInfo CssCursors{.names = CssNames};

}  // namespace

const char* CursorName(TCursor cursor) {
  const auto name = CssCursors.NameOf(cursor);
  return name ? name->data() : nullptr;
}
