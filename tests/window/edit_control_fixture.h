#pragma once

#include <gtest/gtest.h>

#include <string>

#include "components/memo.h"
#include "widgets/editor/gtk_edit_control.h"

// The editor's control without a window, shown once as the window shows the memo when it places
// it; what the user types is an interactive insert.
class TEditControlFixture : public ::testing::Test {
 protected:
  TEditControlFixture() { control.ShowSettings(memo); }

  void Type(const std::string& text) {
    control.View().get_buffer()->insert_interactive_at_cursor(text);
  }

  TGtkEditControl control;
  TMemo memo{nullptr, control};
};
