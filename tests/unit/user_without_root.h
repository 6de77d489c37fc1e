#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

struct TUser {
  uid_t uid;
  gid_t gid;
};

// A user without root: "nobody" when the tests run as root, the tests' own user otherwise;
// nothing, with the reason in `why`, when there is none.
inline std::optional<TUser> UserWithoutRoot(std::string& why) {
  if (::geteuid() != 0) return TUser{::getuid(), ::getgid()};
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0) {
    why = "no user \"nobody\" to run as";
    return std::nullopt;
  }
  return TUser{nobody->pw_uid, nobody->pw_gid};
}

// In a child process: becomes `user` for good; false when it cannot.
inline bool BecomeUser(const TUser& user) {
  if (::geteuid() == user.uid) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

// Runs `run` in a child process as a user without root and returns what it returned; nothing
// when no such user can be had, with the reason in `why`.
inline std::optional<std::string> RunWithoutRoot(const std::function<std::string()>& run,
                                                 std::string& why) {
  const std::optional<TUser> user = UserWithoutRoot(why);
  int pipeFds[2];
  if (!user || ::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (!BecomeUser(*user)) ::_exit(2);
    const std::string result = run();
    const bool written =
        ::write(pipeFds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "the child without root could not run (status " + std::to_string(status) + ")";
    return std::nullopt;
  }
  return result;
}
