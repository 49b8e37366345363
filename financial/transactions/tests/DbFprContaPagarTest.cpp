// Payables on a database: a header saved with its instalments in one write, the refusals that write nothing,
// the duplicate-document question, hand changes of an instalment and what they do to the header, and deletion.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace
{

// Fixture for tests that post payables through data modules, or run the processes around them,
// then check the stored rows with direct SQL, so a dataset that merely looks right cannot pass.
// Novo supplies the payable as a starting point and each test changes only the fields it is about;
// Parcelas and Cabecalho turn stored rows into short strings to compare. Questions raised during a
// save are answered from a script that has to be filled before the call that asks them.
class DbFprContaPagarTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so
        // without this check the accounts and the supplier would be prepared on a database that
        // may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Account 4 exists to be refused: a payable on it fails with TipoContaSintetica, whereas
        // 99, which is left out here, fails as not found. Person 5 is the supplier typed in the
        // window test and filtered by in the query test.
        Preparar({.Contas = {{4, "4", 1}, kDespesa, kCaixa}, .Configurados = {}, .Pessoas = {{5, "Fornecedor Cinco"}}});
    }
    // A header not posted: 100.00 in three monthly instalments from 31/01/2026.
    static void Novo(TnDMClientDataSet &dm, const char *serie = nullptr, bool anexar = true)
    {
        // Pass anexar as false when a form's Incluir has already put the dataset into insert
        // state, so that the values go into that row. A null serie leaves SERIENF untouched, which
        // matters because an equal series is enough to raise the duplicate question.
        NovoTitulo(dm, nFprLadoPagar(), 21, anexar);
        if (serie)
            dm.Campo(S("SERIENF"))->SetAsString(S(serie));
    }
    // One string per instalment: number, due date, value, balance, situation, account. "1
    // 2026-01-31 33.33 13.33 2 21" is instalment 1 with 20.00 already paid. The situation reads 1
    // with nothing paid, 2 when partly paid and 3 when the balance is 0.00.
    static QStringList Parcelas(int cab) { return ParcelasTitulo(nFprLadoPagar(), cab, "CODIGOCONTA"); }
    // Gives instalment count, total and situation of a header of office 1, as in "3 100.00 2".
    // These are the stored header fields, not sums made here, so a header that fell out of step
    // with its instalments shows up.
    static QString Cabecalho(int cab)
    {
        auto ds = Nutildb::AbrirSQL(S("select PARCELASCAB, VALORPAGCAB, SITUACAOPAG from FPRCONTAPAGARCAB where "
                                      "CODIGOESCRIT = 1 and CODIGOPAGARCAB = ?"),
                                    {cab});
        return S("%1 %2 %3")
            .arg(ds->Fields(0)->AsInteger())
            .arg(ds->Fields(1)->AsDecimal().ToString(2))
            .arg(ds->Fields(2)->AsInteger());
    }
    // Writes a payment straight into the tables, without the transaction model: no FPRACERTO or
    // FPRCAIXA row comes of it and the header keeps its old situation. The instalment is set to 2
    // whatever the amount, so valor has to stay below the balance. The payment's code repeats the
    // instalment's, so call it once per instalment.
    static void Pagamento(int cab, int pagar, const char *valor)
    {
        Sql("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
            "DATALANCAMENTOBAIXA, VALORBAIXA) values (1, ?, ?, ?, ?, ?)",
            {cab, pagar, pagar, QDate(2026, 2, 1), S(valor)});
        Sql("update FPRCONTAPAGAR set SALDOPAG = SALDOPAG - ?, SITUACAOPAG = 2 where CODIGOESCRIT = 1 and "
            "CODIGOPAGAR = ?",
            {S(valor), pagar});
    }
};

TEST_F(DbFprContaPagarTest, AHeaderIsSavedWithItsInstalmentsInOneWrite)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    Novo(*dm);
    dm->nClientDataSet()->Post();
    const int cab = dm->Campo(S("CODIGOPAGARCAB"))->AsInteger();
    EXPECT_EQ(cab, 1);
    // 100.00 over three gives 33.33 twice and the last instalment takes the remaining cent, 33.34,
    // so the sum stays exact. The first due date is the last day of its month, and the next ones
    // fall on the last day too: 28/02, then 31/03 instead of staying on the 28th.
    EXPECT_EQ(Parcelas(cab), (QStringList{S("1 2026-01-31 33.33 33.33 1 21"), S("2 2026-02-28 33.33 33.33 1 21"),
                                          S("3 2026-03-31 33.34 33.34 1 21")}));
    EXPECT_EQ(Cabecalho(cab), S("3 100.00 1"));
    EXPECT_EQ(Valor("FPRCONTAPAGARCAB", "ORIGEMPAG").toInt(), 1);
    EXPECT_EQ(Valor("FPRCONTAPAGAR", "DOCUMENTOPAG", "PARCELAPAG = 1").toString(), QString());

    // Instalment codes run on within the office across payables; the document reference joins its parts.
    Novo(*dm);
    dm->Campo(S("ESPECIENF"))->SetAsString(S("NF"));
    dm->Campo(S("NUMERONF"))->SetAsInteger(77);
    dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(1);
    // With TIPOVENCTOCAB 1 the due dates advance by this number of days, not by months: 10/03 plus
    // 30 days is 09/04.
    dm->Campo(S("DIASVENCTOCAB"))->SetAsInteger(30);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(2);
    dm->Campo(S("DATAVENCTOPAGCAB"))->SetAsDate(QDate(2026, 3, 10));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Parcelas(2), (QStringList{S("1 2026-03-10 50.00 50.00 1 21"), S("2 2026-04-09 50.00 50.00 1 21")}));
    // The first payable took codes 1 to 3, so these two instalments are 4 and 5, while their
    // PARCELAPAG starts again at 1.
    EXPECT_EQ(Valor("FPRCONTAPAGAR", "max(CODIGOPAGAR)").toInt(), 5);
    EXPECT_EQ(Valor("FPRCONTAPAGAR", "DOCUMENTOPAG", "CODIGOPAGARCAB = 2 and PARCELAPAG = 1").toString(), S("NF/77"));
}

TEST_F(DbFprContaPagarTest, ACashPayableIsPaidFromTheChosenAccountInItsOwnWrite)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    // A cash payable carries no first due date, so the emission date, 10/01/2026, stands in for
    // it. The three instalments that Novo asks for are not kept either: a single one of 100.00 is
    // stored and the header's count becomes 1.
    const auto aVista = [&] {
        Novo(*dm);
        dm->Campo(S("TIPOVENCTOCAB"))->SetAsInteger(2);
        dm->Campo(S("DATAVENCTOPAGCAB"))->Clear();
    };
    // No account chosen: the payable and its one instalment, due on the emission date, stay open.
    aVista();
    // Both answers are queued before Post because the questions come up inside it: first the list
    // of accounts, here cancelled, then the warning that no payment will be made. Cancelling the
    // list does not stop the payable from being saved.
    Dialogs().ResponderLista(TnScriptedDialogs::Cancelar);
    Dialogs().Responder(S("OK"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Parcelas(1), QStringList{S("1 2026-01-10 100.00 100.00 1 21")});
    EXPECT_EQ(Contar("FPRACERTO"), 0);
    // Fatal on purpose, since the next check reads the second call by index.
    ASSERT_EQ(Dialogs().Chamadas().size(), 2);
    EXPECT_EQ(Dialogs().Chamadas().at(1).texto, S("Parâmetro \"Conta\" requerido. Sem esta informação o respectivo "
                                                  "pagamento não será efetivado."));

    // The cash account chosen: a payment transaction settles the instalment in the same write.
    aVista();
    Dialogs().ResponderLista(0); // the only cash account
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Parcelas(2), QStringList{S("1 2026-01-10 100.00 0.00 3 21")});
    EXPECT_EQ(Cabecalho(2), S("1 100.00 3"));
    EXPECT_EQ(Contar("FPRACERTO", "FINALIDADEACERTO = 2"), 1);
    EXPECT_EQ(Valor("FPRCONTAPAGARBAIXA", "VALORBAIXA").toString(), S("100.00"));
    // The two cash book rows balance each other: -1 on account 10, which the money leaves, and 1
    // on account 21, which receives it.
    EXPECT_EQ(Valor("FPRCAIXA", "TIPOMOVCAIXA", "CODIGOCONTA = 10").toInt(), -1);
    EXPECT_EQ(Contar("FPRCAIXA", "CODIGOCONTA = 21 and TIPOMOVCAIXA = 1"), 1);

    // Deleting the payment gives the balance back; then the payable may go.
    TTransacao t;
    // Office and code are all Deletar is given. The code can be read without a condition because
    // the first payable produced no transaction, so FPRACERTO holds a single row.
    t.CodigoEscrit = 1;
    t.CodigoTransacao = Valor("FPRACERTO", "CODIGOACERTO").toInt();
    ASSERT_TRUE(t.Deletar()) << t.TextoMensagens().toStdString();
    EXPECT_EQ(Parcelas(2), QStringList{S("1 2026-01-10 100.00 100.00 1 21")});
    EXPECT_EQ(Cabecalho(2), S("1 100.00 1"));
    EXPECT_EQ(Contar("FPRCONTAPAGARBAIXA"), 0);
}

// The transaction model pays a payable instalment up to its balance, and an edit counts back what it paid.
TEST_F(DbFprContaPagarTest, APaymentIsLimitedToWhatIsLeftOfTheInstalment)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    Novo(*dm);
    dm->nClientDataSet()->Post(); // 33.33, 33.33, 33.34
    TTransacao t;
    // One transaction object serves every call, so Clear comes first; otherwise the rows of a
    // refused attempt would still be there in the next. The expense account is the origin and
    // carries the reference to instalment 1 of payable 1, the cash account is the destination, and
    // both sides get the same value.
    const auto pagar = [&](const char *valor) {
        t.Clear();
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 2;
        t.DataTransacao = QDate(2026, 2, 1);
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 21);
        o.Titulo.FCodigoPagarCab = 1;
        o.Titulo.FCodigoPagar = 1;
        o.Titulo.FCodigoTitulo = S("1");
        t.SetValorConta(o, Decimal::Parse(S(valor)));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 10);
        t.SetValorConta(d, Decimal::Parse(S(valor)));
        return t.Salvar();
    };
    // One cent above the balance of 33.33 is enough to be refused. The text is compared as a
    // whole, so the balance quoted in it is checked as well.
    EXPECT_FALSE(pagar("33.34"));
    EXPECT_EQ(t.TextoMensagens(), TFprMensagens::ValorMaiorQueSaldo(1, Decimal::Parse(S("33.33"))));
    ASSERT_TRUE(pagar("20.00")) << t.TextoMensagens().toStdString();
    EXPECT_EQ(Parcelas(1).first(), S("1 2026-01-31 33.33 13.33 2 21"));
    EXPECT_EQ(Cabecalho(1), S("3 100.00 2"));
    // The same transaction raised to the whole instalment: what it paid counts back first.
    t.SetValorConta(*t.Origem.front(), Decimal::Parse(S("33.33")));
    t.SetValorConta(*t.Destino.front(), Decimal::Parse(S("33.33")));
    // Only 13.33 is left on the instalment, so 33.33 would be refused if the earlier 20.00 of this
    // same transaction were not added back: 13.33 + 20.00 = 33.33. The single FPRCONTAPAGARBAIXA
    // row afterwards shows that the payment was replaced, not joined by a second one.
    ASSERT_TRUE(t.Salvar()) << t.TextoMensagens().toStdString();
    EXPECT_EQ(Parcelas(1).first(), S("1 2026-01-31 33.33 0.00 3 21"));
    EXPECT_EQ(Contar("FPRCONTAPAGARBAIXA"), 1);
}

TEST_F(DbFprContaPagarTest, RefusalsNameTheirFieldAndWriteNothing)
{
    // Each case spoils one thing in an otherwise valid header. The field named is the one the
    // refusal must point at, which need not be the one changed: choosing TIPOVENCTOCAB 1 is
    // refused at DIASVENCTOCAB, because that type needs a number of days and Novo gives none. The
    // last case is one day before the emission date of 10/01/2026.
    struct Caso {
        const char *campo;
        std::function<void(TnDMClientDataSet &)> mudar;
        QString mensagem;
    } casos[] = {
        {"PARCELASCAB", [](TnDMClientDataSet &dm) { dm.Campo(S("PARCELASCAB"))->SetAsInteger(0); },
         TFprMensagens::NumeroDeParcelasMaiorQueZero()},
        {"DIASVENCTOCAB", [](TnDMClientDataSet &dm) { dm.Campo(S("TIPOVENCTOCAB"))->SetAsInteger(1); },
         TFprMensagens::PrazoEntreParcelasMaiorQueZero()},
        {"VALORPAGCAB", [](TnDMClientDataSet &dm) { dm.Campo(S("VALORPAGCAB"))->SetAsDecimal(Decimal()); },
         TFprMensagens::ZeroNegativoTitulo()},
        {"CODIGOCONTA", [](TnDMClientDataSet &dm) { dm.Campo(S("CODIGOCONTA"))->SetAsInteger(4); },
         TFprMensagens::TipoContaSintetica()},
        {"CODIGOCONTA", [](TnDMClientDataSet &dm) { dm.Campo(S("CODIGOCONTA"))->SetAsInteger(99); },
         TFprMensagens::ContaNaoLocalizada()},
        {"DATAVENCTOPAGCAB",
         [](TnDMClientDataSet &dm) { dm.Campo(S("DATAVENCTOPAGCAB"))->SetAsDate(QDate(2026, 1, 9)); },
         S("O Data do Primeiro Vencimento das Parcelas não Pode ser Anterior a Data de Emissão")},
    };
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    for (const Caso &c : casos) {
        SCOPED_TRACE(qPrintable(c.mensagem));
        Novo(*dm);
        c.mudar(*dm);
        QString campo;
        EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo), c.mensagem);
        EXPECT_EQ(campo, S(c.campo));
        // A refused Post leaves the new row pending in the dataset. It is dropped here so that the
        // next case starts from a fresh header and not from one already spoilt.
        dm->nClientDataSet()->Cancel();
    }
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 0);
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 0);
}

TEST_F(DbFprContaPagarTest, ASecondDocumentOfTheSameSupplierAsksBeforeItIsSaved)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    // Without NF number, series or key nothing is a duplicate.
    Novo(*dm);
    dm->nClientDataSet()->Post();
    Novo(*dm);
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Dialogs().Chamadas().isEmpty());

    // The series alone, with the same supplier, makes the second header a duplicate. The first "A"
    // is saved without a question, which is why only two dialogs are counted at the end: the "Não"
    // and the "Sim".
    Novo(*dm, "A");
    dm->nClientDataSet()->Post();
    Novo(*dm, "A");
    Dialogs().Responder(S("Não"));
    // "Não" ends the Post without any message, hence the empty text. The row stays in insert state
    // with its values, so the Post after "Sim" saves this same header, and the count goes from 3
    // to 4.
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }), QString());
    EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert);
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 3);
    Dialogs().Responder(S("Sim"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 4);
    ASSERT_EQ(Dialogs().Chamadas().size(), 2);
    EXPECT_EQ(Dialogs().Chamadas().at(0).texto, S("Documento em duplicidade, deseja continuar?"));
}

TEST_F(DbFprContaPagarTest, InstalmentChangesKeepTheHeaderInStep)
{
    auto cab = Abrir("TnFprDMFPRContaPagarCab");
    Novo(*cab);
    cab->Campo(S("PARCELASCAB"))->SetAsInteger(2);
    cab->nClientDataSet()->Post();
    // Opened only after the header is posted, so that its instalments are there to be located.
    // From here on two modules hold data of the same payable, and each has to be refreshed after
    // the other, or plain SQL, changes the tables.
    auto parc = Abrir("TnFprDMFPRCONTAPAGAR");
    ASSERT_TRUE(parc->nClientDataSet()->Locate(S("CODIGOPAGAR"), 1));

    // An open instalment raised from 50.00 to 150.00: its balance and the header's total follow.
    parc->nClientDataSet()->Edit();
    parc->Campo(S("VALORPAG"))->SetAsDecimal(Decimal::Parse(S("150.00")));
    parc->nClientDataSet()->Post();
    EXPECT_EQ(Parcelas(1).first(), S("1 2026-01-31 150.00 150.00 1 21"));
    EXPECT_EQ(Cabecalho(1), S("2 200.00 1"));

    // With a payment the value is refused; the due date may still move.
    Pagamento(1, 2, "20.00");
    // Pagamento wrote behind this module's back. Without the refresh the located row would still
    // be the one without a payment.
    parc->Refresh();
    ASSERT_TRUE(parc->nClientDataSet()->Locate(S("CODIGOPAGAR"), 2));
    parc->nClientDataSet()->Edit();
    parc->Campo(S("VALORPAG"))->SetAsDecimal(Decimal::Parse(S("60.00")));
    QString campo;
    EXPECT_EQ(Falha([&] { parc->nClientDataSet()->Post(); }, &campo), TFprMensagens::NaoPodeTrocarValor());
    EXPECT_EQ(campo, S("VALORPAG"));
    parc->nClientDataSet()->Cancel();

    // A paid instalment is not deleted, and nothing is said; deleting the open one leaves the header with the other.
    EXPECT_EQ(Falha([&] { parc->nClientDataSet()->Delete(); }), QString());
    // The refusal gives no text, so the row count is the real proof that the paid instalment is
    // still there.
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 2);
    ASSERT_TRUE(parc->nClientDataSet()->Locate(S("CODIGOPAGAR"), 1));
    parc->nClientDataSet()->Delete();
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 1);
    // The header is worked out again from what remains: one instalment of 50.00, partly paid. Its
    // situation becomes 2 only now, as Pagamento had left the header alone.
    EXPECT_EQ(Cabecalho(1), S("1 50.00 2"));

    // A header whose instalments have payments cannot be deleted; the account still moves the instalments.
    cab->Refresh();
    cab->nClientDataSet()->First();
    EXPECT_EQ(Falha([&] { cab->nClientDataSet()->Delete(); }), TFprMensagens::TitulosComPagamento());
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 1);
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 1);
    // Drops the refused deletion from the dataset, so that it is not still pending when the header
    // is edited below.
    cab->nClientDataSet()->CancelUpdates();
    // The account has to exist before the header is posted, since an unknown one is refused. The
    // remaining instalment has a payment and its value is locked, yet it still follows the header
    // to account 22.
    Conta(22, "4.2", 2, 0, "Outra despesa");
    cab->Refresh();
    cab->nClientDataSet()->Edit();
    cab->Campo(S("CODIGOCONTA"))->SetAsInteger(22);
    cab->nClientDataSet()->Post();
    EXPECT_EQ(Valor("FPRCONTAPAGAR", "CODIGOCONTA").toInt(), 22);
}

TEST_F(DbFprContaPagarTest, AHeaderWithoutPaymentsGoesWithItsInstalments)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    Novo(*dm);
    dm->nClientDataSet()->Post();
    ASSERT_EQ(Contar("FPRCONTAPAGAR"), 3); // the header's three instalments
    // Only the header's dataset is touched: the same Delete has to remove the three instalments
    // from the database, with no separate call to apply it.
    dm->nClientDataSet()->Delete();
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 0);
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 0);
}

// A clerk types a payable in its window: saving it shows its instalments on the first page.
TEST_F(DbFprContaPagarTest, APayableTypedInItsWindowShowsItsInstalments)
{
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMFPRContaPagarCab"));
    ASSERT_TRUE(dm);
    // The form works on the module, so it is declared after it and is therefore destroyed first.
    // If the window is of another class the cast gives null and the check below ends the test.
    std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(dm.get(), nullptr)));
    ASSERT_TRUE(frm);
    frm->resize(1024, 768);
    frm->show();
    ASSERT_TRUE(frm->Incluir());
    // Fills an editor as a person would. In Qt, setText does not emit textEdited and
    // setCurrentIndex does not emit activated, so both are emitted by hand; otherwise an editor
    // listening for user input would not notice the change. Lists are searched by stored key, not
    // by caption. A failed assertion leaves only this lambda, and the test goes on with the next
    // field.
    const auto digitar = [&](const char *campo, const char *texto) {
        TnEditorCampo *ed = frm->Editor(S(campo));
        ASSERT_TRUE(ed) << campo;
        if (auto *c = qobject_cast<QComboBox *>(ed->Editor())) {
            c->setCurrentIndex(c->findData(S(texto)));
            emit c->activated(c->currentIndex());
        } else if (auto *l = qobject_cast<QLineEdit *>(ed->Editor())) {
            l->setText(S(texto));
            emit l->textEdited(S(texto));
        } else
            FAIL() << campo << " is no line or list editor";
    };
    digitar("CODIGOESCRIT", "1");
    digitar("CODIGOPESSOAFIN", "5");
    digitar("DATALANCAMENTOPAGCAB", "05/03/2026");
    digitar("CODIGOCONTA", "21");
    digitar("TIPOVENCTOCAB", "1");
    digitar("DIASVENCTOCAB", "15");
    digitar("PARCELASCAB", "4");
    digitar("DATAVENCTOPAGCAB", "10/03/2026");
    // Typed in Brazilian format, with a dot for thousands and a comma for cents; it must reach the
    // table as 1000.01.
    digitar("VALORPAGCAB", "1.000,01");
    ASSERT_TRUE(frm->Gravar());
    EXPECT_EQ(Cabecalho(1), S("4 1000.01 1"));
    ASSERT_FALSE(dm->Form()->Detalhes().isEmpty());
    TnFrmGrid *parcelas = frm->Detalhe(0);
    ASSERT_TRUE(parcelas);
    EXPECT_EQ(parcelas->Modelo()->rowCount(), 4);
    // The fourth due date is 45 days after 10/03, that is 24/04, and the last instalment takes the
    // odd cent: three times 250.00, then 250.01.
    EXPECT_EQ(Parcelas(1).last(), S("4 2026-04-24 250.01 250.01 1 21"));
    // The grid was built before the header had instalments: its columns follow the rows that came.
    QApplication::processEvents();
    EXPECT_EQ(KalvoTeste::CelulasCortadas(parcelas->Tabela()), QStringList());
    // A width the clerk set stays when the rows are read again.
    const int coluna = parcelas->Modelo()->ColunaDoCampo(S("VALORPAG"));
    ASSERT_GE(coluna, 0);
    parcelas->Tabela()->horizontalHeader()->resizeSection(coluna, 231);
    // Three ways of reading the rows again are run in turn, since a column fit triggered by one of
    // them would undo the clerk's width.
    frm->Atualizar();
    parcelas->AtualizarMestre();
    parcelas->Recarregar();
    QApplication::processEvents();
    EXPECT_EQ(parcelas->Tabela()->columnWidth(coluna), 231);
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/conta_pagar.png"));
}

// "Gerar Parcelamento" (F6) opens the instalment editor at 500x500: the clerk types the first instalment's value in
// its grid, closes it with Esc, and the payable is saved with the instalments as edited.
TEST_F(DbFprContaPagarTest, TheInstalmentsAreAdjustedInTheirEditorBeforeTheSave)
{
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMFPRContaPagarCab"));
    ASSERT_TRUE(dm);
    std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(dm.get(), nullptr)));
    ASSERT_TRUE(frm);
    KalvoTeste::Mostrar(*frm);
    ASSERT_TRUE(frm->Incluir());
    // Incluir has already opened the new row, hence no second append.
    Novo(*dm, nullptr, false);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(4);
    dm->Campo(S("VALORPAGCAB"))->SetAsDecimal(Decimal::Parse(S("1000.01")));

    QStringList visto;
    int vezes = 0;
    // Stands in for the modal display and works the real window from inside the call. It captures
    // locals of this test by reference, so the previous handler must be put back before they go
    // out of scope.
    const TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        ++vezes;
        auto *editor = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_TRUE(editor) << obj.ClassName().toStdString();
        if (!editor)
            return false;
        TnFrmPowerParam janela(*editor, frm.get());
        janela.resize(largura, altura);
        janela.show();
        QApplication::setActiveWindow(&janela);
        TnGradeProcesso *grade = janela.Grade(S("grdParcelas"));
        EXPECT_TRUE(grade);
        if (!grade)
            return false;
        QTableView *t = grade->Tabela();
        EXPECT_EQ(t->model()->rowCount(), 4);
        const int valor = grade->Modelo()->ColunaDoCampo(S("VALORTOTAL"));
        // The typed value is kept and the rest is spread over the other rows: 1000.01 - 100.00 =
        // 900.01, giving 300.00, 300.00 and 300.01. The payable's total does not change.
        KalvoTeste::DigitarCelula(t, 0, valor, S("100,00"));
        QApplication::processEvents();
        // Typing goes on one row down, in the same column.
        EXPECT_EQ(t->currentIndex().row(), 1);
        EXPECT_EQ(t->currentIndex().column(), valor);
        for (int r = 0; r < t->model()->rowCount(); ++r)
            visto << t->model()->index(r, valor).data().toString();
        EXPECT_EQ(KalvoTeste::CelulasCortadas(t), QStringList());
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            janela.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/detalhamento_titulo.png"));
        QTest::keyClick(t, Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible());
        // The result tells the caller whether the instalments were accepted. Esc counts as
        // acceptance here, and the payable is saved on the strength of it.
        return janela.result() == QDialog::Accepted;
    });
    QTest::keyClick(frm.get(), Qt::Key_F6);
    nSetExibirModal(antes);
    // Without this count a dead shortcut would go unnoticed by the checks in the handler, which
    // would simply not run.
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(visto, QStringList({S("100,00"), S("300,00"), S("300,00"), S("300,01")}));
    // Neither Post nor Gravar is called in this test: browse state shows that F6 itself went on to
    // save once the editor was accepted.
    EXPECT_EQ(dm->nClientDataSet()->State(), dsBrowse) << frm->TextoStatus().toStdString();
    EXPECT_EQ(Parcelas(1), QStringList({S("1 2026-01-31 100.00 100.00 1 21"), S("2 2026-02-28 300.00 300.00 1 21"),
                                        S("3 2026-03-31 300.00 300.00 1 21"), S("4 2026-04-30 300.01 300.01 1 21")}));
}

// The editor cancelled: nothing is written and the payable stays as typed, to be saved or planned again.
TEST_F(DbFprContaPagarTest, ACancelledInstalmentEditorWritesNothing)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    ASSERT_TRUE(dm);
    Novo(*dm);
    const TnExibirModal antes = nSetExibirModal([&](TnComponent &obj, int, int) {
        auto *editor = qobject_cast<TnDMPowerParam *>(&obj);
        if (!editor)
            return false;
        // No window is built in this handler, so the editor is configured by hand before its rows
        // are used.
        editor->Configurar();
        Dialogs().Responder(S("Cancelar"));
        TnClientDataSet &ds = static_cast<TnDMPowerParamGrid *>(editor)->nClientDataSet();
        ds.Edit();
        ds.FieldByName(S("VALORTOTAL"))->SetAsDecimal(Decimal());
        ds.Post();
        // With an instalment at zero the editor asks before it closes. The scripted "Cancelar"
        // lets it close, and the handler then returns false, which the caller takes as giving up
        // the plan.
        EXPECT_TRUE(editor->FormCloseQuery());
        return false;
    });
    // The direct connection runs the method within this call, so the handler above is still
    // installed when the editor opens. The value returned says only that the method was found and
    // invoked, not how it ended.
    EXPECT_TRUE(QMetaObject::invokeMethod(dm.get(), "GerarParcelamento", Qt::DirectConnection));
    nSetExibirModal(antes);
    EXPECT_EQ(Dialogs().Textos().last(), S("Não pode existir título com valor zerado!"));
    EXPECT_EQ(dm->nClientDataSet()->State(), dsInsert);
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 0);
    EXPECT_EQ(Contar("FPRCONTAPAGAR"), 0);
}

// A monthly bill copied over a period: one payable per month, dates moved month by month, in one write.
TEST_F(DbFprContaPagarTest, AOneInstalmentPayableIsReplicatedMonthByMonth)
{
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    Novo(*dm);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(1);
    dm->Campo(S("VALORPAGCAB"))->SetAsDecimal(Decimal::Parse(S("150.00")));
    dm->Campo(S("DATALANCAMENTOPAGCAB"))->SetAsDate(QDate(2026, 1, 31));
    dm->nClientDataSet()->Post(); // emission and due date on 31/01/2026
    // Each call builds a new process, so nothing is carried over from a refused run. Refusals and
    // successes both come back as text: the message when the run did not conclude, its closing
    // line when it did.
    const auto replicar = [&](const QDate &inicial, const QDate &final_) {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TnFprDPReplicarContaPagar"));
        p->Param(S("pCodigoEscrit")).SetAsInteger(1);
        p->Param(S("pCodigoPagarCab")).SetAsInteger(1);
        p->Param(S("pCODIGOPAGAR")).SetAsInteger(1);
        p->Param(S("pDataEmissaoContaPagar")).SetAsDate(QDate(2026, 1, 31));
        p->Param(S("pDataVencimentoContaPagar")).SetAsDate(QDate(2026, 1, 31));
        p->Param(S("pPeriodoInicial")).SetAsDate(inicial);
        p->Param(S("pPeriodoFinal")).SetAsDate(final_);
        // As the payable's window runs it: a refusal gives its message, a run its last line.
        const TnResultadoExecucao r = nExecutarProcesso(*p, {.Interativo = false});
        return r.Status == TnStatusExecucao::Concluido ? r.Conclusao : r.Mensagem;
    };
    // Refused before anything is written.
    EXPECT_EQ(replicar(QDate(2026, 5, 1), QDate(2026, 4, 1)),
              S("O período final não pode ser anterior ao período inicial!"));
    // February 2026 to February 2027 counts both ends, which makes 13 months, one over the limit.
    EXPECT_EQ(replicar(QDate(2026, 2, 1), QDate(2027, 2, 1)), S("O número máximo de períodos para replicação é 12"));
    EXPECT_EQ(replicar(QDate(2026, 1, 1), QDate(2026, 3, 1)),
              S("O período inicial deve ser posterior à data de emissão da conta replicada (31/01/2026)"));
    EXPECT_EQ(Contar("FPRCONTAPAGARCAB"), 1);

    EXPECT_EQ(replicar(QDate(2026, 2, 1), QDate(2026, 4, 1)), S("Concluído: 3 gravados."));
    QStringList datas;
    auto ds =
        Nutildb::AbrirSQL(S("select C.CODIGOPAGARCAB, C.DATALANCAMENTOPAGCAB, P.DATAVENCIMENTOPAG, P.VALORPAG, "
                            "P.SALDOPAG, P.SITUACAOPAG, P.CODIGOPAGAR from FPRCONTAPAGARCAB C join FPRCONTAPAGAR P "
                            "on P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB = C.CODIGOPAGARCAB where "
                            "C.CODIGOPAGARCAB > 1 order by C.CODIGOPAGARCAB"));
    for (ds->First(); !ds->Eof(); ds->Next())
        datas << S("%1 %2 %3 %4 %5 %6 %7")
                     .arg(ds->Fields(0)->AsInteger())
                     .arg(ds->Fields(1)->AsDate().toString(Qt::ISODate), ds->Fields(2)->AsDate().toString(Qt::ISODate),
                          ds->Fields(3)->AsDecimal().ToString(2), ds->Fields(4)->AsDecimal().ToString(2))
                     .arg(ds->Fields(5)->AsInteger())
                     .arg(ds->Fields(6)->AsInteger());
    // The 31st becomes 28/02, and the later copies stay on the 28th. This differs from the
    // instalments of one payable, which return to the last day of the month. Each copy has one
    // open instalment with its full balance.
    EXPECT_EQ(datas, (QStringList{S("2 2026-02-28 2026-02-28 150.00 150.00 1 2"),
                                  S("3 2026-03-28 2026-03-28 150.00 150.00 1 3"),
                                  S("4 2026-04-28 2026-04-28 150.00 150.00 1 4")}));
}

// The query of instalments due in a period: the first instalment of each payable, or every one.
TEST_F(DbFprContaPagarTest, TheQueryListsTheInstalmentsDueInThePeriod)
{
    Pessoa(6, "Fornecedor Seis");
    auto dm = Abrir("TnFprDMFPRContaPagarCab");
    Novo(*dm); // 31/01, 28/02, 31/03
    dm->nClientDataSet()->Post();
    Novo(*dm);
    dm->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(6);
    dm->Campo(S("DATAVENCTOPAGCAB"))->SetAsDate(QDate(2026, 2, 28)); // a month's last day: 28/02, 31/03, 30/04
    dm->nClientDataSet()->Post();
    // The value "1" lists a payable only through its first instalment, "2" through every one; an
    // empty supplier means no filter. Each call runs a new process and reads the rows in the order
    // it left them, so the sorting by due date is tested too.
    const auto consultar = [&](const char *demonstrar, const char *fornecedor) {
        auto p = CriarDMNovoAs<TnDMPowerParamGrid>(S("TnFprDPConsultaContaPagar"));
        p->Param(S("pDataInicial")).SetAsDate(QDate(2026, 2, 1));
        p->Param(S("pDataFinal")).SetAsDate(QDate(2026, 3, 31));
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->Param(S("pFornecedor")).SetAsString(S(fornecedor));
        p->Param(S("pDemonstrar")).SetAsString(S(demonstrar));
        p->ExecutarExterno();
        QStringList out;
        TnClientDataSet &ds = p->nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << S("%1 %2 %3 %4")
                       .arg(ds.FieldByName(S("CodigoPagarCab"))->AsInteger())
                       .arg(ds.FieldByName(S("DescrParc"))->AsString(),
                            ds.FieldByName(S("DataVctoParc"))->AsDate().toString(Qt::ISODate),
                            ds.FieldByName(S("NomeFornec"))->AsString());
        return out;
    };
    // The first payable's first instalment fell due before the period: only with "Todas".
    EXPECT_EQ(consultar("1", ""), QStringList{S("2 1/3 2026-02-28 Fornecedor Seis")});
    // An instalment due on the final date is listed.
    EXPECT_EQ(consultar("2", ""),
              (QStringList{S("1 2/3 2026-02-28 Fornecedor Cinco"), S("2 1/3 2026-02-28 Fornecedor Seis"),
                           S("1 3/3 2026-03-31 Fornecedor Cinco"), S("2 2/3 2026-03-31 Fornecedor Seis")}));
    // The same period and mode as before, so what disappears is due to the supplier filter alone.
    EXPECT_EQ(consultar("2", "5"),
              (QStringList{S("1 2/3 2026-02-28 Fornecedor Cinco"), S("1 3/3 2026-03-31 Fornecedor Cinco")}));
}

} // namespace
