#include "widgets/memo_settings_view.h"

#include <array>

#include "components/memo.h"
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

bool HorizontalBar(const TMemo& memo) {
  return memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth;
}

void ShowFont(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.css += "textview { " + FontCss(memo.Font()) + " }\n";
}

void ShowColor(TMemoWidgets& widgets, const TMemo& memo) {
  if (const std::string color = ColorCss(memo.Color()); !color.empty()) {
    widgets.css += "textview text { background-color: " + color + "; }\n";
  }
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

// Without WantTabs, Tab moves the focus on.
void ShowWantTabs(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.view.set_accepts_tab(memo.WantTabs());
}

void ShowReadOnly(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.view.set_editable(!memo.ReadOnly());
}

void ShowAlignment(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.view.set_justification(Justifications.at(memo.Alignment()));
}

void ShowEnabled(TMemoWidgets& widgets, const TMemo& memo) {
  widgets.scroller.set_sensitive(memo.Enabled());
}

// One row per setting that the screen shows; a new setting is a new row.
using TSettingView = void (*)(TMemoWidgets&, const TMemo&);
constexpr TSettingView SettingViews[] = {
    ShowFont,     ShowColor,    ShowScrollBars, ShowWordWrap,
    ShowWantTabs, ShowReadOnly, ShowAlignment,  ShowEnabled,
};

}  // namespace

void ShowMemoSettings(TMemoWidgets& widgets, const TMemo& memo) {
  for (TSettingView view : SettingViews) view(widgets, memo);
}
