/*
 * Checks that a large text offered through an X selection arrives whole and that the program still
 * closes normally afterwards. Each TOffer names a selection and the keys that fill it. The test
 * starts a copy on a prepared state file, selects everything, presses those keys, then reads the
 * selection and compares.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/program_copy.h"
#include "tests/window/x_selection.h"

namespace {

using namespace std::chrono_literals;

struct TOffer {
  const char* name;
  const char* selection;
  // Ctrl and these keys after Ctrl+A.
  std::vector<unsigned> keys;
};

void PrintTo(const TOffer& offer, std::ostream* os) {
  *os << offer.name;
}

class ProgramClipboardTest : public ::testing::TestWithParam<TOffer> {};

// Past what the X server takes in one piece: another program gets it in pieces, and the program
// goes on answering meanwhile and after.
TEST_P(ProgramClipboardTest, AnotherProgramGetsALargeTextWholeAndTheProgramGoesOn) {
  const std::string line(60, 'x');
  // 20000 lines of 60 characters, each with a line break, make 1,220,000 bytes. The views all
  // point into `line`.
  const std::vector<std::string_view> lines(20000, line);
  TProgramCopy program;
  WriteAll(program.StateFile(), StateFileOfLines(lines));
  ASSERT_TRUE(program.Start());
  program.PressKey(XK_a, {XK_Control_L});
  // Without keys, as for PRIMARY, selecting the text must be enough to offer it.
  for (unsigned key : GetParam().keys) program.PressKey(key, {XK_Control_L});

  std::string expected;
  for (std::string_view each : lines) expected += std::string(each) + "\n";
  const std::optional<std::string> text = ReadXSelection("", GetParam().selection, 30s);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), expected.size());
  EXPECT_TRUE(*text == expected);
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Offers, ProgramClipboardTest,
                         ::testing::Values(TOffer{"Copy", "CLIPBOARD", {XK_c}},
                                           TOffer{"Selection", "PRIMARY", {}}),
                         [](const auto& offer) { return std::string(offer.param.name); });

}  // namespace
