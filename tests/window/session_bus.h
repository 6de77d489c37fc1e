#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A D-Bus session bus of the test's own (dbus-daemon) for the copies of the program that it
// starts, so that they find each other there and nowhere else; it ends with the object, or with
// the test's process at the latest. The services it starts (the accessibility bus) keep their
// sockets in a runtime folder of its own, not in the user's folders.
class TSessionBus {
 public:
  TSessionBus();
  ~TSessionBus();
  TSessionBus(const TSessionBus&) = delete;
  TSessionBus& operator=(const TSessionBus&) = delete;

  // For DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return address_; }

 private:
  std::filesystem::path runtimeFolder_;
  pid_t pid_ = -1;
  std::string address_;
};
