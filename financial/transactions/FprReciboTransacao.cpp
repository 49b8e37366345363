// The printed receipt of a stored receipt or payment.
#include "financial/transactions/FprReciboTransacao.h"

#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/BoletoFinanceiro.h"
#include "framework/finance/Transacao.h"

#include <QStringList>

namespace
{
// Data passes through Texto() on its way into the HTML, while the tags are joined as they are.
// Give it plain values only; a fragment that already holds tags would have them treated as text.
QString T(const QString &s)
{
    return TnDocumentoRelatorio::Texto(s);
}

// Takes plain text, not markup, because it calls T() itself. Amounts ask for right alignment.
QString Celula(const QString &texto, bool direita = false)
{
    return (direita ? L("<td align=\"right\">") : L("<td>")) + T(texto) + L("</td>");
}
} // namespace

// Builds the receipt from the model in memory; the connection serves only to look up the printed
// data of the office and the people. The origin lines fill the table of what was settled, and the
// destination lines give the total and the list of accounts.
TnDocumentoRelatorio nFprReciboTransacao::Documento(const TTransacao &t)
{
    // Any value other than 1 is printed as a payment. This choice drives the title, the wording
    // and who signs.
    const bool recebimento = t.FinalidadeAcerto == 1;
    TnDocumentoRelatorio doc;
    doc.SetTitulo(recebimento ? L("Recibo de Recebimento") : L("Recibo de Pagamento"));
    const nFprBoleto::TnPessoaImpressa escritorio = nFprBoleto::EscritorioImpresso(nDMConexao(), t.CodigoEscrit);
    // The people of the titles settled, each with its CNPJ/CPF; the transaction's person when no title names one.
    QStringList pessoas;
    // Codes are kept once each, in order of first appearance: titles of persons 12, 40 and 12 give
    // 12, 40.
    QList<int> codigos;
    for (const auto &c : t.Origem)
        if (c->Titulo.FCodigoPessoa > 0 && !codigos.contains(c->Titulo.FCodigoPessoa))
            codigos << c->Titulo.FCodigoPessoa;
    // The transaction's own person is used only when no origin line carries a person code.
    if (codigos.isEmpty() && t.CodigoPessoaFin > 0)
        codigos << t.CodigoPessoaFin;
    for (int codigo : std::as_const(codigos)) {
        const nFprBoleto::TnPessoaImpressa p = nFprBoleto::PessoaImpressa(nDMConexao(), codigo);
        if (!p.Nome.trimmed().isEmpty())
            pessoas << p.Nome.trimmed() + (p.Inscricao.isEmpty() ? QString() : L(" (CNPJ/CPF ") + p.Inscricao + L(")"));
    }
    // Titles without a person code contribute the name they carry, after the people found by code.
    // Names are trimmed before the comparison, so padding does not make the same name appear
    // twice.
    for (const auto &c : t.Origem)
        if (c->Titulo.FCodigoPessoa <= 0 && !c->Titulo.FNomePessoa.trimmed().isEmpty() &&
            !pessoas.contains(c->Titulo.FNomePessoa.trimmed()))
            pessoas << c->Titulo.FNomePessoa.trimmed();
    // The sign is dropped once, after the sum: destinations of -100.00 and -50.00 print as 150.00.
    // Lines of opposite sign therefore offset each other before Abs().
    Decimal total;
    for (const auto &c : t.Destino)
        total += c->ValorReais();
    total = total.Abs();
    QString html = L("<h2 align=\"center\">") + T(doc.Titulo()) + L("</h2>");
    html += L("<p><b>") + T(escritorio.Nome) + L("</b>");
    if (!escritorio.Inscricao.isEmpty())
        html += L(" - CNPJ/CPF ") + T(escritorio.Inscricao);
    html += L("</p>");
    html += L("<p>Transação Nº ") + T(QString::number(t.CodigoTransacao)) + L(" de ") +
            T(t.DataTransacao.toString(L("dd/MM/yyyy"))) + L("</p>");
    // Empty when nobody was found; the sentence then leaves out its "de" or "a", and a payment's
    // signature line has no name under it.
    const QString pessoa = pessoas.isEmpty() ? QString() : pessoas.join(L(", "));
    if (recebimento)
        html += L("<p>Recebemos") + (pessoa.isEmpty() ? QString() : L(" de ") + T(pessoa));
    else
        html += L("<p>Pagamos") + (pessoa.isEmpty() ? QString() : L(" a ") + T(pessoa));
    html += L(" a importância de <b>R$ ") + T(nFormatarNumero(total)) + L("</b>, referente a:</p>");
    html += L("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr><th>Conta</th>"
              "<th>Título</th><th>Valor</th><th>Juros</th><th>Multa</th><th>Desconto</th><th>Total</th></tr>");
    // Lines entered and lines calculated share one table, the entered ones first.
    for (const auto *lista : {&t.Origem, &t.OrigemCalc})
        for (const auto &c : *lista) {
            // The charges of an origin line stand on its own row; their lines on the charge accounts are not
            // listed again.
            if (c->HashOrigem > 0)
                continue;
            // The document follows the code only when filled: code 123 with document 45 reads "123
            // - 45", and without a document just "123". A line that settles no title leaves the
            // cell empty.
            const QString titulo = c->Titulo.TemTitulo() ? c->Titulo.FCodigoTitulo.trimmed() +
                                                               (c->Titulo.FDocumento.trimmed().isEmpty()
                                                                    ? QString()
                                                                    : L(" - ") + c->Titulo.FDocumento.trimmed())
                                                         : QString();
            // A line without an account code gets an empty cell rather than a zero.
            const QString conta =
                c->CodigoConta > 0 ? QString::number(c->CodigoConta) + L(" - ") + c->DescrConta : QString();
            html += L("<tr>") + Celula(conta) + Celula(titulo) + Celula(nFormatarNumero(c->ValorConta), true) +
                    Celula(nFormatarNumero(c->Juro), true) + Celula(nFormatarNumero(c->Multa), true) +
                    Celula(nFormatarNumero(c->Desconto), true) + Celula(nFormatarNumero(c->ValorTotal()), true) +
                    L("</tr>");
        }
    html += L("</table>");
    html += recebimento ? L("<p>Recebido em:</p><ul>") : L("<p>Pago por:</p><ul>");
    // Uses ValorReais() like the total above, but each line drops its own sign here.
    for (const auto &c : t.Destino)
        html += L("<li>") + T(QString::number(c->CodigoConta) + L(" - ") + c->DescrConta) + L(": R$ ") +
                T(nFormatarNumero(c->ValorReais().Abs())) + L("</li>");
    // Whoever got the money signs: the office on a receipt, the people of the titles on a payment.
    html += L("</ul><p>&nbsp;</p><p align=\"center\">______________________________________<br/>") +
            T(recebimento ? escritorio.Nome : pessoa) + L("</p>");
    doc.SetHtml(html);
    return doc;
}

// Reads the payment straight from the database by its four-part key, without the transaction
// model. The columns are then read by position, 0 to 11, so a change to the select list must be
// matched in the indexes below.
TnDocumentoRelatorio nFprReciboTransacao::DocumentoPagamento(int escrit, int codigoPagarCab, int codigoPagar,
                                                             int codigoPagBaixa)
{
    auto q = Nutildb::AbrirSQL(
        L("select B.DATALANCAMENTOBAIXA, B.VALORBAIXA, B.VALORJUROBAIXA, B.VALORMULTABAIXA, B.VALORDESCBAIXA, "
          "B.CODIGOACERTO, B.HISTORICOBAIXA, P.PARCELAPAG, C.PARCELASCAB, C.CODIGOPESSOAFIN, P.DATAVENCIMENTOPAG, "
          "P.DOCUMENTOPAG from "
          "FPRCONTAPAGARBAIXA B join FPRCONTAPAGAR P on P.CODIGOESCRIT = B.CODIGOESCRIT and P.CODIGOPAGARCAB = "
          "B.CODIGOPAGARCAB and P.CODIGOPAGAR = B.CODIGOPAGAR join FPRCONTAPAGARCAB C on C.CODIGOESCRIT = "
          "B.CODIGOESCRIT and C.CODIGOPAGARCAB = B.CODIGOPAGARCAB where B.CODIGOESCRIT = ? and B.CODIGOPAGARCAB = ? "
          "and B.CODIGOPAGAR = ? and B.CODIGOPAGBAIXA = ?"),
        {escrit, codigoPagarCab, codigoPagar, codigoPagBaixa});
    // Checked before any field is read. The joins are inner, so a payment whose instalment or
    // payable header is absent also ends here.
    if (q->Eof())
        throw EnException(L("Pagamento não localizado."));
    // A null amount counts as zero, so a payment without charges still gets a total.
    const auto decimal = [&](int i) {
        const QVariant v = q->Fields(i)->Value();
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, q->Fields(i)->FieldName());
    };
    // A null code becomes 0, which the later test on the transaction number treats as absent.
    const auto inteiro = [&](int i) { return nValor::IsNull(q->Fields(i)->Value()) ? 0 : q->Fields(i)->AsInteger(); };
    const QDate data = nValor::AsDate(q->Fields(0)->Value(), L("DATALANCAMENTOBAIXA"));
    const Decimal valor = decimal(1), juro = decimal(2), multa = decimal(3), desconto = decimal(4);
    // Charges add and the discount subtracts: 500.00 with 12.50 interest, 10.00 fine and 2.50
    // discount gives 520.00.
    const Decimal total = valor + juro + multa - desconto;
    nFprBoleto::TnPessoaImpressa escritorio = nFprBoleto::EscritorioImpresso(nDMConexao(), escrit);
    // The office's name is printed twice, in the heading and in the sentence, so a blank one is
    // replaced by the name in the ESCRITORIO table.
    if (escritorio.Nome.trimmed().isEmpty())
        escritorio.Nome =
            nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("NOMEESCRIT"), L("CODIGOESCRIT = ?"), {escrit})
                .toString()
                .trimmed();
    const nFprBoleto::TnPessoaImpressa fornecedor = nFprBoleto::PessoaImpressa(nDMConexao(), inteiro(9));
    TnDocumentoRelatorio doc;
    doc.SetTitulo(L("Recibo de Pagamento"));
    QString html = L("<h2 align=\"center\">") + T(doc.Titulo()) + L("</h2>");
    html += L("<p><b>") + T(escritorio.Nome) + L("</b>");
    if (!escritorio.Inscricao.isEmpty())
        html += L(" - CNPJ/CPF ") + T(escritorio.Inscricao);
    html += L("</p><p>Recebi(emos) de <b>") + T(escritorio.Nome) + L("</b> a importância de <b>R$ ") +
            T(nFormatarNumero(total)) + L("</b>, referente ao pagamento abaixo:</p>");
    // Opens the table and its first row, so the header cells must come right after it. Both tables
    // below start with it and close the row and the table themselves.
    const QString tabela = L("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    // May be null, in which case its cell is left empty. In the same row, instalment 3 of 12 reads
    // "3/12".
    const QVariant vencto = q->Fields(10)->Value();
    // The instalment's document (the supplier's invoice) names what was paid.
    html +=
        tabela +
        L("<th>Conta a Pagar</th><th>Parcela</th><th>Vencimento</th><th>Pagamento</th><th>Documento</th></tr><tr>") +
        Celula(QString::number(codigoPagarCab)) + Celula(L("%1/%2").arg(inteiro(7)).arg(inteiro(8))) +
        Celula(nValor::IsNull(vencto) ? QString()
                                      : nValor::AsDate(vencto, L("DATAVENCIMENTOPAG")).toString(L("dd/MM/yyyy"))) +
        Celula(data.toString(L("dd/MM/yyyy"))) + Celula(q->Fields(11)->AsString().trimmed()) +
        L("</tr></table><p></p>");
    html += tabela + L("<th>Valor</th><th>Juros</th><th>Multa</th><th>Desconto</th><th>Total</th></tr><tr>") +
            Celula(nFormatarNumero(valor), true) + Celula(nFormatarNumero(juro), true) +
            Celula(nFormatarNumero(multa), true) + Celula(nFormatarNumero(desconto), true) +
            Celula(nFormatarNumero(total), true) + L("</tr></table>");
    // The number is printed only when the payment is tied to a transaction.
    if (inteiro(5) > 0)
        html += L("<p>Transação Nº ") + T(QString::number(inteiro(5))) + L("</p>");
    if (!q->Fields(6)->AsString().trimmed().isEmpty())
        html += L("<p>") + T(q->Fields(6)->AsString().trimmed()) + L("</p>");
    // The wording here is that of the one who received the money, so the supplier signs, with the
    // CNPJ/CPF below the name when there is one.
    html += L("<p>&nbsp;</p><p align=\"center\">______________________________________<br/>") + T(fornecedor.Nome);
    if (!fornecedor.Inscricao.isEmpty())
        html += L("<br/>CNPJ/CPF ") + T(fornecedor.Inscricao);
    html += L("</p>");
    doc.SetHtml(html);
    return doc;
}
