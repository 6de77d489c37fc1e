#pragma once

#include "persistence/stream.h"

class TComponent;

// Reads a component stream onto the existing `root`, applying each property record at once, in
// stream order; references to other components are resolved against the root and then the open
// windows. On failure the records before the failing one stay applied, the references are dropped
// and the reading marks are cleared. Returns the root.
TComponent& ReadComponentStream(TStream& stream, TComponent& root);
