#include <X11/keysym.h>
#include <gdkmm/clipboard.h>

#include <optional>

#include "tests/window/main_window_fixture.h"
#include "widgets/line_breaks.h"

namespace {

constexpr char CrLfText[] = "<p>\r\none\r\n</p>\r\n";

class ClipboardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Form().Memo1->SetText(CrLfText);
  }

  // Selects the characters from `start` to `end` of the editor's text.
  void Select(int start, int end) {
    auto buffer = Editor().get_buffer();
    buffer->select_range(buffer->get_iter_at_offset(start), buffer->get_iter_at_offset(end));
  }

  // The clipboard's text, as another program pasting it gets it.
  std::string ClipboardText() {
    std::optional<std::string> text;
    auto clipboard = Editor().get_clipboard();
    clipboard->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
      text = clipboard->read_text_finish(result).raw();
    });
    EXPECT_TRUE(IterateUntil([&] { return text.has_value(); }));
    return text.value_or("");
  }
};

}  // namespace

TEST_F(ClipboardTest, CopyAndCutPutLfLineBreaksThereAndTheEditorKeepsCrLf) {
  struct TCase {
    std::vector<unsigned> keys;  // the last one with the others held
    const char* editorAfter;
  };
  const TCase cases[] = {
      {{XK_Control_L, XK_c}, CrLfText},
      {{XK_Control_L, XK_Insert}, CrLfText},
      {{XK_Control_L, XK_x}, "</p>\r\n"},
      {{XK_Shift_L, XK_Delete}, "</p>\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.keys.back());
    Form().Memo1->SetText(CrLfText);
    Select(0, 10);  // "<p>", CR LF, "one", CR LF
    PressKey(c.keys.back(), {c.keys.begin(), c.keys.end() - 1});
    EXPECT_EQ(ClipboardText(), "<p>\none\n");
    EXPECT_EQ(Form().Memo1->Text(), c.editorAfter);
  }
}

TEST_F(ClipboardTest, APasteBackBringsCrLfAgain) {
  Select(0, 10);
  PressKey(XK_x, {XK_Control_L});
  ASSERT_EQ(ClipboardText(), "<p>\none\n");
  PressKey(XK_v, {XK_Control_L});
  // The paste reads the clipboard first.
  EXPECT_TRUE(IterateUntil([&] { return Form().Memo1->Text() == CrLfText; }))
      << Form().Memo1->Text();
}

TEST(LineBreaks, EveryLineBreakBecomesLfForTheClipboard) {
  EXPECT_EQ(WithLfLineBreaks("a\r\nb\rc\nd\r\n\r\n"), "a\nb\nc\nd\n\n");
  EXPECT_EQ(WithLfLineBreaks("no break"), "no break");
}
