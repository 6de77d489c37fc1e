#pragma once

// Mesa keeps the shaders it compiles in ~/.cache, for this program's window and for the page's
// process alike: this program writes nothing into the user's folders, so unless the user has
// chosen where that cache goes (or whether there is one), it stays off. Called before any thread
// or display is started: the page's process inherits the environment.
void KeepShaderCacheOutOfTheUsersFolders();
