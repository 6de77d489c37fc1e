#pragma once

#include <gtk/gtk.h>
#include <gtkmm/textview.h>

#include <optional>
#include <string>
#include <vector>

#include "widgets/readable_color.h"

// The few calls of GtkSourceView that the editor makes, in one place. A source view is a text view
// and its buffer a text buffer: the rest of the editor sees only those.

// The style scheme's rules reach the view at the application's priority; the memo's own (its font
// and colours) go above them, and above those the letters kept readable and the zoom's size.
inline constexpr guint MemoCssPriority = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1;
inline constexpr guint ReadableCssPriority = MemoCssPriority + 1;
inline constexpr guint ZoomCssPriority = MemoCssPriority + 2;

// A new source view, managed (its parent owns it), that keeps a line's indent on Enter and
// matches brackets on all but long lines.
Gtk::TextView& NewSourceView();

// Colours the buffer's text as HTML with its embedded CSS and JavaScript, or leaves it plain.
void SetHtmlLanguage(GtkTextBuffer* buffer, bool html);
bool HasLanguage(GtkTextBuffer* buffer);

// The editor's own style schemes (resources/styles), for a light and for a dark background.
inline constexpr const char* LightSchemeId = "brambleby-light";
inline constexpr const char* DarkSchemeId = "brambleby-dark";
void SetStyleScheme(GtkTextBuffer* buffer, const char* id);
// The id of the buffer's scheme; empty when it has none.
std::string StyleSchemeId(GtkTextBuffer* buffer);

// Tab and Shift+Tab indent and unindent the selected lines.
void SetIndentOnTab(GtkTextView* view, bool indent);

// A style of a scheme as it paints, after the language's fallbacks (a style the scheme leaves out
// takes the one the language names in its place).
struct TStyleColors {
  std::optional<TRgb> foreground;
  std::optional<TRgb> background;
};
std::optional<TStyleColors> ResolvedStyle(const char* schemeId, const char* languageId,
                                          const std::string& styleId);
// The style ids that the language `languageId` uses ("html", "css", "js").
std::vector<std::string> LanguageStyleIds(const char* languageId);
// The styles a scheme defines for the view itself rather than for tokens.
inline constexpr const char* ViewStyleIds[] = {"line-numbers", "current-line-number",
                                               "bracket-match", "bracket-mismatch", "search-match"};
std::optional<TStyleColors> SchemeStyle(const char* schemeId, const char* styleId);
