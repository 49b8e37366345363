// The editable grid form of a process, and how a class is shown modally and picked from a browse.
#pragma once

#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "framework/modules/PowerParam.h"

// The grid form of a process: a caption, a memory table the person edits row
// by row (no insert, no delete), buttons by name (the ellipsis of a column, a
// button of the form) and the close the process guards. It holds no widget: the
// modal presenter draws its table as a declared grid (TnpqGradeDef) in a window
// with its buttons and OK/Cancel; a test drives it directly.
class TnFrmGradeGarvet : public TnComponent
{
    Q_OBJECT
  public:
    enum TnModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    TnFrmGradeGarvet();
    ~TnFrmGradeGarvet() override;

    QString Caption;
    // Columns the person cannot edit (descriptions the form fills itself).
    QStringList NaoEditaveis;
    // Whether the grid is shown (a form with nothing to edit hides it).
    bool GradeVisivel = true;
    // The colour of a row, 0xBBGGRR (0 for the default); the presenter asks it per row.
    std::function<int(int row)> CorLinha;

    TnClientDataSet &kbmMemTable() { return *FTabela; }

    // What a window (or a test) does with the form: rows and values of the
    // memory table, an edit of one cell (the row is posted at once; a refusal
    // is kept in Mensagem() and answers false), a button, the caption.
    QString Titulo() const { return Caption; }
    bool Visivel() const { return GradeVisivel; }
    QStringList Colunas() const; // the visible fields, in order
    QString Rotulo(const QString &campo) const;
    bool Editavel(const QString &campo) const;
    int Linhas() const;
    QVariant Valor(int linha, const QString &campo) const;
    int Cor(int linha) const { return CorLinha ? CorLinha(linha) : 0; }
    bool Editar(int linha, const QString &campo, const QVariant &valor);
    QStringList NomesBotoes() const { return Botoes(); }
    bool Pressionar(const QString &botao);
    // Tries to close with mrOk or mrCancel; false (with UltimaMensagem()) keeps the form open.
    bool FecharComo(int modalResult) { return Fechar(modalResult); }
    QString UltimaMensagem() const { return FMensagem; }
    TnDMPowerParam *Processo() const { return FProcesso; }
    void SetProcesso(TnDMPowerParam *p) { FProcesso = p; }

    // Buttons. A name is matched without regard to letter case.
    void SetBotao(const QString &nome, std::function<void()> acao);
    bool TemBotao(const QString &nome) const;
    QStringList Botoes() const;
    // Runs the button's work; its exceptions go on to the caller.
    void Clicar(const QString &nome);

    // Run on closing; an exception keeps the form open (its text in Mensagem()).
    std::function<void()> OnClose;
    // Run once when the form is first shown; may close it (Fechar) at once.
    std::function<void()> OnShow;

    // Tries to close the form: runs OnClose unless it is already running.
    // Answers whether it closed. A refusal is kept in Mensagem() and shown to the person.
    bool Fechar(int modalResult = mrOk);
    bool Fechado() const { return FFechado; }
    int ModalResult() const { return FModalResult; }
    QString Mensagem() const { return FMensagem; }
    // Opening again (a further ShowModal) starts from an open form.
    void Reabrir();
    void Mostrar();

  private:
    std::unique_ptr<TnClientDataSet> FTabela;
    QPointer<TnDMPowerParam> FProcesso;
    QHash<QString, std::function<void()>> FBotoes; // lower-case name
    QStringList FNomesBotoes;
    bool FFechado = false;
    bool FFechando = false;
    bool FMostrado = false;
    int FModalResult = mrNone;
    QString FMensagem;
};

namespace nFrmGrade
{

// Shows `objeto` modally through the framework's nExibirModal. A grid form runs
// its OnShow first (which may close it at once, without a window) and, when the
// window returns with the form still open, is closed as a window would be (its
// OnClose runs; a refusal is shown and the form closes as cancelled). When
// nobody can show it, throws EnException.
bool MostrarModal(TnComponent &objeto);

// Creates the process `classe` by name, builds its grid form (AntesConfigurar,
// DepoisConfigurar with the form) and answers the form, owned by the process.
// Throws EnException when the class is not a registered process with a grid form.
TnFrmGradeGarvet *CriarFormGrade(TnDMPowerParam &processo);

// A process's grid form `form`, built the first time it is asked for (the process keeps it in DepoisConfigurar).
template <class TForm> QObject *FormGrade(TnDMPowerParam &processo, const QPointer<TForm> &form)
{
    if (!form)
        CriarFormGrade(processo);
    return form;
}

// Shows a process's grid form modally (MostrarModal); answers whether it closed with OK.
inline bool ExibirFormGrade(QObject *form)
{
    return MostrarModal(*static_cast<TnComponent *>(form));
}

// A column of a grid form's memory table.
struct TnColunaGrade {
    const char *nome;
    TnFieldType tipo;
    int tamanho;
    const char *label;
    int largura;
};

// Closes the memory table and gives it the columns, in order, with their captions and widths.
void CriarColunas(TnClientDataSet &t, std::initializer_list<TnColunaGrade> colunas);

// The colour of the rows of `form` whose column `campo` holds a number above 0: green (else the default).
std::function<int(int row)> CorVerdeSePositivo(TnFrmGradeGarvet *form, const QString &campo);

// The button of a column: the person picks a row of the browse `browse`, and its `campo` goes into the same column
// of the form's current row (nothing when the browse is cancelled or the form is gone).
void EscolherNaGrade(TnFrmGradeGarvet *form, const QString &browse, const QString &campo);

// One value read from the database (nDMSQLDataSet::PegarValorCampo); null when any parameter is null.
QVariant LerSeInformado(const char *tabela, const char *campo, const char *condicao, const QVariantList &params);

// Creates the browse `classe` by name (a fresh object), opens it, shows it
// modally and, on OK, answers the value of `campo` in its current row (null
// otherwise). The browse is freed afterwards.
QVariant EscolherNoBrowse(const QString &classe, const QString &campo);

// Creates `classe` by name, rereads it when open, shows its form modally, frees it.
void AbrirCadastroModal(const QString &classe);

} // namespace nFrmGrade
