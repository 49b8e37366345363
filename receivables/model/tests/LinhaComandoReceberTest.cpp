// Receivables from the command line, the road a scheduled job takes: a receipt of chosen instalments through the
// transaction editor, a negotiation of the rest saved in the same run, and its undoing.
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/LinhaComandoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The expected messages have accents, as in "Concluído", so the literals are decoded as UTF-8
// before they are compared with the program's output.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// A new database with its administrator, and client 5 owing three instalments of 30,00 (title 1, from January on).
void Preparar(const QString &banco, TnDMConexao &con)
{
    // This setting is global to the process and is made before the first command-line run;
    // Recarregar replaces it with an empty one at the end.
    nSenha::SetParametrosParaTestes({1, 64, 1});
    // The conversion creates the tables, so it must have succeeded before the connection below
    // opens the same file and inserts rows. ASSERT_EQ returns without a value, which is why this
    // helper has to be void.
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    // Runs a statement on the test's own connection. Dates are bound as values, so no date format
    // has to be written into the SQL.
    const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
        Nutildb::ExecutarSQLDireto(S(sql), v, &con);
    };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
    exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0)");
    // The account mask has to be there for the classifications used below: '1.1' and '3.1' both
    // follow the '9.9' pattern.
    exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
    exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
         "BALANCOFINANCEIRO) values (10, 2, '1.1', 'Caixa', 1, 1, '0'), (20, 2, '3.1', 'Receita', 1, 0, '0')");
    // The header agrees with the rows that follow: 3 instalments of 30 make its 90, and its due
    // date is that of the first one.
    exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 5, ?, 20, "
         "1, 0, 3, ?, 90)",
         {QDate(2026, 1, 10), QDate(2026, 1, 31)});
    // addMonths keeps to the last day of a shorter month, and each step starts from January again,
    // so the instalments fall due on 31 January, 28 February and 31 March 2026.
    for (int i = 1; i <= 3; ++i)
        exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
             "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
             "ORIGEMREC) values (1, 1, ?, 5, ?, ?, ?, 30, 30, 30, 20, 1, 1)",
             {i, i, QDate(2026, 1, 10), QDate(2026, 1, 31).addMonths(i - 1)});
}

// The modules back as the rest of the binary expects them (the command line unloads them when it ends).
void Recarregar(TnDMConexao &con)
{
    // Closed while the caller's temporary directory still exists, so that the database file is no
    // longer held by this connection when the directory is removed.
    con.Close();
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    // Loading comes last, once the connection, the shared values and the password settings of the
    // test are gone, so the modules do not start on any of them.
    ASSERT_TRUE(
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Tandril"), S("Lusend"), S("Moreba"), S("Garvet")}));
}

TEST(LinhaComandoReceber, AReceiptANegotiationAndItsUndoRunWithoutAWindow)
{
    // Declared before the connection, so it is destroyed after it: the directory with the database
    // outlives everything that uses the file.
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    TnDMConexao con;
    Preparar(banco, con);
    // Gives the states of the original title's instalments in instalment order, so each position
    // in the string is one instalment: "3 1 1" means the first is settled and the other two are
    // open. It reads header 1 only, which leaves out the instalments a negotiation creates.
    const auto situacoes = [&con] {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select SITUACAOREC from FPRCONTARECEBER where CODIGORECEBERCAB = 1 order by "
                                      "PARCELAREC"),
                                    {}, &con);
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0)->AsString();
        return out.join(u' ');
    };
    // Runs one class as admin, putting a "--param" before each parameter. It returns the exit code
    // and both output streams, while the test's own connection stays open to look at what was
    // written.
    const auto rodar = [&](const char *classe, const QStringList &params) {
        QStringList args{S("--user"), S("admin"), S("--run"), S(classe)};
        for (const QString &x : params)
            args << S("--param") << x;
        return nRodarLinhaComando(banco, args);
    };

    // The third number of a list entry is the title, here instalment 1. The destination "10="
    // names account 10 without a value, so the whole receipt of 30.00 goes there.
    TnSaidaLinhaComando r =
        rodar("TnFprDPTransacao", {S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-02-05"),
                                   S("pListaTitulosBaixar=1|1|1|"), S("pContasDestino=10=")});
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Concluído: 1 gravado."))) << r.out.toStdString();
    EXPECT_EQ(situacoes(), S("3 1 1"));
    // The instalment settled again is refused by its name, not for a missing account.
    r = rodar("TnFprDPTransacao", {S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-02-06"),
                                   S("pListaTitulosBaixar=1|1|1|"), S("pContasDestino=10=")});
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QString(r.out + r.err).contains(S("O título 1 não está em aberto no escritório 1")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Nada foi gravado."))) << r.out.toStdString();
    // Still the one transaction of the first receipt: the refused run has added none.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 1);
    // No title is named, so the negotiation takes what the client still has open: instalments 2
    // and 3, together 60.00. The third is taken although it falls due on 31 March, after the
    // operation's date of 2 March.
    r = rodar("TnFprDPNegociacao", {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoPessoaFin=5"),
                                    S("pParcela=2"), S("pDataVencto=2026-03-20"), S("pGravar=1")});
    // An ASSERT, since the undoing further down needs the code of a negotiation that was really
    // saved.
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(S("gravada: 2 parcela(s)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Concluído: 2 gravados."))) << r.out.toStdString();
    // The code is read back instead of assumed. No filter is needed, because this is the only
    // negotiation in the new database.
    const int acerto = nValor::AsInteger(
        nDMSQLDataSet::PegarValorCampo(S("FPRACERTONEGOCIACAO"), S("CODIGOACERTO"), QString(), {}, &con), S("C"));
    // State 4 marks the two instalments replaced by the negotiation; the one settled by the
    // receipt keeps its 3.
    EXPECT_EQ(situacoes(), S("3 4 4"));

    // A settled title asked for is refused (exit 1) with nothing written.
    r = rodar("TnFprDPNegociacao", {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoPessoaFin=5"),
                                    S("pTitulos=1"), S("pGravar=1")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Nada foi gravado."))) << r.out.toStdString();
    // The count stays at the one negotiation saved before, so the refusal has neither added a row
    // nor removed one.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTONEGOCIACAO"), QString(), QString(), {}, &con), 1);

    // Undoing is the same class run with the negotiation's code and pExcluir=1.
    r = rodar("TnFprDPNegociacao",
              {S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoAcerto=%1").arg(acerto), S("pExcluir=1")});
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Concluído: 1 gravado."))) << r.out.toStdString();
    // Only what the negotiation changed goes back: instalments 2 and 3 return from 4 to 1, while
    // the first stays at 3, because its receipt is a transaction of its own.
    EXPECT_EQ(situacoes(), S("3 1 1"));
    Recarregar(con);
}

// What a clerk would not mean is refused in words before anything is written: a code that is no number, a
// negotiation into more instalments than a title's number holds or into instalments of less than a cent, a rate of
// a misplaced comma (asked for when only high), a list of audits that is not the list's.
TEST(LinhaComandoReceber, WhatAClerkWouldNotMeanIsRefusedInWordsAndNothingWritten)
{
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    TnDMConexao con;
    Preparar(banco, con);
    // A fourth title of only 1,00, there for the case of 999 instalments: 1,00 / 999 is about
    // 0,001, less than a cent each. It also brings the titles to the 4 that are counted after each
    // case.
    Nutildb::ExecutarSQLDireto(
        S("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
          "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, ORIGEMREC) "
          "values (1, 1, 4, 5, 4, ?, ?, 1, 1, 1, 20, 1, 1)"),
        {QDate(2026, 1, 10), QDate(2026, 4, 30)}, &con);
    // The parameters shared by the negotiation cases. Saving is asked for in all of them, so
    // unchanged tables afterwards show a refusal and not a run that was never told to save.
    const QStringList negociar{S("pCodigoEscrit=1"), S("pDataOper=2026-03-02"), S("pCodigoPessoaFin=5"),
                               S("pDataVencto=2026-03-20"), S("pGravar=1")};
    // Each case gives one command line and how it must fail. Two of them sit next to a limit:
    // 100000 instalments break the maximum of 999, while 999 passes that check and fails on the
    // title's value. The rates do likewise: 99999 is above the 100% ceiling and refused outright,
    // 30 is below it and only questioned.
    const struct {
        const char *classe;
        QStringList params;
        // In these cases 2 goes with a parameter that is wrong whatever the database holds, such
        // as "abc" for a number. 1 goes with a well-formed request turned down for the title's
        // value or for a question left unanswered.
        int rc;
        // Part of the expected message. For the audit case it quotes a lone apostrophe, the piece
        // of the parameter before its first semicolon, which shows that the list is checked entry
        // by entry.
        const char *motivo;
    } casos[] = {
        {"TnFprDPNegociacao", negociar + QStringList{S("pParcela=100000")}, 2,
         "O número de parcelas (100000) passa de 999"},
        {"TnFprDPNegociacao", negociar + QStringList{S("pParcela=999"), S("pTitulos=4")}, 1,
         "O valor de 1,00 não se divide em 999 parcelas"},
        {"TnFprDPNegociacao", negociar + QStringList{S("pCodigoConta=abc")}, 2,
         "O parâmetro \"Conta\" deve ser um número inteiro: \"abc\"."},
        {"TnFprDPNegociacao", negociar + QStringList{S("pConfiguracaoBoleto=abc")}, 2,
         "O parâmetro \"Configuração Boleto\" deve ser um número inteiro"},
        {"TnFprDPNegociacao", negociar + QStringList{S("pTaxaJuroTitulo=99999")}, 2,
         "A taxa de juros de 99.999,00% ao mês passa de 100% ao mês"},
        {"TnFprDPNegociacao", negociar + QStringList{S("pTaxaJuro=30")}, 1, "A taxa de juros de 30,00% ao mês é alta"},
        {"TnFprDPTransacao",
         {S("pCodigoEscrit=1"), S("pTipoOper=1"), S("pDataOper=2026-02-05"), S("pCodigoPessoaFin=abc"),
          S("pContasDestino=10=")},
         2,
         "O parâmetro \"Cliente/Fornecedor\" deve ser um número inteiro: \"abc\"."},
        {"TnFprDPTransacao",
         {S("pCodigoEscrit=1"), S("pCodigoAcerto=abc"), S("pTipoOper=1"), S("pDataOper=2026-02-05"),
          S("pContasDestino=10=")},
         2,
         "O parâmetro \"Transação\" deve ser um número inteiro: \"abc\"."},
        {"TKalvoDPAuditoriaDados",
         {S("pAuditoria='; drop table FPRCONTARECEBER; --"), S("pDataIni=2026-01-01"), S("pDataFim=2026-01-31")},
         2,
         "O valor \"'\" não é uma opção do parâmetro \"Auditoria\""},
    };
    // The cases share one database and none may change it, so the order does not matter and a row
    // written by one case would also fail the counts of those after it.
    for (const auto &c : casos) {
        QStringList args{S("--user"), S("admin"), S("--run"), S(c.classe)};
        // No "--answer" is given here, which is why the 30% rate ends in a refusal.
        for (const QString &x : c.params)
            args << S("--param") << x;
        const TnSaidaLinhaComando r = nRodarLinhaComando(banco, args);
        EXPECT_EQ(r.rc, c.rc) << c.motivo << "\n" << r.out.toStdString() << r.err.toStdString();
        // Both streams are joined, so the check does not depend on which of them carries the
        // message.
        EXPECT_TRUE(QString(r.out + r.err).contains(S(c.motivo))) << QString(r.out + r.err).toStdString();
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 0) << c.motivo;
        // The three titles from Preparar and the one added above, all still there.
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTARECEBER"), QString(), QString(), {}, &con), 4) << c.motivo;
    }
    // Asked and answered, the high rate is taken.
    QStringList args{S("--user"), S("admin"), S("--run"), S("TnFprDPNegociacao"), S("--answer"), S("Sim")};
    // The same 30% rate that was refused in the table. What differs is the "Sim" given as the
    // answer and title 1 named, so that the negotiation is about its 30,00 alone.
    for (const QString &x : negociar + QStringList{S("pTaxaJuro=30"), S("pTitulos=1")})
        args << S("--param") << x;
    const TnSaidaLinhaComando r = nRodarLinhaComando(banco, args);
    EXPECT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    Recarregar(con);
}

// A title settled in part and with charges from the command line: each entry of the list carries the value,
// interest, fine and discount after its title, checked as its detail checks them typed. A value above the title's
// balance is refused with the detail's message and nothing written; the part and the charges are booked to the cent.
TEST(LinhaComandoReceber, ATitleIsSettledInPartAndWithChargesWithoutAWindow)
{
    // Prepared here and not by Preparar, because charges need more than it sets up: accounts for
    // interest, fine and discount, and a history entry. The title has two instalments instead of
    // three.
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
        Nutildb::ExecutarSQLDireto(S(sql), v, &con);
    };
    // Reads one column as text with two decimals, so amounts and states compare alike: state 2
    // reads "2.00". A null gives an empty string, which fails the comparison instead of passing
    // for zero.
    const auto valor = [&con](const char *tabela, const char *coluna, const char *onde) {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(S(tabela), S(coluna), S(onde), {}, &con);
        return nValor::IsNull(v) ? QString() : nValor::AsDecimal(v, S(coluna)).ToString(2);
    };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
    // These three columns decide where the charges are booked: interest in account 30, fine in 31
    // and discount in 32, the accounts whose balances are checked at the end.
    exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTAJUROSCRED, CONTAMULTACRED, CONTADESCONTOCRED) values "
         "(1, 30, 31, 32)");
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0)");
    // Code 3 is the one given in the last field of the entry with charges, after its discount.
    exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (3, 'Recebimento parcial')");
    exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
    exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
         "BALANCOFINANCEIRO) values (10, 2, '1.1', 'Caixa', 1, 1, '0'), (20, 2, '3.1', 'Receita', 1, 0, '0'), "
         "(30, 2, '3.2', 'Juros', 1, 0, '0'), (31, 2, '3.3', 'Multas', 1, 0, '0'), "
         "(32, 2, '4.1', 'Descontos', 1, 0, '0')");
    exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 5, ?, 20, "
         "1, 0, 2, ?, 60)",
         {QDate(2026, 1, 10), QDate(2026, 1, 31)});
    // Two instalments of 30, due on 31 January and 28 February, which make up the header's 60.
    for (int i = 1; i <= 2; ++i)
        exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
             "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
             "ORIGEMREC) values (1, 1, ?, 5, ?, ?, ?, 30, 30, 30, 20, 1, 1)",
             {i, i, QDate(2026, 1, 10), QDate(2026, 1, 31).addMonths(i - 1)});
    // Everything but the list of titles is fixed, so the runs that use it differ only in what is
    // settled.
    const auto receber = [&](const char *lista) {
        return nRodarLinhaComando(banco, {S("--user"), S("admin"), S("--run"), S("TnFprDPTransacao"), S("--param"),
                                          S("pCodigoEscrit=1"), S("--param"), S("pTipoOper=1"), S("--param"),
                                          S("pDataOper=2026-02-05"), S("--param"), S("pListaTitulosBaixar=") + S(lista),
                                          S("--param"), S("pContasDestino=10=")});
    };

    // 40,00 is asked of a title with a balance of 30. The comma is both the decimal mark and the
    // end of an entry: the one in "40,00" belongs to the number, the one after the last bar closes
    // the entry.
    TnSaidaLinhaComando r = receber("1|1|1|40,00|,");
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    // The message has to name the title, so that in a list of several the clerk knows which entry
    // to correct.
    EXPECT_TRUE(r.out.contains(S("Título 1")) || r.err.contains(S("Título 1"))) << r.out.toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 0);

    // One transaction per title asked for with a second destination line: refused, nothing written.
    r = nRodarLinhaComando(banco,
                           {S("--user"), S("admin"), S("--run"), S("TnFprDPTransacao"), S("--param"),
                            S("pCodigoEscrit=1"), S("--param"), S("pTipoOper=1"), S("--param"),
                            S("pGerarUmaTransacaoPorTitulo=1"), S("--param"), S("pDataOper=2026-02-05"), S("--param"),
                            S("pListaTitulosBaixar=1|1|1|,1|1|2|"), S("--param"), S("pContasDestino=10=50;10=")});
    EXPECT_EQ(r.rc, 1) << r.out.toStdString() << r.err.toStdString();
    // Both destination lines name account 10, so it is the number of lines that is refused, not
    // the number of different accounts.
    EXPECT_TRUE(QString(r.out + r.err).contains(S("Apenas uma Conta no Destino"))) << r.out.toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 0);

    // The first entry settles 20,00 of title 1 with interest 1,50, fine 0,60 and discount 0,10.
    // The second stops after the title, so title 2 is settled for its full balance with no
    // charges.
    r = receber("1|1|1|20,00|1,50|0,60|0,10|3|,1|1|2|");
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    // Into the cash: 20.00 + 1.50 + 0.60 - 0.10 of the first, the whole 30.00 of the second.
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 10"), S("52.00"));
    // Interest and fine are income and stand on the credit side; the discount is a cost and stands
    // on the debit side.
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORCRED", "CODIGOCONTA = 30"), S("1.50"));
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORCRED", "CODIGOCONTA = 31"), S("0.60"));
    // The amounts close: debits of 52.00 and 0.10 make 52.10, and so do 1.50 and 0.60 of charges
    // with the 50.00 settled of the two titles (20.00 and 30.00).
    EXPECT_EQ(valor("FPRCONTASALDO", "VALORDEB", "CODIGOCONTA = 32"), S("0.10"));
    // State 2 is a title settled in part, with something still owed; title 2, settled whole, goes
    // to 3.
    EXPECT_EQ(valor("FPRCONTARECEBER", "SITUACAOREC", "CODIGORECEBER = 1"), S("2.00"));
    EXPECT_EQ(valor("FPRCONTARECEBER", "SITUACAOREC", "CODIGORECEBER = 2"), S("3.00"));
    // The value is what is settled of the title; the charges and the discount are the client's payment's.
    EXPECT_EQ(valor("FPRCONTARECEBER", "SALDOREC", "CODIGORECEBER = 1"), S("10.00"));
    // One transaction for both titles, as this run did not ask for one per title.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString(), {}, &con), 1);
    // The same steps as Recarregar, in the same order, so the tests that come after find the
    // modules loaded.
    con.Close();
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Tandril"), S("Lusend"), S("Moreba"), S("Garvet")}));
}

// "Gerar Transação por título" answered "Sim" for a receipt of two titles: two transactions, one per title, each
// of its title's value into the one destination account.
TEST(LinhaComandoReceber, OneTransactionPerTitleWhenAskedFor)
{
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    ASSERT_EQ(nRodarLinhaComando(banco, {S("--convert"), S("--user"), S("admin")}).rc, 0);
    TnDMConexao con;
    TnDMConexao::Params p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    const auto exec = [&con](const char *sql, const QVariantList &v = {}) {
        Nutildb::ExecutarSQLDireto(S(sql), v, &con);
    };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Um')");
    exec("insert into FPRCFGFINANCEIRO (CODIGOESCRIT) values (1)");
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (5, 'Cliente Cinco', 0)");
    exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO1, MASCGRUPO2) values ('1', '9.9', '9.9')");
    exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA, "
         "BALANCOFINANCEIRO) values (10, 2, '1.1', 'Caixa', 1, 1, '0'), (20, 2, '3.1', 'Receita', 1, 0, '0')");
    // The header's 70 is the sum of the two unequal instalments inserted next, 30 and 40.
    exec("insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB, "
         "CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB) values (1, 1, 5, ?, 20, "
         "1, 0, 2, ?, 70)",
         {QDate(2026, 1, 10), QDate(2026, 1, 31)});
    // 30 + 10 * (i - 1) gives 30 for the first title and 40 for the second. With different values,
    // a transaction that took the wrong title's value, or the sum of both, would show.
    for (int i = 1; i <= 2; ++i)
        exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC, "
             "DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, CODIGOCONTA, SITUACAOREC, "
             "ORIGEMREC) values (1, 1, ?, 5, ?, ?, ?, ?, ?, ?, 20, 1, 1)",
             {i, i, QDate(2026, 1, 10), QDate(2026, 1, 31).addMonths(i - 1), 30 + 10 * (i - 1), 30 + 10 * (i - 1),
              30 + 10 * (i - 1)});
    // The single destination line has no value, so each transaction can put its own title's amount
    // into account 10.
    const TnSaidaLinhaComando r = nRodarLinhaComando(
        banco,
        {S("--user"), S("admin"), S("--run"), S("TnFprDPTransacao"), S("--param"), S("pCodigoEscrit=1"), S("--param"),
         S("pTipoOper=1"), S("--param"), S("pGerarUmaTransacaoPorTitulo=1"), S("--param"), S("pDataOper=2026-02-05"),
         S("--param"), S("pListaTitulosBaixar=1|1|1|,1|1|2|"), S("--param"), S("pContasDestino=10=")});
    ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
    QStringList acertos;
    auto ds = Nutildb::AbrirSQL(S("select CODIGOACERTO, VALORACERTO from FPRACERTO order by CODIGOACERTO"), {}, &con);
    // Builds one "code value" string per transaction, so a single comparison checks their number,
    // order and amounts.
    for (ds->First(); !ds->Eof(); ds->Next())
        acertos << S("%1 %2").arg(ds->Fields(0)->AsInteger()).arg(ds->Fields(1)->AsDecimal().ToString(2));
    // Codes start at 1 in a new database and follow the order of the list. The outer parentheses
    // are needed because the preprocessor would otherwise split the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(acertos, (QStringList{S("1 30.00"), S("2 40.00")}));
    // Counts the rows that point to a title: one for each transaction, so neither has lost the
    // link to what it settled.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTOCX"), QString(), S("CODIGORECEBER is not null"), {}, &con),
              2);
    // State 3 for both: each title is settled in full by its own transaction.
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRCONTARECEBER"), QString(), S("SITUACAOREC = 3"), {}, &con), 2);
    EXPECT_TRUE(r.out.contains(S("1")) && r.out.contains(S("2"))) << r.out.toStdString();
    // The closing line counts the transactions: 2 here, where a single receipt ends with "1
    // gravado".
    EXPECT_TRUE(r.out.trimmed().endsWith(S("Concluído: 2 gravados."))) << r.out.toStdString();
    con.Close();
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    ASSERT_TRUE(
        TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), {S("Tandril"), S("Lusend"), S("Moreba"), S("Garvet")}));
}

} // namespace
