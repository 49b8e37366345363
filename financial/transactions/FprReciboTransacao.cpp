// The printed receipt of a stored receipt or payment.
#include "financial/transactions/FprReciboTransacao.h"

#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/finance/BoletoFinanceiro.h"
#include "framework/finance/Transacao.h"

#include <QStringList>

namespace
{
QString T(const QString &s)
{
    return TnDocumentoRelatorio::Texto(s);
}

QString Celula(const QString &texto, bool direita = false)
{
    return (direita ? L("<td align=\"right\">") : L("<td>")) + T(texto) + L("</td>");
}
} // namespace

TnDocumentoRelatorio nFprReciboTransacao::Documento(const TTransacao &t)
{
    const bool recebimento = t.FinalidadeAcerto == 1;
    TnDocumentoRelatorio doc;
    doc.SetTitulo(recebimento ? L("Recibo de Recebimento") : L("Recibo de Pagamento"));
    const nFprBoleto::TnPessoaImpressa escritorio = nFprBoleto::EscritorioImpresso(nDMConexao(), t.CodigoEscrit);
    QStringList pessoas;
    for (const auto &c : t.Origem)
        if (!c->Titulo.FNomePessoa.trimmed().isEmpty() && !pessoas.contains(c->Titulo.FNomePessoa.trimmed()))
            pessoas << c->Titulo.FNomePessoa.trimmed();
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
    const QString pessoa = pessoas.isEmpty() ? QString() : pessoas.join(L(", "));
    if (recebimento)
        html += L("<p>Recebemos") + (pessoa.isEmpty() ? QString() : L(" de ") + T(pessoa));
    else
        html += L("<p>Pagamos") + (pessoa.isEmpty() ? QString() : L(" a ") + T(pessoa));
    html += L(" a importância de <b>R$ ") + T(nFormatarNumero(total)) + L("</b>, referente a:</p>");
    html += L("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr><th>Conta</th>"
              "<th>Título</th><th>Valor</th><th>Juros</th><th>Multa</th><th>Desconto</th><th>Total</th></tr>");
    for (const auto *lista : {&t.Origem, &t.OrigemCalc})
        for (const auto &c : *lista) {
            // The charges of an origin line stand on its own row; their lines on the charge accounts are not
            // listed again.
            if (c->HashOrigem > 0)
                continue;
            const QString titulo = c->Titulo.TemTitulo() ? c->Titulo.FCodigoTitulo.trimmed() +
                                                               (c->Titulo.FDocumento.trimmed().isEmpty()
                                                                    ? QString()
                                                                    : L(" - ") + c->Titulo.FDocumento.trimmed())
                                                         : QString();
            const QString conta =
                c->CodigoConta > 0 ? QString::number(c->CodigoConta) + L(" - ") + c->DescrConta : QString();
            html += L("<tr>") + Celula(conta) + Celula(titulo) + Celula(nFormatarNumero(c->ValorConta), true) +
                    Celula(nFormatarNumero(c->Juro), true) + Celula(nFormatarNumero(c->Multa), true) +
                    Celula(nFormatarNumero(c->Desconto), true) + Celula(nFormatarNumero(c->ValorTotal()), true) +
                    L("</tr>");
        }
    html += L("</table>");
    html += recebimento ? L("<p>Recebido em:</p><ul>") : L("<p>Pago por:</p><ul>");
    for (const auto &c : t.Destino)
        html += L("<li>") + T(QString::number(c->CodigoConta) + L(" - ") + c->DescrConta) + L(": R$ ") +
                T(nFormatarNumero(c->ValorReais().Abs())) + L("</li>");
    html += L("</ul><p>&nbsp;</p><p align=\"center\">______________________________________<br/>") +
            T(recebimento ? escritorio.Nome : pessoa) + L("</p>");
    doc.SetHtml(html);
    return doc;
}
