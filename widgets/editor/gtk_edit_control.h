#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "components/edit_control.h"
#include "widgets/editor/code_colours.h"
#include "widgets/editor/editor_zoom.h"
#include "widgets/editor/idle_buffer_copy.h"
#include "widgets/editor/line_numbers.h"
#include "widgets/editor/readable_text.h"
#include "widgets/editor/scroll_bar_repair.h"
#include "widgets/editor/soft_breaks.h"
#include "widgets/editor/source_view.h"
#include "widgets/editor/typed_text.h"
#include "widgets/editor/utf16_count.h"

// The editor on screen: a source view in a scrolled window, with line numbers, matched brackets,
// the indent kept on Enter and the text coloured as HTML (code_colours.h). Its buffer is the
// editor's only text, as the screen holds it (line_breaks.h): every line break in it is LF, Enter,
// pasted and inserted text alike, and the text goes in and out with CR LF. What the user types or
// pastes keeps to the memo's settings (letter case, length limit, Enter); what the program puts in
// is taken whole.
class TGtkEditControl : public TEditControl {
 public:
  TGtkEditControl();
  ~TGtkEditControl() override;
  TGtkEditControl(const TGtkEditControl&) = delete;
  TGtkEditControl& operator=(const TGtkEditControl&) = delete;

  // The widget to place: the scrolled window around the view.
  Gtk::ScrolledWindow& Widget() { return scroller_; }
  Gtk::TextView& View() { return view_; }
  // The text's zoom, over the memo's font.
  TEditorZoom& Zoom() { return zoom_; }

  std::string Text() const override;
  TTextSnapshot TextSnapshot() const override;
  // The same, taken while the main loop is idle (see TIdleBufferCopy); the copy ends with what it
  // returns.
  std::unique_ptr<TIdleBufferCopy> TextSnapshotWhenIdle(std::function<void(TTextSnapshot)> done);
  void SetText(std::string_view text) override;
  int LineCount() const override;
  std::string Line(int index) const override;
  void Append(std::string_view text) override;
  void VisitText(const TTextSlices& visit) const override;
  void HoldRepaint() override;
  void ResumeRepaint() override;
  void ShowSettings(const TMemo& memo) override;
  // Puts the caret at the start of the text's line `index` (the last one past the end), in sight,
  // and the keyboard focus in the editor.
  void PlaceCaretOnLine(int index);

  // The user's switch for the text's colours; it never touches the memo.
  void SetColoured(bool coloured) { colours_.SetWanted(coloured); }
  bool Coloured() const { return colours_.Wanted(); }
  // Whether the text is coloured now: wanted, and small enough.
  bool ColoursShown() const { return colours_.Shown(); }
  // The text stays plain until the view's first frame has gone out: a window's first frame does
  // not wait for the source view's first analysis of the language.
  void ColourOnceDrawn();
  TTextLineNumbers& LineNumbers() { return gutter_.Numbers(); }

  // The editor's context menu is asked for at a point of the view (0, 0 from the keyboard); true
  // when it was shown, so that the view's own menu is not.
  std::function<bool(double x, double y)> OnContextPopup;
  // The text or one of the memo's settings changed.
  std::function<void()> OnChange;

 private:
  void ConnectInput();
  // An insert is going in at `position`: it goes in as it is, or stopped and replaced.
  void Inserting(GtkTextIter& position, std::string_view text);
  // The text between `start` and `end` changed (went in, or went: then both are the same).
  void Changed(GtkTextIter* start, GtkTextIter* end);
  // The text between `start` and `end` as the editor's, with CR LF.
  std::string TextBetween(const GtkTextIter& start, const GtkTextIter& end) const;
  // What goes into the buffer in place of an insert of `text`; nothing when `text` goes in as
  // it is.
  std::optional<std::string> Replacement(std::string_view text);
  // Inserts, appends and replacements of the program's own, not the user's.
  template <class Change>
  void ProgramChange(Change change) const;
  void InsertAtEnd(std::string_view text) const;
  void ConnectEnter();
  void ConnectContextMenu();
  GtkTextBuffer* Buffer() const;
  // Puts the appends held back into the buffer.
  void Flush() const;
  // The text's UTF-16 code units, as it is stored.
  std::size_t StoredUnits();
  void Changed() const;

  // A reference of the control's own on the view, given up last: the parts below use the view and
  // its buffer until they go, and the view leaves the scrolled window first (the destructor).
  struct TViewReference {
    Gtk::TextView& view;
    explicit TViewReference(Gtk::TextView& held) : view(held) { g_object_ref(view.gobj()); }
    ~TViewReference() { g_object_unref(view.gobj()); }
  } viewReference_{NewSourceView()};
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView& view_ = viewReference_.view;
  TScrollBarRepair barRepair_{scroller_};
  TReadableText readable_{view_};
  TEditorZoom zoom_{view_};
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string shownCss_;
  std::string cursor_ = "text";
  TInputRules input_;
  TUtf16Count utf16Count_{Buffer()};
  TSoftBreakCount softBreaks_{Buffer()};
  TCodeColours colours_{Buffer()};
  TLineNumberGutter gutter_{view_.gobj(), softBreaks_};
  // ColourOnceDrawn's wait: for the first frame, then for the loop to be idle after it.
  guint firstFrame_ = 0;
  sigc::connection colourStart_;
  // A replacement is going in, or undo or redo puts back what was there: taken as it is.
  bool replacing_ = false;
  bool restoring_ = false;
  mutable int programChanges_ = 0;
  int holds_ = 0;
  // Appends made while repainting is held (CR LF, as appended), put into the buffer a piece of
  // many lines at a time, and the line breaks in them.
  mutable std::string held_;
  mutable int heldLineBreaks_ = 0;
};
