/*
 * Runs a registered function in a new process of this same executable, as another user if asked,
 * and returns what it wrote to standard output. The parent passes the action's name on the command
 * line and reads a pipe to its end; in the child, RunChildActionOf looks the name up, changes user
 * and runs the action. The program has to call RunChildActionOf at its start for this to work.
 */
#include "child_action.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

#include "persistence/file_handle.h"
#include "spawn.h"

namespace {

constexpr std::string_view ActionFlag = "--child-action";

// A local static is built at first use, so TChildActionName objects in other source files can
// register during static initialisation, whatever the order of those files.
std::map<std::string, TChildAction>& Actions() {
  static std::map<std::string, TChildAction> actions;
  return actions;
}

}  // namespace

TChildActionName::TChildActionName(const char* name, TChildAction action) {
  // With a name registered twice, the first action stays.
  Actions().emplace(name, action);
}

// The command line: the flag, the action's name, the user's ids (-1 for the tests' own), the
// action's arguments.
pid_t StartChildAction(const std::string& name, const std::vector<std::string>& arguments,
                       const std::optional<TUser>& user, int output) {
  TSpawn spawn;
  spawn.arguments = {std::filesystem::read_symlink("/proc/self/exe").string(),
                     std::string(ActionFlag), name, user ? std::to_string(user->uid) : "-1",
                     user ? std::to_string(user->gid) : "-1"};
  spawn.arguments.insert(spawn.arguments.end(), arguments.begin(), arguments.end());
  spawn.output = output;
  return Spawn(spawn);
}

std::optional<std::string> RunChildAction(const std::string& name,
                                          const std::vector<std::string>& arguments,
                                          const std::optional<TUser>& user, std::string& why) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    why = "no pipe for the child";
    return std::nullopt;
  }
  TFileHandle readEnd(ends[0]);
  pid_t child = -1;
  {
    // The parent's write end has to close before the reading starts, or the read would never see
    // the end of the pipe.
    const TFileHandle writeEnd(ends[1]);
    child = StartChildAction(name, arguments, user, writeEnd.Get());
  }
  std::string result;
  char buffer[4096];
  // Read before waiting: a child with more output than the pipe holds would block in its write and
  // never exit.
  for (ssize_t n; (n = ::read(readEnd.Get(), buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  int status = 0;
  ::waitpid(child, &status, 0);
  // The message shows the raw wait status, so exit code 3 appears as 768.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "the child \"" + name + "\" could not run (status " + std::to_string(status) + ")";
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> RunWithoutRoot(const std::string& name,
                                          const std::vector<std::string>& arguments,
                                          std::string& why) {
  const std::optional<TUser> user = UserWithoutRoot(why);
  if (!user) return std::nullopt;
  return RunChildAction(name, arguments, user, why);
}

std::optional<int> RunChildActionOf(int argc, char** argv) {
  // No value means an ordinary run. Five is the count without arguments for the action: program,
  // flag, name, uid and gid.
  if (argc < 5 || argv[1] != ActionFlag) return std::nullopt;
  const auto found = Actions().find(argv[2]);
  if (found == Actions().end()) return 3;
  const long uid = std::stol(argv[3]);
  if (uid >= 0 &&
      !BecomeUser(TUser{static_cast<uid_t>(uid), static_cast<gid_t>(std::stol(argv[4]))}))
    return 2;
  const std::string result = found->second(std::vector<std::string>(argv + 5, argv + argc));
  const bool written = std::fwrite(result.data(), 1, result.size(), stdout) == result.size();
  // Buffered output may fail only when flushed, so both results count towards exit code 4.
  return std::fflush(stdout) == 0 && written ? 0 : 4;
}
