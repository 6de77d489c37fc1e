#include "widgets/splitter.h"

#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/root.h>

#include <algorithm>
#include <utility>

#include "widgets/accessible.h"
#include "widgets/align_layout.h"

namespace {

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
  if (drag.NewSize() != drag.Resized().Width()) drag.Resized().SetWidth(drag.NewSize());
}

void TSplitter::CancelDrag() {
  drag_.reset();
  ShowBar();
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
