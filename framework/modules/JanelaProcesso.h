// What a process may ask of its window beyond the grids and buttons it declares. A process that implements it
// gets these from the process window.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class INnJanelaProcesso
{
  public:
    virtual ~INnJanelaProcesso() = default;
    // The person came back to the window from another window (not from a dialog the window's own work opened):
    // true when the process changed what the window shows, whose grids are then read again.
    virtual bool FormActivate() = 0;
    // Columns of grid `grade` sized to a share of its width: each field listed gets trunc((width - 50) x share)
    // whenever the grid is resized or read again, instead of the width of its content. Empty: content widths.
    virtual QList<QPair<QString, double>> ProporcoesColunas(const QString &grade) const = 0;
};
