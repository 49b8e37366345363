// System 21 (SP0563): the two layouts of the RPS text file through "Gerar RPS NFSe", their lot numbers, the
// problems that keep a file from being written, and the city's return file read back into the RPS complements.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/nfse/cities_own/tests/DbNfseTextoApoio.h"
#include "tests/support/LinhaComandoTeste.h"

#include "framework/ui/FrmProcesso.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace KalvoNfseTextoTeste;

namespace
{
// Sets the office to system 21 and adds the two ends of the return file: Retorno and Registro2
// build it, Consultar has it read, and Complem shows what reached SERVICONOTACOMPLEM.
class DbKalvoNfseSP0563Test : public DbNfseTextoBase
{
  protected:
    void SetUp() override
    {
        DbNfseTextoBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(21);
    }
    // The city's return file: its lines as given, each line of record "2" built from its fields.
    QString Retorno(const QStringList &linhas)
    {
        // The name is fixed and WriteOnly truncates, so each call replaces the file of the call
        // before; have one file read before building the next.
        const QString nome = FPasta.path() + S("/retorno.txt");
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Windows-1252 takes one byte per character, so record positions and file bytes agree.
        // Each line ends in CR LF, the last one too.
        for (const QString &l : linhas)
            f.write(ParaWindows1252(l) + "\r\n");
        return nome;
    }
    // Fields by position, from 1: type 1, NFS-e number 10 to 17, emission 18 to 31, verification
    // code 32 to 39, series 45 to 49, RPS 50 to 61, status 78, then blanks up to 947. Only serie
    // and rps are padded here; the caller gives the other fields at full width (8, 14, 8 and 1),
    // or what follows them shifts.
    static QString Registro2(const char *nfse, const char *emissao, const char *verif, const char *serie,
                             const char *rps, const char *status)
    {
        QString r = S("2") + S("00000001") + S(nfse) + S(emissao) + S(verif) + S("00001") + S(serie).leftJustified(5) +
                    S(rps).rightJustified(12, u'0') + QString(16, u'0') + S(status);
        return r.leftJustified(947, u' ');
    }
    // Runs the consultation without a window and joins the result message with the message list,
    // so a test can look for a text without knowing which of the two carries it.
    QString Consultar(const QString &arquivo)
    {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        c->Configurar();
        c->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        c->Param(S("pNumeroLoteRPS")).SetAsString(S("7"));
        c->Param(S("pNomeArquivoOrigem")).SetAsString(arquivo);
        const TnResultadoExecucao r = nExecutarProcesso(*c, {.Interativo = false});
        return r.Mensagem + c->GetMsgTreeLista()->Texto();
    }
    static QVariant Complem(const char *campo, int numero)
    {
        return nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S(campo), S("NUMERONS = ?"), {numero});
    }
};
} // namespace

// Lot 7 is set aside for the layout 1 pass even when no invoice belongs to it, so layout 2 goes
// out as lot 8.
TEST_F(DbKalvoNfseSP0563Test, InvoicesFrom2015On_GoToLayout2UnderTheNextLot)
{
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Arquivo gerado com sucesso em ") + FPasta.path() + S("/Lote_RPS_8_layout_2.txt")))
        << msgs.toStdString();
    EXPECT_EQ(Arquivos(), QStringList{S("Lote_RPS_8_layout_2.txt")});
    // The lot the file carries is used up, so the next run proposes 9.
    EXPECT_EQ(NumeroLote(), 8);
    const QStringList l = Linhas(S("Lote_RPS_8_layout_2.txt"));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].size(), 28);
    // The length does not depend on the text: the description starts at 787 and its field takes
    // 1000 characters, up to 1786.
    EXPECT_EQ(l[1].size(), 1786);
    EXPECT_EQ(l[2].size(), 1786);
    EXPECT_EQ(l[3].size(), 38);
    // Each entry is line (from 0), position (from 1) and expected text. Amounts are in centavos
    // without a separator: 000000000150000 at 33 is 1500.00, and 0250 at 68 is 2.50%. At 516
    // stands 54.75, the 9.75 of PIS plus the 45.00 of COFINS. A CPF is filled with zeros to the 14
    // digits of a CNPJ. The trailer carries 2 invoices and 2300.00, from 1500.00 + 800.00.
    Conferir(l, {
                    {0, 1, "100200123456"},
                    {0, 13, "2024030420240305"},
                    {1, 1, "6RPS  A    000000000001202403040"},
                    {1, 33, "000000000150000000000000000000"},
                    {1, 63, "01701"},
                    {1, 68, "0250"},
                    {1, 72, "12"},
                    {1, 74, "12345678000195"},
                    {1, 88, "00000000"},
                    {1, 96, "0           Padaria Pão & Cia "},
                    // "Travessa" is a travessa, not an avenue.
                    {1, 183, "TRAdo Comércio "},
                    {1, 236, "55        Sala 3 "},
                    {1, 276, "Sé "},
                    // One address in a field that holds one.
                    {1, 356, "SP01002020fiscal@padaria.com.br "},
                    {1, 441, "000000000000975000000000004500000000000000000"},
                    {1, 516, "000000000005475"},
                    {1, 531, "00000          000000000000000000000000"},
                    {1, 570, "0000000 "},
                    {1, 787,
                     "10 - Honorários  - R$ 1.000,00|10 - Honorários  - R$ 500,00|Retenção PIS: R$ 9,75|Retenção "
                     "COFINS: R$ 45,00|Retenção ISS: R$ 37,50|Ref. março "},
                    {2, 1, "6RPS  A    000000000002202403050000000000080000"},
                    {2, 72, "2100011144477735"},
                    {2, 183, "AVEBrasil "},
                    {2, 356, "RJ20000000 "},
                    {3, 1, "90000002000000000230000000000000000000"},
                });
}

// The boundary is a date: 2015-02-22 still goes to layout 1 and 2015-02-23 to layout 2. One range
// across it gives two files, with lots 7 and 8.
TEST_F(DbKalvoNfseSP0563Test, InvoicesBefore2015_GoToLayout1UnderTheLotItself)
{
    Exec("update SERVICONOTA set DATAEMISSAONS = '2015-02-22' where NUMERONS = 1");
    // A substituted RPS takes over the start of the record: it comes out as type 2 with series X
    // and number 77 in place of A and 1. Situation 4 is written as J.
    Exec("update SERVICONOTACOMPLEM set NUMERORPSSUBSTITUIDO = 77, SERIERPSSUBSTITUIDO = 'X', "
         "SITUACAOTRIBUTARIAIPM = '4' where NUMERONS = 1");
    // The first day of layout 2 belongs to it; a service abroad (situation B) carries the service's municipality.
    Exec("update SERVICONOTA set DATAEMISSAONS = '2015-02-23' where NUMERONS = 2");
    Exec("update SERVICONOTACOMPLEM set SITUACAOTRIBUTARIAIPM = 'B' where NUMERONS = 2");
    const QString msgs = Gerar();
    EXPECT_EQ(Arquivos(), (QStringList{S("Lote_RPS_7.txt"), S("Lote_RPS_8_layout_2.txt")})) << msgs.toStdString();
    EXPECT_EQ(NumeroLote(), 8);
    const QStringList l1 = Linhas(S("Lote_RPS_7.txt"));
    ASSERT_EQ(l1.size(), 3);
    // Here the description starts at 441, again with 1000 characters: 441 + 1000 - 1 = 1440.
    EXPECT_EQ(l1[1].size(), 1440);
    // The header gives the whole range, 22 to 23 February, though this file holds just the first
    // invoice; the trailer counts what is in the file, 1 invoice and 1500.00.
    Conferir(l1, {
                     {0, 1, "100100123456"},
                     {0, 13, "2015022220150223"},
                     {1, 1, "2RPS  X    00000000007720150222J000000000150000"},
                     {1, 441, "10 - Honorários  - R$ 1.000,00|"},
                     {2, 1, "90000001000000000150000000000000000000"},
                 });
    const QStringList l2 = Linhas(S("Lote_RPS_8_layout_2.txt"));
    ASSERT_EQ(l2.size(), 3);
    // Situation B keeps its letter at 32 and puts 3550308 at 570, where the previous test expects
    // zeros.
    Conferir(l2, {
                     {0, 1, "100200123456"},
                     {0, 13, "2015022220150223"},
                     {1, 1, "6RPS  A    00000000000220150223B"},
                     {1, 570, "3550308"},
                 });
}

// A problem of the range, the message that names it and the files the run still writes.
struct TnProblemaSP0563 {
    const char *sql, *mensagem;
    QStringList arquivos;
};

// Inherits the prepared invoices; each parameter gets its own fixture and SetUp, so one problem
// does not carry over to the next.
class DbKalvoNfseSP0563ProblemaTest : public DbKalvoNfseSP0563Test, public testing::WithParamInterface<TnProblemaSP0563>
{
};

TEST_P(DbKalvoNfseSP0563ProblemaTest, IsNamedAndAPassWithAnErrorWritesNoFile)
{
    Exec(GetParam().sql);
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S(GetParam().mensagem))) << msgs.toStdString();
    EXPECT_EQ(Arquivos(), GetParam().arquivos) << msgs.toStdString();
    if (GetParam().arquivos.isEmpty()) {
        EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado."))) << msgs.toStdString();
        // The layout's rule: the first pass's lot is stored whether or not a file was written.
        EXPECT_EQ(NumeroLote(), 7);
    }
}

// The range has two invoices, and an error in one holds back the file of both, as in the first
// three cases. A cancelled RPS is merely left out, and the other is still written. The cup sign
// fails because Windows-1252 has no code for it. In the last case the 2014 date moves invoice 1 to
// layout 1, so its negative value stops that pass and does not touch layout 2.
INSTANTIATE_TEST_SUITE_P(
    Casos, DbKalvoNfseSP0563ProblemaTest,
    testing::Values(
        TnProblemaSP0563{"update SERVICONOTAITEM set CODIGOMUNICIPAL = null where NUMERONS = 2",
                         "RPS \"A 2\": Nenhum serviço da nota possui código municipal",
                         {}},
        TnProblemaSP0563{"update PESSOAFINANCEIRO set NOME = 'Padaria ☕' where CODIGOPESSOAFIN = 100",
                         "RPS \"A 1\": O campo NomeRazaoSocialTomador (posições 108 a 182 do registro 6) contém o "
                         "caractere \"☕\"",
                         {}},
        TnProblemaSP0563{"delete from SERVICOCONTRATO where CODIGOCLIENTE = 101",
                         "RPS \"A 2\": deixado fora do lote: o cliente 101 não tem contrato de serviços com o "
                         "escritório",
                         {}},
        TnProblemaSP0563{"update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 2",
                         "RPS \"A 2\": Não foi possível incluir o RPS no lote pois já está cancelado.",
                         {QStringLiteral("Lote_RPS_8_layout_2.txt")}},
        // Layout 1 fails alone: layout 2 is still written, and the failure is said.
        TnProblemaSP0563{"update SERVICONOTA set DATAEMISSAONS = '2014-12-01', VALORBRUTO = -5 where NUMERONS = 1",
                         "Lote RPS do layout 1 não gerado.",
                         {QStringLiteral("Lote_RPS_8_layout_2.txt")}}));

// An unknown RPS does not undo the others: 99 is named in the messages, while 1 and 2 are stored
// and counted. The trailer's 3 counts the records of the file, not the matches.
TEST_F(DbKalvoNfseSP0563Test, TheReturnFileStoresTheNfseOfEveryListedRpsAndNamesTheUnknownOnes)
{
    const QString arquivo =
        Retorno({S("1RETORNO"), Registro2("00000345", "20240306153012", "AB12CD34", "A", "1", " "),
                 Registro2("00000346", "20240306153500", "EF56GH78", "A", "2", "c"),
                 Registro2("00000999", "20240306160000", "ZZ99ZZ99", "A", "99", " "), S("90000003")});
    const QString msgs = Consultar(arquivo);
    EXPECT_TRUE(msgs.contains(S("A consulta do lote localizou a geração de 2 NFSe no arquivo informado. ")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("RPS 99"))) << msgs.toStdString();
    EXPECT_EQ(Complem("NFSENUMERO", 1).toString(), S("00000345"));
    EXPECT_EQ(Complem("NFSECODIGOVERIF", 1).toString(), S("AB12CD34"));
    // A blank status in the file is stored as 1 and the letter c as 2.
    EXPECT_EQ(Complem("NFSESTATUS", 1).toString(), S("1"));
    EXPECT_EQ(nValor::AsDateTime(Complem("NFSEDATAEMISSAO", 1), S("d")), QDateTime(D(6, 3), QTime(15, 30, 12)));
    EXPECT_EQ(Complem("NFSESTATUS", 2).toString(), S("2"));
    EXPECT_EQ(Complem("NFSENUMERO", 2).toString(), S("00000346"));

    EXPECT_TRUE(Consultar(Retorno({S("1RETORNO"), S("90000000")}))
                    .contains(S("A consulta do lote não conseguiu localizar a geração de NFSe a partir do arquivo "
                                "informado. ")));
}

// The file is checked whole before anything is stored: several cases open with the good record
// bom, and RPS 1 must still have no NFS-e afterwards.
TEST_F(DbKalvoNfseSP0563Test, AReturnFileThatIsNotCompleteStoresNothing)
{
    const QString bom = Registro2("00000345", "20240306153012", "AB12CD34", "A", "1", " ");
    const QString dois = Registro2("00000346", "20240306153500", "EF56GH78", "A", "2", " ");
    struct Caso {
        QStringList linhas;
        const char *mensagem;
    };
    // The first case lacks one character of 947. In the CR case, 99 + 1 + 847 = 947 characters
    // keep the length right, so it must be the control character at position 100 that is noticed;
    // the ESC sits at 34, the third character of the code that starts at 32. 20241306 has month
    // 13, and 0000O345 holds a letter O.
    const Caso casos[] = {
        {{bom.left(946)}, "Linha 1 do arquivo de retorno tem 946 caracteres; o registro 2 do retorno tem 947."},
        {{bom, S("6RPS  A    000000000002")}, "Linha 2 do arquivo de retorno: registro do tipo \"6\""},
        {{bom, S("90000002")}, "o rodapé informa 2 registro(s) de NFS-e, mas o arquivo traz 1."},
        {{Registro2("00000345", "20241306153012", "AB12CD34", "A", "1", " ")}, "não é uma data e hora"},
        // A file cut at the end of a line, and records after the trailer.
        {{bom}, "O arquivo de retorno termina sem o rodapé (registro 9): está incompleto."},
        {{bom, S("90000001"), bom}, "Linha 3 do arquivo de retorno: há registros depois do rodapé (linha 2)"},
        // The same RPS twice: which of the two would be the NFS-e?
        {{bom, Registro2("00000346", "20240306153500", "EF56GH78", "A", "1", " "), S("90000002")},
         "Linha 2 do arquivo de retorno: o RPS 1 série A já está na linha 1"},
        // An ESC sequence in the verification code, a CR inside a record (its fields read shifted otherwise).
        {{Registro2("00000345", "20240306153012", "AB\x1b[2J45", "A", "1", " "), S("90000001")},
         "Linha 1 do arquivo de retorno tem um caractere de controle (código 27) na posição 34"},
        {{bom, dois.left(99) + u'\r' + dois.mid(99, 847), S("90000002")},
         "Linha 2 do arquivo de retorno tem um caractere de controle (código 13) na posição 100"},
        {{Registro2("        ", "20240306153012", "AB12CD34", "A", "1", " "), S("90000001")},
         "Linha 1 do arquivo de retorno: o número da NFS-e \"        \" não é um número."},
        {{Registro2("0000O345", "20240306153012", "AB12CD34", "A", "1", " "), S("90000001")},
         "o número da NFS-e \"0000O345\" não é um número."},
        {{Registro2("00000345", "20240306153012", "AB12CD34", "A", "1", "X"), S("90000001")},
         "Linha 1 do arquivo de retorno: a situação da NFS-e \"X\" é desconhecida"},
    };
    for (const Caso &c : casos) {
        const QString msgs = Consultar(Retorno(c.linhas));
        EXPECT_TRUE(msgs.contains(S(c.mensagem))) << msgs.toStdString();
        EXPECT_TRUE(Complem("NFSENUMERO", 1).isNull()) << c.mensagem;
    }
    // No file of this name was created, so the extension has to be refused before the file itself
    // is looked for.
    EXPECT_TRUE(Consultar(FPasta.path() + S("/retorno.ret")).contains(S("Extensão do arquivo é inválida")));

    // A file far larger than any lot's return is refused before it is read.
    {
        // The inner block closes the file, and so flushes it, before Consultar reads it.
        QFile f(FPasta.path() + S("/retorno.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray linha = ParaWindows1252(bom) + "\r\n";
        // Each line takes 947 + 2 = 949 bytes, and the loop ends after 70716 of them, at 67109484
        // bytes, just over the 67108864 of 64 MiB.
        for (qint64 escrito = 0; escrito <= 64LL * 1024 * 1024; escrito += linha.size())
            f.write(linha);
    }
    const QString msgs = Consultar(FPasta.path() + S("/retorno.txt"));
    // The same RPS stands on every line and there is no trailer, so a message about either would
    // mean that the content had been read.
    EXPECT_TRUE(msgs.contains(S("um arquivo deste tipo tem no máximo 64 MiB"))) << msgs.left(500).toStdString();
    EXPECT_TRUE(Complem("NFSENUMERO", 1).isNull());
}

// The same work from the command line: the files of a lot, then the city's return file read back.
TEST_F(DbKalvoNfseSP0563Test, CommandLineWritesTheFilesAndReadsTheReturnFile)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const QString retorno =
        Retorno({Registro2("00000345", "20240306153012", "AB12CD34", "A", "1", " "), S("90000001")});
    const QString banco = TempPath() + S("/cli.sqlite");
    // The command line gets a copy of the database, so what it stores has to be looked for in the
    // copy and not through the fixture's connection.
    Exec("vacuum into ?", {banco});
    const TnSaidaLinhaComando g = nRodarLinhaComando(
        banco,
        {S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarArqRPSBase"), S("--param"), S("pCodigoEscrit=1"),
         S("--param"), S("pSerieNF=A"), S("--param"), S("pNumNotaInicio=1"), S("--param"), S("pNumNotaFinal=2"),
         S("--param"), S("pLote=7"), S("--param"), S("pPath=") + FPasta.path()},
        "senha-de-teste");
    const TnSaidaLinhaComando c = nRodarLinhaComando(
        banco,
        {S("--user"), S("admin"), S("--run"), S("TKalvoDPConsultarLoteRPSBase"), S("--param"), S("pCodigoEscrit=1"),
         S("--param"), S("pNumeroLoteRPS=8"), S("--param"), S("pNomeArquivoOrigem=") + retorno},
        "senha-de-teste");
    // Puts the test back on its own database and modules after the command-line runs; their
    // results are checked only from here on, so a failed check cannot skip this.
    Con().Open(TestParams());
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
    EXPECT_EQ(g.rc, 0) << QString(g.out + g.err).toStdString();
    EXPECT_TRUE(QString(g.out + g.err).contains(S("Lote_RPS_8_layout_2.txt"))) << QString(g.out + g.err).toStdString();
    EXPECT_EQ(Linhas(S("Lote_RPS_8_layout_2.txt")).size(), 4);
    // The lot holds clients' data: readable by its owner only.
    EXPECT_EQ(QFile::permissions(FPasta.path() + S("/Lote_RPS_8_layout_2.txt")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(c.rc, 0) << QString(c.out + c.err).toStdString();
    EXPECT_TRUE(QString(c.out + c.err).contains(S("localizou a geração de 1 NFSe")))
        << QString(c.out + c.err).toStdString();
    {
        // Opens the copy under a connection name of its own. db and q live inside this block
        // because removeDatabase must find nothing still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(S("QSQLITE"), S("h43cli"));
        db.setDatabaseName(banco);
        ASSERT_TRUE(db.open());
        QSqlQuery q(S("select NFSENUMERO from SERVICONOTACOMPLEM where NUMERONS = 1"), db);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), S("00000345"));
    }
    QSqlDatabase::removeDatabase(S("h43cli"));
}

// Return files read one after another from the command line: the run counts the NFS-e it stores, refuses the ones
// whose RPS is unknown, and a file read again is done already.
TEST_F(DbKalvoNfseSP0563Test, EachReturnFileEndsWithWhatItStored)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line is run against an SQLite file";
    const QString um = Registro2("00000345", "20240306153012", "AB12CD34", "A", "1", " ");
    const QString dois = Registro2("00000346", "20240306153500", "EF56GH78", "A", "2", " ");
    const QString desconhecido = Registro2("00000999", "20240306160000", "ZZ99ZZ99", "A", "99", " ");
    struct Caso {
        QStringList linhas;
        int rc;
        const char *ultima;
        const char *erro; // an error line the run must hold, or null
    };
    // The cases run in this order on one database copy. The third stores RPS 1, so the fourth
    // finds it already stored, and the fifth adds RPS 2 and reports 2, of which 1 was there
    // before. In these cases the exit code is 1 if the file yields no NFS-e, 3 if some are stored
    // and others refused, and 0 if all are stored, now or earlier.
    const Caso casos[] = {
        // Nothing in the file: nothing stored, and the last line says why.
        {{S("90000000")},
         1,
         "0\t0\tNada foi gravado: A consulta do lote não conseguiu localizar a geração de NFSe a partir do arquivo "
         "informado.",
         nullptr},
        {{desconhecido, S("90000001")}, 1, "0\t0\tNada foi gravado: 1 recusado.", "RPS 99"},
        {{um, desconhecido, S("90000002")}, 3, "1\t0\tConcluído: 1 gravado, 1 recusado.", "RPS 99"},
        {{um, S("90000001")}, 0, "5\t0\tConcluído: nenhuma NFS-e nova; 1 já gravado(s) anteriormente.", nullptr},
        {{um, dois, S("90000002")}, 0, "5\t0\tConcluído: 2 gravados (1 já gravado(s) anteriormente).", nullptr},
    };
    const QString banco = TempPath() + S("/cli.sqlite");
    Exec("vacuum into ?", {banco});
    for (const Caso &c : casos) {
        const TnSaidaLinhaComando r = nRodarLinhaComando(
            banco,
            {S("--user"), S("admin"), S("--run"), S("TKalvoDPConsultarLoteRPSBase"), S("--param"), S("pCodigoEscrit=1"),
             S("--param"), S("pNumeroLoteRPS=8"), S("--param"), S("pNomeArquivoOrigem=") + Retorno(c.linhas)},
            "senha-de-teste");
        const QStringList linhas = r.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(r.rc, c.rc) << c.ultima << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_EQ(linhas.isEmpty() ? QString() : linhas.last(), S(c.ultima)) << r.out.toStdString();
        if (c.erro) {
            bool achou = false;
            for (const QString &l : linhas)
                achou = achou || (l.startsWith(S("0\t")) && l.contains(S(c.erro)));
            EXPECT_TRUE(achou) << c.erro << "\n" << r.out.toStdString();
        }
    }
    Con().Open(TestParams());
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

// "Consultar Lote de RPS" as a person uses it: the office typed, the return file asked for in place of the folder.
TEST_F(DbKalvoNfseSP0563Test, TheConsultationWindowAsksForTheReturnFile)
{
    const QString arquivo =
        Retorno({Registro2("00000345", "20240306153012", "AB12CD34", "A", "2", " "), S("90000001")});
    // Declared before the window, which refers to it, and so destroyed after it.
    auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
    TnFrmPowerParam janela(*c);
    janela.resize(1024, 768);
    janela.show();
    // Types as a person does and leaves the field with Tab. An ASSERT that fails in here ends the
    // lambda and not the test, which is why the file field is checked again outside before it is
    // used.
    auto digitar = [&](const char *alias, const QString &texto) {
        auto *e = qobject_cast<QLineEdit *>(janela.Editor(S(alias)));
        ASSERT_NE(e, nullptr) << alias;
        e->setFocus();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    };
    digitar("pCodigoEscrit", S("1"));
    digitar("pNumeroLoteRPS", S("7"));
    ASSERT_NE(janela.Editor(S("pNomeArquivoOrigem")), nullptr);
    EXPECT_TRUE(janela.Editor(S("pNomeArquivoOrigem"))->isVisible());
    EXPECT_FALSE(janela.Editor(S("pPastaDestino"))->isEnabled());
    digitar("pNomeArquivoOrigem", arquivo);
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/consulta-sp0563.png"));
    janela.BotaoExecutar()->click();
    EXPECT_EQ(Complem("NFSENUMERO", 2).toString(), S("00000345")) << c->GetMsgTreeLista()->Texto().toStdString();
}
