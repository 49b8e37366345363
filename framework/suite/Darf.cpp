// DARF slips: bar code, digitable line, PDF and printed slips, and the debits of the offices' invoices.
#include "framework/suite/Darf.h"

#include "framework/collection/Boleto.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/reports/DocumentoRelatorio.h"

#include <QDir>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <atomic>

namespace NDarf
{

namespace
{
// One value for the whole process, shared by all TnSicalc objects; atomic, so threads may read and
// set it without a lock.
std::atomic<int> gIndiceTempo{1};

QString Digitos(const QString &t)
{
    // Keeps the digits only, so an inscription typed with dots, slash and hyphen compares and
    // prints like a bare one.
    QString r;
    for (const QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}
QString Moeda(const Decimal &v)
{
    return nFormatarNumero(v, 2);
}
} // namespace

QString CodigoBarras(const TnDadosSicalc &d)
{
    // Every check runs before the code is put together, and each refusal is an EnException.
    // AddDebito relies on this and calls the function just to validate a slip.
    const QString inscricao = Digitos(d.InscricaoFederal);
    if (inscricao.size() != 11 && inscricao.size() != 14)
        throw EnException(L("Inscrição federal %1 inválida: informe o CPF ou o CNPJ.").arg(d.InscricaoFederal));
    if (d.CodigoReceita <= 0 || d.CodigoReceita > 9999)
        throw EnException(L("Código da receita %1 inválido.").arg(d.CodigoReceita));
    if (!d.Vencimento.isValid())
        throw EnException(L("Data de vencimento não informada."));
    // Rounded before the sign test, so a total of 0.004 becomes 0.00 and is refused.
    const Decimal total = d.Total().Round(2);
    if (total.Sign() <= 0)
        throw EnException(L("Valor total do DARF deve ser maior que zero."));
    // The bar code carries the amount in cents without a separator: 1234.56 gives "123456", padded
    // below to "00000123456". Eleven digits allow at most 999,999,999.99.
    const QString centavos = (total * Decimal(100)).Round(0).ToString(0);
    if (centavos.size() > 11)
        throw EnException(L("Valor total %1 não cabe no código de barras.").arg(Moeda(total)));
    // Each field has a fixed width: 3 for the prefix, 11 for the cents, then the agency constant,
    // 4 for the revenue code, 14 for the inscription, 6 for the date and 1 for the period. The
    // agency must have 4 digits for these to make 43. A CPF gains three zeros on the left, and
    // qBound keeps the period to one digit.
    const QString corpo = L("856") + L("%1").arg(centavos, 11, u'0') + QLatin1String(kOrgaoReceitaFederal) +
                          QString::number(d.CodigoReceita).rightJustified(4, u'0') +
                          inscricao.rightJustified(14, u'0') + d.Vencimento.toString(L("yyMMdd")) +
                          QString::number(qBound(0, d.PeriodoDCTF, 9));
    // The general check digit (modulo 10) goes into the fourth position.
    const int dv = Ncobranca::Modulo10(corpo);
    // The digit is calculated over the 43 digits without itself; inserting it brings the code to
    // the 44 that LinhaDigitavel demands.
    return corpo.left(3) + QString::number(dv) + corpo.mid(3);
}

QString LinhaDigitavel(const QString &codigo)
{
    if (codigo.size() != 44)
        throw EnException(L("Código de barras de %1 dígitos; são 44.").arg(codigo.size()));
    // The 44 digits are cut into four blocks of 11, each followed by a hyphen and its own modulo
    // 10 digit, which lets a typing error be traced to one block. The result has 55 characters
    // with the spaces between blocks.
    QStringList blocos;
    for (int i = 0; i < 4; ++i) {
        const QString b = codigo.mid(i * 11, 11);
        blocos << b + u'-' + QString::number(Ncobranca::Modulo10(b));
    }
    return blocos.join(u' ');
}

void TnSicalc::AlterarIndiceTempo(int indice)
{
    // Out-of-range values are clamped, not refused: 0 is stored as 1 and 50 as 10.
    gIndiceTempo = qBound(1, indice, 10);
}
int TnSicalc::IndiceTempo()
{
    return gIndiceTempo;
}

void TnSicalc::AddDebito(const TnDadosSicalc &d)
{
    // The returned code is discarded; what counts is the exception, which leaves the list
    // unchanged. With FValidar off, a bad slip is refused only when Html makes its bar code.
    if (FValidar)
        CodigoBarras(d); // refuses a slip whose bar code cannot be made
    FDebitos.append(d);
}

QString TnSicalc::Html(const QList<TnDadosSicalc> &debitos) const
{
    using T = TnDocumentoRelatorio;
    // Makes one page per debit. The images are only named here, "barras0", "barras1" and so on by
    // position; the caller must add a bar code under each of those names from the same list in the
    // same order.
    QString h;
    for (qsizetype i = 0; i < debitos.size(); ++i) {
        const TnDadosSicalc &d = debitos[i];
        const QString codigo = CodigoBarras(d);
        const auto linha = [](const QString &box, const QString &valor) {
            return L("<tr><td width=\"55%\">%1</td><td align=\"right\"><b>%2</b></td></tr>")
                .arg(T::Texto(box), T::Texto(valor));
        };
        // The break goes before each slip except the first, so the document does not open with a
        // blank page.
        if (i > 0)
            h += L("<p style=\"page-break-before: always\"></p>");
        h += L("<h2>DARF - Documento de Arrecadação de Receitas Federais</h2>");
        h += L("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
        h += linha(L("01 Nome / Telefone"), d.Nome + (d.Telefone.isEmpty() ? QString() : L(" / ") + d.Telefone));
        h += linha(L("02 Período de Apuração"), d.PeriodoApuracao.toString(L("dd/MM/yyyy")));
        h += linha(L("03 Número do CPF ou CNPJ"), d.InscricaoFederal);
        h += linha(L("04 Código da Receita"), QString::number(d.CodigoReceita).rightJustified(4, u'0'));
        h += linha(L("05 Número de Referência"), d.Referencia);
        h += linha(L("06 Data de Vencimento"), d.Vencimento.toString(L("dd/MM/yyyy")));
        h += linha(L("07 Valor do Principal"), Moeda(d.Principal));
        h += linha(L("08 Valor da Multa"), Moeda(d.Multa));
        h += linha(L("09 Valor dos Juros e/ou Encargos"), Moeda(d.Juros));
        h += linha(L("10 Valor Total"), Moeda(d.Total()));
        h += L("</table>");
        if (!d.OBS.isEmpty())
            h += L("<p>%1</p>").arg(T::Texto(d.OBS));
        h += L("<p><b>%1</b></p>").arg(T::Texto(LinhaDigitavel(codigo)));
        h += L("<p><img src=\"barras%1\" width=\"600\" height=\"70\"></p>").arg(i);
    }
    return h;
}

void TnSicalc::AcumulouQuebraCNPJ(const QString &texto, int sequencia)
{
    // With PDF output off the debits stay in the list, where Emitir finds them.
    if (!FPdf || FDebitos.isEmpty())
        return;
    // Takes the debits and empties the list in one step, so the next group starts with its own
    // debits only.
    const QList<TnDadosSicalc> debitos = std::exchange(FDebitos, {});
    TnDocumentoRelatorio doc(L("DARF") + (texto.isEmpty() ? QString() : L(" ") + texto), Html(debitos));
    for (qsizetype i = 0; i < debitos.size(); ++i)
        doc.AdicionarCodigoBarras(L("barras%1").arg(i), Ncobranca::BarrasInterleaved2de5(CodigoBarras(debitos[i])));
    // The file is named after the first debit of the group, so the caller is expected to group
    // debits by inscription; `sequencia` tells apart files that share inscription, revenue code
    // and month.
    const TnDadosSicalc &d = debitos.first();
    QDir().mkpath(FPasta);
    const QString arquivo = QDir(FPasta).filePath(L("DARF_%1_%2_%3_%4.pdf")
                                                      .arg(Digitos(d.InscricaoFederal))
                                                      .arg(d.CodigoReceita, 4, 10, QChar(u'0'))
                                                      .arg(d.PeriodoApuracao.toString(L("yyyyMM")))
                                                      .arg(sequencia));
    doc.SalvarPDF(arquivo);
    // Listed only after SalvarPDF has returned, so a file that could not be written does not
    // appear in FArquivos.
    FArquivos << arquivo;
}

void TnSicalc::Emitir(const QString &impressora)
{
    if (FDebitos.isEmpty())
        return;
    // All pending debits go into one print job, one page each, and the list is left empty.
    const QList<TnDadosSicalc> debitos = std::exchange(FDebitos, {});
    TnDocumentoRelatorio doc(L("DARF"), Html(debitos));
    for (qsizetype i = 0; i < debitos.size(); ++i)
        doc.AdicionarCodigoBarras(L("barras%1").arg(i), Ncobranca::BarrasInterleaved2de5(CodigoBarras(debitos[i])));
    // The chosen printer is addressed directly: the user's default printer is never changed.
    QPrinter p(QPrinter::HighResolution);
    // With an empty name QPrinter stays on the system's default printer.
    if (!impressora.isEmpty())
        p.setPrinterName(impressora);
    if (!p.isValid())
        throw EnException(L("Impressora %1 não disponível.").arg(impressora));
    QTextDocument t;
    doc.Preparar(t);
    t.print(&p);
}

// ---- Sources -----------------------------------------------------------------------------------------------------

TnOrigemDarf::TnOrigemDarf(int, TnpqPowerParam &painel, bool pisCofinsCsll)
    : FPainel(painel), FPisCofinsCsll(pisCofinsCsll)
{
}

void TnOrigemDarf::Executar()
{
    // Each run starts afresh, so running again with other parameters does not add to the earlier
    // lines.
    FLinhas.clear();
    // The result is read by position below, so the column order matters: 0 office, 1 client, 2
    // name, 3 inscription, 4 issue date, 5 number, 6 series, 7 amount, 8 tax variation, 9 contact.
    // The same amount expression fills %1 and %2, which leaves out invoices with nothing withheld;
    // cancelled ones are left out too.
    QString sql = L("select SN.CODIGOESCRIT, SN.CODIGOCLIENTE, PF.NOME, PF.INSCFEDERAL, SN.DATAEMISSAONS, SN.NUMERONS, "
                    "SN.SERIENS, %1, (select min(I.VARIACAOIMPOSTO) from SERVICONOTAIMPOSTO I where I.CODIGOESCRIT = "
                    "SN.CODIGOESCRIT and I.SERIENS = SN.SERIENS and I.NUMERONS = SN.NUMERONS and I.CODIGOIMPOSTO = ?), "
                    "(select min(C.VALOR) from PESSOACONTATO C where C.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and "
                    "C.TIPOCONTATO between 0 and 5) from SERVICONOTA SN join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN "
                    "= SN.CODIGOCLIENTE where SN.DATAEMISSAONS between ? and ? and (SN.CANCELADANS is null or "
                    "SN.CANCELADANS <> '1') and %2 > 0")
                      .arg(FPisCofinsCsll ? L("coalesce(SN.VALORPIS, 0) + coalesce(SN.VALORCOFINS, 0) + "
                                              "coalesce(SN.VALORCSLL, 0)")
                                          : L("coalesce(SN.VALORIRRF, 0)"),
                           FPisCofinsCsll ? L("coalesce(SN.VALORPIS, 0) + coalesce(SN.VALORCOFINS, 0) + "
                                              "coalesce(SN.VALORCSLL, 0)")
                                          : L("coalesce(SN.VALORIRRF, 0)"));
    // The code serves twice: as the tax whose variation the subquery looks up and as the revenue
    // code of each line.
    const int receita = FPisCofinsCsll ? 5952 : 1708;
    // The order follows the question marks in the text: the tax code comes first because its
    // subquery stands in the select list, before the dates of the where clause.
    QVariantList par{receita, FPainel.Param(L("pDataInicial")).GetAsDate(), FPainel.Param(L("pDataFinal")).GetAsDate()};
    // Each filled-in filter adds its condition and its values together, which keeps the values in
    // step with the question marks. An empty filter adds nothing and so means all.
    for (const auto &[alias, coluna] :
         {std::pair{"pCodigoEscrit", "SN.CODIGOESCRIT"}, std::pair{"pCodigoCliente", "SN.CODIGOCLIENTE"}}) {
        const QString t = FPainel.Param(L(alias)).GetAsString().trimmed();
        if (t.isEmpty())
            continue;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), t);
        sql += L(" and ") + c.sql;
        par += c.params;
    }
    // An empty or non-numeric order counts as 1, and any number other than 2 or 3 also sorts by
    // client code.
    const int ordem = Nutil::VarToIntDef(FPainel.Param(L("pOrdem")).GetAsString(), 1);
    sql += ordem == 2   ? L(" order by SN.CODIGOESCRIT, PF.NOME, SN.DATAEMISSAONS, SN.NUMERONS")
           : ordem == 3 ? L(" order by SN.CODIGOESCRIT, PF.INSCFEDERAL, SN.DATAEMISSAONS, SN.NUMERONS")
                        : L(" order by SN.CODIGOESCRIT, SN.CODIGOCLIENTE, SN.DATAEMISSAONS, SN.NUMERONS");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, par);
    // One debit per office, client, month and tax variation; notes list the invoices.
    QMap<QString, int> indice;
    for (r->First(); !r->Eof(); r->Next()) {
        const QDate emissao = r->Fields(4)->AsDate();
        // The last day of the issue month stands for the whole month, both in the key and as the
        // period of the line.
        const QDate fimMes(emissao.year(), emissao.month(), emissao.daysInMonth());
        const int variacao = r->Fields(8)->IsNull() ? 1 : r->Fields(8)->AsInteger();
        // For example, office 1, client 20, an invoice of 05/03/2026 and variation 1 give
        // "1|20|2026-03-31|1"; another of 28/03/2026 gets the same key and joins that line.
        const QString chave = L("%1|%2|%3|%4")
                                  .arg(r->Fields(0)->AsInteger())
                                  .arg(r->Fields(1)->AsInteger())
                                  .arg(fimMes.toString(Qt::ISODate))
                                  .arg(variacao);
        auto it = indice.constFind(chave);
        if (it == indice.constEnd()) {
            TnLinhaDarf l;
            l.CODIGOESCRIT = r->Fields(0)->AsInteger();
            l.CODIGOCLIENTE = r->Fields(1)->AsInteger();
            l.VALOR1NOME = r->Fields(2)->AsString();
            l.VALOR1TELEFONE = r->Fields(9)->AsString();
            l.VALOR2 = fimMes;
            l.VALOR3 = r->Fields(3)->AsString();
            l.VALOR4 = receita;
            l.VARIACAOIMPOSTO = variacao;
            // Due on the 20th of the month after issue; starting from day 20, addMonths never has
            // to shorten the date. An invoice of 31/12/2026 falls due on 20/01/2027.
            l.DATAVENCIMENTO = QDate(emissao.year(), emissao.month(), 20).addMonths(1);
            // The issue date is that of the group's first invoice in the query's order; later ones
            // do not change it.
            l.DATAEMISSAO = emissao;
            l.TEXTOCOMPL1 = L("Notas fiscais:");
            FLinhas.append(l);
            it = indice.insert(chave, int(FLinhas.size()) - 1);
        }
        // The reference is taken after the append above, which may have moved the elements.
        TnLinhaDarf &l = FLinhas[*it];
        l.VALOR7 = l.VALOR7 + r->Fields(7)->AsDecimal();
        // Adds the invoice as series and number, so the text grows to something like "Notas
        // fiscais: A-10 A-11".
        l.TEXTOCOMPL1 += L(" ") + r->Fields(6)->AsString().trimmed() + u'-' + r->Fields(5)->AsString();
    }
}

} // namespace NDarf

#include <QPrinterInfo>

namespace NDarf
{

QStringList Impressoras()
{
    return QPrinterInfo::availablePrinterNames();
}

QString ValoresImpressoras(const QStringList &impressoras)
{
    QString r;
    for (qsizetype i = 0; i < impressoras.size(); ++i) {
        // The trimmed, upper-case copy is only for the comparison; the list shows the name as the
        // system gives it.
        const QString n = impressoras[i].trimmed().toUpper();
        if (n.contains(QLatin1String("PDFCREATOR")) || n.contains(QLatin1String("BIO PDF")))
            continue;
        // The number is the position in the full list, counting skipped printers, so it can index
        // the list passed in: printers A, a skipped one and C give "A=0;C=2;".
        r += impressoras[i] + u'=' + QString::number(i) + u';';
    }
    return r;
}

} // namespace NDarf
