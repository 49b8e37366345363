// The grid form and modal helpers the module's processes use live in the framework.
#pragma once

#include "framework/modules/FrmGradeGarvet.h"

namespace Garvet
{
using namespace nFrmGrade;
} // namespace Garvet
