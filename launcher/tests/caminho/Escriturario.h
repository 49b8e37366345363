// A clerk at the program's windows: opens menu entries, types into fields, picks in lookups and presses keys,
// as a person would, on the real widgets (offscreen).
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmMenu.h"
#include "framework/ui/FrmProcesso.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class Escriturario
{
  public:
    explicit Escriturario(TnFrmMenu &menu) : FMenu(menu)
    {
        // Lookups show their real dialog; the clerk answers it by typing into its search box.
        FAnterior = nEditores::SetSeletorLookup([this](TnDMClientDataSet &browse, QWidget *parent) {
            const QString busca = FBusca;
            QuandoModal<QDialog>([busca](QDialog &d) {
                QDialog *dlg = &d;
                auto *grade = dlg->findChild<TnFrmGrid *>();
                if (grade && grade->Pesquisa()) {
                    Teclar(grade->Pesquisa(), busca);
                    QTest::keyClick(grade->Pesquisa(), Qt::Key_Return);
                } else {
                    dlg->reject();
                }
            });
            return nEditores::EscolherPorGrade(browse, parent);
        });
    }
    ~Escriturario() { nEditores::SetSeletorLookup(FAnterior); }

    // The menu entry by its captions ("Cadastros", "Clientes", "Clientes"), triggered; answers the window it opened.
    QWidget *Abrir(const QStringList &caminho)
    {
        QList<QAction *> nivel = FMenu.menuBar()->actions();
        QAction *acao = nullptr;
        for (const QString &c : caminho) {
            acao = nullptr;
            for (QAction *a : nivel)
                if (QString(a->text()).remove(QLatin1Char('&')) == c) {
                    acao = a;
                    break;
                }
            if (!acao) {
                ADD_FAILURE() << "menu sem " << c.toStdString();
                return nullptr;
            }
            if (acao->menu())
                nivel = acao->menu()->actions();
        }
        const QWidgetList antes = QApplication::topLevelWidgets();
        EXPECT_TRUE(acao->isEnabled()) << caminho.join(QLatin1Char('>')).toStdString();
        acao->trigger();
        QWidget *w = NovaJanela(antes);
        if (w)
            QApplication::setActiveWindow(w);
        return w;
    }
    // The window a registered class opens, as its toolbar button opens it; made the active one.
    QWidget *AbrirClasse(const char *classe)
    {
        const QWidgetList antes = QApplication::topLevelWidgets();
        FMenu.AbrirClasse(QString::fromUtf8(classe));
        QWidget *w = NovaJanela(antes);
        if (w) {
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
        }
        return w;
    }
    static QWidget *NovaJanela(const QWidgetList &antes)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!antes.contains(w) && w->isVisible() && !qobject_cast<QMenu *>(w))
                return w;
        return nullptr;
    }

    // The toolbar's "Período": `datas` works the dialog's first and last day, then the dialog is run and closed.
    void Periodo(const std::function<void(QLineEdit &inicio, QLineEdit &fim)> &datas)
    {
        QuandoModal<TnFrmPowerParam>([datas](TnFrmPowerParam &dlg) {
            auto *ini = qobject_cast<QLineEdit *>(dlg.Editor(QStringLiteral("pDATAMOVFIN_MAIORIGUAL")));
            auto *fim = qobject_cast<QLineEdit *>(dlg.Editor(QStringLiteral("pDATAMOVFIN_MENORIGUAL")));
            if (!ini || !fim) {
                ADD_FAILURE() << "sem as datas do período";
                dlg.reject();
                return;
            }
            datas(*ini, *fim);
            const TnResultadoExecucao r = dlg.Executar();
            EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
            dlg.accept();
        });
        for (QToolButton *b : FMenu.BotoesMain())
            if (b->text() == QStringLiteral("Período"))
                b->click();
    }

    // Runs `fn` on the next modal window of type T as soon as it shows (it is waited for
    // up to five seconds; then the test fails and whatever modal window is up is closed).
    template <class T> static void QuandoModal(std::function<void(T &)> fn)
    {
        auto *timer = new QTimer;
        GanchosModais::Registrar(timer, T::staticMetaObject.className());
        auto tentativas = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tentativas, fn] {
            if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                fn(*w);
                return;
            }
            if (++*tentativas > 250) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "a janela esperada não abriu: " << T::staticMetaObject.className();
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    d->reject();
            }
        });
        timer->start(20);
    }

    // Key by key, accents too (QTest's own typing knows only ASCII).
    static void Teclar(QWidget *w, const QString &texto)
    {
        for (const QChar c : texto) {
            if (c.unicode() < 128) {
                QTest::keyClick(w, c.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }

    // Types into a field's editor and leaves it with Tab.
    static void Digitar(TnFrmCadastro &frm, const char *campo, const QString &texto)
    {
        TnEditorCampo *ed = frm.Editor(QString::fromUtf8(campo));
        ASSERT_TRUE(ed) << campo;
        auto *linha = qobject_cast<QLineEdit *>(ed->Editor());
        ASSERT_TRUE(linha) << campo;
        QApplication::setActiveWindow(frm.window());
        Redigitar(linha, texto, Qt::Key_Tab);
    }
    // Types into a process field and leaves it with Tab.
    static void Digitar(TnFrmPowerParam &frm, const char *alias, const QString &texto)
    {
        auto *linha = qobject_cast<QLineEdit *>(frm.Editor(QString::fromUtf8(alias)));
        ASSERT_TRUE(linha) << alias;
        QApplication::setActiveWindow(frm.window());
        Redigitar(linha, texto, Qt::Key_Tab);
    }
    // A line's text replaced by what is typed, key by key, and the line left with `saida`.
    static void Redigitar(QLineEdit *linha, const QString &texto, Qt::Key saida)
    {
        linha->setFocus(Qt::TabFocusReason);
        linha->selectAll();
        QTest::keyClick(linha, Qt::Key_Backspace);
        Teclar(linha, texto);
        QTest::keyClick(linha, saida);
    }
    // Chooses the caption in a field's value list, by keyboard.
    static void Opcao(TnFrmCadastro &frm, const char *campo, const QString &caption)
    {
        TnEditorCampo *ed = frm.Editor(QString::fromUtf8(campo));
        ASSERT_TRUE(ed) << campo;
        auto *combo = qobject_cast<QComboBox *>(ed->Editor());
        ASSERT_TRUE(combo) << campo;
        const int i = combo->findText(caption);
        ASSERT_GE(i, 0) << campo << ": " << caption.toStdString();
        combo->setFocus(Qt::TabFocusReason);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Opens the field's lookup with F2 and takes the first row the search finds.
    void Escolher(TnFrmCadastro &frm, const char *campo, const QString &busca)
    {
        TnEditorCampo *ed = frm.Editor(QString::fromUtf8(campo));
        ASSERT_TRUE(ed) << campo;
        Escolher(ed->Editor(), busca);
    }
    // F2 in any field that opens a list (the selection's office), the first row the search finds taken.
    void Escolher(QWidget *campo, const QString &busca)
    {
        FBusca = busca;
        QApplication::setActiveWindow(campo->window());
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_F2);
    }
    // F2 in a record form's field, the list dialog it opens answered by `naLista` instead of by the clerk's search.
    static void AbrirLista(TnFrmCadastro &frm, TnEditorCampo &campo, std::function<void(QDialog &)> naLista)
    {
        QApplication::setActiveWindow(&frm);
        AbrirLista(campo.Editor(), std::move(naLista));
    }
    // F2 in any field of the active window (a grid's cell editor too), the list answered by `naLista` alone.
    static void AbrirLista(QWidget *campo, std::function<void(QDialog &)> naLista)
    {
        const auto anterior = nEditores::SetSeletorLookup([naLista](TnDMClientDataSet &browse, QWidget *parent) {
            QuandoModal<QDialog>(naLista);
            return nEditores::EscolherPorGrade(browse, parent);
        });
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(campo, Qt::Key_F2);
        nEditores::SetSeletorLookup(anterior);
    }
    // Types a process parameter (or picks it in its value list) and goes on with Enter, as the clerk does.
    static void Parametro(TnFrmPowerParam &frm, const char *alias, const QString &texto)
    {
        QWidget *ed = frm.Editor(QString::fromUtf8(alias));
        ASSERT_TRUE(ed) << alias;
        QApplication::setActiveWindow(frm.window());
        ed->setFocus(Qt::TabFocusReason);
        if (auto *combo = qobject_cast<QComboBox *>(ed)) {
            const int i = combo->findText(texto);
            ASSERT_GE(i, 0) << alias << ": " << texto.toStdString();
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            return;
        }
        auto *linha = qobject_cast<QLineEdit *>(ed);
        ASSERT_TRUE(linha) << alias;
        Redigitar(linha, texto, Qt::Key_Return);
    }
    // The widget's window made the one the keys go to and the widget focused in it; answers whether it has the
    // focus (a key sent before that would be another window's).
    static bool Focar(QWidget *alvo)
    {
        QApplication::setActiveWindow(alvo->window());
        alvo->setFocus(Qt::OtherFocusReason);
        return QApplication::focusWidget() == alvo;
    }
    // The page of the work area's button whose Alt letter is `tecla`, opened by keyboard; nullptr when no one page
    // opened.
    static TnFrmPowerParam *PaginaPorAtalho(TnFrmPowerParam &area, Qt::Key tecla)
    {
        QApplication::setActiveWindow(&area);
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && area.isAncestorOf(foco) ? foco : &area, tecla, Qt::AltModifier);
        // A button's Alt letter presses it the way a click shows: a moment later.
        for (int i = 0; i < 50 && !(area.AbasObjetos() && area.AbasObjetos()->count() > 0); ++i)
            QTest::qWait(20);
        QTabWidget *abas = area.AbasObjetos();
        return abas && abas->count() == 1 ? qobject_cast<TnFrmPowerParam *>(abas->currentWidget()) : nullptr;
    }
    // Executar by keyboard: the button focused and Space.
    static void Executar(TnFrmPowerParam &frm)
    {
        QApplication::setActiveWindow(frm.window());
        frm.BotaoExecutar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(frm.BotaoExecutar(), Qt::Key_Space);
        QApplication::processEvents();
    }
    // The grid of a record form's detail page, by the class it shows.
    static TnFrmGrid *Pagina(TnFrmCadastro &frm, const char *classe)
    {
        for (TnFrmGrid *g : frm.findChildren<TnFrmGrid *>())
            if (g->DM() && g->DM()->ClassName().compare(QString::fromUtf8(classe), Qt::CaseInsensitive) == 0)
                return g;
        return nullptr;
    }
    // What a grid shows in the column captioned `titulo`, row by row.
    static QStringList Coluna(TnFrmGrid &g, const QString &titulo)
    {
        QStringList out;
        const QAbstractItemModel *m = g.Tabela()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->data(m->index(r, c)).toString();
        return out;
    }
    // F10 saves; answers whether the record is stored (nothing left in edit).
    static bool Gravar(TnFrmCadastro &frm)
    {
        QApplication::setActiveWindow(&frm);
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && frm.isAncestorOf(foco) ? foco : &frm, Qt::Key_F10);
        return frm.DM()->nClientDataSet()->State() == dsBrowse && frm.DM()->nClientDataSet()->ChangeCount() == 0;
    }

  private:
    TnFrmMenu &FMenu;
    QString FBusca;
    nEditores::TnSeletorLookup FAnterior;
};

// What a walk starts from, written straight to the database.
struct DadosCaminho {
    static void Sql(const char *sql, const QVariantList &p = {})
    {
        Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), p);
    }
    // The first column of the first row a query answers (null when it answers none).
    static QVariant Valor(const char *sql, const QVariantList &p = {})
    {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(QString::fromUtf8(sql), p);
        r->First();
        return r->Eof() ? QVariant() : r->Fields(0)->Value();
    }
    // Office 1, "Central", at company 1's head office in São Paulo.
    static void EscritorioCentral()
    {
        Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        Sql("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) values (1, 1, "
            "'Matriz', 'SP', 100)");
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Central', 1, "
            "1)");
    }
    // A client (a company by its CNPJ) paying into cash account 1, none of its taxes withheld.
    static void Cliente(int codigo, const char *nome)
    {
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (?, ?, 1)",
            {codigo, QString::fromUtf8(nome)});
        Sql("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
            "CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (?, '0', '0', '0', '0', '0', '0', 1, 0, 0)",
            {codigo});
    }
    // The client's contract with office 1: cash account 1, due on the 10th, none of its taxes withheld.
    static void Contrato(int cliente)
    {
        Sql("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, "
            "HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
            "values (1, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)",
            {cliente});
    }
    // The office's fee, service 10 "Honorários" (municipal code A), without taxes of its own.
    static void ServicoHonorarios()
    {
        Sql("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
            "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL) values (10, "
            "'Honorários', 0, 1, '0', '0', '0', '0', '0', '0', '0', 1, 'A')");
    }
    // The client's monthly fee of `valor` in service 10, from January 2026.
    static void ServicoFixo(int cliente, const char *valor)
    {
        Sql("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, "
            "VALORSERVICOFIXO, VALORANTERIORSERVICO, PERIODOSERVICOFIXO, PODEDUPLICARSN) "
            "values (1, ?, 10, ?, ?, 0, '3', '0')",
            {cliente, QDate(2026, 1, 1), Decimal::Parse(QString::fromUtf8(valor)).ToVariant()});
    }
    // Office 1 without an NFS-e system, its client 100 "Padaria" paying 350,00 a month into cash account 1, and
    // March invoiced (FaturarMarco).
    static void PadariaFaturadaEmMarco()
    {
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
        Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco do Brasil')");
        Cliente(100, "Padaria");
        Contrato(100);
        ServicoHonorarios();
        ServicoFixo(100, "350.00");
        ASSERT_NO_FATAL_FAILURE(FaturarMarco());
    }
    // Office 1's March invoices of the fixed services, by the generation process: series A from number 1, issued
    // on the 15th and due on the 25th.
    static void FaturarMarco()
    {
        QString mensagens;
        const TnResultadoExecucao gerada = nExecutarProcessoPorNome(
            QStringLiteral("TKalvoDPGerarNotaFiscal"),
            {QStringLiteral("pCodigoEscrit=1"), QStringLiteral("pGerarValorServicoFixo=1"),
             QStringLiteral("pGerarValoresServicoVariavel=0"), QStringLiteral("pHonorarioBalanco=0"),
             QStringLiteral("pDataBase=2026-03-15"), QStringLiteral("pDataEmissao=2026-03-15"),
             QStringLiteral("pSerie=A"), QStringLiteral("pNumeroInicialNota=1"), QStringLiteral("pFormaPgto=2"),
             QStringLiteral("pDesconsidDataVcto=1"), QStringLiteral("pDataVcto=2026-03-25")},
            &mensagens);
        ASSERT_TRUE(gerada.Ok()) << gerada.Mensagem.toStdString() << mensagens.toStdString();
    }
};

// A walk through the program's windows with the clerk "maria" signed in as the first administrator and the office
// "Central" stored; a walk's own rows and set-up go in Preparar().
class DbCaminhoTest : public KalvoCaminhoJanelasTest<TKalvoSMenu>, protected DadosCaminho
{
  protected:
    void SetUp() override
    {
        KalvoCaminhoJanelasTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EntrarComoPrimeiroAdministrador(S("maria"), S("uma-senha-boa"));
        EscritorioCentral();
        Preparar();
    }
    virtual void Preparar() {}

    // Inside a 1024x768 screen, frame and title included.
    static bool NaTela(const QWidget &w)
    {
        const QRect r = w.frameGeometry();
        return r.left() >= 0 && r.top() >= 0 && r.right() < 1024 && r.bottom() < 768;
    }

    // The main window, with office 1 chosen in the selection as the clerk starts the day.
    TKalvoSMenu &AbrirMenuDoEscritorio()
    {
        TKalvoSMenu &m = AbrirMenu();
        nSelecaoAtual().GetParams().ParamByName(S("CodigoEscrit")).SetAsString(S("1"));
        nDMSelecao().PublicarValoresGlobais();
        return m;
    }
    // The main window with office 1 and March 2026 chosen in the selection (every period a window checks).
    TKalvoSMenu &AbrirMenuDoMes()
    {
        TKalvoSMenu &m = AbrirMenuDoEscritorio();
        TnParams &p = nSelecaoAtual().GetParams();
        for (const char *campo :
             {"DataAcerto", "DATASERVVAR", "DATARCTOCR", "DATAMOVFIN", "DATAEMISSAONS", "DataVctoCR", "DataVctoCP",
              "DataPgtoCP", "DataLcto", "DataLancamentoPagCab", "CompetInicialValid"})
            for (const auto &[sufixo, data] : {std::pair{"_MAIORIGUAL", "2026-03-01"}, {"_MENORIGUAL", "2026-03-31"}})
                if (TnParam *par = p.FindParam(S(campo) + S(sufixo)))
                    par->SetAsString(S(data));
        nDMSelecao().PublicarValoresGlobais();
        return m;
    }
};
