// The billing host's selection: 23 parameters, a dialog with the office and the period, and the period carried into
// every date pair.
#include "billing/model/KalvoDMSelecao.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/modules/MenuModel.h"

namespace
{

// Keeps a list of 23 parameters, the office and eleven date pairs, while the dialog asks for the
// first three. ShowSelecionar copies the full list, cuts the live one down to what is shown and
// runs the dialog. Atualizar rebuilds the full list from that copy, spreading the chosen period
// over the pairs. Both rely on position: 0 is the office, odd positions are lower bounds and even
// ones upper bounds.
const QString kInicio = QStringLiteral("DataMovFin_MAIORIGUAL");
const QString kFim = QStringLiteral("DataMovFin_MENORIGUAL");

// Blank entries are dropped and names trimmed, so "A; ;B;" gives A and B.
QStringList Separar(const QString &nomes)
{
    QStringList out;
    for (const QString &n : nomes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out.append(n.trimmed());
    return out;
}

void Acrescentar(QStringList &lista, const QString &nome)
{
    // Names compare without regard to case, and the spelling added first stays.
    if (!lista.contains(nome, Qt::CaseInsensitive))
        lista.append(nome);
}

// Entry 7 of the selection class table; the class is not in the class registry.
const bool gSelecao = nSetSelecaoClass<TKalvoDMSelecao>(7);

} // namespace

QStringList TKalvoDMSelecao::NomesParametros()
{
    // The order is a contract: a new pair must go in whole, lower bound first, after the first
    // three names, or the odd and even positions used throughout the class shift.
    return {QStringLiteral("CodigoEscrit"),
            kInicio,
            kFim,
            QStringLiteral("DataLcto_MAIORIGUAL"),
            QStringLiteral("DataLcto_MENORIGUAL"),
            QStringLiteral("DataVctoCR_MAIORIGUAL"),
            QStringLiteral("DataVctoCR_MENORIGUAL"),
            QStringLiteral("DataRctoCR_MAIORIGUAL"),
            QStringLiteral("DataRctoCR_MENORIGUAL"),
            QStringLiteral("DataVctoCP_MAIORIGUAL"),
            QStringLiteral("DataVctoCP_MENORIGUAL"),
            QStringLiteral("DataPgtoCP_MAIORIGUAL"),
            QStringLiteral("DataPgtoCP_MENORIGUAL"),
            QStringLiteral("DataEmissaoNS_MAIORIGUAL"),
            QStringLiteral("DataEmissaoNS_MENORIGUAL"),
            QStringLiteral("DataServVar_MAIORIGUAL"),
            QStringLiteral("DataServVar_MENORIGUAL"),
            QStringLiteral("CompetInicialValid_MAIORIGUAL"),
            QStringLiteral("CompetFinalValid_MENORIGUAL"),
            QStringLiteral("DataAcerto_MAIORIGUAL"),
            QStringLiteral("DataAcerto_MENORIGUAL"),
            QStringLiteral("DataLancamentoPagCab_MAIORIGUAL"),
            QStringLiteral("DataLancamentoPagCab_MENORIGUAL")};
}

TKalvoDMSelecao::TKalvoDMSelecao()
{
    TnParams &params = GetParams();
    const QStringList nomes = NomesParametros();
    for (int i = 0; i < nomes.size(); ++i) {
        // The type follows from the position, the office being the one integer. Captions are given
        // to the three parameters that the dialog shows.
        TnParam &p = params.CreateParam(i == 0 ? TnFieldType::Integer : TnFieldType::Date, nomes[i]);
        if (i == 0)
            p.SetCaption(QStringLiteral("Escritório"));
        else if (i == 1)
            p.SetCaption(QStringLiteral("Data Inicial"));
        else if (i == 2)
            p.SetCaption(QStringLiteral("Data Final"));
    }
}

bool TKalvoDMSelecao::Atualizar(TnSelecaoForm *frm, const QString &paramAlterados)
{
    const QStringList nomes = Separar(paramAlterados);
    if (nomes.isEmpty())
        return false;
    // Outside the dialog (the working-period process) the selection itself is the full list.
    TnParams copia = FParams ? *FParams : GetParams();

    // Starts from the names received, so a name missing from the list is still passed on to the
    // base class.
    QStringList estendidos = nomes;
    for (const QString &n : nomes) {
        const int pos = copia.IndexOf(n);
        if (pos < 0)
            continue;
        if (pos == 0) {
            Acrescentar(estendidos, copia[0].Name());
            continue;
        }
        // Steps of two stay on the same side of the period: a change at position 1 also marks 3, 5
        // and so on up to 21, and one at 2 marks 4 up to 22.
        for (int i = pos + 2; i < copia.Count(); i += 2)
            Acrescentar(estendidos, copia[i].Name());
    }

    const TnParams &atual = GetParams();
    // During the dialog the live list is cut short, so the values are read from it by name and
    // written into the full copy.
    copia[0].SetValue(atual.Value(copia[0].Name()));
    const QVariant inicio = atual.Value(kInicio);
    const QVariant fim = atual.Value(kFim);
    for (int i = 1; i < copia.Count(); ++i)
        copia[i].SetValue(i % 2 == 1 ? inicio : fim);
    // The full list goes back before the base call, which receives the extended names and needs
    // their parameters in place.
    nSelecao.Restaurar(copia);

    return TnDMSelecao::Atualizar(frm, estendidos.join(QLatin1Char(';')));
}

void TKalvoDMSelecao::FormCloseQuery(TnSelecaoForm *frm, bool &canClose)
{
    TnDMSelecao::FormCloseQuery(frm, canClose);
    if (!canClose || !frm || frm->ModalResult() != TnSelecaoForm::mrOk || frm->CampoCount() < 3)
        return;
    TnSelecaoForm::TnCampo &campoInicio = frm->Campo(1);
    TnSelecaoForm::TnCampo &campoFim = frm->Campo(2);
    // Half a period is no period.
    if (campoInicio.texto.trimmed().isEmpty() || campoFim.texto.trimmed().isEmpty()) {
        // Clearing both ends turns a start without an end into no period at all, instead of an
        // open one.
        campoInicio.texto.clear();
        campoFim.texto.clear();
        return;
    }
    bool okInicio = false, okFim = false;
    const QDate inicio = TnParam::LerTexto(campoInicio.texto, TnFieldType::Date, &okInicio).toDate();
    const QDate fim = TnParam::LerTexto(campoFim.texto, TnFieldType::Date, &okFim).toDate();
    // Text that does not parse as a date skips this comparison. Equal dates pass, giving a period
    // of one day.
    if (okInicio && okFim && inicio.isValid() && fim.isValid() && inicio > fim) {
        frm->SetFocus(1);
        throw EnException(KalvoMensagens::nCtbSPeriodoSelecaoInvalido());
    }
}

bool TKalvoDMSelecao::ShowSelecionar(const QString &verificaSelecao)
{
    // Taken before the list is cut below; while it is set, Atualizar uses it as the full list.
    FParams = std::make_unique<TnParams>(GetParams());
    const TnParams &copia = *FParams;

    // Any date bound a class asks for is asked as the working period's bound of the same side.
    QStringList pedidos;
    for (const QString &n : Separar(verificaSelecao)) {
        const int pos = copia.IndexOf(n);
        // For example, DataVctoCP_MAIORIGUAL at position 9 is asked as the initial date, and
        // DataVctoCR_MENORIGUAL at position 6 as the final one. The office and unknown names go
        // through unchanged.
        if (pos > 0)
            Acrescentar(pedidos, pos % 2 == 1 ? kInicio : kFim);
        else
            Acrescentar(pedidos, n);
    }

    TnParams &params = GetParams();
    // Deleting from the end keeps positions 0 to 2, the ones the dialog shows.
    while (params.Count() > QuantidadeDeParametrosMostrar())
        params.Delete(params.Count() - 1);

    bool confirmado = false;
    try {
        confirmado = TnDMSelecao::ShowSelecionar(pedidos.join(QLatin1Char(';')));
    } catch (...) {
        // The live list was cut, so a failure has to restore it before the exception goes on.
        nSelecao.Restaurar(*FParams);
        FParams.reset();
        throw;
    }
    if (!confirmado)
        nSelecao.Restaurar(*FParams);
    // From here on Atualizar works on the live list again.
    FParams.reset();
    return confirmado;
}

void TKalvoDMSelecao::DepoisConfirmacao(TnSelecaoForm *frm)
{
    TnDMSelecao::DepoisConfirmacao(frm);
    // The start of the period is read from the global values after the base confirmation has run,
    // and the menu is configured last.
    CarregarDataPeridoAtivo(nDMDBXDataModel().Values.Value(QStringLiteral("gDATAMOVFIN_MAIORIGUAL")));
    nConfigurarVisualMenu();
}
