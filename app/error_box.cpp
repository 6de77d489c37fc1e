/*
 * Turns an escaped exception into text and shows it in a box. Both Show functions reduce the
 * exception to a TErrorInfo and word it their own way. They hand caption and text to one shared
 * presenter, the modal GTK box until SetErrorBoxPresenter replaces it.
 */
#include "app/error_box.h"

#include <glib.h>
#include <glibmm/error.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include <cinttypes>
#include <cstdio>
#include <new>

#include "app/application_title.h"
#include "components/exception.h"
#include "persistence/file_system.h"
#include "widgets/message_box.h"

namespace {

// With no active window the box has no parent.
void ShowModalBox(const std::string& caption, const std::string& text) {
  auto app = Gtk::Application::get_default();
  auto* gtkApp = dynamic_cast<Gtk::Application*>(app.get());
  ShowErrorMessageBox(gtkApp ? gtkApp->get_active_window() : nullptr, caption, text);
}

TErrorBoxPresenter& Presenter() {
  static TErrorBoxPresenter presenter = ShowModalBox;
  return presenter;
}

}  // namespace

// std::bad_alloc must be caught before std::exception, its base, to keep its own text. The address
// is for display: the object may be gone once its last exception_ptr goes.
TErrorInfo DescribeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), &e};
  } catch (const std::bad_alloc& e) {
    return {"EOutOfMemory", "Out of memory", &e};
  } catch (const Glib::Error& e) {
    return {"Exception", e.what(), &e};
  } catch (const std::exception& e) {
    return {"Exception", e.what(), &e};
  } catch (...) {
    return {"Exception", "", nullptr};
  }
}

std::string StandardErrorText(std::string_view message) {
  if (message.empty()) return {};
  const char* last = g_utf8_find_prev_char(message.data(), message.data() + message.size());
  // "Disk full" ends in "l", code 108, and gains a stop; "Failed!" ends in "!", code 33, below the
  // 46 of ".", and gains none.
  const bool needsStop = g_utf8_get_char(last ? last : message.data()) > gunichar{'.'};
  return needsStop ? std::string(message) + "." : std::string(message);
}

std::string StartupErrorText(const TErrorInfo& error, std::string_view moduleName) {
  const char* stop = !error.message.empty() && error.message.back() != '.' ? "." : "";
  const auto addressValue = reinterpret_cast<std::uintptr_t>(error.address);
  // Two hex digits for each byte and the closing null: 17 characters where pointers have 8 bytes.
  char addressText[2 * sizeof(void*) + 1];
  std::snprintf(addressText, sizeof addressText, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                addressValue);
  return "Exception " + error.className + " in module " + std::string(moduleName) + " at " +
         addressText + ".\r\n" + error.message + stop + "\r\n";
}

void SetErrorBoxPresenter(TErrorBoxPresenter presenter) {
  Presenter() = std::move(presenter);
}

void ShowStandardErrorBox(std::exception_ptr error, const std::string& more) {
  const std::string text = StandardErrorText(DescribeError(error).message);
  Presenter()(ApplicationTitle(), more.empty() ? text : text + "\n\n" + more);
}

void ShowStartupErrorBox(std::exception_ptr error) {
  const std::string path = ExecutablePath();
  // Unlike the title, the module name keeps its extension and its capitals.
  const std::string moduleName = path.substr(path.find_last_of('/') + 1);
  Presenter()("Application Error", StartupErrorText(DescribeError(error), moduleName));
}
