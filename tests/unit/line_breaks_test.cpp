/*
 * Runs each text through the check for lone breaks and both conversions, so that one row shows
 * what comes in and what goes out.
 */
#include "components/line_breaks.h"

#include <gtest/gtest.h>

namespace {

TEST(LineBreaks, LoneOnesBecomeCrLfComingInAndEveryOneLfGoingOut) {
  const struct {
    const char* text;
    bool lone;
    const char* crLf;
    const char* lf;
  } cases[] = {
      {"a\r\nb", false, "a\r\nb", "a\nb"},
      {"a\nb", true, "a\r\nb", "a\nb"},
      {"a\rb", true, "a\r\nb", "a\nb"},
      {"\r\r\n", true, "\r\n\r\n", "\n\n"},
      {"a\n\rb", true, "a\r\n\r\nb", "a\n\nb"},
      {"end\r", true, "end\r\n", "end\n"},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HasLoneLineBreak(c.text), c.lone);
    EXPECT_EQ(WithCrLfLineBreaks(c.text), c.crLf);
    EXPECT_EQ(WithLfLineBreaks(c.text), c.lf);
  }
  // Only the two CR LF pairs count; the lone LF and lone CR after "b" do not.
  EXPECT_EQ(LineBreakCount("a\r\n\r\nb\n\r"), 2u);
}

}  // namespace
