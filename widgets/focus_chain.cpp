#include "widgets/focus_chain.h"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventcontrollerkey.h>

namespace {

// The pane that holds the focus is outlined in the theme's selection colour.
constexpr char FocusedPaneCss[] =
    "*:focus-within { outline: 2px solid @theme_selected_bg_color; outline-offset: -2px; }";

bool IsInside(const Gtk::Widget* widget, const Gtk::Widget& ancestor) {
  return widget && (widget == &ancestor || widget->is_ancestor(const_cast<Gtk::Widget&>(ancestor)));
}

}  // namespace

TFocusChain::TFocusChain(Gtk::Window& window, std::vector<TPane> panes)
    : window_(window), panes_(std::move(panes)) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data(FocusedPaneCss);
  for (const TPane& pane : panes_) {
    pane.frame.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  // Notes which way the last Tab went and where it started; the key itself goes on, but not to a
  // widget that cannot answer it (see TabPastUnanswering). A web view hands a key its page did not
  // use back to the window, after it may have moved the focus: that second coming of the same key
  // is not a new Tab.
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this, keys = keys.get()](guint keyval, guint, Gdk::ModifierType) {
        if (keyval != GDK_KEY_Tab && keyval != GDK_KEY_ISO_Left_Tab) return false;
        if (keys->get_current_event() == lastTab_) return false;
        lastTab_ = keys->get_current_event();
        backward_ = keyval == GDK_KEY_ISO_Left_Tab;
        tabPane_ = PaneOf(window_.get_focus());
        return TabPastUnanswering(window_.get_focus());
      },
      false);
  window_.add_controller(keys);
  window_.property_focus_widget().signal_changed().connect([this] { FocusMoved(); });
}

const TPane* TFocusChain::PaneOf(const Gtk::Widget* widget) const {
  for (const TPane& pane : panes_) {
    if (IsInside(widget, pane.frame)) return &pane;
  }
  return nullptr;
}

bool TFocusChain::TabPastUnanswering(const Gtk::Widget* focus) {
  if (!tabPane_ || !tabPane_->answersKeys || tabPane_->answersKeys()) return false;
  if (!IsInside(focus, tabPane_->focus)) return false;
  // GTK moves on from it as from a widget that takes no focus, its inner widgets with it, to the
  // widget before it in its pane (such as a bar's button) or to the next pane.
  Gtk::Widget& silent = tabPane_->focus;
  const bool canFocus = silent.get_can_focus();
  silent.set_can_focus(false);
  window_.child_focus(backward_ ? Gtk::DirectionType::TAB_BACKWARD
                                : Gtk::DirectionType::TAB_FORWARD);
  silent.set_can_focus(canFocus);
  return true;
}

void TFocusChain::FocusMoved() {
  const Gtk::Widget* focus = window_.get_focus();
  const TPane* pane = PaneOf(focus);
  if (!pane || focus == &pane->focus) return;
  if (!IsInside(focus, pane->focus)) return;  // a widget of the pane's own, such as a bar
  Gtk::Widget* target = &pane->focus;
  // A Tab that starts in the pane leaves it, in the Tab's direction.
  if (pane == tabPane_) {
    const auto count = static_cast<std::ptrdiff_t>(panes_.size());
    const std::ptrdiff_t index = pane - panes_.data();
    target = &panes_[static_cast<std::size_t>((index + (backward_ ? count - 1 : 1)) % count)].focus;
  }
  // Once the moves under way are over: the web view may move the focus again after this one.
  pendingMove_.disconnect();
  pendingMove_ = Glib::signal_idle().connect([target] {
    target->grab_focus();
    return false;
  });
}
