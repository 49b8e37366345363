// Export of invoices to another database: exactly the period's invoices of the chosen offices with their items,
// taxes, receivables and clients, copied in one transaction of a second SQLite file or PostgreSQL database; the
// kinds this installation lacks, another schema version and a failing copy leave the destination as it was.
#include "billing/integration/tests/ExportFinFiscalApoio.h"
#include "framework/data/Conversion.h"

#include <QRandomGenerator>

using namespace KalvoExportFiscalTeste;

// Readable texts in failure messages.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

class DbKalvoExportNFTest : public DbExportFiscalBase
{
  protected:
    void SetUp() override
    {
        DbExportFiscalBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Office 2 issues in the same month: it is not chosen. Invoice 7 of office 1 falls in April.
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (2, 'Dois', 1, 1)");
        Exec(
            "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
            "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, ORIGEMDADO, VALORBRUTO, DATAHORALCTO) values (2, 'A', "
            "1, 101, ?, ?, 1, '0', '0', 1, 1, 10, ?), (1, 'A', 7, 101, ?, ?, 1, '0', '0', 1, 1, 10, ?)",
            {D(5, 3), D(5, 3), QDateTime(D(5, 3), QTime(8, 0)), D(1, 4), D(1, 4), QDateTime(D(1, 4), QTime(8, 0))});
        Exec(
            "insert into CONTARECEBER (CODIGOESCRIT, CODIGOCLIENTE, SERIENS, NUMERONS, NUMERODCTOCR, DATAEMISSAOCR, "
            "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 100, null, null, '99', "
            "?, ?, 5, 1, 1, ?, 1)",
            {D(1, 3), D(1, 4), QDateTime(D(1, 3), QTime(8, 0))});
    }
    void TearDown() override
    {
        FDestino.reset();
        if (!FBancoPg.isEmpty()) {
            TnDMConexao admin;
            TnDMConexao::Params p = TestParams();
            p.schema.clear();
            admin.Open(p);
            Nutildb::ExecutarSQLDireto(S("drop database if exists ") + FBancoPg, {}, &admin);
        }
        DbExportFiscalBase::TearDown();
    }

    // A converted, empty database of this program's schema: an SQLite file, or a database on the test's server.
    QString CriarDestino()
    {
        TnDMConexao::Params p = TestParams();
        QString arquivo;
        if (Kind() == TnTipoCon::SQLite) {
            arquivo = TempPath() + S("/destino.sqlite");
            p.file = arquivo;
        } else {
            FBancoPg = S("kalvo_exp_%1").arg(QRandomGenerator::system()->generate(), 8, 16, QChar(u'0'));
            TnDMConexao admin;
            TnDMConexao::Params a = p;
            a.schema.clear();
            admin.Open(a);
            Nutildb::ExecutarSQLDireto(S("create database ") + FBancoPg, {}, &admin);
            p.schema.clear();
            p.database = FBancoPg;
            arquivo = FBancoPg;
        }
        FDestino = std::make_unique<TnDMConexao>();
        FDestino->Open(p);
        nConverterBanco(*FDestino);
        return arquivo;
    }
    TnResultadoExecucao ExportarNF(const QString &arquivo, const char *banco, const char *escrit = "1")
    {
        FExport = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPExportNF"));
        EXPECT_NE(FExport, nullptr);
        FExport->Configurar();
        FExport->npqPowerParam().AplicarValores({S("pCodigoEscrit=") + S(escrit), S("pDataInicial=2024-03-01"),
                                                 S("pDataFinal=2024-03-31"), S("pArquivo=") + arquivo,
                                                 S("pUsuario=") + TestParams().user,
                                                 S("pSenha=") + TestParams().password, S("pBanco=") + S(banco)});
        return nExecutarProcesso(*FExport, {.Interativo = false});
    }
    QStringList Destino(const char *sql)
    {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql), {}, FDestino.get());
        QStringList linhas;
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList c;
            for (int i = 0; i < r->FieldCount(); ++i)
                c << r->Fields(i)->AsString().trimmed();
            linhas << c.join(u'|');
        }
        return linhas;
    }
    QString Banco() const { return Kind() == TnTipoCon::SQLite ? S("3") : S("2"); }

    std::unique_ptr<TnDMConexao> FDestino;
    QString FBancoPg;
};

TEST_F(DbKalvoExportNFTest, ThePeriodsInvoicesOfTheChosenOfficesArriveWithTheirRows)
{
    const QString destino = CriarDestino();
    const TnResultadoExecucao r = ExportarNF(destino, Banco().toLatin1().constData());
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(Destino("select CODIGOESCRIT, SERIENS, NUMERONS from SERVICONOTA order by 1, 2, 3"),
              (QStringList{S("1|A|1"), S("1|A|2"), S("1|A|3"), S("1|A|4"), S("1|A|5"), S("1|B|6")}));
    EXPECT_EQ(Destino("select count(*) from SERVICONOTAITEM"), QStringList{S("10")});
    EXPECT_EQ(Destino("select NUMERONS, CODIGOIMPOSTO from SERVICONOTAIMPOSTO order by 1, 2"),
              (QStringList{S("2|1708"), S("2|5952")}));
    // Receivables of the invoices only (the one without invoice stays), the invoices' clients once each.
    EXPECT_EQ(Destino("select NUMERODCTOCR from CONTARECEBER order by 1"), (QStringList{S("11"), S("12")}));
    EXPECT_EQ(Destino("select CODIGOPESSOAFIN from PESSOAFINCLIENTE order by 1"),
              (QStringList{S("100"), S("101"), S("102")}));
    // Master tables whole; the office's columns that name rows the copy does not carry are left empty.
    EXPECT_EQ(Destino("select CODIGOESCRIT, CODIGOEMPRESA from ESCRITORIO order by 1"),
              (QStringList{S("1|"), S("2|")}));
    EXPECT_TRUE(Mensagens().last().startsWith(S("5:Concluído"))) << Mensagens().join(S("\n")).toStdString();
    // A second run finds the rows there and keeps one of each.
    ASSERT_TRUE(ExportarNF(destino, Banco().toLatin1().constData()).Ok());
    EXPECT_EQ(Destino("select count(*) from SERVICONOTA"), QStringList{S("6")});
}

TEST_F(DbKalvoExportNFTest, KindsThisInstallationLacksAndAnotherSchemaVersionAreRefusedBeforeCopying)
{
    const QString destino = CriarDestino();
    for (const char *banco : {"0", "1"}) {
        const TnResultadoExecucao r = ExportarNF(destino, banco);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Mensagem.contains(S("não está disponível nesta instalação"))) << r.Mensagem.toStdString();
    }
    Nutildb::ExecutarSQLDireto(S("update VERSAO set DADO = '999' where CHAVE = 'KALVO'"), {}, FDestino.get());
    const TnResultadoExecucao r = ExportarNF(destino, Banco().toLatin1().constData());
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.startsWith(S("Ocorreu um problema com a nova conexão!"))) << r.Mensagem.toStdString();
    EXPECT_TRUE(r.Mensagem.contains(S("versão de esquema 999")));
    EXPECT_EQ(Destino("select count(*) from SERVICONOTA"), QStringList{S("0")});
    // The password never shows in what the run reports.
    EXPECT_FALSE(TestParams().password.size() > 3 && r.Mensagem.contains(TestParams().password));
}

TEST_F(DbKalvoExportNFTest, AFailingTableLeavesTheDestinationAsItWas)
{
    const QString destino = CriarDestino();
    // A receivable in the destination under another value of the same key makes the last table fail.
    Nutildb::ExecutarSQLDireto(S("drop table CONTARECEBER"), {}, FDestino.get());
    const TnResultadoExecucao r = ExportarNF(destino, Banco().toLatin1().constData());
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Mensagem.startsWith(S("Ocorreu um problema durante a exportação dos dados!")))
        << r.Mensagem.toStdString();
    EXPECT_EQ(Destino("select count(*) from SERVICONOTA"), QStringList{S("0")});
    EXPECT_EQ(Destino("select count(*) from PESSOAFINANCEIRO"), QStringList{S("0")});
}

// Columns of this database that the program's tables do not have (added here by hand) are not copied: the rows go
// without them, each column is named on an error line, and the run, which kept what it copied, ends with 3.
TEST_F(DbKalvoExportNFTest, ColumnsTheDestinationLacksAreNamedAndTheRestIsCopied)
{
    const QString destino = CriarDestino();
    Exec("alter table SERVICONOTA add column MARCALOCAL varchar(10)");
    Exec("alter table CONTARECEBER add column OUTRAMARCA integer");
    const TnResultadoExecucao r = ExportarNF(destino, Banco().toLatin1().constData());
    EXPECT_EQ(r.CodigoSaida(), 3) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    const QStringList m = Mensagens();
    EXPECT_TRUE(m.contains(S("0:Coluna SERVICONOTA.MARCALOCAL não existe no destino e não foi copiada.")) &&
                m.contains(S("0:Coluna CONTARECEBER.OUTRAMARCA não existe no destino e não foi copiada.")))
        << m.join(S("\n")).toStdString();
    EXPECT_TRUE(m.last().startsWith(S("1:Concluído: ")) && m.last().endsWith(S(" gravados, com erros.")))
        << m.join(S("\n")).toStdString();
    EXPECT_EQ(Destino("select count(*) from SERVICONOTA"), QStringList{S("6")});
    EXPECT_EQ(Destino("select NUMERODCTOCR from CONTARECEBER order by 1"), (QStringList{S("11"), S("12")}));
}

} // namespace
