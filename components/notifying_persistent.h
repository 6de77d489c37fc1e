#pragma once

#include <functional>

#include "components/component.h"

// A persistent object that a control holds (its font, margins, constraints) and that tells its
// holder of every change, so the holder can show it.
class TNotifyingPersistent : public TPersistent {
 public:
  std::function<void()> OnChange;

 protected:
  // Sets the field and tells the holder, when the value differs.
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed() {
    if (OnChange) OnChange();
  }
};
