#include "tests/window/main_window_fixture.h"
#include "tests/window/x_input.h"
#include "widgets/screen_metrics.h"

TEST(DesktopCenter, CentresOnTheVirtualScreenButNotBeyondItsTopLeftCorner) {
  struct TCase {
    TScreenRect desktop;
    TScreenPoint corner;
  };
  // A window of 531 by 303.
  const TCase cases[] = {
      {{0, 0, 1280, 1024}, {375, 361}},
      {{0, 0, 3840, 1080}, {1655, 389}},      // two monitors side by side: across the seam
      {{-1920, 0, 3840, 1080}, {-265, 389}},  // a monitor left of the primary one
      {{0, 0, 400, 200}, {0, 0}},             // a desktop smaller than the window
      {{-100, -50, 400, 200}, {-100, -50}},
      {{0, 0, 1281, 1025}, {375, 361}},  // each division truncates
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DesktopCenter(c.desktop, 531, 303), c.corner)
        << c.desktop.left << "," << c.desktop.width;
  }
}

TEST_F(MainWindowTest, TheWindowOpensCentredOnTheScreen) {
  const TScreenPoint corner =
      DesktopCenter(VirtualScreen(*Form().Window().get_display()), 531, 303);
  EXPECT_EQ(ScreenPosition(Form().Window()), std::make_pair(corner.x, corner.y));
  EXPECT_EQ(Form().Window().Position(), poDesigned);
}
