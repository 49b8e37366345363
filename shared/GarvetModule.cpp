// The Garvet module library's name and version, checked by the framework when it loads the library.
#include "framework/core/ModuleInfo.h"

KALVO_MODULE()
