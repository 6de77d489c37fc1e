#pragma once

#include <functional>

class TComponent;
class TPersistent;

// Gives `to`, an object of the same class as `from`, every property that `from` stores, in
// stream order and through the same setters that a read of `from`'s component stream would
// use, so that both then write the same stream. Lines are left out: their text lives in the
// edit control. A reference takes what `standIn` gives for the component `from` refers to.
void CopyStoredProperties(TPersistent& from, TPersistent& to,
                          const std::function<TComponent*(TComponent&)>& standIn);
