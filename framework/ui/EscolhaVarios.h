// Several codes of a register ticked in its list: the list of a process parameter that takes codes and ranges
// ("1,3;5-9"), such as the boleto's clients.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class TnDMClientDataSet;

namespace nEditores
{
// Lets a person tick rows of an open browse; answers the values of `campo` on the rows ticked, in the list's
// order (nullopt when cancelled). `marcados`: the values ticked when the list opens. The default is the list with
// its check column for a person, and the dialogs service's text prompt (codes and ranges typed) in test mode or
// with a scripted service.
using TnSeletorVarios = std::function<std::optional<QStringList>(TnDMClientDataSet &browse, const QString &campo,
                                                                 const QStringList &marcados, QWidget *parent)>;
TnSeletorVarios SetSeletorVarios(TnSeletorVarios seletor); // answers the one it replaces (empty: default)
std::optional<QStringList> EscolherVarios(TnDMClientDataSet &browse, const QString &campo, const QStringList &marcados,
                                          QWidget *parent);
// The person's list: a check column before the browse's visible fields and a search box that narrows the rows.
// Space ticks or unticks the current row, text typed in the list goes to the search box, "Marcar todos" and
// "Desmarcar todos" act on the rows shown, Enter confirms and Esc cancels.
std::optional<QStringList> EscolherVariosPorGrade(TnDMClientDataSet &browse, const QString &campo,
                                                  const QStringList &marcados, QWidget *parent);
// Those of `codigos` that a text of codes and ranges ("1,3;5-9") takes; none when the text cannot be read.
QStringList CodigosDaSelecao(const QString &texto, const QStringList &codigos);
} // namespace nEditores
