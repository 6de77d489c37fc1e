#pragma once

#include <string>

#include "components/color.h"
#include "components/notifying_persistent.h"
#include "components/set.h"

enum TFontPitch : int { fpDefault, fpVariable, fpFixed };
enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// A character set number, 0 to 255.
using TFontCharset = int;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset MAC_CHARSET = 77;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset JOHAB_CHARSET = 130;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset GREEK_CHARSET = 161;
constexpr TFontCharset TURKISH_CHARSET = 162;
constexpr TFontCharset VIETNAMESE_CHARSET = 163;
constexpr TFontCharset HEBREW_CHARSET = 177;
constexpr TFontCharset ARABIC_CHARSET = 178;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset THAI_CHARSET = 222;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;
constexpr TFontCharset OEM_CHARSET = 255;

extern const TTypeInfo FontCharsetType;
extern const TTypeInfo FontPitchType;
extern const TTypeInfo FontStylesType;

// A font. A negative height is the character height in pixels without internal leading; the
// size in points follows from it at the screen's pixels per inch.
class TFont : public TNotifyingPersistent {
 public:
  TFont();

  const std::string& Name() const { return name_; }
  int Height() const { return height_; }
  TColor Color() const { return color_; }
  TFontStyles Style() const { return style_; }
  TFontPitch Pitch() const { return pitch_; }
  TFontCharset Charset() const { return charset_; }
  int Orientation() const { return orientation_; }
  // Points at Screen().PixelsPerInch().
  int Size() const;

  void SetName(const std::string& name) { Change(name_, name); }
  void SetHeight(int height) { Change(height_, height); }
  void SetColor(TColor color) { Change(color_, color); }
  void SetStyle(TFontStyles style) { Change(style_, style); }
  void SetPitch(TFontPitch pitch) { Change(pitch_, pitch); }
  void SetCharset(TFontCharset charset) { Change(charset_, charset); }
  void SetOrientation(int orientation) { Change(orientation_, orientation); }
  // height = -(points * PixelsPerInch / 72), rounded to nearest with halves away from zero.
  void SetSize(int points);

  // Takes every setting of `other`; one change notification.
  void Assign(const TFont& other);
  bool operator==(const TFont& other) const;

  const TPropertyTable& PublishedProperties() const override;

 private:
  std::string name_;
  int height_;
  TColor color_;
  TFontStyles style_;
  TFontCharset charset_;
  // Given their rows' declared defaults by the constructor.
  TFontPitch pitch_{};
  int orientation_{};
};
