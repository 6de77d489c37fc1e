#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "preview/view_attachment.h"
#include "widgets/save_file_dialog.h"

// What a download asks the user: over which window, in which folder the question opens and the
// file name it proposes.
struct TDownloadQuestion {
  GtkWindow* parent;
  std::string folder;
  std::string proposedName;
};

// Asks where a download goes, and tells of one that could not be saved. The default ones are the
// system's file chooser and an error box; tests put readers here that answer for the user.
struct TDownloadPresenter {
  std::function<void(const TDownloadQuestion& question, TSaveFileAnswer answer)> ask;
  std::function<void(const std::string& text)> report;
};
void SetDownloadPresenter(TDownloadPresenter presenter);

// The name a page suggests for its download, as a plain file name to propose: no folder part, no
// dot or space at its start (nothing hidden), no control characters; "download" when nothing is
// left.
std::string PlainFileName(std::string_view suggested);

// Sees that nothing a web view's page downloads is written anywhere but where the user chose:
// every download (a link with `download`, a blob: or data: address, a response the engine cannot
// show or that comes as an attachment) first asks where to save it, and one question at a time;
// while a question is open, further downloads are refused. Cancel writes nothing. The bytes go to a
// temporary file beside the chosen one and replace it only once all of them have come, so that a
// download that fails leaves the file that was there as it was.
class TPageDownloads : public TViewAttachment<TPageDownloads> {
 public:
  ~TPageDownloads();

 private:
  struct TTransfer;
  // What the downloads' handlers share with the view's downloads, which may outlive it.
  struct TState {
    WebKitWebView* view;
    // Whether a question is open.
    bool asking = false;
  };

  friend TViewAttachment;
  static constexpr char AttachmentKey[] = "brambleby-page-downloads";
  explicit TPageDownloads(WebKitWebView* view);

  static void Ask(const std::shared_ptr<TState>& state, WebKitDownload* download,
                  const std::string& suggested);

  static void OnStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer downloads);
  static gboolean OnDecideDestination(WebKitDownload* download, const char* suggested,
                                      gpointer state);

  WebKitNetworkSession* session_;
  // Held weakly by every download's handlers and answer: once the view has gone, a download that
  // still waits for its destination is cancelled.
  std::shared_ptr<TState> state_;
};
