// The web-process side of the preview's console: each page's console messages, sent to its view
// in batches. The page never sees it: nothing is added to the page or its script world.

#include <webkit/webkit-web-process-extension.h>

#include <cstdint>
#include <deque>
#include <string>

#include "preview/console_extension/console_protocol.h"

static_assert(static_cast<unsigned>(TConsoleLevel::Error) == WEBKIT_CONSOLE_MESSAGE_LEVEL_ERROR &&
              static_cast<unsigned>(TConsoleLevel::Debug) == WEBKIT_CONSOLE_MESSAGE_LEVEL_DEBUG);

namespace {

// A page that logs in a loop keeps its process's main loop busy, so a batch goes out from the
// logging itself, at most this often (a message after a quiet while goes at once); what is left
// goes out once the loop gets to it. More often, a flood's batches would keep the window busy.
constexpr gint64 BatchInterval = 100 * G_TIME_SPAN_MILLISECOND;
// The most messages held for one batch, the newest: a flood's batches fill the window's list
// within half a second, and a batch of a thousand takes the window about 4 ms to read.
constexpr std::size_t HeldMost = 1000;

struct TMessage {
  guint32 level;
  guint32 source;
  std::string text;
  guint32 line;
  std::string sourceId;
};

// The messages of one page that have not gone to the view yet.
class TPageConsole {
 public:
  explicit TPageConsole(WebKitWebPage* page) : page_(page) {
    g_signal_connect(page, "console-message-sent", G_CALLBACK(&TPageConsole::Sent), this);
  }
  ~TPageConsole() {
    if (flush_ != 0) g_source_remove(flush_);
  }

 private:
  static void Sent(WebKitWebPage*, WebKitConsoleMessage* message, TPageConsole* console) {
    console->Add(message);
  }

  void Add(WebKitConsoleMessage* message) {
    const char* text = webkit_console_message_get_text(message);
    const char* sourceId = webkit_console_message_get_source_id(message);
    held_.push_back({webkit_console_message_get_level(message),
                     webkit_console_message_get_source(message), text ? text : "",
                     webkit_console_message_get_line(message), sourceId ? sourceId : ""});
    if (held_.size() > HeldMost) {
      held_.pop_front();
      ++dropped_;
    }
    if (g_get_monotonic_time() - lastSent_ >= BatchInterval) {
      Send();
    } else if (flush_ == 0) {
      flush_ = g_timeout_add(BatchInterval / G_TIME_SPAN_MILLISECOND, &TPageConsole::Flush, this);
    }
  }

  static gboolean Flush(gpointer data) {
    auto* console = static_cast<TPageConsole*>(data);
    console->flush_ = 0;
    console->Send();
    return G_SOURCE_REMOVE;
  }

  void Send() {
    if (flush_ != 0) {
      g_source_remove(flush_);
      flush_ = 0;
    }
    lastSent_ = g_get_monotonic_time();
    if (held_.empty()) return;
    GVariantBuilder messages;
    g_variant_builder_init(&messages, G_VARIANT_TYPE("a(uusus)"));
    for (const TMessage& m : held_) {
      g_variant_builder_add(&messages, "(uusus)", m.level, m.source, m.text.c_str(), m.line,
                            m.sourceId.c_str());
    }
    GVariant* content = g_variant_new("(ta(uusus))", static_cast<guint64>(dropped_), &messages);
    held_.clear();
    dropped_ = 0;
    webkit_web_page_send_message_to_view(
        page_, webkit_user_message_new(ConsoleMessagesName, content), nullptr, nullptr, nullptr);
  }

  WebKitWebPage* page_;
  std::deque<TMessage> held_;
  std::uint64_t dropped_ = 0;
  gint64 lastSent_ = 0;
  guint flush_ = 0;
};

void PageCreated(WebKitWebProcessExtension*, WebKitWebPage* page) {
  g_object_set_data_full(G_OBJECT(page), "brambleby-console", new TPageConsole(page),
                         [](gpointer console) { delete static_cast<TPageConsole*>(console); });
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_process_extension_initialize(
    WebKitWebProcessExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(PageCreated), nullptr);
}
