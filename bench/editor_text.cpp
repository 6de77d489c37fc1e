/*
 * Builds numbered lines that depend on the count alone, so that runs with equal counts measure
 * equal text.
 */
#include "bench/editor_text.h"

std::string EditorText(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 100);
  for (int i = 0; i < lines; ++i) {
    text += i % 10 == 9 ? "<p>刷新 " : "<p>line ";
    text += std::to_string(i);
    text += ": the quick brown fox jumps over the lazy dog, again and again and again.</p>\r\n";
  }
  return text;
}
