#pragma once

#include "persistence/stream.h"

class TComponent;

// Writes the signature and the component record of `root` (its stored properties and its
// children) at the stream's position, record by record. Changes nothing in the component.
void WriteComponentStream(TStream& stream, TComponent& root);
