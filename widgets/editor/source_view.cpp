#include "widgets/editor/source_view.h"

#include <glib/gstdio.h>
#include <glibmm/utility.h>
#include <gtksourceview/gtksource.h>

#include <cmath>

#include "widgets/editor/soft_breaks.h"

// Generated C, from resources/editor_styles.gresource.xml.
extern "C" {
#include "editor_styles.h"
}

namespace {

constexpr const char* StylesResource = "/org/brambleby/Brambleby/styles";

// The scheme manager of GtkSourceView 5.6 lists a resource folder but cannot read the files in
// it: the schemes are read from a private folder made for the moment, once, and it goes.
void LoadEditorSchemes() {
  editor_styles_register_resource();
  GError* error = nullptr;
  gchar* folder = g_dir_make_tmp("brambleby-styles-XXXXXX", &error);
  if (!folder) {
    g_warning("The editor's colours are not shown: %s", error->message);
    g_error_free(error);
    return;
  }
  const auto owned = Glib::make_unique_ptr_gfree(folder);
  std::vector<std::string> written;
  gchar** names =
      g_resources_enumerate_children(StylesResource, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  for (gchar** name = names; name && *name; ++name) {
    const std::string resource = std::string(StylesResource) + "/" + *name;
    GBytes* bytes =
        g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) continue;
    gsize size = 0;
    const auto* data = static_cast<const gchar*>(g_bytes_get_data(bytes, &size));
    const std::string path = std::string(folder) + "/" + *name;
    if (g_file_set_contents(path.c_str(), data, static_cast<gssize>(size), nullptr))
      written.push_back(path);
    g_bytes_unref(bytes);
  }
  g_strfreev(names);
  GtkSourceStyleSchemeManager* manager = gtk_source_style_scheme_manager_get_default();
  gtk_source_style_scheme_manager_append_search_path(manager, folder);
  // Reads every scheme of the search path now, while the files are there.
  gtk_source_style_scheme_manager_get_scheme(manager, LightSchemeId);
  for (const std::string& path : written) g_unlink(path.c_str());
  g_rmdir(folder);
}

// The library and the editor's schemes, once.
void InitSourceView() {
  static const bool done = [] {
    gtk_source_init();
    LoadEditorSchemes();
    return true;
  }();
  (void)done;
}

GtkSourceStyleScheme* Scheme(const char* id) {
  InitSourceView();
  return gtk_source_style_scheme_manager_get_scheme(gtk_source_style_scheme_manager_get_default(),
                                                    id);
}

std::optional<TRgb> ParsedColor(const char* spec) {
  GdkRGBA rgba;
  if (!spec || !gdk_rgba_parse(&rgba, spec)) return std::nullopt;
  const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255)); };
  return TRgb{channel(rgba.red), channel(rgba.green), channel(rgba.blue)};
}

std::optional<TRgb> StyleColor(GtkSourceStyle* style, const char* name) {
  gboolean set = FALSE;
  gchar* value = nullptr;
  const std::string setName = std::string(name) + "-set";
  g_object_get(style, setName.c_str(), &set, name, &value, nullptr);
  const auto owned = Glib::make_unique_ptr_gfree(value);
  return set ? ParsedColor(value) : std::nullopt;
}

TStyleColors ColorsOf(GtkSourceStyle* style) {
  return {StyleColor(style, "foreground"), StyleColor(style, "background")};
}

// Whether `iter` is on a long line of the text: on a long piece, or on a short one next to a soft
// break (the last piece of a long line may be short).
bool OnLongLine(GtkTextIter iter) {
  if (IsLongLine(iter)) return true;
  if (!gtk_text_iter_ends_line(&iter)) gtk_text_iter_forward_to_line_end(&iter);
  if (IsSoftBreakAt(iter)) return true;
  gtk_text_iter_set_line_offset(&iter, 0);
  return gtk_text_iter_backward_char(&iter) && IsSoftBreakAt(iter);
}

// The source view looks for a bracket's partner character by character across the lines: beside
// a bracket on a line of a megabyte that doubles the time to quiet of a key. On a long line
// brackets are not matched; the cursor back on a short line matches them again.
void MatchBracketsIfShortLine(GtkTextBuffer* buffer) {
  GtkTextIter insert;
  gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
  auto* source = GTK_SOURCE_BUFFER(buffer);
  const gboolean match = !OnLongLine(insert);
  if (gtk_source_buffer_get_highlight_matching_brackets(source) != match)
    gtk_source_buffer_set_highlight_matching_brackets(source, match);
}

void MatchBracketsOnShortLines(GtkTextBuffer* buffer) {
  MatchBracketsIfShortLine(buffer);
  // Before the buffer's own handler, which matches the bracket at the moved cursor.
  g_signal_connect(buffer, "mark-set",
                   G_CALLBACK(+[](GtkTextBuffer* text, GtkTextIter*, GtkTextMark* mark, gpointer) {
                     if (mark == gtk_text_buffer_get_insert(text)) MatchBracketsIfShortLine(text);
                   }),
                   nullptr);
  // A line grown long or made short under the cursor.
  g_signal_connect_after(
      buffer, "changed",
      G_CALLBACK(+[](GtkTextBuffer* text, gpointer) { MatchBracketsIfShortLine(text); }), nullptr);
}

}  // namespace

Gtk::TextView& NewSourceView() {
  InitSourceView();
  auto* view = GTK_SOURCE_VIEW(gtk_source_view_new());
  gtk_source_view_set_auto_indent(view, TRUE);
  MatchBracketsOnShortLines(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)));
  return *Gtk::manage(Glib::wrap(GTK_TEXT_VIEW(view)));
}

void SetHtmlLanguage(GtkTextBuffer* buffer, bool html) {
  GtkSourceLanguage* language = html ? gtk_source_language_manager_get_language(
                                           gtk_source_language_manager_get_default(), "html")
                                     : nullptr;
  auto* source = GTK_SOURCE_BUFFER(buffer);
  if (gtk_source_buffer_get_language(source) != language)
    gtk_source_buffer_set_language(source, language);
}

bool HasLanguage(GtkTextBuffer* buffer) {
  return gtk_source_buffer_get_language(GTK_SOURCE_BUFFER(buffer)) != nullptr;
}

void SetStyleScheme(GtkTextBuffer* buffer, const char* id) {
  auto* source = GTK_SOURCE_BUFFER(buffer);
  GtkSourceStyleScheme* scheme = Scheme(id);
  if (gtk_source_buffer_get_style_scheme(source) != scheme)
    gtk_source_buffer_set_style_scheme(source, scheme);
}

std::string StyleSchemeId(GtkTextBuffer* buffer) {
  GtkSourceStyleScheme* scheme = gtk_source_buffer_get_style_scheme(GTK_SOURCE_BUFFER(buffer));
  return scheme ? gtk_source_style_scheme_get_id(scheme) : "";
}

void SetIndentOnTab(GtkTextView* view, bool indent) {
  gtk_source_view_set_indent_on_tab(GTK_SOURCE_VIEW(view), indent);
}

std::optional<TStyleColors> ResolvedStyle(const char* schemeId, const char* languageId,
                                          const std::string& styleId) {
  GtkSourceStyleScheme* scheme = Scheme(schemeId);
  GtkSourceLanguageManager* languages = gtk_source_language_manager_get_default();
  std::string id = styleId;
  while (!id.empty()) {
    if (GtkSourceStyle* style = gtk_source_style_scheme_get_style(scheme, id.c_str()))
      return ColorsOf(style);
    // The fallback is named by the language that owns the style, the part before the colon.
    GtkSourceLanguage* owner =
        gtk_source_language_manager_get_language(languages, id.substr(0, id.find(':')).c_str());
    if (!owner) owner = gtk_source_language_manager_get_language(languages, languageId);
    const char* fallback =
        owner ? gtk_source_language_get_style_fallback(owner, id.c_str()) : nullptr;
    id = fallback ? fallback : "";
  }
  return std::nullopt;
}

std::vector<std::string> LanguageStyleIds(const char* languageId) {
  InitSourceView();
  GtkSourceLanguage* language = gtk_source_language_manager_get_language(
      gtk_source_language_manager_get_default(), languageId);
  std::vector<std::string> ids;
  if (!language) return ids;
  gchar** found = gtk_source_language_get_style_ids(language);
  for (gchar** id = found; id && *id; ++id) ids.emplace_back(*id);
  g_strfreev(found);
  return ids;
}

std::optional<TStyleColors> SchemeStyle(const char* schemeId, const char* styleId) {
  GtkSourceStyle* style = gtk_source_style_scheme_get_style(Scheme(schemeId), styleId);
  if (!style) return std::nullopt;
  return ColorsOf(style);
}
