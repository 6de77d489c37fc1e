#include "widgets/splitter.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/root.h>

#include <algorithm>
#include <utility>

#include "widgets/accessible.h"
#include "widgets/align_layout.h"

namespace {

// A step of the arrow keys; Home and End go as far as the splitter can.
constexpr int KeyStep = 10;
constexpr int Farthest = 1 << 20;

// While it has the focus the strip shows it, in the theme's selection colour.
constexpr char FocusedCss[] = "*:focus { background-color: @theme_selected_bg_color; }";

// The splitter on screen: a strip with the resize cursor that passes the drag to its control.
class TSplitterWidget : public Gtk::Widget {
 public:
  explicit TSplitterWidget(TSplitter& splitter) : splitter_(splitter) {
    set_cursor(Gdk::Cursor::create("col-resize"));
    set_focusable(false);
    SetAccessibleRole(*this, GTK_ACCESSIBLE_ROLE_SEPARATOR);
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_ORIENTATION,
                                   GTK_ORIENTATION_VERTICAL, -1);
    auto drag = Gtk::GestureDrag::create();
    drag->set_button(GDK_BUTTON_PRIMARY);
    drag->signal_drag_begin().connect([this](double x, double) {
      downX_ = splitter_.Left() + static_cast<int>(x);
      splitter_.MouseDown(downX_);
    });
    drag->signal_drag_update().connect(
        [this](double dx, double) { splitter_.MouseMove(downX_ + static_cast<int>(dx)); });
    drag->signal_drag_end().connect([this](double, double) { splitter_.MouseUp(); });
    add_controller(drag);
    WatchKeys();

    esc_ = Gtk::EventControllerKey::create();
    esc_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    esc_->signal_key_pressed().connect(
        [this, drag = drag.get()](guint keyval, guint, Gdk::ModifierType) {
          if (keyval != GDK_KEY_Escape || !splitter_.Dragging()) return false;
          splitter_.CancelDrag();
          drag->reset();
          return true;
        },
        false);
  }

  ~TSplitterWidget() override {
    if (Gtk::Widget* window = esc_->get_widget()) window->remove_controller(esc_);
  }

  // Esc reaches the control that has the focus, not the splitter: watch the whole window.
  void WatchEsc() {
    auto* window = dynamic_cast<Gtk::Widget*>(get_root());
    if (window && !esc_->get_widget()) window->add_controller(esc_);
  }

 private:
  // The keys of a focused splitter, and its focus given up when it leaves: Tab never stops here.
  void WatchKeys() {
    auto css = Gtk::CssProvider::create();
    css->load_from_data(FocusedCss);
    get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType) { return KeyPressed(keyval); }, false);
    add_controller(keys);
    auto focus = Gtk::EventControllerFocus::create();
    focus->signal_leave().connect([this] { set_focusable(false); });
    add_controller(focus);
  }

  bool KeyPressed(guint keyval) {
    switch (keyval) {
      case GDK_KEY_Left:
      case GDK_KEY_KP_Left:
        splitter_.MoveBy(-KeyStep);
        return true;
      case GDK_KEY_Right:
      case GDK_KEY_KP_Right:
        splitter_.MoveBy(KeyStep);
        return true;
      case GDK_KEY_Home:
      case GDK_KEY_KP_Home:
        splitter_.MoveBy(-Farthest);
        return true;
      case GDK_KEY_End:
      case GDK_KEY_KP_End:
        splitter_.MoveBy(Farthest);
        return true;
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
        splitter_.GiveFocusBack(true);
        return true;
      case GDK_KEY_Escape:
        splitter_.GiveFocusBack(false);
        return true;
      default:
        return false;
    }
  }

  TSplitter& splitter_;
  Glib::RefPtr<Gtk::EventControllerKey> esc_;
  int downX_ = 0;
};

}  // namespace

TSplitter::TSplitter(TComponent* owner)
    : TWidgetControl(owner, std::make_unique<TSplitterWidget>(*this)) {
  SetAlign(alLeft);
  SetWidth(3);
  SetCursor(crHSplit);
}

TSplitter::~TSplitter() {
  SetFocusBefore(nullptr);
}

void TSplitter::SettingsChanged() {
  TWidgetControl::SettingsChanged();
  ShowPosition();
}

// Its position, from the parent's left edge, is what a screen reader gives as its value.
void TSplitter::ShowPosition() {
  const int farthest = Parent() ? Parent()->ClientWidth() - Width() - minSize_ : Left();
  gtk_accessible_update_property(
      GTK_ACCESSIBLE(Widget().gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0,
      GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, static_cast<double>(std::max(farthest, Left())),
      GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, static_cast<double>(Left()), -1);
}

void TSplitter::MouseDown(int x) {
  drag_ = TSplitterDrag::Start(*this, x, minSize_);
  if (!drag_) return;
  static_cast<TSplitterWidget&>(Widget()).WatchEsc();
  ShowBar();
}

void TSplitter::MouseMove(int x) {
  if (!drag_) return;
  drag_->MoveTo(x);
  ShowBar();
}

void TSplitter::MouseUp() {
  if (!drag_) return;
  const TSplitterDrag drag = *std::exchange(drag_, std::nullopt);
  ShowBar();
  Resize(drag.Resized(), drag.NewSize());
}

void TSplitter::Resize(TControl& resized, int width) {
  if (width == resized.Width()) return;
  resized.SetWidth(width);
  if (OnMoved) OnMoved();
}

void TSplitter::CancelDrag() {
  drag_.reset();
  ShowBar();
}

void TSplitter::TakeFocus() {
  Gtk::Widget& strip = Widget();
  if (strip.has_focus() || !strip.get_mapped()) return;
  Gtk::Root* root = strip.get_root();
  Gtk::Widget* focus = root ? root->get_focus() : nullptr;
  SetFocusBefore(focus ? focus->gobj() : nullptr);
  const std::optional<TSplitterDrag> drag = TSplitterDrag::Start(*this, Left(), minSize_);
  widthBefore_ = drag ? drag->Resized().Width() : 0;
  strip.set_focusable(true);
  strip.grab_focus();
}

// The same arithmetic as a drag's, the pointer moved by `dx` from the splitter.
void TSplitter::MoveBy(int dx) {
  std::optional<TSplitterDrag> drag = TSplitterDrag::Start(*this, Left(), minSize_);
  if (!drag) return;
  drag->MoveTo(Left() + dx);
  Resize(drag->Resized(), drag->NewSize());
}

void TSplitter::GiveFocusBack(bool keep) {
  if (!keep) {
    const std::optional<TSplitterDrag> drag = TSplitterDrag::Start(*this, Left(), minSize_);
    if (drag) Resize(drag->Resized(), widthBefore_);
  }
  // A pane the keys brought back from a snap is mapped by the window's next layout, not at once:
  // then the focus goes back once that layout is done, in the frame after it.
  if (!focusBefore_ || gtk_widget_get_mapped(focusBefore_)) {
    FocusBefore();
    return;
  }
  Widget().add_tick_callback([this, ticks = 0](const Glib::RefPtr<Gdk::FrameClock>&) mutable {
    if (++ticks < 2) return true;
    FocusBefore();
    return false;
  });
}

void TSplitter::FocusBefore() {
  GtkWidget* back = focusBefore_;
  SetFocusBefore(nullptr);
  if (back && gtk_widget_get_mapped(back) && gtk_widget_grab_focus(back)) return;
  // Nowhere to go back to: the focus goes on as Tab would take it.
  if (Gtk::Root* root = Widget().get_root())
    dynamic_cast<Gtk::Widget&>(*root).child_focus(Gtk::DirectionType::TAB_FORWARD);
}

void TSplitter::SetFocusBefore(GtkWidget* widget) {
  auto* pointer = reinterpret_cast<gpointer*>(&focusBefore_);
  if (focusBefore_) g_object_remove_weak_pointer(G_OBJECT(focusBefore_), pointer);
  focusBefore_ = widget;
  if (focusBefore_) g_object_add_weak_pointer(G_OBJECT(focusBefore_), pointer);
}

void TSplitter::ShowBar() {
  auto* layout = dynamic_cast<TAlignLayout*>(Widget().get_parent());
  if (!layout) return;
  if (!drag_) {
    layout->SetDragBar(std::nullopt);
    return;
  }
  layout->SetDragBar(
      Gdk::Rectangle(drag_->Resized().Left() + drag_->NewSize(), Top(), Width(), Height()));
}
