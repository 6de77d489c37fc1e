#include "widgets/color_view.h"

#include <array>
#include <cstdint>

namespace {

// By system colour index: the theme's named colour, or the classic desktop's fixed one.
constexpr std::array<const char*, 31> SystemColors = {
    "rgb(200,200,200)",           // clScrollBar
    "rgb(0,0,0)",                 // clBackground
    "rgb(153,180,209)",           // clActiveCaption
    "rgb(191,205,219)",           // clInactiveCaption
    "@theme_bg_color",            // clMenu
    "@theme_base_color",          // clWindow
    "@borders",                   // clWindowFrame
    "@theme_fg_color",            // clMenuText
    "@theme_text_color",          // clWindowText
    "@theme_fg_color",            // clCaptionText
    "@borders",                   // clActiveBorder
    "@unfocused_borders",         // clInactiveBorder
    "rgb(171,171,171)",           // clAppWorkSpace
    "@theme_selected_bg_color",   // clHighlight
    "@theme_selected_fg_color",   // clHighlightText
    "@theme_bg_color",            // clBtnFace
    "rgb(160,160,160)",           // clBtnShadow
    "@insensitive_fg_color",      // clGrayText
    "@theme_fg_color",            // clBtnText
    "@theme_unfocused_fg_color",  // clInactiveCaptionText
    "rgb(255,255,255)",           // clBtnHighlight
    "rgb(105,105,105)",           // cl3DDkShadow
    "rgb(227,227,227)",           // cl3DLight
    "rgb(0,0,0)",                 // clInfoText
    "rgb(255,255,225)",           // clInfoBk
    nullptr,                      // index 25 names no colour
    "rgb(0,102,204)",             // clHotLight
    "rgb(185,209,234)",           // clGradientActiveCaption
    "rgb(215,228,242)",           // clGradientInactiveCaption
    "@theme_selected_bg_color",   // clMenuHighlight
    "@theme_bg_color",            // clMenuBar
};

}  // namespace

std::string ColorCss(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  if ((value >> 24) == 0xFF) {
    const std::uint32_t index = value & 0xFFFFFF;
    const char* css = index < SystemColors.size() ? SystemColors[index] : nullptr;
    return css ? css : "";
  }
  if ((value >> 24) != 0) return {};
  return "rgb(" + std::to_string(value & 0xFF) + "," + std::to_string((value >> 8) & 0xFF) + "," +
         std::to_string((value >> 16) & 0xFF) + ")";
}
