#pragma once

#include <glib.h>
#include <webkit/webkit.h>

#include "preview/view_attachment.h"

// Hands the refreshes' pages to a web view and sees that its page process takes each one: a
// process that is held (a script that does not return, a dialog after dialog, a handler of the old
// page's unloading) and has not taken the page within a moment is ended, and the page goes to a
// fresh process. The user's refresh always wins; a page that nobody replaces is never stopped.
//
// A process has taken a page once it has answered a question asked after the page, so that it has
// read the load, and a page has been committed since. The question is whether the page could copy
// a selection: nothing that the page sees.
class TPageHandOver : public TViewAttachment<TPageHandOver> {
 public:
  ~TPageHandOver();

  // Loads `bytes` as the page at the page's origin (TPageOrigin); no bytes load the empty page.
  // Takes the bytes.
  void HandOver(GBytes* bytes);
  // Whether the page's process is known not to answer (see TPageSupervisor): then a page handed
  // over does not wait for it.
  void SetNotResponding(bool notResponding) { notResponding_ = notResponding; }

 private:
  struct TQuestion;

  friend TViewAttachment;
  static constexpr char AttachmentKey[] = "brambleby-page-hand-over";
  explicit TPageHandOver(WebKitWebView* view);

  void Ask();
  void SetDeadline(guint milliseconds);
  void Answered(unsigned handOver);
  void Committed();
  void Overdue();
  void Settle();

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer handOver);
  static void OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer handOver);

  WebKitWebView* view_;
  bool pending_ = false;
  // Numbers the hand-overs, so that an answer to an earlier one is told from the last one's.
  unsigned handOvers_ = 0;
  bool answered_ = false;
  guint deadline_ = 0;
  // The view's process has committed no page since it started: nothing in it can hold a load.
  bool fresh_ = false;
  bool notResponding_ = false;
};
