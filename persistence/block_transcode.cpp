/*
 * Converts between UTF-8 and UTF-16LE in SSE2 blocks, taking only runs of ASCII or of three-byte
 * characters. Both functions stop at the first block of another kind or at a short tail, advance
 * `to` past what they wrote and report how far they read, so the caller converts the rest. Neither
 * checks the room at `to`. Without SSE2 both report no progress.
 */
#include "persistence/block_transcode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

namespace {

__m128i Load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(char* to, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value);
}

// The lead byte and continuation byte pattern of five three-byte sequences in 15 bytes.
const __m128i ThreeByteMask =
    _mm_setr_epi8(static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0),
                  static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0),
                  static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0),
                  static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0),
                  static_cast<char>(0xF0), static_cast<char>(0xC0), static_cast<char>(0xC0), 0);
const __m128i ThreeBytePattern =
    _mm_setr_epi8(static_cast<char>(0xE0), static_cast<char>(0x80), static_cast<char>(0x80),
                  static_cast<char>(0xE0), static_cast<char>(0x80), static_cast<char>(0x80),
                  static_cast<char>(0xE0), static_cast<char>(0x80), static_cast<char>(0x80),
                  static_cast<char>(0xE0), static_cast<char>(0x80), static_cast<char>(0x80),
                  static_cast<char>(0xE0), static_cast<char>(0x80), static_cast<char>(0x80), 0);

// Five three-byte sequences at `p` to five units at `to`; false where one is overlong or a
// surrogate, which the careful code deals with (what was written here is then written over).
bool FiveThreeByteCharacters(const unsigned char* p, char* to) {
  // Checks only the marker bits: 1110xxxx for a lead byte, 10xxxxxx for a continuation.
  const __m128i shape = _mm_cmpeq_epi8(_mm_and_si128(Load(p), ThreeByteMask), ThreeBytePattern);
  // The sixteenth byte belongs to the next character, so its bit is dropped.
  if ((_mm_movemask_epi8(shape) & 0x7FFF) != 0x7FFF) return false;
  unsigned refused = 0;
  for (int i = 0; i < 5; ++i) {
    const unsigned c =
        ((p[3 * i] & 0x0Fu) << 12) | ((p[3 * i + 1] & 0x3Fu) << 6) | (p[3 * i + 2] & 0x3Fu);
    // E2 82 AC gives 0x20AC and passes; E0 80 80 gives 0, which is overlong, and ED A0 80 gives
    // 0xD800, a surrogate.
    refused |= static_cast<unsigned>(c < 0x800) | static_cast<unsigned>((c & 0xF800) == 0xD800);
    to[2 * i] = static_cast<char>(c);
    to[2 * i + 1] = static_cast<char>(c >> 8);
  }
  return refused == 0;
}

}  // namespace

const unsigned char* Utf16LeFromUtf8Blocks(const unsigned char* from, const unsigned char* end,
                                           char*& to) {
  const __m128i zero = _mm_setzero_si128();
  char* out = to;  // a local, which the stores cannot alias
  // Load reads 16 bytes even where only 15 are used, so a shorter rest is left alone.
  while (end - from >= 16) {
    const __m128i block = Load(from);
    // No top bit set means sixteen ASCII bytes; interleaving them with zeros makes 41 into 41 00.
    // This writes 32 bytes.
    if (_mm_movemask_epi8(block) == 0) {
      Store(out, _mm_unpacklo_epi8(block, zero));
      Store(out + 16, _mm_unpackhi_epi8(block, zero));
      from += 16;
      out += 32;
    } else if (FiveThreeByteCharacters(from, out)) {
      from += 15;
      out += 10;
    } else {
      // `out` has not moved, so units written by a refused attempt are not counted.
      break;
    }
  }
  to = out;
  return from;
}

// `count` and the result are in code units, not bytes; the result is a multiple of 8. A block can
// write up to 24 bytes.
std::size_t Utf8FromUtf16LeBlocks(const unsigned char* units, std::size_t count, char*& to) {
  const __m128i zero = _mm_setzero_si128();
  char* out = to;
  std::size_t done = 0;
  for (; done + 8 <= count; done += 8) {
    const __m128i block = Load(units + 2 * done);
    // As 16 bits, -128 is 0xFF80: a zero result means the unit is below 0x80, so the saturating
    // pack below changes no value.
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
    // One unit below 0x800 or in D800 to DFFF refuses the whole block, so ASCII mixed with
    // three-byte characters stops here too.
    if (_mm_movemask_epi8(refused) != 0) break;
    for (std::size_t i = done; i < done + 8; ++i) {
      // The low byte comes first: AC 20 is 0x20AC, which becomes E2 82 AC.
      const unsigned c = units[2 * i] | (units[2 * i + 1] << 8u);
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
