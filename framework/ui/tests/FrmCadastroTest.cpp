// Record form over a test entity: typing and saving, refusals that focus their field, combos, lookups, detail pages.
#include "framework/ui/FrmCadastro.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmMenu.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// The client table. `NOME` is required, which the form marks with an asterisk and checks on
// saving; `VALOR` has two decimal places, so 1.234,5 typed comes back as 1.234,50; `DIAS` is text
// holding a list of checked values.
TnTableDeclarer gCliente([] {
    return TnTableDef(QStringLiteral("TESTEFORMCLI"))
        .Integer(QStringLiteral("CODIGO"), true)
        .String(QStringLiteral("NOME"), 40, true)
        .Numeric(QStringLiteral("VALOR"), 18, 2)
        .Date(QStringLiteral("DATACAD"))
        .String(QStringLiteral("TIPO"), 1)
        .Integer(QStringLiteral("CODIGOGRUPO"))
        .String(QStringLiteral("DIAS"), 20)
        .Memo(QStringLiteral("OBS"))
        .Key({QStringLiteral("CODIGO")});
});

TnTableDeclarer gGrupo([] {
    return TnTableDef(QStringLiteral("TESTEFORMGRUPO"))
        .Integer(QStringLiteral("CODIGO"), true)
        .String(QStringLiteral("NOME"), 40)
        .Key({QStringLiteral("CODIGO")});
});

// An item is keyed by its client's `CODIGO` plus its own `ITEM`, so two clients may both have an
// item 1. `CODIGO` is also the field the detail page is linked by.
TnTableDeclarer gItem([] {
    return TnTableDef(QStringLiteral("TESTEFORMITEM"))
        .Integer(QStringLiteral("CODIGO"), true)
        .Integer(QStringLiteral("ITEM"), true)
        .String(QStringLiteral("DESCRICAO"), 40)
        .Integer(QStringLiteral("CODIGOGRUPO"))
        .Key({QStringLiteral("CODIGO"), QStringLiteral("ITEM")});
});

// When set, the group lookup offers only codes up to this one.
int gGrupoMaximo = 0;

// The client record class behind the form under test. Between them its overrides and its resource
// supply what the tests exercise: a filtered lookup, a handler run on leaving a field, a
// validation, a detail page, a button, a header row and a status panel.
class TTesteDMFormCli : public TnDM<TTesteDMFormCli>
{
    Q_OBJECT
  public:
    void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) override
    {
        // With the limit at 0, or for another field, the condition is left as it came and the
        // lookup offers every group. The value goes through `params` to match the "?" in the
        // condition.
        if (gGrupoMaximo > 0 && campo == QLatin1String("CODIGOGRUPO")) {
            condicao = QStringLiteral("CODIGO <= ?");
            params << gGrupoMaximo;
        }
    }
    // Leaving the group fills an empty note from it, as a class copies a client's defaults.
    Q_INVOKABLE void nClientDataSetCODIGOGRUPODefIntExit()
    {
        // A note already written is kept: the text is filled in only while the field is null. The
        // method is found by its name, so that name must stay equal to the one given to `AoSair`
        // in `Recurso`, and `Q_INVOKABLE` must stay.
        if (Campo(QStringLiteral("OBS"))->IsNull())
            Campo(QStringLiteral("OBS"))
                ->SetAsString(QStringLiteral("Grupo ") + Campo(QStringLiteral("CODIGOGRUPO"))->AsString());
    }
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = QStringLiteral("TESTEFORMCLI");
        r.Caption = QStringLiteral("Clientes de Teste");
        // Names the browse paired with this form, without the leading T of the registered class;
        // `AlternarCadCons` follows it to `TTesteDCFormCli`.
        r.CadCons = QStringLiteral("TesteDCFormCli");
        r.Campo(QStringLiteral("CODIGO")).Label(QStringLiteral("Código"));
        r.Campo(QStringLiteral("NOME")).Label(QStringLiteral("Nome"));
        r.Campo(QStringLiteral("VALOR")).Label(QStringLiteral("Valor")).Separador(QStringLiteral("Cobrança"));
        r.Campo(QStringLiteral("DATACAD")).Label(QStringLiteral("Cadastro"));
        // Each entry is "caption=value": the person sees "Pessoa Física" and the table stores "F".
        r.Campo(QStringLiteral("TIPO"))
            .Label(QStringLiteral("Tipo"))
            .Combo({QStringLiteral("Pessoa Física=F"), QStringLiteral("Pessoa Jurídica=J")});
        // The lookup names the browse to open, the field whose value is taken and the field shown
        // beside it: choosing group 2 stores 2 and displays "Varejo".
        r.Campo(QStringLiteral("CODIGOGRUPO"))
            .Label(QStringLiteral("Grupo"))
            .Lookup(QStringLiteral("TesteDCFormGrupo"), QStringLiteral("CODIGO"), QStringLiteral("NOME"))
            .AoSair(QStringLiteral("nClientDataSetCODIGOGRUPODefIntExit"));
        // The checked entries are stored as their values joined by semicolons, so "Segunda" and
        // "Quarta" checked give "2;4".
        r.Campo(QStringLiteral("DIAS")).Label(QStringLiteral("Dias")).Controle(ntcCheckListBox).Definicao.NomesValores =
            {QStringLiteral("Segunda=2"), QStringLiteral("Terça=3"), QStringLiteral("Quarta=4")};
        r.Campo(QStringLiteral("OBS")).Label(QStringLiteral("Observação"));
        return r;
    }
    // The inherited checks come first, so a missing required field is reported before a negative
    // value.
    void ValidarDado() override
    {
        TnDMClientDataSet::ValidarDado();
        // An empty value passes; zero does too, and -1 is refused. `EnField` carries the field's
        // name, which lets the form put the focus on the editor at fault.
        const TnField *v = Campo(QStringLiteral("VALOR"));
        if (!v->IsNull() && v->AsDecimal() < Decimal::Parse(u"0"))
            throw EnField(QStringLiteral("VALOR"), QStringLiteral("Valor negativo."));
    }
    void DepoisConfigurar(TnFormModel &form) override
    {
        TnDMClientDataSet::DepoisConfigurar(form);
        // Adds the "Itens" page, whose rows are those with the current client's `CODIGO`. The form
        // shows it as its detail 0.
        CriarDetalhe(QStringLiteral("TesteDMFormItem"), QStringLiteral("CODIGO"), QStringLiteral("Itens"));
        // What the class adds to its window.
        form.AdicionarBotao({.Nome = QStringLiteral("btnDobrar"),
                             .Caption = QStringLiteral("Dobrar"),
                             .Hint = QStringLiteral("Dobra o valor"),
                             .Atalho = QStringLiteral("F6"),
                             .OnClick = [this] {
                                 // Refuses a null value, as there is nothing to double, and does
                                 // so before `Edit`, so a refusal does not put a browsed record
                                 // into edit. With 10 stored the field becomes 20, not yet saved.
                                 TnField *v = Campo(QStringLiteral("VALOR"));
                                 if (v->IsNull())
                                     throw EnField(QStringLiteral("VALOR"), QStringLiteral("Sem valor."));
                                 nClientDataSet()->Edit();
                                 v->SetAsDecimal(v->AsDecimal() * Decimal(2));
                             }});
        // The text is given as a function rather than a string so it can be worked out again when
        // the record changes. With no record there is no name to show, and the row is blank.
        form.AdicionarCabecalho({QStringLiteral("lblCliente"), [this] {
                                     return nClientDataSet()->IsEmpty() ? QString()
                                                                        : QStringLiteral("Cliente: ") +
                                                                              Campo(QStringLiteral("NOME"))->AsString();
                                 }});
        form.AdicionarPainelStatus(
            {QStringLiteral("pnlTipo"), [this] { return Campo(QStringLiteral("TIPO"))->AsString(); }});
    }
};
// Registration lets the class be created from its name, as `Abrir` does with "TTesteDMFormCli".
KALVO_REGISTER_CLASS(TTesteDMFormCli);

// The browse over the same table. Its `CadCons` points back at the record class, which makes the
// pair work both ways, and `ntfConGrid` is what makes the factory build a `TnFrmGrid` for it.
class TTesteDCFormCli : public TnDM<TTesteDCFormCli>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = QStringLiteral("TESTEFORMCLI");
        r.Caption = QStringLiteral("Consulta Clientes de Teste");
        r.CadCons = QStringLiteral("TesteDMFormCli");
        r.TipoForm = ntfConGrid;
        r.nLogChanges = false;
        return r;
    }
};
KALVO_REGISTER_CLASS(TTesteDCFormCli);

// The browse that the group lookups of both the client and its items open. A choice is listed as
// key and name, such as "2 - Varejo".
class TTesteDCFormGrupo : public TnDM<TTesteDCFormGrupo>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = QStringLiteral("TESTEFORMGRUPO");
        r.Caption = QStringLiteral("Grupos");
        r.TipoForm = ntfConGrid;
        r.nLogChanges = false;
        r.Campo(QStringLiteral("CODIGO")).Label(QStringLiteral("Código"));
        r.Campo(QStringLiteral("NOME")).Label(QStringLiteral("Nome do grupo"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TTesteDCFormGrupo);

// The rows of the detail page. Its group field has a lookup of its own, opened from inside a grid
// cell.
class TTesteDMFormItem : public TnDM<TTesteDMFormItem>
{
  public:
    static TnRecursoDM Recurso()
    {
        TnRecursoDM r;
        r.Tabela = QStringLiteral("TESTEFORMITEM");
        r.Caption = QStringLiteral("Itens");
        r.TipoForm = ntfCadGrid;
        r.Campo(QStringLiteral("CODIGOGRUPO"))
            .Label(QStringLiteral("Grupo"))
            .Lookup(QStringLiteral("TesteDCFormGrupo"), QStringLiteral("CODIGO"), QStringLiteral("NOME"));
        return r;
    }
};
KALVO_REGISTER_CLASS(TTesteDMFormItem);

// Types into a line edit as a person would, replacing what it held. Editors of another kind fail
// the check, and the tests drive those directly.
void digitar(QWidget *editor, const QString &texto)
{
    auto *ed = qobject_cast<QLineEdit *>(editor);
    ASSERT_TRUE(ed) << "not a line edit";
    // `setText` does not send `textEdited`, the signal that marks a change by the person, so it is
    // sent by hand.
    ed->setText(texto);
    emit ed->textEdited(texto);
}

// Opens the client form over a fresh data module, with three groups ready for the lookups. Tests
// add the clients they need before calling `Abrir`, which shows the first of them.
class DbFrmCadastroTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        UsuarioAdministrador();
        // The order matters to the tests: `ResponderLista(1)` counts from 0 and so takes the
        // second group, code 2.
        for (const auto &[codigo, nome] : {std::pair{1, "Atacado"}, std::pair{2, "Varejo"}, std::pair{3, "Serviços"}})
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMGRUPO (CODIGO, NOME) values (?, ?)"),
                                       {codigo, QString::fromUtf8(nome)});
    }
    // The form as the menu would show it; the test keeps the object.
    TnFrmCadastro *Abrir()
    {
        // The form is built on a plain pointer to the module, so the fixture owns both and the
        // module has to outlive the form.
        FDm = CriarDMNovoAs<TnDMClientDataSet>(QStringLiteral("TTesteDMFormCli"));
        EXPECT_TRUE(FDm);
        // The cast gives null if the factory builds another kind of form. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        FFrm.reset(qobject_cast<TnFrmCadastro *>(nCriarFormulario(FDm.get(), nullptr)));
        EXPECT_TRUE(FFrm);
        return FFrm.get();
    }
    void TearDown() override
    {
        // The form goes first, as it works on the module, and the module goes before the database
        // support is taken down.
        FFrm.reset();
        FDm.reset();
        KalvoDbTest::TearDown();
    }
    std::unique_ptr<TnDMClientDataSet> FDm;
    // Declared after `FDm` so that it is also destroyed before it.
    std::unique_ptr<TnFrmCadastro> FFrm;
};

// Fills one editor of each kind, saves, and compares both the stored row and what the form shows
// afterwards.
TEST_F(DbFrmCadastroTest, ValuesTypedIntoTheEditorsArePostedToTheDatabase)
{
    TnFrmCadastro *frm = Abrir();
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Clientes de Teste"));
    EXPECT_EQ(frm->Rotulo(QStringLiteral("NOME"))->text(), QStringLiteral("Nome *")); // NOT NULL: required mark
    ASSERT_TRUE(frm->Incluir());
    digitar(frm->Editor(QStringLiteral("CODIGO"))->Editor(), QStringLiteral("5"));
    digitar(frm->Editor(QStringLiteral("NOME"))->Editor(), QStringLiteral("Ana Souza"));
    // The point separates thousands and the comma decimals: this is 1234.50.
    digitar(frm->Editor(QStringLiteral("VALOR"))->Editor(), QStringLiteral("1.234,5"));
    digitar(frm->Editor(QStringLiteral("DATACAD"))->Editor(), QStringLiteral("14032026"));
    auto *combo = qobject_cast<QComboBox *>(frm->Editor(QStringLiteral("TIPO"))->Editor());
    ASSERT_TRUE(combo);
    // Entry 0 is the blank one, so 2 is "Pessoa Jurídica", stored as "J". Qt sends `activated`
    // only for a person's choice, not for `setCurrentIndex`, hence the line that sends it.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    auto *dias = qobject_cast<QListWidget *>(frm->Editor(QStringLiteral("DIAS"))->Editor());
    ASSERT_TRUE(dias);
    // Items 0 and 2 are "Segunda=2" and "Quarta=4".
    dias->item(0)->setCheckState(Qt::Checked);
    dias->item(2)->setCheckState(Qt::Checked);
    qobject_cast<QPlainTextEdit *>(frm->Editor(QStringLiteral("OBS"))->Editor())->setPlainText(QStringLiteral("linha"));

    // The lookup opens the group browse; the person takes its second row.
    TnEditorCampo *grupo = frm->Editor(QStringLiteral("CODIGOGRUPO"));
    ASSERT_TRUE(grupo->Botao());
    // The answer is queued before the click, because the click runs the whole lookup, choice
    // included, before it returns.
    Dialogs().ResponderLista(1);
    grupo->Botao()->click();
    EXPECT_EQ(
        Dialogs().Chamadas().last().opcoes,
        (QStringList{QStringLiteral("1 - Atacado"), QStringLiteral("2 - Varejo"), QStringLiteral("3 - Serviços")}));
    EXPECT_EQ(qobject_cast<QLineEdit *>(grupo->Editor())->text(), QStringLiteral("2"));
    EXPECT_EQ(grupo->Resultado()->text(), QStringLiteral("Varejo"));

    frm->show();
    // The picture is written one directory above the test program, replacing the one from an
    // earlier run.
    const QString foto =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../FrmCadastro.png"));
    EXPECT_TRUE(frm->grab().save(foto));

    ASSERT_TRUE(frm->Gravar()) << Dialogs().Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FDm->nClientDataSet()->State(), dsBrowse);
    // Several field names in one call come back as a list in the order they were asked for, which
    // the indexes below rely on.
    const QVariantList linha =
        nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTEFORMCLI"),
                                       QStringLiteral("NOME, VALOR, DATACAD, TIPO, CODIGOGRUPO, DIAS, OBS"),
                                       QStringLiteral("CODIGO = ?"), {5})
            .toList();
    // ASSERT, since the reads by index that follow need all seven values.
    ASSERT_EQ(linha.size(), 7);
    EXPECT_EQ(linha[0].toString(), QStringLiteral("Ana Souza"));
    // Compared as decimals, not as text, so the way the database returns the number does not
    // matter.
    EXPECT_EQ(nValor::AsDecimal(linha[1], QString()), Decimal::Parse(u"1234.50"));
    EXPECT_EQ(nValor::AsDate(linha[2], QString()), QDate(2026, 3, 14));
    EXPECT_EQ(linha[3].toString(), QStringLiteral("J"));
    EXPECT_EQ(linha[4].toInt(), 2);
    EXPECT_EQ(linha[5].toString(), QStringLiteral("2;4"));
    EXPECT_EQ(linha[6].toString(), QStringLiteral("linha"));
    // Shown back as stored: the decimal at its scale, the key locked on a stored record.
    EXPECT_EQ(qobject_cast<QLineEdit *>(frm->Editor(QStringLiteral("VALOR"))->Editor())->text(),
              QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(frm->Editor(QStringLiteral("DATACAD"))->Editor())->text(),
              QStringLiteral("14/03/2026"));
    EXPECT_TRUE(qobject_cast<QLineEdit *>(frm->Editor(QStringLiteral("CODIGO"))->Editor())->isReadOnly());
}

// A form that goes while a field still holds what was typed into it: the typing goes with the form, the record keeps
// what it had (the field's editor is left only as the form is destroyed, when nothing of the form may run).
TEST_F(DbFrmCadastroTest, AFormDestroyedWhileAFieldIsTypedLeavesTheRecordAsItWas)
{
    TnFrmCadastro *frm = Abrir();
    frm->show();
    // Keyboard focus exists only in an active window; without this `setFocus` would not make the
    // editor the application's focus widget.
    QApplication::setActiveWindow(frm);
    ASSERT_TRUE(frm->Incluir());
    QWidget *nome = frm->Editor(QStringLiteral("NOME"))->Editor();
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Carla"));
    // These two checks make sure the case is the intended one: the editor still has the focus and
    // its text has not reached the record.
    ASSERT_EQ(QApplication::focusWidget(), nome);
    ASSERT_TRUE(frm->Editor(QStringLiteral("NOME"))->Pendente());
    // Only the form is destroyed. The module stays with the fixture, so the record can still be
    // read.
    FFrm.reset();
    EXPECT_EQ(FDm->Campo(QStringLiteral("NOME"))->AsString(), QString());
}

// A person's keys: dates typed with or without slashes and left by Tab, Enter to the
// next field, F10 to save, Esc asking before it drops what was typed, digits only in codes.
TEST_F(DbFrmCadastroTest, KeyboardTypesDatesMovesOnSavesAndAsksBeforeDroppingEdits)
{
    TnFrmCadastro *frm = Abrir();
    frm->show();
    QApplication::setActiveWindow(frm);
    ASSERT_TRUE(frm->Incluir());
    QWidget *codigo = frm->Editor(QStringLiteral("CODIGO"))->Editor();
    codigo->setFocus();
    // The letter is dropped while typing, which makes this record's code 98, the one looked up
    // after saving.
    QTest::keyClicks(codigo, QStringLiteral("9a8"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(codigo)->text(), QStringLiteral("98")); // a code takes digits only
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), frm->Editor(QStringLiteral("NOME"))->Editor());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Carla"));

    struct Caso {
        const char *digitado;
        QDate data;
    };
    const Caso casos[] = {{"01/03/2026", QDate(2026, 3, 1)},
                          {"010326", QDate(2026, 3, 1)},
                          {"1/3/26", QDate(2026, 3, 1)},
                          {"31122025", QDate(2025, 12, 31)}};
    auto *data = qobject_cast<QLineEdit *>(frm->Editor(QStringLiteral("DATACAD"))->Editor());
    ASSERT_TRUE(data);
    // The same editor is used for each form of the date. The field takes the value on Tab, and the
    // editor is then rewritten with slashes and a four-digit year: "010326" ends as 01/03/2026.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        data->setFocus();
        data->clear();
        QTest::keyClicks(data, QString::fromLatin1(c.digitado));
        QTest::keyClick(data, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), data); // Tab leaves the field
        EXPECT_EQ(FDm->Campo(QStringLiteral("DATACAD"))->AsDate(), c.data);
        EXPECT_EQ(data->text(), c.data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // A date that does not exist is refused and stays as typed, with the focus on it.
    data->setFocus();
    // 31 February has the shape of a date but no such day, so the text cannot be turned into one.
    data->clear();
    QTest::keyClicks(data, QStringLiteral("31022026"));
    QTest::keyClick(data, Qt::Key_Tab);
    // It is said beside the field, not in a box.
    ASSERT_NE(frm->Editor(QStringLiteral("DATACAD"))->Aviso(), nullptr);
    EXPECT_TRUE(frm->Editor(QStringLiteral("DATACAD"))->Aviso()->text().contains(QStringLiteral("Cadastro")));
    EXPECT_TRUE(Dialogs().Textos().isEmpty()) << Dialogs().Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(data->text(), QStringLiteral("31022026"));
    EXPECT_EQ(QApplication::focusWidget(), data);
    // `clear` alone does not count as typing, so the signal is sent to tell the form that the
    // refused date is gone. The record is later saved with no date.
    data->clear();
    emit data->textEdited(QString());

    // Esc with something typed asks; "Não" keeps the record as it is.
    Dialogs().Responder(QStringLiteral("Não"));
    // The insert is still open after the answer, with code 98 and "Carla" in it, ready for F10.
    QTest::keyClick(frm->Editor(QStringLiteral("NOME"))->Editor(), Qt::Key_Escape);
    EXPECT_EQ(FDm->nClientDataSet()->State(), dsInsert);
    QTest::keyClick(frm->Editor(QStringLiteral("NOME"))->Editor(), Qt::Key_F10);
    EXPECT_EQ(FDm->nClientDataSet()->State(), dsBrowse) << Dialogs().Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTEFORMCLI"), QStringLiteral("NOME"),
                                             QStringLiteral("CODIGO = 98"))
                  .toString(),
              QStringLiteral("Carla"));

    // The calendar opens at today, in Portuguese, whatever the machine's language.
    QTimer::singleShot(0, frm, [this, frm] {
        // The callback is queued before the calendar is opened and runs from the event loop while
        // it is up; closing the menu ends the popup and lets the test finish.
        QMenu *menu = frm->Editor(QStringLiteral("DATACAD"))->CalendarioAberto();
        ASSERT_TRUE(menu);
        auto *cal = menu->findChild<QCalendarWidget *>();
        ASSERT_TRUE(cal);
        // The date field was emptied above, so there is no stored day for the calendar to start
        // from.
        EXPECT_EQ(cal->selectedDate(), QDate::currentDate());
        EXPECT_EQ(cal->locale().language(), QLocale::Portuguese);
        menu->close();
    });
    frm->Editor(QStringLiteral("DATACAD"))->AbrirCalendario();
}

// Each case breaks an otherwise valid record at a different stage: the class's validation, the
// conversion of the typed text, and the required check. The outcome must be the same for all
// three.
TEST_F(DbFrmCadastroTest, RefusalsShowTheMessageFocusTheFieldAndKeepTheRecordInEdit)
{
    struct Caso {
        const char *campo;
        const char *texto;
        const char *mensagem; // part of the message shown
    };
    const Caso casos[] = {
        {"VALOR", "-1", "Valor negativo."},  // ValidarDado
        {"VALOR", "doze", "Valor inválido"}, // the field's conversion
        {"NOME", "", "Nome"},                // the required check
    };
    TnFrmCadastro *frm = Abrir();
    frm->show();
    QApplication::setActiveWindow(frm);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_TRUE(frm->Incluir());
        digitar(frm->Editor(QStringLiteral("CODIGO"))->Editor(), QStringLiteral("7"));
        // A valid name goes in first, and the next line then overwrites the field under test; in
        // the last case that empties this name again.
        digitar(frm->Editor(QStringLiteral("NOME"))->Editor(), QStringLiteral("Bruno"));
        digitar(frm->Editor(QString::fromLatin1(c.campo))->Editor(), QString::fromLatin1(c.texto));
        // The focus is moved to the code on purpose, so finding it on the refused field later
        // shows that the form put it there.
        frm->Editor(QStringLiteral("CODIGO"))->Editor()->setFocus();
        // The scripted dialogs keep the messages of earlier cases, so the check is for exactly one
        // more than before.
        const int antes = int(Dialogs().Textos().size());
        EXPECT_FALSE(frm->Gravar());
        ASSERT_EQ(Dialogs().Textos().size(), antes + 1);
        EXPECT_TRUE(Dialogs().Textos().last().contains(QString::fromUtf8(c.mensagem)))
            << Dialogs().Textos().last().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), frm->Editor(QString::fromLatin1(c.campo))->Editor());
        EXPECT_EQ(FDm->nClientDataSet()->State(), dsInsert);
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTEFORMCLI"), QString(), QString()), 0);
        // Drops the refused record, so the next case starts from a new insert.
        ASSERT_TRUE(frm->Cancelar());
    }
    // Corrected, the same record goes in.
    ASSERT_TRUE(frm->Incluir());
    digitar(frm->Editor(QStringLiteral("CODIGO"))->Editor(), QStringLiteral("7"));
    digitar(frm->Editor(QStringLiteral("NOME"))->Editor(), QStringLiteral("Bruno"));
    digitar(frm->Editor(QStringLiteral("VALOR"))->Editor(), QStringLiteral("-1"));
    // Unlike the cases above, nothing is cancelled after this refusal: the open insert is
    // corrected from -1 to 3 and saved.
    EXPECT_FALSE(frm->Gravar());
    digitar(frm->Editor(QStringLiteral("VALOR"))->Editor(), QStringLiteral("3"));
    EXPECT_TRUE(frm->Gravar());
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("TESTEFORMCLI"), QString(), QString()), 1);
}

// A class's tool buttons, header rows and status panels are drawn and follow the record.
TEST_F(DbFrmCadastroTest, TheClassesButtonsHeaderRowsAndStatusPanelsFollowTheRecord)
{
    // Client 1 has a value to double and client 2 has none, which is what makes the button refuse
    // at the end.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME, VALOR, TIPO) values (1, 'Ana', 10, 'F')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME, TIPO) values (2, 'Bia', 'J')"));
    TnFrmCadastro *frm = Abrir();
    frm->show();
    QApplication::setActiveWindow(frm);
    ASSERT_NE(frm->Texto(QStringLiteral("lblCliente")), nullptr);
    EXPECT_EQ(frm->Texto(QStringLiteral("lblCliente"))->text(), QStringLiteral("Cliente: Ana"));
    EXPECT_EQ(frm->Texto(QStringLiteral("pnlTipo"))->text(), QStringLiteral("F"));
    QPushButton *dobrar = frm->Botao(QStringLiteral("Dobrar"));
    ASSERT_NE(dobrar, nullptr);
    // The form adds the shortcut to the hint the class gave.
    EXPECT_EQ(dobrar->toolTip(), QStringLiteral("Dobra o valor (F6)"));
    // The key is sent to the name's editor, not to the button, so the shortcut has to work from a
    // field. The stored 10 doubles to 20.
    QTest::keyClick(frm->Editor(QStringLiteral("NOME"))->Editor(), Qt::Key_F6);
    EXPECT_EQ(qobject_cast<QLineEdit *>(frm->Editor(QStringLiteral("VALOR"))->Editor())->text(),
              QStringLiteral("R$ 20,00"));
    // Doubling left the record in edit; it is saved before the form moves on to the next client.
    ASSERT_TRUE(frm->Gravar());
    ASSERT_TRUE(frm->Proximo());
    EXPECT_EQ(frm->Texto(QStringLiteral("lblCliente"))->text(), QStringLiteral("Cliente: Bia"));
    EXPECT_EQ(frm->Texto(QStringLiteral("pnlTipo"))->text(), QStringLiteral("J"));
    // A refusal of the button's work is shown as any other.
    dobrar->click();
    // ASSERT, because `last()` on an empty list is not allowed.
    ASSERT_FALSE(Dialogs().Textos().isEmpty());
    EXPECT_EQ(Dialogs().Textos().last(), QStringLiteral("Sem valor."));
    EXPECT_EQ(QApplication::focusWidget(), frm->Editor(QStringLiteral("VALOR"))->Editor());
}

TEST_F(DbFrmCadastroTest, ComboShowsCaptionsAndStoresValues)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME, TIPO) values (1, 'A', 'F')"));
    // The null type has no caption of its own and shows as the blank entry 0.
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME, TIPO) values (2, 'B', null)"));
    TnFrmCadastro *frm = Abrir();
    auto *combo = qobject_cast<QComboBox *>(frm->Editor(QStringLiteral("TIPO"))->Editor());
    ASSERT_TRUE(combo);
    QStringList captions;
    for (int i = 0; i < combo->count(); ++i)
        captions << combo->itemText(i);
    EXPECT_EQ(captions, (QStringList{QString(), QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Pessoa Física"));
    ASSERT_TRUE(frm->Proximo());
    EXPECT_EQ(combo->currentIndex(), 0); // null
    // Choosing a caption edits the stored record with its value.
    combo->setCurrentIndex(2);
    // Sent by hand, as in the typing test: it is this signal that edits the record, taking it from
    // browse to `dsEdit`.
    emit combo->activated(2);
    EXPECT_EQ(FDm->nClientDataSet()->State(), dsEdit);
    EXPECT_EQ(FDm->Campo(QStringLiteral("TIPO"))->AsString(), QStringLiteral("J"));
    ASSERT_TRUE(frm->Gravar());
    // Read back from the table to show that the value "J" was stored and not its caption.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTEFORMCLI"), QStringLiteral("TIPO"),
                                             QStringLiteral("CODIGO = 2"))
                  .toString(),
              QStringLiteral("J"));
}

// Covers the detail page from the client's side: its rows follow the current client, a new row
// joins that client, and a lookup works inside a cell.
TEST_F(DbFrmCadastroTest, DetailPageShowsAndAddsTheCurrentParentsRows)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME) values (1, 'A')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME) values (2, 'B')"));
    // Two items for client 1 and one for client 2, so the row count alone tells whose items are
    // shown.
    for (const auto &[c, i] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}})
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into TESTEFORMITEM (CODIGO, ITEM, DESCRICAO) values (?, ?, ?)"),
            {c, i, QStringLiteral("item %1.%2").arg(c).arg(i)});
    TnFrmCadastro *frm = Abrir();
    ASSERT_EQ(frm->PageControls().size(), 1);
    EXPECT_EQ(frm->PageControls().first()->tabText(0), QStringLiteral("Itens"));
    TnFrmGrid *itens = frm->Detalhe(0);
    ASSERT_TRUE(itens);
    // The grid's model is the same object throughout; its rows change as the form moves between
    // clients.
    TnModeloDataSet *m = itens->Modelo();
    EXPECT_EQ(m->rowCount(), 2);
    ASSERT_TRUE(frm->Proximo());
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->data(m->index(0, m->ColunaDoCampo(QStringLiteral("DESCRICAO")))).toString(),
              QStringLiteral("item 2.1"));

    // A row added on the page takes the parent's key.
    itens->Incluir();
    // The new row comes last, at index 1, after item 2.1.
    ASSERT_EQ(m->rowCount(), 2);
    // Columns are found by field name, so the test does not depend on their order. `setData` gives
    // true when the cell takes the text.
    EXPECT_TRUE(m->setData(m->index(1, m->ColunaDoCampo(QStringLiteral("ITEM"))), QStringLiteral("9")));
    EXPECT_TRUE(m->setData(m->index(1, m->ColunaDoCampo(QStringLiteral("DESCRICAO"))), QStringLiteral("novo")));
    ASSERT_TRUE(itens->Gravar()) << Dialogs().Textos().join(QLatin1Char('|')).toStdString();
    // `CODIGO` was not typed: finding the row under client 2 shows it was filled from the parent.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTEFORMITEM"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("CODIGO = 2 and ITEM = 9"))
                  .toString(),
              QStringLiteral("novo"));
    // Client 1 still has its own two items; the new one did not come along.
    ASSERT_TRUE(frm->Primeiro());
    EXPECT_EQ(m->rowCount(), 2);

    // A cell with a lookup opens it with F3 while typed into; the key chosen comes into the cell.
    frm->show();
    QApplication::setActiveWindow(frm);
    QTableView *t = itens->Tabela();
    // The grid needs the focus for F2 to open the cell's editor, and that editor then takes the
    // focus, which is how it is found below.
    t->setFocus();
    t->setCurrentIndex(m->index(0, m->ColunaDoCampo(QStringLiteral("CODIGOGRUPO"))));
    QTest::keyClick(t, Qt::Key_F2);
    auto *celula = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(celula, nullptr);
    // Queued before F3 for the same reason as with the lookup button: the key press runs the
    // lookup to its end.
    Dialogs().ResponderLista(1);
    QTest::keyClick(celula, Qt::Key_F3);
    EXPECT_EQ(celula->text(), QStringLiteral("2"));
    // Return hands the cell's text to the model. Pending events are then run, so that work left
    // for the event loop is done before saving.
    QTest::keyClick(celula, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(itens->Gravar()) << Dialogs().Textos().join(QLatin1Char('|')).toStdString();
    // The current cell was row 0 of client 1, item 1.1, so that is the row to carry group 2.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(QStringLiteral("TESTEFORMITEM"), QStringLiteral("CODIGOGRUPO"),
                                             QStringLiteral("CODIGO = 1 and ITEM = 1"))
                  .toInt(),
              2);
}

TEST_F(DbFrmCadastroTest, MenuFactoryAndCadConsOpenThePairedFormOnTheCurrentRow)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME) values (1, 'A')"));
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTEFORMCLI (CODIGO, NOME) values (2, 'B')"));
    // The menu form's factory is this one.
    TnFabricaForm fabrica = nSetFabricaForm(nullptr);
    // The setter hands back the factory in use, so it is cleared for a moment to read it and put
    // back at once, before anything can fail.
    nSetFabricaForm(fabrica);
    ASSERT_TRUE(fabrica);
    // Declared before the form built on it, so that it is destroyed after the form.
    std::unique_ptr<TnComponent> cons(CriarDMNovo(QStringLiteral("TTesteDCFormCli")));
    std::unique_ptr<QWidget> grade(fabrica(cons.get(), nullptr));
    ASSERT_TRUE(qobject_cast<TnFrmGrid *>(grade.get()));

    TnFrmCadastro *frm = Abrir();
    // The last client is code 2. Starting away from the first row is what shows that the browse
    // opens on the same record and not just at its beginning.
    ASSERT_TRUE(frm->Ultimo());
    ASSERT_TRUE(frm->Botao(QStringLiteral("Consulta")));
    // The test owns the form returned here.
    std::unique_ptr<QWidget> outra(frm->AlternarCadCons());
    auto *g = qobject_cast<TnFrmGrid *>(outra.get());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->DM()->ClassName(), QStringLiteral("TTesteDCFormCli"));
    EXPECT_EQ(g->DM()->Campo(QStringLiteral("CODIGO"))->AsInteger(), 2);
    // Rows count from 0, so row 1 is client 2: the module's record and the grid's selection agree.
    EXPECT_EQ(g->Tabela()->currentIndex().row(), 1);
}

} // namespace

// Leaving the group with no note written fills the note. The fixture is reachable here because the
// unnamed namespace above belongs to the same source file.
TEST_F(DbFrmCadastroTest, LeavingAFieldRunsTheHandlerItsDefinitionNames)
{
    TnFrmCadastro *frm = Abrir();
    ASSERT_TRUE(frm->Incluir());
    auto *grupo = qobject_cast<QLineEdit *>(frm->Editor(QStringLiteral("CODIGOGRUPO"))->Editor());
    ASSERT_TRUE(grupo);
    digitar(grupo, QStringLiteral("3"));
    // Stands for the person leaving the field: typing alone is not enough to run the handler.
    emit grupo->editingFinished();
    EXPECT_EQ(FDm->Campo(QStringLiteral("OBS"))->AsString(), QStringLiteral("Grupo 3"));
    // The handler writes to the record, not to the editor, so this checks that the form shows the
    // change made behind it.
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(frm->Editor(QStringLiteral("OBS"))->Editor())->toPlainText(),
              QStringLiteral("Grupo 3"));
}

// With the limit at 2 the condition becomes CODIGO <= 2, and "Serviços", code 3, is not offered.
TEST_F(DbFrmCadastroTest, ALookupOffersOnlyWhatTheClassFilterLets)
{
    gGrupoMaximo = 2;
    // The limit is a global shared by the tests. Its reset sits in a destructor so that it also
    // runs when an ASSERT leaves the test early.
    struct Repor {
        ~Repor() { gGrupoMaximo = 0; }
    } repor;
    TnFrmCadastro *frm = Abrir();
    ASSERT_TRUE(frm->Incluir());
    TnEditorCampo *grupo = frm->Editor(QStringLiteral("CODIGOGRUPO"));
    // The second of the two rows left is still code 2.
    Dialogs().ResponderLista(1);
    grupo->Botao()->click();
    EXPECT_EQ(Dialogs().Chamadas().last().opcoes,
              (QStringList{QStringLiteral("1 - Atacado"), QStringLiteral("2 - Varejo")}));
    EXPECT_EQ(qobject_cast<QLineEdit *>(grupo->Editor())->text(), QStringLiteral("2"));
}

#include "FrmCadastroTest.moc"
