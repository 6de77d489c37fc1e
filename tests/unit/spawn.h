#pragma once

#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// A process to start: the tests start every child with posix_spawn, never with fork(). A fork()
// of a test process, whose threads (GLib's, the web view's, a write's) may hold a lock of the C
// library at that moment, gives a child that can hang on that lock at its first allocation;
// posix_spawn runs no code of ours between the two.
struct TSpawn {
  // The program and its arguments; the program is looked for on the PATH when it has no slash.
  std::vector<std::string> arguments;
  // Names set in the child's environment, or removed from it when there is no value; in order.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // Descriptors that become the child's standard output and error; -1 keeps the tests' own.
  int output = -1;
  int errorOutput = -1;
  // A descriptor of the folder that the child starts in; -1 keeps the tests' own.
  int folder = -1;
  // Descriptors that the child keeps under their own numbers, although they close on exec here.
  std::vector<int> kept;
};

namespace spawn_detail {

inline std::vector<std::string> Environment(const TSpawn& spawn) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  for (const auto& [name, value] : spawn.environment) {
    const std::string prefix = name + "=";
    std::erase_if(entries,
                  [&prefix](const std::string& entry) { return entry.starts_with(prefix); });
    if (value) entries.push_back(prefix + *value);
  }
  return entries;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace spawn_detail

// Starts the process and returns its pid; throws, naming the program, when it cannot be started.
inline pid_t Spawn(const TSpawn& spawn) {
  std::vector<std::string> arguments = spawn.arguments;
  std::vector<std::string> environment = spawn_detail::Environment(spawn);
  std::vector<char*> argv = spawn_detail::Pointers(arguments);
  std::vector<char*> envp = spawn_detail::Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (spawn.output >= 0) posix_spawn_file_actions_adddup2(&actions, spawn.output, STDOUT_FILENO);
  if (spawn.errorOutput >= 0)
    posix_spawn_file_actions_adddup2(&actions, spawn.errorOutput, STDERR_FILENO);
  // A descriptor duplicated onto itself loses its close-on-exec flag.
  for (int fd : spawn.kept) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  if (spawn.folder >= 0) posix_spawn_file_actions_addfchdir_np(&actions, spawn.folder);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    throw std::runtime_error(spawn.arguments[0] + " could not be started: " + std::strerror(error));
  return pid;
}

// The arguments that run `arguments` under setpriv so that the process gets `signal` when the
// test process ends, as it does when a test's time runs out and it is killed: a display server
// or compositor of a test must not outlive it.
inline std::vector<std::string> EndingWithTheTests(std::vector<std::string> arguments,
                                                   const char* signal = "TERM") {
  arguments.insert(arguments.begin(), {"setpriv", std::string("--pdeathsig=") + signal, "--"});
  return arguments;
}
