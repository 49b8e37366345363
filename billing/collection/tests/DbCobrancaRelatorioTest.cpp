// What a person sees of a collection run besides its file: the reports of the remittance and the return (in the
// viewer, or a PDF without a window), the question about missing data, and a file that never outlives its numbers.
#include "billing/collection/tests/CobrancaBancariaFixture.h"
#include "framework/collection/CobrancaMensagens.h"
#include "framework/modules/Relatorios.h"
#include "framework/reports/DocumentoRelatorio.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/TextoPdf.h"

#include <QDir>
#include <QPushButton>
#include <QSqlQuery>

namespace
{

// Adds report capture to the collection fixture: reports meant for the viewer land in FVistos as
// HTML, so a test can count them and search their text without opening a window.
class DbCobrancaRelatorioTest : public DbCobrancaBancariaTest
{
  protected:
    void SetUp() override
    {
        DbCobrancaBancariaTest::SetUp();
        // TnRelatorios is reached through a shared instance, while this lambda holds the fixture's
        // pointer. It stays installed until TearDown clears it.
        TnRelatorios::Instance().SetVisualizador([this](const TnDocumentoRelatorio &d) { FVistos << d.Html(); });
    }
    void TearDown() override
    {
        // The viewer must go before the fixture does: a report shown later through the shared
        // instance would call a lambda whose captured fixture no longer exists.
        TnRelatorios::Instance().SetVisualizador(nullptr);
        DbCobrancaBancariaTest::TearDown();
    }
    // Grows by one for each report shown and is not cleared within a test, so a size that stays
    // the same after a further run proves that the run showed nothing.
    QStringList FVistos; // the reports shown in the viewer
};

TEST_F(DbCobrancaRelatorioTest, RemittanceReportIsOfferedInTheWindowAndWrittenToAPdfWithoutOne)
{
    FInterativo = true;
    // Answers are queued before the run that asks for them and are used in the order of the
    // questions.
    Dialogs().Responder(S("Sim"));
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok()) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(Dialogs().Chamadas().last().texto, Zrconsts::KalvoSRemessaImpRelatorio);
    // ASSERT rather than EXPECT, because the loop below reads element 0, which an empty list does
    // not have.
    ASSERT_EQ(FVistos.size(), 1);
    for (const char *esperado : {"T1", "T2", "T3", "Cliente José", "10/01/2027", "250,00", "Títulos: 3", "430,00",
                                 "BB - Padrão CNAB 240", "bb.rem"})
        EXPECT_TRUE(FVistos.at(0).contains(S(esperado))) << esperado;

    // The first run numbered the titles, so a second run over them asks about the numbers before
    // it asks about the report. The two answers must stay in this order.
    Dialogs().Responder(S("Não Todos")); // keep the numbers the titles have
    Dialogs().Responder(S("Não"));       // no report
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb2.rem")).Ok()) << FMensagens.join(u'\n').toStdString();
    EXPECT_EQ(FVistos.size(), 1);

    // Without a window nothing is asked; the report goes to the PDF given, or is left out.
    FInterativo = false;
    const QString pdf = Arquivo("remessa.pdf");
    // The hook sets the report path on the run's parameters. It captures pdf by reference, so pdf
    // has to live as long as the hook can be called, here to the end of the test.
    FAjustar = [&](TnDMPowerParam &p) { p.Param(S("pArquivoRelatorio")).SetAsString(pdf); };
    Dialogs().Responder(S("Não Todos"));
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb3.rem")).Ok()) << FMensagens.join(u'\n').toStdString();
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *esperado : {"Arquivo de Remessa", "T1", "T3", "430,00"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
    // Still the single report of the first run: with a PDF path and no window, the viewer is
    // bypassed.
    EXPECT_EQ(FVistos.size(), 1);
}

TEST_F(DbCobrancaRelatorioTest, ReturnReportListsEveryLineWithWhatBecameOfIt)
{
    ASSERT_TRUE(Remessa(1, 1, Arquivo("bb.rem")).Ok());
    QStringList linhas{HeaderBB()};
    // The amount is given in cents: 10500 is 105,00.
    linhas << PagamentoBB(1, 10500);
    QStringList letras = PagamentoBB(2, 25000);
    // Position 77 counts from zero, and three characters replace three, so the line keeps its
    // length and the other fields keep their columns. Only this payment becomes unreadable; the
    // one for title 1 stays good.
    letras[1].replace(77, 3, S("1A2")); // letters in the paid value
    linhas << letras << Trailer();
    const QString ret = Arquivo("bb.ret");
    Gravar(ret, linhas);

    FInterativo = true;
    // Two questions follow in this order: whether to post the good lines, then whether to show the
    // report. Refusing the first must not suppress the second.
    Dialogs().Responder(S("Não")); // the good lines of a file with errors are not posted
    Dialogs().Responder(S("Sim")); // the report
    Retorno(1, ret);
    EXPECT_EQ(Recebidos(), 0);
    ASSERT_EQ(FVistos.size(), 1);
    // 105,00 paid on 100,00: 100,00 received with 5,00 of interest.
    for (const char *esperado : {"Arquivo de Retorno", "T1", "100,00", "5,00", "lido; não gravado",
                                 "Linha 5:", "Recebimentos gravados: 0", "Linhas não gravadas: 1"})
        EXPECT_TRUE(FVistos.at(0).contains(S(esperado))) << esperado << "\n" << FVistos.at(0).toStdString();

    // Now the good lines are accepted. The same file can be read again because the first pass
    // posted nothing, and no answer is queued for the report since FInterativo is turned off
    // before the run.
    Dialogs().Responder(S("Sim"));
    FInterativo = false;
    const QString pdf = Arquivo("retorno.pdf");
    FAjustar = [&](TnDMPowerParam &p) { p.Param(S("pArquivoRelatorio")).SetAsString(pdf); };
    Retorno(1, ret);
    // One receipt, not two: the payment with letters in its value is still left out when the good
    // lines are posted.
    EXPECT_EQ(Recebidos(), 1);
    const QString texto = nTextoPdfCompacto(pdf);
    for (const char *esperado :
         {"Arquivo de Retorno", "Recebimentos gravados: 1", "Valor recebido: R$ 100,00", "Linha 5:"})
        EXPECT_TRUE(texto.contains(S(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(DbCobrancaRelatorioTest, MissingPayerDataIsAskedBeforeAnyNumberIsTaken)
{
    // Without an address the payer has neither municipality nor state, the two fields the question
    // must name.
    Exec("delete from PESSOAENDERECO");
    const QString arq = Arquivo("bb.rem");
    Dialogs().Responder(S("Cancelar"));
    const TnResultadoExecucao r = Remessa(1, 1, arq);
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    const QString pergunta = Dialogs().Chamadas().last().texto;
    for (const char *esperado : {"As informações abaixo estão faltando", "Código do Município em Cliente",
                                 "Sigla do Estado em Cliente", "Pessoa 100 - Cliente José"})
        EXPECT_TRUE(pergunta.contains(S(esperado))) << esperado << "\n" << pergunta.toStdString();
    // The question lists just what is missing. The bank code is present, so naming it would send
    // the user after data that is already there.
    EXPECT_FALSE(pergunta.contains(S("Código do Banco")));
    EXPECT_FALSE(QFile::exists(arq));
    // Counted over the whole table, so a number left on any title by the cancelled run would show.
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where NOSSONUMERO is not null").toInt(), 0);

    // Ok goes on in spite of the missing data. The path is the same as before, and since the
    // cancelled run left no file there, no question about replacing one needs an answer.
    Dialogs().Responder(S("Ok"));
    EXPECT_TRUE(Remessa(1, 1, arq).Ok());
    EXPECT_TRUE(QFile::exists(arq));
}

TEST_F(DbCobrancaRelatorioTest, ACommitThatFailsLeavesNeitherTheFileNorItsNumbers)
{
    // The account's file number goes with a row that breaks a deferred key, so the run's commit fails.
    Exec("create table TFK_PAI (ID integer primary key)");
    // Being deferred, the key is not checked at the insert but at the commit. TFK_PAI stays empty,
    // so the 999 inserted by the trigger has no parent: every step of the run succeeds and only
    // the commit fails.
    Exec("create table TFK_FILHO (ID integer references TFK_PAI (ID) deferrable initially deferred)");
    // Statements with a ";" inside, which the framework's statements refuse: straight to the driver.
    QSqlQuery q(Con().Database());
    // PostgreSQL triggers call a function, so one is created first; the other database takes the
    // insert in the trigger's own body. Both fire on an update of CAIXACONTA.
    if (Kind() == TnTipoCon::PostgreSQL) {
        ASSERT_TRUE(q.exec(S("create function TFK_FALHAR() returns trigger language plpgsql as "
                             "$$ begin insert into TFK_FILHO (ID) values (999); return new; end $$")));
        ASSERT_TRUE(q.exec(
            S("create trigger TFK_FALHA after update on CAIXACONTA for each row execute function TFK_FALHAR()")));
    } else {
        ASSERT_TRUE(q.exec(S("create trigger TFK_FALHA after update on CAIXACONTA "
                             "begin insert into TFK_FILHO (ID) values (999); end")));
    }
    // A folder of its own lets the listings below show exactly what the run leaves behind.
    QDir(TempPath()).mkpath(S("remessas"));
    const QString pasta = TempPath() + S("/remessas");
    const QString arq = pasta + S("/bb.rem");
    {
        // The inner block closes the file, which flushes it to disk before the run looks at it.
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR\r\n");
    }
    Dialogs().Responder(S("Sim")); // replace the existing file
    const TnResultadoExecucao r = Remessa(1, 1, arq);
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro) << r.Mensagem.toStdString();
    // The user agreed to the replacement, yet the old content must survive until the commit has
    // succeeded.
    EXPECT_EQ(Conteudo(arq), QByteArray("ANTERIOR\r\n"));
    // Hidden files are listed too, so a temporary file left behind would also fail the test.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList({S("bb.rem")}));
    EXPECT_TRUE(Valor("select NUMEROARQREM from CAIXACONTA where CODIGOCAIXACONTA = 1").isNull());
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where NOSSONUMERO is not null").toInt(), 0);
    EXPECT_FALSE(FMensagens.contains(S("Concluído!")));

    // PostgreSQL needs the table name to drop a trigger; the other database does not accept it.
    // With the trigger gone, the same run can commit.
    Exec(Kind() == TnTipoCon::PostgreSQL ? "drop trigger TFK_FALHA on CAIXACONTA" : "drop trigger TFK_FALHA");
    // The earlier file is still in place, so the question about replacing it comes again.
    Dialogs().Responder(S("Sim"));
    ASSERT_TRUE(Remessa(1, 1, arq).Ok());
    EXPECT_EQ(Conteudo(arq).count('\n'), 13);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList({S("bb.rem")}));
    EXPECT_TRUE(FMensagens.contains(S("Concluído!")));
}

TEST_F(DbCobrancaRelatorioTest, LayoutsThatNameTheirFilesWriteThemInTheChosenFolder)
{
    Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
         "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, NUMEROARQREM) values "
         "(20, 'Unicred', 136, 1234, 1234567, '1', '1234567', 'R', 10), "
         "(21, 'Unicred Bradesco', 91, 1234, 123456, '2', '1234567', 'R', null)");
    QDir(TempPath()).mkpath(S("remessas"));
    const QString pasta = TempPath() + S("/remessas");
    const QString hoje = QDate::currentDate().toString(S("yyyyMMdd"));
    const QString dia = QDate::currentDate().toString(S("ddMMyyyy"));
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    p->Configurar();
    // Choosing the layout switches which destination can be filled in: layout 32 names its own
    // file, so it takes a folder and the file path is disabled.
    p->npqPowerParam().AlterarValor(S("pLayout"), S("32"));
    EXPECT_TRUE(p->Param(S("pCaminhoPastaDestino")).Enabled());
    EXPECT_FALSE(p->Param(S("pCaminhoArquivo")).Enabled());

    // The account's last file number, read before this file takes the next one.
    ASSERT_TRUE(Remessa(20, 32, pasta + S("/x.rem")).Ok()) << FMensagens.join(u'\n').toStdString();
    // The account holds 10, so on 10 January 2027 the name would be CBR2027011010.REM: year,
    // month, day, then the number.
    EXPECT_EQ(FArquivoGerado, pasta + S("/CBR") + hoje + S("10.REM"));
    // Without a file number the name cannot be made: nothing is written.
    const TnResultadoExecucao r = Remessa(21, 16, pasta + S("/y.rem"));
    EXPECT_EQ(r.Mensagem, S("O Número do Arquivo de Remessa não foi encontrado."));
    // FArquivoGerado has the name made by the layout, while the folder shows the name passed to
    // Remessa. Only the first run's x.rem may be there.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList({S("x.rem")}));
    Exec("update CAIXACONTA set NUMEROARQREM = 7 where CODIGOCAIXACONTA = 21");
    Dialogs().Responder(S("Sim Todos")); // the titles numbered for the other account take new numbers
    ASSERT_TRUE(Remessa(21, 16, pasta + S("/y.rem")).Ok()) << FMensagens.join(u'\n').toStdString();
    // This layout writes the date as day, month, year and ends with the account's file number, 7.
    EXPECT_EQ(FArquivoGerado, pasta + S("/R400_12345627_0060_") + dia + S("_7.REM"));
}

TEST_F(DbCobrancaRelatorioTest, WindowsOfferChoosersForTheFilesAndFolders)
{
    // KALVO_FOTOS=<folder> keeps a picture of each window at 1024x768.
    const auto foto = [](QWidget &w, const char *nome) {
        w.resize(1024, 768);
        w.show();
        // The windows are shown either way; only the saving depends on the variable. The folder
        // must already exist, as saving does not create it and the result is not checked.
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            w.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + QLatin1Char('/') + S(nome));
    };
    auto remessa = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    TnFrmPowerParam fr(*remessa);
    // Changed after the window is built, so the buttons must follow the parameters and not just
    // start out right.
    remessa->npqPowerParam().AlterarValor(S("pLayout"), S("32"));
    for (const char *alias : {"pCaminhoArquivo", "pCaminhoPastaDestino", "pArquivoRelatorio"}) {
        // Buttons are found by object name, the parameter's alias plus "_Escolher"; the lookup
        // relies on that pattern.
        auto *botao = fr.findChild<QWidget *>(S(alias) + S("_Escolher"));
        ASSERT_NE(botao, nullptr) << alias;
        EXPECT_EQ(botao->isEnabled(), remessa->Param(S(alias)).Enabled()) << alias;
    }
    // The loop only compares button and parameter, which would also agree if both were wrongly
    // enabled. This fixes the expected state for layout 32.
    EXPECT_FALSE(fr.findChild<QWidget *>(S("pCaminhoArquivo_Escolher"))->isEnabled());
    foto(fr, "remessa-unicred.png");

    auto retorno = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRetorno"));
    TnFrmPowerParam ft(*retorno);
    for (const char *alias : {"pCaminhoArquivo", "pArquivoRelatorio"})
        EXPECT_NE(ft.findChild<QWidget *>(S(alias) + S("_Escolher")), nullptr) << alias;
    foto(ft, "retorno.png");
}

TEST_F(DbCobrancaRelatorioTest, TheWindowWritesTheCaixaFileAndOffersItsReport)
{
    auto remessa = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarRemessa"));
    TnFrmPowerParam frm(*remessa);
    TnpqPowerParam &p = remessa->npqPowerParam();
    const QString arq = Arquivo("sigcb.rem");
    // The values are applied in list order, with the layout first because changing it can enable
    // or disable other parameters.
    for (const auto &[alias, valor] :
         std::initializer_list<std::pair<const char *, QString>>{{"pLayout", S("27")},
                                                                 {"pCodigoEscrit", S("1")},
                                                                 {"pContaCaixa", S("2")},
                                                                 {"pEmissaoBoleto", S("1")},
                                                                 {"pJuro", S("3")},
                                                                 {"pData", S("20/12/2026")},
                                                                 {"pCaminhoArquivo", arq},
                                                                 {"pCarteira", S("17")},
                                                                 {"pBxaDevolucaoDias", S("30")}})
        p.AlterarValor(S(alias), valor);
    Dialogs().Responder(S("Sim")); // show the report
    // click() does nothing on a disabled button, so the checks below also show that the window
    // allowed the run with these values.
    frm.BotaoExecutar()->click();
    // Splitting also counts what follows the last line break, so 13 pieces mean 12 breaks in the
    // file.
    EXPECT_EQ(DeWindows1252(Conteudo(arq)).split(S("\r\n")).size(), 13);
    ASSERT_EQ(FVistos.size(), 1);
    EXPECT_TRUE(FVistos.at(0).contains(S("CEF - Padrão CNAB 240 SIGCB")));
    EXPECT_TRUE(FVistos.at(0).contains(S("Títulos: 3")));
}

} // namespace
