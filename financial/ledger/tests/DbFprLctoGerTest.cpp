// Management entries: the split of an accounting entry per cost centre never passes the entry's value per side.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/LancamentoContabil.h"
#include "framework/contracts/LancamentoGerencial.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <optional>

namespace
{

// Checks how an accounting entry's value is split over cost centres, with debit and credit each
// limited to the entry's value. Splits are entered in three ways: row by row against the database
// through Parte, in memory after Mestre has set the entry, and through the accounting-entry window
// that Previa opens for a document. The module's operations are invoked by name through Qt's
// meta-object system. The window tests swap the modal display for a callback, which runs the
// checks on the split module while it is being shown. Entry 1 is worth 100.00 with a debit account
// only; entry 2 has no accounts and value 0.
class DbFprLctoGerTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // Stops here when the base could not prepare the database, since a fatal failure there
        // does not end this function.
        if (HasFatalFailure() || IsSkipped())
            return;
        EstruturaCentros();
        // Gives centres 1, 2 and 3 the classifications 1.1, 1.2 and 1.3. The temporary behind
        // qPrintable lives until the end of the full expression, so the pointer is valid during
        // the call.
        for (int c : {1, 2, 3})
            Centro(c, qPrintable(S("1.%1").arg(c)), 2);
        Escritorio(1);
        // Cost centres are in use from January 2024, before the entries' date of 10 March 2024; a
        // later start makes the splits be refused.
        Sql("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA, UTILCENTROCUSTO, INICIOUTILCENTROCUSTO) values "
            "(1, 1, '1', ?)",
            {QDate(2024, 1, 1)});
        Lcto(1, 3000, 0, "100.00");
        Lcto(2, 0, 0, "0.00");
    }
    // An account of 0 is stored as null, which is how an entry comes to have one side only or
    // none.
    static void Lcto(int chave, qint64 deb, qint64 cred, const char *valor)
    {
        Sql("insert into FPRLCTOCTB (CODIGOESCRIT, FPRCHAVELCTOCTB, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, "
            "VALORLCTOCTB) values (1, ?, ?, ?, ?, ?)",
            {chave, QDate(2024, 3, 10), deb ? QVariant(deb) : QVariant(), cred ? QVariant(cred) : QVariant(),
             Decimal::Parse(S(valor)).ToVariant()});
    }
    // One split typed through the entity; "" when stored, else the refusal.
    QString Parte(int chave, int centro, const QVariant &natureza, const char *valor, QVariant *proposto = nullptr)
    {
        // A new module for each split, so what is left of a side has to be worked out from rows
        // already stored, not from rows kept in this object.
        auto dm = Abrir("TnFprDMFprLctoGer");
        dm->nClientDataSet()->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(chave);
        dm->Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(centro);
        // A null side leaves whatever the module proposed once the entry was set.
        if (!natureza.isNull())
            dm->Campo(S("NATURLCTOCTB"))->SetValue(natureza);
        // The proposed value is read after the side is known and before a typed value can
        // overwrite it.
        if (proposto)
            *proposto = dm->Campo(S("VALORLCTOGER"))->Value();
        // Without a value the proposal itself is posted.
        if (valor)
            dm->Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S(valor)));
        return Falha([&] { dm->nClientDataSet()->Post(); });
    }
};

// The module's own operations, by name (it lives in the module library).
void Mestre(TnDMClientDataSet &dm, qint64 deb, qint64 cred)
{
    // The values describe entry 1 of office 1, worth 100.00. invokeMethod returns false when no
    // method matches the name and argument types, so a changed signature fails here at run time
    // rather than when compiling. The failed assertion ends only this helper, not the test that
    // called it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&dm, "DefinirMestre", Qt::DirectConnection, Q_ARG(int, 1), Q_ARG(qint64, 1),
                                          Q_ARG(qint64, deb), Q_ARG(qint64, cred),
                                          Q_ARG(QString, QStringLiteral("100.00")), Q_ARG(QDate, QDate(2024, 3, 10))));
}
// The side is chosen by the method name passed in, and the result is the finished label text, such
// as "Total Débito 100,00", not a number.
QString Total(TnDMClientDataSet &dm, const char *lado)
{
    QString r;
    // An ASSERT can't be used in a function that returns a value, so a failed call is recorded and
    // an empty text is returned.
    EXPECT_TRUE(QMetaObject::invokeMethod(&dm, lado, Qt::DirectConnection, Q_RETURN_ARG(QString, r)));
    return r;
}

// The accounting-entry window of a document of `origem`, its panel filled with `valores`, its entries read.
std::unique_ptr<TnDMPowerParamGrid> Previa(int origem,
                                           std::initializer_list<std::pair<const char *, const char *>> valores)
{
    std::unique_ptr<TnDMPowerParamGrid> ctb = CriarDMNovoAs<TnDMPowerParamGrid>(QStringLiteral("TnFprDMFPRLCTOCTB"));
    // Null goes back to the caller, which asserts on it before use.
    if (!ctb)
        return ctb;
    dynamic_cast<IKalvoLancamentoContabil &>(*ctb).SetOrigem(origem);
    // Documents other than a service note get their code parameter added here, and this must come
    // before the loop below sets it by alias.
    if (origem != kOrigemNotaServico)
        ctb->npqPowerParam().Add({.Alias = QStringLiteral("pCodigoCabecalho"), .Caption = QStringLiteral("Documento")});
    ctb->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    ctb->Param(QStringLiteral("pDataEmissao")).SetAsString(QStringLiteral("2024-03-10"));
    for (const auto &[alias, valor] : valores)
        ctb->Param(QString::fromUtf8(alias)).SetAsString(QString::fromUtf8(valor));
    // Loading comes last because it reads the entries of the document that the panel now names.
    // The cast to a reference throws if the module does not implement the interface.
    dynamic_cast<IKalvoLancamentoContabil &>(*ctb).CarregarContabilizacao();
    return ctb;
}

TEST_F(DbFprLctoGerTest, EachSidesSplitStaysWithinTheEntrysValue)
{
    const QString excede =
        S("O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!");
    // Leaves 40.00 of the debit side, which the next split is offered and accepts, filling the
    // side to exactly 100.00. One cent more is then refused.
    EXPECT_EQ(Parte(1, 1, 1, "60.00"), QString());
    QVariant proposto;
    EXPECT_EQ(Parte(1, 2, 1, nullptr, &proposto), QString());
    EXPECT_EQ(Decimal::Parse(proposto.toString()), Decimal::Parse(S("40.00"))) << "what is left of the side";
    EXPECT_EQ(Parte(1, 3, 1, "0.01"), excede);
    EXPECT_EQ(Parte(1, 3, -1, "100.00"), QString()) << "the credit side has its own total";
    EXPECT_EQ(Parte(1, 3, -1, "0.00"), S("Valor do lançamento deve ser maior que zero."));
    EXPECT_EQ(Parte(2, 1, 1, "5000.00"), QString()) << "an entry of value 0 takes any split";
    // The four stored rows are 60.00, 40.00, 100.00 and 5000.00; the two refused ones left nothing
    // behind.
    EXPECT_EQ(Contar("FPRLCTOGER"), 4);
}

TEST_F(DbFprLctoGerTest, TheSideFollowsTheEntrysOnlyAccountAndCostCentresMustBeInUse)
{
    auto dm = Abrir("TnFprDMFprLctoGer");
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(1);
    // Entry 1 has only a debit account, so the side becomes 1 as soon as the entry's key is set,
    // with nothing typed.
    EXPECT_EQ(dm->Campo(S("NATURLCTOCTB"))->AsInteger(), 1);
    dm->nClientDataSet()->Cancel();
    dm->nClientDataSet()->Append();
    dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    dm->Campo(S("FPRCHAVELCTOCTB"))->SetAsInteger(2);
    EXPECT_TRUE(dm->Campo(S("NATURLCTOCTB"))->IsNull()) << "no account, no side";
    dm->nClientDataSet()->Cancel();

    // The start moves to June, after the entry's date in March, so a split that fits the value is
    // still refused.
    Sql("update FPRCFGFINANCEIRO set INICIOUTILCENTROCUSTO = ?", {QDate(2024, 6, 1)});
    EXPECT_EQ(Parte(1, 1, 1, "10.00"), S("Verifique as configurações de uso do centro de custo..."));
}

// The accounting-entry window splits an entry still being edited in memory: the sides' totals come from the
// rows typed, nothing reaches the database until the owner applies them.
TEST_F(DbFprLctoGerTest, InMemorySplitsTakeTheirTotalsFromTheRowsTyped)
{
    auto dm = Abrir("TnFprDMFprLctoGer", false);
    // The entry is set before the dataset is opened, so that its rows are the ones read; memory
    // mode is switched on after that.
    Mestre(*dm, 3000, 0);
    dm->nClientDataSetOpen();
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "SetEmMemoria", Qt::DirectConnection, Q_ARG(bool, true)));
    TnClientDataSet *ds = dm->nClientDataSet();
    const QString excede =
        S("O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!");
    // One split: its cost centre, side (null: the proposed one), value (null: the proposed one).
    const auto parte = [&](int centro, const QVariant &natureza, const char *valor, QVariant *proposto = nullptr) {
        // Unlike Parte, every call works on the same dataset, so the rows add up in memory and
        // count towards the next limit.
        ds->Append();
        dm->Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(centro);
        if (!natureza.isNull())
            dm->Campo(S("NATURLCTOCTB"))->SetValue(natureza);
        if (proposto)
            *proposto = dm->Campo(S("VALORLCTOGER"))->Value();
        if (valor)
            dm->Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S(valor)));
        const QString r = Falha([&] { ds->Post(); });
        // A refused row is still being edited. Cancelling it keeps it out of the totals and leaves
        // the dataset ready for the next Append.
        if (!r.isEmpty())
            ds->Cancel();
        return r;
    };
    QVariant proposto;
    EXPECT_EQ(parte(1, QVariant(), "60.00"), QString()) << "the side follows the entry's only account";
    EXPECT_EQ(dm->Campo(S("NATURLCTOCTB"))->AsInteger(), 1);
    EXPECT_EQ(parte(2, 1, nullptr, &proposto), QString());
    EXPECT_EQ(Decimal::Parse(proposto.toString()), Decimal::Parse(S("40.00"))) << "what is left in memory";
    EXPECT_EQ(parte(3, 1, "0.01"), excede);
    EXPECT_EQ(parte(3, -1, "100.00"), QString()) << "the credit side has its own total";
    EXPECT_EQ(Contar("FPRLCTOGER"), 0) << "nothing written while in memory";

    // Editing a row counts its new value in place of its old one, on the side it is on.
    ASSERT_TRUE(ds->Locate(S("CODIGOCENTROCUSTO"), QVariant(1)));
    ds->Edit();
    // 60.01 with the other 40.00 makes 100.01 and is refused.
    dm->Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S("60.01")));
    EXPECT_EQ(Falha([&] { ds->Post(); }), excede);
    // The row is still in edit after the refusal, so it is corrected in place: 55.00 + 40.00 =
    // 95.00 fits. Had the old 60.00 been counted as well, this would have been refused too.
    dm->Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S("55.00")));
    EXPECT_EQ(Falha([&] { ds->Post(); }), QString());
    ASSERT_TRUE(ds->Locate(S("CODIGOCENTROCUSTO"), QVariant(3)));
    ds->Edit();
    // Moves the row of 100.00 from credit to debit with value 5.00. The debit side becomes 55.00 +
    // 40.00 + 5.00 = 100.00, exactly the limit, and the credit side falls to zero.
    dm->Campo(S("NATURLCTOCTB"))->SetAsInteger(1);
    dm->Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S("5.00")));
    EXPECT_EQ(Falha([&] { ds->Post(); }), QString()) << "its old value was on the other side";
    EXPECT_EQ(Total(*dm, "TotalDebito"), S("Total Débito 100,00"));
    EXPECT_EQ(Total(*dm, "TotalCredito"), S("Total Crédito 0,00"));

    // Memory mode is switched off before the changes are applied; from then on the totals come
    // from the database.
    ASSERT_TRUE(QMetaObject::invokeMethod(dm.get(), "SetEmMemoria", Qt::DirectConnection, Q_ARG(bool, false)));
    dm->AplicarAlteracoes();
    EXPECT_EQ(Contar("FPRLCTOGER"), 3);
    EXPECT_EQ(Total(*dm, "TotalDebito"), S("Total Débito 100,00")) << "from the database now";
}

// Opened without its accounting entry the module reads no rows; with one, that entry's rows only. The grid form
// shows the entry's totals per side.
TEST_F(DbFprLctoGerTest, TheModuleReadsTheRowsOfItsEntryOnlyAndShowsItsTotals)
{
    // Entry 1 gets 30.00 of debit and 12.50 of credit, entry 2 a single debit of 7.00, so a read
    // that mixes entries shows in both the counts and the totals.
    Sql("insert into FPRLCTOGER (CODIGOESCRIT, FPRCHAVELCTOCTB, CODIGOCENTROCUSTO, SEQ, NATURLCTOCTB, VALORLCTOGER) "
        "values (1, 1, 1, 1, 1, 30.00), (1, 1, 2, 1, -1, 12.50), (1, 2, 1, 1, 1, 7.00)");
    auto sozinho = Abrir("TnFprDMFprLctoGer");
    EXPECT_EQ(sozinho->nClientDataSet()->RecordCount(), 0);
    auto browse = Abrir("TnFprDCFprLctoGer");
    EXPECT_EQ(browse->nClientDataSet()->RecordCount(), 0);
    auto *lancamento = dynamic_cast<IKalvoLancamentoGerencial *>(browse.get());
    ASSERT_NE(lancamento, nullptr);
    // The browse is told its entry through the interface and shows its rows after the refresh;
    // entry 2 has one.
    lancamento->DefinirLancamento(1, 2);
    browse->Refresh();
    EXPECT_EQ(browse->nClientDataSet()->RecordCount(), 1);

    auto dm = Abrir("TnFprDMFprLctoGer", false);
    // Both accounts are passed although the stored entry 1 has only the debit one. The appended
    // row below gets no side, so the module goes by what it is given here and not by the stored
    // entry.
    Mestre(*dm, 3000, 4000);
    dm->nClientDataSetOpen();
    dm->ConstruirForm();
    EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 2);
    TnFrmGrid frm(*dm, TnFrmGrid::Editavel);
    frm.resize(1024, 768);
    frm.show();
    // Lets pending events run before the labels are read and the picture is taken.
    QApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/lctoger_totais.png"));
    // The plain name is the credit total's label; the debit one has the longer name.
    auto *credito = frm.findChild<QLabel *>(S("EditTotal"));
    auto *debito = frm.findChild<QLabel *>(S("EditTotalDebito"));
    ASSERT_TRUE(credito && debito);
    EXPECT_EQ(credito->text(), S("Total Crédito 12,50"));
    EXPECT_EQ(debito->text(), S("Total Débito 30,00"));

    dm->nClientDataSet()->Append();
    EXPECT_TRUE(dm->Campo(S("NATURLCTOCTB"))->IsNull()) << "an entry with both accounts gives no side";
    EXPECT_EQ(dm->Campo(S("FPRCHAVELCTOCTB"))->AsInteger(), 1) << "the row belongs to the entry";
    dm->nClientDataSet()->Cancel();
}

// The accounting-entry window of a document still being edited keeps each entry's split in memory: reopened it
// shows the rows typed, nothing is written until the document is saved, and a document left unsaved writes
// nothing. Its refresh rereads the entry, the service column is a billing entry's only, and "Consulta" lists the
// entry's stored splits.
TEST_F(DbFprLctoGerTest, AnEntryEditedWithItsDocumentKeepsItsSplitInMemoryUntilSaved)
{
    // Ties payable 7 to entry 1, so the window opened for that document loads exactly one entry.
    Sql("insert into FPRCONTAPAGARCABCTB (CODIGOESCRIT, CODIGOPAGARCAB, FPRCHAVELCTOCTB) values (1, 7, 1)");
    std::unique_ptr<TnDMPowerParamGrid> ctb = Previa(kOrigemContaPagar, {{"pCodigoCabecalho", "7"}});
    ASSERT_NE(ctb, nullptr);
    ASSERT_EQ(ctb->nClientDataSet().RecordCount(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(ctb.get(), "SetGerencialEmMemoria", Q_ARG(bool, true)));

    // What each showing of the split window does, on its grid form at 1024x768.
    std::function<void(TnDMClientDataSet &, TnFrmGrid &)> passo;
    int vezes = 0;
    // Takes the place of the modal display, so opening the split window runs the current passo and
    // returns instead of waiting for a user. The previous handler is kept to be put back. The
    // callback holds references to this test's locals, so it must not stay installed after the
    // test ends.
    const TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
        auto &dm = dynamic_cast<TnDMClientDataSet &>(obj);
        if (!dm.Form())
            dm.ConstruirForm();
        TnFrmGrid frm(dm, TnFrmGrid::Editavel);
        frm.resize(1024, 768);
        frm.show();
        QApplication::processEvents();
        ++vezes;
        passo(dm, frm);
        return true;
    });
    // Each call leads to one showing of the split window, so passo has to be assigned before it.
    const auto gerencial = [&] { EXPECT_TRUE(QMetaObject::invokeMethod(ctb.get(), "AbrirGerencial")); };

    passo = [&](TnDMClientDataSet &dm, TnFrmGrid &frm) {
        EXPECT_FALSE(dm.Campo(S("CODIGOSERVICOESCRIT"))->Visible()) << "a payable's entry names no service";
        TnClientDataSet *ds = dm.nClientDataSet();
        ds->Append();
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(1);
        dm.Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S("60.00")));
        EXPECT_EQ(Falha([&] { ds->Post(); }), QString());
        ds->Append();
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(2);
        // The side goes to credit and back to debit, so the 40.00 expected next has to be worked
        // out again for the final side: 100.00 less the 60.00 already typed.
        dm.Campo(S("NATURLCTOCTB"))->SetAsInteger(-1);
        dm.Campo(S("NATURLCTOCTB"))->SetAsInteger(1);
        EXPECT_EQ(dm.Campo(S("VALORLCTOGER"))->AsDecimal(), Decimal::Parse(S("40.00"))) << "what is left in memory";
        EXPECT_EQ(Falha([&] { ds->Post(); }), QString());
        QApplication::processEvents();
        // The form is reloaded while nothing is stored yet, so the 100,00 in its label can only
        // come from the two rows in memory.
        frm.Recarregar();
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/lctoger_memoria.png"));
        auto *debito = frm.findChild<QLabel *>(S("EditTotalDebito"));
        ASSERT_TRUE(debito);
        EXPECT_EQ(debito->text(), S("Total Débito 100,00"));
    };
    gerencial();
    EXPECT_EQ(Contar("FPRLCTOGER"), 0) << "nothing is written while the document is edited";

    passo = [&](TnDMClientDataSet &dm, TnFrmGrid &) {
        EXPECT_EQ(dm.nClientDataSet()->RecordCount(), 2) << "the rows typed come back";
        TnClientDataSet *ds = dm.nClientDataSet();
        ds->Append();
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(3);
        // The rows typed in the first showing already fill the debit side, so even one cent is
        // refused after reopening.
        dm.Campo(S("VALORLCTOGER"))->SetAsDecimal(Decimal::Parse(S("0.01")));
        EXPECT_EQ(Falha([&] { ds->Post(); }),
                  S("O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!"));
        // Drops the refused row, so that only the two accepted ones are written by
        // AplicarGerenciais.
        ds->Cancel();
    };
    gerencial();
    ASSERT_TRUE(QMetaObject::invokeMethod(ctb.get(), "AplicarGerenciais"));
    EXPECT_EQ(Contar("FPRLCTOGER"), 2) << "written with the document";
    // The second row was stored with the side it ended on, not the credit side it passed through.
    EXPECT_EQ(Contar("FPRLCTOGER", "NATURLCTOCTB = 1 and VALORLCTOGER = 40"), 1);

    // Left unsaved, the rows typed go with the document.
    passo = [&](TnDMClientDataSet &dm, TnFrmGrid &) {
        EXPECT_EQ(dm.nClientDataSet()->RecordCount(), 2) << "read again from the database";
        dm.nClientDataSet()->First();
        // The deletion is made in memory only; DescartarGerenciais drops it and both stored rows
        // remain.
        dm.nClientDataSet()->Delete();
    };
    gerencial();
    ASSERT_TRUE(QMetaObject::invokeMethod(ctb.get(), "DescartarGerenciais"));
    EXPECT_EQ(Contar("FPRLCTOGER"), 2);

    // Out of memory: a refresh rereads the entry (its value was changed meanwhile), and Consulta lists the
    // entry's splits.
    ASSERT_TRUE(QMetaObject::invokeMethod(ctb.get(), "SetGerencialEmMemoria", Q_ARG(bool, false)));
    passo = [&](TnDMClientDataSet &dm, TnFrmGrid &frm) {
        // The value changes while the window is already open, so the 150.00 can only appear if
        // refreshing the splits also rereads the entry in the accounting window.
        Sql("update FPRLCTOCTB set VALORLCTOCTB = 150 where FPRCHAVELCTOCTB = 1");
        dm.Refresh();
        EXPECT_EQ(ctb->nClientDataSet().FieldByName(S("VALORLCTOCTB"))->AsDecimal(), Decimal::Parse(S("150.00")));
        TnClientDataSet *ds = dm.nClientDataSet();
        ds->Append();
        dm.Campo(S("CODIGOCENTROCUSTO"))->SetAsInteger(3);
        dm.Campo(S("NATURLCTOCTB"))->SetAsInteger(1);
        // 150.00 less the stored 60.00 and 40.00 leaves 50.00.
        EXPECT_EQ(dm.Campo(S("VALORLCTOGER"))->AsDecimal(), Decimal::Parse(S("50.00"))) << "of the new value";
        ds->Cancel();
        QWidget *consulta = frm.AlternarCadCons();
        ASSERT_TRUE(consulta);
        auto *grade = qobject_cast<TnFrmGrid *>(consulta);
        ASSERT_TRUE(grade);
        EXPECT_EQ(grade->DM()->nClientDataSet()->RecordCount(), 2);
        EXPECT_FALSE(grade->DM()->Campo(S("CODIGOSERVICOESCRIT"))->Visible()) << "a payable's entry";
        // And back: the record grid opened from the browse edits the same entry's splits.
        // Enter on the browse's row, as the keyboard does.
        consulta->resize(1024, 768);
        consulta->show();
        QApplication::processEvents();
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            consulta->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/lctoger_consulta.png"));
        auto *tabela = consulta->findChild<QTableView *>();
        ASSERT_TRUE(tabela);
        tabela->setFocus();
        // The table has the focus and receives Enter, which opens the record grid for the current
        // row.
        QTest::keyClick(tabela, Qt::Key_Return);
        QApplication::processEvents();
        QWidget *cadastro = nullptr;
        // That grid opens as a window of its own and no call here returns it, so it is searched
        // for among the top-level widgets, leaving out the browse and the form it came from.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<TnFrmGrid *>(w);
                g && g != consulta && g != &frm && g->DM() && g->DM()->TipoObjeto() == 1)
                cadastro = w;
        ASSERT_TRUE(cadastro);
        auto *volta = qobject_cast<TnFrmGrid *>(cadastro);
        ASSERT_TRUE(volta);
        EXPECT_EQ(volta->DM()->nClientDataSet()->RecordCount(), 2);
        volta->DM()->nClientDataSet()->Append();
        // A new row gets entry 1, so the entry was carried from the split window to the browse and
        // on to this grid.
        EXPECT_EQ(volta->DM()->Campo(S("FPRCHAVELCTOCTB"))->AsInteger(), 1);
        volta->DM()->nClientDataSet()->Cancel();
        cadastro->close();
        consulta->close();
        QApplication::processEvents();
    };
    gerencial();
    // Put back before the captured locals go out of scope.
    nSetExibirModal(antes);
    // The checks sit inside the callbacks and would pass unnoticed if a window were not shown; the
    // count proves that all four ran.
    EXPECT_EQ(vezes, 4);
}

// Only a billing entry's splits name the office's service.
TEST_F(DbFprLctoGerTest, TheServiceColumnIsShownForABillingEntryOnly)
{
    // Entry 1 is tied to both a payable and a service note, so the origin of the document decides
    // whether the column shows, not the entry.
    Sql("insert into FPRCONTAPAGARCABCTB (CODIGOESCRIT, CODIGOPAGARCAB, FPRCHAVELCTOCTB) values (1, 7, 1)");
    Sql("insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, FPRCHAVELCTOCTB) values (1, 'A', 12, 1)");
    const struct {
        int origem;
        std::pair<const char *, const char *> documento[2];
        // The payable needs one parameter but the array holds two, so the same pair is given
        // twice; setting it again changes nothing.
        bool servico;
    } casos[] = {{kOrigemNotaServico, {{"pSerieNS", "A"}, {"pNumeroNS", "12"}}, true},
                 {kOrigemContaPagar, {{"pCodigoCabecalho", "7"}, {"pCodigoCabecalho", "7"}}, false}};
    for (const auto &c : casos) {
        std::unique_ptr<TnDMPowerParamGrid> ctb = Previa(c.origem, {c.documento[0], c.documento[1]});
        ASSERT_NE(ctb, nullptr);
        ASSERT_EQ(ctb->nClientDataSet().RecordCount(), 1) << c.origem;
        // Left empty until the callback fills them, so a window that never opened fails the
        // comparison instead of passing as "not visible".
        std::optional<bool> visivel, visivelBrowse, visivelRegistro;
        const TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
            auto &dm = dynamic_cast<TnDMClientDataSet &>(obj);
            if (!dm.Form())
                dm.ConstruirForm();
            visivel = dm.Campo(S("CODIGOSERVICOESCRIT"))->Visible();
            // Consulta's browse, and the record grid opened from it, show the same column.
            std::unique_ptr<QWidget> consulta(nAbrirCadCons(dm, nullptr));
            auto *browse = qobject_cast<TnFrmGrid *>(consulta.get());
            if (!browse)
                return true;
            visivelBrowse = browse->DM()->Campo(S("CODIGOSERVICOESCRIT"))->Visible();
            // Declared after the browse and therefore destroyed before it, since it was opened
            // from the browse's module.
            std::unique_ptr<QWidget> registro(nAbrirCadCons(*browse->DM(), nullptr));
            if (auto *grade = qobject_cast<TnFrmGrid *>(registro.get()))
                visivelRegistro = grade->DM()->Campo(S("CODIGOSERVICOESCRIT"))->Visible();
            return true;
        });
        EXPECT_TRUE(QMetaObject::invokeMethod(ctb.get(), "AbrirGerencial"));
        // Put back in each round, because the callback refers to variables that live for this
        // round only.
        nSetExibirModal(antes);
        EXPECT_EQ(visivel, std::optional<bool>(c.servico)) << c.origem;
        EXPECT_EQ(visivelBrowse, std::optional<bool>(c.servico)) << c.origem;
        EXPECT_EQ(visivelRegistro, std::optional<bool>(c.servico)) << c.origem;
    }
}

} // namespace
