/*
 * Checks that a choice set through one TUserPreferences is read back by another built later on the
 * same path, and that a missing or unreadable value gives the caller's fallback.
 */
#include "persistence/user_preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "state_folder.h"

namespace {

TEST(UserPreferences, KeepsEachChoiceForTheNextStart) {
  TStateFolder state;
  const std::string path = (state.folder / "config" / "brambleby" / "preferences.ini").string();
  {
    TUserPreferences first(path);
    EXPECT_TRUE(first.Flag("EditorColours", true)) << "no file yet: the fallback";
    EXPECT_EQ(first.Number("PreviewZoom", 1.0), 1.0);
    first.SetFlag("EditorColours", false);
    first.SetNumber("PreviewZoom", 1.25);
  }
  const TUserPreferences next(path);
  // The fallback is the opposite of the stored value, so a lost choice would show.
  EXPECT_FALSE(next.Flag("EditorColours", true));
  EXPECT_EQ(next.Number("PreviewZoom", 1.0), 1.25);
}

TEST(UserPreferences, AnUnreadableFileGivesTheFallbacksAndIsMendedByTheNextChange) {
  TStateFolder state;
  const auto path = state.folder / "preferences.ini";
  // The length is given because the text holds a zero byte, at which it would otherwise end.
  WriteAll(path, std::string("\xff\x00[Brambleby\nPreviewZoom=wide\n", 29));
  TUserPreferences preferences(path.string());
  EXPECT_EQ(preferences.Number("PreviewZoom", 1.0), 1.0);
  preferences.SetNumber("EditorZoom", 1.5);
  EXPECT_EQ(TUserPreferences(path.string()).Number("EditorZoom", 1.0), 1.5);
}

}  // namespace
