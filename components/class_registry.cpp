#include "components/class_registry.h"

#include <string>

#include "components/component_errors.h"
#include "components/popup_menu.h"
#include "components/same_text.h"

TComponent& CreateComponent(std::string_view className, TComponent& owner) {
  // Menu items are the only components a stream may add to what the program builds.
  if (SameText(className, "TMenuItem")) return *new TMenuItem(&owner);
  throw EClassNotFound("Class " + std::string(className) + " not found");
}
