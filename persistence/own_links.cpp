#include "persistence/own_links.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "persistence/file_errors.h"

namespace {

// As many as the system itself follows; a longer chain is left for the open to refuse.
constexpr int MaxLinks = 40;

// The text of the link at `place`, or nothing when it is no link of this user's.
std::optional<std::string> OwnLinkText(const TFilePlace& place, bool& foreign) {
  struct stat info = {};
  if (::fstatat(place.folder.Get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISLNK(info.st_mode)) {
    return std::nullopt;
  }
  foreign = info.st_uid != ::geteuid();
  if (foreign) return std::nullopt;
  // The system follows no link text longer than this either.
  char text[PATH_MAX];
  ssize_t length = ::readlinkat(place.folder.Get(), place.name.c_str(), text, sizeof text);
  if (length < 0 || length == static_cast<ssize_t>(sizeof text)) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

TLinkTarget FollowOwnLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < MaxLinks; ++hop) {
    TFilePlace place = OpenPlaceOf(current);
    bool foreign = false;
    std::optional<std::string> link = place.error ? std::nullopt : OwnLinkText(place, foreign);
    if (foreign) return {current, {}, ForeignLink};
    if (!link) return {current, std::move(place), 0};
    if (link->starts_with('/')) {
      current = *link;
    } else {
      const std::size_t slash = current.rfind('/');
      current = (slash == std::string::npos ? "" : current.substr(0, slash + 1)) + *link;
    }
  }
  return {current, OpenPlaceOf(current), 0};
}
