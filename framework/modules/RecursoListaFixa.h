// The resource of a list over a fixed set of codes the system writes (kinds, origins): no table behind it, the rows
// are a select of constants, shown as a read-only grid of the code and its description, open to every user.
#pragma once

#include "framework/core/Literal.h"
#include "framework/modules/DMClientDataSet.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

struct TnItemListaFixa {
    int Codigo;
    QString Descricao;
};

// A grid captioned `caption` of the field `campoCodigo` (labelled `labelCodigo`) and DESCRICAO ("Descrição",
// `larguraDescricao` characters), one row per item of `itens` (at least one), ordered by code.
inline TnRecursoDM nRecursoListaFixa(const QString &caption, const QString &campoCodigo, const QString &labelCodigo,
                                     int larguraDescricao, std::initializer_list<TnItemListaFixa> itens)
{
    QStringList linhas;
    for (const TnItemListaFixa &item : itens) {
        const QString codigo = QString::number(item.Codigo);
        const QString descricao = L("'") + QString(item.Descricao).replace(L("'"), L("''")) + L("'");
        if (linhas.isEmpty())
            linhas << L("select ") + codigo + L(" as ") + campoCodigo + L(", ") + descricao + L(" as DESCRICAO");
        else
            linhas << L("select ") + codigo + L(", ") + descricao;
    }
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = caption;
    r.CommandText = linhas.join(L(" union all ")) + L(" order by 1");
    r.Campo(campoCodigo).Label(labelCodigo).Tipagem(TnFieldType::SmallInt);
    r.Campo(L("DESCRICAO")).Label(L("Descrição")).Tipagem(TnFieldType::String, larguraDescricao);
    r.SemControleDireito();
    return r;
}
