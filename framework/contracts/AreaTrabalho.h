// The financial work area, whose processes open in tabs.
#pragma once

#include <QString>

class TnComponent;

// Implemented by the financial work area ("TnFprDPAreaTrabalho").
class IKalvoAreaTrabalho
{
  public:
    virtual ~IKalvoAreaTrabalho();

    // Opens the process `classe` in a tab (or activates the tab that holds it); answers it, or null when it did
    // not open.
    virtual TnComponent *AbrirProcessoEmAba(const QString &classe, const QString &caption = QString()) = 0;
};
