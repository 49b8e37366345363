// What the module loader frees once a module's library has left memory: the registry's and the hook tables' own part
// of what the module had registered (names, memory), without destroying its class operations and hooks, which would
// run its code, now gone. The class operations nMakeClassInfo makes are lambdas without captures, held in place:
// they own nothing that is left behind.
#pragma once

#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"

namespace KalvoDetail
{
void ForgetClasses(ClassStash *stash); // frees the stash
} // namespace KalvoDetail

void nForgetHooks(TnHookStash *stash); // frees the stash
