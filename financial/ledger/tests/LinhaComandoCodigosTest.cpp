// A code typed into a process's parameter that its register lacks is refused by the run, from the command line as
// from the window, naming the code and the field: a transaction of another office, a payable head, a boleto
// configuration, the holder of a bank account and an account of another holder.
#include "financial/ledger/tests/LinhaComandoFinanceiro.h"

#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

class LinhaComandoCodigos : public LinhaComandoFinanceiroTeste
{
  protected:
    void SetUp() override
    {
        LinhaComandoFinanceiroTeste::SetUp();
        if (HasFatalFailure())
            return;
        Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um'), (2, 'Dois')");
        Exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1), (2)");
        Exec("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, "
             "VALORACERTO) values (1, 5, '2026-01-10', 1, 1, 10), (1, 6, '2026-01-11', 1, 1, 20)");
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (1, 'Titular', 0), "
             "(2, 'Outro Titular', 0)");
        Exec("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (1, 341, 1234)");
        Exec("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, "
             "DSCONTABANC) values (1, 10, 1, '56789', 'Conta movimento'), (2, 11, 1, '99999', 'Conta do outro')");
    }
};

TEST_F(LinhaComandoCodigos, ACodeItsRegisterLacksIsRefusedNamingTheField)
{
    const QStringList extrato{S("pTipoArquivo=2"), S("pDataInicial=01/01/2026"), S("pDataFinal=31/01/2026"),
                              S("pCaminhoArq=") + FDir.filePath(S("extrato.ofx"))};
    const struct {
        const char *classe;
        QStringList params;
        const char *recusa; // empty: the codes typed are all registered
    } casos[] = {
        {"TnFprDPAjustarHistoricos",
         {S("pCodigoEscrit=1"), S("pCodigoAcerto=9")},
         "O código 9 informado em \"Transação\""},
        // Transaction 5 is the first office's.
        {"TnFprDPAjustarHistoricos",
         {S("pCodigoEscrit=2"), S("pCodigoAcerto=5")},
         "O código 5 informado em \"Transação\""},
        {"TnFprDPAjustarHistoricos", {S("pCodigoEscrit=1"), S("pCodigoAcerto=5,6")}, ""},
        // A range is a filter; only the codes named alone must exist.
        {"TnFprDPConferenciaTransacoes",
         {S("pCodigoEscrit=1"), S("pDataInicial=2026-01-01"), S("pDataFinal=2026-01-31"), S("pCodigoAcerto=5;7-12;14")},
         "O código 14 informado em \"Transação\""},
        {"TnFprDPConferenciaTransacoes",
         {S("pCodigoEscrit=1"), S("pDataInicial=2026-01-01"), S("pDataFinal=2026-01-31"), S("pCodigoAcerto=5;7-12")},
         ""},
        {"TnFprDPExcluirTransacao",
         {S("pCodigoEscrit=1"), S("pOperacao=1"), S("pCodigoAcerto=9")},
         "O código 9 informado em \"Transação\""},
        {"TnFprDPExcluirTransacao",
         {S("pCodigoEscrit=1"), S("pOperacao=2"), S("pCodigoPagarCab=9")},
         "O código 9 informado em \"Chave Conta Pagar\""},
        // The users who made the transactions: user 9 is not registered; the administrator is.
        {"TnFprDPExcluirTransacao",
         {S("pCodigoEscrit=1"), S("pOperacao=1"), S("pCodigoUsuario=9")},
         "O código 9 informado em \"Usuários\""},
        {"TnFprDPExcluirTransacao", {S("pCodigoEscrit=1"), S("pOperacao=1"), S("pCodigoUsuario=1")}, ""},
        {"TnFprDPPesquisaTransacaoTitulo",
         {S("pCodigoEscrit=1"), S("pCodigoPagarCab=9")},
         "O código 9 informado em \"Chave Conta Pagar\""},
        {"TnFprDPNegociacao",
         {S("pCodigoEscrit=1"), S("pDataOper=2026-01-15"), S("pConfiguracaoBoleto=9")},
         "O código 9 informado em \"Configuração Boleto\""},
        {"TnFprDPConciliacaoBancaria",
         QStringList{S("pCodigoEscrit=1"), S("pCodigoPessoaFin=9"), S("pContaBco=10")} + extrato,
         "O código 9 informado em \"Titular da Conta\""},
        // Account 11 is the other holder's.
        {"TnFprDPConciliacaoBancaria",
         QStringList{S("pCodigoEscrit=1"), S("pCodigoPessoaFin=1"), S("pContaBco=11")} + extrato,
         "O código 11 informado em \"Conta Bancária\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString(S(c.classe) + S(" ") + c.params.join(S(" "))).toStdString());
        const TnSaidaLinhaComando r = Rodar(c.classe, c.params);
        const QString saida = r.out + r.err;
        if (*c.recusa) {
            EXPECT_EQ(r.rc, 2) << saida.toStdString(); // a value its field refuses, nothing ran
            EXPECT_TRUE(saida.contains(S(c.recusa) + S(" não está cadastrado."))) << saida.toStdString();
        } else {
            EXPECT_FALSE(saida.contains(S("não está cadastrado"))) << saida.toStdString();
        }
    }
}

// In the editions that do not show the removal's office, the run takes the selection's: the transaction and the
// receivable head typed must be that office's, and with no office selected the run has none and is refused.
TEST_F(LinhaComandoCodigos, WhereTheRemovalHidesItsOfficeTheCodesAreTheSelectedOffices)
{
    qputenv("KALVO_FINANCEIRO_PRODUTO", "1");
    struct Edicao {
        ~Edicao() { qunsetenv("KALVO_FINANCEIRO_PRODUTO"); }
    } edicao;
    Exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 8, 1, '2026-01-05', 20, "
         "0, 1, '2026-01-20', 300)");
    const struct {
        QStringList sets;
        QStringList params;
        const char *recusa; // empty: taken
    } casos[] = {
        {{S("CODIGOESCRIT=2")},
         {S("pOperacao=1"), S("pCodigoAcerto=5")},
         "O código 5 informado em \"Transação\" não está cadastrado."},
        {{S("CODIGOESCRIT=1")}, {S("pOperacao=1"), S("pCodigoAcerto=5")}, ""},
        {{S("CODIGOESCRIT=2")},
         {S("pOperacao=1"), S("pContaReceber=8")},
         "O código 8 informado em \"Chave Conta Receber\" não está cadastrado."},
        {{S("CODIGOESCRIT=1")}, {S("pOperacao=1"), S("pContaReceber=8")}, ""},
        {{}, {S("pOperacao=1"), S("pCodigoAcerto=5")}, "Parâmetros de seleção não informados: CodigoEscrit."},
        // The office is not a field of these editions.
        {{S("CODIGOESCRIT=1")},
         {S("pCodigoEscrit=1"), S("pOperacao=1")},
         "O parâmetro pCodigoEscrit não pode ser informado."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.sets + c.params).join(S(" ")).toStdString());
        const TnSaidaLinhaComando r = Rodar("TnFprDPExcluirTransacao", c.params, c.sets);
        const QString saida = r.out + r.err;
        if (*c.recusa) {
            EXPECT_EQ(r.rc, 2) << saida.toStdString();
            EXPECT_TRUE(saida.contains(S(c.recusa))) << saida.toStdString();
        } else {
            EXPECT_EQ(r.rc, 0) << saida.toStdString();
        }
    }
}

} // namespace
