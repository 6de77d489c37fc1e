#pragma once

#include <string>

#include "persistence/file_place.h"

struct TLinkTarget {
  // The file that the path stands for.
  std::string path;
  // Its folder, held open, and its name there: whatever is done to the file goes through it, so
  // that every step sees the same folder. Its error tells when the folder could not be opened.
  TFilePlace place;
  // ForeignLink when a link on the way belongs to another user; 0 otherwise.
  int error = 0;
};

// Follows the symbolic links that this user owns from `path` to the file they lead to, which
// need not exist yet; a relative link leads from its own folder. A link that another user owns
// is not followed: planted in a shared folder, it could lead to any file of this user's.
TLinkTarget FollowOwnLinks(const std::string& path);
