/*
 * Runs the whole main form through its basic duties: first layout, rendering, saving on close,
 * console errors and search. The fixture builds a fresh form for each test and returns from SetUp
 * only when the window is mapped and the editor has its final height. Tests then set the memo's
 * text, trigger an action through PressInEditor and poll with IterateUntil, because results arrive
 * while the main loop runs. Input is the one place where the two display systems take different
 * paths.
 */
#include <gdk/gdkkeysyms.h>

#include "app/main_form.h"
#include "tests/unit/editor_fixture.h"
#include "tests/unit/state_folder.h"
#include "tests/window/main_window_fixture.h"
#include "tests/window/page_scripts.h"
#include "tests/window/test_display.h"
#include "tests/window/x_input.h"
#include "widgets/editor/search_bar.h"

// What must hold on X11 and on Wayland alike: these run on both.
namespace {

// The window as the program starts it, with its state file in a folder of the test's own.
class EveryBackendTest : public ::testing::Test, public TStateFolder {
 protected:
  // The order matters: hiding on close is set before anything can close the window, and focus is
  // asked for only once the window is mapped. Under Wayland the wait for an active window is
  // skipped.
  void SetUp() override {
    ShownBoxes().clear();
    form_ = CreateMainForm([this] { return path; });
    // A window that closes stays to be looked at.
    form_->Window().set_hide_on_close(true);
    form_->Show();
    ASSERT_TRUE(IterateUntil([&] { return form_->Window().get_mapped(); }));
    if (!OnWayland()) {
      FocusWindow(form_->Window());
      ASSERT_TRUE(IterateUntil([&] { return form_->Window().is_active(); }));
    }
    // The form learns the editor's height from the layout, so a test that started before the two
    // agree could read a stale Memo1 height.
    ASSERT_TRUE(IterateUntil([&] { return EditorHeight() == form_->Memo1->Height(); }));
  }

  void TearDown() override {
    form_.reset();
    // Lets work left over from the destroyed form run out before the next test. The result is
    // ignored, so a loop still busy after five seconds does not fail the test.
    IterateUntil([] { return !Glib::MainContext::get_default()->pending(); }, 5000ms);
  }

  TForm1& Form() { return *form_; }
  int EditorHeight() { return form_->EditControl().Widget().get_allocation().get_height(); }

  // A key of the editor's. A headless compositor has no seat to type on, so there the editor
  // runs the key's action itself.
  void PressInEditor(unsigned key, const std::vector<unsigned>& modifiers, const char* action) {
    // Here key and modifiers go unused, so the binding from key to action is exercised only on
    // X11.
    if (OnWayland()) {
      ASSERT_TRUE(form_->EditControl().View().activate_action(action));
      return;
    }
    FakeKey(form_->Window(), key, modifiers);
  }
  void PressF5() { PressInEditor(GDK_KEY_F5, {}, "win.refresh"); }

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace

TEST_F(EveryBackendTest, TheFirstStartShowsTheTemplateInAClientAreaOf531By303) {
  EXPECT_EQ(Form().Window().get_title(), "编辑代码后用 F5 刷新显示");
  EXPECT_EQ(Form().Memo1->Lines().Count(), 12);
  EXPECT_EQ(Form().Window().get_focus(), &Form().EditControl().View());
  EXPECT_EQ(Form().Window().Layout().get_allocation().get_width(), 531);
  EXPECT_EQ(Form().Window().Layout().get_allocation().get_height(), 303);
  EXPECT_EQ(EditorHeight(), 303);
  EXPECT_EQ(Form().Memo1->Height(), 303);
  EXPECT_EQ(Form().Memo1->ExplicitHeight(), 303);
}

TEST_F(EveryBackendTest, F5RendersTheEditorsTextInThePreview) {
  Form().Memo1->SetText("<p id=\"r\"></p><script>r.textContent = 6 * 7;</script>");
  PressF5();
  WebKitWebView* view = Form().WebBrowser1->View();
  // The page loads and runs its script asynchronously, hence the polling. The source holds only "6
  // * 7", so "42" can come only from a script that ran.
  EXPECT_TRUE(IterateUntil([&] { return EvaluateInPage(view, "r.textContent") == "42"; }));
}

TEST_F(EveryBackendTest, ACloseWritesTheTemplatesExactBytes) {
  Form().Window().close();
  // Because the window hides instead of being destroyed, its visibility tells when the close has
  // gone through, and the form can still be used afterwards.
  ASSERT_TRUE(IterateUntil([&] { return !Form().Window().get_visible(); }));
  EXPECT_EQ(ReadAll(path), TemplateStateFile());
}

TEST_F(EveryBackendTest, APagesErrorReachesTheConsoleWithItsLine) {
  Form().Memo1->SetText("<script>\r\nthrow new Error('boom');\r\n</script>");
  PressF5();
  TConsoleStrip& console = Form().WebBrowser1->Console();
  ASSERT_TRUE(IterateUntil([&] { return !console.Messages().empty(); }));
  const TConsoleMessage message = console.Messages().front();
  EXPECT_EQ(message.level, TConsoleLevel::Error);
  EXPECT_NE(message.text.find("boom"), std::string::npos) << message.text;
  EXPECT_EQ(message.line, 2);
  EXPECT_TRUE(console.get_visible());
}

TEST_F(EveryBackendTest, TheSearchBarCountsTheMatchesAndSelectsTheFirst) {
  Form().Memo1->SetText("one two one");
  PressInEditor(GDK_KEY_f, {GDK_KEY_Control_L}, "win.find");
  TSearchBar& bar = Form().SearchBar();
  ASSERT_TRUE(IterateUntil([&] { return bar.get_search_mode(); }));
  bar.FindEntry().set_text("one");
  // The status and the selection are read only once the bar reports that it is ready for the new
  // text.
  ASSERT_TRUE(IterateUntil([&] { return bar.Ready(); }));
  EXPECT_EQ(bar.Status().get_text(), "第 1 个，共 2 个");
  const auto buffer = Form().EditControl().View().get_buffer();
  Gtk::TextIter start, end;
  // This is false when nothing is selected, and the iterators would then not mark a match. Both
  // matches read "one", so it is the status above that tells the first from the second.
  ASSERT_TRUE(buffer->get_selection_bounds(start, end));
  EXPECT_EQ(buffer->get_text(start, end), "one");
}
