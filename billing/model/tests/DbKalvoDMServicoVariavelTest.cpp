// Variable services on a database: default price and total, the rules before posting, protection of billed and
// cash-linked rows, value visibility.
#include "billing/model/tests/DbKalvoServicosApoio.h"

#include "framework/core/Exceptions.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmCadastro.h"

#include <QLabel>

using namespace KalvoServicosTeste;

namespace
{

// Drives the variable-service entity against a database: tests fill a record through Novo, post,
// edit or delete it, then compare the stored rows, the raised exception and the questions asked.
// Gravado and Faturar write straight to the table, so they can create states that the entity's own
// rules would refuse or number differently. The working period lives in the shared selection
// object, so it is released before and after each test and set again in SetUp. Answers to
// questions are queued before the post that asks them. Services 1 (150.00) and 2 (12.50) exist for
// every test.
class DbServicoVariavelTest : public DbServicosBase
{
  protected:
    void SetUp() override
    {
        DbServicosBase::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested here before the selection and the services are touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        nLiberarSelecao();
        // Both ends belong to the period: the rules test accepts 31 March and refuses 29 February
        // and 1 April. A test that posts outside March 2024 needs another period or import mode.
        Periodo(D(1, 3), D(31, 3));
        Servico(1, "Honorários", "150.00");
        Servico(2, "Certidões", "12.50");
    }
    void TearDown() override
    {
        nLiberarSelecao();
        DbServicosBase::TearDown();
    }
    static void Periodo(const QDate &ini, const QDate &fim)
    {
        nDMSelecao().GetParams().SetValue(S("DataServVar_MAIORIGUAL"), ini);
        nDMSelecao().GetParams().SetValue(S("DataServVar_MENORIGUAL"), fim);
    }
    // A new variable service; the caller posts it.
    static void Novo(TnDMClientDataSet &dm, int cliente, int servico, const QDate &data, const char *qtd = "1",
                     const char *unit = "10.00", const char *obs = nullptr)
    {
        // Append leaves the dataset in insert state. The caller must post or cancel it before the
        // next call, as the loops below do after each case.
        dm.nClientDataSet()->Append();
        dm.Campo(S("CODIGOCLIENTE"))->SetAsInteger(cliente);
        dm.Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        dm.Campo(S("DATASERVVAR"))->SetAsDate(data);
        dm.Campo(S("QTDADESERVVAR"))->SetAsDecimal(Dec(qtd));
        // A null unit leaves the field untouched instead of writing zero. The visibility test
        // relies on this to provoke the refusal for a missing value, which is a different case
        // from the question asked about a zero value.
        if (unit)
            dm.Campo(S("VALORUNITSERVVAR"))->SetAsDecimal(Dec(unit));
        if (obs)
            dm.Campo(S("OBSERVSERVVAR"))->SetAsString(S(obs));
    }
    static void Gravado(int cliente, int servico, const QDate &data, int seq, const QVariant &numeroNS = QVariant())
    {
        // Series and number go together: with a note number the series is 'A1', without one both
        // are null and the row counts as unbilled. Quantity 1, unit 10 and total 10 are fixed, and
        // the entry time is 01/03/2024 08:00 whatever the service date, which the status bar test
        // depends on.
        Nutildb::ExecutarSQLDireto(S("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                     "DATASERVVAR, SEQSERVVAR, SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, "
                                     "VALORTOTALSERVVAR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) "
                                     "values (1, ?, ?, ?, ?, ?, ?, 1, 10, 10, 1, ?, 1)"),
                                   {cliente, servico, data, seq,
                                    nValor::IsNull(numeroNS) ? QVariant() : QVariant(S("A1")), numeroNS,
                                    QDateTime(D(1, 3), QTime(8, 0))});
    }
    static void Faturar(int cliente, int seq, int numero)
    {
        // The date is not part of the condition, so all rows of the client with this sequence are
        // billed, even when they belong to different days.
        Nutildb::ExecutarSQLDireto(S("update SERVICOVARIAVEL set SERIENS = 'A1', NUMERONS = ?, SEQSERVNOTAITEM = 1 "
                                     "where CODIGOCLIENTE = ? and SEQSERVVAR = ?"),
                                   {numero, cliente, seq});
    }
};

TEST_F(DbServicoVariavelTest, DefaultUnitValueIsTheClientsPriceThenTheServicesPriceThenZero)
{
    // Client 100 gets an explicit price of zero and client 200 one of 99.5, both for service 1
    // only. That separates "has a price of zero" from "has no price", where the service's own
    // price applies.
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN) "
          "values (100, 1, 0), (200, 1, 99.5)"));
    struct Caso {
        int cliente, servico;
        const char *esperado;
    };
    const Caso casos[] = {
        {100, 1, "0.00"},  // a differentiated price of zero is a price
        {200, 1, "99.50"}, // the client's own price
        {200, 2, "12.50"}, // no price of the client: the service's
        {100, 7, "0.00"},  // no such service
    };
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.cliente << "/" << c.servico);
        // 77.00 matches none of the expected prices, so even an expected 0.00 proves that the
        // handler wrote the field and did not merely leave it alone.
        Novo(*dm, c.cliente, c.servico, D(5, 3), "1", "77.00");
        // The handler is called by name because no form is there to raise the exit event of the
        // service field.
        dm->ExecutarManipulador(S("nClientDataSetCODIGOSERVICOESCRITDefIntExit"));
        EXPECT_EQ(dm->Campo(S("VALORUNITSERVVAR"))->AsDecimal(), Dec(c.esperado));
        // Nothing is posted in this test. Cancelling drops the half-filled record so that the next
        // case starts from a fresh Append.
        dm->nClientDataSet()->Cancel();
    }
}

TEST_F(DbServicoVariavelTest, TotalIsQuantityTimesUnitRoundedToCents)
{
    struct Caso {
        const char *qtd, *unit, *total;
    };
    // The products before rounding are 25.00, 0.4125, 0.495 and -37.50. The third is an exact half
    // cent and must go up to 0.50; arithmetic in binary floating point could land just below it
    // and give 0.49. The last shows that a negative unit value is accepted and keeps its sign.
    const Caso casos[] = {
        {"2.5", "10.00", "25.00"}, {"1.25", "0.33", "0.41"}, {"1.5", "0.33", "0.50"}, {"3", "-12.50", "-37.50"}};
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    // Each case gets its own day, so the date alone is enough to find its stored row.
    int dia = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.qtd);
        Novo(*dm, 100, 1, D(dia++, 3), c.qtd, c.unit);
        dm->ExecutarManipulador(S("nClientDataSetQTDADESERVVARDefIntExit"));
        EXPECT_EQ(dm->Campo(S("VALORTOTALSERVVAR"))->AsDecimal(), Dec(c.total));
        // Validation computes it too, whatever the form left behind.
        dm->Campo(S("VALORTOTALSERVVAR"))->SetAsDecimal(Dec("1"));
        dm->nClientDataSet()->Post();
        // The day was already advanced when the record was filled, hence dia - 1: the first case
        // is stored on 1 March while dia is 2. The total of 1 forced in before the post must have
        // been replaced in the table, not just on screen.
        EXPECT_EQ(nValor::AsDecimal(Valor("SERVICOVARIAVEL", "VALORTOTALSERVVAR", "DATASERVVAR = ?", {D(dia - 1, 3)}),
                                    S("VALORTOTALSERVVAR")),
                  Dec(c.total));
    }
}

TEST_F(DbServicoVariavelTest, SequenceIsNumberedWithinOfficeClientServiceAndDate)
{
    Gravado(100, 1, D(5, 3), 1); // another user's row, stored after nothing of ours was read
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    Gravado(100, 1, D(5, 3), 2); // and one more while the entity is open
    Novo(*dm, 100, 1, D(5, 3));
    dm->nClientDataSet()->Post();
    // Sequence 2 was inserted after the entity had been opened, so a result of 3 means the number
    // comes from the table at posting time and not from the rows already loaded.
    EXPECT_EQ(dm->Campo(S("SEQSERVVAR"))->AsInteger(), 3);
    // A change of date alone, and below a change of client alone, starts the count again at 1.
    Novo(*dm, 100, 1, D(6, 3));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(dm->Campo(S("SEQSERVVAR"))->AsInteger(), 1);
    Novo(*dm, 200, 1, D(5, 3));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(dm->Campo(S("SEQSERVVAR"))->AsInteger(), 1);
    // Two rows written directly plus three posted ones.
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 5);
    const QVariantList linha =
        Valor("SERVICOVARIAVEL", "ORIGEMDADO, SITANTECIPACAO, CODIGOUSUARIO, CODIGOESCRIT", "CODIGOCLIENTE = 200")
            .toList();
    // Rows posted through the entity carry origin 2. Gravado writes 1 and the import test expects
    // 3, so the origin tells how a row came in.
    EXPECT_EQ(linha.value(0).toInt(), 2);
    EXPECT_EQ(linha.value(1).toInt(), 1);
    EXPECT_EQ(linha.value(2).toInt(), FAdmin);
    EXPECT_EQ(linha.value(3).toInt(), 1);
}

TEST_F(DbServicoVariavelTest, RulesBeforePostingRefuseAskOrAbortAndWriteNothing)
{
    // This row blocks service 2 for client 100, which the first case runs into. The other cases
    // use service 1, so they are not affected.
    Nutildb::ExecutarSQLDireto(
        S("insert into CLIENTESERVICOESCRIT (CODIGOCLIENTE, CODIGOSERVICOESCRIT) values (100, 2)"));
    // The contract of client 200 ended on 1 February 2024, before both of that client's cases in
    // March, so each of them raises the question.
    Nutildb::ExecutarSQLDireto(S("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOCLIENTE = 200"),
                               {D(1, 2)});
    struct Caso {
        const char *nome;
        int cliente, servico;
        QDate data;
        const char *unit;
        QStringList respostas; // answers to the questions asked, in order
        const char *campo;     // field of the refusal; "" a refusal without field; nullptr accepted
        bool silencioso;       // the post is abandoned without a message
    };
    // The cases share one entity and one table, and accepted rows stay there for the cases that
    // follow. A silent case has "" as its field only to make the pointer non-null and so take the
    // refusal branch; its EnAbort carries no field to compare.
    const Caso casos[] = {
        {"blocked service", 100, 2, D(5, 3), "10.00", {}, "CODIGOSERVICOESCRIT", false},
        {"before the period", 100, 1, D(29, 2), "10.00", {}, "DATASERVVAR", false},
        {"after the period", 100, 1, D(1, 4), "10.00", {}, "DATASERVVAR", false},
        {"zero value, Não", 100, 1, D(5, 3), "0", {S("Não")}, "", true},
        {"zero value, Sim", 100, 1, D(5, 3), "0", {S("Sim")}, nullptr, false},
        {"client left, Não", 200, 1, D(5, 3), "10.00", {S("Não")}, "", true},
        {"client left, Sim", 200, 1, D(6, 3), "10.00", {S("Sim")}, nullptr, false},
        {"last day of the period", 100, 1, D(31, 3), "10.00", {}, nullptr, false},
    };
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows and dialogs are counted afresh for each case, because both totals keep growing over
        // the loop.
        const int antes = Contar("SERVICOVARIAVEL");
        const int dialogos = int(Dialogs().Chamadas().size());
        for (const QString &r : c.respostas)
            Dialogs().Responder(r);
        Novo(*dm, c.cliente, c.servico, c.data, "1", c.unit);
        if (!c.campo) {
            EXPECT_NO_THROW(dm->nClientDataSet()->Post());
            EXPECT_EQ(Contar("SERVICOVARIAVEL"), antes + 1);
        } else {
            try {
                dm->nClientDataSet()->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnAbort &) {
                EXPECT_TRUE(c.silencioso);
            } catch (const EnField &e) {
                EXPECT_EQ(e.FieldName(), S(c.campo));
                if (e.FieldName() == S("DATASERVVAR")) {
                    EXPECT_EQ(e.Message(),
                              S("A data deve estar dentro do período selecionado: de 01/03/2024 a 31/03/2024."));
                }
            }
            // A refused post must leave the record in insert state so that the user can correct
            // it. The Cancel after it is what lets the next case append.
            EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert);
            dm->nClientDataSet()->Cancel();
            EXPECT_EQ(Contar("SERVICOVARIAVEL"), antes);
        }
        // Holds in both directions: each queued answer was used by a question, and a case without
        // answers asked nothing, so refusals by field come without a dialog.
        EXPECT_EQ(int(Dialogs().Chamadas().size()) - dialogos, int(c.respostas.size()));
    }
}

TEST_F(DbServicoVariavelTest, SameEntryTwiceFromTheFormAsksAndAfterADeleteDoesNot)
{
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    // The form is built before the first post, so that the entries count as typed in a form.
    dm->ConstruirForm();
    Novo(*dm, 100, 1, D(5, 3), "2", "10.00", "mesma");
    dm->nClientDataSet()->Post();
    // The first entry has no earlier one to be compared with, so it must go through without a
    // question.
    EXPECT_TRUE(Dialogs().Chamadas().isEmpty());

    Dialogs().Responder(S("Não"));
    Novo(*dm, 100, 1, D(5, 3), "2", "10.00", "mesma");
    try {
        dm->nClientDataSet()->Post();
        ADD_FAILURE() << "accepted";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Inclusão cancelada!"));
    }
    // An ASSERT, because last() on an empty list in the next check would be invalid.
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_EQ(Dialogs().Chamadas().last().texto,
              S("Lançamento igual ao último lançamento gravado! Confirmar a inclusão deste lançamento?"));
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 1);

    Dialogs().Responder(S("Sim"));
    // The refused record is still in insert state with its values, so the same record is posted
    // again without filling it in, this time with "Sim" waiting.
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 2);

    // Another observation is another entry.
    Novo(*dm, 100, 1, D(5, 3), "2", "10.00", "outra");
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    EXPECT_EQ(Dialogs().Chamadas().size(), 2);

    // Removes the "outra" entry just posted. Entering the same values again must not ask, since
    // the entry they would repeat is gone: the dialogs stay at 2 and the rows go from 2 to 3, down
    // to 2 and back to 3.
    dm->nClientDataSet()->Delete();
    Novo(*dm, 100, 1, D(5, 3), "2", "10.00", "outra");
    EXPECT_NO_THROW(dm->nClientDataSet()->Post());
    EXPECT_EQ(Dialogs().Chamadas().size(), 2);
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 3);
}

TEST_F(DbServicoVariavelTest, BilledRowCanBeNeitherChangedNorDeletedEvenWhenBilledAfterItWasRead)
{
    Gravado(100, 1, D(5, 3), 1, 55); // billed before it was read
    Gravado(100, 1, D(6, 3), 1);     // billed while the entity holds it
    Gravado(100, 1, D(7, 3), 1);     // never billed
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    // All three rows have sequence 1, so this bills each of them, and the first moves from note 55
    // to 56. The update that follows clears the 7 March row again to keep one unbilled.
    Faturar(100, 1, 56);
    Nutildb::ExecutarSQLDireto(S("update SERVICOVARIAVEL set NUMERONS = null, SERIENS = null where DATASERVVAR = ?"),
                               {D(7, 3)});
    TnClientDataSet *ds = dm->nClientDataSet();
    const QString alterar = S("Serviço já vinculado com Nota Fiscal. Não pode-se alterar o mesmo.");
    const QString excluir = S("Serviço já vinculado com Nota Fiscal. Não pode-se excluir o mesmo.");
    for (const QDate &data : {D(5, 3), D(6, 3)}) {
        SCOPED_TRACE(data.toString().toStdString());
        ASSERT_TRUE(ds->Locate(S("DATASERVVAR"), data));
        ds->Edit();
        ds->FieldByName(S("QTDADESERVVAR"))->SetAsDecimal(Dec("3"));
        // The loaded copy of the 6 March row still has no note number, so this refusal can only
        // come from checking the table at the time of the post.
        try {
            ds->Post();
            ADD_FAILURE() << "changed";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), alterar);
        }
        // The refused change is still pending and would go along with the next update. After
        // discarding it the row is located again, so that the delete hits the intended one.
        ds->CancelUpdates();
        ASSERT_TRUE(ds->Locate(S("DATASERVVAR"), data));
        try {
            // Both calls are inside the try, so the refusal is caught whether it comes at the
            // delete or when the updates are applied.
            ds->Delete();
            ds->ApplyUpdates(0);
            ADD_FAILURE() << "deleted";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), excluir);
        }
        ds->CancelUpdates();
        EXPECT_EQ(nValor::AsDecimal(Valor("SERVICOVARIAVEL", "QTDADESERVVAR", "DATASERVVAR = ?", {data}), S("Q")),
                  Decimal(1));
    }
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 3);
    // The control case: an unbilled row can be deleted, and the count falls to 2 without a
    // separate ApplyUpdates here.
    ASSERT_TRUE(ds->Locate(S("DATASERVVAR"), D(7, 3)));
    ds->Delete();
    EXPECT_EQ(Contar("SERVICOVARIAVEL"), 2);
}

TEST_F(DbServicoVariavelTest, RowsOfACashEntryOrAnAdvancePaymentAreChangedOnlyThere)
{
    Gravado(100, 1, D(5, 3), 1);
    Gravado(100, 1, D(6, 3), 1);
    // One row is tied to a cash entry and the other to an advance payment, because the two links
    // are refused with different messages and under different conditions.
    Nutildb::ExecutarSQLDireto(S("update SERVICOVARIAVEL set SEQUENCIACAIXA = 7 where DATASERVVAR = ?"), {D(5, 3)});
    Nutildb::ExecutarSQLDireto(
        S("update SERVICOVARIAVEL set CHAVEPGTOANTECIP = '00010000070001' where DATASERVVAR = ?"), {D(6, 3)});
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    TnClientDataSet *ds = dm->nClientDataSet();
    ASSERT_TRUE(ds->Locate(S("DATASERVVAR"), D(5, 3)));
    ds->Edit();
    ds->FieldByName(S("OBSERVSERVVAR"))->SetAsString(S("x"));
    EXPECT_THROW(ds->Post(), EnException);
    // The refused post keeps the record in edit state, so it must be cancelled before the delete
    // is tried.
    EXPECT_EQ(ds->State(), dsEdit);
    ds->Cancel();
    try {
        ds->Delete();
        ADD_FAILURE() << "deleted";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Esse serviço tem vínculo com o caixa, qualquer exclusão deve ser feita no caixa."));
    }

    // The advance-payment row: the form refuses; the cash-entry items, without a form, may change it.
    dm->ConstruirForm();
    ASSERT_TRUE(ds->Locate(S("DATASERVVAR"), D(6, 3)));
    ds->Edit();
    ds->FieldByName(S("OBSERVSERVVAR"))->SetAsString(S("x"));
    try {
        ds->Post();
        ADD_FAILURE() << "changed";
    } catch (const EnException &e) {
        EXPECT_EQ(e.Message(), S("Não é permitido Excluir/Alterar este registro!\r\n"
                                 "Serviço gerado por antecipação de pagamento. (Conta Corrente)"));
    }
    ds->CancelUpdates();
    // Gravado leaves the observation null, so null here shows that the refused text did not reach
    // the table.
    EXPECT_TRUE(Valor("SERVICOVARIAVEL", "OBSERVSERVVAR", "DATASERVVAR = ?", {D(6, 3)}).isNull());
    // A second instance on which no form is built. The same edit of the same row that was just
    // refused must now be stored.
    auto caixa = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(caixa->nClientDataSet()->Locate(S("DATASERVVAR"), D(6, 3)));
    caixa->nClientDataSet()->Edit();
    caixa->Campo(S("OBSERVSERVVAR"))->SetAsString(S("Itens de Caixa"));
    EXPECT_NO_THROW(caixa->nClientDataSet()->Post());
    EXPECT_EQ(Valor("SERVICOVARIAVEL", "OBSERVSERVVAR", "DATASERVVAR = ?", {D(6, 3)}).toString(), S("Itens de Caixa"));
}

TEST_F(DbServicoVariavelTest, ValuesAreVisibleOnlyWithTheRightButAlwaysComputed)
{
    const QString classe = S("TKalvoDMServicoVariavel");
    struct Caso {
        const char *nome;
        bool administrador, direito, visivel;
    };
    // The administrator must come first: that case runs under the user left by SetUp, while the
    // others replace the current user.
    for (const Caso &c : {Caso{"administrator", true, false, true}, Caso{"user with the right", false, true, true},
                          Caso{"user without the right", false, false, false}}) {
        SCOPED_TRACE(c.nome);
        if (!c.administrador) {
            // Goes back to the administrator before the users are deleted, so that the session
            // does not stand on a deleted user. The rights are removed before the users they
            // belong to.
            Con().SetUsuario(FAdmin, S("admin"));
            Nutildb::ExecutarSQLDireto(S("delete from DIREITOUSUARIO where CODIGOUSUARIO <> ?"), {FAdmin});
            Nutildb::ExecutarSQLDireto(S("delete from USUARIO where CODIGOUSUARIO <> ?"), {FAdmin});
            Usuario({classe}, c.direito ? QStringList{S("dirValorServVariavel")} : QStringList{});
        }
        auto dm = Abrir("TKalvoDMServicoVariavel");
        ASSERT_TRUE(dm);
        EXPECT_EQ(dm->Campo(S("VALORUNITSERVVAR"))->Visible(), c.visivel);
        EXPECT_EQ(dm->Campo(S("VALORTOTALSERVVAR"))->Visible(), c.visivel);
        const TnFormModel &form = dm->ConstruirForm();
        // The control must exist even when the value may not be seen; only its visible flag
        // changes.
        ASSERT_NE(form.EdFindFieldControl(S("VALORTOTALSERVVAR")), nullptr);
        EXPECT_EQ(form.EdFindFieldControl(S("VALORTOTALSERVVAR"))->visible, c.visivel);

        // Hidden or not, the values are required and the total computed.
        Novo(*dm, 100, 1, D(c.direito ? 9 : c.administrador ? 8 : 10, 3), "4", nullptr);
        EXPECT_THROW(dm->nClientDataSet()->Post(), EnField) << "no unit value";
        // The record survived the refusal in insert state, so filling in the missing value is
        // enough: 4 x 2.50 = 10.00, also for the user who cannot see it.
        dm->Campo(S("VALORUNITSERVVAR"))->SetAsDecimal(Dec("2.50"));
        dm->nClientDataSet()->Post();
        EXPECT_EQ(dm->Campo(S("VALORTOTALSERVVAR"))->AsDecimal(), Dec("10.00"));
    }
    // Without the right to the class itself, it does not open.
    Con().SetUsuario(FAdmin, S("admin"));
    Nutildb::ExecutarSQLDireto(S("delete from DIREITOUSUARIO where CODIGOUSUARIO <> ?"), {FAdmin});
    Nutildb::ExecutarSQLDireto(S("delete from USUARIO where CODIGOUSUARIO <> ?"), {FAdmin});
    // This user may see values but has no right to the class, which shows that the one right does
    // not imply the other.
    Usuario({}, {S("dirValorServVariavel")});
    try {
        std::unique_ptr<TnComponent> dm(CriarDMNovo(classe));
        ADD_FAILURE() << "opened without the right";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("Serviços Variáveis"))) << e.Message().toStdString();
    }
}

TEST_F(DbServicoVariavelTest, ThePostOfTheMainInstanceRefreshesTheCashEntryItemsInstance)
{
    // The name suffix sets this instance apart from the main one, and the test depends on that
    // difference. It must be open and empty before the main instance posts, so that the later
    // count can only come from a refresh.
    std::unique_ptr<TnDMClientDataSet> caixa(
        dynamic_cast<TnDMClientDataSet *>(CriarDM(S("TKalvoDMServicoVariavel"), nullptr, S("_CaixaItem"))));
    ASSERT_TRUE(caixa);
    caixa->nClientDataSetOpen();
    EXPECT_EQ(caixa->nClientDataSet()->RecordCount(), 0);
    auto dm = Abrir("TKalvoDMServicoVariavel");
    Novo(*dm, 100, 1, D(5, 3));
    dm->nClientDataSet()->Post();
    // The row appears without this instance being reopened or refreshed by the test.
    EXPECT_EQ(caixa->nClientDataSet()->RecordCount(), 1);
    // A post of the cash-entry instance itself refreshes nobody else.
    Novo(*caixa, 100, 1, D(6, 3));
    caixa->nClientDataSet()->Post();
    // The table now holds two rows, but the main instance still shows the one it had.
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 1);
}

TEST_F(DbServicoVariavelTest, CashColumnsAreShownOnlyUnderCashControl)
{
    for (const int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        // Leaves a single options row per pass, written before the entity is opened. Type 2 is the
        // one that shows the cash columns.
        Nutildb::ExecutarSQLDireto(S("delete from OPCAOSISTEMA"));
        Nutildb::ExecutarSQLDireto(S("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, TIPOCONTROLECAIXA) values (1, ?)"),
                                   {tipo});
        auto dm = Abrir("TKalvoDMServicoVariavel");
        ASSERT_TRUE(dm);
        const TnFormModel &form = dm->ConstruirForm();
        EXPECT_EQ(form.EdFindFieldControl(S("SEQLCTO"))->visible, tipo == 2);
        EXPECT_EQ(form.EdFindFieldControl(S("SITANTECIPACAO"))->visible, tipo == 2);
    }
}

// The window's status bar tells who wrote the service and when, and follows the record.
TEST_F(DbServicoVariavelTest, TheWindowsStatusBarShowsWhoWroteTheService)
{
    // The service date, 5 January, differs from the entry time, 1 March at 08:00, so the text
    // proves that the bar shows when the row was written and not when the service took place.
    Gravado(100, 2, D(5, 1), 1);
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    dm->SetInterativo(true);
    // The window keeps working on the entity, so it is declared after it and is therefore
    // destroyed first.
    TnFrmCadastro frm(*dm);
    ASSERT_NE(frm.Texto(S("pnlStatusLancamento")), nullptr);
    EXPECT_EQ(frm.Texto(S("pnlStatusLancamento"))->text(), S("Lançado por admin em 01/03/2024 08:00:00"));
    dm->SetInterativo(false);
}

TEST_F(DbServicoVariavelTest, ImportTakesTheDefaultPriceAndSkipsThePeriodAndTheQuestions)
{
    // The client has left and the date used below is in 2023. Outside an import the first would
    // ask a question and the second would be refused.
    Nutildb::ExecutarSQLDireto(S("update SERVICOCONTRATO set DATABAIXACLIENTE = ? where CODIGOCLIENTE = 100"),
                               {D(1, 2)});
    auto dm = Abrir("TKalvoDMServicoVariavel");
    ASSERT_TRUE(dm);
    // Must be set before Append, because the defaults of a new record are filled in there; the
    // null office code checked next depends on it.
    dm->SetImportacao(true);
    dm->nClientDataSet()->Append();
    EXPECT_TRUE(dm->Campo(S("CODIGOESCRIT"))->IsNull()) << "no context defaults in an import";
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
    dm->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(2);
    dm->Campo(S("DATASERVVAR"))->SetAsDate(D(1, 1, 2023));
    dm->Campo(S("QTDADESERVVAR"))->SetAsDecimal(Dec("2"));
    // No unit value was given, so the post itself has to find the price of service 2: 12.50, and 2
    // x 12.50 = 25.00 as the total.
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Dialogs().Chamadas().isEmpty());
    const QVariantList linha =
        Valor("SERVICOVARIAVEL", "VALORUNITSERVVAR, VALORTOTALSERVVAR, ORIGEMDADO", "CODIGOCLIENTE = 100").toList();
    EXPECT_EQ(nValor::AsDecimal(linha.value(0), S("U")), Dec("12.50"));
    EXPECT_EQ(nValor::AsDecimal(linha.value(1), S("T")), Dec("25.00"));
    EXPECT_EQ(linha.value(2).toInt(), 3);
}

TEST_F(DbServicoVariavelTest, MenuActionNeedsTheWorkingPeriod)
{
    const TnAcaoClasse a = AcaoDe(S("TKalvoDMServicoVariavel"));
    EXPECT_EQ(a.categoria, S("02 Movimentos\\03 Faturamento"));
    EXPECT_EQ(a.caption, S("Serviços Variáveis"));
    EXPECT_EQ(a.index, 1);
    // These are the two bounds that Periodo fills, apart from letter case. If the names drift
    // apart, the menu would check a selection that the period rule does not use.
    EXPECT_EQ(nFindClass(S("TKalvoDMServicoVariavel"))->pegarVerificaSelecao(),
              S("DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL"));
}

} // namespace
