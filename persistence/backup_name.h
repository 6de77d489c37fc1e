#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The name that a backup of the file `name` gets in a folder whose names may be `longest` bytes
// long: the name and ".bak". Where that would be too long, the name's stem is cut (between
// characters) and followed by "~", eight hex digits of a hash of the whole name and the name's
// extension, so that it still reads as that file's backup and long names that start alike keep
// backups of their own.
std::string BackupName(const std::string& name, std::size_t longest);

// The same rule for any suffix: `name` with `suffix`, the stem cut and marked where that would be
// longer than `longest`.
std::string SuffixedName(const std::string& name, std::string_view suffix, std::size_t longest);

// The longest name the folder `folderFd` takes.
std::size_t LongestNameIn(int folderFd);
