/*
 * Has a program copy show a page with an endless script, and takes the growth of its page
 * processes' processor time as the sign that the loop is running.
 */
#include "tests/window/looping_page.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/process_tree.h"
#include "tests/window/wait_until.h"

void StartLoopingPage(TProgramCopy& program, TLoopingPage& page) {
  constexpr std::string_view lines[] = {"<script>", "for (;;);", "</script>"};
  page.stored = StateFileOfLines(lines);
  WriteAll(program.StateFile(), page.stored);
  ASSERT_TRUE(program.Start());
  std::vector<pid_t>& seen = page.processes;
  ASSERT_TRUE(WaitUntil([&] {
    seen = PageProcesses(program.Pid());
    return !seen.empty();
  }));
  const long before = ProcessorTime(seen);
  program.PressKey(XK_F5);
  ASSERT_TRUE(WaitUntil([&] {
    // F5 may put the page in a new process, so newcomers are added while the earlier ones stay in
    // the sum.
    for (pid_t process : PageProcesses(program.Pid()))
      if (std::find(seen.begin(), seen.end(), process) == seen.end()) seen.push_back(process);
    return ProcessorTime(seen) - before >= sysconf(_SC_CLK_TCK) / 2;
  }));
}
