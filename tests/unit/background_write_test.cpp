// A write runs on a thread of its own while the editor goes on, as the window's background
// writes do: what the two threads share shows here under ThreadSanitizer, and the file holds the
// editor as it stood when the write began.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "components/memo_snapshot.h"
#include "components/text_snapshot.h"
#include "editor_fixture.h"
#include "persistence/editor_state_file.h"
#include "state_folder.h"

namespace {

// Lines enough for a text of many slices.
std::string ManyLines(char letter, std::string_view lineBreak = "\r\n") {
  std::string text;
  for (int line = 0; line < 2000; ++line) text += std::string(40, letter) + std::string(lineBreak);
  return text;
}

TEST(BackgroundWriteTest, TheTextTakenHereIsMadeTheEditorsOnTheWritersThreadWhileThisOneEdits) {
  EditorWindow window;
  for (int round = 0; round < 20; ++round) {
    const char letter = static_cast<char>('a' + round);
    window.memo->SetText(ManyLines(letter));
    auto snapshot = std::make_unique<TMemoSnapshot>(
        *window.memo, TTextSnapshot::OfScreenText(ManyLines(letter, "\n")));
    std::string read;
    std::thread writer([&read, snapshot = std::move(snapshot)]() mutable {
      read = snapshot->Memo().Text();
      snapshot.reset();
    });
    window.memo->Lines().Add("typed meanwhile");
    writer.join();
    // Not EXPECT_EQ: a difference would print both texts whole.
    EXPECT_TRUE(read == ManyLines(letter)) << "round " << round;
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
