/*
 * Checks the text helpers behind the error boxes and the application title, mostly as tables of
 * input and expected output. The standard box is also driven from exception pointer to recorded
 * box: ShowStandardErrorBox adds to the list that ShownBoxes returns, and the test reads the
 * caption and text back from there. No window is opened by the tests themselves.
 */
#include <gtest/gtest.h>

#include "app/application_title.h"
#include "app/error_box.h"
#include "components/exception.h"
#include "tests/window/main_window_fixture.h"

namespace {

BRAMBLEBY_ERROR_KIND(ETestError, Exception);

}  // namespace

// The last character's code decides, not whether it is punctuation: "?" is 63, above the full
// stop's 46, and gets one, while "!" (33), ")" (41) and a space (32) do not. An empty message
// stays empty.
TEST(StandardErrorBox, AddsAFullStopWhenTheLastCharacterIsAboveTheFullStop) {
  for (auto [message, shown] : {
           std::pair{"", ""},
           {"Interface not supported", "Interface not supported."},
           {"Stream read error.", "Stream read error."},
           {"Cannot open file (denied)", "Cannot open file (denied)"},
           {"Really?", "Really?."},
           {"Stop!", "Stop!"},
           {"trailing space ", "trailing space "},
           {"code 42", "code 42."},
           {"a/b", "a/b."},  // "/" is 47
           {"a-", "a-"},     // "-" is 45
           {"刷新", "刷新."},
       })
    EXPECT_EQ(StandardErrorText(message), shown) << message;
}

TEST(StandardErrorBox, ShowsTheMessageUnderTheApplicationTitle) {
  // The list is shared with other tests, so boxes left in it would upset the count and the indexes
  // below.
  ShownBoxes().clear();
  ShowStandardErrorBox(std::make_exception_ptr(ETestError("Interface not supported")));
  ShowStandardErrorBox(std::make_exception_ptr(std::bad_alloc()));
  ASSERT_EQ(ShownBoxes().size(), 2u);
  EXPECT_EQ(ShownBoxes()[0].caption, "window_tests");
  EXPECT_EQ(ShownBoxes()[0].text, "Interface not supported.");
  EXPECT_EQ(ShownBoxes()[1].text, "Out of memory.");
}

TEST(StartupErrorBox, NamesTheErrorsClassModuleAndAddressAndEndsTheMessageWithAStop) {
  // An address is printed at full pointer width, two hex digits a byte. With 8-byte pointers that
  // is 16 digits, so 0x1234ABCD keeps 8 leading zeros, which is what substr(8) leaves.
  const std::string zeros(2 * sizeof(void*), '0');
  struct TCase {
    TErrorInfo error;
    std::string text;
  };
  const TCase cases[] = {
      {{"EResNotFound", "Resource TFORM1 not found", nullptr},
       "Exception EResNotFound in module brambleby at " + zeros +
           ".\r\nResource TFORM1 not found.\r\n"},
      {{"EReadError", "Stream read error.", nullptr},
       "Exception EReadError in module brambleby at " + zeros + ".\r\nStream read error.\r\n"},
      {{"Exception", "", nullptr},
       "Exception Exception in module brambleby at " + zeros + ".\r\n\r\n"},
      {{"Exception", "x", reinterpret_cast<const void*>(0x1234ABCD)},
       "Exception Exception in module brambleby at " + zeros.substr(8) + "1234ABCD.\r\nx.\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(StartupErrorText(c.error, "brambleby"), c.text);
}

// "ScratchPad.beta.exe" is cut to "ScratchPad", then all but its first character is lowered. The
// first character is kept whole even when it takes several bytes, as É does, and a name that
// begins with a dot leaves an empty title.
TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithTheRestInLowerCase) {
  for (auto [path, title] : {
           std::pair{"/opt/tools/ScratchPad.beta.exe", "Scratchpad"},
           {"/usr/local/bin/brambleby", "brambleby"},
           {"/home/u/BRAMBLEBY", "Brambleby"},
           {"/home/u/ÉCOLE.x", "École"},
           {"/home/u/.hidden", ""},
           {"relative", "relative"},
       })
    EXPECT_EQ(TitleFromExecutablePath(path), title) << path;
  // However long the path, the name is taken from its end.
  EXPECT_EQ(TitleFromExecutablePath("/" + std::string(300, 'd') + "/Brambleby.bin"), "Brambleby");
}
