// DARF emission: the debits of the month's invoices grouped by office, the marking rules, PDF slips whose bar code
// (read back with zbarimg) and digitable line match a computation made here from the collection layout, a
// refused slip reported while the others are written, and the printers offered.
#include "billing/integration/KalvoDPEmitirDarfCodigoBarras.h"
#include "billing/integration/tests/ExportFinFiscalApoio.h"

#include <QProcess>

using namespace KalvoExportFiscalTeste;

// Readable texts in failure messages.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// The collection layout's modulo 10, written out again: weights 2, 1, 2, 1 from the right, digits of products
// summed.
int M10(const QString &d)
{
    // The weight starts at 2 on the last digit, and a two-digit product counts as the sum of its
    // digits: 8 times 2 is 16, which adds 1 + 6 = 7. The text must hold digits alone, since
    // digitValue() gives -1 for anything else.
    int soma = 0, peso = 2;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        const int p = d[i].digitValue() * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    // The outer modulo turns 10 into 0 when the sum is a multiple of ten: "123" gives 6 + 2 + 2 =
    // 10, so its check digit is 0.
    return (10 - soma % 10) % 10;
}

QString CodigoEsperado(const char *centavos, const char *receita, const char *inscricao, const char *vencimento)
{
    // The widths are 3 + 11 + 4 + 4 + 14 + 6 + 1 = 43 digits. Padding adds zeros on the left but
    // cuts nothing, so receita and vencimento have to arrive with exactly 4 and 6 digits. The last
    // digit is fixed at 0; the slip that needs a 1 there builds its own body.
    const QString corpo = S("856") + S(centavos).rightJustified(11, u'0') + S("0064") + S(receita) +
                          S(inscricao).rightJustified(14, u'0') + S(vencimento) + S("0");
    // The check digit is computed over the 43 digits without itself, then inserted in fourth
    // place, which makes 44.
    return corpo.left(3) + QString::number(M10(corpo)) + corpo.mid(3);
}

// Draws the PDF's pages as PNG files beside it and decodes them one by one, giving one entry per
// page. An empty list means the drawing failed or took over a minute; a page without a readable
// code gives an empty text, so both fail a comparison with the expected code.
QStringList LerBarras(const QString &pdf)
{
    const QString prefixo = pdf + S(".pagina");
    QProcess desenho;
    desenho.start(S("pdftoppm"), {S("-r"), S("300"), S("-png"), pdf, prefixo});
    if (!desenho.waitForFinished(60000) || desenho.exitCode() != 0)
        return {};
    QStringList codigos;
    for (const QString &pagina : QDir(QFileInfo(pdf).path()).entryList({QFileInfo(prefixo).fileName() + S("*.png")})) {
        QProcess leitor;
        // All symbologies are turned off before interleaved 2 of 5 is turned on, so no other kind
        // of code can be read by mistake; --raw leaves out the symbology's name before the digits.
        leitor.start(S("zbarimg"), {S("--quiet"), S("--raw"), S("-Sdisable"), S("-Si25.enable"),
                                    QFileInfo(pdf).path() + u'/' + pagina});
        leitor.waitForFinished(60000);
        codigos << QString::fromLatin1(leitor.readAllStandardOutput()).trimmed();
    }
    return codigos;
}

// The process's commands, called by name as the window's buttons and keys call them.
void Chamar(QObject &p, const char *metodo, int linha = -1)
{
    // A negative row means a command without arguments. invokeMethod finds the method by name at
    // run time and returns false when there is none with that signature, so a renamed command
    // fails here and not at compile time.
    const bool ok =
        linha < 0 ? QMetaObject::invokeMethod(&p, metodo) : QMetaObject::invokeMethod(&p, metodo, Q_ARG(int, linha));
    ASSERT_TRUE(ok) << metodo;
}

QString Texto(const QString &pdf)
{
    QProcess p;
    p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(KalvoDarf, PdfWritersAreNotOfferedAndTheOthersKeepTheirSystemIndex)
{
    // The number after "=" is the position in the list received, not in the one offered: Canon
    // stays 3 although it comes second. The PDF writers are recognised whatever the case and the
    // spaces around the name.
    EXPECT_EQ(NDarf::ValoresImpressoras({S("HP Sala"), S("PDFCreator"), S(" bio pdf "), S("Canon")}),
              S("HP Sala=0;Canon=3;"));
}

TEST(KalvoDarf, BarCodeAndDigitableLineFollowTheCollectionLayout)
{
    NDarf::TnDadosSicalc d;
    d.InscricaoFederal = S("12.345.678/0001-90");
    d.CodigoReceita = 1708;
    d.Vencimento = QDate(2024, 4, 20);
    // The code carries the sum of the amounts in cents: 1234.50 + 0.25 = 1234.75, hence 123475
    // below.
    d.Principal = Decimal::Parse(u"1234.5");
    d.Multa = Decimal::Parse(u"0.25");
    const QString codigo = NDarf::CodigoBarras(d);
    EXPECT_EQ(codigo, CodigoEsperado("123475", "1708", "12345678000190", "240420"));
    QStringList blocos;
    // The 44 digits are cut into four blocks of 11, and each block gets a check digit of its own,
    // apart from the general one in fourth place.
    for (int i = 0; i < 4; ++i)
        blocos << codigo.mid(i * 11, 11) + u'-' + QString::number(M10(codigo.mid(i * 11, 11)));
    EXPECT_EQ(NDarf::LinhaDigitavel(codigo), blocos.join(u' '));
    // Slips that cannot be collected are refused.
    NDarf::TnDadosSicalc semInscricao = d, semValor = d;
    semInscricao.InscricaoFederal = S("123");
    // Both amounts are cleared because the fine alone would still leave 0.25 to collect.
    semValor.Principal = Decimal();
    semValor.Multa = Decimal();
    EXPECT_THROW(NDarf::CodigoBarras(semInscricao), EnException);
    EXPECT_THROW(NDarf::CodigoBarras(semValor), EnException);
}

class DbKalvoEmitirDarfTest : public DbExportFiscalBase
{
  protected:
    void SetUp() override
    {
        DbExportFiscalBase::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so without
        // this test the inserts would run with no database prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // 1708 is registered with variation 5 and not with variation 1, so the debits listed as
        // 1708/1 have no description. The period kind of 1708/5 is the 1 that ends the bar code of
        // its slip.
        Exec("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, PERIODOAPURACAODCTF) values (1708, 5, "
             "'IRRF serviços', 1), (5952, 1, 'PIS/COFINS/CSLL retidos', 2)");
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (1, 'Escritório Um')");
        // Invoice 3 (client 100) withholds IRRF too; invoice 5's client has no registration: its slip is refused.
        Exec("update SERVICONOTA set VALORIRRF = 15 where NUMERONS = 3");
        Exec("update SERVICONOTA set VALORIRRF = 1.5 where NUMERONS = 5");
    }
    // Creates the process, sets it to March 2024 and office 1 and runs it, leaving it in FExport.
    // It has to come before Grade(), which reads the rows from there; the reference returned is to
    // that same object.
    TKalvoDPEmitirDarfCodigoBarras &Listar(const char *tipos)
    {
        FExport = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPEmitirDarfCodigoBarras"));
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(FExport, nullptr);
        FExport->Configurar();
        FExport->npqPowerParam().AplicarValores({S("pDataInicial=2024-03-01"), S("pDataFinal=2024-03-31"),
                                                 S("pCodigoEscrit=1"), S("pTipoImposto=") + S(tipos)});
        auto &p = static_cast<TKalvoDPEmitirDarfCodigoBarras &>(*FExport);
        p.SetPastaPDF(FPasta + S("/darf"));
        const TnResultadoExecucao r = nExecutarProcesso(p, {.Interativo = false});
        EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        return p;
    }
    // Turns the rows into texts joined by "|", in the order office, office name, company, tax,
    // description, total and mark. A null total becomes an empty text, which tells a heading from
    // a debit of 0.00. Reading moves the dataset's cursor to the end.
    QStringList Grade() const
    {
        TnClientDataSet &ds = static_cast<TnDMPowerParamGrid &>(*FExport).nClientDataSet();
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << QStringList{ds.FieldByName(S("CodigoEscrit"))->AsString(),
                             ds.FieldByName(S("NomeEscrit"))->AsString(),
                             ds.FieldByName(S("NomeEmpresa"))->AsString(),
                             ds.FieldByName(S("Imposto"))->AsString(),
                             ds.FieldByName(S("DescricaoImposto"))->AsString(),
                             ds.FieldByName(S("Total"))->IsNull() ? QString()
                                                                  : ds.FieldByName(S("Total"))->AsDecimal().ToString(2),
                             ds.FieldByName(S("Preencher"))->AsString()}
                     .join(u'|');
        return r;
    }
};

TEST_F(DbKalvoEmitirDarfTest, BothKindsListUnderOneHeadingAndAHeadingMarksItsDebits)
{
    TKalvoDPEmitirDarfCodigoBarras &p = Listar("0;1;");
    const QStringList g = Grade();
    ASSERT_EQ(g.size(), 5);
    EXPECT_EQ(g[0], S("1|Escritório Um|    0001 - Escritório Um||||0"));
    EXPECT_EQ(g[1], S("1||100 - Ana Ltda|1708/1||15.00|0"));
    EXPECT_EQ(g[2], S("1||101 - José Ção|1708/5|IRRF serviços|30.00|0"));
    EXPECT_EQ(g[3], S("1||102 - Sem Endereço|1708/1||1.50|0"));
    // The three contributions withheld on invoice 2 add up in one debit: 13.00 of PIS, 60.00 of
    // COFINS and 20.00 of CSLL make 93.00.
    EXPECT_EQ(g[4], S("1||101 - José Ção|5952/1|PIS/COFINS/CSLL retidos|93.00|0"));
    Chamar(p, "MarcarSelecionado", 0);
    for (const QString &l : Grade())
        EXPECT_TRUE(l.endsWith(S("|1"))) << l.toStdString();
    // The second call on the heading must clear the marks. Row 2 then goes from 0 to 1 and the
    // inversion takes it back to 0, while the unmarked heading goes to 1.
    Chamar(p, "MarcarSelecionado", 0);
    Chamar(p, "MarcarSelecionado", 2);
    Chamar(p, "InverterSelecao");
    EXPECT_EQ(Grade()[2].right(1), S("0"));
    EXPECT_EQ(Grade()[0].right(1), S("1"));
}

TEST_F(DbKalvoEmitirDarfTest, MarkedDebitsBecomePdfSlipsThatReadBackAndARefusedOneIsReported)
{
    TKalvoDPEmitirDarfCodigoBarras &p = Listar("0;1;");
    Chamar(p, "MarcarTodos");
    Chamar(p, "EmitirPDF");
    QStringList arquivos;
    ASSERT_TRUE(QMetaObject::invokeMethod(&p, "ArquivosGerados", Q_RETURN_ARG(QStringList, arquivos)));
    // Four debits are marked and the one of client 102 is refused, which leaves three files.
    ASSERT_EQ(arquivos.size(), 3) << Mensagens().join(S("\n")).toStdString();
    QStringList msgs = Mensagens();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs[0].startsWith(S("0:102 - Sem Endereço: Inscrição federal"))) << msgs[0].toStdString();
    EXPECT_EQ(msgs[1], S("4:Processo Concluído"));
    // Invoice 2's IRRF: 30.00, CPF of client 101, due on 20/04/2024, DCTF period kind 1.
    const QString *irrf = nullptr;
    for (const QString &a : arquivos)
        if (QFileInfo(a).fileName() == S("DARF_12345678909_1708_202403_2.pdf"))
            irrf = &a;
    ASSERT_NE(irrf, nullptr) << arquivos.join(S(" ")).toStdString();
    // Built by hand because CodigoEsperado ends in 0 and this code ends in 1. 30.00 is 3000 cents,
    // and the 11 digits of the CPF take three zeros on the left.
    const QString corpo = S("856") + S("3000").rightJustified(11, u'0') + S("0064") + S("1708") +
                          S("12345678909").rightJustified(14, u'0') + S("240420") + S("1");
    const QString esperado = corpo.left(3) + QString::number(M10(corpo)) + corpo.mid(3);
    // Comparing with a list of one entry also requires the slip to have a single page.
    EXPECT_EQ(LerBarras(*irrf), QStringList{esperado});
    const QString texto = Texto(*irrf);
    EXPECT_TRUE(texto.contains(S("101 - José Ção"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("30,00")));
    EXPECT_TRUE(texto.contains(esperado.left(11) + u'-' + QString::number(M10(esperado.left(11)))));
}

} // namespace
