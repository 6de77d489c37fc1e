/*
 * Checks that text colours too close to their background are replaced by readable ones when
 * painted, while the stored colours stay as they were. The first test exercises the colour
 * arithmetic alone with fixed values. The others change the theme or the editor's own background
 * in a real window, let the main loop run until the new style arrives, and compare the colour of
 * the letters with a pixel read from the background.
 */
#include <gtkmm/settings.h>

#include "tests/window/main_window_fixture.h"
#include "tests/window/rendered_pixels.h"
#include "widgets/readable_color.h"

namespace {

TRgb Painted(const TPixel& pixel) {
  return {pixel.red, pixel.green, pixel.blue};
}

TRgb Painted(const Gdk::RGBA& color) {
  // Rounding matters: 128 is held as about 0.50196, and a product falling just short of 128 would
  // be cut to 127 and no longer equal Maroon.
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return {channel(color.get_red()), channel(color.get_green()), channel(color.get_blue())};
}

constexpr TRgb Maroon{128, 0, 0};

}  // namespace

TEST(ReadableColor, ContrastIsWcagsAndTooLittleIsLightenedOrDarkenedInItsHue) {
  EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(Maroon, Maroon), 1, 1e-9);
  // Red 128 is about 0.216 in linear light, times 0.2126 gives a luminance near 0.0459; (1 + 0.05)
  // / (0.0459 + 0.05) is about 10.95.
  EXPECT_NEAR(ContrastRatio(Maroon, {255, 255, 255}), 10.95, 0.01);

  // A colour that is readable already comes back unchanged.
  EXPECT_EQ(ReadableOn(Maroon, {255, 255, 255}), Maroon);
  struct TCase {
    TRgb text, background;
  };
  const TCase cases[] = {
      {Maroon, {36, 36, 36}},              // a dark theme's window
      {Maroon, {0, 0, 0}},                 // black
      {{0, 0, 0}, {0, 0, 128}},            // black letters on navy
      {{255, 255, 0}, {255, 255, 255}},    // yellow on white: darkened
      {{119, 119, 119}, {119, 119, 119}},  // the grey where both ways reach least
  };
  for (const TCase& c : cases) {
    const TRgb readable = ReadableOn(c.text, c.background);
    EXPECT_GE(ContrastRatio(readable, c.background), ReadableContrast);
    // The upper bound keeps the change small: jumping straight to black or white would pass the
    // check above but mostly fail this one.
    EXPECT_LT(ContrastRatio(readable, c.background), ReadableContrast + 0.2);
  }
  // Maroon stays red: lightened, its green and blue rise together.
  const TRgb onDark = ReadableOn(Maroon, {36, 36, 36});
  EXPECT_GT(onDark.red, onDark.green);
  EXPECT_EQ(onDark.green, onDark.blue);
}

class ReadableTextTest : public MainWindowTest {
 protected:
  void TearDown() override {
    // The preference belongs to the process-wide GTK settings, so it is reset here, where a failed
    // assertion in the test cannot skip it; otherwise later tests would start dark.
    SetDark(false);
    MainWindowTest::TearDown();
  }

  void SetDark(bool dark) {
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dark;
  }

  // Taken from the computed style, since the edge pixels of drawn letters are blended with the
  // background.
  TRgb Letters() { return Painted(Editor().get_style_context()->get_color()); }
  // Below the last line, where only the background is painted.
  TRgb Background() {
    return Painted(RenderedPixel(Editor(), Editor().get_width() - 30, Editor().get_height() - 30));
  }
};

TEST_F(ReadableTextTest, TheEditorStaysReadableUnderALightAndADarkThemeAndKeepsItsColours) {
  EXPECT_EQ(Letters(), Maroon);
  EXPECT_GE(ContrastRatio(Letters(), Background()), ReadableContrast);

  SetDark(true);
  // The background is awaited first and the letters after it, since both follow the setting only
  // as the main loop runs; reading at once could still give the light theme's colours.
  ASSERT_TRUE(IterateUntil([&] { return RelativeLuminance(Background()) < 0.1; }, 5s));
  ASSERT_TRUE(IterateUntil([&] { return Letters() != Maroon; }, 5s));
  EXPECT_GE(ContrastRatio(Letters(), Background()), ReadableContrast)
      << Letters().red << "," << Letters().green << "," << Letters().blue;
  EXPECT_EQ(Form().Memo1->Font().Color(), clMaroon);

  // Back in the light theme the letters must be exactly Maroon again, which works only if the
  // adjusted colour never replaced the stored one.
  SetDark(false);
  EXPECT_TRUE(IterateUntil([&] { return Letters() == Maroon; }, 5s));
}

TEST_F(ReadableTextTest, StoredColoursThatClashArePaintedReadableButKept) {
  Form().Memo1->SetColor(clBlack);
  EXPECT_TRUE(IterateUntil([&] { return Background() == TRgb{0, 0, 0}; }, 5s));
  EXPECT_GE(ContrastRatio(Letters(), Background()), ReadableContrast);
  EXPECT_EQ(Form().Memo1->Font().Color(), clMaroon);
  EXPECT_EQ(Form().Memo1->Color(), clBlack);
}
