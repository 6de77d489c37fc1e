#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/window/program_copy.h"

// A page that runs in a loop, shown in a copy of the program.
struct TLoopingPage {
  // The state file the copy started from, whose editor holds the page.
  std::string stored;
  // Every page process of the copy seen so far, in whichever of them the loop went to.
  std::vector<pid_t> processes;
};

// Starts `program` on a state file whose editor holds a page that loops, shows it with F5 and
// returns once the loop has computed for half a second. A step that does not happen fails the
// test fatally (call it inside ASSERT_NO_FATAL_FAILURE).
void StartLoopingPage(TProgramCopy& program, TLoopingPage& page);
