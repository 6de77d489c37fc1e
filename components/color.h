/*
 * Packs each colour into one 32-bit integer whose top byte tells its kind: zero for a literal
 * colour, 0xFF for an index into the system's colours. clNone and clDefault fit neither form, so
 * code that splits a colour into channels has to test for them first. System colours come out
 * negative as TColor, so a sign test tells them from the other constants here.
 */
#pragma once

#include <cstdint>

// Declared only: an extern reference needs no definition, so this header does not pull one in.
struct TTypeInfo;

// A colour: 0x00BBGGRR for an ordinary colour, 0xFF000000 plus the index of a system colour.
using TColor = std::int32_t;

// The index must fit in the low 24 bits, as higher ones are lost in the 0xFF byte.
// SystemColor(0x0F) gives 0xFF00000F, which is -16777201 as a TColor.
constexpr TColor SystemColor(std::uint32_t index) {
  return static_cast<TColor>(0xFF000000u | index);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
// Blue is the high byte, the reverse of the usual RRGGBB: here blue is 0xF0, green 0xCA and red
// 0xA6.
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = SystemColor(0x00);
constexpr TColor clBackground = SystemColor(0x01);
constexpr TColor clActiveCaption = SystemColor(0x02);
constexpr TColor clInactiveCaption = SystemColor(0x03);
constexpr TColor clMenu = SystemColor(0x04);
constexpr TColor clWindow = SystemColor(0x05);
constexpr TColor clWindowFrame = SystemColor(0x06);
constexpr TColor clMenuText = SystemColor(0x07);
constexpr TColor clWindowText = SystemColor(0x08);
constexpr TColor clCaptionText = SystemColor(0x09);
constexpr TColor clActiveBorder = SystemColor(0x0A);
constexpr TColor clInactiveBorder = SystemColor(0x0B);
constexpr TColor clAppWorkSpace = SystemColor(0x0C);
constexpr TColor clHighlight = SystemColor(0x0D);
constexpr TColor clHighlightText = SystemColor(0x0E);
constexpr TColor clBtnFace = SystemColor(0x0F);
constexpr TColor clBtnShadow = SystemColor(0x10);
constexpr TColor clGrayText = SystemColor(0x11);
constexpr TColor clBtnText = SystemColor(0x12);
constexpr TColor clInactiveCaptionText = SystemColor(0x13);
constexpr TColor clBtnHighlight = SystemColor(0x14);
constexpr TColor cl3DDkShadow = SystemColor(0x15);
constexpr TColor cl3DLight = SystemColor(0x16);
constexpr TColor clInfoText = SystemColor(0x17);
constexpr TColor clInfoBk = SystemColor(0x18);
// The indices skip 0x19, so a colour's place in this list is not its index.
constexpr TColor clHotLight = SystemColor(0x1A);
constexpr TColor clGradientActiveCaption = SystemColor(0x1B);
constexpr TColor clGradientInactiveCaption = SystemColor(0x1C);
constexpr TColor clMenuHighlight = SystemColor(0x1D);
constexpr TColor clMenuBar = SystemColor(0x1E);

// The names of the colours above, as the component stream spells them.
extern const TTypeInfo ColorType;
