#include "preview/page_downloads.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "widgets/message_box.h"

namespace {

constexpr char QuestionTitle[] = "保存页面下载的文件";
constexpr char ReportCaption[] = "下载";
constexpr char DefaultName[] = "download";
// The temporary file's name beside the chosen one: hidden, and short enough for any folder.
constexpr char PartialName[] = ".brambleby-download-XXXXXX";

void ShowReport(const std::string& text) {
  // Not inside the engine's signal: the box waits for its answer in a loop of its own.
  Glib::signal_idle().connect_once([text] {
    auto app = Gtk::Application::get_default();
    auto* gtkApp = dynamic_cast<Gtk::Application*>(app.get());
    ShowErrorMessageBox(gtkApp ? gtkApp->get_active_window() : nullptr, ReportCaption, text);
  });
}

TDownloadPresenter& Presenter() {
  static TDownloadPresenter presenter{
      [](const TDownloadQuestion& question, TSaveFileAnswer answer) {
        AskWhereToSave(question.parent, QuestionTitle, question.folder, question.proposedName,
                       std::move(answer));
      },
      ShowReport};
  return presenter;
}

std::string DownloadFolder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder ? folder : g_get_home_dir();
}

std::string FailureText(const std::string& path, const std::string& cause) {
  return "下载的文件没能保存为 " + path + "：" + cause;
}

// The engine takes a connection that closes before the length its response announced for the
// end of the download: a cut-off file would pass for the whole one.
std::string Shortfall(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  const guint64 announced = response ? webkit_uri_response_get_content_length(response) : 0;
  const guint64 received = webkit_download_get_received_data_length(download);
  if (received >= announced) return {};
  return "连接在 " + std::to_string(announced) + " 字节中的 " + std::to_string(received) +
         " 字节之后断开了";
}

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

void SetDownloadPresenter(TDownloadPresenter presenter) {
  Presenter() = std::move(presenter);
}

std::string PlainFileName(std::string_view suggested) {
  const size_t folderEnd = suggested.find_last_of("/\\");
  if (folderEnd != std::string_view::npos) suggested.remove_prefix(folderEnd + 1);
  gchar* valid = g_utf8_make_valid(suggested.data(), static_cast<gssize>(suggested.size()));
  std::string name;
  for (const char* c = valid; *c; ++c) {
    if (!IsControl(static_cast<unsigned char>(*c))) name += *c;
  }
  g_free(valid);
  const size_t start = name.find_first_not_of(". ");
  const size_t end = name.find_last_not_of(' ');
  if (start == std::string::npos) return DefaultName;
  return name.substr(start, end + 1 - start);
}

// One download, from the answer on: where it goes and what became of it. Kept on the download.
struct TPageDownloads::TTransfer {
  std::string target;
  std::string partial;
  std::string failure;
  // The engine has done with the download, in whatever way.
  bool ended = false;

  static constexpr char Key[] = "brambleby-transfer";

  // A download that never finished (the program ended meanwhile) leaves no temporary file.
  ~TTransfer() {
    if (!partial.empty()) g_unlink(partial.c_str());
  }

  static TTransfer& Of(WebKitDownload* download) {
    if (auto* transfer = static_cast<TTransfer*>(g_object_get_data(G_OBJECT(download), Key)))
      return *transfer;
    auto* transfer = new TTransfer;
    g_object_set_data_full(G_OBJECT(download), Key, transfer,
                           [](gpointer data) { delete static_cast<TTransfer*>(data); });
    g_signal_connect(download, "failed", G_CALLBACK(OnFailed), transfer);
    g_signal_connect(download, "finished", G_CALLBACK(OnFinished), transfer);
    return *transfer;
  }

  // Has the bytes go to a fresh temporary file beside `path`; when none can be made there, the
  // download is cancelled and the user told why.
  void Begin(WebKitDownload* download, std::string path) {
    target = std::move(path);
    // Failed while the question was open.
    if (ended) {
      Report();
      return;
    }
    gchar* folder = g_path_get_dirname(target.c_str());
    gchar* name = g_build_filename(folder, PartialName, nullptr);
    g_free(folder);
    const int fd = g_mkstemp_full(name, O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
      failure = g_strerror(errno);
      g_free(name);
      webkit_download_cancel(download);
      return;
    }
    close(fd);
    partial = name;
    g_free(name);
    // The temporary file is ours, and the engine fills it.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, partial.c_str());
  }

  void Failed(const GError* error) {
    if (failure.empty() &&
        !g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
      failure = error->message;
  }

  // Puts the bytes in place, or tells why not; either way no temporary file is left. A file that
  // is replaced keeps its permissions: a private one stays private.
  void Finished(WebKitDownload* download) {
    if (failure.empty()) failure = Shortfall(download);
    GStatBuf replaced;
    if (failure.empty() && !partial.empty() && g_stat(target.c_str(), &replaced) == 0)
      g_chmod(partial.c_str(), static_cast<int>(replaced.st_mode & 07777));
    if (failure.empty() && !partial.empty() && g_rename(partial.c_str(), target.c_str()) != 0)
      failure = g_strerror(errno);
    if (!partial.empty()) g_unlink(partial.c_str());
    partial.clear();
    ended = true;
    Report();
  }

  void Report() const {
    if (!failure.empty() && !target.empty()) Presenter().report(FailureText(target, failure));
  }

  static void OnFailed(WebKitDownload*, GError* error, gpointer transfer) {
    static_cast<TTransfer*>(transfer)->Failed(error);
  }
  static void OnFinished(WebKitDownload* download, gpointer transfer) {
    static_cast<TTransfer*>(transfer)->Finished(download);
  }
};

TPageDownloads::TPageDownloads(WebKitWebView* view)
    : session_(WEBKIT_NETWORK_SESSION(g_object_ref(webkit_web_view_get_network_session(view)))),
      state_(std::make_shared<TState>(TState{view})) {
  g_signal_connect(session_, "download-started", G_CALLBACK(OnStarted), this);
}

TPageDownloads::~TPageDownloads() {
  g_signal_handlers_disconnect_by_data(session_, this);
  g_object_unref(session_);
}

void TPageDownloads::Ask(const std::shared_ptr<TState>& state, WebKitDownload* download,
                         const std::string& suggested) {
  if (state->asking) {
    webkit_download_cancel(download);
    return;
  }
  state->asking = true;
  GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(state->view));
  const TDownloadQuestion question{GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr,
                                   DownloadFolder(), PlainFileName(suggested)};
  g_object_ref(download);
  Presenter().ask(question, [download, weakState = std::weak_ptr<TState>(state)](
                                std::optional<std::string> path) {
    const auto stillThere = weakState.lock();
    if (stillThere) stillThere->asking = false;
    if (path && stillThere) {
      TTransfer::Of(download).Begin(download, std::move(*path));
    } else {
      webkit_download_cancel(download);
    }
    g_object_unref(download);
  });
}

void TPageDownloads::OnStarted(WebKitNetworkSession*, WebKitDownload* download,
                               gpointer downloads) {
  TTransfer::Of(download);
  g_signal_connect_data(
      download, "decide-destination", G_CALLBACK(OnDecideDestination),
      new std::weak_ptr<TState>(static_cast<TPageDownloads*>(downloads)->state_),
      [](gpointer state, GClosure*) { delete static_cast<std::weak_ptr<TState>*>(state); },
      GConnectFlags{});
}

gboolean TPageDownloads::OnDecideDestination(WebKitDownload* download, const char* suggested,
                                             gpointer state) {
  if (const auto view = static_cast<std::weak_ptr<TState>*>(state)->lock()) {
    Ask(view, download, suggested ? suggested : "");
  } else {
    webkit_download_cancel(download);
  }
  // The destination is set, or the download cancelled, once the user has answered.
  return TRUE;
}
