// Which module is loading right now: registrations made from a library's static
// initialisation are owned by it, and withdrawn when it unloads.
#pragma once

#include <QString>

// Owner name of registrations made now: the module being loaded, else "framework".
QString nCurrentModule();

// Set by the module loader around loading and unloading a library.
class TnModuleScope
{
  public:
    explicit TnModuleScope(const QString &module);
    ~TnModuleScope();
    TnModuleScope(const TnModuleScope &) = delete;
    TnModuleScope &operator=(const TnModuleScope &) = delete;

  private:
    QString FPrevious;
};
