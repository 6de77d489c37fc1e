#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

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

// In a child process that runs no other thread yet: becomes `user` for good; false when it
// cannot.
inline bool BecomeUser(const TUser& user) {
  if (::geteuid() == user.uid) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}
