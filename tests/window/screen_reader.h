#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// What a screen reader reads of a running program: its objects, as AT-SPI's D-Bus API gives
// them on the accessibility bus of a session bus, those that other processes (the page's) hand
// it included.
// AT-SPI's numbers of the roles that the tests look for.
enum class TAccessibleRole : unsigned {
  Text = 61,
  Application = 75,
  Entry = 79,
  Heading = 83,
};

struct TAccessibleObject {
  int depth;
  TAccessibleRole role;
  // The role as its process names it.
  std::string roleName;
  std::string name;
  // Its text, for an object that has one.
  std::string text;
  // Whether it lies in the program's own process rather than one that it embeds.
  bool inProgram;
};

// The objects of the program whose process is `pid`, in tree order, read through the session bus
// at `sessionBusAddress`; none while the program is not on the accessibility bus yet. Why the
// tree could not be read goes to `why`.
std::vector<TAccessibleObject> ReadAccessibleTree(const std::string& sessionBusAddress, pid_t pid,
                                                  std::string& why);

// The tree as lines of text, indented by depth, for a failing test's message.
std::string Describe(const std::vector<TAccessibleObject>& tree);
