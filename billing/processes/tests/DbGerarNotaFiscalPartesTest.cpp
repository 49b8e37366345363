// A large run bills its clients part by part in one transaction: what it writes is what the run in one piece
// writes (numbers in the same order, withholding bases of a company root read together, variable services linked,
// fixed months marked), and a failure in a later part leaves nothing of the earlier ones.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

#include <gtest/gtest.h>

using namespace KalvoGerarNotaTeste;

namespace
{

class DbGerarNotaFiscalPartesTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        RetencoesFederais("300");
        Cfg("SISTEMANFSE", 3);
        Exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, RETENCOESFIN) values (1, 1)");
        // Names out of code order; a head office (102) and its branch (106) apart in both orders, whose withholding
        // bases are read together.
        struct Cli {
            int codigo;
            const char *nome, *inscr;
            int tipo;
            const char *valor;
        };
        const Cli clientes[] = {
            {100, "Otávio", "", 1, "900.00"},
            {101, "Bruna", "", 1, "40.00"},
            {102, "Matriz Norte", "12.345.678/0001-90", 2, "200.00"},
            {103, "Ana", "", 1, "120.00"},
            {104, "Zélia", "", 1, "75.50"},
            {105, "Caio", "", 1, "310.00"},
            {106, "Filial Sul", "12.345.678/0002-71", 2, "250.00"},
            {107, "Elis", "", 1, "60.00"},
            {108, "Davi", "", 1, "15.00"},
        };
        for (const Cli &c : clientes) {
            Cliente(c.codigo, c.nome, true, c.inscr, c.tipo);
            Fixo(c.codigo, 10, c.valor);
            Fixo(c.codigo, 11, "30.00"); // another municipal code: a second invoice under system 3
        }
        Exec("update SERVICOESCRIT set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1'");
        Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1', COFINS = '1', CSLL = '1'");
        Variavel(101, 10, D(5, 3), 1, "2", "12.50", "25.00");
        Variavel(105, 11, D(6, 3), 1, "1", "8.00", "8.00");
        Variavel(108, 10, D(7, 3), 1, "3", "1.00", "3.00");
    }

    // Every row the run wrote, as text, one line each, table by table: the entry time aside, and the surrogate
    // key of the base detail rows (each part writes its own, so the same rows are numbered in another order).
    static std::string Escrito()
    {
        QStringList r;
        for (const char *t : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "SERVICONOTACOMPLEM",
                              "CONTARECEBER", "SERVICOFIXOFATURADO", "SNBASEIMPDET", "SERVICOVARIAVEL"}) {
            const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(S("select * from ") + S(t));
            QStringList linhas;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                QStringList v;
                for (int i = 0; i < ds->FieldCount(); ++i)
                    if (ds->Fields(i)->FieldName().compare(S("DATAHORALCTO"), Qt::CaseInsensitive) != 0 &&
                        !(S(t) == S("SNBASEIMPDET") &&
                          ds->Fields(i)->FieldName().compare(S("ID"), Qt::CaseInsensitive) == 0))
                        v << ds->Fields(i)->FieldName() + u'=' + ds->Fields(i)->AsString();
                linhas << S(t) + u' ' + v.join(u' ');
            }
            linhas.sort();
            r << linhas;
        }
        return r.join(u'\n').toStdString();
    }
    static void Desfazer()
    {
        for (const char *t : {"SNBASEIMPDET", "SERVICONOTAIMPOSTO", "SERVICONOTACOMPLEM", "CONTARECEBER",
                              "SERVICONOTAITEM", "SERVICONOTA", "SERVICOFIXOFATURADO"})
            Exec((std::string("delete from ") + t).c_str());
        Exec("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null, SEQSERVNOTAITEM = null");
    }
    TnResultadoExecucao RodarEmPartes(int clientesPorParte, const std::map<QString, QString> &mais)
    {
        TnGerarNotaTeste &dp = Novo(mais);
        dp.SetClientesPorParte(clientesPorParte);
        const TnResultadoExecucao r = nExecutarProcesso(dp, {.Interativo = false});
        FConclusao = r.Conclusao;
        return r;
    }
};

TEST_F(DbGerarNotaFiscalPartesTest, PartsWriteWhatTheWholeRunWrites)
{
    for (const char *ordem : {"1", "2"}) {
        SCOPED_TRACE(std::string("pOrdenacao ") + ordem);
        const std::map<QString, QString> p = {{S("pOrdenacao"), S(ordem)},
                                              {S("pGerarValoresServicoVariavel"), S("1")},
                                              {S("pDataInicial"), S("2024-03-01")},
                                              {S("pDataFinal"), S("2024-03-31")}};
        const TnResultadoExecucao inteira = RodarEmPartes(0, p);
        ASSERT_EQ(inteira.CodigoSaida(), 0) << inteira.Mensagem.toStdString();
        const std::string esperado = Escrito();
        const QStringList mensagens = Mensagens();
        ASSERT_EQ(Qtd("SERVICONOTA"), 18);
        // The root's bases were read together: the branch's invoices list the head office's as their bases.
        EXPECT_GE(Qtd("SNBASEIMPDET D join SERVICONOTA N on N.NUMERONS = D.NUMERONS join SERVICONOTA M on "
                      "M.NUMERONS = D.NUMERONSDET",
                      "N.CODIGOCLIENTE = 106 and M.CODIGOCLIENTE = 102 and D.TIPOIMPOSTO = 3"),
                  1);
        for (int porParte : {1, 2, 4}) {
            SCOPED_TRACE(porParte);
            Desfazer();
            const TnResultadoExecucao r = RodarEmPartes(porParte, p);
            ASSERT_EQ(r.CodigoSaida(), 0) << r.Mensagem.toStdString();
            EXPECT_EQ(Escrito(), esperado);
            EXPECT_EQ(Mensagens().join(u'|').toStdString(), mensagens.join(u'|').toStdString());
            EXPECT_EQ(P().QtdNotasInseridas(), 18);
            EXPECT_EQ(P().Param(S("pNumeroInicialNota")).GetAsInteger(), 19);
        }
        Desfazer();
    }
}

TEST_F(DbGerarNotaFiscalPartesTest, AFailureInALaterPartLeavesNothingOfTheEarlierOnes)
{
    // Invoice 15 is taken: the part that reaches it fails, the parts before it are undone with it.
    Nota(15);
    const TnResultadoExecucao r = RodarEmPartes(2, {});
    EXPECT_EQ(r.CodigoSaida(), 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
    for (const char *t : {"SERVICONOTAITEM", "CONTARECEBER", "SERVICOFIXOFATURADO", "SNBASEIMPDET"})
        EXPECT_EQ(Qtd(t), 0) << t;
    EXPECT_EQ(P().QtdNotasInseridas(), 0);
}

} // namespace
