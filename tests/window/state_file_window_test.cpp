#include <fcntl.h>
#include <gtkmm/scrollbar.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/main_form.h"
#include "app/session_end.h"
#include "persistence/editor_state_file.h"
#include "persistence/user_preferences.h"
#include "persistence/user_state_folder.h"
#include "tests/unit/editor_fixture.h"
#include "tests/unit/environment_variable.h"
#include "tests/unit/file_size_limit.h"
#include "tests/unit/state_folder.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/rendered_pixels.h"
#include "widgets/editor/write_failure_bar.h"

namespace {

namespace fs = std::filesystem;

constexpr char HintCaption[] = "编辑代码后用 F5 刷新显示";

// What a failed close kept: the rescue file's path and text.
struct TRescued {
  std::string path;
  std::string text;
};

// The real window, started as the program starts it but with its state file in a folder of the
// test's own, so that a test can start it, close it and start it again. The user's state folder,
// where rescued text goes, is one of the test's own too.
class StateFileWindowTest : public ::testing::Test, public TStateFolder {
 protected:
  void SetUp() override { ShownBoxes().clear(); }

  void TearDown() override {
    form_.reset();
    IterateUntil([] { return !Glib::MainContext::get_default()->pending(); }, 5000ms);
  }

  // Builds and shows the window; the boxes shown while it was built are in `boxesAtStart`.
  TForm1& Start() {
    form_.reset();
    ShownBoxes().clear();
    form_ = CreateMainForm([this] { return path; });
    boxesAtStart = ShownBoxes();
    // A window that closes stays to be looked at, as it is when a close is refused.
    form_->Window().set_hide_on_close(true);
    form_->Show();
    EXPECT_TRUE(IterateUntil([&] { return form_->Window().get_mapped(); }));
    EXPECT_TRUE(IterateUntil([&] { return form_->Memo1->Width() == EditorBounds().get_width(); }));
    return *form_;
  }

  // A close request, as the title bar's close button makes; true when the window closed.
  bool Close() {
    form_->Window().close();
    IterateUntil([] { return !Glib::MainContext::get_default()->pending(); }, 5000ms);
    return !form_->Window().get_visible();
  }

  // The rescue files written since the last call, taken away.
  std::vector<TRescued> TakeRescued(const fs::path& rescueFolder) {
    std::vector<TRescued> rescued;
    if (!fs::exists(rescueFolder)) return rescued;
    for (const auto& entry : fs::directory_iterator(rescueFolder)) {
      rescued.push_back({entry.path().string(), ReadAll(entry.path())});
      fs::remove(entry.path());
    }
    return rescued;
  }
  std::vector<TRescued> TakeRescued() { return TakeRescued(stateHome / "brambleby"); }

  TForm1& Form() { return *form_; }
  Gtk::TextView& Editor() { return form_->EditControl().View(); }
  Gtk::ScrolledWindow& Scroller() { return form_->EditControl().Widget(); }
  Gtk::Allocation EditorBounds() { return Scroller().get_allocation(); }

  std::vector<TShownBox> boxesAtStart;
  // The user's own folders, apart from the state file's.
  const TStateFolder userFolders;
  const fs::path stateHome = userFolders.folder / "state";

 private:
  const TEnvironment stateHomeVariable_{"XDG_STATE_HOME", stateHome.c_str()};
  std::unique_ptr<TForm1> form_;
};

// While it lives, the rescue file's other places are the test's own: a close that fails then
// touches no folder of the user who runs the tests. Only around a close: the web view keeps its
// caches by these.
class TOtherUserFolders {
 public:
  explicit TOtherUserFolders(const fs::path& base)
      : cache_("XDG_CACHE_HOME", (base / "cache").c_str()),
        runtime_("XDG_RUNTIME_DIR", (base / "runtime").c_str()),
        home_("HOME", (base / "home").c_str()) {}

 private:
  const TEnvironment cache_, runtime_, home_;
};

// The box of a failed close: the failure, then where the editor's text went.
std::string FailedCloseText(const std::string& failure, const std::string& rescue) {
  return failure + "\n\nThe editor's text is kept in \"" + rescue + "\".";
}

}  // namespace

TEST_F(StateFileWindowTest, TheFirstStartWritesNothingAndACloseWritesTheEditorExactly) {
  Start();
  EXPECT_TRUE(Entries().empty());
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path), TemplateStateFile());

  // An empty editor stores no lines: the 246 bytes of the smallest file.
  Start().Memo1->SetText("");
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path), MemoHeader(231) + EditorStream());
  EXPECT_EQ(ReadAll(path).size(), 246u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
}

TEST_F(StateFileWindowTest, TheNextStartRestoresTextFontScrollBarsAndWidth) {
  Start();
  Form().Memo1->SetText("hello\r\nworld");
  Form().Memo1->Font().SetName("DejaVu Sans Mono");
  Form().Memo1->Font().SetHeight(-17);
  Form().Memo1->SetScrollBars(ssVertical);
  Form().Splitter1->MouseDown(289);
  Form().Splitter1->MouseMove(200);
  Form().Splitter1->MouseUp();
  ASSERT_TRUE(Close());

  Start();
  EXPECT_TRUE(boxesAtStart.empty());
  EXPECT_EQ(Form().Window().get_title(), "Brambleby");
  EXPECT_EQ(Form().Memo1->Text(), "hello\r\nworld\r\n");
  const Pango::FontDescription font = Editor().get_pango_context()->get_font_description();
  EXPECT_EQ(font.get_family(), "DejaVu Sans Mono");
  EXPECT_EQ(font.get_size(), 17 * PANGO_SCALE);
  EXPECT_FALSE(Scroller().get_hscrollbar()->get_mapped());
  EXPECT_TRUE(Scroller().get_vscrollbar()->get_mapped());
  EXPECT_EQ(Form().Memo1->Width(), 200);
  EXPECT_EQ(EditorBounds().get_width(), 200);
  EXPECT_EQ(Form().Splitter1->Left(), 200);
}

// The zoom is the user's, kept apart from the state file: the file keeps the memo's font as it
// was, and the next start shows each pane at its zoom again, the editor's over its stored font.
TEST_F(StateFileWindowTest, TheZoomLeavesTheStateFileAsItWasAndComesBackAtTheNextStart) {
  const auto lineHeight = [this] {
    Gdk::Rectangle place;
    Editor().get_iter_location(Editor().get_buffer()->begin(), place);
    return place.get_height();
  };
  const auto zoomed = [&](int normal, double zoom) {
    return IterateUntil([&] { return std::abs(lineHeight() - normal * zoom) < 1.0; }, 5s);
  };
  Start().Memo1->Font().SetHeight(-17);
  ASSERT_TRUE(Close());
  const std::string stored = ReadAll(path);

  Start();
  WebKitWebView* view = Form().WebBrowser1->View();
  int normal = 0;
  ASSERT_TRUE(IterateUntil([&] { return (normal = lineHeight()) > 17; }));
  Editor().grab_focus();
  Form().Window().activate_action("win.zoom-in");
  Form().Window().activate_action("win.zoom-in");
  EXPECT_TRUE(zoomed(normal, 1.25)) << lineHeight() << " against " << normal;
  gtk_widget_grab_focus(GTK_WIDGET(view));
  Form().Window().activate_action("win.zoom-out");
  EXPECT_EQ(webkit_web_view_get_zoom_level(view), 0.9);
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path), stored);

  Start();
  view = Form().WebBrowser1->View();
  EXPECT_EQ(webkit_web_view_get_zoom_level(view), 0.9);
  EXPECT_TRUE(zoomed(normal, 1.25)) << lineHeight() << " against " << normal;
  const TUserPreferences kept(
      (fs::path(UserConfigFolder("brambleby")) / "preferences.ini").string());
  EXPECT_EQ(kept.Number("EditorZoom", 0), 1.25);
  EXPECT_EQ(kept.Number("PreviewZoom", 0), 0.9);
}

// A 16-bit integer value as the stream holds it (tag 0x03, little-endian).
std::string SmallInt(int value) {
  return Bytes({0x03, value & 0xFF, value >> 8});
}

// The window's size is not kept. After a session in a wide window the file holds the editor's
// width there and, where it differs, the width the user set; the next start, at the design size,
// gives the editor its share again and the preview its room.
TEST_F(StateFileWindowTest, AWideSessionReadBackAtTheDesignSizeKeepsTheSplitsShare) {
  const struct {
    const char* what;
    int dragBy;  // in the design window, then in the wide one; 0: no drag
    int wideDragBy;
    int closedWidth;
    int explicitWidth;  // 0: none written
    int startWidth;
  } sessions[] = {
      {"no drag", 0, 0, 655, 289, 289},
      {"a drag in the design window", -89, 0, 453, 200, 200},
      {"a drag in the wide window", 0, 547, 1000, 0, 441},
  };
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.what);
    Start();
    TSplitter& splitter = *Form().Splitter1;
    const auto drag = [&](int by) {
      const int x = splitter.Left() + 1;
      splitter.MouseDown(x);
      splitter.MouseMove(x + by);
      splitter.MouseUp();
    };
    if (session.dragBy) drag(session.dragBy);
    Form().Window().set_default_size(1200, 303);
    ASSERT_TRUE(IterateUntil([&] { return Form().Window().get_width() == 1200; }));
    ASSERT_TRUE(IterateUntil([&] { return Form().Memo1->Width() == EditorBounds().get_width(); }));
    if (session.wideDragBy) drag(session.wideDragBy);
    ASSERT_EQ(Form().Memo1->Width(), session.closedWidth);
    ASSERT_TRUE(Close());
    const std::string file = ReadAll(path);
    EXPECT_NE(file.find(Name("Width") + SmallInt(session.closedWidth)), std::string::npos);
    if (session.explicitWidth)
      EXPECT_NE(file.find(Name("ExplicitWidth") + SmallInt(session.explicitWidth)),
                std::string::npos);
    else
      EXPECT_EQ(file.find(Name("ExplicitWidth")), std::string::npos);

    Start();
    EXPECT_EQ(Form().Window().get_width(), 531);
    EXPECT_EQ(Form().Memo1->Width(), session.startWidth);
    EXPECT_EQ(EditorBounds().get_width(), session.startWidth);
    EXPECT_EQ(Form().Panel1->Width(), 531 - 3 - session.startWidth);
    ASSERT_TRUE(Close());
  }
}

TEST_F(StateFileWindowTest, UndoRightAfterAStartKeepsTheTextThatTheStartBrought) {
  const std::string templateText = Start().Memo1->Text();
  Editor().activate_action("text.undo");
  EXPECT_EQ(Form().Memo1->Text(), templateText);
  Form().Memo1->SetText("hello\r\nworld");
  ASSERT_TRUE(Close());

  Start();
  Editor().activate_action("text.undo");
  EXPECT_EQ(Form().Memo1->Text(), "hello\r\nworld\r\n");
  // What the user types is still undone, and no further.
  Editor().get_buffer()->insert_interactive_at_cursor("typed", true);
  Editor().activate_action("text.undo");
  EXPECT_EQ(Form().Memo1->Text(), "hello\r\nworld\r\n");
  Editor().activate_action("text.undo");
  EXPECT_EQ(Form().Memo1->Text(), "hello\r\nworld\r\n");
}

TEST_F(StateFileWindowTest, AFileThatCannotBeReadIsShownBeforeTheWindowAndKeptAsBak) {
  struct TCase {
    const char* name;
    std::string content;
    std::vector<std::string> boxes;
  };
  const std::string noLines = MemoHeader(EditorStream().size()) + EditorStream();
  // The editor then keeps the line of the window's design.
  const std::string memo1 = EditorStream(Bytes({0x06}) + Name("Memo1"));
  const TCase cases[] = {
      {"no lines", noLines, {}},
      {"zero bytes", "", {"Invalid stream format."}},
      {"foreign bytes", "plain text, not a state file", {"Invalid stream format."}},
      {"cut short", noLines.substr(0, 40), {"Stream read error."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path + ".bak");
    WriteAll(path, c.content);
    Start();
    std::vector<std::string> texts;
    for (const TShownBox& box : boxesAtStart) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(Form().Window().get_title(), "Brambleby");
    EXPECT_EQ(Form().Memo1->Text(), "Memo1\r\n");
    ASSERT_TRUE(Close());
    EXPECT_EQ(ReadAll(path), MemoHeader(memo1.size()) + memo1);
    // Only the file that could not be read is copied aside, as it was.
    EXPECT_EQ(fs::exists(path + ".bak"), !c.boxes.empty());
    if (!c.boxes.empty()) {
      EXPECT_EQ(ReadAll(path + ".bak"), c.content);
    }
  }
}

// The text view takes no NUL: the line is shown whole with U+FFFD in its place, and since the
// file can then not be written back as it was, it is kept as .bak before the first write.
TEST_F(StateFileWindowTest, ANulInAStoredLineIsShownAsTheReplacementCharacterAndTheFileKept) {
  const std::string stored =
      EditorStream(Bytes({0x06, 5, 'a', 'l', 0, 'r', 't', 0x06, 2, 'o', 'k'}));
  const std::string file = MemoHeader(stored.size()) + stored;
  WriteAll(path, file);
  Start();
  EXPECT_TRUE(boxesAtStart.empty());
  EXPECT_EQ(Form().Window().get_title(), "Brambleby");
  EXPECT_EQ(std::string(Editor().get_buffer()->get_text().raw()), "al\uFFFDrt\nok\n");
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path + ".bak"), file);
  const std::string written = EditorStream(
      Bytes({0x14, 7, 0, 0, 0, 'a', 'l', 0xEF, 0xBF, 0xBD, 'r', 't', 0x06, 2, 'o', 'k'}));
  EXPECT_EQ(ReadAll(path), MemoHeader(written.size()) + written);

  // The file holds what the editor shows now; the next close keeps no other copy.
  fs::remove(path + ".bak");
  Start();
  ASSERT_TRUE(Close());
  EXPECT_FALSE(fs::exists(path + ".bak"));
}

TEST_F(StateFileWindowTest, ADirectoryOfTheFilesNameGivesTheTemplateAndFailsEveryClose) {
  fs::create_directory(path);
  Start();
  EXPECT_TRUE(boxesAtStart.empty());
  EXPECT_EQ(Form().Window().get_title(), HintCaption);
  EXPECT_EQ(Form().Memo1->Lines().Count(), 12);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ShownBoxes().clear();
    EXPECT_FALSE(Close());
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].caption, "window_tests");
    const std::vector<TRescued> rescued = TakeRescued();
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(rescued[0].text, Form().Memo1->Text());
    EXPECT_EQ(
        ShownBoxes()[0].text,
        FailedCloseText("Cannot create file \"" + path + "\". Is a directory.", rescued[0].path));
  }
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(StateFileWindowTest, AFifoOfTheFilesNameIsRefusedAtOnceAtStartAndAtEveryClose) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  Start();
  ASSERT_EQ(boxesAtStart.size(), 1u);
  EXPECT_EQ(boxesAtStart[0].text, "Cannot open file \"" + path + "\". Not a regular file.");
  EXPECT_EQ(Form().Window().get_title(), "Brambleby");
  EXPECT_EQ(Form().Memo1->Text(), "Memo1\r\n");
  for (int attempt = 0; attempt < 2; ++attempt) {
    ShownBoxes().clear();
    EXPECT_FALSE(Close());
    ASSERT_EQ(ShownBoxes().size(), 1u);
    const std::vector<TRescued> rescued = TakeRescued();
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text,
              FailedCloseText("Cannot create file \"" + path + "\". Not a regular file.",
                              rescued[0].path));
  }
  EXPECT_TRUE(fs::is_fifo(path));
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
}

TEST_F(StateFileWindowTest, AWriteThatFailsPartWayLeavesTheOldFileAndTheWindowOpen) {
  Start();
  ASSERT_TRUE(Close());
  const std::string old = ReadAll(path);

  Start().Memo1->SetText(std::string(200000, 'x'));
  {
    const TOtherUserFolders others(userFolders.folder);
    TFileSizeLimit limit(65536);
    EXPECT_FALSE(Close());
  }
  ASSERT_EQ(ShownBoxes().size(), 1u);
  // The limit holds for the rescue file as well, which is then not kept anywhere.
  const std::string rescueFailure =
      "Stream write error in file \"" + stateHome.string() + "/brambleby/rescued-";
  const std::string text = ShownBoxes()[0].text;
  EXPECT_TRUE(text.starts_with("Stream write error in file \"" + path +
                               "\". File too large.\n\n"
                               "The editor's text could not be kept elsewhere either: " +
                               rescueFailure))
      << text;
  EXPECT_TRUE(text.ends_with(".txt\". File too large.")) << text;
  EXPECT_TRUE(TakeRescued().empty());
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"brambleby.dat"});
  // With room on the disk again, the next close writes.
  ASSERT_TRUE(Close());
  EXPECT_GT(fs::file_size(path), 200000u);
}

TEST_F(StateFileWindowTest, OtherStoredSettingsShowOnScreenAndComeBackByteForByte) {
  std::string stored;
  {
    EditorWindow model;
    TMemo& memo = *model.memo;
    memo.SetText("first\r\nsecond\r\n");
    memo.Font().SetName("DejaVu Serif");
    memo.Font().SetHeight(-15);
    memo.Font().SetColor(clNavy);
    memo.SetScrollBars(ssHorizontal);
    memo.SetColor(clYellow);
    memo.SetReadOnly(true);
    memo.SetWordWrap(false);
    memo.SetAlignment(taCenter);
    memo.SetBorderStyle(bsNone);
    memo.SetCursor(crHandPoint);
    memo.SetHint("short|long");
    memo.SetShowHint(true);
    // Aligned to the client area, between the splitter and the window's right edge.
    memo.SetAlign(alClient);
    memo.SetBounds(3, 0, 528, 303);
    // Settings that mean nothing on this desktop still come back as they were.
    memo.SetImeMode(imOpen);
    memo.SetImeName("an input method");
    memo.SetHelpContext(7);
    memo.SetOEMConvert(true);
    memo.SetTag(42);
    WriteEditorStateFile(path, memo);
    stored = ReadAll(path);
  }
  Start();
  EXPECT_TRUE(boxesAtStart.empty());
  EXPECT_EQ(Form().Memo1->Text(), "first\r\nsecond\r\n");
  EXPECT_EQ(Editor().get_pango_context()->get_font_description().get_family(), "DejaVu Serif");
  Gtk::PolicyType horizontal, vertical;
  Scroller().get_policy(horizontal, vertical);
  EXPECT_EQ(horizontal, Gtk::PolicyType::ALWAYS);
  EXPECT_EQ(vertical, Gtk::PolicyType::EXTERNAL);
  EXPECT_EQ(Editor().get_wrap_mode(), Gtk::WrapMode::NONE);
  EXPECT_FALSE(Editor().get_editable());
  EXPECT_EQ(Editor().get_justification(), Gtk::Justification::CENTER);
  EXPECT_FALSE(Scroller().get_has_frame());
  ASSERT_TRUE(Editor().get_cursor());
  EXPECT_EQ(Editor().get_cursor()->get_name(), "pointer");
  EXPECT_EQ(Scroller().get_tooltip_text(), "short");
  EXPECT_EQ(EditorBounds().get_x(), 3);
  EXPECT_EQ(EditorBounds().get_width(), 528);
  // The editor's background below its two lines.
  const TPixel background =
      RenderedPixel(Editor(), Editor().get_width() - 5, Editor().get_height() - 5);
  EXPECT_EQ(background, (TPixel{255, 255, 0}));

  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path), stored);
}

// ssNone is the declared default and so never written; a file made elsewhere may still hold it,
// and the program's own ssBoth then gives way.
TEST_F(StateFileWindowTest, AStoredScrollBarsNoneRecordTakesTheBarsAway) {
  const std::string stream = EditorStream("", Name("ScrollBars") + Bytes({0x07}) + Name("ssNone"));
  WriteAll(path, MemoHeader(stream.size()) + stream);
  Start();
  EXPECT_FALSE(Scroller().get_hscrollbar()->get_mapped());
  EXPECT_FALSE(Scroller().get_vscrollbar()->get_mapped());
  EXPECT_EQ(Editor().get_wrap_mode(), Gtk::WrapMode::WORD_CHAR);
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path).find("ScrollBars"), std::string::npos);
}

// Longer than the program waits after a change before it writes in the background, with room
// for a busy machine.
constexpr auto WellAfterTheDelay = 10000ms;

TEST_F(StateFileWindowTest, ABackgroundWriteHoldsTheBytesThatACloseWouldWrite) {
  Start().StateFile().Start();
  // A line far longer than the screen shows as well.
  Form().Memo1->SetText("typed 刷新\r\n" + std::string(20000, 'x') + "\r\nand more");
  Form().Splitter1->MouseDown(289);
  Form().Splitter1->MouseMove(200);
  Form().Splitter1->MouseUp();
  ASSERT_TRUE(IterateUntil([&] { return fs::exists(path); }, WellAfterTheDelay));
  const std::string closed = (folder / "closed.dat").string();
  WriteEditorStateFile(closed, *Form().Memo1);
  EXPECT_EQ(ReadAll(path), ReadAll(closed));
  EXPECT_TRUE(ShownBoxes().empty());
}

// Which file the path leads to: a write puts a new one in the old one's place.
ino_t FileAt(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A close leaves the file alone when it holds the editor as it stands: as a start read it, as a
// background write left it. A change to the text or a setting writes it, and so does a file that
// another program has written meanwhile.
TEST_F(StateFileWindowTest, ACloseReplacesTheFileOnlyWhenTheEditorDiffersFromIt) {
  Start();
  ASSERT_TRUE(Close());
  const ino_t first = FileAt(path);
  Start();
  ASSERT_TRUE(Close());
  EXPECT_EQ(FileAt(path), first);

  const struct {
    const char* what;
    void (*change)(TForm1& form);
  } changes[] = {
      {"the text", [](TForm1& form) { form.Memo1->SetText("typed\r\n"); }},
      {"a setting", [](TForm1& form) { form.Memo1->SetScrollBars(ssVertical); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const ino_t before = FileAt(path);
    c.change(Start());
    ASSERT_TRUE(Close());
    EXPECT_NE(FileAt(path), before);
  }
  const std::string changed = ReadAll(path);
  EditorWindow stored;
  ReadEditorStateFile(path, *stored.memo);
  EXPECT_EQ(stored.memo->Text(), "typed\r\n");
  EXPECT_EQ(stored.memo->ScrollBars(), ssVertical);

  // Written over by another program while the editor is unchanged.
  Start();
  WriteAll(path, TemplateStateFile());
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path), changed);

  Start().StateFile().Start();
  Form().Memo1->SetText("written in the background\r\n");
  ASSERT_TRUE(IterateUntil([&] { return ReadAll(path) != changed; }, WellAfterTheDelay));
  const ino_t background = FileAt(path);
  const std::string inBackground = ReadAll(path);
  ASSERT_TRUE(Close());
  EXPECT_EQ(FileAt(path), background);
  EXPECT_EQ(ReadAll(path), inBackground);
}

// Sets the file's last write to `modified`, as a program that writes its files with a time of its
// own does.
void SetModified(const std::string& path, std::time_t modified) {
  const timespec times[] = {{0, UTIME_OMIT}, {modified, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Another program that writes the file in place, in the tick of the clock that stamped the state
// the close knew it in, leaves its identity as it was: a close then goes by the bytes.
TEST_F(StateFileWindowTest, ACloseComparesAFileThatAnotherWriteCouldHaveChangedUnseen) {
  Start();
  ASSERT_TRUE(Close());
  const std::string written = ReadAll(path);
  Start();
  // Stamped later than its status: a write now could come in the same tick.
  const std::time_t later = std::time(nullptr) + 3600;
  SetModified(path, later);
  Form().StateFile().Write();
  ASSERT_EQ(ReadAll(path), written);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(written.size() / 2));
    file.put(static_cast<char>(~written[written.size() / 2]));
  }
  SetModified(path, later);
  Form().StateFile().Write();
  EXPECT_EQ(ReadAll(path), written);
}

// The bar's text for a background write that failed with `failure`.
std::string FailureBarText(const std::string& failure) {
  return "编辑器的内容没能在后台保存：" + failure + " 程序会自动再试。";
}

// A background write that fails shows a bar over the editor, which moves down to make room for
// it, no box, and leaves the keyboard in the editor; the bar goes once a write succeeds: at the
// next change, or on its own a while later when nothing changes.
TEST_F(StateFileWindowTest, AFailedBackgroundWriteShowsABarOverTheEditorUntilAWriteSucceeds) {
  for (const bool changeAgain : {true, false}) {
    SCOPED_TRACE(changeAgain ? "tried again at the next change" : "tried again on its own");
    fs::create_directory(path);
    Start().StateFile().Start();
    Form().Memo1->SetText("first");
    const TWriteFailureBar& bar = Form().StateFileBar();
    ASSERT_TRUE(
        IterateUntil([&] { return bar.get_mapped() && bar.get_width() > 0; }, WellAfterTheDelay));
    EXPECT_EQ(std::string(bar.Text().get_text()),
              FailureBarText("Cannot create file \"" + path + "\". Is a directory."));
    EXPECT_TRUE(ShownBoxes().empty());
    EXPECT_EQ(Form().Window().get_focus(), &Editor());
    EXPECT_EQ(bar.get_accessible_role(), Gtk::Accessible::Role::ALERT);
    // Along the editor's top, as wide as it; the editor has the rest of its bounds.
    const TMemo& memo = *Form().Memo1;
    const Gtk::Allocation bounds = bar.get_allocation();
    EXPECT_EQ(bounds.get_x(), memo.Left());
    EXPECT_EQ(bounds.get_y(), memo.Top());
    EXPECT_EQ(bounds.get_width(), memo.Width());
    EXPECT_GT(bounds.get_height(), 0);
    EXPECT_EQ(EditorBounds().get_y(), memo.Top() + bounds.get_height());
    EXPECT_EQ(EditorBounds().get_height(), memo.Height() - bounds.get_height());
    fs::remove(path);
    if (changeAgain) Form().Memo1->SetText("second");
    ASSERT_TRUE(IterateUntil([&] { return fs::exists(path); }, WellAfterTheDelay));
    ASSERT_TRUE(IterateUntil([&] { return !bar.get_visible(); }));
    EXPECT_TRUE(IterateUntil([&] { return EditorBounds().get_height() == memo.Height(); }));
    EditorWindow stored;
    ReadEditorStateFile(path, *stored.memo);
    EXPECT_EQ(stored.memo->Text(), changeAgain ? "second\r\n" : "first\r\n");
    fs::remove(path);
  }
}

// A name in Latin-1, as an old archive may bring one: the bar shows it with U+FFFD.
TEST_F(StateFileWindowTest, ABarForAFileNamedInNoEncodingStillShowsItsText) {
  path = (folder / "caf\xE9.dat").string();
  fs::create_directory(path);
  Start().StateFile().Start();
  Form().Memo1->SetText("typed");
  const TWriteFailureBar& bar = Form().StateFileBar();
  ASSERT_TRUE(IterateUntil([&] { return bar.get_mapped(); }, WellAfterTheDelay));
  EXPECT_EQ(std::string(bar.Text().get_text()),
            FailureBarText("Cannot create file \"" + folder.string() +
                           "/caf\uFFFD.dat\". Is a directory."));
}

// A full disk, as the limit of the size of files makes it, while the text grows.
TEST_F(StateFileWindowTest, ABackgroundWriteOnAFullDiskShowsTheSystemsCause) {
  Start().StateFile().Start();
  TFileSizeLimit limit(65536);
  Form().Memo1->SetText(std::string(200000, 'x'));
  const TWriteFailureBar& bar = Form().StateFileBar();
  ASSERT_TRUE(IterateUntil([&] { return bar.get_mapped(); }, WellAfterTheDelay));
  EXPECT_EQ(std::string(bar.Text().get_text()),
            FailureBarText("Stream write error in file \"" + path + "\". File too large."));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(StateFileWindowTest, AFileThatCannotBeReadIsKeptAsBakBeforeABackgroundWriteReplacesIt) {
  WriteAll(path, "plain text, not a state file");
  Start().StateFile().Start();
  Form().Memo1->SetText("typed");
  ASSERT_TRUE(IterateUntil([&] { return fs::exists(path + ".bak"); }, WellAfterTheDelay));
  IterateUntil([&] { return !Form().StateFile().Writing(); });
  EXPECT_EQ(ReadAll(path + ".bak"), "plain text, not a state file");
  EditorWindow stored;
  ReadEditorStateFile(path, *stored.memo);
  EXPECT_EQ(stored.memo->Text(), "typed\r\n");
  // Only once: the next close replaces the file alone.
  WriteAll(path + ".bak", "kept");
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadAll(path + ".bak"), "kept");
}

// State files of the longest names a folder takes: a damaged one is set aside under a name that
// fits, and the next start reads the file that the close wrote.
TEST_F(StateFileWindowTest, ADamagedFileOfTheLongestNamesIsSetAsideAndTheNextStartReadsTheNewOne) {
  for (const std::size_t length : {248u, 251u, 252u, 255u}) {
    SCOPED_TRACE(length);
    path = (folder / (std::string(length - 4, 'b') + ".dat")).string();
    WriteAll(path, "damaged");
    Start();
    ASSERT_EQ(boxesAtStart.size(), 1u);
    ASSERT_TRUE(Close());
    // No box for the close: the write went through.
    EXPECT_EQ(ShownBoxes().size(), 1u);
    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path() != path) backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadAll(backups[0]), "damaged");
    Start();
    EXPECT_TRUE(boxesAtStart.empty());
    EXPECT_EQ(Form().Memo1->Text(), "Memo1\r\n");
    ASSERT_TRUE(Close());
    fs::remove_all(folder);
    fs::create_directory(folder);
  }
}

// A file that the program reads but would write otherwise (here: bytes after the editor) is kept
// before the first write replaces it, be that the close or a write in the background.
TEST_F(StateFileWindowTest, AFileThatWouldNotBeWrittenBackAsItWasIsKeptAsBakBeforeTheFirstWrite) {
  constexpr std::string_view Lines[] = {"ok"};
  const std::string file = StateFileOfLines(Lines) + "more";
  for (const bool inBackground : {false, true}) {
    SCOPED_TRACE(inBackground ? "in the background" : "at the close");
    fs::remove(path + ".bak");
    WriteAll(path, file);
    Start();
    EXPECT_TRUE(boxesAtStart.empty());
    EXPECT_EQ(Form().Memo1->Text(), "ok\r\n");
    if (inBackground) {
      Form().StateFile().Start();
      Form().Memo1->SetText("typed");
      ASSERT_TRUE(IterateUntil([&] { return fs::exists(path + ".bak"); }, WellAfterTheDelay));
      IterateUntil([&] { return !Form().StateFile().Writing(); });
    }
    ASSERT_TRUE(Close());
    EXPECT_EQ(ReadAll(path + ".bak"), file);
    EditorWindow stored;
    ReadEditorStateFile(path, *stored.memo);
    EXPECT_EQ(stored.memo->Text(), inBackground ? "typed\r\n" : "ok\r\n");
  }
}

TEST_F(StateFileWindowTest, TheDesktopSessionsEndWritesTheEditorBeforeItComes) {
  Start().Memo1->SetText("typed before log-off\r\n");
  auto application = std::dynamic_pointer_cast<Gtk::Application>(Gio::Application::get_default());
  ASSERT_TRUE(application);
  {
    const TSessionEnd sessionEnd(*application, [this] { return &Form(); });
    EXPECT_TRUE(application->property_register_session().get_value());
    g_signal_emit_by_name(application->gobj(), "query-end");
  }
  EXPECT_TRUE(ShownBoxes().empty());
  EditorWindow stored;
  ReadEditorStateFile(path, *stored.memo);
  EXPECT_EQ(stored.memo->Text(), "typed before log-off\r\n");
}

// The folder that held the state file at the start is replaced by a file: the close does not
// write elsewhere, it fails, and the text is in the rescue file that the box names.
TEST_F(StateFileWindowTest, AFolderGoneAfterTheStartFailsTheCloseAndTheBoxSaysWhereTheTextIs) {
  Start().Memo1->SetText("typed after the start");
  const fs::path moved = folder.string() + ".moved";
  fs::rename(folder, moved);
  WriteAll(folder, "a file where the folder was");
  EXPECT_FALSE(Close());
  const std::vector<TRescued> rescued = TakeRescued();
  ASSERT_EQ(rescued.size(), 1u);
  EXPECT_EQ(rescued[0].text, "typed after the start");
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(
      ShownBoxes()[0].text,
      FailedCloseText("Cannot create file \"" + path + "\". Not a directory.", rescued[0].path));
  EXPECT_TRUE(fs::is_empty(moved));
  EXPECT_EQ(ReadAll(folder), "a file where the folder was");
  fs::remove(folder);
  fs::rename(moved, folder);
}

// The user's state folder cannot be made (its base is a file, as a read-only place would refuse
// it too): the box gives that cause, and the text goes to the cache folder, which it names.
TEST_F(StateFileWindowTest, AStateFolderThatCannotBeMadeGivesItsCauseAndTheTextGoesToTheCache) {
  WriteAll(userFolders.folder / "blocked", "a file where a folder would go");
  const fs::path blockedHome = userFolders.folder / "blocked" / "state";
  const TEnvironment stateHomeVariable("XDG_STATE_HOME", blockedHome.c_str());
  path = (blockedHome / "brambleby" / "brambleby.dat").string();
  Start().Memo1->SetText("typed");
  {
    const TOtherUserFolders others(userFolders.folder);
    EXPECT_FALSE(Close());
  }
  const std::vector<TRescued> rescued = TakeRescued(userFolders.folder / "cache" / "brambleby");
  ASSERT_EQ(rescued.size(), 1u);
  EXPECT_EQ(rescued[0].text, "typed");
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text,
            FailedCloseText("Cannot create file \"" + (blockedHome / "brambleby").string() +
                                "\". Not a directory.",
                            rescued[0].path));
}
