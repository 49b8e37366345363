// The finance program's main menu form.
#include "launcher/KalvoSMenu.h"

#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Selecao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace
{

// Class names of the windows this menu treats specially. The action of a class is named "act" plus
// the class, which is how actShowForm recognises it.
const QString PeriodoMovimento = QStringLiteral("TKalvoDPPeriodoMovimento");
const QString OpcaoSistema = QStringLiteral("TDrunvelDMOpcaoSistema");
const QString ImportarPlanoEspec = QStringLiteral("TKalvoDPImportarPlanoEspec");
const QString EdicaoFinanceiro = QStringLiteral("TnFprDPEdicaoFinanceiro");

// A period bound as the status bar shows it.
QString textoData(const TnParams &params, const QString &nome)
{
    const TnParam *p = params.FindParam(nome);
    // A missing parameter and a null one read the same, so the status bar does not show an empty
    // bound.
    return (!p || p->IsNull()) ? QStringLiteral("Não Definido") : p->AsString();
}

} // namespace

// The popup menu has the form as its parent, so Qt deletes it together with the form.
TKalvoSMenu::TKalvoSMenu(QWidget *parent) : TnFrmMenuVarnesk(parent), FPopupMenuCh(new QMenu(this))
{
    setObjectName(QStringLiteral("TKalvoSMenu"));
    setWindowTitle(QStringLiteral("Financeiro - Varnesk"));
    FPopupMenuCh->setObjectName(QStringLiteral("nPopupMenuCh"));
    // Four panels: nStatusBarResize later stretches the one at index 2 for the office, and index 3
    // holds the period.
    SetPaineis({70, 100, 50, 230});
    actTnDMSelecao()->SetCaption(QStringLiteral("Selecionar Escritório"));
    actTnDMSelecao()->SetHint(QStringLiteral("Selecionar Escritório"));
    actTnDMSelecao()->SetImageIndex(183);
    actTnDMSelecao()->SetVerificaSelecao(QString());
}

QString TKalvoSMenu::PastaPrograma() const
{
    return QCoreApplication::applicationDirPath();
}

void TKalvoSMenu::actShowForm(QObject *sender)
{
    const auto *action = qobject_cast<const TnAction *>(sender);
    // A sender that is not an action gives an empty name, matches no class below and goes on to
    // the base form.
    const QString nome = action ? action->Name() : QString();
    for (const QString &classe : {PeriodoMovimento, OpcaoSistema}) {
        if (nome.compare(QStringLiteral("act") + classe, Qt::CaseInsensitive) == 0) {
            // The panels are refreshed only when the window reports a change. The return comes
            // either way, otherwise the base would open the same window again.
            if (ShowFormModal(sender, classe))
                ConfigurarVisualMenu();
            return;
        }
    }
    // A new edition changes entries and captions of the menu: it is built again once this action has returned.
    if (nome.compare(QStringLiteral("act") + EdicaoFinanceiro, Qt::CaseInsensitive) == 0) {
        // The zero timer runs once control is back in the event loop. Having the form as its
        // context, it is dropped if the form is destroyed first.
        if (ShowFormModal(sender, EdicaoFinanceiro))
            QTimer::singleShot(0, this, [this] { ReconstruirMenus(); });
        return;
    }
    TnFrmMenuVarnesk::actShowForm(sender);
}

void TKalvoSMenu::FormCreate(QObject *sender)
{
    TnFrmMenuVarnesk::FormCreate(sender);
    // F8 is the office selection's second key unless a menu entry already answers to it (the movement period
    // does): one key, one window.
    const QString f8 = QStringLiteral("F8");
    if (!MenuModel().Actions().FindAtalho(f8))
        actTnDMSelecao()->AddSecondaryShortCut(f8);
}

void TKalvoSMenu::nStatusBarResize(QObject *sender)
{
    TnFrmMenuVarnesk::nStatusBarResize(sender);
    // The sum below reads panel 3, so it needs all four panels to exist.
    if (PainelCount() < 4)
        return;
    // The office panel takes what the others leave, less 2 pixels. With a bar of 1000 and panels
    // of 70, 100 and 230, it gets 598.
    SetLarguraPainel(2, LarguraStatusBar() - LarguraPainel(0) - LarguraPainel(1) - LarguraPainel(3) - 2);
}

void TKalvoSMenu::CriarBtnToolBar()
{
    TnFrmMenuVarnesk::CriarBtnToolBar();
    if (ToolBtnnDMSelecao())
        ToolBtnnDMSelecao()->setText(QStringLiteral("Escritório"));
    // The receipts button depends on this file being in the program's folder. It is looked up when
    // the toolbar is built, so a file that arrives later shows no button until the toolbar is
    // built again.
    const bool comHoskel = QFileInfo::exists(QDir(PastaPrograma()).filePath(ArquivoHoskel()));
    CriarToolButtonMain(PeriodoMovimento, QStringLiteral("Selecionar Período Movimento"), false,
                        QStringLiteral("Período"));
    CriarToolButtonMain(QStringLiteral("TnMobDMPESSOA"), QString(), false, QString());
    CriarToolButtonMain(QStringLiteral("TKalvoDMCaixaConta"), QStringLiteral("Contas"), true, QStringLiteral("Contas"));
    CriarToolButtonMain(QStringLiteral("TKalvoDMContaReceber"), QStringLiteral("Contas a Receber"), true,
                        QStringLiteral("Cta Receber"));
    if (comHoskel)
        CriarToolButtonMain(QStringLiteral("TKalvoDMContaRecebida"), QStringLiteral("Recebimentos"), false,
                            QStringLiteral("Recebimentos"));
    CriarToolButtonMain(QStringLiteral("TnFprDMFPRContaPagarCab"), QStringLiteral("Contas a Pagar"), false,
                        QStringLiteral("Cta Pagar"));
    CriarToolButtonMain(QStringLiteral("TnFprDPAreaTrabalho"), QString(), true, QStringLiteral("Área de Trabalho"));
    CriarToolButtonMain(QStringLiteral("TnRuvDPRuvakAgenda"), QStringLiteral("Agenda Tributária"), true,
                        QStringLiteral("Agenda Tributária"));
}

void TKalvoSMenu::ConfigurarVisualMenu()
{
    TnFrmMenuVarnesk::ConfigurarVisualMenu();
    // A reference to the current selection: clearing a parameter below changes the selection
    // itself, not just what the panel shows.
    TnParams &params = nSelecaoAtual().GetParams();
    SetTextoPainel(3, QStringLiteral("Período: %1 a %2")
                          .arg(textoData(params, QStringLiteral("DataMovFin_MAIORIGUAL")),
                               textoData(params, QStringLiteral("DataMovFin_MENORIGUAL"))));

    QString escritorio = QStringLiteral("Escritório não selecionado");
    bool ok = false;
    int codigo = nDMDBXDataModel().ExternalVar(QStringLiteral("gCodigoEscritAtiva")).toString().trimmed().toInt(&ok);
    // Empty or non-numeric text counts as 0, which stands for no office in the checks below.
    if (!ok)
        codigo = 0;
    // Guards the database reads only, so that a failure still lets the panel and the import right
    // be set afterwards.
    try {
        const QVariantList chave{codigo};
        const QString cond = QStringLiteral("CODIGOPESSOAFIN = ?");
        // Without a row for this code, the selection parameter and the four global values are
        // emptied together. Leaving one filled would let a form go on working with an office that
        // does not exist.
        if (!nDMSQLDataSet::PegarTemRegistro(QStringLiteral("PESSOAFINANCEIRO"), cond, chave)) {
            if (TnParam *p = params.FindParam(QStringLiteral("CODIGOESCRIT")))
                p->Clear();
            TnValueList &globais = nDMDBXDataModel().Values;
            for (const char *nome : {"gCODIGOESCRIT", "pCODIGOESCRIT", "pCODIGOESCRIT_Pad", "gCODIGOESCRITAtiva"})
                globais.SetValue(QString::fromLatin1(nome), QString());
        }
        TnParam *p = params.FindParam(QStringLiteral("CodigoEscrit"));
        if (p && codigo != 0) {
            // The code is padded to four digits: office 12 named Matriz shows as "0012 Matriz".
            const QVariant nome =
                nDMSQLDataSet::PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("NOME"), cond, chave);
            // An office without its person row stays unset (cleared above): a 0 would reach forms as office "0".
            if (!nome.isNull())
                escritorio = QStringLiteral("%1 %2").arg(codigo, 4, 10, QLatin1Char('0')).arg(nome.toString());
            else
                p->Clear();
        }
    } catch (const EnException &e) {
        // Without the database the panel keeps the default text; the reason goes to the log.
        qInfo("Escritório não lido: %s", qPrintable(e.Message()));
    }
    // Set after the try block, so the panel gets a text in each case: the office, or the default
    // when none is chosen or the read failed.
    SetTextoPainel(2, escritorio);

    // The import is offered to the users who hold its right.
    const TnAction *importar = MenuModel().ActionDaClasse(ImportarPlanoEspec);
    // If the menu has no such action there is no right to check, and the entry is left enabled.
    const bool pode = !importar || nTemDireitoAction(*importar);
    EdEnabledAction(ImportarPlanoEspec, pode);
    // The menu entry is addressed by its captions, so these texts must change together with the
    // menu's. Action and entry get the same state, so neither offers what the other denies.
    EdEnabledMenu(QStringLiteral("Movimentos"), QStringLiteral("Importação do Plano Específico para Caixa Plano"),
                  pode);
}
