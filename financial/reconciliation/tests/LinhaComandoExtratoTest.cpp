// Statements from the command line, the road a scheduled reconciliation takes: a bank's text reaches the cash entries
// on one line, a statement far too large or with a runaway value is refused before it is read, and a month of
// transactions is read in one pass.
#include "financial/ledger/tests/LinhaComandoFinanceiro.h"
#include "financial/ledger/tests/ModulosFinanceiro.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/users/Users.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// An OFX 1.02 statement of the account 341 / 1234 / 0056789 holding `transacoes` (each a <STMTTRN> block's inside).
QByteArray Ofx(const QByteArray &transacoes)
{
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n"
           "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
           "<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<DTSERVER>20260201120000\r\n<LANGUAGE>POR\r\n"
           "</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n"
           "<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>0341\r\n"
           "<BRANCHID>1234\r\n<ACCTID>0056789\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
           "<DTSTART>20260101\r\n<DTEND>20260131\r\n" +
           transacoes +
           "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>0.00\r\n<DTASOF>20260131\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</"
           "STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

QByteArray Transacao(int n, const QByteArray &valor, const QByteArray &memo)
{
    return "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20260131\r\n<TRNAMT>" + valor + "\r\n<FITID>F" +
           QByteArray::number(n) + "\r\n<MEMO>" + memo + "\r\n</STMTTRN>\r\n";
}

class LinhaComandoExtrato : public LinhaComandoFinanceiroTeste
{
  protected:
    void SetUp() override
    {
        LinhaComandoFinanceiroTeste::SetUp();
        if (HasFatalFailure())
            return;
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
        Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
        Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
        Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
             "BALANCOFINANCEIRO) values (1, 1, '1', 'Ativo', 1, 0, '0'), (10, 2, '1.1', 'Banco', 1, 4, '0'), "
             "(20, 2, '4.1', 'Tarifas bancárias', 1, 0, '0')");
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (1, 'Titular', 0)");
        Exec("update FPRCONTA set CODIGOPESSOACONTA = 1, CODIGOCONTABANC = 10 where CODIGOCONTA = 10");
        Exec("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (1, 341, 1234)");
        Exec("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, "
             "DGCONTABANC) values (1, 10, 1, '56789', '0')");
        Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (7, 'Tarifa bancária')");
        Exec("insert into FPRCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (1, 'TARIFA PACOTE')");
        Exec("insert into FPRCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO, CODIGOHISTCTB, COMPLHISTCTB, "
             "CODIGOCONTACPART, TIPOCHEQUE) values (1, 2, 7, '[DESBAN] doc [NUMDOC]', 20, '0')");
        Exec("insert into FPRCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO, AVALIARDESCR) values (1, 1, 2)");
    }
    QString Arquivo(const char *nome, const QByteArray &conteudo)
    {
        const QString caminho = FDir.filePath(S(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    TnSaidaLinhaComando Conciliar(const QString &arquivo)
    {
        QStringList args{S("--user"), S("admin"), S("--run"), S("TnFprDPConciliacaoBancaria")};
        for (const QString &x :
             QStringList{S("pCodigoEscrit=1"), S("pCodigoPessoaFin=1"), S("pContaBco=10"), S("pTipoArquivo=2"),
                         S("pDataInicial=01/01/2026"), S("pDataFinal=31/01/2026"), S("pCaminhoArq=") + arquivo})
            args << S("--param") << x;
        return nRodarLinhaComando(FBanco, args);
    }
    QStringList Historicos()
    {
        QStringList r;
        auto ds = Nutildb::AbrirSQL(S("select HISTORICOCAIXA from FPRCAIXA order by CODIGOCAIXA"), {}, &FCon);
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->Fields(0)->AsString();
        return r;
    }
};

// ESC sequences, the Unicode separators, TAB and other control characters of a bank's MEMO reach the fee entry the
// reconciliation rule makes as single spaces: no history drives a terminal or breaks a report's line.
TEST_F(LinhaComandoExtrato, AStatementsControlCharactersNeverReachACashHistory)
{
    const QByteArray memo = "TARIFA PACOTE\x1b[2J\xe2\x80\xa8SERVI\xc3\x87OS\tM\xc3\x8As\x07";
    const TnSaidaLinhaComando r = Conciliar(Arquivo("tarifa.ofx", Ofx(Transacao(1, "-29.90", memo))));
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Concluído: 1 gravado."))) << r.out.toStdString();
    // The fee's two sides: the bank account's entry and the expense account's.
    const QStringList h = Historicos();
    ASSERT_EQ(h.size(), 2) << r.out.toStdString();
    for (const QString &historico : h) {
        EXPECT_TRUE(historico.contains(S("TARIFA PACOTE [2J SERVIÇOS MÊs"))) << historico.toStdString();
        for (const QChar c : historico)
            EXPECT_TRUE(c.isPrint()) << "U+" << std::hex << int(c.unicode()) << " in " << historico.toStdString();
    }
}

// Refused before libofx reads it, the run writing nothing and naming why: a statement over 64 MiB, and a tag whose
// value runs on for megabytes (a MEMO holds 255 characters).
TEST_F(LinhaComandoExtrato, AHugeStatementOrARunawayValueIsRefusedBeforeItIsRead)
{
    QByteArray enorme = Ofx(Transacao(1, "-29.90", "TARIFA PACOTE"));
    enorme.insert(enorme.indexOf("<OFX>"), QByteArray(64 * 1024 * 1024, ' '));
    const QByteArray memoLongo = Ofx(Transacao(1, "-29.90", "TARIFA PACOTE " + QByteArray(8 * 1024 * 1024, 'X')));
    const struct {
        const char *nome;
        QByteArray conteudo;
        const char *motivo;
    } casos[] = {
        {"enorme.ofx", enorme, "no máximo 64 MiB"},
        {"memo.ofx", memoLongo, "linha 45: um valor tem mais de 65536 caracteres"},
    };
    for (const auto &c : casos) {
        const QString caminho = Arquivo(c.nome, c.conteudo);
        const TnSaidaLinhaComando r = Conciliar(caminho);
        EXPECT_NE(r.rc, 0) << c.nome;
        EXPECT_TRUE(QString(r.out + r.err).contains(S(c.motivo)))
            << c.nome << ": " << QString(r.out + r.err).toStdString();
        EXPECT_TRUE(Historicos().isEmpty()) << c.nome;
        QFile::remove(caminho);
    }
}

// A month of transactions, whose line numbers are counted on from one transaction to the next, is read; none links,
// so the run wrote nothing. A bad amount at its end is named by the line its transaction starts on.
TEST_F(LinhaComandoExtrato, AMonthOfTransactionsIsReadAndABadOneNamedByItsLine)
{
    QByteArray muitas;
    for (int i = 1; i <= 2000; ++i)
        muitas += Transacao(i, "-1.00", "OUTRA COISA " + QByteArray::number(i));
    TnSaidaLinhaComando r = Conciliar(Arquivo("mes.ofx", Ofx(muitas)));
    // Read whole; none of its lines has a rule or a cash entry, so no link is recorded.
    EXPECT_EQ(r.rc, 1) << r.out.left(2000).toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Nada foi gravado."))) << r.out.right(2000).toStdString();
    EXPECT_FALSE(QString(r.out + r.err).contains(S("inválido"))) << r.out.left(2000).toStdString();

    muitas += Transacao(2001, "-1.0.0", "ERRADA");
    r = Conciliar(Arquivo("mes-errado.ofx", Ofx(muitas)));
    EXPECT_NE(r.rc, 0);
    // The first transaction starts on line 40; each has 7 lines.
    EXPECT_TRUE(QString(r.out + r.err).contains(S("linha %1: valor do lançamento inválido").arg(40 + 2000 * 7)))
        << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(Historicos().isEmpty());
}

} // namespace
