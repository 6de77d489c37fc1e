#pragma once

#include <stdexcept>
#include <string>

// The root of every error the program raises. The message is UTF-8 and is shown to the user as it
// stands (the error box adds the closing full stop), so it is never decorated here.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The error kind's name, as the start-up error box names it ("EReadError").
  virtual const char* ClassName() const { return "Exception"; }
  std::string Message() const { return what(); }
};

// Declares an error kind: a class named Name deriving from Base, reporting its own name.
// clang-format 19 does not see the class inside the macro and would break its one-line function,
// which clang-format 14 joins again.
// clang-format off
#define BRAMBLEBY_ERROR_KIND(Name, Base)                     \
  class Name : public Base {                                 \
   public:                                                   \
    using Base::Base;                                        \
    const char* ClassName() const override { return #Name; } \
  }
// clang-format on
