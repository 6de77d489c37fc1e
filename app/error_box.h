#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

// What the boxes need to know of an error that escaped.
struct TErrorInfo {
  std::string className;
  std::string message;
  // Where the error object lives: a C++ exception carries no code address, so the box shows this.
  const void* address;
};
TErrorInfo DescribeError(std::exception_ptr error);

// The standard error box's text: the message, with a full stop added when the code of its last
// character is above that of ".".
std::string StandardErrorText(std::string_view message);

// The start-up error box's text, for an error that escaped while the window was being built.
std::string StartupErrorText(const TErrorInfo& error, std::string_view moduleName);

// Shows a box; the default one is the modal GTK message box. Tests put a reader here so that a
// box never blocks them.
using TErrorBoxPresenter = std::function<void(const std::string& caption, const std::string& text)>;
void SetErrorBoxPresenter(TErrorBoxPresenter presenter);

// The box for every error that escapes a handler; caption: the application title. `more` is a
// paragraph of its own below the error's text.
void ShowStandardErrorBox(std::exception_ptr error, const std::string& more = {});
// The box for an error that leaves the window unbuilt; caption "Application Error".
void ShowStartupErrorBox(std::exception_ptr error);
