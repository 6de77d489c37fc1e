#include "widgets/form_window.h"

#include "components/form.h"
#include "widgets/screen_metrics.h"
#include "widgets/x11_handles.h"

namespace {

// The height of the title bar that GTK draws itself (on Wayland, say) above the client area,
// `width` wide; 0 when the window manager draws it outside the window.
int OwnTitlebarHeight(Gtk::Window& window, const Gtk::Widget& client, int width) {
  int height = 0;
  for (Gtk::Widget* child = window.get_first_child(); child; child = child->get_next_sibling()) {
    if (child == &client || !child->get_visible()) continue;
    int minimum = 0, natural = 0, minimumBaseline = 0, naturalBaseline = 0;
    child->measure(Gtk::Orientation::VERTICAL, width, minimum, natural, minimumBaseline,
                   naturalBaseline);
    height += natural;
  }
  return height;
}

}  // namespace

TFormWindow::TFormWindow(TForm& form) : form_(form), layout_(form) {
  set_child(layout_);
  signal_realize().connect([this] {
    KeepClientSize();
    PlaceOnDesktop();
  });
  signal_close_request().connect(
      [this] {
        TCloseAction action = caHide;
        try {
          if (OnClose) OnClose(action);
        } catch (...) {
          Glib::exception_handlers_invoke();
          return true;
        }
        return action == caNone;
      },
      false);
}

void TFormWindow::Show(Gtk::Widget& activeControl) {
  set_default_size(form_.ClientWidth(), form_.ClientHeight());
  set_title(form_.Caption());
  set_focus(activeControl);
  present();
}

// The window's default size takes in a title bar of its own, which exists once it is realized: the
// client area stays the form's.
void TFormWindow::KeepClientSize() {
  const int titlebar = OwnTitlebarHeight(*this, layout_, form_.ClientWidth());
  if (titlebar > 0) set_default_size(form_.ClientWidth(), form_.ClientHeight() + titlebar);
}

// Placement is the window manager's on Wayland; on X11 the window is moved before it is mapped.
void TFormWindow::PlaceOnDesktop() {
  if (position_ != poDesktopCenter) return;
  position_ = poDesigned;
  auto surface = get_surface();
  if (!surface || !GDK_IS_X11_SURFACE(surface->gobj())) return;
  // The frame is the window manager's and unknown before mapping: the client size stands for the
  // outer size.
  const TScreenPoint corner =
      DesktopCenter(VirtualScreen(*get_display()), form_.ClientWidth(), form_.ClientHeight());
  const int scale = surface->get_scale_factor();
  XMoveWindow(XDisplayOf(get_display()->gobj()), XWindowOf(surface->gobj()), corner.x * scale,
              corner.y * scale);
}
