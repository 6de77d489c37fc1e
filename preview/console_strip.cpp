/*
 * Shows what a page logs to its console as a list under a toggle header. OnUserMessage passes a
 * batch to Received, which queues the messages in arrived_; a timer set by TakeInSoon then runs
 * TakeIn, which moves a limited number into rows_, the model behind the list. Both queue and model
 * are capped at KeptMessages, and what they let go is added to dropped_. Clear is to be called
 * before the next page commits, since messages are ignored from then until OnLoadChanged sees the
 * commit. Choosing a row reports its line through OnChooseLine.
 */
#include "preview/console_strip.h"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/label.h>
#include <gtkmm/signallistitemfactory.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "preview/console_extension/console_protocol.h"
#include "widgets/accessible.h"
#include "widgets/readable_color.h"

namespace {

// What each level is called, in the order of TConsoleLevel, and the
// style class of its rows.
struct TKind {
  const char* name;
  const char* style;
};
constexpr TKind Kinds[] = {
    {"信息", "console-info"},  {"日志", "console-log"},   {"警告", "console-warning"},
    {"错误", "console-error"}, {"调试", "console-debug"},
};

// The level arrives as a bare number from another process, so it may lie outside the table: 7,
// say, is shown as a plain log message and does not read past the end.
const TKind& KindOf(TConsoleLevel level) {
  const auto index = static_cast<std::size_t>(level);
  return index < std::size(Kinds) ? Kinds[index]
                                  : Kinds[static_cast<std::size_t>(TConsoleLevel::Log)];
}

// Messages in the theme's text colour on its base; errors in its error colour, made readable on
// that base where the theme's is not (Adwaita's dark one gives 2.3:1), see ShowErrorColour.
constexpr char StripCss[] =
    ".console-strip { background-color: @theme_base_color; border-top: 1px solid @borders; }"
    ".console-strip > button { border-radius: 0; padding: 2px 8px; }"
    ".console-strip listview { background-color: @theme_base_color; color: @theme_text_color; }"
    ".console-strip .console-kind { font-weight: bold; }";

// A provider added for the display styles every window of the program, so the selectors are kept
// under .console-strip.
void AddCss(const Glib::RefPtr<Gtk::CssProvider>& css, guint priority) {
  gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                             GTK_STYLE_PROVIDER(css->gobj()), priority);
}

// The stylesheet is the same for all strips and stays with the display, so a second strip must not
// add it again.
void StyleOnce() {
  static bool styled = false;
  if (styled) return;
  styled = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_data(StripCss);
  AddCss(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Looks the name up in the style that applies to the widget, and gives nothing where the theme
// does not define it. Channels go from 0..1 to 0..255, rounded: 0.5 becomes 128.
std::optional<TRgb> ThemeColor(Gtk::Widget& widget, const char* name) {
  Gdk::RGBA rgba;
  if (!widget.get_style_context()->lookup_color(name, rgba)) return std::nullopt;
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return TRgb{channel(rgba.get_red()), channel(rgba.get_green()), channel(rgba.get_blue())};
}

// How often, at most, what arrived is taken in, in milliseconds, and how many rows at most at a
// time (the list takes about 10 ms for each thousand).
constexpr guint FrameTime = 16;
constexpr std::size_t TakenAtOnce = 500;

// A list of at least this height under the header when the strip is open, whatever the preview's.
constexpr int OpenListHeight = 60;

// Where a message came from, as browsers' consoles write it: "uri:line".
std::string Place(const TConsoleMessage& message) {
  // Without a known line the source stands alone, with no ":0" after it.
  if (message.line <= 0) return message.source;
  return message.source + ":" + std::to_string(message.line);
}

// One row: its kind, its text, where it came from.
class TRowView : public Gtk::Box {
 public:
  TRowView() : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8) {
    kind_.add_css_class("console-kind");
    // The same least width for each kind lets the texts of the rows begin at the same place.
    kind_.set_width_chars(4);
    kind_.set_xalign(0);
    kind_.set_valign(Gtk::Align::START);
    text_.set_xalign(0);
    text_.set_hexpand(true);
    text_.set_wrap(true);
    text_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    // The limit of three lines takes effect only together with wrapping and ellipsizing; the whole
    // text stays within reach in the tooltip.
    text_.set_lines(3);
    text_.set_ellipsize(Pango::EllipsizeMode::END);
    place_.set_xalign(1);
    place_.set_valign(Gtk::Align::START);
    // Cut at its start, a long address still shows its file name and line.
    place_.set_ellipsize(Pango::EllipsizeMode::START);
    place_.set_max_width_chars(28);
    append(kind_);
    append(text_);
    append(place_);
  }

  void Show(const TConsoleMessage& message) {
    const TKind& kind = KindOf(message.level);
    // The list reuses its row widgets for other messages, so the style of the one shown before has
    // to go first, or an old error's colour would stay on a log line.
    for (const TKind& other : Kinds) remove_css_class(other.style);
    add_css_class(kind.style);
    kind_.set_text(kind.name);
    text_.set_text(message.text);
    place_.set_text(Place(message));
    set_tooltip_text(message.text);
    SetAccessibleLabel(*this, std::string(kind.name) + " " + Place(message) + " " + message.text);
  }

 private:
  Gtk::Label kind_, text_, place_;
};

}  // namespace

// A message as an object that the list model can hold. The message is const: a row never changes
// once made, so the error count can be kept by looking only at rows that come and go.
class TConsoleStrip::TRow : public Glib::Object {
 public:
  static Glib::RefPtr<TRow> create(TConsoleMessage message) {
    return Glib::make_refptr_for_instance(new TRow(std::move(message)));
  }
  const TConsoleMessage message;

 protected:
  explicit TRow(TConsoleMessage m) : message(std::move(m)) {}
};

// theme_ is declared after list_ and errorCss_, which its callback uses, so it is built after them
// and destroyed before them. The strip holds its own reference to the view, so that the handlers
// can still be disconnected from it in the destructor.
TConsoleStrip::TConsoleStrip(WebKitWebView* view)
    : Gtk::Box(Gtk::Orientation::VERTICAL),
      view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      rows_(Gio::ListStore<TRow>::create()),
      selection_(Gtk::SingleSelection::create(rows_)),
      errorCss_(Gtk::CssProvider::create()),
      theme_([this] { ShowErrorColour(); }) {
  StyleOnce();
  // One step above the program's own styles, so that the computed error colour wins over them.
  AddCss(errorCss_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  ShowErrorColour();
  add_css_class("console-strip");
  header_.add_css_class("flat");
  header_.set_tooltip_text("显示或隐藏控制台 (Ctrl+Shift+J)");
  header_.signal_toggled().connect([this] { SetOpen(header_.get_active()); });
  append(header_);
  BuildList();
  ShowPresence();
  g_signal_connect(view_, "user-message-received", G_CALLBACK(OnUserMessage), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

TConsoleStrip::~TConsoleStrip() {
  // The timer's callback holds a bare `this`, so it must not fire after the strip has gone.
  takeIn_.disconnect();
  gtk_style_context_remove_provider_for_display(gdk_display_get_default(),
                                                GTK_STYLE_PROVIDER(errorCss_->gobj()));
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

// Runs at the start and on each call from theme_. If the theme lacks either colour, the rule
// loaded before stays as it is. Loading replaces the provider's whole content, so rules do not
// pile up.
void TConsoleStrip::ShowErrorColour() {
  const std::optional<TRgb> error = ThemeColor(list_, "error_color");
  const std::optional<TRgb> base = ThemeColor(list_, "theme_base_color");
  if (!error || !base) return;
  const TRgb readable = ReadableOn(*error, *base);
  errorCss_->load_from_data(".console-strip .console-error label { color: rgb(" +
                            std::to_string(readable.red) + "," + std::to_string(readable.green) +
                            "," + std::to_string(readable.blue) + "); }");
}

// Sets up the list from model to scroller. Setup makes an empty TRowView for a list item, and bind
// fills it with whichever message the item stands for; the cast in bind relies on setup having put
// that very type there.
void TConsoleStrip::BuildList() {
  auto factory = Gtk::SignalListItemFactory::create();
  factory->signal_setup().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
    item->set_child(*Gtk::make_managed<TRowView>());
  });
  factory->signal_bind().connect([](const Glib::RefPtr<Gtk::ListItem>& item) {
    auto row = std::dynamic_pointer_cast<TRow>(item->get_item());
    if (row) static_cast<TRowView*>(item->get_child())->Show(row->message);
  });
  // Otherwise the selection would settle on the first message as soon as one arrives, and Enter
  // would choose it unasked.
  selection_->set_autoselect(false);
  selection_->set_can_unselect(true);
  list_.set_model(selection_);
  list_.set_factory(factory);
  list_.set_single_click_activate(true);
  list_.signal_activate().connect([this](guint position) { Choose(position); });
  // Enter chooses the message that shows as selected, also where the list's own cursor is
  // elsewhere (the newest, selected as the strip opens, before the list has a row for it).
  auto keys = Gtk::EventControllerKey::create();
  // In the capture phase the strip sees Enter before the list does, which would activate its own
  // cursor's row instead.
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_Return && key != GDK_KEY_KP_Enter) return false;
        if (selection_->get_selected() != GTK_INVALID_LIST_POSITION)
          Choose(selection_->get_selected());
        // Enter is used up even when nothing is selected, so the list does not act on it either.
        return true;
      },
      false);
  list_.add_controller(keys);
  SetAccessibleLabel(list_, "控制台消息");
  scroller_.set_child(list_);
  scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
  scroller_.set_vexpand(true);
  scroller_.set_visible(false);
  auto scroll = scroller_.get_vadjustment();
  // Emitted as the content or the visible height changes; the highest possible value is upper
  // minus the page size, the very end.
  scroll->signal_changed().connect([this, scroll] {
    if (followNewest_) scroll->set_value(scroll->get_upper() - scroll->get_page_size());
  });
  scroll->signal_value_changed().connect([this, scroll] {
    // One pixel of slack counts as the end. With an upper of 1000 and a page of 200, a value of
    // 799 still follows the newest message and 798 does not.
    followNewest_ = scroll->get_value() + scroll->get_page_size() >= scroll->get_upper() - 1;
  });
  append(scroller_);
}

// Reached from the header's click and from code alike. Setting the header's state calls this again
// through its toggled signal; by then the two agree, so the inner call goes no deeper.
void TConsoleStrip::SetOpen(bool open) {
  open_ = open;
  if (header_.get_active() != open) header_.set_active(open);
  scroller_.set_visible(open);
  ShowPresence();
}

// Drops the pending timer along with the queue, so that nothing of the old page turns up later. An
// open strip stays open for the next page.
void TConsoleStrip::Clear() {
  takeIn_.disconnect();
  arrived_.clear();
  rows_->remove_all();
  dropped_ = 0;
  errors_ = 0;
  followNewest_ = true;
  awaitingPage_ = true;
  ShowPresence();
}

// Selecting the row as well lets Enter choose it at once. The list is hidden while the strip is
// closed, so open the strip before calling this.
void TConsoleStrip::FocusNewest() {
  const guint count = rows_->get_n_items();
  if (count == 0) {
    header_.grab_focus();
    return;
  }
  selection_->set_selected(count - 1);
  list_.activate_action("list.scroll-to-item", Glib::Variant<guint32>::create(count - 1));
  list_.grab_focus();
}

bool TConsoleStrip::HoldsFocus() const {
  const auto* window = dynamic_cast<const Gtk::Window*>(get_root());
  const Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  // The focus usually sits on a descendant, such as a row or the header, not on the strip itself.
  return focus && (focus == this || focus->is_ancestor(const_cast<TConsoleStrip&>(*this)));
}

// An open strip asks for two fifths of the preview but at least OpenListHeight: 160 of 400, 60 of
// 100, or more if its widgets need it. The last step keeps it from exceeding the preview.
int TConsoleStrip::HeightWithin(int width, int height) {
  if (!get_visible()) return 0;
  int minimum = 0, ignored = 0;
  measure(Gtk::Orientation::VERTICAL, width, minimum, ignored, ignored, ignored);
  if (open_) minimum = std::max({minimum, OpenListHeight, height * 2 / 5});
  return std::min(minimum, height);
}

std::vector<TConsoleMessage> TConsoleStrip::Messages() const {
  std::vector<TConsoleMessage> messages;
  for (guint i = 0; i < rows_->get_n_items(); ++i) messages.push_back(rows_->get_item(i)->message);
  return messages;
}

// Unpacks one batch into the queue; content of another type is ignored, as g_variant_get needs the
// exact one. The sender's own count of dropped messages is added to the strip's.
void TConsoleStrip::Received(GVariant* content) {
  if (!g_variant_is_of_type(content, G_VARIANT_TYPE(ConsoleMessagesType))) return;
  const char* uri = webkit_web_view_get_uri(view_);
  const std::string page = uri ? uri : "";
  guint64 dropped = 0;
  GVariantIter* messages = nullptr;
  g_variant_get(content, ConsoleMessagesType, &dropped, &messages);
  guint32 level = 0, source = 0, line = 0;
  const gchar* text = nullptr;
  const gchar* sourceId = nullptr;
  // The strings are borrowed from the variant, so they are copied into the queued message before
  // the next round.
  while (g_variant_iter_loop(messages, "(uu&su&s)", &level, &source, &text, &line, &sourceId)) {
    // A message without a source name counts as the page's own if it has a line. One from a
    // separate script does not: its line would point to the wrong place in the editor.
    const bool ofPage = line > 0 && (*sourceId == '\0' || page == sourceId);
    arrived_.push_back(
        {static_cast<TConsoleLevel>(level), text, static_cast<int>(line), sourceId, ofPage});
  }
  g_variant_iter_free(messages);
  dropped_ += dropped;
  if (arrived_.size() > KeptMessages) {
    // The oldest go first: with 5200 queued, 200 are erased and counted as dropped without ever
    // having been rows.
    const std::size_t excess = arrived_.size() - KeptMessages;
    arrived_.erase(arrived_.begin(), arrived_.begin() + static_cast<std::ptrdiff_t>(excess));
    dropped_ += excess;
  }
  TakeInSoon();
}

// About once a frame; under a flood a few hundred rows at a time, with the loop left free at least
// four fifths of the time, so that the list never holds up a key for long.
void TConsoleStrip::TakeInSoon() {
  if (takeIn_.connected() || arrived_.empty()) return;
  takeIn_ = Glib::signal_timeout().connect(
      [this] {
        const gint64 start = g_get_monotonic_time();
        TakeIn();
        // Times are in microseconds, hence the division. A taking in of 5 ms gives a delay of 20
        // ms; one of 2 ms would give 8, so FrameTime applies.
        takeInSpacing_ = std::max<guint>(
            FrameTime, static_cast<guint>(4 * (g_get_monotonic_time() - start) / 1000));
        TakeInSoon();
        return false;
      },
      takeInSpacing_);
}

// Moves the oldest queued messages into the list and makes room for them at its top. With 4800
// rows and 500 incoming, the first 300 rows go and 5000 remain.
void TConsoleStrip::TakeIn() {
  const guint kept = rows_->get_n_items();
  const auto incoming = static_cast<guint>(std::min(arrived_.size(), TakenAtOnce));
  const guint dropping =
      kept + incoming > KeptMessages ? kept + incoming - static_cast<guint>(KeptMessages) : 0;
  // Errors about to leave are uncounted while their rows can still be read, so errors_ matches the
  // rows in the list.
  for (guint i = 0; i < dropping; ++i) {
    if (rows_->get_item(i)->message.level == TConsoleLevel::Error) --errors_;
  }
  bool error = false;
  std::vector<Glib::RefPtr<TRow>> added;
  added.reserve(incoming);
  for (TConsoleMessage& message : std::span(arrived_).first(incoming)) {
    if (message.level == TConsoleLevel::Error) {
      ++errors_;
      error = true;
    }
    added.push_back(TRow::create(std::move(message)));
  }
  arrived_.erase(arrived_.begin(), arrived_.begin() + incoming);
  if (dropping > 0) rows_->splice(0, dropping, {});
  // One splice for the whole batch tells the list of a single change rather than one per row.
  rows_->splice(rows_->get_n_items(), 0, added);
  dropped_ += dropping;
  // Decided once for the batch, after the rows are in, so the summary has the new counts. SetOpen
  // updates the presence itself.
  if (error)
    SetOpen(true);
  else
    ShowPresence();
}

// Does nothing for a position past the end, or for a message from elsewhere than the page's
// document, whose line means nothing to the editor.
void TConsoleStrip::Choose(guint position) {
  auto row = rows_->get_item(position);
  if (row && row->message.ofPage && OnChooseLine) OnChooseLine(row->message.line);
}

void TConsoleStrip::ShowSummary() {
  std::string summary = open_ ? "▾ 控制台" : "▸ 控制台";
  if (const guint count = rows_->get_n_items(); count > 0)
    summary += "：" + std::to_string(count) + " 条消息";
  if (errors_ > 0) summary += "，" + std::to_string(errors_) + " 条错误";
  if (dropped_ > 0) summary += "（略去了较早的 " + std::to_string(dropped_) + " 条）";
  header_.set_label(summary);
  header_.set_halign(Gtk::Align::FILL);
  // The button makes its label itself once it is given a text, so the alignment can only be set
  // after set_label.
  if (auto* label = dynamic_cast<Gtk::Label*>(header_.get_child())) label->set_xalign(0);
}

// Hidden while closed and empty, so that the page has the whole preview.
void TConsoleStrip::ShowPresence() {
  ShowSummary();
  set_visible(open_ || rows_->get_n_items() > 0 || dropped_ > 0);
}

// FALSE leaves messages of other names to other handlers. A console message is reported as handled
// even when it is discarded because it still belongs to the page before.
gboolean TConsoleStrip::OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer strip) {
  if (g_strcmp0(webkit_user_message_get_name(message), ConsoleMessagesName) != 0) return FALSE;
  auto* self = static_cast<TConsoleStrip*>(strip);
  if (!self->awaitingPage_) self->Received(webkit_user_message_get_parameters(message));
  return TRUE;
}

// The commit is the point where the new page takes the old one's place, so messages are accepted
// from here on.
void TConsoleStrip::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer strip) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<TConsoleStrip*>(strip)->awaitingPage_ = false;
}
