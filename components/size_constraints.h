#pragma once

#include "components/notifying_persistent.h"

// The least and greatest size of a control, in pixels; 0 means no limit.
class TSizeConstraints : public TNotifyingPersistent {
 public:
  TSizeConstraints();

  int MaxHeight() const { return maxHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MinHeight() const { return minHeight_; }
  int MinWidth() const { return minWidth_; }
  void SetMaxHeight(int value) { Change(maxHeight_, value); }
  void SetMaxWidth(int value) { Change(maxWidth_, value); }
  void SetMinHeight(int value) { Change(minHeight_, value); }
  void SetMinWidth(int value) { Change(minWidth_, value); }

  const TPropertyTable& PublishedProperties() const override;

 private:
  // Given their rows' declared defaults by the constructor.
  int maxHeight_{};
  int maxWidth_{};
  int minHeight_{};
  int minWidth_{};
};

// A size constraint: 0 and up.
extern const TTypeInfo ConstraintSizeType;
