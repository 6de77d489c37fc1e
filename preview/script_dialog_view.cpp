/*
 * Shows a page's script dialog as a card and hands the user's answer back to the engine. The
 * view's signal leads to Present, which stores the dialog in `dialog_`, fills the card and moves
 * the focus. The buttons, Enter in the input, Escape and Dismiss lead to Answer, which records the
 * result and calls Close. Close, reached directly when the web process ends, hides the card and
 * releases the page. A null `dialog_` means that nothing is open.
 */
#include "preview/script_dialog_view.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/eventcontrollerkey.h>

#include <string>

#include "preview/script_dialog_title.h"
#include "widgets/accessible.h"

namespace {

constexpr char Style[] = R"css(
.script-dialog-backdrop { background-color: alpha(black, 0.25); }
.script-dialog-card {
  background-color: @theme_bg_color;
  color: @theme_fg_color;
  border-radius: 8px;
  padding: 10px;
  box-shadow: 0 2px 8px alpha(black, 0.4);
}
)css";

// Room between the card and the preview's edges.
constexpr int CardMargin = 8;
// A wide preview still gets a card of a readable line length.
constexpr int LongestLine = 60;

bool HasCancel(WebKitScriptDialogType type) {
  return type != WEBKIT_SCRIPT_DIALOG_ALERT;
}

}  // namespace

TScriptDialogView::TScriptDialogView(WebKitWebView* view)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      css_(Gtk::CssProvider::create()),
      card_(Gtk::Orientation::VERTICAL, 8),
      buttons_(Gtk::Orientation::HORIZONTAL, 8),
      cancel_("取消"),
      accept_("确定") {
  Build();
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnTerminated), this);
  set_visible(false);
}

TScriptDialogView::~TScriptDialogView() {
  g_signal_handlers_disconnect_by_data(view_, this);
  // The page still waits on an open dialog; closing it with no answer set lets the page go on.
  if (dialog_) {
    webkit_script_dialog_close(dialog_);
    webkit_script_dialog_unref(dialog_);
  }
  // The weak pointer writes to the address of `focusBefore_`, so it must not outlive this object.
  ForgetFocusToRestore();
  g_object_unref(view_);
}

void TScriptDialogView::Build() {
  BuildCard();
  BuildMessage();
  BuildButtons();
  card_.append(title_);
  card_.append(messageScroller_);
  card_.append(input_);
  card_.append(buttons_);
  append(card_);
  auto keys = Gtk::EventControllerKey::create();
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType) {
        if (keyval != GDK_KEY_Escape) return false;
        Answer(false);
        return true;
      },
      false);
  add_controller(keys);
}

void TScriptDialogView::BuildCard() {
  css_->load_from_data(Style);
  // A provider added to a style context reaches that widget alone, not its children, so both need
  // it.
  for (Gtk::Widget* styled : {static_cast<Gtk::Widget*>(this), static_cast<Gtk::Widget*>(&card_)})
    styled->get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  add_css_class("script-dialog-backdrop");
  card_.add_css_class("script-dialog-card");
  MarkAsAlert(card_);
  card_.set_halign(Gtk::Align::CENTER);
  card_.set_valign(Gtk::Align::CENTER);
  card_.set_hexpand(true);
  card_.set_vexpand(true);
  card_.set_margin(CardMargin);
  title_.add_css_class("heading");
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::EllipsizeMode::MIDDLE);
}

void TScriptDialogView::BuildMessage() {
  message_.set_wrap(true);
  // Breaks inside a word when it must: a long address without spaces would otherwise widen the
  // card, since the scroller never scrolls sideways.
  message_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  message_.set_max_width_chars(LongestLine);
  message_.set_xalign(0);
  message_.set_yalign(0);
  message_.set_selectable(true);
  messageScroller_.set_child(message_);
  messageScroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
  messageScroller_.set_propagate_natural_height(true);
  messageScroller_.set_vexpand(true);
  // Narrower than its text when the preview is: the text scrolls within it.
  input_.set_width_chars(1);
  input_.signal_activate().connect([this] { Answer(true); });
}

void TScriptDialogView::BuildButtons() {
  buttons_.set_halign(Gtk::Align::END);
  buttons_.append(cancel_);
  buttons_.append(accept_);
  accept_.add_css_class("suggested-action");
  cancel_.signal_clicked().connect([this] { Answer(false); });
  accept_.signal_clicked().connect([this] { Answer(true); });
}

void TScriptDialogView::Present(WebKitScriptDialog* dialog) {
  // The reference keeps the dialog open after the signal handler returns, so the answer can come
  // later; Close gives it back.
  dialog_ = webkit_script_dialog_ref(dialog);
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  title_.set_text(ScriptDialogTitle(webkit_web_view_get_uri(view_)));
  message_.set_text(webkit_script_dialog_get_message(dialog));
  DescribeAlert(card_, title_.get_text(), message_.get_text());
  messageScroller_.get_vadjustment()->set_value(0);
  input_.set_visible(type == WEBKIT_SCRIPT_DIALOG_PROMPT);
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT)
    input_.set_text(webkit_script_dialog_prompt_get_default_text(dialog));
  cancel_.set_visible(HasCancel(type));
  // Must run before the focus is grabbed below: once the card holds it, there is no earlier place
  // to remember.
  KeepFocusToRestore();
  set_visible(true);
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    input_.grab_focus();
  } else {
    accept_.grab_focus();
  }
}

void TScriptDialogView::Dismiss() {
  if (dialog_)
    Answer(webkit_script_dialog_get_dialog_type(dialog_) ==
           WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM);
}

// Stores the answer in the form the type calls for, then closes. With "abc" in the input,
// accepting a prompt returns "abc"; declining a confirm returns false. An alert carries no answer,
// and without an open dialog nothing happens.
void TScriptDialogView::Answer(bool accepted) {
  if (!dialog_) return;
  switch (webkit_script_dialog_get_dialog_type(dialog_)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog_, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Left unset, the page's prompt returns null: cancelled.
      if (accepted) webkit_script_dialog_prompt_set_text(dialog_, input_.get_text().c_str());
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  Close();
}

void TScriptDialogView::Close() {
  // Cleared before the page is released, so that a dialog it opens at once is not lost from
  // `dialog_` by this call.
  WebKitScriptDialog* dialog = std::exchange(dialog_, nullptr);
  // Comes before hiding, because it acts only while the card holds the focus, and hiding takes the
  // focus away.
  RestoreFocus();
  set_visible(false);
  // The page goes on from here, and may ask again at once.
  webkit_script_dialog_close(dialog);
  webkit_script_dialog_unref(dialog);
}

GtkWidget* TScriptDialogView::Focus() {
  GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(gobj()));
  return root ? gtk_root_get_focus(root) : nullptr;
}

// Looks for an ancestor because a Gtk::Entry gives the focus to a text widget inside it, not to
// itself.
bool TScriptDialogView::HoldsFocus() {
  GtkWidget* focus = Focus();
  return focus && gtk_widget_is_ancestor(focus, GTK_WIDGET(gobj()));
}

void TScriptDialogView::KeepFocusToRestore() {
  ForgetFocusToRestore();
  if (HoldsFocus()) return;
  focusBefore_ = Focus();
  if (focusBefore_)
    g_object_add_weak_pointer(G_OBJECT(focusBefore_), reinterpret_cast<gpointer*>(&focusBefore_));
}

void TScriptDialogView::ForgetFocusToRestore() {
  if (focusBefore_)
    g_object_remove_weak_pointer(G_OBJECT(focusBefore_),
                                 reinterpret_cast<gpointer*>(&focusBefore_));
  focusBefore_ = nullptr;
}

// Only when the focus is still on the card: a user who has moved it on keeps it where it is.
void TScriptDialogView::RestoreFocus() {
  if (HoldsFocus() && focusBefore_) gtk_widget_grab_focus(focusBefore_);
}

gboolean TScriptDialogView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                           gpointer view) {
  static_cast<TScriptDialogView*>(view)->Present(dialog);
  // TRUE tells WebKit that the dialog is handled here, so it shows none of its own.
  return TRUE;
}

void TScriptDialogView::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     gpointer view) {
  auto* self = static_cast<TScriptDialogView*>(view);
  // No page is left to read an answer, so this goes straight to Close, which needs an open dialog.
  if (self->dialog_) self->Close();
}
