// The receipt adjustment: unintegrated receipts booked as transactions with their link, the amount and change rules,
// failures listed in the log while the others are booked, a booking failure rolling the run back; and the payables
// migration rerun refusing clearly while the migration is missing.
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/core/Settings.h"
#include "tests/support/TestMain.h"

#include <QFile>

namespace
{

using namespace KalvoServicoVariavelTeste;

class DbAjustarDadosContaReceberTest : public DbServicoVariavelBase
{
  protected:
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        qputenv("KALVO_DATA_DIR", TempPath().toUtf8());
        for (const auto &[codigo, tipo, classif] :
             {std::tuple{40, 2, "3.1"}, {41, 1, "3"}, {50, 2, "1.1"}, {60, 2, "3.2"}, {61, 2, "3.3"}})
            Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (?, ?, ?, 'Conta')",
                 {codigo, tipo, S(classif)});
        Exec("update CFGESCRITORIO set CODIGOCAIXAPLANORCTOMULTA = 60, CODIGOCAIXAPLANORCTOJURO = 60, "
             "CODIGOCAIXAPLANORCTODCTO = 61, CODIGOCAIXAPLANORCTOTARIFA = 61 where CODIGOESCRIT = 1");
        if (!nDMSQLDataSet::PegarTemRegistro(S("CAIXACONTA"), S("CODIGOCAIXACONTA = 1")))
            Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Caixa')");
        Exec("update CAIXACONTA set CODIGOCAIXAPLANO = 50 where CODIGOCAIXACONTA = 1");
        for (const char *doc : {"D1", "D2", "D3"})
            Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, "
                 "VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 100, ?, ?, 100, 1, ?, 1)",
                 {S(doc), D(1, 1), D(10, 1), QDateTime(D(1, 1), QTime(8, 0))});
        // D1/1 of the exact value; D1/2 part of it with a discount; D1/4 a discount only (nothing to book);
        // D2/1 one cent of change with no change service; D3/1 already integrated; D1/3 before the date.
        Recebido("D1", 1, "100", "0", D(5, 1));
        Recebido("D1", 2, "10", "5", D(6, 1));
        Recebido("D1", 4, "0", "5", D(6, 1));
        Recebido("D2", 1, "100.01", "0", D(7, 1));
        Recebido("D3", 1, "100", "0", D(8, 1));
        Recebido("D1", 3, "10", "0", D(1, 12, 2023));
        Exec("insert into FPRACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, 900, 'D3', 1)");
    }
    void TearDown() override
    {
        RestaurarPastaDadosDaExecucao();
        DbServicoVariavelBase::TearDown();
    }
    static void Recebido(const char *doc, int seq, const char *valor, const char *desconto, const QDate &data)
    {
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, "
             "CODIGOCAIXACONTA) values (1, ?, ?, ?, ?, ?, 1)",
             {S(doc), seq, data, V(valor), V(desconto)});
    }
    TnResultadoExecucao Ajustar(const char *conta = "40")
    {
        return Executar("TKalvoDPAjustarDadosContaReceber", {{S("pCodigoEscrit"), S("1")},
                                                             {S("pCodigoContaOrigemPadrao"), S(conta)},
                                                             {S("pDataInicial"), S("01/01/2024")}});
    }
    // "doc/seq" of the receipts linked to a transaction, in order.
    static QStringList Integrados()
    {
        QStringList r;
        const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(S(
            "select NUMERODCTOCR, SEQCR from FPRACERTOCXFINCR where CODIGOACERTO <> 900 order by NUMERODCTOCR, SEQCR"));
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(S("NUMERODCTOCR"))->AsString() + u'/' + ds->FieldByName(S("SEQCR"))->AsString();
        return r;
    }
    static QString Log()
    {
        QFile f(QDir(TnSettings::Instance().DataDir()).filePath(S("tmp/Log_Ajustar_Dados_Recebimentos.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(DbAjustarDadosContaReceberTest, BooksTheUnintegratedReceiptsAndLogsTheOnesThatFail)
{
    const TnResultadoExecucao r = Ajustar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << MensagensFerramenta().join(u'\n').toStdString();
    EXPECT_EQ(Integrados(), (QStringList{S("D1/1"), S("D1/2")}));
    // The amount is the value plus the discount: the cash account's plan account gets the value.
    const QVariant acerto = nDMSQLDataSet::PegarValorCampo(S("FPRACERTOCXFINCR"), S("CODIGOACERTO"),
                                                           S("NUMERODCTOCR = 'D1' and SEQCR = 2"));
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("FPRACERTOCX"), S("sum(VALORCAIXA)"),
                                             S("CODIGOACERTO = ? and CODIGOCONTA = 50"), {acerto})
                  .toString()
                  .toDouble(),
              10.0);
    const QStringList m = MensagensFerramenta();
    ASSERT_EQ(m.size(), 3) << m.join(u'\n').toStdString();
    EXPECT_EQ(m[0], S("5:Concluído!"));
    EXPECT_EQ(m[1], S("1:2 recebimentos não puderam ser integrados."));
    EXPECT_TRUE(m[2].startsWith(S("4:Informações em: ")));
    const QString log = Log();
    EXPECT_TRUE(log.contains(S("1|D1|2|") + acerto.toString() + S("\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(S("1|D2|1|\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(S("1|D1|4:   O recebimento não tem valor a integrar"))) << log.toStdString();
    EXPECT_TRUE(log.contains(S("\r\n1|D2|1:   Não há serviço de troco configurado, tanto no recebimento "
                               "quanto na configuração do escritório\r\n")))
        << log.toStdString();

    // With a change service that has an account, the cent of change is booked too; nothing is booked twice.
    Exec("update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = 11 where CODIGOESCRIT = 1");
    Exec("update SERVICOESCRIT set CODIGOCAIXAPLANO = 61 where CODIGOSERVICOESCRIT = 11");
    ASSERT_TRUE(Ajustar().Ok());
    EXPECT_EQ(Integrados(), (QStringList{S("D1/1"), S("D1/2"), S("D2/1")}));
    EXPECT_TRUE(Ajustar().Ok());
    EXPECT_EQ(Integrados().size(), 3);
    EXPECT_EQ(MensagensFerramenta().value(1), S("1:1 recebimentos não puderam ser integrados.")); // D1/4 still
    Exec("delete from CONTARECEBIDA where NUMERODCTOCR = 'D1' and SEQCR = 4");
    EXPECT_TRUE(Ajustar().Ok());
    EXPECT_EQ(MensagensFerramenta(),
              QStringList{S("1:Não existem recebimentos não integrados realizados a partir da data informada.")});
}

TEST_F(DbAjustarDadosContaReceberTest, RefusalsAndABookingFailureWriteNothing)
{
    for (const char *conta : {"41", "99"}) {
        const TnResultadoExecucao r = Ajustar(conta);
        EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
        EXPECT_EQ(r.Mensagem, S("Conta Padrão não existe ou não é analítica"));
    }
    Exec("update CFGESCRITORIO set CODIGOCAIXAPLANORCTOJURO = null where CODIGOESCRIT = 1");
    EXPECT_TRUE(Ajustar().Status == TnStatusExecucao::Concluido);
    EXPECT_EQ(MensagensFerramenta().value(0), S("0:Você deve informar uma conta no campo \"Plano Despesa / Receita "
                                                "Juros Recebimentos\" da configuração do escritório"));
    EXPECT_TRUE(Integrados().isEmpty());

    // A cash account whose plan account is not in the chart: booking fails and the whole run is rolled back.
    Exec("update CFGESCRITORIO set CODIGOCAIXAPLANORCTOJURO = 60 where CODIGOESCRIT = 1");
    Exec("update CAIXACONTA set CODIGOCAIXAPLANO = 999 where CODIGOCAIXACONTA = 1");
    EXPECT_EQ(Ajustar().Erros, 1);
    EXPECT_EQ(MensagensFerramenta().value(1), S("1:Nenhum recebimento foi integrado."));
    EXPECT_TRUE(Integrados().isEmpty());
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString()), 0);
}

// The payables migration run again brings what is not in the financial payables yet, and only that.
TEST_F(DbAjustarDadosContaReceberTest, ThePayablesMigrationRerunBringsEachOldPayableOnce)
{
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (77, 'Fornecedor', 0)");
    Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (88, 2, '4.1', 'Despesa')");
    Exec("insert into CONTAPAGAR (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP, DATAVCTOCP, CODIGOCAIXAPLANO) "
         "values (1, 77, 'F1', 45.00, ?, 88)",
         {QDate(2024, 2, 10)});
    for (int vez = 0; vez < 2; ++vez) {
        const TnResultadoExecucao r = Executar("TKalvoDPAjustarDadosContaPagarConv");
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTAPAGARCAB"), QString(), QString()), 1);
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTAPAGAR"), QString(),
                                                  S("SALDOPAG = 45 and CODIGOPESSOAFIN = 77 and CODIGOCONTA = 88")),
                  1);
    }
}

} // namespace
