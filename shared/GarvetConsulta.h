// What the module's browses share: the read-only grid resource and fields typed from the table they list.
#pragma once

#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"

namespace Garvet
{

// A read-only grid (PegarTipoObjeto 2), change log off, key not changeable, edited through `cadCons`.
TnRecursoDM RecursoConsulta(const QString &caption, const QString &cadCons);

// Declares `colunas` of `tabela`, in order, typed as the table declares them
// (text when the table is not declared). Answers the resource for chaining.
TnRecursoDM &CamposDaTabela(TnRecursoDM &r, const QString &tabela, const QStringList &colunas);

// "select t_t.A, t_t.B from TABELA t_t order by t_t.X".
QString SelectDe(const QString &tabela, const QStringList &colunas, const QString &ordem);

} // namespace Garvet
