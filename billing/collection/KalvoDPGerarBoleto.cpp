// The pre-printed boleto: numbering of the titles and the payer data the bank's form is filled with.
#include "billing/collection/KalvoDPGerarBoleto.h"

#include "billing/collection/KalvoBoletoSelecao.h"
#include "billing/model/KalvoDMContaRecebida.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"
#include "framework/modules/Relatorios.h"

namespace A = KalvoServicoVariavelApoio;

// Numbers the receivables of one cash account and prints their payer data, one table per title.
// DataModuleCreate declares the row fields and the parameters and has to run before Executar,
// which empties the row set, selects the titles, settles each number under the two mode parameters
// and appends a row. A second pass reads the rows back and builds the HTML that goes to
// KalvoBoleto::Imprimir. Numbers are written to the titles during the first pass, so the printed
// rows carry the numbers just stored.
TKalvoDPGerarBoleto::TKalvoDPGerarBoleto() : FInformBoleto(std::make_unique<TnClientDataSet>()) {}
// Defaulted here because the header only forward-declares TnClientDataSet, and unique_ptr needs
// the complete type to delete it.
TKalvoDPGerarBoleto::~TKalvoDPGerarBoleto() = default;

// The class name is a literal here and in the Imprimir call, so renaming the class does not carry
// it along.
void TKalvoDPGerarBoleto::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarBoleto"), L("02 Movimentos\\03 Financeiro"),
            L("Gerar Boleto Bancário Pré-Impresso"), 30, true);
}

void TKalvoDPGerarBoleto::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnClientDataSet &ds = *FInformBoleto;
    // The order of these fields is the order of the values in Executar's AppendRow. A field added
    // in the middle has to be added at the same place there, and the text sizes match the left()
    // cuts made there.
    ds.AddField<TnDateField>(L("DataDocumento"));
    ds.AddField<TnStringField>(L("NumeroDcto"), 15);
    ds.AddField<TnDateField>(L("DataVencimento"));
    ds.AddField<TnFMTBCDField>(L("ValorDocumento"), 2, 18);
    ds.AddField<TnStringField>(L("Sacado"), 50);
    ds.AddField<TnStringField>(L("InscrFederalSacado"), 18);
    ds.AddField<TnStringField>(L("EnderSacado"), 120);
    ds.AddField<TnStringField>(L("CepEnderSacado"), 10);
    ds.AddField<TnStringField>(L("NomeMunicSacado"), 60);
    ds.AddField<TnStringField>(L("SerieNS"), 20);
    ds.AddField<TnIntegerField>(L("NumeroNS"));
    ds.AddField<TnLargeIntField>(L("NossoNumero"));
    ds.CreateDataSet();

    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Boleto Bancário Pré-Impresso"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 0));
    KalvoBoleto::AdicionarParametrosTitulos(p, {1, 2, 3, 4, 5, 6, 7, 8});
    p.Add({.Alias = L("pNossoNumero"),
           .Caption = L("Primeiro Nosso Número"),
           .Position = 9,
           .Requerid = true,
           .Value = L("1"),
           .Dicionario = L("DICNUMERICO"),
           .Hint = L("Os títulos recebem o primeiro número livre da conta a partir deste.")});
    // Executar does not read this choice itself: the pages follow the order in which
    // SelecionarTitulos returns the titles.
    p.Add({.Alias = L("pOrdem"),
           .Caption = L("Ordenar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cliente=1;Data Emissão=2;Data Vencimento=3;Número Documento=4"),
           .Position = 11,
           .Value = L("4")});
    // The numbering modes. A title that already has a nosso número (one a remittance registered at the bank, say)
    // keeps it unless the clerk chooses a mode that gives it a new one.
    p.Add({.Alias = L("pBoletoGrafico"),
           .Caption = L("Títulos com Código de Barras"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Manter o nosso número e o código de barras=0;Manter o nosso número, sem código de "
                               "barras=1;Novo nosso número, sem código de barras (substitui o atual)=2"),
           .Position = 12,
           .Value = L("1"),
           .Hint = L("O que fazer com os títulos que já têm boleto gráfico (código de barras)")});
    // These three are hidden from the clerk, and no method of this class reads them directly.
    p.Add({.Alias = L("pNossoNumeroInicial"), .ParType = npqptHidden, .Position = 0});
    p.Add({.Alias = L("pNossoNumeroFinal"), .ParType = npqptHidden, .Position = 0});
    p.Add({.Alias = L("pBancoValidar"), .ParType = npqptHidden, .Position = 0});
    // Takes effect only for titles whose CODIGOBARRA is empty. With the default 2, a title
    // numbered 120 stays at 120 and one without a number gets the next free one; with 1 both get a
    // new number.
    p.Add({.Alias = L("pBoletoPreImpresso"),
           .Caption = L("Títulos sem Código de Barras"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Novo nosso número para todos (substitui o atual)=1;Novo nosso número só para os "
                               "títulos sem número=2;Manter o nosso número=3"),
           .Position = 13,
           .Value = L("2"),
           .Hint = L("Os títulos que já têm nosso número (registrado em remessa) o mantêm, a não ser na primeira "
                     "opção")});
    p.Add({.Alias = L("pArquivo"),
           .Caption = L("Gravar no Arquivo PDF"),
           .Position = 14,
           .Hint = L("Vazio: os dados dos boletos são exibidos na tela, de onde podem ser impressos ou salvos")});
}

void TKalvoDPGerarBoleto::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    const int ativo = A::EscritorioAtivo();
    // The active office is only a suggestion: an office already set is kept, and with no active
    // office the field stays empty.
    if (Param(L("pCodigoEscrit")).IsEmpty() && ativo > 0)
        Param(L("pCodigoEscrit")).SetAsInteger(ativo);
}

void TKalvoDPGerarBoleto::Executar()
{
    TnDMPowerParam::Executar();
    FInformBoleto->EmptyDataSet();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int caixa = Param(L("pCodigoCaixaConta")).GetAsIntegerDef(0);
    // Empty or non-numeric text converts to 0 and is raised to 1, so numbering starts at 1 at the
    // lowest; "1500" starts at 1500.
    const qint64 primeiro = qMax<qint64>(1, Param(L("pNossoNumero")).GetAsString().trimmed().toLongLong());
    // The numbering modes of the calling report: 1 when not given.
    const int grafico = Param(L("pBoletoGrafico")).IsEmpty() ? 1 : Param(L("pBoletoGrafico")).GetAsIntegerDef(1);
    // The form offers 2 by default, but an empty value falls back to 1, which renumbers all
    // selected titles that have no bar code.
    const int preImpresso =
        Param(L("pBoletoPreImpresso")).IsEmpty() ? 1 : Param(L("pBoletoPreImpresso")).GetAsIntegerDef(1);
    // The bank is looked up from the account's own row and checked before any title is numbered.
    KalvoBoleto::ValidarBanco(
        *this,
        nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOBANCO"), L("CODIGOCAIXACONTA = ?"), {caixa}).toInt());
    const Nutildb::TnSQLResult t = KalvoBoleto::SelecionarTitulos(*this, escrit, caixa, true);
    if (t->IsEmpty()) {
        MsgTree(tmAviso, L("Nenhum título para gerar boleto com os filtros informados."));
        return;
    }
    // Finds a free number for the account, starting at the requested one, and stores it on the
    // title through the callback, together with the account. If the start is 500 and the account
    // already holds 500 and 501, the title gets 502. The returned number is the one that was
    // written.
    auto novoNumero = [&](const QString &dcto) {
        // Taken and written in the run's transaction, never a number the account already holds.
        return nDMSQLDataSet::nProximoCodigoSeguro(
            L("CONTARECEBER"), L("NOSSONUMERO"), L("CODIGOCAIXACONTA = ?"), {caixa},
            [&](qint64 n) {
                Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set NOSSONUMERO = ?, CODIGOCAIXACONTA = ? "
                                             "where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                           {n, caixa, escrit, dcto});
            },
            {.low = primeiro});
    };
    for (t->First(); !t->Eof(); t->Next()) {
        auto s = [&](const char *campo) { return t->FieldByName(L(campo))->AsString().trimmed(); };
        const QString dcto = s("NUMERODCTOCR");
        // A missing number becomes 0, which the code below reads as "no number yet".
        qint64 numero = s("NOSSONUMERO").toLongLong();
        if (!s("CODIGOBARRA").isEmpty()) {
            // Mode 0 keeps number and code, 1 keeps the number and drops the code, 2 takes a new
            // number and drops the code. Dropping matters in mode 2 because the stored code
            // belonged to the replaced number.
            if (grafico == 2)
                numero = novoNumero(dcto);
            // Runs in all three modes. A title numbered 120 in mode 1 is written back with 120, a
            // null bar code and this run's account. A zero number is stored as null, so that 0
            // never stands as a real nosso número.
            Nutildb::ExecutarSQLDireto(
                L("update CONTARECEBER set NOSSONUMERO = ?, CODIGOBARRA = ?, CODIGOCAIXACONTA = ? "
                  "where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                {numero == 0 ? QVariant() : QVariant(numero),
                 grafico == 1 || grafico == 2 ? QVariant() : QVariant(s("CODIGOBARRA")), caixa, escrit, dcto});
        } else if (preImpresso == 1 || (preImpresso == 2 && numero == 0)) {
            // Titles without a bar code are written only here; one that keeps its number under
            // mode 2 or 3 gets no update, and its stored account stays as it was.
            numero = novoNumero(dcto);
        }
        const KalvoBoleto::TnEnderecoPagador end = KalvoBoleto::EnderecoPagador(*t);
        // The number comes from the local variable, since the selected row still shows the value
        // read before the update.
        FInformBoleto->AppendRow(
            {t->FieldByName(L("DATAEMISSAOCR"))->Value(), dcto, t->FieldByName(L("DATAVCTOCR"))->Value(),
             // A partly received title's form carries what is still open.
             KalvoContaRecebida::ValorEmAberto(escrit, dcto, t->FieldByName(L("VALORCR"))->AsDecimal()).ToVariant(),
             s("RAZAOSOCIALCLIENTE").left(50), KalvoBoleto::Inscricao(s("INSCRFEDERALCLI")).left(18),
             end.Endereco.left(120), end.Cep.left(10), end.Municipio.left(60), s("SERIENS"),
             t->FieldByName(L("NUMERONS"))->Value(), numero});
    }

    TnDocumentoRelatorio doc;
    doc.SetTitulo(L("Boletos pré-impressos"));
    QString html;
    TnClientDataSet &ds = *FInformBoleto;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        auto v = [&](const char *campo) { return TnDocumentoRelatorio::Texto(ds.FieldByName(L(campo))->AsString()); };
        auto data = [&](const char *campo) { return ds.FieldByName(L(campo))->AsDate().toString(L("dd/MM/yyyy")); };
        // The last table gets no page break, which would otherwise end the document with a blank
        // page: of three rows, the first two carry the style.
        html += L("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"%1>")
                    .arg(ds.RecNo() < ds.RecordCount() ? L(" style=\"page-break-after: always\"") : QString());
        // All four values go in through one arg call. With chained calls, a percent sign followed
        // by a digit inside a value would be taken for a placeholder.
        html += L("<tr><td>Documento<br/>%1</td><td>Vencimento<br/>%2</td><td>Valor<br/>%3</td>"
                  "<td>Nosso Número<br/>%4</td></tr>")
                    .arg(v("NumeroDcto"), data("DataVencimento"),
                         nFormatarNumero(ds.FieldByName(L("ValorDocumento"))->AsDecimal()), v("NossoNumero"));
        html +=
            L("<tr><td colspan=\"4\">Pagador<br/>%1 - %2<br/>%3<br/>%4 %5</td></tr></table>")
                .arg(v("Sacado"), v("InscrFederalSacado"), v("EnderSacado"), v("CepEnderSacado"), v("NomeMunicSacado"));
    }
    doc.SetHtml(html);
    KalvoBoleto::Imprimir(*this, doc, ds.RecordCount(), L("TKalvoDPGerarBoleto"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarBoleto);
