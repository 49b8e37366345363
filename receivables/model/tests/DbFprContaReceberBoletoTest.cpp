// A receivable's boletos, promissory notes and accounting entries on a database: one boleto per instalment under
// the office's boleto configuration, kept in step with the instalments and the configuration; the boletos and
// notes as printed; the entries written with a new receivable and shown by Ctrl+I.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmCadastro.h"
#include "tests/support/LeituraBoleto.h"
#include "tests/support/TextoPdf.h"

#include <QApplication>
#include <QTest>

#include <optional>

namespace
{

class DbFprContaReceberBoletoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kReceitas, kReceitaServicos, {21, "3.2", 2, 0, "Receita sem tabela"}},
                  .Pessoas = {{1, "Escritório Contábil Um"}, {5, "Cliente Cinco"}, {6, "Fiador Seis"}}});
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
            "DIGITOCONTA, NUMEROCONVENIO, CODIGOCEDENTE) values (20, 'Bradesco', 237, 1234, 7654321, '3', '1', "
            "'7654321'), (21, 'Incompleta', 237, 1234, 0, null, '1', null)");
        Sql("insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, DESCRCFGBOLETO, CODIGOCAIXACONTA, "
            "CARTEIRA) values (1, 1, 'Bradesco carteira 9', 20, 9), (1, 2, 'Conta incompleta', 21, 9)");
        FAntes = nSetExibirModal(nullptr);
        TnRelatorios::Instance().Limpar();
        TnRelatorios::Instance().SetVisualizador([this](const TnDocumentoRelatorio &d) { FMostrado = d; });
    }
    void TearDown() override
    {
        TnRelatorios::Instance().SetVisualizador(nullptr);
        nSetExibirModal(std::move(FAntes));
        KalvoFinanceiroTest::TearDown();
    }
    // A header not posted: 100.00 in three monthly instalments from 31/01/2026.
    static void Novo(TnDMClientDataSet &dm, const QVariant &configuracao, int tipoDoc = 1, bool anexar = true)
    {
        if (anexar)
            dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm.Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(5);
        dm.Campo(S("DATALANCAMENTORECCAB"))->SetAsDate(QDate(2026, 1, 10));
        dm.Campo(S("CODIGOCONTA"))->SetAsInteger(20);
        dm.Campo(S("TIPODOCCAB"))->SetAsInteger(tipoDoc);
        dm.Campo(S("ESPECIENF"))->SetAsString(S("NF"));
        dm.Campo(S("NUMERONF"))->SetAsInteger(123);
        if (!configuracao.isNull())
            dm.Campo(S("CODIGOEMPRESACFGBOLETO"))->SetAsInteger(configuracao.toInt());
        dm.Campo(S("TIPOVENCTOCAB"))->SetAsInteger(0);
        dm.Campo(S("PARCELASCAB"))->SetAsInteger(3);
        dm.Campo(S("DATAVENCTORECCAB"))->SetAsDate(QDate(2026, 1, 31));
        dm.Campo(S("VALORRECCAB"))->SetAsDecimal(Decimal::Parse(S("100.00")));
    }
    struct Boleto {
        qint64 nosso = 0;
        QString valor, codigo;
        QDate vencimento;
    };
    // The boleto of each instalment of header `cab`, by instalment number (none: no boleto code).
    static QList<std::optional<Boleto>> Boletos(int cab)
    {
        QList<std::optional<Boleto>> out;
        auto ds = Nutildb::AbrirSQL(S("select B.NOSSONUMERO, B.VALOR, B.CODIGOBARRA, B.DATAVENCIMENTO, R.CODIGOBOLETO "
                                      "from FPRCONTARECEBER R left join BOLETO B on B.CODIGOESCRIT = R.CODIGOESCRIT "
                                      "and B.CODIGOBOLETO = R.CODIGOBOLETO where R.CODIGOESCRIT = 1 and "
                                      "R.CODIGORECEBERCAB = ? order by R.PARCELAREC"),
                                    {cab});
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (ds->Fields(4)->IsNull()) {
                out << std::nullopt;
                continue;
            }
            out << Boleto{ds->Fields(0)->AsInt64(), ds->Fields(1)->AsDecimal().ToString(2),
                          ds->Fields(2)->AsString().trimmed(), ds->Fields(3)->AsDate()};
        }
        return out;
    }
    // The value the bar code carries (positions 10 to 19, in cents) and its due-date factor (6 to 9).
    static QString ValorNoCodigo(const QString &codigo) { return QString::number(codigo.mid(9, 10).toLongLong()); }
    void Imprimir(TnDMClientDataSet &dm)
    {
        FMostrado.reset();
        ASSERT_TRUE(QMetaObject::invokeMethod(&dm, "ImprimirBoletos"));
    }
    QString Pdf(const char *nome)
    {
        const QString arquivo = TempPath() + u'/' + S(nome);
        if (FMostrado)
            FMostrado->SalvarPDF(arquivo);
        return arquivo;
    }
    TnExibirModal FAntes;
    std::optional<TnDocumentoRelatorio> FMostrado;
};

// Saved with a configuration, every instalment gets a boleto numbered in its cash account above the numbers the
// billing's titles of that account took, with a bar code the bank can read; a new value or due date of an open
// instalment rebuilds its boleto under the same number; an emptied configuration takes the boletos away, a new
// one brings them back; a cash account without what the bank needs refuses the save and writes nothing.
TEST_F(DbFprContaReceberBoletoTest, BoletosFollowTheInstalmentsAndTheConfiguration)
{
    Sql("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
        "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, CODIGOCAIXACONTA, NOSSONUMERO) values (1, 'T1', 5, "
        "'2026-01-01', '2026-01-31', 10, 0, 1, '2026-01-01 10:00:00', 2, 20, 40)");
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    ASSERT_TRUE(dm);
    Novo(*dm, 1);
    dm->nClientDataSet()->Post();
    QList<std::optional<Boleto>> b = Boletos(1);
    ASSERT_EQ(b.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(b[i]);
        EXPECT_EQ(b[i]->nosso, 41 + i);
        EXPECT_TRUE(nDigitoGeralBoletoConfere(b[i]->codigo)) << b[i]->codigo.toStdString();
        EXPECT_EQ(b[i]->codigo.left(3), S("237"));
    }
    EXPECT_EQ(ValorNoCodigo(b[2]->codigo), S("3334"));
    EXPECT_EQ(Contar("BOLETO"), 3);

    // The first instalment, edited on the instalments page.
    auto parcelas = Abrir("TnFprDMFprContaReceber");
    ASSERT_TRUE(parcelas->nClientDataSet()->Locate(S("PARCELAREC"), QVariantList{1}));
    parcelas->nClientDataSet()->Edit();
    parcelas->Campo(S("VALORREC"))->SetAsDecimal(Decimal::Parse(S("40.00")));
    parcelas->Campo(S("DATAVENCIMENTOREC"))->SetAsDate(QDate(2026, 2, 5));
    parcelas->nClientDataSet()->Post();
    const QList<std::optional<Boleto>> editado = Boletos(1);
    ASSERT_TRUE(editado[0]);
    EXPECT_EQ(editado[0]->nosso, 41);
    EXPECT_EQ(editado[0]->valor, S("40.00"));
    EXPECT_EQ(editado[0]->vencimento, QDate(2026, 2, 5));
    EXPECT_EQ(ValorNoCodigo(editado[0]->codigo), S("4000"));
    EXPECT_NE(editado[0]->codigo.mid(5, 4), b[0]->codigo.mid(5, 4));
    EXPECT_EQ(editado[1]->codigo, b[1]->codigo);

    dm->nClientDataSet()->Refresh();
    dm->nClientDataSet()->Edit();
    dm->Campo(S("CODIGOEMPRESACFGBOLETO"))->Clear();
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contar("BOLETO"), 0);
    EXPECT_EQ(Contar("FPRCONTARECEBER", "CODIGOBOLETO is not null"), 0);

    dm->nClientDataSet()->Edit();
    dm->Campo(S("CODIGOEMPRESACFGBOLETO"))->SetAsInteger(1);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contar("BOLETO"), 3);
    EXPECT_EQ(Contar("FPRCONTARECEBER", "CODIGOBOLETO is not null"), 3);

    // Another receivable under a cash account the bank cannot collect with: refused whole.
    Novo(*dm, 2);
    const QString erro = Falha([&] { dm->nClientDataSet()->Post(); });
    EXPECT_TRUE(erro.contains(S("Número Conta"))) << erro.toStdString();
    dm->nClientDataSet()->Cancel();
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 1);
    EXPECT_EQ(Contar("FPRCONTARECEBER"), 3);
    EXPECT_EQ(Contar("BOLETO"), 3);
}

// "Imprimir Boletos/Promissórias": the boletos of the open instalments only, each page's bar code read back by
// a scanner as stored; a promissory-note receivable prints one note per instalment with its guarantor; a
// receivable without boletos prints nothing.
TEST_F(DbFprContaReceberBoletoTest, PrintingShowsTheOpenInstalmentsBoletosAndThePromissoryNotes)
{
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm, 1);
    dm->nClientDataSet()->Post();
    Sql("update FPRCONTARECEBER set SITUACAOREC = 3 where PARCELAREC = 1");
    Imprimir(*dm);
    ASSERT_TRUE(FMostrado);
    const QString pdf = Pdf("boletos.pdf");
    const QList<std::optional<Boleto>> b = Boletos(1);
    EXPECT_EQ(nCodigosLidosDoPdf(pdf), QStringList({b[1]->codigo, b[2]->codigo}));
    const QString texto = nTextoPdfCompacto(pdf);
    EXPECT_TRUE(texto.contains(S("Cliente Cinco"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("Escritório Contábil Um")));
    EXPECT_TRUE(texto.contains(S("NF/123 - Parcela 2")));
    const TnPedidoRelatorio *pedido = TnRelatorios::Instance().Ultimo();
    ASSERT_TRUE(pedido);
    EXPECT_EQ(pedido->parametros.value(S("pCodigoBolRecibo")).toString(),
              S("%1;%2")
                  .arg(Valor("FPRCONTARECEBER", "CODIGOBOLETO", "PARCELAREC = 2").toInt())
                  .arg(Valor("FPRCONTARECEBER", "CODIGOBOLETO", "PARCELAREC = 3").toInt()));

    Novo(*dm, QVariant(), 3);
    dm->nClientDataSet()->Post();
    auto fiador = Abrir("TnFprDMFPRCONTARECEBERFIADOR");
    fiador->nClientDataSet()->Append();
    fiador->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    fiador->Campo(S("CODIGORECEBERCAB"))->SetAsInteger(2);
    fiador->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(6);
    fiador->nClientDataSet()->Post();
    Imprimir(*dm);
    ASSERT_TRUE(FMostrado);
    EXPECT_EQ(FMostrado->Titulo(), S("Nota Promissória"));
    const QString notas = nTextoPdfCompacto(Pdf("notas.pdf"));
    EXPECT_EQ(notas.count(S("NOTA PROMISSÓRIA Nº")), 3);
    for (const char *t : {"1/3", "3/3", "No dia 31/03/2026 pagarei", "R$ 33,34", "Avalista Fiador Seis",
                          "Emitente Data de Emissão Cliente Cinco", "Escritório Contábil Um"})
        EXPECT_TRUE(notas.contains(S(t))) << t << "\n" << notas.toStdString();

    Novo(*dm, QVariant());
    dm->nClientDataSet()->Post();
    Imprimir(*dm);
    EXPECT_FALSE(FMostrado);
}

// The entries of a new receivable come from the table of its revenue account and are linked to it; Ctrl+I shows
// them. A receivable the rules cannot account is still written, and the clerk is told why.
TEST_F(DbFprContaReceberBoletoTest, ANewReceivableIsAccountedAndItsEntriesShownByCtrlI)
{
    Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
    Sql("update ESCRITORIO set CODIGOEMPRESA = 1, CODIGOESTAB = 1 where CODIGOESCRIT = 1");
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA) values (1, '1')");
    Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Serviços', 52)");
    Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
        "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 0, 1, 1120, 0, 'A receber [HistFin]', 'VALOR'), "
        "(1, 2, 0, -1, 3100, 0, 'A receber [HistFin]', 'VALOR')");
    Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (20, 1, 1)");

    auto dm = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMFprContaReceberCab"));
    ASSERT_TRUE(dm);
    std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(dm.get(), nullptr)));
    ASSERT_TRUE(frm);
    frm->resize(1024, 768);
    frm->show();
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(frm->Incluir());
    Novo(*dm, QVariant(), 1, false);
    dm->Campo(S("HISTORICOCAIXACAB"))->SetAsString(S("honorários"));
    dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(2);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(1);
    ASSERT_TRUE(frm->Gravar()) << frm->TextoStatus().toStdString();
    auto l = Nutildb::AbrirSQL(S("select L.CONTACTBDEB, L.CONTACTBCRED, L.VALORLCTOCTB, L.COMPLHISTCTB, L.DATALCTOCTB "
                                 "from FPRLCTOCTB L join FPRCONTARECEBERCABCTB K on K.CODIGOESCRIT = L.CODIGOESCRIT "
                                 "and K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where K.CODIGORECEBERCAB = 1 order by "
                                 "L.FPRCHAVELCTOCTB"));
    QStringList entradas;
    for (l->First(); !l->Eof(); l->Next())
        entradas << S("%1 %2 %3 %4 %5")
                        .arg(l->Fields(0)->AsString(), l->Fields(1)->AsString(), l->Fields(2)->AsDecimal().ToString(2),
                             l->Fields(3)->AsString(), l->Fields(4)->AsDate().toString(Qt::ISODate));
    EXPECT_EQ(entradas, QStringList({S("1120  100.00 A receber honorários 2026-01-10"),
                                     S(" 3100 100.00 A receber honorários 2026-01-10")}));

    // Ctrl+I: the accounting module opens with the receivable's two entries.
    int linhas = -1;
    QString classe;
    nSetExibirModal([&](TnComponent &obj, int, int) {
        classe = obj.ClassName();
        if (auto *p = qobject_cast<TnDMPowerParamGrid *>(&obj))
            linhas = p->nClientDataSet().RecordCount();
        return true;
    });
    QTest::keyClick(frm.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(classe, S("TnFprDMFPRLCTOCTB"));
    EXPECT_EQ(linhas, 2);
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/conta_receber_boletos.png"));

    // An account without a table: written without entries, and the clerk is told.
    ASSERT_TRUE(frm->Incluir());
    Novo(*dm, QVariant(), 1, false);
    dm->Campo(S("CODIGOCONTA"))->SetAsInteger(21);
    dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(2);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(1);
    Dialogs().Responder(0);
    ASSERT_TRUE(frm->Gravar()) << frm->TextoStatus().toStdString();
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 2);
    EXPECT_EQ(Contar("FPRCONTARECEBERCABCTB", "CODIGORECEBERCAB = 2"), 0);
    EXPECT_TRUE(Dialogs().Textos().join(u'\n').contains(S("A conta 21 não possui tabela contábil.")))
        << Dialogs().Textos().join(u'\n').toStdString();

    // A deleted receivable takes its entries along.
    auto outro = Abrir("TnFprDMFprContaReceberCab");
    ASSERT_TRUE(outro->nClientDataSet()->Locate(S("CODIGORECEBERCAB"), QVariantList{1}));
    outro->nClientDataSet()->Delete();
    EXPECT_EQ(Contar("FPRCONTARECEBERCABCTB"), 0);
    EXPECT_EQ(Contar("FPRLCTOCTB"), 0);
}

// In the window a receivable with a configuration asks to print after its first save; "Sim" shows its boletos.
// Ctrl+Shift+B prints again.
TEST_F(DbFprContaReceberBoletoTest, TheWindowAsksToPrintAfterTheFirstSaveAndCtrlShiftBPrints)
{
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMFprContaReceberCab"));
    std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(dm.get(), nullptr)));
    ASSERT_TRUE(frm);
    frm->resize(1024, 768);
    frm->show();
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(frm->Incluir());
    Novo(*dm, 1, 1, false);
    dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(2);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(1);
    Dialogs().Responder(S("Sim"));
    ASSERT_TRUE(frm->Gravar()) << frm->TextoStatus().toStdString();
    EXPECT_TRUE(Dialogs().Textos().contains(S("Deseja imprimir os boletos/promissórias?")));
    ASSERT_TRUE(FMostrado);
    EXPECT_EQ(nCodigosLidosDoPdf(Pdf("janela.pdf")), QStringList({Boletos(1)[0]->codigo}));

    FMostrado.reset();
    QTest::keyClick(frm.get(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(FMostrado);
}

} // namespace
