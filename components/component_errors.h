#pragma once

#include "components/exception.h"

// A component name that is not valid or not unique.
BRAMBLEBY_ERROR_KIND(EComponentError, Exception);
// A component stream names a class that this program cannot create.
BRAMBLEBY_ERROR_KIND(EClassNotFound, Exception);
