#include <gtest/gtest.h>

#include "child_action.h"

// The tests, or the work of one of them in a process of its own.
int main(int argc, char** argv) {
  if (const std::optional<int> code = RunChildActionOf(argc, argv)) return *code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
