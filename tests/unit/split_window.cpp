/*
 * Places three controls in a parent window and aligns them, handing the same order list to each
 * alignment.
 */
#include "split_window.h"

#include <tuple>

#include "components/align_controls.h"

TSplitWindow::TSplitWindow(int editorWidth) {
  window.SetBounds(0, 0, 531, 303);
  // Only an editor 289 wide meets the splitter here; one of 150 leaves a gap until Align() runs.
  for (auto [control, align, left, width] : {std::tuple{&splitter, alLeft, 289, 3},
                                             {&editor, alLeft, 0, editorWidth},
                                             {&panel, alClient, 292, 239}}) {
    control->SetParent(&window);
    control->SetAlign(align);
    control->SetBounds(left, 0, width, 303);
  }
  Align();
}

void TSplitWindow::Align() {
  AlignControls(window, order);
}
