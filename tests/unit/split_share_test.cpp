#include "components/split_share.h"

#include <gtest/gtest.h>

#include <optional>

#include "split_window.h"

namespace {

// The design's share: the editor's 289 pixels of the 528 that the editor and the preview share.
constexpr double DesignShare = 289.0 / 528;

// The split window with its share, the editor as read from a state file: `editorWidth` wide,
// `explicitWidth` set by the user.
struct TSharedSplitWindow : TSplitWindow {
  TSplitShare share;

  explicit TSharedSplitWindow(std::optional<double> remembered = std::nullopt,
                              int editorWidth = 289,
                              std::optional<int> explicitWidth = std::nullopt)
      : TSplitWindow(editorWidth), share(remembered, DesignShare, 1) {
    editor.SetExplicitWidth(explicitWidth.value_or(editorWidth));
    share.Start(editor, SplitRoom(editor));
    ResizeTo(531);
  }

  // The window is `clientWidth` wide: the editor is fitted to its room, then all are aligned.
  void ResizeTo(int clientWidth) {
    window.SetBoundsByAlign(0, 0, clientWidth, 303);
    editor.SetBoundsByAlign(editor.Left(), editor.Top(), share.Fit(editor, SplitRoom(editor)),
                            editor.Height());
    Align();
  }
};

TEST(SplitShare, TheRoomIsTheClientWidthLessTheSplitter) {
  TSharedSplitWindow split;
  EXPECT_EQ(SplitRoom(split.editor), 528);
  split.ResizeTo(1920);
  EXPECT_EQ(SplitRoom(split.editor), 1917);
  split.splitter.SetVisible(false);
  EXPECT_EQ(SplitRoom(split.editor), 1920);
}

TEST(SplitShare, BothPanesShareTheWindowsWidth) {
  const struct {
    int clientWidth;
    int editorWidth;
  } cases[] = {
      {531, 289}, {1920, 1049}, {800, 436},
      {300, 163}, {4, 0},  // the one pixel of room goes to the preview
      {3, 0},     {0, 0},
  };
  TSharedSplitWindow split;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clientWidth);
    split.ResizeTo(c.clientWidth);
    EXPECT_EQ(split.editor.Width(), c.editorWidth);
    EXPECT_EQ(split.splitter.Left(), c.editorWidth);
    EXPECT_EQ(split.panel.Width(), std::max(0, c.clientWidth - 3 - c.editorWidth));
    // The design size gives the design width back, whatever came between.
    split.ResizeTo(531);
    EXPECT_EQ(split.editor.Width(), 289);
  }
}

TEST(SplitShare, AWidthSetSinceIsTheNewShare) {
  const struct {
    int chosenWidth;
    int clientWidth;
    int editorWidth;
  } cases[] = {
      {100, 1059, 200},  // twice the room: twice the width
      {0, 1920, 0},      // a collapsed editor stays collapsed
      {527, 1920, 1913},
      {527, 300, 296},  // the preview keeps its pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosenWidth);
    TSharedSplitWindow split;
    split.editor.SetWidth(c.chosenWidth);
    split.ResizeTo(c.clientWidth);
    EXPECT_EQ(split.editor.Width(), c.editorWidth);
    EXPECT_GE(split.panel.Width(), 1);
  }
}

TEST(SplitShare, ChosenInAWideWindowTheShareHoldsInTheDesignOne) {
  TSharedSplitWindow split;
  split.ResizeTo(1920);
  split.editor.SetWidth(1500);
  EXPECT_NEAR(split.share.Choose(1500, SplitRoom(split.editor)), 1500.0 / 1917, 1e-12);
  split.ResizeTo(531);
  EXPECT_EQ(split.editor.Width(), 413);
}

TEST(SplitShare, TheFirstRoomTakesTheRememberedShareOrTheEditorsExplicitWidth) {
  const struct {
    std::optional<double> remembered;
    int readWidth;
    std::optional<int> explicitWidth;
    int editorWidth;
  } cases[] = {
      {std::nullopt, 289, std::nullopt, 289},
      {std::nullopt, 150, std::nullopt, 150},
      {std::nullopt, 527, std::nullopt, 527},
      // Grown with a wider window: the width the user set is the one that counts.
      {std::nullopt, 382, 289, 289},
      {std::nullopt, 1046, 150, 150},
      // Set in a wider window: the preview keeps its room.
      {std::nullopt, 1046, std::nullopt, 289},
      {0.5, 289, std::nullopt, 264},
      {0.0, 289, std::nullopt, 0},
      {1.0, 289, std::nullopt, 527},
      {0.5, 1046, 150, 264},
      {1.5, 150, std::nullopt, 150},  // no share at all: the editor's own
      {-0.5, 150, std::nullopt, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readWidth);
    TSharedSplitWindow split(c.remembered, c.readWidth, c.explicitWidth);
    EXPECT_EQ(split.editor.Width(), c.editorWidth);
  }
}

// A window that a tiling window manager gives its whole screen at once: the share is the one of
// the design's room, where the editor got its width.
TEST(SplitShare, AWindowFirstShownWiderTakesTheShareOfTheDesign) {
  TControl window{nullptr}, editor{nullptr};
  window.SetBounds(0, 0, 531, 303);
  editor.SetParent(&window);
  editor.SetAlign(alLeft);
  editor.SetBounds(0, 0, 289, 303);
  TSplitShare share(std::nullopt, DesignShare, 1);
  share.Start(editor, 528);
  window.SetBoundsByAlign(0, 0, 1920, 303);
  EXPECT_EQ(share.Fit(editor, SplitRoom(editor)), 1051);
  // Without a start, the first room is the one the share is taken in.
  TSplitShare unstarted(std::nullopt, DesignShare, 1);
  EXPECT_EQ(unstarted.Fit(editor, SplitRoom(editor)), 289);
}

TEST(SplitShare, TheEditorsConstraintsBindIt) {
  const struct {
    int minWidth, maxWidth, clientWidth, editorWidth;
  } cases[] = {
      {0, 400, 1920, 400},
      {200, 0, 300, 200},
      {0, 0, 1920, 1049},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clientWidth);
    TSharedSplitWindow split;
    split.editor.Constraints().SetMinWidth(c.minWidth);
    split.editor.Constraints().SetMaxWidth(c.maxWidth);
    split.ResizeTo(c.clientWidth);
    EXPECT_EQ(split.editor.Width(), c.editorWidth);
    // The limit is no choice of the user's: back at the design size, the design width.
    split.ResizeTo(531);
    EXPECT_EQ(split.editor.Width(), 289);
  }
}

}  // namespace
