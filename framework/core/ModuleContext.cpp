// Which module is loading right now.
#include "framework/core/ModuleContext.h"

namespace
{
QString &current()
{
    static QString name;
    return name;
}
} // namespace

QString nCurrentModule()
{
    return current().isEmpty() ? QStringLiteral("framework") : current();
}

TnModuleScope::TnModuleScope(const QString &module) : FPrevious(current())
{
    current() = module;
}

TnModuleScope::~TnModuleScope()
{
    current() = FPrevious;
}
