#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "user_without_root.h"

// Work that a test runs in a process of its own: as a user without root, or to kill it part-way.
// The unit-test program starts itself again with the action's name (see spawn.h for why it is
// never forked), and its main runs the action instead of the tests.
using TChildAction = std::string (*)(const std::vector<std::string>& arguments);

// Makes `action` known by `name`, for a constant at namespace scope beside it.
struct TChildActionName {
  TChildActionName(const char* name, TChildAction action);
};

// Starts the action `name` with `arguments` as `user` (none: as the tests run); what it returns
// goes to `output` when that is a descriptor. Its pid.
pid_t StartChildAction(const std::string& name, const std::vector<std::string>& arguments,
                       const std::optional<TUser>& user, int output = -1);

// Runs the action to its end and returns what it returned; nothing, with the reason in `why`,
// when it did not end well.
std::optional<std::string> RunChildAction(const std::string& name,
                                          const std::vector<std::string>& arguments,
                                          const std::optional<TUser>& user, std::string& why);

// Runs the action as a user without root; nothing, with the reason in `why`, when no such user
// can be had or the action did not end well.
std::optional<std::string> RunWithoutRoot(const std::string& name,
                                          const std::vector<std::string>& arguments,
                                          std::string& why);

// For main: the exit code of the action that the command line names, once it has run; nothing
// when the command line names none.
std::optional<int> RunChildActionOf(int argc, char** argv);
