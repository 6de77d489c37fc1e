#include "widgets/editor/memo_settings_view.h"

#include <array>

#include "components/memo.h"
#include "widgets/color_view.h"
#include "widgets/cursor_names.h"
#include "widgets/editor/source_view.h"
#include "widgets/font_view.h"

namespace {

using TPolicy = Gtk::PolicyType;

struct TScrollPolicies {
  TPolicy horizontal;
  TPolicy vertical;
};
// Indexed by TScrollStyle. A bar that is not shown still lets the text scroll, as the caret moves.
constexpr std::array<TScrollPolicies, 4> ScrollPolicies = {{
    {TPolicy::EXTERNAL, TPolicy::EXTERNAL},  // ssNone
    {TPolicy::ALWAYS, TPolicy::EXTERNAL},    // ssHorizontal
    {TPolicy::EXTERNAL, TPolicy::ALWAYS},    // ssVertical
    {TPolicy::ALWAYS, TPolicy::ALWAYS},      // ssBoth
}};

constexpr std::array<Gtk::Justification, 3> Justifications = {
    Gtk::Justification::LEFT,    // taLeftJustify
    Gtk::Justification::RIGHT,   // taRightJustify
    Gtk::Justification::CENTER,  // taCenter
};

using TDirection = Gtk::TextDirection;

// Right-to-left reading, with or without the bars on the left and the alignment mirrored.
struct TBiDiView {
  TDirection text;
  TDirection bars;
  bool mirrorsAlignment;
};
// Indexed by TBiDiMode.
constexpr std::array<TBiDiView, 4> BiDiViews = {{
    {TDirection::LTR, TDirection::LTR, false},  // bdLeftToRight
    {TDirection::RTL, TDirection::RTL, true},   // bdRightToLeft
    {TDirection::RTL, TDirection::RTL, false},  // bdRightToLeftNoAlign
    {TDirection::RTL, TDirection::LTR, false},  // bdRightToLeftReadingOnly
}};

bool HorizontalBar(const TMemo& memo) {
  return memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth;
}

// The size goes on the scrolled window and the view inherits it from there, so that the zoom, a
// factor on the view, scales whatever size the font has.
void ShowFont(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.css += "scrolledwindow { " + FontSizeCss(memo.Font()) + " }\n";
  widgets.css += "textview { " + FontCss(memo.Font()) + " }\n";
}

// The memo's colour is the background of its text; the font's colour, its letters. The theme
// paints its own window colour already: a rule for it would only cost every frame a redraw. The
// source view paints the view's own background under the text, not the text node's.
void ShowColor(TMemoWidgets& widgets, const TMemo& memo) {
  if (memo.Color() == clWindow) return;
  if (const std::string color = ColorCss(memo.Color()); !color.empty()) {
    widgets.css += "textview, textview text { background-color: " + color + "; }\n";
  }
}

void ShowReadableText(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.readable.Show(memo.Font().Color(), memo.Color());
}

void ShowScrollBars(TMemoWidgets& widgets, const TMemo& memo) {
  const TScrollPolicies& policies = ScrollPolicies.at(memo.ScrollBars());
  widgets.scroller.set_policy(policies.horizontal, policies.vertical);
}

// Lines wrap only where no horizontal bar is shown: with one, the lines run on to the right.
void ShowWordWrap(TMemoWidgets& widgets, const TMemo& memo) {
  const bool wrap = memo.WordWrap() && !HorizontalBar(memo);
  widgets.view.set_wrap_mode(wrap ? Gtk::WrapMode::WORD_CHAR : Gtk::WrapMode::NONE);
}

// Without WantTabs, Tab moves the focus on; with it, Tab and Shift+Tab indent and unindent the
// selected lines.
void ShowWantTabs(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.view.set_accepts_tab(memo.WantTabs());
  SetIndentOnTab(widgets.view.gobj(), memo.WantTabs());
}

void ShowReadOnly(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.view.set_editable(!memo.ReadOnly());
}

void ShowAlignmentAndDirection(TMemoWidgets& widgets, const TMemo& memo) {
  const TBiDiView& bidi = BiDiViews.at(memo.BiDiMode());
  widgets.scroller.set_direction(bidi.bars);
  widgets.view.set_direction(bidi.text);
  // GTK keeps left and right where they are for text that reads left to right, whatever the
  // widget's direction: the mirroring is done here.
  Gtk::Justification justification = Justifications.at(memo.Alignment());
  if (bidi.mirrorsAlignment) {
    if (justification == Gtk::Justification::LEFT) {
      justification = Gtk::Justification::RIGHT;
    } else if (justification == Gtk::Justification::RIGHT) {
      justification = Gtk::Justification::LEFT;
    }
  }
  widgets.view.set_justification(justification);
}

void ShowBorderStyle(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.scroller.set_has_frame(memo.BorderStyle() == bsSingle);
}

// The tooltip shows the short hint, the part before a "|".
void ShowHint(TMemoWidgets& widgets, const TMemo& memo) {
  const std::string shortHint = memo.Hint().substr(0, memo.Hint().find('|'));
  if (memo.ShowHint() && !shortHint.empty()) {
    widgets.scroller.set_tooltip_text(shortHint);
  } else {
    widgets.scroller.set_has_tooltip(false);
  }
}

// The editor's own cursor is the text beam.
void ShowCursor(TMemoWidgets& widgets, const TMemo& memo) {
  const char* name = CursorName(memo.Cursor());
  widgets.cursor = name ? name : "text";
}

void ShowInputRules(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.input = {memo.WantReturns(), memo.MaxLength(), memo.CharCase()};
}

void ShowEnabled(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.scroller.set_sensitive(memo.Enabled());
}

// One row per setting that the screen shows; a new setting is a new row.
using TSettingView = void (*)(TMemoWidgets&, const TMemo&);
constexpr TSettingView SettingViews[] = {
    ShowFont,       ShowColor,       ShowReadableText, ShowScrollBars,
    ShowWordWrap,   ShowWantTabs,    ShowReadOnly,     ShowAlignmentAndDirection,
    ShowEnabled,    ShowBorderStyle, ShowHint,         ShowCursor,
    ShowInputRules,
};

}  // namespace

void ShowMemoSettings(TMemoWidgets& widgets, const TMemo& memo) {
  for (TSettingView view : SettingViews) view(widgets, memo);
}
