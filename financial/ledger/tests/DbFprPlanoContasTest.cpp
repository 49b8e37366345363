// The chart structures, the chart of accounts and the cost centres on a database: masks, the tree rules,
// modality rules, and refusals that leave nothing written.
#include "financial/ledger/FprDMFPRCONTA.h"
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/GlobalValues.h"

namespace
{

using DbFprPlanoContasTest = KalvoFinanceiroTest;

// A new account in the entity, not posted.
void NovaConta(TnDMClientDataSet &dm, const char *classif, int tipo, int modalidade = 0)
{
    // The row stays in insert state when the function returns. The caller then posts it or, in the
    // tests of refusals, catches the failed Post and cancels the row.
    dm.nClientDataSet()->Append();
    dm.Campo(QStringLiteral("TIPOCONTA"))->SetAsInteger(tipo);
    dm.Campo(QStringLiteral("CLASSIFCONTA"))->SetAsString(QString::fromUtf8(classif));
    dm.Campo(QStringLiteral("DESCRCONTA"))->SetAsString(QStringLiteral("Conta ") + QString::fromUtf8(classif));
    dm.Campo(QStringLiteral("NATURSALDO"))->SetAsInteger(1);
    // The modality comes after the type on purpose: ModalityRules shows that setting TIPOCONTA to
    // 1 puts the modality back to 0, so in the other order the value passed here could be lost.
    // Left out, it is 0, an account without a modality.
    dm.Campo(QStringLiteral("MODALIDADECONTA"))->SetAsInteger(modalidade);
}

TEST_F(DbFprPlanoContasTest, LeavingTheFirstMaskWhileInsertingFillsEveryGroup)
{
    auto dm = Abrir("TnFprDMFPRCFGCONTA");
    ASSERT_TRUE(dm);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(dm->Campo(S("MASCGRUPO%1").arg(n))->DisplayLabel(), S("Classificação do Grupo nr. %1").arg(n));
        EXPECT_EQ(dm->Campo(S("TIPOGRUPO%1").arg(n))->DisplayLabel(), S("Tipo do Grupo nr. %1").arg(n));
    }
    dm->nClientDataSet()->Append();
    dm->Campo(S("MASCGRUPO1"))->SetAsString(S("9.9.99"));
    // The mask was set in code, with no editor to leave, so the test runs the exit handler itself,
    // by name. It must run while the row is still being inserted, because that state decides
    // whether the other groups are filled.
    ASSERT_TRUE(dm->ExecutarManipulador(S("nClientDataSetMASCGRUPO1DefIntExit")));
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(dm->Campo(S("MASCGRUPO%1").arg(n))->AsString(), S("9.9.99"));
        // The nature alternates by group, 1 for odd and -1 for even, while the type follows the
        // group number up to 2 and is 3 from there on. Group 1 gets 1 and 1, group 2 gets -1 and
        // 2, group 3 gets 1 and 3, group 4 gets -1 and 3.
        EXPECT_EQ(dm->Campo(S("NATURGRUPO%1").arg(n))->AsInteger(), n % 2 ? 1 : -1);
        EXPECT_EQ(dm->Campo(S("TIPOGRUPO%1").arg(n))->AsInteger(), n <= 2 ? n : 3);
    }
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("FPRCFGCONTA", "CODIGOCFGCONTA").toString(), S("1"));
    // A second structure is refused before it reaches the key.
    dm->nClientDataSet()->Append();
    dm->Campo(S("MASCGRUPO1"))->SetAsString(S("9.9"));
    dm->ExecutarManipulador(S("nClientDataSetMASCGRUPO1DefIntExit"));
    // The text matters here, not just the refusal: a key violation raised by the database would
    // also leave one row, but it would not carry this message.
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }),
              S("A configuração já está cadastrada: altere a existente."));
    // A refused Post leaves the new row pending, so it is dropped before the saved structure is
    // edited below.
    dm->nClientDataSet()->Cancel();
    EXPECT_EQ(Contar("FPRCFGCONTA"), 1);

    // On the saved row the exit changes nothing else.
    dm->nClientDataSet()->Edit();
    // The new mask differs from the stored 9.9.99, so a second fill would show in group 2, which
    // must still read 9.9.99.
    dm->Campo(S("MASCGRUPO1"))->SetAsString(S("9.9.9"));
    dm->ExecutarManipulador(S("nClientDataSetMASCGRUPO1DefIntExit"));
    EXPECT_EQ(dm->Campo(S("MASCGRUPO2"))->AsString(), S("9.9.99"));
    dm->nClientDataSet()->Cancel();
}

TEST_F(DbFprPlanoContasTest, AWrongMaskIsReportedAtTheFirstGroupThatHasOne)
{
    // Groups 3 and 5 take the masks of the case and the other seven take the valid 9.9. In the
    // first case 99.9 is well formed but its first level has two digits, and the first level must
    // be the single digit of the group. The second case has two wrong masks, and the lower group
    // is the one reported. The last two break the format itself, with an empty level and with a
    // letter.
    struct Caso {
        const char *g3, *g5, *campo, *mensagem;
    } casos[] = {
        {"99.9", "9.9", "MASCGRUPO3", "A máscara do grupo 3 deve começar com \"9.\"!"},
        {"99.9", "8.9", "MASCGRUPO3", "A máscara do grupo 3 deve começar com \"9.\"!"},
        {"9.9", "9..9", "MASCGRUPO5", "Formato da máscara do grupo 5 inválido!"},
        {"9.9a", "9.9", "MASCGRUPO3", "Formato da máscara do grupo 3 inválido!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.g3);
        // The entity is opened anew for each case because the refused row of the previous one is
        // still pending in it. This is the cost centres' structure, which applies the mask rules
        // to its own table.
        auto dm = Abrir("TnFprDMFprCfgCentroCusto");
        dm->nClientDataSet()->Append();
        for (int n = 1; n <= 9; ++n)
            dm->Campo(S("MASCGRUPO%1").arg(n))->SetAsString(S(n == 3 ? c.g3 : n == 5 ? c.g5 : "9.9"));
        QString campo;
        EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo), S(c.mensagem));
        EXPECT_EQ(campo, S(c.campo));
        EXPECT_EQ(Contar("FPRCFGCENTROCUSTO"), 0);
    }
}

TEST_F(DbFprPlanoContasTest, AGroupWithAFirstLevelAccountKeepsItsMask)
{
    // The structure and the account are written before the entity is opened, since the locks are
    // read right after opening, with no edit or handler in between.
    EstruturaContas("9.9.99");
    Conta(1, "2", 1);
    auto dm = Abrir("TnFprDMFPRCFGCONTA");
    // The group of an account is the first level of its classification, so account "2" locks the
    // mask of group 2 and leaves the other eight open. The lock covers the mask alone: the nature
    // of group 2 can still be changed.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(dm->Campo(S("MASCGRUPO%1").arg(n))->ReadOnly(), n == 2) << n;
    EXPECT_FALSE(dm->Campo(S("NATURGRUPO2"))->ReadOnly());
}

TEST_F(DbFprPlanoContasTest, ClassificationsFollowTheMaskAndTheTree)
{
    // The mask gives the levels widths of 1, 1, 2 and 3 digits. "11" therefore splits into "1.1"
    // as soon as it is set, and "1.1.1" is stored as "1.1.01", its third level padded to two
    // digits.
    EstruturaContas("9.9.99.999");
    auto dm = Abrir("TnFprDMFPRCONTA");
    ASSERT_TRUE(dm);
    NovaConta(*dm, "1", 1);
    dm->nClientDataSet()->Post();
    NovaConta(*dm, "11", 1); // typed without separators
    EXPECT_EQ(dm->Campo(S("CLASSIFCONTA"))->AsString(), S("1.1"));
    dm->nClientDataSet()->Post();
    NovaConta(*dm, "1.1.1", 1);
    dm->nClientDataSet()->Post();
    // The table started empty and the keys run from 1, so the third account posted has code 3.
    EXPECT_EQ(Valor("FPRCONTA", "CLASSIFCONTA", "CODIGOCONTA = 3").toString(), S("1.1.01"));

    // Each case leads to a different message. "1.2.01" has no "1.2" above it; "2" is on the first
    // level but analytic; "1.1" was posted above; "1.1.01.1234" has its parent, but its last level
    // has four digits where the mask takes three.
    struct Caso {
        const char *classif;
        int tipo;
        const char *mensagem;
    } casos[] = {
        {"1.2.01", 2, "Falta a conta título do nível anterior."},
        {"2", 2, "Contas c/ 1 nível devem ser Título!"},
        {"1.1", 1, "Classificação já existe para conta título!"},
        {"1.1.01.1234", 2, "A classificação \"1.1.01.1234\" não se ajusta à máscara \"9.9.99.999\"."},
    };
    // Three accounts are stored at this point. The refusals in the loop must leave three, and the
    // analytic account posted after it makes four, which is the count expected once both deletions
    // have been refused.
    const int antes = Contar("FPRCONTA");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classif);
        NovaConta(*dm, c.classif, c.tipo);
        QString campo;
        EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo), S(c.mensagem));
        EXPECT_EQ(campo, S("CLASSIFCONTA"));
        dm->nClientDataSet()->Cancel();
    }
    EXPECT_EQ(Contar("FPRCONTA"), antes);

    // An analytic account under an analytic one has no synthetic parent.
    NovaConta(*dm, "1.1.01.001", 2, 1);
    dm->nClientDataSet()->Post();
    NovaConta(*dm, "1.1.01.001.1", 2);
    EXPECT_FALSE(Falha([&] { dm->nClientDataSet()->Post(); }).isEmpty());
    dm->nClientDataSet()->Cancel();

    // A synthetic account with subordinates cannot go, nor an analytic one with entries.
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CLASSIFCONTA"), S("1.1")));
    QString campo;
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Delete(); }, &campo), S("Conta com subordinadas no plano!"));
    EXPECT_EQ(campo, S("CLASSIFCONTA"));
    const int analitica = Valor("FPRCONTA", "CODIGOCONTA", "CLASSIFCONTA = '1.1.01.001'").toInt();
    Escritorio(1);
    Caixa(1, 1, analitica, QDate(2024, 1, 10), 1);
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCONTA"), analitica));
    EXPECT_FALSE(Falha([&] { dm->nClientDataSet()->Delete(); }).isEmpty());
    EXPECT_EQ(Contar("FPRCONTA"), antes + 1);
}

TEST_F(DbFprPlanoContasTest, WithoutAStructureAccountsAreRefusedAndTheFormSaysWhy)
{
    auto dm = Abrir("TnFprDMFPRCONTA");
    dm->ConstruirForm();
    // Building the form raises nothing here; the reason is left in MensagemForm for the form to
    // show. The cast is needed because Abrir hands back the base type, and it is unchecked, so it
    // must match the class name given to Abrir.
    EXPECT_FALSE(static_cast<TnFprDMFPRCONTA &>(*dm).MensagemForm().isEmpty());
    NovaConta(*dm, "1", 1);
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }),
              S("Faça a configuração do plano de contas antes de realizar o cadastros das contas."));
    EXPECT_EQ(Contar("FPRCONTA"), 0);
}

TEST_F(DbFprPlanoContasTest, ModalityRules)
{
    // An account is given as code, classification and type, followed where needed by modality and
    // description. These two synthetic accounts are the parents that the 1.1.xx accounts below
    // need to pass the tree rules.
    Preparar({.Contas = {{1, "1", 1}, {2, "1.1", 1}}, .Configurados = {}});
    Sql("insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (0, 'Real'), (2, 'Dólar')");
    auto dm = Abrir("TnFprDMFPRCONTA");

    // A currency account names a currency other than the Real.
    NovaConta(*dm, "1.1.01", 2, 5);
    dm->Campo(S("CODIGOMOEDA"))->SetAsInteger(0);
    QString campo;
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo),
              S("Para contas com modalidade \"Conta Moeda\", a moeda deve ser diferente de Real !"));
    EXPECT_EQ(campo, S("CODIGOMOEDA"));
    // Switched to synthetic, it loses currency and modality.
    dm->Campo(S("CODIGOMOEDA"))->SetAsInteger(2);
    // The refused row is still being inserted, so the change of type acts on it at once, without a
    // Post. The currency was set to 2 just before so that a null proves it was cleared, and
    // modality 5 falls to 0.
    dm->Campo(S("TIPOCONTA"))->SetAsInteger(1);
    EXPECT_TRUE(dm->Campo(S("CODIGOMOEDA"))->IsNull());
    EXPECT_EQ(dm->Campo(S("MODALIDADECONTA"))->AsInteger(), 0);
    dm->nClientDataSet()->Cancel();

    // Two accounts bound to one bank account of a company: the second names the first.
    NovaConta(*dm, "1.1.01", 2, 4);
    dm->Campo(S("CODIGOPESSOACONTA"))->SetAsInteger(1);
    dm->Campo(S("CODIGOCONTABANC"))->SetAsInteger(7);
    dm->nClientDataSet()->Post();
    // The key is read back from the posted row, so the message expected below names the right
    // account whatever number it was given.
    const int primeira = dm->Campo(S("CODIGOCONTA"))->AsInteger();
    NovaConta(*dm, "1.1.02", 2, 4);
    dm->Campo(S("CODIGOPESSOACONTA"))->SetAsInteger(1);
    dm->Campo(S("CODIGOCONTABANC"))->SetAsInteger(7);
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo),
              S("A conta bancária selecionada já está vinculada à conta %1 do plano de contas!").arg(primeira));
    EXPECT_EQ(campo, S("CODIGOCONTABANC"));
    // Leaving modality 4 clears the bank account.
    dm->Campo(S("MODALIDADECONTA"))->SetAsInteger(1);
    EXPECT_TRUE(dm->Campo(S("CODIGOCONTABANC"))->IsNull());
    dm->nClientDataSet()->Post();

    // An analytic account with cash entries neither becomes synthetic nor changes its modality significantly.
    const int caixa = dm->Campo(S("CODIGOCONTA"))->AsInteger();
    // The entry is written while the entity is already open, so the refusal below depends on the
    // check looking in the database after the opening, not on rows read earlier.
    Caixa(1, 1, caixa, QDate(2024, 1, 5), 1);
    dm->nClientDataSet()->Edit();
    dm->Campo(S("TIPOCONTA"))->SetAsInteger(1);
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo),
              S("Não é possível tornar sintética uma conta que possui lançamentos no caixa!"));
    // Cancelling brings back type 2 and modality 1, so the next edit tests the change of modality
    // by itself.
    dm->nClientDataSet()->Cancel();
    dm->nClientDataSet()->Edit();
    dm->Campo(S("MODALIDADECONTA"))->SetAsInteger(3); // cash to cheque: not significant
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("FPRCONTA", "MODALIDADECONTA", "CODIGOCONTA = ?", {caixa}).toInt(), 3);
}

TEST_F(DbFprPlanoContasTest, OnlySignificantModalityChangesAreRefusedForAnAccountWithEntries)
{
    Preparar({.Contas = {{1, "1", 1}, {2, "1.1", 1}}, .Configurados = {}});
    Sql("insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Dólar')");
    // The rule depends on the direction: from 1 to 3 is accepted, yet from 3 to 1 is refused. From
    // 0, modality 4 is accepted and 5 refused, and leaving 4 for 0 is refused as well. A change to
    // the rule must keep the pairs apart and not treat them as symmetrical.
    struct Caso {
        int antiga, nova;
        bool recusada;
    } casos[] = {{0, 4, false}, {1, 2, false}, {1, 3, false}, {1, 4, true}, {0, 5, true}, {3, 1, true}, {4, 0, true}};
    // The counter goes up before use, so the seven cases take codes 11 to 17 and classifications
    // 1.1.11 to 1.1.17, two digits in the third level throughout. The same number serves as cash
    // entry and bank account, which keeps two cases from sharing a bank account and being refused
    // for that.
    int codigo = 10;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.antiga) + " -> " + std::to_string(c.nova));
        ++codigo;
        Conta(codigo, qPrintable(S("1.1.%1").arg(codigo)), 2, c.antiga);
        // An account that starts with modality 4 needs its bank account, and the helper that
        // inserts accounts is not given one, so it is filled in by SQL before the entity is
        // opened.
        if (c.antiga == 4)
            Sql("update FPRCONTA set CODIGOPESSOACONTA = 1, CODIGOCONTABANC = ? where CODIGOCONTA = ?",
                {codigo, codigo});
        Caixa(1, codigo, codigo, QDate(2024, 1, 5), 1);
        auto dm = Abrir("TnFprDMFPRCONTA");
        ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCONTA"), codigo));
        dm->nClientDataSet()->Edit();
        dm->Campo(S("MODALIDADECONTA"))->SetAsInteger(c.nova);
        // The new modality gets the data it requires, a bank account for 4 and a currency other
        // than the Real for 5. Without them the Post could fail for the missing data and hide
        // whether the change itself is accepted.
        if (c.nova == 4) {
            dm->Campo(S("CODIGOPESSOACONTA"))->SetAsInteger(1);
            dm->Campo(S("CODIGOCONTABANC"))->SetAsInteger(codigo);
        }
        if (c.nova == 5)
            dm->Campo(S("CODIGOMOEDA"))->SetAsInteger(2);
        const QString falha = Falha([&] { dm->nClientDataSet()->Post(); });
        EXPECT_EQ(!falha.isEmpty(), c.recusada) << falha.toStdString();
        // The stored value is checked in both outcomes: a refused case must keep the old modality
        // and an accepted one must hold the new.
        EXPECT_EQ(Valor("FPRCONTA", "MODALIDADECONTA", "CODIGOCONTA = ?", {codigo}).toInt(),
                  c.recusada ? c.antiga : c.nova);
    }
}

TEST_F(DbFprPlanoContasTest, BrowsesListTheChartAsCombinedText)
{
    Preparar({.Contas = {kAtivo,
                         {2, "1.1", 1, 0, "Circulante"},
                         {3, "1.1.01", 2, 1, "Caixa"},
                         {4, "2", 1, 0, "Passivo"},
                         {5, "2.1", 2, 0, "Fornecedores"}},
              .Escritorios = {},
              .Configurados = {}});
    auto dc = Abrir("TnFprDCFPRCONTA");
    ASSERT_TRUE(dc);
    ASSERT_EQ(dc->nClientDataSet()->RecordCount(), 5);
    ASSERT_TRUE(dc->nClientDataSet()->Locate(S("CODIGOCONTA"), 3));
    // The browse replaces the description with classification and description together. An
    // analytic account has a dot between two pairs of blanks, a synthetic one five blanks, so the
    // gap is five characters wide in both.
    EXPECT_EQ(dc->Campo(S("DESCRCONTA"))->AsString(), S("1.1.01  .  Caixa"));
    ASSERT_TRUE(dc->nClientDataSet()->Locate(S("CODIGOCONTA"), 1));
    EXPECT_EQ(dc->Campo(S("DESCRCONTA"))->AsString(), S("1     Ativo"));

    // Cash movement: analytic accounts with a modality and the synthetic accounts above them.
    auto mov = Abrir("TnFprDCFPRCONTAMovCaixa");
    QList<int> codigos;
    for (mov->nClientDataSet()->First(); !mov->nClientDataSet()->Eof(); mov->nClientDataSet()->Next())
        codigos << mov->Campo(S("CODIGOCONTA"))->AsInteger();
    // Account 3 has modality 1 and brings in its parents 2 and 1. Account 5 is analytic with
    // modality 0, so it stays out together with its parent 4. The comparison also fixes the order
    // of the rows.
    EXPECT_EQ(codigos, QList<int>({1, 2, 3}));

    Sql("update FPRCONTA set EHPLANOESPEC = '1', CODIGOESCRITORIO = 1 where CODIGOCONTA = 5");
    // This browse is opened after the update, which took account 5 out of the default plan, so
    // four of the five accounts remain.
    auto padrao = Abrir("TnFprDCFprContaPlanoPadrao");
    EXPECT_EQ(padrao->nClientDataSet()->RecordCount(), 4);
    EXPECT_FALSE(padrao->nClientDataSet()->Locate(S("CODIGOCONTA"), 5));
}

using DbFprCentroCustoTest = KalvoFinanceiroTest;

TEST_F(DbFprCentroCustoTest, CodesClassificationsAndImport)
{
    EstruturaCentros("9.9.99");
    auto dm = Abrir("TnFprDMFPRCENTROCUSTO");
    ASSERT_TRUE(dm);
    // Both codes are refused when the field is set, before any Post. The larger one has eleven
    // digits and does not fit in 32 bits, hence the 64-bit type and setter.
    for (qint64 codigo : {qint64(0), qint64(10000000000LL)}) {
        dm->nClientDataSet()->Append();
        EXPECT_EQ(Falha([&] { dm->Campo(S("CODIGOCENTROCUSTO"))->SetAsInt64(codigo); }),
                  S("Código do centro  de custo inválido!"));
        dm->nClientDataSet()->Cancel();
    }
    dm->nClientDataSet()->Append();
    dm->Campo(S("TIPOCENTROCUSTO"))->SetAsInteger(2);
    dm->Campo(S("CLASSIFCENTROCUSTO"))->SetAsString(S("1"));
    dm->Campo(S("DESCRCENTROCUSTO"))->SetAsString(S("Geral"));
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }), S("Contas c/ 1 nível devem ser Título!"));
    dm->nClientDataSet()->Cancel();

    // The import fills an empty table only, from the company the user picks (the office's proposed first).
    Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (3, 'Outra'), (7, 'Matriz')");
    Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA) values (1, 'Escritório', 7)");
    // The active office leads to the proposal: office 1 belongs to company 7, so "7 - Matriz" must
    // head the list although company 3 has the lower code.
    nDMDBXDataModel().Values[S("gCodigoEscrit")] = 1;
    Sql("insert into CENTROCUSTO (CODIGOEMPRESA, CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, "
        "DESCRCENTROCUSTO) values (7, 10, 1, '1', 'Adm'), (7, 11, 2, '1.1', 'RH'), (3, 12, 1, '1', 'X')");
    // The answer is queued before the call because the import asks for the company while it runs.
    // Centre 12 belongs to company 3, so a count of two afterwards shows that the rows were taken
    // from the chosen company.
    Dialogs().ResponderLista(S("7 - Matriz"));
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "ImportarDadosContabilidade"));
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes.first(), S("7 - Matriz"));
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 2);
    EXPECT_EQ(Valor("FPRCENTROCUSTO", "CLASSIFCENTROCUSTO", "CODIGOCENTROCUSTO = 11").toString(), S("1.1"));
    EXPECT_EQ(Falha([&] { QMetaObject::invokeMethod(dm.get(), "ImportarDadosContabilidade"); }),
              S("A estrutura de centro de custo já possui registros e não poderá ser alterado!"));
    // The active office is held outside this test's objects and would otherwise carry over into
    // later tests.
    nDMDBXDataModel().Values.Remove(S("gCodigoEscrit"));

    // An analytic cost centre with cash shares stays analytic; one in use cannot go.
    Escritorio(2);
    Caixa(2, 1, 1, QDate(2024, 1, 1), 1);
    // The share ties centre 11 to cash entry 1 of office 2, the entry written just above. It is
    // what makes the centre count as used, both for the change of type and for the deletion.
    Sql("insert into FPRCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO) values "
        "(2, 1, 11, 10, 1)");
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCENTROCUSTO"), 11));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("TIPOCENTROCUSTO"))->SetAsInteger(1);
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }),
              S("Não é possível tornar sintético um centro de custo que possui lançamentos no caixa!"));
    dm->nClientDataSet()->Cancel();
    EXPECT_FALSE(Falha([&] { dm->nClientDataSet()->Delete(); }).isEmpty());
    EXPECT_EQ(Contar("FPRCENTROCUSTO"), 2);
}

TEST_F(DbFprCentroCustoTest, TheFormNeedsTheStructure)
{
    auto dm = Abrir("TnFprDMFPRCENTROCUSTO");
    // Here a missing structure makes ConstruirForm itself raise, whereas the accounts' entity lets
    // the form be built and leaves a message for it.
    EXPECT_EQ(Falha([&] { dm->ConstruirForm(); }),
              S("Faça a configuração do centro de custos antes de realizar o cadastros dos centro de custos."));
}

} // namespace

namespace
{

// The edition with office-specific plans, office 5 active.
class DbFprPlanoEspecificoTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        // The variable is set before the base SetUp, so whatever the base prepares already runs
        // under this edition.
        qputenv("KALVO_FINANCEIRO_PRODUTO", "2");
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip inside the base SetUp only ends that function, so it is
        // checked here; otherwise the lines below would go on with a fixture that was not
        // prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        nDMDBXDataModel().Values[S("gCodigoEscrit")] = 5;
        EstruturaContas("9.9.99");
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed or skipped, so the key may not be there
        // to remove. The base comes last, the reverse of SetUp.
        nDMDBXDataModel().Values.Remove(S("gCodigoEscrit"));
        qunsetenv("KALVO_FINANCEIRO_PRODUTO");
        KalvoFinanceiroTest::TearDown();
    }
    static void Especifica(int conta, int escritorio)
    {
        // The flag and the office are written together, since a specific account belongs to one
        // office. The parameters follow the statement, office first, while the function takes the
        // account first.
        Sql("update FPRCONTA set EHPLANOESPEC = '1', CODIGOESCRITORIO = ? where CODIGOCONTA = ?", {escritorio, conta});
    }
};

TEST_F(DbFprPlanoEspecificoTest, AccountsBelowASpecificOneAreSpecificForTheActiveOffice)
{
    Conta(1, "1", 1);
    Especifica(1, 5);
    auto dm = Abrir("TnFprDMFPRCONTA");
    // Account 1 is specific to office 5, so setting the classification "1.1" is enough to copy the
    // flag and the office, before the Post. The flag is then read-only because it follows the
    // account above.
    NovaConta(*dm, "1.1", 1);
    EXPECT_EQ(dm->Campo(S("EHPLANOESPEC"))->AsString(), S("1"));
    EXPECT_EQ(dm->Campo(S("CODIGOESCRITORIO"))->AsInteger(), 5);
    EXPECT_TRUE(dm->Campo(S("EHPLANOESPEC"))->ReadOnly());
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("FPRCONTA", "CODIGOESCRITORIO", "CLASSIFCONTA = '1.1'").toInt(), 5);

    // The browse lists the default plan and the active office's accounts only.
    Conta(9, "3", 1);
    Especifica(9, 6);
    auto dc = Abrir("TnFprDCFPRCONTA");
    EXPECT_TRUE(dc->nClientDataSet()->Locate(S("CODIGOCONTA"), 1));
    EXPECT_FALSE(dc->nClientDataSet()->Locate(S("CODIGOCONTA"), 9));
}

TEST_F(DbFprPlanoEspecificoTest, MakingASyntheticAccountSpecificRewritesTheAccountsBelowIt)
{
    Conta(1, "2", 1);
    Conta(2, "2.1", 2);
    Conta(3, "2.2", 2);
    Sql("update FPRCONTA set EHPLANOESPEC = '0'");
    auto dm = Abrir("TnFprDMFPRCONTA");
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCONTA"), 1));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("EHPLANOESPEC"))->SetAsString(S("1"));
    Dialogs().Responder(S("Não"));
    // Answering no raises no message, so the empty text alone would look the same as a successful
    // Post; the count of zero below proves that nothing was written. The row stays in edit, which
    // is why the second Post needs no new Edit.
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }), QString());
    EXPECT_EQ(Contar("FPRCONTA", "EHPLANOESPEC = '1'"), 0);
    Dialogs().Responder(S("Sim"));
    dm->nClientDataSet()->Post();
    // The three are account 1 and the two below it, 2.1 and 2.2, each given the active office.
    EXPECT_EQ(Contar("FPRCONTA", "EHPLANOESPEC = '1' and CODIGOESCRITORIO = 5"), 3);
    // The rows shown were read again.
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCONTA"), 3));
    EXPECT_EQ(dm->Campo(S("CODIGOESCRITORIO"))->AsInteger(), 5);

    // Once an account below is in use, the flag stays.
    Escritorio(5);
    // The entry is on account 2.2 and not on the account being edited, so the check has to look
    // for use further down the tree.
    Caixa(5, 1, 3, QDate(2024, 1, 2), 1);
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("CODIGOCONTA"), 1));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("EHPLANOESPEC"))->SetAsString(S("0"));
    QString campo;
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo),
              S("Não é possível modificar a configuração de plano específico de uma conta que já está em uso!"));
    EXPECT_EQ(campo, S("EHPLANOESPEC"));
}

} // namespace
