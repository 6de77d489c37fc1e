/*
 * Runs the real main form under googletest: a global environment prepares private folders, the
 * display and GTK once, then the fixture creates, shows and destroys a form for each test. Waiting
 * means turning the default main context, so the handlers that count finished loads and key
 * releases advance while a test polls them. They are connected before the loop first turns for the
 * new form, or the empty page's load could be missed.
 */
#include "tests/window/main_window_fixture.h"

#include <gtkmm/application.h>

#include <filesystem>

#include "app/application.h"
#include "app/error_box.h"
#include "app/main_form.h"
#include "components/screen.h"
#include "tests/window/page_scripts.h"
#include "tests/window/test_display.h"
#include "tests/window/x_input.h"
#include "widgets/screen_metrics.h"

namespace {

// The process-wide set-up: a display, GTK through an application object, boxes recorded.
class TWindowTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The user's preferences of a test are its own, and go with it.
    gchar* folder = g_dir_make_tmp("brambleby-config-XXXXXX", nullptr);
    ASSERT_TRUE(folder);
    configFolder_ = folder;
    g_free(folder);
    // GLib looks this variable up once and keeps the answer, so it has to be set before the
    // display and GTK start.
    g_setenv("XDG_CONFIG_HOME", configFolder_.c_str(), TRUE);
    // Without a runtime folder (root under CI) the engine's sandbox keeps a note of each page
    // process in ~/.cache/.flatpak, for good: a test's go with it.
    if (!g_getenv("XDG_RUNTIME_DIR")) {
      folder = g_dir_make_tmp("brambleby-runtime-XXXXXX", nullptr);
      ASSERT_TRUE(folder);
      runtimeFolder_ = folder;
      g_free(folder);
      g_setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), TRUE);
    }
    StartTestDisplay();
    application_ =
        Gtk::Application::create("org.brambleby.WindowTests", Gio::Application::Flags::NON_UNIQUE);
    // Registering runs the application's startup, which initialises GTK; its run loop is not
    // entered, as the tests turn the main context themselves.
    application_->register_application();
    CatchEscapedErrors();
    SetErrorBoxPresenter([](const std::string& caption, const std::string& text) {
      ShownBoxes().push_back({caption, text});
    });
    Screen().SetPixelsPerInch(DisplayPixelsPerInch());
  }

  void TearDown() override {
    std::filesystem::remove_all(configFolder_);
    // The name stays empty when XDG_RUNTIME_DIR was already set, so a folder the tests did not
    // make is left alone.
    if (!runtimeFolder_.empty()) std::filesystem::remove_all(runtimeFolder_);
  }

 private:
  std::string configFolder_;
  std::string runtimeFolder_;
  Glib::RefPtr<Gtk::Application> application_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TWindowTestEnvironment);

}  // namespace

std::vector<TShownBox>& ShownBoxes() {
  static std::vector<TShownBox> boxes;
  return boxes;
}

// The condition is tested before the clock, so one that already holds returns true without turning
// the loop. A condition that stays false makes this a pause of `deadline` in which events still
// run. The iteration does not block, and the 1 ms sleep when idle spares the processor while
// conditions outside the loop are still polled.
bool IterateUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  auto context = Glib::MainContext::get_default();
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    context->iteration(false);
    if (!context->pending()) g_usleep(1000);
  }
  return true;
}

void MainWindowTest::SetUp() {
  ShownBoxes().clear();
  form_ = CreateMainForm();
  g_signal_connect(View(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     if (event == WEBKIT_LOAD_FINISHED)
                       ++static_cast<MainWindowTest*>(self)->loadsFinished_;
                   }),
                   this);
  // An open menu takes the keyboard: count the keys that reach it too.
  for (Gtk::Widget* receiver : {static_cast<Gtk::Widget*>(&form_->Window()),
                                static_cast<Gtk::Widget*>(&form_->PopupMenuView().Popover())}) {
    auto keys = Gtk::EventControllerKey::create();
    // Capturing lets the window count a release before the focused widget can claim it, so keys
    // that the editor or the page uses count too.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_released().connect(
        [this](guint, guint, Gdk::ModifierType) { ++releasesSeen_; });
    receiver->add_controller(keys);
  }
  form_->Show();
  // The empty page is load 1, so a test that then shows one page waits for 2.
  ASSERT_TRUE(IterateUntil([&] { return form_->Window().get_mapped() && loadsFinished_ == 1; }));
  // A headless compositor has no seat: nothing there takes the input focus.
  if (OnWayland()) return;
  FocusWindow(form_->Window());
  ASSERT_TRUE(IterateUntil([&] { return form_->Window().is_active(); }));
}

void MainWindowTest::TearDown() {
  // View() goes through `form_`, so this has to come before the reset; the loop then runs what the
  // closed form left pending.
  g_signal_handlers_disconnect_by_data(View(), this);
  form_.reset();
  IterateUntil([] { return !Glib::MainContext::get_default()->pending(); }, 5000ms);
}

// The key and its modifiers are each released once: with Ctrl and Shift held, the count must rise
// by 3. The target is fixed before the keys are sent.
void MainWindowTest::PressKey(unsigned keysym, const std::vector<unsigned>& modifiers) {
  const int released = releasesSeen_ + 1 + static_cast<int>(modifiers.size());
  FakeKey(form_->Window(), keysym, modifiers);
  ASSERT_TRUE(IterateUntil([&] { return releasesSeen_ >= released; }));
}

bool MainWindowTest::WaitForLoads(int count) {
  return IterateUntil([&] { return loadsFinished_ >= count; });
}

std::string MainWindowTest::Evaluate(const std::string& script) {
  return EvaluateInPage(View(), script);
}

std::string MainWindowTest::PageBytes() {
  // The empty page's resource announces no bytes; the engine would hand its data as one NUL.
  WebKitWebResource* resource = webkit_web_view_get_main_resource(View());
  if (!resource ||
      webkit_uri_response_get_content_length(webkit_web_resource_get_response(resource)) == 0)
    return {};
  struct TResult {
    bool done = false;
    std::string bytes;
  } outcome;
  webkit_web_resource_get_data(
      resource, nullptr,
      +[](GObject* source, GAsyncResult* async, gpointer data) {
        auto* result = static_cast<TResult*>(data);
        gsize length = 0;
        guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), async,
                                                            &length, nullptr);
        // A failed read leaves the text empty but still sets `done`, so the wait ends. The
        // explicit length keeps NUL bytes.
        if (bytes) result->bytes.assign(reinterpret_cast<char*>(bytes), length);
        g_free(bytes);
        result->done = true;
      },
      &outcome);
  EXPECT_TRUE(IterateUntil([&] { return outcome.done; }));
  return outcome.bytes;
}

int& MainWindowTest::CountClicks() {
  form_->N1->OnClick = [this] {
    ++clicks_;
    form_->N1Click(form_->N1);
  };
  return clicks_;
}
