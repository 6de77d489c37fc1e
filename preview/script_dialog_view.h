#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <webkit/webkit.h>

// The page's JavaScript dialogs (alert, confirm, prompt, and the question before a page is left)
// as a card over the preview that fits it at any size: the title, the whole message (a long one
// scrolls), the whole input of a prompt and the buttons. The page waits for the answer; the rest of
// the window goes on meanwhile. The card takes the keyboard focus and gives it back, when it goes,
// to where it was when the card came.
class TScriptDialogView : public Gtk::Box {
 public:
  explicit TScriptDialogView(WebKitWebView* view);
  ~TScriptDialogView() override;

  // Answers the open dialog, if there is one, as cancelled, so that the page goes on; a page that
  // asks whether it may be left is left.
  void Dismiss();

  // The card's parts, as the user sees them.
  Gtk::Widget& Card() { return card_; }
  Gtk::Label& Title() { return title_; }
  Gtk::Label& Message() { return message_; }
  Gtk::ScrolledWindow& MessageScroller() { return messageScroller_; }
  Gtk::Entry& Input() { return input_; }
  Gtk::Button& Cancel() { return cancel_; }
  Gtk::Button& Accept() { return accept_; }

 private:
  void Build();
  void BuildCard();
  void BuildMessage();
  void BuildButtons();
  void Present(WebKitScriptDialog* dialog);
  void Answer(bool accepted);
  void Close();
  GtkWidget* Focus();
  bool HoldsFocus();
  void KeepFocusToRestore();
  void ForgetFocusToRestore();
  void RestoreFocus();

  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer view);
  static void OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer view);

  // Held, so that it is still there when the connections to it go.
  WebKitWebView* view_;
  // The dialog on show, held until it is answered.
  WebKitScriptDialog* dialog_ = nullptr;
  // Where the keyboard focus was when the card came; cleared if that widget goes first.
  GtkWidget* focusBefore_ = nullptr;
  Glib::RefPtr<Gtk::CssProvider> css_;
  Gtk::Box card_;
  Gtk::Label title_;
  Gtk::ScrolledWindow messageScroller_;
  Gtk::Label message_;
  Gtk::Entry input_;
  Gtk::Box buttons_;
  Gtk::Button cancel_;
  Gtk::Button accept_;
};
