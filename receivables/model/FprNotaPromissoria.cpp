// Promissory notes laid out for printing.
#include "receivables/model/FprNotaPromissoria.h"

#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/BoletoFinanceiro.h"

#include <QStringList>

namespace
{
QString T(const QString &s)
{
    return TnDocumentoRelatorio::Texto(s);
}

QString Pessoa(const nFprBoleto::TnPessoaImpressa &p)
{
    QString linha = T(p.Nome);
    if (!p.Inscricao.isEmpty())
        linha += L(" - CPF/CNPJ ") + T(p.Inscricao);
    QStringList endereco;
    for (const QString &parte : {p.Endereco, p.Cep, p.Municipio})
        if (!parte.isEmpty())
            endereco << T(parte);
    if (!endereco.isEmpty())
        linha += L("<br/>") + endereco.join(L(" - "));
    return linha;
}
} // namespace

TnDocumentoRelatorio nFprNotaPromissoria::Documento(TnDMConexao &con, int escrit, int cab)
{
    TnDocumentoRelatorio doc;
    doc.SetTitulo(L("Nota Promissória"));
    const Nutildb::TnSQLResult notas = Nutildb::AbrirSQL(
        L("select N.NUMERONOTAPROMISSORIA, N.VALORPROMISSORIA, N.DATAEMISSAO, N.DATAVENCIMENTO, N.CODIGOPESSOAFIN, "
          "N.CODIGONOTAPROMISSORIA from FPRCONTARECEBER R join NOTAPROMISSORIA N on N.CODIGOESCRIT = R.CODIGOESCRIT "
          "and N.CODIGONOTAPROMISSORIA = R.CODIGONOTAPROMISSORIA where R.CODIGOESCRIT = ? and R.CODIGORECEBERCAB = ? "
          "order by N.NUMERONOTAPROMISSORIA, N.CODIGONOTAPROMISSORIA"),
        {escrit, cab}, &con);
    if (notas->IsEmpty())
        return doc;
    const nFprBoleto::TnPessoaImpressa credor = nFprBoleto::EscritorioImpresso(con, escrit);
    QStringList avalistas;
    const Nutildb::TnSQLResult fiadores =
        Nutildb::AbrirSQL(L("select CODIGOPESSOAFIN from FPRCONTARECEBERFIADOR where CODIGOESCRIT = ? and "
                            "CODIGORECEBERCAB = ? order by CODIGOPESSOAFIN"),
                          {escrit, cab}, &con);
    for (fiadores->First(); !fiadores->Eof(); fiadores->Next())
        avalistas << Pessoa(nFprBoleto::PessoaImpressa(con, fiadores->Fields(0)->AsInteger()));
    const int total = notas->RecordCount();
    QString html;
    for (notas->First(); !notas->Eof(); notas->Next()) {
        const auto f = [&](const char *c) { return notas->FieldByName(L(c)); };
        const auto data = [&](const char *c) { return f(c)->AsDate().toString(L("dd/MM/yyyy")); };
        const QString valor = L("R$ ") + nFormatarNumero(f("VALORPROMISSORIA")->AsDecimal());
        const nFprBoleto::TnPessoaImpressa emitente =
            nFprBoleto::PessoaImpressa(con, f("CODIGOPESSOAFIN")->AsInteger());
        html += L("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"6\"%1>")
                    .arg(notas->RecNo() < total ? L(" style=\"page-break-after: always\"") : QString());
        html += L("<tr><td><b>NOTA PROMISSÓRIA Nº %1/%2</b></td><td align=\"right\">Vencimento: <b>%3</b></td>"
                  "<td align=\"right\"><b>%4</b></td></tr>")
                    .arg(f("NUMERONOTAPROMISSORIA")->AsInteger())
                    .arg(total)
                    .arg(T(data("DATAVENCIMENTO")), T(valor));
        html += L("<tr><td colspan=\"3\">No dia %1 pagarei por esta única via de NOTA PROMISSÓRIA a %2, ou à sua "
                  "ordem, a quantia de <b>%3</b> em moeda corrente deste país.</td></tr>")
                    .arg(T(data("DATAVENCIMENTO")), Pessoa(credor), T(valor));
        html += L("<tr><td colspan=\"2\"><span style=\"font-size:7pt\">Emitente</span><br/>%1</td>"
                  "<td><span style=\"font-size:7pt\">Data de Emissão</span><br/>%2</td></tr>")
                    .arg(Pessoa(emitente), T(data("DATAEMISSAO")));
        html += L("<tr><td colspan=\"3\" style=\"padding-top: 30px\"><span style=\"font-size:7pt\">Assinatura do "
                  "Emitente</span></td></tr>");
        for (const QString &a : std::as_const(avalistas))
            html += L("<tr><td colspan=\"3\" style=\"padding-top: 24px\"><span style=\"font-size:7pt\">Avalista"
                      "</span><br/>%1</td></tr>")
                        .arg(a);
        html += L("</table>");
    }
    doc.SetHtml(html);
    return doc;
}
