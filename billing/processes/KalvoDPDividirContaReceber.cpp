// The instalment split of an invoice's receivable run as a process.
#include "billing/processes/KalvoDPDividirContaReceber.h"

#include "billing/model/KalvoDMContaReceber.h"
#include "billing/model/KalvoDMContaReceberDiv.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"

#include <QSet>

namespace
{
// Splits one receivable into typed instalments. LerParcelas turns the text into date and value
// pairs, and Executar locates the receivable by office and document, lets its entity prepare the
// division, appends one editor row per pair and has the entity store them. The invoice's
// receivables are read before and after the split, and the difference between the two reads is the
// number of instalments reported. The same class name serves for the menu action.
const QString kClasse = QStringLiteral("TKalvoDPDividirContaReceber");
} // namespace

// Cuts the text at semicolons and each piece at its first equals sign. Blank pieces are skipped,
// so a trailing semicolon does no harm, and a piece without an equals sign is taken whole as the
// value, with a null date. A text with no pieces gives an empty list.
QList<TKalvoDPDividirContaReceber::TnParcelaDigitada> TKalvoDPDividirContaReceber::LerParcelas(const QString &texto)
{
    QList<TnParcelaDigitada> r;
    for (const QString &bruto : texto.split(u';', Qt::SkipEmptyParts)) {
        const QString item = bruto.trimmed();
        if (item.isEmpty())
            continue;
        const qsizetype igual = item.indexOf(u'=');
        const QString data = igual < 0 ? QString() : item.left(igual).trimmed();
        QString valor = (igual < 0 ? item : item.mid(igual + 1)).trimmed();
        // A comma marks the Brazilian notation: in "1.300,50" the dots go first and the comma then
        // becomes the point, giving 1300.50. The order matters, since removing dots last would
        // drop the decimal point too. Without a comma the dot stays decimal, so "1.300" reads as
        // 1.3.
        if (valor.contains(u',')) {
            valor.remove(u'.');
            valor.replace(u',', u'.');
        }
        TnParcelaDigitada p;
        if (!data.isEmpty()) {
            p.Vencimento = QDate::fromString(data, L("dd/MM/yyyy"));
            // The day-first form is tried first, then ISO, so 10/05/2026 and 2026-05-10 give the
            // same day.
            if (!p.Vencimento.isValid())
                p.Vencimento = QDate::fromString(data, Qt::ISODate);
        }
        const std::optional<Decimal> v = Decimal::TryParse(valor);
        // An empty date is accepted, but one that was typed and fits neither form is refused, and
        // the value must be readable in either case.
        if ((!data.isEmpty() && !p.Vencimento.isValid()) || !v)
            throw EnException(
                L("Parcela ilegível: \"%1\" (informe vencimento=valor, como 10/05/2026=300,00).").arg(item));
        p.Valor = *v;
        r << p;
    }
    return r;
}

void TKalvoDPDividirContaReceber::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    nNovaActionClasse(list, kClasse, L("02 Movimentos\\03 Financeiro"), L("Dividir Contas a Receber"), 21);
}

void TKalvoDPDividirContaReceber::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The split writes in a transaction of its own.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Dividir Contas a Receber"));
    p.Add(KalvoServicoVariavelApoio::ParamEscritorio(L("pCodigoEscrit"), 0));
    p.Add({.Alias = L("pNumeroDctoCR"), .Caption = L("Documento"), .Position = 1, .Requerid = true});
    p.Add(
        {.Alias = L("pParcelas"),
         .Caption = L("Parcelas (vencimento=valor; ...)"),
         .Position = 2,
         .Requerid = true,
         .Hint = L("Uma parcela por vencimento e valor, separadas por ponto e vírgula: 10/05/2026=300,00; "
                   "10/06/2026=200,00. Com retenção de PIS/COFINS/CSLL por vencimento, a primeira vence com a nota.")});
}

void TKalvoDPDividirContaReceber::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each new instalment is an item
    const int escrit = Param(L("pCodigoEscrit")).GetAsString().trimmed().toInt();
    const QString documento = Param(L("pNumeroDctoCR")).GetAsString().trimmed();
    // Parsed before the receivable is opened and outside the try below: an unreadable entry leaves
    // as an exception with nothing written.
    const QList<TnParcelaDigitada> parcelas = LerParcelas(Param(L("pParcelas")).GetAsString());

    std::unique_ptr<TKalvoDMContaReceber> cr = CriarDMNovoAs<TKalvoDMContaReceber>(L("TKalvoDMContaReceber"));
    cr->nClientDataSetOpen();
    if (!cr->nClientDataSet()->Locate(L("CODIGOESCRIT;NUMERODCTOCR"), {escrit, documento})) {
        MsgTree(tmErro, L("A conta a receber %1 do escritório %2 não existe.").arg(documento).arg(escrit));
        return;
    }
    // The invoice's receivables before the split: the closing line counts only the instalments it made.
    QSet<QString> antes;
    try {
        cr->ProcessarContasReceber();
        TKalvoDivisaoContaReceber *d = cr->Divisao();
        {
            const TnContaReceberOrigem &o = d->Origem();
            // The invoice is identified by the series and number of the division's origin, so the
            // set holds all its receivables in this office, not only the document asked for.
            Nutildb::TnSQLResult r0 = Nutildb::AbrirSQL(
                L("select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                {escrit, o.SerieNS, o.NumeroNS});
            for (r0->First(); !r0->Eof(); r0->Next())
                antes.insert(r0->Fields(0)->AsString());
        }
        TnClientDataSet *ed = d->Editor()->nClientDataSet();
        for (qsizetype i = 0; i < parcelas.size(); ++i) {
            const TnParcelaDigitada &p = parcelas[i];
            ed->Append();
            // With withholding the first instalment falls due with the invoice: the split sets it.
            if (p.Vencimento.isValid() && !(d->ComRetidos() && i == 0))
                d->Editor()->Campo(L("DATAVCTOCR"))->SetAsDate(p.Vencimento);
            d->Editor()->Campo(L("VALORCR"))->SetAsDecimal(p.Valor);
            ed->Post();
        }
        // Called once, after every typed row has been posted to the editor. The warnings are
        // collected afterwards, so they appear ahead of the list of receivables.
        cr->GravarParcelas();
        for (const QString &aviso : d->Avisos())
            MsgTree(tmAviso, aviso);
    } catch (const EnException &e) {
        // A refused split ends the run here, so neither the item count nor the success line is
        // reached.
        MsgTree(tmErro, e.Message());
        return;
    }
    // What the invoice's receivables are now.
    const TnContaReceberOrigem &o = cr->Divisao()->Origem();
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select NUMERODCTOCR, DATAVCTOCR, VALORCR from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and "
          "NUMERONS = ? order by DATAVCTOCR, NUMERODCTOCR"),
        {escrit, o.SerieNS, o.NumeroNS});
    int novas = 0;
    for (r->First(); !r->Eof(); r->Next()) {
        // Every receivable of the invoice is listed, but only numbers absent from the first read
        // are counted. If the invoice had A and now has A, B and C, three lines appear and the
        // count is 2.
        if (!antes.contains(r->Fields(0)->AsString()))
            ++novas;
        MsgTree(tmInformacao, L("%1 - %2 - %3")
                                  .arg(r->Fields(0)->AsString(), r->Fields(1)->AsDate().toString(L("dd/MM/yyyy")),
                                       nFormatarNumero(r->Fields(2)->AsDecimal(), 2)));
    }
    ItemGravado(novas);
    MsgTree(tmSucesso, L("Conta a receber %1 dividida em %2 parcelas.").arg(documento).arg(novas));
}

KALVO_REGISTER_CLASS(TKalvoDPDividirContaReceber);
