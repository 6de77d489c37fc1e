#include <X11/keysym.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrollbar.h>

#include <cstdlib>

#include "tests/window/main_window_fixture.h"
#include "tests/window/rendered_pixels.h"

namespace {

Gtk::Widget& Slider(Gtk::Scrollbar& bar) {
  // scrollbar > range > trough > slider
  return *bar.get_first_child()->get_first_child()->get_first_child();
}

int Distance(const TPixel& a, const TPixel& b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

class ScrollBarTest : public MainWindowTest {
 protected:
  // Types `keysym` `count` times at a person's pace, the window drawn between the keys.
  void Type(unsigned keysym, int count) {
    for (int i = 0; i < count; ++i) {
      PressKey(keysym);
      IterateUntil([] { return false; }, 30ms);
    }
    IterateUntil([] { return false; }, 200ms);
  }

  // The slider is drawn where its adjustment puts it: its middle is painted in the slider's
  // colour, not the trough's, and it starts and spans as the shown part of the text does.
  void ExpectSliderShown(Gtk::Scrollbar& bar) {
    const bool horizontal = bar.get_orientation() == Gtk::Orientation::HORIZONTAL;
    Gtk::Widget& window = Form().Window();
    graphene_rect_t bounds, inWindow, barInWindow;
    ASSERT_TRUE(gtk_widget_compute_bounds(Slider(bar).gobj(), GTK_WIDGET(bar.gobj()), &bounds));
    ASSERT_TRUE(gtk_widget_compute_bounds(Slider(bar).gobj(), window.gobj(), &inWindow));
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(bar.gobj()), window.gobj(), &barInWindow));
    // Read from the whole window's drawing, as the screen shows it.
    const int x = static_cast<int>(inWindow.origin.x + inWindow.size.width / 2);
    const int y = static_cast<int>(inWindow.origin.y + inWindow.size.height / 2);
    const int edgeX = horizontal ? x : static_cast<int>(barInWindow.origin.x) + 1;
    const int edgeY = horizontal ? static_cast<int>(barInWindow.origin.y) + 1 : y;
    const TPixel slider = RenderedPixel(window, x, y);
    const TPixel trough = RenderedPixel(window, edgeX, edgeY);
    EXPECT_GT(Distance(slider, trough), 100) << slider << " on " << trough;

    const Glib::RefPtr<Gtk::Adjustment> range = bar.get_adjustment();
    const double length = horizontal ? bar.get_width() : bar.get_height();
    const double start = horizontal ? bounds.origin.x : bounds.origin.y;
    const double span = horizontal ? bounds.size.width : bounds.size.height;
    EXPECT_NEAR(start, length * range->get_value() / range->get_upper(), 3);
    EXPECT_NEAR(span, length * range->get_page_size() / range->get_upper(), 4);
  }

  void ExpectBothSlidersShown() {
    auto& scroller = Form().EditControl().Widget();
    ExpectSliderShown(*scroller.get_hscrollbar());
    ExpectSliderShown(*scroller.get_vscrollbar());
  }
};

}  // namespace

TEST_F(ScrollBarTest, BothSlidersStayDrawnAfterALineGrowsPastTheWidthAndAfterSelectAllAndTyping) {
  auto buffer = Editor().get_buffer();
  buffer->place_cursor(buffer->get_iter_at_line_offset(4, 13));
  Type(XK_a, 40);
  ASSERT_GT(Form().EditControl().Widget().get_hadjustment()->get_value(), 0);
  {
    SCOPED_TRACE("a line past the width");
    ExpectBothSlidersShown();
  }

  PressKey(XK_a, {XK_Control_L});
  Type(XK_b, 5);
  SCOPED_TRACE("all replaced");
  ExpectBothSlidersShown();
}
