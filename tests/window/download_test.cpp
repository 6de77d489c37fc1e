#include <X11/keysym.h>
#include <gio/gio.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/file_system.h"
#include "preview/page_downloads.h"
#include "tests/unit/state_folder.h"
#include "tests/window/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

// A tiny web server on 127.0.0.1 that answers every request with the response of its path.
class TTinyServer {
 public:
  struct TRoute {
    std::string path;
    std::string response;
  };

  explicit TTinyServer(std::vector<TRoute> routes) : routes_(std::move(routes)) {
    service_ = g_threaded_socket_service_new(2);
    port_ = g_socket_listener_add_any_inet_port(G_SOCKET_LISTENER(service_), nullptr, nullptr);
    g_signal_connect(service_, "run", G_CALLBACK(OnRun), this);
    g_socket_service_start(service_);
  }
  ~TTinyServer() {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }

  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  // On a thread of the service's own, so that it answers while the test runs the main loop.
  static gboolean OnRun(GThreadedSocketService*, GSocketConnection* connection, GObject*,
                        gpointer self) {
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const gssize got = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
      if (got <= 0) return TRUE;
      request.append(buffer, static_cast<size_t>(got));
    }
    const std::string path = request.substr(4, request.find(' ', 4) - 4);
    for (const TRoute& route : static_cast<TTinyServer*>(self)->routes_) {
      if (route.path != path) continue;
      GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
      g_output_stream_write_all(out, route.response.data(), route.response.size(), nullptr, nullptr,
                                nullptr);
    }
    return TRUE;
  }

  std::vector<TRoute> routes_;
  GSocketService* service_;
  guint16 port_;
};

std::string HttpResponse(const std::string& headers, const std::string& body,
                         std::optional<size_t> length = std::nullopt) {
  return "HTTP/1.1 200 OK\r\n" + headers +
         "Content-Length: " + std::to_string(length.value_or(body.size())) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// A page that starts a download at once, through a link with the `download` attribute.
std::string DownloadLinkPage(const std::string& name, const std::string& href) {
  return "<a id=\"a\" download=\"" + name + "\" href=\"" + href +
         "\">file</a><script>a.click()</script>";
}
std::string BlobLinkPage(const std::string& name, const std::string& bytes) {
  return "<a id=\"a\" download=\"" + name +
         "\">file</a><script>a.href = URL.createObjectURL(new Blob(['" + bytes +
         "'])); a.click()</script>";
}
std::string NavigationPage(const std::string& address) {
  return "<script>location.href = '" + address + "'</script>";
}

constexpr char DataBytes[] = "bytes of a data address";
constexpr char BlobBytes[] = "bytes of a blob";
constexpr char AttachedBytes[] = "bytes of an attachment";

// Every download asks the tests instead of the user; the tests answer when they choose. The
// download folder is one of the test's own, with a user's file in it of the name the pages suggest.
class DownloadTest : public MainWindowTest {
 protected:
  struct TAsked {
    TDownloadQuestion question;
    TSaveFileAnswer answer;
  };

  void SetUp() override {
    const fs::path config = home_.folder / "config";
    fs::create_directories(config);
    WriteAll(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + DownloadFolder().string() + "\"\n");
    fs::create_directories(DownloadFolder());
    g_setenv("XDG_CONFIG_HOME", config.c_str(), TRUE);
    g_reload_user_special_dirs_cache();
    SetDownloadPresenter({[this](const TDownloadQuestion& question, TSaveFileAnswer answer) {
                            asked_.push_back({question, std::move(answer)});
                          },
                          [this](const std::string& text) { reports_.push_back(text); }});
    MainWindowTest::SetUp();
    g_signal_connect(
        webkit_web_view_get_network_session(View()), "download-started",
        G_CALLBACK(+[](WebKitNetworkSession*, WebKitDownload* download, gpointer self) {
          ++static_cast<DownloadTest*>(self)->started_;
          g_signal_connect_swapped(download, "finished", G_CALLBACK(+[](gpointer test) {
                                     ++static_cast<DownloadTest*>(test)->finished_;
                                   }),
                                   self);
        }),
        this);
  }
  void TearDown() override {
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_network_session(View()), this);
    MainWindowTest::TearDown();
  }

  fs::path DownloadFolder() const { return home_.folder / "Downloads"; }

  // A name of this run's own, so that a file of it anywhere is this test's doing.
  std::string UniqueName(const std::string& stem) const {
    return stem + "-" + std::to_string(getpid()) + ".txt";
  }

  // F5 on `page`; returns once it has asked where its download goes.
  TAsked& DownloadFrom(const std::string& page) {
    const size_t asked = asked_.size();
    Form().Memo1->SetText(page);
    PressKey(XK_F5);
    EXPECT_TRUE(IterateUntil([&] { return asked_.size() > asked; }));
    if (asked_.size() <= asked) throw std::runtime_error("no question");
    return asked_.back();
  }

  // Answers the last question and waits until its download has done.
  void Answer(std::optional<std::string> path) {
    const int finished = finished_ + 1;
    asked_.back().answer(std::move(path));
    ASSERT_TRUE(IterateUntil([&] { return finished_ >= finished; }));
  }

  // Whether a file of `name` is in any folder where an unasked download could have gone.
  bool AnywhereUnasked(const std::string& name) const {
    const fs::path folders[] = {g_get_home_dir(), DownloadFolder(),
                                fs::path(ExecutablePath()).parent_path(), fs::current_path()};
    for (const fs::path& folder : folders)
      if (fs::exists(folder / name)) return true;
    return false;
  }

  std::vector<TAsked> asked_;
  std::vector<std::string> reports_;
  int started_ = 0;
  int finished_ = 0;
  TStateFolder home_;
  TStateFolder chosen_;
};

struct TKind {
  const char* name;
  std::string (*page)(const std::string& name, const TTinyServer& server);
  const char* bytes;
};

TTinyServer& Server() {
  static TTinyServer server({
      {"/attachment",
       HttpResponse("Content-Type: text/plain\r\n"
                    "Content-Disposition: attachment; filename=\"attachment.txt\"\r\n",
                    AttachedBytes)},
  });
  return server;
}

const TKind Kinds[] = {
    {"a data address",
     [](const std::string& name, const TTinyServer&) {
       return DownloadLinkPage(name, std::string("data:text/plain,") + DataBytes);
     },
     DataBytes},
    {"a blob",
     [](const std::string& name, const TTinyServer&) { return BlobLinkPage(name, BlobBytes); },
     BlobBytes},
    {"an attachment",
     [](const std::string&, const TTinyServer& server) {
       return NavigationPage(server.Address("/attachment"));
     },
     AttachedBytes},
};

TEST_F(DownloadTest, CancelWritesNothingAnywhere) {
  for (const TKind& kind : Kinds) {
    SCOPED_TRACE(kind.name);
    const std::string name = UniqueName("cancelled");
    TAsked& asked = DownloadFrom(kind.page(name, Server()));
    EXPECT_EQ(asked.question.folder, DownloadFolder().string());
    EXPECT_EQ(asked.question.parent, GTK_WINDOW(Form().Window().gobj()));
    Answer(std::nullopt);
    EXPECT_FALSE(AnywhereUnasked(name));
    EXPECT_FALSE(AnywhereUnasked(asked.question.proposedName));
    EXPECT_TRUE(fs::is_empty(DownloadFolder()));
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(DownloadTest, TheChosenFileGetsTheBytesAndNothingElseIsLeft) {
  for (const TKind& kind : Kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path chosen = chosen_.folder / kind.name;
    DownloadFrom(kind.page(UniqueName("chosen"), Server()));
    Answer(chosen.string());
    EXPECT_EQ(ReadAll(chosen), kind.bytes);
    EXPECT_EQ(chosen_.Entries(), std::vector<std::string>{kind.name});
    EXPECT_TRUE(fs::is_empty(DownloadFolder()));
    EXPECT_TRUE(reports_.empty());
    fs::remove(chosen);
  }
}

// The engine itself replaces a file of the suggested name for a blob, and deletes it for an
// attachment: only the user's yes (the chooser's answer) may replace it.
TEST_F(DownloadTest, AFileThatIsThereIsReplacedOnlyByTheUsersChoice) {
  for (const TKind& kind : Kinds) {
    SCOPED_TRACE(kind.name);
    const std::string name = UniqueName("there");
    const fs::path there =
        DownloadFolder() / DownloadFrom(kind.page(name, Server())).question.proposedName;
    WriteAll(there, "the user's own text");
    fs::permissions(there, fs::perms::owner_read | fs::perms::owner_write);
    Answer(std::nullopt);
    EXPECT_EQ(ReadAll(there), "the user's own text");

    DownloadFrom(kind.page(name, Server()));
    Answer(there.string());
    EXPECT_EQ(ReadAll(there), kind.bytes);
    // A private file stays private.
    EXPECT_EQ(fs::status(there).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(DownloadFolder()), std::vector<std::string>{there.filename()});
    fs::remove(there);
  }
}

TEST_F(DownloadTest, AFailedDownloadLeavesTheFileThatWasThereAndSaysWhy) {
  TTinyServer broken({{"/broken", HttpResponse("Content-Type: text/plain\r\n"
                                               "Content-Disposition: attachment\r\n",
                                               "only a part", 1000)}});
  const fs::path there = chosen_.folder / "notes.txt";
  WriteAll(there, "the user's own text");
  DownloadFrom(NavigationPage(broken.Address("/broken")));
  Answer(there.string());
  EXPECT_EQ(ReadAll(there), "the user's own text");
  EXPECT_EQ(chosen_.Entries(), std::vector<std::string>{"notes.txt"});
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find(there.string()), std::string::npos) << reports_[0];
}

TEST_F(DownloadTest, AFolderThatCannotTakeTheFileSaysWhyAndWritesNothing) {
  const fs::path missing = chosen_.folder / "gone" / "notes.txt";
  DownloadFrom(DownloadLinkPage("notes.txt", std::string("data:text/plain,") + DataBytes));
  Answer(missing.string());
  EXPECT_TRUE(fs::is_empty(chosen_.folder));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find(missing.string()), std::string::npos) << reports_[0];
}

// The page's name is proposed without any folder, and hides nothing.
TEST_F(DownloadTest, TheProposedNameIsAPlainFileName) {
  struct TCase {
    const char* suggested;
    const char* proposed;
  };
  const TCase cases[] = {
      {"notes.txt", "notes.txt"},       {"../../.bashrc", "bashrc"}, {"/etc/passwd", "passwd"},
      {"..\\\\notes.txt", "notes.txt"}, {"...", "download"},         {" .profile", "profile"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.suggested);
    TAsked& asked = DownloadFrom(DownloadLinkPage(c.suggested, "data:text/plain,x"));
    const std::string proposed = asked.question.proposedName;
    ASSERT_FALSE(proposed.empty());
    EXPECT_EQ(proposed.find('/'), std::string::npos) << proposed;
    EXPECT_NE(proposed.front(), '.') << proposed;
    Answer(std::nullopt);
    EXPECT_EQ(PlainFileName(c.suggested), c.proposed);
  }
}

// A page that downloads in a loop gets one question, not a pile of them.
TEST_F(DownloadTest, OneQuestionAtATime) {
  DownloadFrom(
      "<a id=\"a\" download=\"x.txt\">file</a><script>"
      "let i = 0; const next = () => { a.href = 'data:text/plain,' + i; a.click();"
      " if (++i < 5) setTimeout(next, 50); else document.title = 'done' }; next()"
      "</script>");
  // The others are refused as they come.
  ASSERT_TRUE(IterateUntil([&] {
    const char* title = webkit_web_view_get_title(View());
    return title && std::string_view(title) == "done" && finished_ == started_ - 1;
  }));
  EXPECT_GT(started_, 1);
  EXPECT_EQ(asked_.size(), 1u);
  Answer(std::nullopt);
  EXPECT_TRUE(fs::is_empty(DownloadFolder()));
}

}  // namespace

namespace {

// GTK 4.10 deprecates the chooser's dialog and interface, which it still shows: the test reads
// them.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

// The chooser that the user sees, without a desktop portal: GTK's own dialog on every version.
GtkWidget* OpenFileChooser() {
  GListModel* windows = gtk_window_get_toplevels();
  for (guint i = 0; i < g_list_model_get_n_items(windows); ++i) {
    auto* window = GTK_WIDGET(g_list_model_get_item(windows, i));
    g_object_unref(window);
    if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_visible(window)) return window;
  }
  return nullptr;
}

TEST_F(MainWindowTest, TheSystemsChooserProposesTheNameAndItsCancelAnswersNothing) {
  // The chooser keeps its own settings (its size, its columns): here not in the user's files.
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  std::optional<std::optional<std::string>> answer;
  AskWhereToSave(GTK_WINDOW(Form().Window().gobj()), "title", g_get_tmp_dir(), "notes.txt",
                 [&](std::optional<std::string> path) { answer = std::move(path); });
  GtkWidget* chooser = nullptr;
  ASSERT_TRUE(IterateUntil([&] { return (chooser = OpenFileChooser()) != nullptr; }));
  char* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
  EXPECT_STREQ(name, "notes.txt");
  g_free(name);
  EXPECT_FALSE(answer);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(IterateUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->has_value());
}
G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace
