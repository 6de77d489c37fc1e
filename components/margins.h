#pragma once

#include <functional>

#include "components/component.h"

// The space a control keeps around itself when it is aligned with margins.
class TMargins : public TPersistent {
 public:
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetLeft(int value);
  void SetTop(int value);
  void SetRight(int value);
  void SetBottom(int value);

  std::function<void()> OnChange;

  std::span<const TPropertyInfo> PublishedProperties() const override;

 private:
  void Change(int& field, int value);

  int left_ = 3;
  int top_ = 3;
  int right_ = 3;
  int bottom_ = 3;
};
