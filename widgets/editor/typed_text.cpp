#include "widgets/editor/typed_text.h"

#include <glib.h>
#include <glibmm/utility.h>

#include "components/line_breaks.h"
#include "components/text_encoding.h"

namespace {

std::string Cased(std::string_view text, TEditCharCase charCase) {
  if (charCase == ecNormal) return std::string(text);
  const auto length = static_cast<gssize>(text.size());
  return Glib::convert_return_gchar_ptr_to_stdstring(charCase == ecUpperCase
                                                         ? g_utf8_strup(text.data(), length)
                                                         : g_utf8_strdown(text.data(), length));
}

// The length in bytes of the longest start of `text` that fits into `room` code units; a CR whose
// LF does not fit goes too.
std::size_t FittingLength(std::string_view text, std::size_t room) {
  const std::size_t length = Utf16FittingLength(text, room);
  return PartsLineBreak(text, length) ? length - 1 : length;
}

}  // namespace

std::string AdmittedText(std::string_view typed, TEditCharCase charCase,
                         std::optional<std::size_t> room) {
  std::string text = WithCrLfLineBreaks(Cased(typed, charCase));
  if (room) text.resize(FittingLength(text, *room));
  return WithLfLineBreaks(text);
}
