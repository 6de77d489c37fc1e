/*
 * Turns Mesa's shader cache off unless the environment already configures it.
 */
#include "app/shader_cache.h"

#include <cstdlib>

void KeepShaderCacheOutOfTheUsersFolders() {
  if (std::getenv("MESA_SHADER_CACHE_DIR") != nullptr) return;
  // The final 0 keeps a value that is already set.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}
