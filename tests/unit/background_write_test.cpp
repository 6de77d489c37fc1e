// A write runs on a thread of its own while the editor goes on, as the window's background
// writes do: what the two threads share shows here under ThreadSanitizer, and the file holds the
// editor as it stood when the write began.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "components/memo_snapshot.h"
#include "components/shared_text.h"
#include "editor_fixture.h"
#include "persistence/editor_state_file.h"
#include "state_folder.h"

namespace {

// Lines enough for a text of many chunks.
std::string ManyLines(char letter) {
  std::string text;
  for (int line = 0; line < 2000; ++line) text += std::string(40, letter) + "\r\n";
  return text;
}

TEST(BackgroundWriteTest, ACopyOfTheTextIsReadAndLetGoOnAnotherThreadWhileThisOneEdits) {
  TSharedText text(ManyLines('a'));
  for (int round = 0; round < 20; ++round) {
    const std::string before = text.ToString();
    std::string read;
    std::thread reader([copy = text, &read]() mutable {
      read = copy.ToString();
      copy = TSharedText();
    });
    for (std::size_t at = 0; at < 2000; at += 100) {
      text.Insert(at, "b");
      text.Erase(at + 1, 1);
    }
    reader.join();
    // Not EXPECT_EQ: a difference would print both texts whole.
    EXPECT_TRUE(read == before) << "round " << round;
  }
}

TEST(BackgroundWriteTest, WritesTheEditorAsItStoodWhileTheEditorGoesOn) {
  TStateFolder folder;
  EditorWindow window;
  for (int round = 0; round < 10; ++round) {
    window.memo->SetText(ManyLines(static_cast<char>('a' + round)));
    WriteEditorStateFile(folder.path, *window.memo);
    const std::string expected = ReadAll(folder.path);
    auto snapshot = std::make_unique<TMemoSnapshot>(*window.memo);
    std::thread writer([&folder, snapshot = std::move(snapshot)]() mutable {
      WriteEditorStateFile(folder.path, snapshot->Memo());
      snapshot.reset();
    });
    window.memo->Lines().Add("typed meanwhile");
    window.memo->Font().SetHeight(-20 - round);
    window.memo->SetWordWrap(round % 2 == 0);
    const std::string shown = window.memo->Text();
    writer.join();
    EXPECT_TRUE(ReadAll(folder.path) == expected) << "round " << round;
    EXPECT_NE(shown.find("typed meanwhile"), std::string::npos);
  }
}

}  // namespace
