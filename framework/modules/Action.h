// Menu actions now live in the core layer; kept so older includes still build.
#pragma once

#include "framework/core/Action.h"
