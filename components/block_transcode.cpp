#include "components/block_transcode.h"

#include "components/little_endian.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#if defined(__SSE2__)

namespace {

__m128i Load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(char* to, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value);
}

// `lead` and two `continuation` bytes, five times over, then 0: a mask or a pattern for five
// three-byte sequences in 15 bytes.
__m128i ThreeByteSequences(unsigned char lead, unsigned char continuation) {
  const char l = static_cast<char>(lead), c = static_cast<char>(continuation);
  return _mm_setr_epi8(l, c, c, l, c, c, l, c, c, l, c, c, l, c, c, 0);
}

// The bits that tell a lead byte of three and a continuation byte, and what they hold in them.
const __m128i ThreeByteMask = ThreeByteSequences(0xF0, 0xC0);
const __m128i ThreeBytePattern = ThreeByteSequences(0xE0, 0x80);

// Five three-byte sequences at `p` to five units at `to`; false where one is overlong or a
// surrogate, which the careful code deals with (what was written here is then written over).
bool FiveThreeByteCharacters(const unsigned char* p, char* to) {
  const __m128i shape = _mm_cmpeq_epi8(_mm_and_si128(Load(p), ThreeByteMask), ThreeBytePattern);
  if ((_mm_movemask_epi8(shape) & 0x7FFF) != 0x7FFF) return false;
  unsigned refused = 0;
  for (int i = 0; i < 5; ++i) {
    const unsigned c =
        ((p[3 * i] & 0x0Fu) << 12) | ((p[3 * i + 1] & 0x3Fu) << 6) | (p[3 * i + 2] & 0x3Fu);
    refused |= static_cast<unsigned>(c < 0x800) | static_cast<unsigned>((c & 0xF800) == 0xD800);
    StoreLittleEndian<2>(to + 2 * i, c);
  }
  return refused == 0;
}

// Where the processor has SSSE3 (nearly every x86-64 one), its byte shuffle takes four
// three-byte sequences (12 bytes) at once, and writes eight of them as UTF-8 at once.
const bool HasSsse3 = __builtin_cpu_supports("ssse3");

__attribute__((target("ssse3"))) bool FourThreeByteCharacters(const unsigned char* p, char* to) {
  const __m128i bytes = Load(p);
  const __m128i shape = _mm_cmpeq_epi8(_mm_and_si128(bytes, ThreeByteMask), ThreeBytePattern);
  if ((_mm_movemask_epi8(shape) & 0x0FFF) != 0x0FFF) return false;
  // Each character's bytes in a 32-bit lane: lead << 16 | second << 8 | third.
  const __m128i lanes =
      _mm_shuffle_epi8(bytes, _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1));
  const __m128i c =
      _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(lanes, 4), _mm_set1_epi32(0xF000)),
                                _mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0x0FC0))),
                   _mm_and_si128(lanes, _mm_set1_epi32(0x3F)));
  const __m128i refused = _mm_or_si128(
      _mm_cmplt_epi32(c, _mm_set1_epi32(0x800)),
      _mm_cmpeq_epi32(_mm_and_si128(c, _mm_set1_epi32(0xF800)), _mm_set1_epi32(0xD800)));
  if (_mm_movemask_epi8(refused) != 0) return false;
  _mm_storel_epi64(
      reinterpret_cast<__m128i*>(to),
      _mm_shuffle_epi8(c, _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1)));
  return true;
}

// Eight units from U+0800 up, none a surrogate, as 24 bytes of UTF-8.
__attribute__((target("ssse3"))) void EightThreeByteCharacters(__m128i units, char* to) {
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 12), _mm_set1_epi16(0xE0));
  const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0x3F)),
                                      _mm_set1_epi16(0x80));
  const __m128i last =
      _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i leadMiddle = _mm_or_si128(lead, _mm_slli_epi16(middle, 8));
  const __m128i lasts = _mm_packus_epi16(last, last);
  // Byte k of the output is part k % 3 of character k / 3.
  const __m128i first = _mm_or_si128(
      _mm_shuffle_epi8(leadMiddle,
                       _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10)),
      _mm_shuffle_epi8(lasts,
                       _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1)));
  const __m128i second = _mm_or_si128(
      _mm_shuffle_epi8(leadMiddle, _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1)),
      _mm_shuffle_epi8(lasts,
                       _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
  Store(to, first);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), second);
}

}  // namespace

const unsigned char* Utf16LeFromUtf8Blocks(const unsigned char* from, const unsigned char* end,
                                           char*& to) {
  const __m128i zero = _mm_setzero_si128();
  char* out = to;  // a local, which the stores cannot alias
  while (end - from >= 16) {
    const __m128i block = Load(from);
    if (_mm_movemask_epi8(block) == 0) {
      Store(out, _mm_unpacklo_epi8(block, zero));
      Store(out + 16, _mm_unpackhi_epi8(block, zero));
      from += 16;
      out += 32;
    } else if (HasSsse3 && FourThreeByteCharacters(from, out)) {
      from += 12;
      out += 8;
    } else if (!HasSsse3 && FiveThreeByteCharacters(from, out)) {
      from += 15;
      out += 10;
    } else {
      break;
    }
  }
  to = out;
  return from;
}

std::size_t Utf8FromUtf16LeBlocks(const unsigned char* units, std::size_t count, char*& to) {
  const __m128i zero = _mm_setzero_si128();
  char* out = to;
  std::size_t done = 0;
  for (; done + 8 <= count; done += 8) {
    const __m128i block = Load(units + 2 * done);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, _mm_set1_epi16(-128)), zero)) ==
        0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(block, block));
      out += 8;
      continue;
    }
    // Three bytes each: from U+0800 up, no surrogate.
    const __m128i high = _mm_and_si128(block, _mm_set1_epi16(static_cast<short>(0xF800)));
    const __m128i refused =
        _mm_or_si128(_mm_cmpeq_epi16(high, zero),
                     _mm_cmpeq_epi16(high, _mm_set1_epi16(static_cast<short>(0xD800))));
    if (_mm_movemask_epi8(refused) != 0) break;
    if (HasSsse3) {
      EightThreeByteCharacters(block, out);
      out += 24;
      continue;
    }
    for (std::size_t i = done; i < done + 8; ++i) {
      const auto c = static_cast<unsigned>(LoadLittleEndian<2>(units + 2 * i));
      out[0] = static_cast<char>(0xE0 | (c >> 12));
      out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (c & 0x3F));
      out += 3;
    }
  }
  to = out;
  return done;
}

#else

const unsigned char* Utf16LeFromUtf8Blocks(const unsigned char* from, const unsigned char*,
                                           char*&) {
  return from;
}

std::size_t Utf8FromUtf16LeBlocks(const unsigned char*, std::size_t, char*&) {
  return 0;
}

#endif
