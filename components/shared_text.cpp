#include "components/shared_text.h"

#include <glib.h>

namespace {

// Small enough that an edit copies little, large enough that a copy of 10 MB holds only some
// hundreds of pointers.
constexpr std::size_t ChunkBytes = 16 * 1024;

std::size_t CharacterCount(std::string_view bytes) {
  return static_cast<std::size_t>(g_utf8_strlen(bytes.data(), static_cast<gssize>(bytes.size())));
}

// The first byte at or after `at` that starts a character, so that no cut splits one.
std::size_t CharacterStart(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

TSharedText::TSharedText(std::string_view text) {
  Replace(0, 0, text);
}

void TSharedText::Insert(std::size_t position, std::string_view text) {
  if (text.empty()) return;
  if (chunks_.empty()) {
    Replace(0, 0, text);
    return;
  }
  const TPlace place = Find(position);
  const std::string& old = *chunks_[place.chunk].bytes;
  std::string bytes;
  bytes.reserve(old.size() + text.size());
  bytes.append(old, 0, place.byte);
  bytes += text;
  bytes.append(old, place.byte);
  Replace(place.chunk, place.chunk + 1, bytes);
}

void TSharedText::Erase(std::size_t position, std::size_t count) {
  if (count == 0) return;
  const TPlace first = Find(position);
  const TPlace last = Find(position + count);
  std::string bytes = chunks_[first.chunk].bytes->substr(0, first.byte);
  bytes.append(*chunks_[last.chunk].bytes, last.byte);
  std::size_t end = last.chunk + 1;
  // What is left of a chunk joins the next when it is small, so that erasing does not leave the
  // text in many small pieces.
  if (bytes.size() < ChunkBytes / 2 && end < chunks_.size()) bytes += *chunks_[end++].bytes;
  Replace(first.chunk, end, bytes);
}

std::size_t TSharedText::Length() const {
  std::size_t length = 0;
  for (const TChunk& chunk : chunks_) length += chunk.characters;
  return length;
}

std::string TSharedText::ToString() const {
  std::size_t size = 0;
  for (const TChunk& chunk : chunks_) size += chunk.bytes->size();
  std::string text;
  text.reserve(size);
  char before = 0;
  for (const TChunk& chunk : chunks_) {
    if (filter_)
      filter_(text, *chunk.bytes, before);
    else
      text += *chunk.bytes;
    before = chunk.bytes->back();
  }
  return text;
}

TSharedText TSharedText::Filtered(TChunkFilter filter) const {
  TSharedText copy = *this;
  copy.filter_ = filter;
  return copy;
}

TSharedText::TPlace TSharedText::Find(std::size_t position) const {
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    const TChunk& chunk = chunks_[i];
    // A position between two chunks is the start of the second, except at the very end.
    if (position < chunk.characters || i + 1 == chunks_.size()) {
      const char* start = chunk.bytes->data();
      const char* at = g_utf8_offset_to_pointer(start, static_cast<glong>(position));
      return {i, static_cast<std::size_t>(at - start)};
    }
    position -= chunk.characters;
  }
  return {0, 0};
}

void TSharedText::Replace(std::size_t first, std::size_t last, std::string_view bytes) {
  std::vector<TChunk> pieces;
  while (!bytes.empty()) {
    const std::size_t cut =
        bytes.size() <= 2 * ChunkBytes ? bytes.size() : CharacterStart(bytes, ChunkBytes);
    const std::string_view piece = bytes.substr(0, cut);
    pieces.push_back({std::make_shared<const std::string>(piece), CharacterCount(piece)});
    bytes.remove_prefix(cut);
  }
  const auto at = chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                                chunks_.begin() + static_cast<std::ptrdiff_t>(last));
  chunks_.insert(at, pieces.begin(), pieces.end());
}
