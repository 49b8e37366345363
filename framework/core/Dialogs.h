// Message and choice dialogs behind one service: the Qt one for the program,
// a scripted one for tests and test mode. A dialog nobody can answer fails with
// an exception instead of waiting forever.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

enum TnMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A field of a dialog of several values: its caption, the text proposed (and, once confirmed, the text given),
// whether it may be typed in, and for a number its decimals (-1: text).
struct TnCampoDialogo {
    QString Label{};
    QString Valor{};
    bool Editavel = true;
    int Casas = -1;
};

class TnDialogService
{
  public:
    virtual ~TnDialogService() = default;
    // True for a service that shows windows to a person; such a service is not
    // used in test mode.
    virtual bool Interactive() const = 0;
    // 0-based index of the button chosen.
    virtual int MessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons) = 0;
    virtual void ShowMessage(const QString &text) = 0;
    // False when cancelled; else `chosen` is the index of the entry taken.
    virtual bool InputQueryListBox(const QString &caption, const QStringList &list, int &chosen) = 0;
    // False when cancelled; else `value` is the text typed (it starts as the text proposed). A service that
    // cannot ask throws EnException.
    virtual bool InputQuery(const QString &caption, QString &value);
    // The same under a title of its own (the default service drops the title).
    virtual bool InputQueryTitulo(const QString &titulo, const QString &caption, QString &value);
    // False when cancelled; else each field's Valor holds what was given. `nota` is a read-only text below the
    // fields; `largura` x `altura` the dialog's size (0: its own). A service that cannot ask throws EnException.
    virtual bool InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota,
                                  int largura, int altura);
};

// Installs the service; answers the one it replaces (nullptr for the default).
std::unique_ptr<TnDialogService> nSetDialogService(std::unique_ptr<TnDialogService> service);
// The installed service, else the default one, which answers nothing and throws.
TnDialogService &nDialogService();

// Test mode: no dialog is shown to a person (an interactive service is bypassed).
bool ModoTeste();
void SetModoTeste(bool on);

namespace Ndialogs
{
// Without buttons, one "Ok". Throws EnException when no service can answer
// ("diálogo sem resposta: <text>") or when the answer is not one of the buttons.
int nMessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons = QStringList());
void nShowMessage(const QString &text);
// False when cancelled (or the list is empty: nothing to choose).
bool nInputQueryListBox(const QString &caption, const QStringList &list, int &chosen);
// The same, giving the entry's text.
bool nInputQueryListBox(const QString &caption, const QStringList &list, QString &chosen);
// A line of text asked for; false when cancelled.
bool nInputQuery(const QString &caption, QString &value);
bool nInputQuery(const QString &titulo, const QString &caption, QString &value);
// Several values asked for in one dialog; false when cancelled.
bool nInputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota = QString(),
                       int largura = 0, int altura = 0);
} // namespace Ndialogs

// Answers queued by a test, in order; every dialog is recorded. A dialog for
// which no answer of its kind is queued throws EnException (and is recorded as
// unexpected), so a test cannot hang on it and cannot miss it even when the
// code under test swallows the exception: VerificarTudoRespondido reports it.
class TnScriptedDialogs : public TnDialogService
{
  public:
    static constexpr int Cancelar = -1;

    enum class Tipo { Mensagem, Aviso, Lista, Texto, Campos };
    struct Chamada {
        Tipo tipo;
        TnMsgDlgType kind;  // messages only
        QString texto;      // message text, or the list's caption
        QStringList opcoes; // buttons, or the list's entries
        int resposta;       // button / entry index; Cancelar for a cancelled list
        bool esperada;      // false: no answer was queued for it
        QString titulo{};   // a text asked for under a title of its own
    };

    void Responder(int button);
    void Responder(const QString &buttonCaption); // matched against the dialog's buttons, ignoring case
    void ResponderLista(int chosen);              // Cancelar cancels
    void ResponderLista(const QString &entry);
    void ResponderTexto(const QString &texto); // a text typed and confirmed
    void CancelarTexto();
    // A dialog of several values confirmed with these texts, field by field (fewer: the rest as proposed).
    void ResponderCampos(const QStringList &valores);
    void CancelarCampos();

    const QList<Chamada> &Chamadas() const { return FChamadas; }
    QStringList Textos() const; // every text shown, in order
    int Pendentes() const { return int(FRespostas.size()); }
    // Throws EnException naming the answers left over and the dialogs nobody expected.
    void VerificarTudoRespondido() const;

    bool Interactive() const override { return false; }
    int MessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons) override;
    void ShowMessage(const QString &text) override;
    bool InputQueryListBox(const QString &caption, const QStringList &list, int &chosen) override;
    bool InputQuery(const QString &caption, QString &value) override;
    bool InputQueryTitulo(const QString &titulo, const QString &caption, QString &value) override;
    // Recorded with the fields as "Label=proposed" followed by the note.
    bool InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota, int largura,
                          int altura) override;

  private:
    struct Resposta {
        bool lista;
        int indice;
        QString texto;       // when not empty, the answer is given by caption
        bool livre = false;  // a typed text (texto; indice Cancelar cancels)
        bool campos = false; // a dialog of several values (valores; indice Cancelar cancels)
        QStringList valores{};
    };
    [[noreturn]] void Inesperado(Tipo tipo, TnMsgDlgType kind, const QString &text, const QStringList &options,
                                 const QString &why);
    QList<Resposta> FRespostas;
    QList<Chamada> FChamadas;
};
