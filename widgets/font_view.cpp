#include "widgets/font_view.h"

#include <pango/pangocairo.h>

#include <array>
#include <cmath>
#include <memory>

#include "widgets/color_view.h"

namespace {

template <class T>
using TGObject = std::unique_ptr<T, decltype(&g_object_unref)>;

PangoFontDescription* NewDescription(const TFont& font, int emPixels) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.Name().c_str());
  pango_font_description_set_absolute_size(description, emPixels * PANGO_SCALE);
  return description;
}

// A context with no display behind it: font metrics do not depend on one.
TGObject<PangoContext> NewContext() {
  return {pango_font_map_create_context(pango_cairo_font_map_get_default()), g_object_unref};
}

// The ascent plus descent of the font at an em size of `emPixels`.
double CellHeight(const TFont& font, int emPixels) {
  auto context = NewContext();
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> description(
      NewDescription(font, emPixels), pango_font_description_free);
  std::unique_ptr<PangoFontMetrics, decltype(&pango_font_metrics_unref)> metrics(
      pango_context_get_metrics(context.get(), description.get(), nullptr),
      pango_font_metrics_unref);
  return static_cast<double>(pango_font_metrics_get_ascent(metrics.get()) +
                             pango_font_metrics_get_descent(metrics.get())) /
         PANGO_SCALE;
}

// A stored name may hold any character; quoted so that none ends the declaration.
std::string CssString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// Where the font's name is not installed, its pitch chooses the kind of font that stands in.
constexpr std::array<const char*, 3> PitchFallback = {
    "",              // fpDefault
    ", sans-serif",  // fpVariable
    ", monospace",   // fpFixed
};

}  // namespace

// A negative height is the em size; a positive one the whole cell, internal leading included.
int EmPixels(const TFont& font) {
  if (font.Height() <= 0) return -font.Height();
  constexpr int Probe = 100;
  return static_cast<int>(std::lround(font.Height() * Probe / CellHeight(font, Probe)));
}

std::string FontCss(const TFont& font) {
  std::string css = "font-family: " + CssString(font.Name()) + PitchFallback.at(font.Pitch()) + ";";
  const TFontStyles style = font.Style();
  css += style.Contains(fsBold) ? " font-weight: bold;" : " font-weight: normal;";
  css += style.Contains(fsItalic) ? " font-style: italic;" : " font-style: normal;";
  std::string lines;
  if (style.Contains(fsUnderline)) lines += " underline";
  if (style.Contains(fsStrikeOut)) lines += " line-through";
  css += " text-decoration-line:" + (lines.empty() ? std::string(" none") : lines) + ";";
  if (const std::string color = ColorCss(font.Color()); !color.empty()) {
    css += " color: " + color + ";";
  }
  return css;
}

std::string FontSizeCss(const TFont& font) {
  const int em = EmPixels(font);
  return em > 0 ? "font-size: " + std::to_string(em) + "px;" : "";
}

int TextHeight(const TFont& font) {
  return static_cast<int>(std::lround(CellHeight(font, EmPixels(font))));
}
