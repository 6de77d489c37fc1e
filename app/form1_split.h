#pragma once

#include "components/split_share.h"

class TForm1;

// The split between the editor and the preview: as the window grows and shrinks, the editor keeps
// its share of the width that both have, the share the user chose last with the splitter, which
// is remembered for the next run among the user's preferences. The state file holds the editor's
// own width as it was at the close, and its explicit width, the one the user set, where the two
// differ; without a remembered share, that explicit width gives the share as the window is first
// laid out, and one too wide for the window gives way to the design's.
class TForm1Split {
 public:
  explicit TForm1Split(TForm1& form);
  ~TForm1Split();
  // The window is about to be shown, as designed, scaled and read: the share it starts with.
  void Start();
  TForm1Split(const TForm1Split&) = delete;
  TForm1Split& operator=(const TForm1Split&) = delete;

 private:
  void Fit();
  void Chosen();

  TForm1& form_;
  TSplitShare share_;
};
