// A process parameter that takes one code of a register, offered the register's list (a list column CODIGO...), and
// the name the list gives a code.
//
// The list's column the parameter takes comes first in its ConsultFields; a column named with a parameter after it
// ("CODIGOESTAB;CODIGOEMPRESA=pCodigoEmpresa") narrows the list to the rows of the code typed in that parameter (the
// establishments of the companies typed beside it, the transactions of the office); a number after it
// ("TIPOACERTO=2") keeps the rows of that value.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TnDMClientDataSet;
class TnpqParamItem;
class TnpqPowerParam;

namespace nCodigoDaLista
{
// A list (a browse, or an entity) by its registered name, with or without the leading "T"; nullptr for a name no
// class of this installation has.
std::unique_ptr<TnDMClientDataSet> CriarLista(const QString &nome);
// One code of a register, not a value its list only proposes (the series already used, say) nor several codes.
bool EhCodigoDaLista(const TnpqParamItem &item);
// The parameter's list narrowed to the codes typed in the parameters it follows (one code, or codes and ranges
// "1;3-5"; nothing typed leaves the list whole). The list is opened again when the narrowing changed.
void Estreitar(TnDMClientDataSet &lista, const TnpqParamItem &item);

struct TnProcura {
    bool lido = false; // the list was read (a register this installation lacks, or one the user may not read, not)
    bool achado = false;
    QString nome; // the list's first text column after the code
};
TnProcura Procurar(const TnpqParamItem &item, const QString &codigo);
// The codes of the parameter's value its list lacks: the value's one code, or each single code of a list of codes
// and ranges ("1,3;5-9": 1 and 3; a range is a filter, not a code). Nothing when the list cannot be read, nor for a
// text that is not codes and ranges (the run refuses it in its own words).
QStringList Ausentes(const TnpqParamItem &item);
// The run's check: refuses, naming the parameter, a code its register lacks.
void Checar(const TnpqPowerParam &panel, const QString &alias);

QString TextoNaoCadastrado(const QString &codigo, const QString &rotulo);
} // namespace nCodigoDaLista
