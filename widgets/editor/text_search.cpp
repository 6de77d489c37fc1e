#include "widgets/editor/text_search.h"

#include <glibmm/utility.h>

#include <algorithm>

#include "components/line_breaks.h"

namespace {

// How far a pattern may reach: within the text, a line at a time for ^ and $.
constexpr auto CompileFlags = G_REGEX_MULTILINE;
// An empty match finds nothing the user could go to.
constexpr auto MatchFlags = G_REGEX_MATCH_NOTEMPTY;

// The text is searched a window at a time (see TMatchScan); a match that starts in one may end
// within its reach beyond it.
constexpr std::size_t WindowBytes = 2048;
constexpr std::size_t ReachBytes = 1024;
// What a look-behind or a word boundary at a window's start sees of the text before it.
constexpr std::size_t ContextBytes = 64;

constexpr char WrongPattern[] = "正则表达式有误：";
constexpr char WrongReplacement[] = "替换文本有误：";
constexpr char StoppedScan[] = "查找已停止，这个正则表达式太复杂：";

int Characters(const std::string& text, std::size_t from, std::size_t to) {
  return static_cast<int>(g_utf8_strlen(text.data() + from, static_cast<gssize>(to - from)));
}

// The start of the character at `at`, or of the next one when `forward`; at most the text's end.
std::size_t CharacterStart(const std::string& text, std::size_t at, bool forward) {
  if (at >= text.size()) return text.size();
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
    forward ? ++at : --at;
  return at;
}

// What GRegex is given to match from byte `from` on: the text from a little before it, for
// look-behinds and word boundaries, to about `to`; $ matches at the end of that only where the
// text ends.
struct TSubject {
  std::size_t base;
  std::size_t end;
  GRegexMatchFlags flags;
};
TSubject SubjectOf(const std::string& text, std::size_t from, std::size_t to,
                   GRegexMatchFlags flags) {
  const std::size_t end = CharacterStart(text, to, true);
  return {from > ContextBytes ? CharacterStart(text, from - ContextBytes, false) : 0, end,
          static_cast<GRegexMatchFlags>(flags | (end < text.size() ? G_REGEX_MATCH_NOTEOL : 0))};
}

// Matches `regex` in `subject` of `text` from byte `from`.
bool Match(const GRegex* regex, const std::string& text, const TSubject& subject, std::size_t from,
           GMatchInfo** info, GError** error) {
  return g_regex_match_full(regex, text.data() + subject.base,
                            static_cast<gssize>(subject.end - subject.base),
                            static_cast<int>(from - subject.base), subject.flags, info, error);
}

// GLib's message without its leading quote of the pattern: what is wrong, and where.
std::string Reason(const GError* error) {
  const std::string message = error->message;
  const std::size_t colon = message.rfind(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

}  // namespace

TSearchableText::TSearchableText(std::string_view screen) {
  text_.reserve(screen.size());
  int characters = 0;
  for (std::size_t at = 0;;) {
    const std::size_t softBreak = std::min(screen.find(SoftBreak, at), screen.size());
    const std::string_view run = screen.substr(at, softBreak - at);
    text_ += run;
    // Only the characters before a soft break count: a text without one is not gone through again.
    if (softBreak == screen.size()) break;
    characters += static_cast<int>(g_utf8_strlen(run.data(), static_cast<gssize>(run.size())));
    softBreaks_.push_back(characters);
    at = softBreak + 1;
  }
}

GtkTextIter TSearchableText::StartIter(GtkTextBuffer* buffer, int offset) const {
  const auto before = std::upper_bound(softBreaks_.begin(), softBreaks_.end(), offset);
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_offset(buffer, &iter,
                                     offset + static_cast<int>(before - softBreaks_.begin()));
  return iter;
}

GtkTextIter TSearchableText::EndIter(GtkTextBuffer* buffer, int offset) const {
  const auto before = std::lower_bound(softBreaks_.begin(), softBreaks_.end(), offset);
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_offset(buffer, &iter,
                                     offset + static_cast<int>(before - softBreaks_.begin()));
  return iter;
}

// Soft break i lies at the buffer's offset softBreaks_[i] + i.
int TSearchableText::TextOffset(const GtkTextIter& iter) const {
  const int offset = gtk_text_iter_get_offset(&iter);
  int low = 0, high = static_cast<int>(softBreaks_.size());
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (softBreaks_[static_cast<std::size_t>(middle)] + middle < offset)
      low = middle + 1;
    else
      high = middle;
  }
  return offset - low;
}

TSearchPattern::TSearchPattern(const TSearchOptions& options) : expands_(options.regex) {
  if (options.pattern.empty()) return;
  std::string source =
      options.regex ? options.pattern
                    : Glib::convert_return_gchar_ptr_to_stdstring(g_regex_escape_string(
                          options.pattern.c_str(), static_cast<int>(options.pattern.size())));
  // The pattern on its own first, so that what is wrong is said of what the user wrote.
  const auto flags =
      static_cast<GRegexCompileFlags>(CompileFlags | (options.matchCase ? 0 : G_REGEX_CASELESS));
  GError* error = nullptr;
  regex_ = g_regex_new(source.c_str(), flags, MatchFlags, &error);
  if (regex_ && options.wholeWord) {
    g_regex_unref(regex_);
    regex_ = g_regex_new(("\\b(?:" + source + ")\\b").c_str(), flags, MatchFlags, &error);
  }
  if (!error) return;
  error_ = WrongPattern + Reason(error);
  g_error_free(error);
}

TSearchPattern::~TSearchPattern() {
  if (regex_) g_regex_unref(regex_);
}

std::string TSearchPattern::Replacement(const std::string& text, const TMatch& match,
                                        const std::string& with) const {
  if (!expands_ || !regex_) return with;
  const TSubject subject =
      SubjectOf(text, match.startByte, match.endByte + ReachBytes,
                static_cast<GRegexMatchFlags>(MatchFlags | G_REGEX_MATCH_ANCHORED));
  GMatchInfo* info = nullptr;
  std::string replacement = with;
  if (Match(regex_, text, subject, match.startByte, &info, nullptr)) {
    if (gchar* expanded = g_match_info_expand_references(info, with.c_str(), nullptr)) {
      replacement = expanded;
      g_free(expanded);
    }
  }
  g_match_info_free(info);
  return replacement;
}

std::string TSearchPattern::ReplacementError(const std::string& with) const {
  GError* error = nullptr;
  if (!expands_ || g_regex_check_replacement(with.c_str(), nullptr, &error)) return {};
  std::string message = WrongReplacement + Reason(error);
  g_error_free(error);
  return message;
}

TMatchScan::TMatchScan(const TSearchPattern& pattern, const std::string& text)
    : pattern_(pattern), text_(text), done_(!pattern.Regex()) {}

bool TMatchScan::Step(gint64 microseconds) {
  const gint64 until = g_get_monotonic_time() + microseconds;
  while (!done_ && g_get_monotonic_time() < until) {
    SearchWindow();
    done_ = done_ || searched_ >= text_.size();
  }
  return done_;
}

// The matches that start in the window; they may end within its reach.
void TMatchScan::SearchWindow() {
  const std::size_t windowEnd = CharacterStart(text_, searched_ + WindowBytes, true);
  const TSubject subject = SubjectOf(text_, searched_, windowEnd + ReachBytes, MatchFlags);
  const std::size_t base = subject.base;
  GMatchInfo* info = nullptr;
  GError* error = nullptr;
  std::size_t next = windowEnd;
  for (bool found = Match(pattern_.Regex(), text_, subject, searched_, &info, &error); found;
       found = g_match_info_next(info, &error)) {
    int start = 0, end = 0;
    g_match_info_fetch_pos(info, 0, &start, &end);
    if (base + static_cast<std::size_t>(start) >= windowEnd) break;
    Take(base + static_cast<std::size_t>(start), base + static_cast<std::size_t>(end));
    next = std::max(next, base + static_cast<std::size_t>(end));
  }
  g_match_info_free(info);
  searched_ = next;
  if (!error) return;
  error_ = StoppedScan + Reason(error);
  g_error_free(error);
  done_ = true;
}

void TMatchScan::Take(std::size_t start, std::size_t end) {
  TMatch match{start, end, 0, 0};
  match.start = countedChars_ + Characters(text_, countedByte_, match.startByte);
  match.end = match.start + Characters(text_, match.startByte, match.endByte);
  countedByte_ = match.endByte;
  countedChars_ = match.end;
  matches_.push_back(match);
}
