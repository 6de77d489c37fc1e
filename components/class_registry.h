#pragma once

#include <string_view>

class TComponent;

// Creates a component of a class that component streams may create, owned by `owner`. Fails
// with EClassNotFound "Class %s not found" for any other class.
TComponent& CreateComponent(std::string_view className, TComponent& owner);
