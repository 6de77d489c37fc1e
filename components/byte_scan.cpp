#include "components/byte_scan.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsAsciiByte(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

#if defined(__SSE2__)

constexpr std::size_t Block = 16;

__m128i Load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One bit a byte of the block: its high bit, and whether it is `c`.
unsigned HighBits(__m128i block) {
  return static_cast<unsigned>(_mm_movemask_epi8(block));
}
unsigned Equal(__m128i block, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

#endif

}  // namespace

std::size_t AsciiPrefix(std::string_view text) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + Block <= text.size(); i += Block) {
    if (const unsigned high = HighBits(Load(text.data() + i)))
      return i + static_cast<std::size_t>(std::countr_zero(high));
  }
#endif
  while (i < text.size() && IsAsciiByte(text[i])) ++i;
  return i;
}

TLineScan ScanLine(std::string_view text) {
  bool ascii = true;
  std::size_t i = 0;
#if defined(__SSE2__)
  // A CR found in a block ends the search there (when an LF follows it) or past it.
  for (; i + Block <= text.size();) {
    const __m128i block = Load(text.data() + i);
    const unsigned cr = Equal(block, '\r');
    const unsigned before = cr ? (1u << std::countr_zero(cr)) - 1 : 0xFFFFu;
    ascii = ascii && (HighBits(block) & before) == 0;
    if (!cr) {
      i += Block;
      continue;
    }
    const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(cr));
    if (at + 1 < text.size() && text[at + 1] == '\n') return {at, ascii};
    i = at + 1;  // a lone CR: what follows it is looked at from there
  }
#endif
  for (; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return {i, ascii};
    ascii = ascii && IsAsciiByte(text[i]);
  }
  return {text.size(), ascii};
}
