// The window of a process: the parameter panel, Execute, the message tree and the progress bars.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <functional>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TnGradeProcesso;

// Hosts one process. The window follows the panel (values, captions, required
// marks, enabled and visible states change when the process changes them) and
// hands every person's edit to the panel (TnpqPowerParam::AlterarValor), so
// the process's change handlers run as they would anywhere. Execute runs the
// standard run (nExecutarProcesso, interactive); the message tree fills in as
// the run adds lines. The window does not own the process.
class TnFrmPowerParam : public QDialog
{
    Q_OBJECT
  public:
    explicit TnFrmPowerParam(TnDMPowerParam &processo, QWidget *parent = nullptr);
    ~TnFrmPowerParam() override;

    TnDMPowerParam *Processo() const { return FProcesso; }

    // The editor of a parameter (QLineEdit, QComboBox or QPlainTextEdit); nullptr for a hidden or unknown one.
    QWidget *Editor(const QString &alias) const;
    QLabel *Rotulo(const QString &alias) const;
    QTreeWidget *ArvoreMensagens() const { return FArvore; }
    QProgressBar *ProgressoTotal() const { return FTotal; }
    QProgressBar *ProgressoParcial() const { return FParcial; }
    // "Cancelar" under the bars of a run that can be stopped (TnFraProgresso::SetCancelavel); hidden otherwise.
    QPushButton *BotaoCancelarProgresso() const { return FCancelarProgresso; }
    QPushButton *BotaoExecutar() const { return FExecutar; }
    // The grids the process declared (a grid process's own record set when it declares none), its buttons and,
    // for a process with "Gravar" and "Cancelar" actions, their buttons; nullptr when absent.
    TnGradeProcesso *Grade(const QString &nome) const;
    QList<TnGradeProcesso *> Grades() const { return FGrades; }
    QTabWidget *PaginasGrades() const { return FPaginas; }
    QPushButton *BotaoProcesso(const QString &nome) const;
    QPushButton *BotaoGravar() const { return FGravar; }
    // The pages of the objects the process keeps open (AbasObjetos); nullptr before the first.
    QTabWidget *AbasObjetos() const { return FAbasObjetos; }
    // The window drawn on the page of `objeto`; nullptr when it has none.
    QWidget *JanelaDaAba(const TnComponent *objeto) const;
    QPushButton *BotaoCancelar() const { return FCancelar; }
    // Reads every grid again (the window does it after a run, an action and on GradesAlteradas).
    void RecarregarGrades();
    // The link of the process's guidance strip; nullptr when it has none.
    QLabel *LinkOrientacao() const { return FLinkOrientacao; }

    // What the Execute button does. The pending edit of the focused editor is taken first.
    TnResultadoExecucao Executar();
    // A run ended without error since the window opened (a modal caller reads it as confirmation).
    bool ExecutouComSucesso() const { return FSucesso; }

    // The message tree as shown: one line per node, two blanks of indent per level.
    QStringList LinhasMensagens() const;

    // A window the menu opened: proposes the values of the user's last run of the process from its window
    // (ParametrosNaoLembrados and secrets aside) and keeps those of each run without error for the next time.
    void LembrarUltimosValores();

    // Esc or closing: asks before parameters typed and never run are dropped.
    void reject() override;

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    bool event(QEvent *event) override;

  private:
    void CriarEditor(TnpqParamItem *item);
    void AtualizarEditor(TnpqParamItem *item);
    // A parameter's register list: the row chosen gives its code; for several codes, those of the field come
    // ticked and the ones ticked are written back.
    void ConsultarNaLista(const QString &alias, QLineEdit *ed);
    void EditorAlterado(const QString &alias);
    void EditorDeixado(const QString &alias);
    void AdicionarNo(TnMsgTreeNode *no);
    void AtualizarProgresso();
    void TomarEdicoes();
    void CriarOrientacao(QVBoxLayout &lay);
    void CriarGrades();
    void AtualizarBotoes();
    void AtualizarAbas();
    TnResultadoExecucao Acao(bool gravar);
    bool PodeFechar(); // the process's close query; a refusal shown
    void LembrarValores();
    bool EdicaoPendente() const;

    struct Linha {
        QLabel *rotulo = nullptr;
        QWidget *editor = nullptr;
        QWidget *botao = nullptr;     // the chooser of a file or folder field
        QWidget *separador = nullptr; // the group title above it
    };
    QPointer<TnDMPowerParam> FProcesso;
    QFormLayout *FCampos;
    QHash<QString, Linha> FLinhas; // lower-case alias
    QHash<const TnMsgTreeNode *, QTreeWidgetItem *> FItensArvore;
    QTreeWidget *FArvore;
    QLabel *FTextoProgresso;
    QProgressBar *FTotal;
    QProgressBar *FParcial;
    QPushButton *FExecutar;
    QPushButton *FCancelarProgresso = nullptr;
    QObject *FFiltroCancelamento = nullptr; // while a cancellable run shows its bars
    QPushButton *FFechar = nullptr;
    QLabel *FLinkOrientacao = nullptr;
    QElapsedTimer FRedesenho;
    bool FAtualizando = false;
    bool FSucesso = false;
    bool FAlterado = false; // a parameter was changed by the person
    bool FLembrar = false;
    bool FDesativadaPorDialogo = false; // the window lost the focus to a modal dialog
    class QScrollArea *FRolagem = nullptr;
    QVBoxLayout *FAreaGrades = nullptr;
    QTabWidget *FPaginas = nullptr;
    QList<TnGradeProcesso *> FGrades;
    QVBoxLayout *FBarra = nullptr;                 // rows of the process's buttons
    QHash<QString, QPushButton *> FBotoesProcesso; // lower-case name
    QPushButton *FGravar = nullptr;
    QPushButton *FCancelar = nullptr;
    QTabWidget *FAbasObjetos = nullptr;
    QHash<const TnComponent *, QPointer<QWidget>> FJanelasAbas;
};

// A process whose GetFormClass names a window class registered here opens in that class (a descendant of
// TnFrmPowerParam that draws what the process's grids need beyond the common window); any other process opens in
// TnFrmPowerParam. Names are matched ignoring letter case.
using TnFabricaJanelaProcesso = std::function<TnFrmPowerParam *(TnDMPowerParam &processo, QWidget *parent)>;
void nRegistrarJanelaProcesso(const QString &classe, TnFabricaJanelaProcesso fabrica);
void nRemoverJanelaProcesso(const QString &classe);
TnFrmPowerParam *nCriarJanelaProcesso(TnDMPowerParam &processo, QWidget *parent = nullptr);

// Once in the window class's .cpp, at namespace scope: KALVO_REGISTER_JANELA_PROCESSO(TnFrmConsultaAlgo); the class
// comes with its library's load and goes with its unload.
template <class T> class TnRegistroJanelaProcesso
{
  public:
    explicit TnRegistroJanelaProcesso(const QString &classe) : FClasse(classe)
    {
        nRegistrarJanelaProcesso(classe, [](TnDMPowerParam &processo, QWidget *parent) -> TnFrmPowerParam * {
            return new T(processo, parent);
        });
    }
    ~TnRegistroJanelaProcesso() { nRemoverJanelaProcesso(FClasse); }
    TnRegistroJanelaProcesso(const TnRegistroJanelaProcesso &) = delete;
    TnRegistroJanelaProcesso &operator=(const TnRegistroJanelaProcesso &) = delete;

  private:
    QString FClasse;
};

#define KALVO_REGISTER_JANELA_PROCESSO(TClassName)                                                                     \
    static const TnRegistroJanelaProcesso<TClassName> kalvoJanelaProcesso_##TClassName(QStringLiteral(#TClassName))
