#include "components/memory_edit_control.h"

#include <utility>

#include "components/line_breaks.h"

void TMemoryEditControl::TakeText(std::string text) {
  text_ = std::move(text);
  lineStarts_.assign(1, 0);
  IndexFrom(0);
}

std::string TMemoryEditControl::Line(int index) const {
  std::size_t start = lineStarts_.at(index);
  std::size_t next = static_cast<std::size_t>(index) + 1;
  std::size_t end = next < lineStarts_.size() ? lineStarts_[next] - LineBreak.size() : text_.size();
  return text_.substr(start, end - start);
}

void TMemoryEditControl::Append(std::string_view text) {
  // A CR at the old end may pair with an LF at the start of the new text.
  std::size_t from = text_.empty() ? 0 : text_.size() - 1;
  text_.append(text);
  IndexFrom(from);
}

void TMemoryEditControl::IndexFrom(std::size_t offset) {
  for (std::size_t i = text_.find(LineBreak, offset); i != std::string::npos;
       i = text_.find(LineBreak, i + LineBreak.size()))
    lineStarts_.push_back(i + LineBreak.size());
}
