/*
 * Runs the program once for each set of arguments and compares its exit code, its output and its
 * error output with a table row. Each case launches a fresh copy, waits for it to end, and then
 * checks that no state file was left behind. Help output is searched for fragments instead of
 * being compared whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/window/program_copy.h"

namespace {

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  // What the copy prints; GLib words the help text in the user's language, so it is only looked
  // into.
  std::string output;
  std::string errorOutput;
  bool outputIsHelp = false;
};

// Begins with the quote that closes the argument's name, which each case puts in front. It has to
// stay above the table, because objects in one source file are initialized in order of definition.
const std::string ArgumentError =
    "\": brambleby opens no file and takes no argument (see brambleby --help)\n";

// A stray argument outweighs a valid option: "--version page.html" prints no version and exits
// with 1. After "--", even "--help" counts as an argument.
const CommandLineCase Cases[] = {
    {"Help", {"--help"}, 0, "", "", true},
    {"ShortHelp", {"-h"}, 0, "", "", true},
    {"Version", {"--version"}, 0, "Brambleby " BRAMBLEBY_VERSION "\n", ""},
    {"UnknownOption", {"--open"}, 1, "", "Unknown option --open\n"},
    {"UnknownShortOption", {"-x"}, 1, "", "Unknown option -x\n"},
    {"Argument", {"page.html"}, 1, "", "Unexpected argument \"page.html" + ArgumentError},
    {"ArgumentAfterVersion",
     {"--version", "page.html"},
     1,
     "",
     "Unexpected argument \"page.html" + ArgumentError},
    {"OptionAfterDashes", {"--", "--help"}, 1, "", "Unexpected argument \"--help" + ArgumentError},
    {"ServiceMode",
     {"--gapplication-service"},
     1,
     "",
     "brambleby does not run as a D-Bus service (--gapplication-service)\n"},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// Without a display GTK could not even start: a copy that ends as expected opened no window.
TEST_P(CommandLineTest, EndsAtOnceWithoutAWindowOrAStateFile) {
  const CommandLineCase& c = GetParam();
  TProgramCopy program;
  program.Launch(c.arguments, false);
  EXPECT_EQ(program.WaitForExit(), c.exitCode);
  if (c.outputIsHelp) {
    EXPECT_NE(program.Output().find("--version  "), std::string::npos) << program.Output();
    EXPECT_NE(program.Output().find("Show the program's version"), std::string::npos);
  } else {
    EXPECT_EQ(program.Output(), c.output);
  }
  EXPECT_EQ(program.ErrorOutput(), c.errorOutput);
  EXPECT_FALSE(std::filesystem::exists(program.StateFile()));
}

// The name field becomes part of the test's name, so it must be unique and hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return test.param.name; });

}  // namespace
