#include "widgets/typed_text.h"

#include <glib.h>

#include <memory>

#include "widgets/line_breaks.h"

namespace {

std::string Cased(std::string_view text, TEditCharCase charCase) {
  if (charCase == ecNormal) return std::string(text);
  const auto length = static_cast<gssize>(text.size());
  std::unique_ptr<char, decltype(&g_free)> cased(charCase == ecUpperCase
                                                     ? g_utf8_strup(text.data(), length)
                                                     : g_utf8_strdown(text.data(), length),
                                                 g_free);
  return cased.get();
}

// Four-byte UTF-8 sequences are the characters that take two UTF-16 code units.
std::size_t Units(unsigned char lead) {
  if ((lead & 0xC0) == 0x80) return 0;
  return lead >= 0xF0 ? 2 : 1;
}

// The length in bytes of the longest start of `text` that fits into `room` code units.
std::size_t FittingLength(std::string_view text, std::size_t room) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t added = Units(static_cast<unsigned char>(text[i]));
    if (added == 0) continue;
    if (units + added > room) {
      // A CR whose LF does not fit goes too.
      return i > 0 && text[i - 1] == '\r' && text[i] == '\n' ? i - 1 : i;
    }
    units += added;
  }
  return text.size();
}

}  // namespace

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (char c : text) units += Units(static_cast<unsigned char>(c));
  return units;
}

std::string AdmittedText(std::string_view typed, TEditCharCase charCase,
                         std::optional<std::size_t> room) {
  std::string text = WithCrLfLineBreaks(Cased(typed, charCase));
  if (room) text.resize(FittingLength(text, *room));
  return text;
}
