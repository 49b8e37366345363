// The "Macros" button of the history complements.
#include "framework/modules/MacrosComplemento.h"

#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"

QString nMacrosComplemento::Macro(const QString &item)
{
    // With no "]", fim is -1, which QString takes as a search from the last character, so the "["
    // search is skipped. "A [B] C [D]" gives "[D]".
    const qsizetype fim = item.lastIndexOf(u']');
    const qsizetype inicio = fim < 0 ? -1 : item.lastIndexOf(u'[', fim);
    if (inicio < 0)
        return item.trimmed();
    return item.mid(inicio, fim - inicio + 1);
}

void nMacrosComplemento::Anexar(TnDMClientDataSet &dm, const QString &campo, const QString &item)
{
    TnField *f = dm.Campo(campo);
    if (!f)
        return;
    TnClientDataSet *ds = dm.nClientDataSet();
    // A record already being inserted or edited keeps its state.
    if (ds->State() == dsBrowse)
        ds->Edit();
    f->SetAsString(f->AsString() + Macro(item));
}

TnBotaoFormDef nMacrosComplemento::Botao(TnDMClientDataSet &dm, const QStringList &campos,
                                         const std::function<QStringList(const QString &campo)> &itens)
{
    return {.Nome = QStringLiteral("actMacros"),
            .Caption = QStringLiteral("Macros"),
            .Hint = QStringLiteral("Macros para Complementos"),
            .Atalho = QStringLiteral("F6"),
            .CampoFoco = campos.join(u';'),
            .MenuCampo = itens,
            .OnMenuCampo = [&dm, itens](const QString &campo, int i) {
                // The list is read again at the click, and an index outside it appends nothing.
                // The button holds `dm` by reference, so `dm` must outlive it.
                const QStringList l = itens(campo);
                if (i >= 0 && i < l.size())
                    Anexar(dm, campo, l[i]);
            }};
}
