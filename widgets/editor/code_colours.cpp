#include "widgets/editor/code_colours.h"

#include "components/line_breaks.h"
#include "widgets/editor/source_view.h"

namespace {

// Whether `text` holds a line longer than a long line's limit. A line that grows long by an insert
// into it gets soft breaks, and loses its colours once the change is in (Changed).
bool HasLongRun(std::string_view text) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(ScreenLineBreak, start);
    const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
    if (length > LongLineBytes) return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

}  // namespace

TCodeColours::TCodeColours(GtkTextBuffer* buffer, const TSoftBreakCount& softBreaks)
    : buffer_(buffer), softBreaks_(softBreaks) {
  SetHtmlLanguage(buffer_, Allowed());
}

void TCodeColours::SetWanted(bool wanted) {
  wanted_ = wanted;
  SetHtmlLanguage(buffer_, Allowed());
}

bool TCodeColours::Shown() const {
  return HasLanguage(buffer_);
}

bool TCodeColours::Allowed() const {
  return wanted_ && softBreaks_.Count() == 0 &&
         static_cast<std::size_t>(gtk_text_buffer_get_char_count(buffer_)) <= ColouredChars;
}

void TCodeColours::Inserting(std::string_view text) {
  if (!Shown()) return;
  const std::size_t chars = static_cast<std::size_t>(gtk_text_buffer_get_char_count(buffer_));
  if (chars + text.size() > ColouredChars || HasLongRun(text)) SetHtmlLanguage(buffer_, false);
}

void TCodeColours::Changed() {
  const bool allowed = Allowed();
  if (allowed != Shown()) SetHtmlLanguage(buffer_, allowed);
}

void TCodeColours::ShowOn(const TRgb& background) {
  constexpr TRgb White{255, 255, 255}, Black{0, 0, 0};
  const bool dark = ContrastRatio(White, background) > ContrastRatio(Black, background);
  SetStyleScheme(buffer_, dark ? DarkSchemeId : LightSchemeId);
}
