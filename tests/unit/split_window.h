#pragma once

#include <vector>

#include "components/control.h"

// The window's three controls in its 531 by 303 client area: the editor on the left, `editorWidth`
// wide, the splitter at its right edge, the preview panel taking the rest; aligned once.
struct TSplitWindow {
  TControl window{nullptr};
  TControl splitter{nullptr};
  TControl editor{nullptr};
  TControl panel{nullptr};
  std::vector<TControl*> order;

  explicit TSplitWindow(int editorWidth = 289);

  void Align();
};
