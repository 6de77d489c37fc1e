#include "components/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "components/block_transcode.h"
#include "components/byte_scan.h"
#include "components/little_endian.h"

// Not GLib's converters, for two reasons. They refuse what the stream must take: g_convert from
// "WINDOWS-1252" fails on the five bytes the code page leaves out (0x81, 0x8D, 0x8F, 0x90, 0x9D),
// which Windows reads as the C1 controls of the same number, and g_utf8_to_utf16 and
// g_utf16_to_utf8 fail on an ill-formed byte or an unpaired surrogate, where a stored line must
// still come back with U+FFFD in its place. And they are slower: over 10 MB (bench/stream_bench:
// Utf16FromUtf8, Utf8FromUtf16, Utf8FromWindows1252) g_utf8_to_utf16 takes about 20 times as long
// for ASCII text and 5 times for Chinese, g_utf16_to_utf8 about 6 and 5 times, and g_convert from
// Windows-1252 twice as long.

namespace {

constexpr char32_t Invalid = 0xFFFFFFFF;
constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Decodes one well-formed UTF-8 sequence at `p`, or returns Invalid and consumes one byte. The
// lead byte alone picks the sequence's length, so a character costs one test per byte after it.
inline char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
  unsigned lead = p[0];
  std::ptrdiff_t left = end - p;
  if (lead < 0x80) {
    p += 1;
    return lead;
  }
  if (lead < 0xE0) {
    if (lead >= 0xC2 && left >= 2 && IsContinuation(p[1])) {
      char32_t c = ((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      p += 2;
      return c;
    }
  } else if (lead < 0xF0) {
    if (left >= 3 && IsContinuation(p[1]) && IsContinuation(p[2])) {
      char32_t c = ((lead & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
        p += 3;
        return c;
      }
    }
  } else if (lead <= 0xF4 && left >= 4 && IsContinuation(p[1]) && IsContinuation(p[2]) &&
             IsContinuation(p[3])) {
    char32_t c =
        ((lead & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      p += 4;
      return c;
    }
  }
  p += 1;
  return Invalid;
}

const unsigned char* Begin(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

inline char* PutUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The UTF-16 code units of the character that `byte` starts in well-formed UTF-8: two for a
// four-byte sequence, none for a continuation byte.
std::size_t Utf16UnitsStartedBy(unsigned char byte) {
  if (IsContinuation(byte)) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

// Windows-1252 at 0x80 to 0x9F.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

TUtf8Facts InspectUtf8(std::string_view text) {
  std::size_t ascii = AsciiPrefix(text);
  TUtf8Facts facts{ascii, ascii == text.size(), true};
  const unsigned char* p = Begin(text) + ascii;
  const unsigned char* end = Begin(text) + text.size();
  while (p < end) {
    char32_t c = DecodeUtf8(p, end);
    if (c == Invalid) facts.valid = false;
    facts.utf16Length += c != Invalid && c >= 0x10000 ? 2 : 1;
  }
  return facts;
}

void AppendRepairedUtf8(std::string& out, std::string_view text) {
  std::size_t ascii = AsciiPrefix(text);
  out.append(text.substr(0, ascii));
  if (ascii == text.size()) return;
  std::size_t start = out.size();
  out.resize(start + 3 * (text.size() - ascii));  // each ill-formed byte grows to three
  char* to = out.data() + start;
  const unsigned char* p = Begin(text) + ascii;
  const unsigned char* end = Begin(text) + text.size();
  while (p < end) {
    char32_t c = DecodeUtf8(p, end);
    to = PutUtf8(to, c == Invalid ? Replacement : c);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  AppendRepairedUtf8(out, text);
  return out;
}

bool IsAscii(std::string_view text) {
  return AsciiPrefix(text) == text.size();
}

TUtf8Facts AppendUtf16Le(std::string& out, std::string_view text) {
  bool valid = true;
  std::size_t start = out.size();
  out.resize(start + 2 * text.size());  // never more units than bytes
  char* to = out.data() + start;
  const unsigned char* p = Begin(text);
  const unsigned char* end = p + text.size();
  // A character the blocks do not take is converted alone, and a few after it, before the blocks
  // are tried again.
  for (int alone = 0; p < end; alone = (alone + 1) % 8) {
    if (alone == 0 && (p = Utf16LeFromUtf8Blocks(p, end, to)) == end) break;
    char32_t c = DecodeUtf8(p, end);
    if (c == Invalid) {
      valid = false;
      c = Replacement;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      to = StoreLittleEndian<2>(to, 0xD800 + (c >> 10));
      to = StoreLittleEndian<2>(to, 0xDC00 + (c & 0x3FF));
    } else {
      to = StoreLittleEndian<2>(to, c);
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  std::size_t units = (out.size() - start) / 2;
  // Only ASCII keeps one unit a byte: any longer character gives fewer units than bytes.
  return {units, valid && units == text.size(), valid};
}

void AppendUtf8FromUtf16Le(std::string& out, std::string_view bytes) {
  std::size_t count = bytes.size() / 2;
  std::size_t start = out.size();
  out.resize(start + 3 * count);  // a unit gives at most three bytes, a pair four
  char* to = out.data() + start;
  const unsigned char* p = Begin(bytes);
  auto unit = [p](std::size_t i) { return static_cast<char32_t>(LoadLittleEndian<2>(p + 2 * i)); };
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 8 == 0 && (i += Utf8FromUtf16LeBlocks(p + 2 * i, count - i, to)) == count) break;
    char32_t c = unit(i);
    if ((c & 0xF800) == 0xD800) {  // a surrogate: only a high one followed by a low one is whole
      if (c <= 0xDBFF && i + 1 < count && (unit(i + 1) & 0xFC00) == 0xDC00) {
        c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
        ++i;
      } else {
        c = Replacement;
      }
    }
    to = PutUtf8(to, c);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void AppendUtf8FromWindows1252(std::string& out, std::string_view bytes) {
  const std::size_t ascii = AsciiPrefix(bytes);
  out.append(bytes.substr(0, ascii));
  if (ascii == bytes.size()) return;
  std::size_t start = out.size();
  out.resize(start + 3 * (bytes.size() - ascii));
  char* to = out.data() + start;
  for (unsigned char b : bytes.substr(ascii))
    to = PutUtf8(to, b < 0x80 ? b : b < 0xA0 ? Windows1252High[b - 0x80] : b);
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::size_t CharactersBeyondBasicPlane(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char byte : text) count += byte >= 0xF0;
  return count;
}

std::size_t Utf16FittingLength(std::string_view text, std::size_t room) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    units += Utf16UnitsStartedBy(static_cast<unsigned char>(text[i]));
    if (units > room) return i;
  }
  return text.size();
}
