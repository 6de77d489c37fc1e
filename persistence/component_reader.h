#pragma once

#include "persistence/stream.h"

class TComponent;

// Reads a component stream onto the existing `root`, applying each property record at once, in
// stream order; references to other components are resolved against the root and then the open
// windows. On failure the records before the failing one stay applied, the references are dropped
// and the reading marks are cleared. Returns the root.
//
// An edit control holds no NUL, so each NUL in a stored line is shown as U+FFFD, the sign the
// reader gives every stored character it cannot hold. `writtenOtherwise`, when given, is set to
// whether any was, or any value is stored in another form than the writer gives it
// (TValueReader::WrittenOtherwise), since the stream then cannot be written back as it was.
TComponent& ReadComponentStream(TStream& stream, TComponent& root,
                                bool* writtenOtherwise = nullptr);
