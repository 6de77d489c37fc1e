#pragma once

#include "components/notifying_persistent.h"

// The space a control keeps around itself when it is aligned with margins.
class TMargins : public TNotifyingPersistent {
 public:
  TMargins();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetLeft(int value) { Change(left_, value); }
  void SetTop(int value) { Change(top_, value); }
  void SetRight(int value) { Change(right_, value); }
  void SetBottom(int value) { Change(bottom_, value); }

  const TPropertyTable& PublishedProperties() const override;

 private:
  // Given their rows' declared defaults by the constructor.
  int left_{};
  int top_{};
  int right_{};
  int bottom_{};
};
