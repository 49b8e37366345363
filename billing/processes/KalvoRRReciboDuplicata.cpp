// Receipt layouts over the receipt selection: who paid, what, when, the fine, interest and discount, the title's
// value, and a line to sign.
#include "billing/processes/KalvoRRReciboDuplicata.h"

#include "billing/processes/KalvoDPGerarReciboDuplicata.h"

#include "framework/collection/CaixaContaBoleto.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Progress.h"

#include <QDate>

namespace
{
// Office and title texts pass through T before they are joined to the markup. The tags around
// them, the amounts from Dinheiro and the letterhead and signature blocks, which are HTML already,
// do not.
const auto T = [](const QString &t) { return TnDocumentoRelatorio::Texto(t); };

QString Dinheiro(const TnField *f)
{
    // A column that is missing or null prints as a zero amount, so the cells for fine, interest,
    // discount and fee hold a figure on each receipt.
    return nFormatarNumero(f && !f->IsNull() ? f->AsDecimal() : Decimal(), 2);
}

// The office that receives: its name, its CNPJ/CPF with punctuation and its address.
struct TnEscritorioRecibo {
    QString Nome, Inscricao, Endereco;
};

// The left join keeps the office's row when it has no establishment; its CNPJ/CPF and address
// columns are then null.
TnEscritorioRecibo LerEscritorio(int escrit)
{
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select E.NOMEESCRIT, S.INSCRFEDERAL, S.ENDERECOESTAB, S.NUMENDERESTAB, S.BAIRROENDERESTAB from ESCRITORIO E "
          "left join ESTAB S on S.CODIGOEMPRESA = E.CODIGOEMPRESA and S.CODIGOESTAB = E.CODIGOESTAB "
          "where E.CODIGOESCRIT = ?"),
        {escrit});
    TnEscritorioRecibo e;
    // An unknown office gives empty texts. Assinatura then prints the word "Assinatura" in place
    // of a name.
    if (r->IsEmpty())
        return e;
    e.Nome = r->Fields(0)->AsString().trimmed();
    e.Inscricao = Ncobranca::FormatarInscricao(r->Fields(1)->AsString());
    e.Endereco = r->Fields(2)->AsString().trimmed();
    // Number and district bring their own separator and are left out when blank: "Rua A", "10" and
    // "Centro" give "Rua A, 10 - Centro", and without the number "Rua A - Centro".
    if (!r->Fields(3)->AsString().trimmed().isEmpty())
        e.Endereco += L(", ") + r->Fields(3)->AsString().trimmed();
    if (!r->Fields(4)->AsString().trimmed().isEmpty())
        e.Endereco += L(" - ") + r->Fields(4)->AsString().trimmed();
    return e;
}

// The letterhead of the layout with the office's logo place.
QString Timbre(const TnEscritorioRecibo &e)
{
    // The three texts go in through one arg call, which replaces the markers in a single pass. A
    // "%2" inside an office's name therefore stays as typed.
    return L("<table width='100%' border='0' cellpadding='4' bgcolor='#e8e8e8'><tr><td><span style='font-size:16pt'>"
             "<b>%1</b></span><br/>CNPJ/CPF: %2<br/>%3</td></tr></table>")
        .arg(T(e.Nome), T(e.Inscricao), T(e.Endereco));
}

// The line the office signs on, with its name and CNPJ/CPF under it: every receipt says who received.
QString Assinatura(const TnEscritorioRecibo &e)
{
    QString quem = e.Nome.isEmpty() ? L("Assinatura") : L("<b>") + T(e.Nome) + L("</b>");
    if (!e.Inscricao.isEmpty())
        quem += L("<br/>CNPJ/CPF: ") + T(e.Inscricao);
    return L("<p>&nbsp;</p><p align='center'>______________________________________<br/>") + quem + L("</p>");
}
} // namespace

// Called by Gerar for steps 3 and 4. The progress is created on the first call and kept in
// FProgresso, so the calls of one run move the same bar.
bool TKalvoRRReciboDuplicata::Passo(int passo)
{
    if (!FProgresso) {
        FProgresso = CriarProgresso(this);
        FProgresso->ConfigurarProgressoTotal(0, 4, L("Gerando recibos..."));
        FProgresso->MostrarSimples();
    }
    FProgresso->SetProgressoTotal(passo);
    return !FCancelado;
}

TnDocumentoRelatorio TKalvoRRReciboDuplicata::Gerar()
{
    // Clears the mark of an earlier run; without it a report cancelled once would stop at its next
    // step.
    FCancelado = false;
    // The selection owns the dataset that Montar walks, so it must live until the layout is done.
    std::unique_ptr<TKalvoDPGerarReciboDuplicata> selecao =
        CriarDMNovoAs<TKalvoDPGerarReciboDuplicata>(L("TKalvoDPGerarReciboDuplicata"));
    selecao->Configurar();
    // The selection takes its parameters as text: a date travels as "2024-03-01", whatever the
    // display format, and the others as their own string.
    for (const char *alias : {"pDataInicial", "pDataFinal", "pCodigoEscrit", "pNumeroDcto"}) {
        const QVariant v = Parametro(L(alias));
        selecao->Param(L(alias)).SetAsString(v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                            : v.toString());
    }
    selecao->SetRelatorio(this);
    selecao->ExecutarExterno();
    // A cancel asked for while the selection ran is noticed here, before Montar lays anything out.
    // Step 4 ignores the answer, because the document is complete by then.
    if (!Passo(3))
        Abort();
    TnDocumentoRelatorio doc = Montar(selecao->nSQLReciboDuplicata());
    Passo(4);
    if (FProgresso)
        FProgresso->Esconder();
    return doc;
}

int TKalvoRRReciboDuplicata::Visualizar(const QString &pdf)
{
    const TnDocumentoRelatorio doc = Gerar();
    // Montar writes this mark once in each receipt's heading, so counting it counts the receipts.
    // Changing the heading's class there means changing it here too.
    const int recibos = int(doc.Html().count(L("class='recibo'")));
    if (!TnRelatorios::Instance().Mostrar(doc, Parametros(), Nome()) && !pdf.isEmpty())
        doc.SalvarPDF(pdf);
    return recibos;
}

TnDocumentoRelatorio TKalvoRRReciboDuplicata::Montar(TnClientDataSet &ds) const
{
    const QString f = L("dd/MM/yyyy");
    const auto campo = [&](const char *c) { return ds.FindField(L(c)); };
    // Gives an empty text for a missing column as well as for a null one, so optional columns need
    // no test of their own.
    const auto texto = [&](const char *c) {
        const TnField *x = campo(c);
        return x && !x->IsNull() ? x->AsString().trimmed() : QString();
    };
    QString html;
    // No office has been read yet. The office is queried again when the code changes from one row
    // to the next, so rows grouped by office cost one query per office.
    int escritAnterior = -1;
    TnEscritorioRecibo escritorio;
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++n) {
        const int escrit = campo("CODIGOESCRIT")->AsInteger();
        if (escrit != escritAnterior)
            escritorio = LerEscritorio(escrit);
        const QString data = campo("DATARCTOCR")->IsNull() ? QString() : campo("DATARCTOCR")->AsDate().toString(f);
        // Each receipt on its own line of paper: a page break between the framed ones, a rule on continuous paper.
        if (n > 0)
            html += Modelo() == Continuo ? L("<hr/>") : L("<p style='page-break-before: always'></p>");
        // With office 1 the first row passes because 1 differs from -1, and later rows pass
        // because n is above 0. The office in hand must be remembered after this test, not before
        // it.
        if (Modelo() == Logotipo && (n > 0 || escrit != escritAnterior))
            html += Timbre(escritorio);
        escritAnterior = escrit;
        const QString corpo =
            L("<p>Recebemos de <b>%1</b> (código %2) a importância de <b>R$ %3</b>, referente ao documento "
              "<b>%4</b> de valor R$ %5, recebida em %6.</p>")
                .arg(T(texto("RAZAOSOCIALCLIENTE")), T(texto("CODIGOCLIENTE")), Dinheiro(campo("VALORRCTOCR")),
                     T(texto("NUMERODCTOCR")), Dinheiro(campo("VALORCR")), T(data));
        // The border takes %1 in a call of its own; the five amounts then fill %2 to %6 in order.
        const QString valores =
            L("<table border='%1' cellspacing='0' cellpadding='3'><tr><th>Valor Recebido</th><th>Multa</th>"
              "<th>Juro</th><th>Desconto</th><th>Tarifa</th></tr><tr><td align='right'>%2</td><td align='right'>%3</td>"
              "<td align='right'>%4</td><td align='right'>%5</td><td align='right'>%6</td></tr></table>")
                .arg(Modelo() == Continuo ? 0 : 1)
                .arg(Dinheiro(campo("VALORRCTOCR")), Dinheiro(campo("MULTARCTOCR")), Dinheiro(campo("JURORCTOCR")),
                     Dinheiro(campo("DESCONTORCTOCR")), Dinheiro(campo("VALORTARIFA")));
        const QString obs =
            texto("OBSERVRCTO").isEmpty() ? QString() : L("<p>Observação: %1</p>").arg(T(texto("OBSERVRCTO")));
        // The frame for the two page layouts goes around this whole block, so the continuous
        // layout prints the same content without it.
        const QString recibo = L("<h3 class='recibo'>RECIBO</h3>") + corpo + valores + obs + Assinatura(escritorio);
        html += Modelo() == Continuo ? recibo
                                     : L("<table width='100%' border='1' cellspacing='0' cellpadding='8'><tr><td>") +
                                           recibo + L("</td></tr></table>");
    }
    // This sentence has no receipt heading, so Visualizar answers 0 for an empty selection.
    if (n == 0)
        html = L("<p>Nenhum recebimento no período.</p>");
    return TnDocumentoRelatorio(L("Recibo das Contas Recebidas"), html);
}

// The three layouts are registered, not their base, which leaves Modelo pure and cannot be
// created.
KALVO_REGISTER_CLASS(TKalvoRRReciboDuplicataContinuo);
KALVO_REGISTER_CLASS(TKalvoRRReciboDuplicataGrafico);
KALVO_REGISTER_CLASS(TKalvoRRReciboDuplicataLogotipo);
