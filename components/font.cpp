/*
 * Holds a font's settings and converts between its height in pixels and its size in points. Only
 * the height is stored; the size is worked out on each call from the screen's pixels per inch.
 * FontRows opens the settings to component streams through the accessors, and the constructor
 * takes the declared defaults from the same rows.
 */
#include "components/font.h"

#include "components/mul_div.h"
#include "components/screen.h"

namespace {

constexpr TIdentMapEntry CharsetNames[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", MAC_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", JOHAB_CHARSET},
    {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"GREEK_CHARSET", GREEK_CHARSET},
    {"TURKISH_CHARSET", TURKISH_CHARSET},
    {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {"HEBREW_CHARSET", HEBREW_CHARSET},
    {"ARABIC_CHARSET", ARABIC_CHARSET},
    {"BALTIC_CHARSET", BALTIC_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {"THAI_CHARSET", THAI_CHARSET},
    {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
};
// In the order of the TFontPitch enumerators, as the position is the only link to the value.
constexpr std::string_view PitchIdentifiers[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr std::string_view StyleIdentifiers[] = {"fsBold", "fsItalic", "fsUnderline",
                                                 "fsStrikeOut"};

}  // namespace

const TTypeInfo FontCharsetType{.names = CharsetNames, .min = 0, .max = 255};
const TTypeInfo FontPitchType{PitchIdentifiers};
const TTypeInfo FontStylesType{StyleIdentifiers};

namespace {

// Size is never stored because Height already fixes it, and rounding to points can lose pixels.
const TPropertyInfo FontRows[] = {
    {"Charset", {}, nullptr, Accessors<&TFont::Charset, &TFont::SetCharset>(FontCharsetType)},
    {"Color", {}, nullptr, Accessors<&TFont::Color, &TFont::SetColor>(ColorType)},
    {"Height", {}, nullptr, Accessors<&TFont::Height, &TFont::SetHeight>()},
    {"Name", {}, nullptr, Accessors<&TFont::Name, &TFont::SetName>()},
    {"Orientation", 0, nullptr, Accessors<&TFont::Orientation, &TFont::SetOrientation>()},
    {"Pitch", fpDefault, nullptr, Accessors<&TFont::Pitch, &TFont::SetPitch>(FontPitchType)},
    {"Size", {}, NeverStored, Accessors<&TFont::Size, &TFont::SetSize>()},
    {"Style", {}, nullptr, Accessors<&TFont::Style, &TFont::SetStyle>(FontStylesType)},
};

const TPropertyTable FontProperties{FontRows};

}  // namespace

// The font of the window's form description, which a control with ParentFont shows. Its rows
// without a declared default are always written, so only these values state them.
TFont::TFont() : name_("Tahoma"), height_(-11), color_(clWindowText), charset_(DEFAULT_CHARSET) {
  FontProperties.SetDefaults(*this);
}

// At 96 pixels per inch the default height of -11 gives 8.25, so 8 points. A positive height gives
// a negative size.
int TFont::Size() const {
  return -MulDiv(height_, 72, Screen().PixelsPerInch());
}

void TFont::SetSize(int points) {
  // At 96 pixels per inch 8 points give 10.67, so a height of -11. The way back is not exact:
  // height -14 reads as 11 points, and setting 11 gives -15.
  SetHeight(-MulDiv(points, Screen().PixelsPerInch(), 72));
}

void TFont::Assign(const TFont& other) {
  if (*this == other) return;
  // The fields are written directly, since each setter would send its own notification. The
  // OnChange handler is not copied. A setting added to the class must be added here and in
  // operator==, or a difference in it goes unnoticed.
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  style_ = other.style_;
  pitch_ = other.pitch_;
  charset_ = other.charset_;
  orientation_ = other.orientation_;
  Changed();
}

bool TFont::operator==(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
         style_ == other.style_ && pitch_ == other.pitch_ && charset_ == other.charset_ &&
         orientation_ == other.orientation_;
}

const TPropertyTable& TFont::PublishedProperties() const {
  return FontProperties;
}
