// Small builders for the resources of the stand-in registers: an entity with its menu entry, a browse over the same
// table.
#pragma once

#include "framework/modules/DMClientDataSet.h"
#include "framework/suite/SuiteRegistro.h"

// An entity over `tabela`, reached from the menu at 01 Cadastros\<submenu>.
inline TnRecursoDM nSuiteRecursoCadastro(const QString &tabela, const QString &caption, const QString &browse,
                                         const QString &submenu, int index)
{
    TnRecursoDM r;
    r.Tabela = tabela;
    r.Caption = caption;
    r.CadCons = browse;
    r.Menu({kSuiteHost}, nSuiteCategoria(submenu), caption, index);
    return r;
}

// A read-only grid over `tabela` (every column, ordered by its key), edited through `entidade`.
inline TnRecursoDM nSuiteRecursoConsulta(const QString &tabela, const QString &caption, const QString &entidade)
{
    TnRecursoDM r;
    r.Tabela = tabela;
    r.TipoForm = ntfConGrid;
    r.Caption = caption;
    r.CadCons = entidade;
    return r;
}
