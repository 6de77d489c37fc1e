#include <X11/keysym.h>
#include <gdkmm/clipboard.h>

#include <optional>

#include "components/line_breaks.h"
#include "tests/window/main_window_fixture.h"

namespace {

constexpr char CrLfText[] = "<p>\r\none\r\n</p>\r\n";

class ClipboardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Form().Memo1->SetText(CrLfText);
  }

  // Selects the characters from `start` to `end` of the editor's buffer, whose line breaks are LF.
  void Select(int start, int end) {
    auto buffer = Editor().get_buffer();
    buffer->select_range(buffer->get_iter_at_offset(start), buffer->get_iter_at_offset(end));
  }

  // The clipboard's text, as another program pasting it gets it.
  std::string ClipboardText() { return TextOf(Editor().get_clipboard()); }
  // What a middle click pastes.
  std::string PrimaryText() { return TextOf(Editor().get_primary_clipboard()); }

 private:
  std::string TextOf(const Glib::RefPtr<Gdk::Clipboard>& clipboard) {
    std::optional<std::string> text;
    clipboard->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
      text = clipboard->read_text_finish(result).raw();
    });
    EXPECT_TRUE(IterateUntil([&] { return text.has_value(); }));
    return text.value_or("");
  }
};

}  // namespace

struct TClipboardKey {
  const char* name;
  std::vector<unsigned> keys;  // the last one with the others held
  bool cuts;
};

// One window each: the buffer drops a new selection when it hears late that an earlier one, made
// before its text was replaced, lost the X server's primary selection.
class ClipboardKeyTest : public ClipboardTest,
                         public ::testing::WithParamInterface<TClipboardKey> {};

TEST_P(ClipboardKeyTest, PutsLfLineBreaksOnTheClipboardAndTheEditorKeepsCrLf) {
  const TClipboardKey& key = GetParam();
  Select(0, 8);  // "<p>", a line break, "one", a line break
  PressKey(key.keys.back(), {key.keys.begin(), key.keys.end() - 1});
  EXPECT_EQ(ClipboardText(), "<p>\none\n");
  EXPECT_EQ(Form().Memo1->Text(), key.cuts ? "</p>\r\n" : CrLfText);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipboardKeyTest,
                         ::testing::Values(TClipboardKey{"CtrlC", {XK_Control_L, XK_c}, false},
                                           TClipboardKey{"CtrlX", {XK_Control_L, XK_x}, true},
                                           TClipboardKey{
                                               "ShiftDelete", {XK_Shift_L, XK_Delete}, true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(ClipboardTest, APasteBackBringsCrLfAgain) {
  Select(0, 8);
  PressKey(XK_x, {XK_Control_L});
  ASSERT_EQ(ClipboardText(), "<p>\none\n");
  PressKey(XK_v, {XK_Control_L});
  // The paste reads the clipboard first.
  EXPECT_TRUE(IterateUntil([&] { return Form().Memo1->Text() == CrLfText; }))
      << Form().Memo1->Text();
}

TEST_F(ClipboardTest, TheSelectionIsTheMiddleClicksTextWithLfLineBreaks) {
  Select(0, 8);
  EXPECT_EQ(PrimaryText(), "<p>\none\n");
  Select(4, 8);
  EXPECT_EQ(PrimaryText(), "one\n");
  EXPECT_EQ(Form().Memo1->Text(), CrLfText);
}

TEST(LineBreaks, EveryLineBreakBecomesLfForTheClipboard) {
  EXPECT_EQ(WithLfLineBreaks("a\r\nb\rc\nd\r\n\r\n"), "a\nb\nc\nd\n\n");
  EXPECT_EQ(WithLfLineBreaks("no break"), "no break");
}
