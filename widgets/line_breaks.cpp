/*
 * Finds and converts line breaks in one pass over the bytes, treating CR LF as a single break.
 */
#include "widgets/line_breaks.h"

bool HasLoneLineBreak(std::string_view text) {
  for (std::size_t i = text.find_first_of("\r\n"); i != std::string_view::npos;
       i = text.find_first_of("\r\n", i + 1)) {
    // The size check comes before the look at the next character; a CR at the very end counts as
    // lone.
    if (text[i] == '\n' || i + 1 == text.size() || text[i + 1] != '\n') return true;
    ++i;  // the LF of this CR LF
  }
  return false;
}

std::string WithCrLfLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      result += "\r\n";
      // Skips the LF of a pair, so "\r\n" gives one break and "\n\r" two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

std::string WithLfLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    result += c == '\r' ? '\n' : c;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return result;
}
