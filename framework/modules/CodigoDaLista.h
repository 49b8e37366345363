// A process parameter that takes one code of a register, offered the register's list (a list column CODIGO...), and
// the name the list gives a code.
#pragma once

#include <QString>
#include <memory>

class TnDMClientDataSet;
class TnpqParamItem;

namespace nCodigoDaLista
{
// A list (a browse, or an entity) by its registered name, with or without the leading "T"; nullptr for a name no
// class of this installation has.
std::unique_ptr<TnDMClientDataSet> CriarLista(const QString &nome);
// One code of a register, not a value its list only proposes (the series already used, say) nor several codes.
bool EhCodigoDaLista(const TnpqParamItem &item);

struct TnProcura {
    bool lido = false; // the list was read (a register this installation lacks, or one the user may not read, not)
    bool achado = false;
    QString nome; // the list's first text column after the code
};
TnProcura Procurar(const TnpqParamItem &item, const QString &codigo);
} // namespace nCodigoDaLista
