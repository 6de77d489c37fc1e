#include "components/line_breaks.h"

#include <cstring>

namespace {

// The next `c` from `from` on, or nullptr.
const char* Find(const char* from, const char* end, char c) {
  return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

}  // namespace

std::size_t LineBreakCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = text.find(LineBreak); i != std::string_view::npos;
       i = text.find(LineBreak, i + LineBreak.size()))
    ++count;
  return count;
}

bool PartsLineBreak(std::string_view text, std::size_t at) {
  return at > 0 && at < text.size() && text[at - 1] == LineBreak[0] && text[at] == LineBreak[1];
}

// Every LF must follow a CR and every CR come before an LF: one memchr pass for each, which runs
// through long stretches without line breaks at the speed of memory.
bool HasLoneLineBreak(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin; p < end && (p = Find(p, end, '\n')); ++p)
    if (p == begin || p[-1] != '\r') return true;
  for (const char* p = begin; p < end && (p = Find(p, end, '\r')); ++p)
    if (p + 1 == end || p[1] != '\n') return true;
  return false;
}

std::string WithCrLfLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      result += LineBreak;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

// Runs between CRs are copied whole: a text that comes in with CR LF line breaks (a stored one, a
// paste from Windows) costs little more than a copy.
std::string WithLfLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end;) {
    const char* cr = Find(p, end, '\r');
    if (!cr) cr = end;
    result.append(p, cr);
    if (cr == end) break;
    result += '\n';
    p = cr + 1;
    if (p < end && *p == '\n') ++p;
  }
  return result;
}

// Line by line, each line's runs between soft breaks copied whole.
void AppendShownText(std::string& out, std::string_view screen) {
  out.reserve(out.size() + screen.size() + screen.size() / 16);
  const char* end = screen.data() + screen.size();
  for (const char* p = screen.data(); p < end;) {
    const char* lineEnd = Find(p, end, ScreenLineBreak);
    if (!lineEnd) lineEnd = end;
    for (const char* soft; (soft = Find(p, lineEnd, SoftBreak)); p = soft + 1) out.append(p, soft);
    out.append(p, lineEnd);
    if (lineEnd == end) break;
    out += LineBreak;
    p = lineEnd + 1;
  }
}

std::string ShownText(std::string_view screen) {
  std::string text;
  AppendShownText(text, screen);
  return text;
}
