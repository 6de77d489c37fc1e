#pragma once

#include <glib.h>
#include <sys/types.h>
#include <webkit/webkit.h>

// Ends the page's processes when the program ends, however it ends. A page that runs in a loop
// keeps its web process busy after the program has gone: killed outright (SIGKILL), the program
// cannot end it, and the engine's process notices only once the page yields, or after a timeout
// of its own of about ten seconds. The watch is this executable once more, started in a mode of
// its own: it outlives the program only to end the web processes it saw below it, then itself.
class TPageProcessWatch {
 public:
  // Starts the watch. Where it cannot start, the engine's own timeout holds.
  TPageProcessWatch();
  ~TPageProcessWatch();
  TPageProcessWatch(const TPageProcessWatch&) = delete;
  TPageProcessWatch& operator=(const TPageProcessWatch&) = delete;

  // Has the watch look for the page's processes each time `view` commits a page: a page's first
  // load and one after its process ended (a crash, a hand-over) each start a new one.
  void Follow(WebKitWebView* view);

 private:
  void Look() const;
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer watch);

  // The program's end of the line to the watch: the watch sees it close when the program ends.
  int line_ = -1;
  guint childWatch_ = 0;
  WebKitWebView* view_ = nullptr;
  gulong loadChanged_ = 0;
};

// Whether these are the arguments that start the watch; the process is then the watch only.
bool IsPageProcessWatch(int argc, char* argv[]);
// The watch's life: returns once the program has ended and its page processes with it.
int RunPageProcessWatch(char* argv[]);
