#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 text held in immutable chunks that copies share, so that a copy costs a pointer per
// chunk and may go to another thread while this one edits on: an edit builds new chunks for
// the ones it touches and leaves the old ones to whoever still holds them. Positions and counts
// are in characters (code points), as a text buffer counts them.
class TSharedText {
 public:
  TSharedText() = default;
  explicit TSharedText(std::string_view text);

  // Inserts `text` before the character at `position` (at most Length()).
  void Insert(std::size_t position, std::string_view text);
  // Removes `count` characters from `position` on; the range must lie within the text.
  void Erase(std::size_t position, std::size_t count);

  std::size_t Length() const;
  std::string ToString() const;

  // How ToString takes in each chunk: appends it to `out`; `before` is the byte in front of it
  // (0 for the first).
  using TChunkFilter = void (*)(std::string& out, std::string_view chunk, char before);
  // A copy whose ToString passes the chunks through `filter`, for a holder whose text holds more
  // than it shows (positions still count every character held).
  TSharedText Filtered(TChunkFilter filter) const;

 private:
  struct TChunk {
    std::shared_ptr<const std::string> bytes;
    std::size_t characters;
  };
  struct TPlace {
    std::size_t chunk;
    // The byte within that chunk.
    std::size_t byte;
  };

  // Where the character at `position` starts; Length() is the end of the last chunk.
  TPlace Find(std::size_t position) const;
  // Puts `bytes` in place of the chunks [first, last), cut into chunks of about ChunkBytes.
  void Replace(std::size_t first, std::size_t last, std::string_view bytes);

  std::vector<TChunk> chunks_;
  TChunkFilter filter_ = nullptr;
};
