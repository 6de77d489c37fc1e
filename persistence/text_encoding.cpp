/*
 * Converts between UTF-8, UTF-16LE and Windows-1252. Input in UTF-8 is decoded one code point at a
 * time by DecodeUtf8, and UTF-8 output outside ASCII goes through AppendUtf8. Ill-formed input
 * never stops a conversion: U+FFFD takes its place, and only InspectUtf8 reports it.
 */
#include "persistence/text_encoding.h"

#include <cstdint>

namespace {

constexpr char32_t Invalid = 0xFFFFFFFF;
constexpr char32_t Replacement = 0xFFFD;

// Decodes one well-formed UTF-8 sequence at `p`, or returns Invalid and consumes one byte.
char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
  unsigned char lead = *p++;
  if (lead < 0x80) return lead;
  // A lead of 0x80 to 0xBF is a continuation byte without a start and gets -1.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead > 0xF4 || end - p < extra) return Invalid;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t c = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // `p` has moved past the lead alone, so the bytes after a broken sequence are decoded afresh.
    if ((p[i] & 0xC0) != 0x80) return Invalid;
    c = (c << 6) | (p[i] & 0x3F);
  }
  constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (C0 80 would give 0, below 0x80), surrogates and values past the last
  // code point.
  if (c < Least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Invalid;
  p += extra;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUnit(std::string& out, char32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

const unsigned char* Begin(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Windows-1252 at 0x80 to 0x9F.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

TUtf8Facts InspectUtf8(std::string_view text) {
  TUtf8Facts facts{0, true, true};
  const unsigned char* p = Begin(text);
  const unsigned char* end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      ++facts.utf16Length;
      continue;
    }
    facts.ascii = false;
    char32_t c = DecodeUtf8(p, end);
    if (c == Invalid) {
      facts.valid = false;
      // Counts as one unit, as AppendUtf16Le writes one U+FFFD for each such byte.
      ++facts.utf16Length;
    } else {
      facts.utf16Length += c >= 0x10000 ? 2 : 1;
    }
  }
  return facts;
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const unsigned char* p = Begin(text);
  const unsigned char* end = p + text.size();
  while (p < end) {
    char32_t c = DecodeUtf8(p, end);
    // Well-formed text comes out byte for byte; each bad byte becomes three, so the result may
    // outgrow the reserve.
    AppendUtf8(out, c == Invalid ? Replacement : c);
  }
  return out;
}

void AppendUtf16Le(std::string& out, std::string_view text) {
  const unsigned char* p = Begin(text);
  const unsigned char* end = p + text.size();
  while (p < end) {
    char32_t c = DecodeUtf8(p, end);
    if (c == Invalid) c = Replacement;
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
      c -= 0x10000;
      AppendUnit(out, 0xD800 + (c >> 10));
      AppendUnit(out, 0xDC00 + (c & 0x3FF));
    } else {
      AppendUnit(out, c);
    }
  }
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  // A unit of two bytes takes at most three in UTF-8, and a pair of four bytes takes four.
  out.reserve(bytes.size() * 3 / 2);
  const unsigned char* p = Begin(bytes);
  // An odd last byte is dropped.
  std::size_t count = bytes.size() / 2;
  auto unit = [p](std::size_t i) -> char32_t { return p[2 * i] | (p[2 * i + 1] << 8); };
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A half without its partner; the unit after it is still read on its own.
      c = Replacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (b < 0x80)
      out += static_cast<char>(b);
    else
      AppendUtf8(out, b < 0xA0 ? Windows1252High[b - 0x80] : b);
  }
  return out;
}
