// Dialog service, its default (which never waits) and the scripted service.
#include "framework/core/Dialogs.h"

#include "framework/core/Exceptions.h"

namespace
{

// Returned rather than thrown, so each caller writes `throw semResposta(...)` and a function with
// a result needs no return after it.
EnException semResposta(const QString &text)
{
    return EnException(QStringLiteral("diálogo sem resposta: ") + text);
}

// Used when no service is installed, or in test mode instead of an interactive
// one: nobody is there to answer, so asking fails; a plain message goes to the log.
class TnNoDialogs : public TnDialogService
{
  public:
    bool Interactive() const override { return false; }
    int MessageDlg(const QString &text, TnMsgDlgType, const QStringList &) override { throw semResposta(text); }
    void ShowMessage(const QString &text) override { qInfo("mensagem: %s", qPrintable(text)); }
    bool InputQueryListBox(const QString &caption, const QStringList &, int &) override { throw semResposta(caption); }
    bool InputQuery(const QString &caption, QString &) override { throw semResposta(caption); }
    bool InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &, const QString &, int, int) override
    {
        throw semResposta(caption);
    }
};

// Held by value, `none` exists whether or not a service is installed, so current() has an object
// to refer to in both cases.
struct State {
    std::unique_ptr<TnDialogService> service;
    TnNoDialogs none;
    bool modoTeste = false;
};

State &state()
{
    // Created on first use and not deleted, so the dialogs still work while other static objects
    // are being constructed or destroyed.
    static State *s = new State;
    return *s;
}

TnDialogService &current()
{
    State &s = state();
    // Decided again on each call: switching test mode bypasses or restores an interactive service
    // without reinstalling it. A service that is not interactive, such as the scripted one, stays
    // in use in test mode.
    if (!s.service || (s.modoTeste && s.service->Interactive()))
        return s.none;
    return *s.service;
}

} // namespace

std::unique_ptr<TnDialogService> nSetDialogService(std::unique_ptr<TnDialogService> service)
{
    // After the swap the parameter holds the previous service, whose ownership passes to the
    // caller; dropping the result destroys it. Passing nullptr brings the default back.
    std::swap(state().service, service);
    return service;
}

// The reference stays valid only as long as that service lives, so it should not be kept across
// nSetDialogService.
TnDialogService &nDialogService()
{
    return current();
}

bool ModoTeste()
{
    return state().modoTeste;
}

void SetModoTeste(bool on)
{
    state().modoTeste = on;
}

int Ndialogs::nMessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons)
{
    const QStringList shown = buttons.isEmpty() ? QStringList{QStringLiteral("Ok")} : buttons;
    const int answer = current().MessageDlg(text, kind, shown);
    // The index comes from whichever service is installed, so it is checked against the buttons
    // really shown. With the default "Ok" only 0 passes.
    if (answer < 0 || answer >= shown.size())
        throw EnException(QStringLiteral("resposta %1 fora dos botões (%2) do diálogo: %3")
                              .arg(answer)
                              .arg(shown.join(QStringLiteral(", ")), text));
    return answer;
}

void Ndialogs::nShowMessage(const QString &text)
{
    current().ShowMessage(text);
}

bool Ndialogs::nInputQueryListBox(const QString &caption, const QStringList &list, int &chosen)
{
    // The service is not asked at all here, so a scripted answer queued for this list stays queued
    // and no call is recorded.
    if (list.isEmpty())
        return false;
    // A local index keeps `chosen` untouched when the dialog is cancelled or the service answers
    // outside the list.
    int pick = -1;
    if (!current().InputQueryListBox(caption, list, pick))
        return false;
    if (pick < 0 || pick >= list.size())
        throw EnException(QStringLiteral("escolha %1 fora da lista do diálogo: %2").arg(pick).arg(caption));
    chosen = pick;
    return true;
}

bool TnDialogService::InputQuery(const QString &caption, QString &)
{
    throw semResposta(caption);
}

bool Ndialogs::nInputQuery(const QString &caption, QString &value)
{
    return current().InputQuery(caption, value);
}

bool TnDialogService::InputQueryTitulo(const QString &, const QString &caption, QString &value)
{
    // A virtual call: a service that overrides only InputQuery also answers titled questions.
    return InputQuery(caption, value);
}

bool Ndialogs::nInputQuery(const QString &titulo, const QString &caption, QString &value)
{
    return current().InputQueryTitulo(titulo, caption, value);
}

bool TnDialogService::InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &, const QString &, int, int)
{
    throw semResposta(caption);
}

bool Ndialogs::nInputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota,
                                 int largura, int altura)
{
    return current().InputQueryCampos(caption, campos, nota, largura, altura);
}

bool Ndialogs::nInputQueryListBox(const QString &caption, const QStringList &list, QString &chosen)
{
    int i = -1;
    if (!nInputQueryListBox(caption, list, i))
        return false;
    // The index overload has already thrown for a pick outside the list, so `i` is valid here.
    chosen = list[i];
    return true;
}

// --- scripted dialogs -------------------------------------------------------

void TnScriptedDialogs::Responder(int button)
{
    FRespostas.append(Resposta{false, button, QString()});
}

void TnScriptedDialogs::Responder(const QString &buttonCaption)
{
    FRespostas.append(Resposta{false, -1, buttonCaption});
}

void TnScriptedDialogs::ResponderLista(int chosen)
{
    // Any negative index is stored as Cancelar, because InputQueryListBox compares with that exact
    // value: -5 becomes -1 and cancels instead of being handed out as an entry.
    FRespostas.append(Resposta{true, chosen < 0 ? Cancelar : chosen, QString()});
}

void TnScriptedDialogs::ResponderLista(const QString &entry)
{
    FRespostas.append(Resposta{true, -1, entry});
}

void TnScriptedDialogs::ResponderTexto(const QString &texto)
{
    // Index 0 marks the answer as confirmed, which lets an empty text be a valid answer distinct
    // from a cancel.
    FRespostas.append(Resposta{false, 0, texto, true});
}

void TnScriptedDialogs::CancelarTexto()
{
    FRespostas.append(Resposta{false, Cancelar, QString(), true});
}

bool TnScriptedDialogs::InputQuery(const QString &caption, QString &value)
{
    // Only the head of the queue is looked at. An answer of another kind there makes the dialog
    // fail, even if a fitting one is queued behind it.
    if (FRespostas.isEmpty() || !FRespostas.first().livre)
        Inesperado(Tipo::Texto, mtCustom, caption, QStringList(), QString());
    const Resposta r = FRespostas.takeFirst();
    // Recorded before `value` is overwritten, so the call's options hold the text proposed, not
    // the one given.
    FChamadas.append(Chamada{Tipo::Texto, mtCustom, caption, QStringList(value), r.indice, true});
    if (r.indice == Cancelar)
        return false;
    value = r.texto;
    return true;
}

bool TnScriptedDialogs::InputQueryTitulo(const QString &titulo, const QString &caption, QString &value)
{
    const bool ok = InputQuery(caption, value);
    // InputQuery has just appended its record, so last() is this dialog. When it throws, this line
    // is not reached and the record has no title.
    FChamadas.last().titulo = titulo;
    return ok;
}

void TnScriptedDialogs::ResponderCampos(const QStringList &valores)
{
    FRespostas.append(Resposta{false, 0, QString(), false, true, valores});
}

void TnScriptedDialogs::CancelarCampos()
{
    FRespostas.append(Resposta{false, Cancelar, QString(), false, true, {}});
}

bool TnScriptedDialogs::InputQueryCampos(const QString &caption, QList<TnCampoDialogo> &campos, const QString &nota,
                                         int, int)
{
    // Built before the answers are written into the fields, so the record shows the proposed
    // values.
    QStringList mostrados;
    for (const TnCampoDialogo &c : campos)
        mostrados << c.Label + QLatin1Char('=') + c.Valor;
    if (!nota.isEmpty())
        mostrados << nota;
    if (FRespostas.isEmpty() || !FRespostas.first().campos)
        Inesperado(Tipo::Campos, mtCustom, caption, mostrados, QString());
    const Resposta r = FRespostas.takeFirst();
    FChamadas.append(Chamada{Tipo::Campos, mtCustom, caption, mostrados, r.indice, true});
    if (r.indice == Cancelar)
        return false;
    // Values go by position, and a read-only field uses up its place: for fields A, B (read-only),
    // C and the values "1", "2", "3", A gets "1", B keeps its own and C gets "3". Values beyond
    // the last field are ignored.
    for (int i = 0; i < campos.size() && i < r.valores.size(); ++i)
        if (campos[i].Editavel)
            campos[i].Valor = r.valores[i];
    return true;
}

QStringList TnScriptedDialogs::Textos() const
{
    QStringList out;
    for (const Chamada &c : FChamadas)
        out.append(c.texto);
    return out;
}

void TnScriptedDialogs::Inesperado(Tipo tipo, TnMsgDlgType kind, const QString &text, const QStringList &options,
                                   const QString &why)
{
    // Appended before the throw, since VerificarTudoRespondido finds the dialog through this
    // record with `esperada` false.
    FChamadas.append(Chamada{tipo, kind, text, options, -1, false});
    throw EnException(QStringLiteral("diálogo sem resposta: ") + text + why);
}

int TnScriptedDialogs::MessageDlg(const QString &text, TnMsgDlgType kind, const QStringList &buttons)
{
    // A button answer is the kind with none of the three flags set, so each flag has to be ruled
    // out.
    if (FRespostas.isEmpty() || FRespostas.first().lista || FRespostas.first().livre || FRespostas.first().campos)
        Inesperado(Tipo::Mensagem, kind, text, buttons, QString());
    // Copied but left in the queue until it proves usable. If "Sim" is queued and the only button
    // is "Ok", the dialog throws and VerificarTudoRespondido reports both the unexpected dialog
    // and the unused answer.
    const Resposta r = FRespostas.first();
    int answer = r.indice;
    if (!r.texto.isEmpty()) {
        answer = -1;
        // Stops at the first match: "sim" against "Não", "Sim" gives 1.
        for (int i = 0; i < buttons.size() && answer < 0; ++i)
            if (buttons[i].compare(r.texto, Qt::CaseInsensitive) == 0)
                answer = i;
        if (answer < 0)
            Inesperado(Tipo::Mensagem, kind, text, buttons,
                       QStringLiteral(" (resposta \"%1\" não é um dos botões)").arg(r.texto));
    }
    if (answer < 0 || answer >= buttons.size())
        Inesperado(Tipo::Mensagem, kind, text, buttons,
                   QStringLiteral(" (resposta %1 fora dos %2 botões)").arg(answer).arg(buttons.size()));
    FRespostas.removeFirst();
    FChamadas.append(Chamada{Tipo::Mensagem, kind, text, buttons, answer, true});
    return answer;
}

void TnScriptedDialogs::ShowMessage(const QString &text)
{
    // Takes nothing from the queue and counts as expected, so a plain message needs no scripted
    // answer.
    FChamadas.append(Chamada{Tipo::Aviso, mtInformation, text, QStringList(), 0, true});
}

bool TnScriptedDialogs::InputQueryListBox(const QString &caption, const QStringList &list, int &chosen)
{
    if (FRespostas.isEmpty() || !FRespostas.first().lista)
        Inesperado(Tipo::Lista, mtCustom, caption, list, QString());
    const Resposta r = FRespostas.first();
    int answer = r.indice;
    if (!r.texto.isEmpty()) {
        // Unlike button captions, the entry must match exactly, including case; of duplicate
        // entries the first is taken.
        answer = int(list.indexOf(r.texto));
        if (answer < 0)
            Inesperado(Tipo::Lista, mtCustom, caption, list,
                       QStringLiteral(" (escolha \"%1\" não está na lista)").arg(r.texto));
    }
    // Only the upper bound is tested, because a negative index at this point means cancelled. With
    // two entries, index 2 is refused.
    if (answer >= list.size())
        Inesperado(Tipo::Lista, mtCustom, caption, list,
                   QStringLiteral(" (escolha %1 fora dos %2 itens)").arg(answer).arg(list.size()));
    // The answer is used up for a cancelled list too, and that call is recorded with Cancelar as
    // its result.
    FRespostas.removeFirst();
    FChamadas.append(Chamada{Tipo::Lista, mtCustom, caption, list, answer, true});
    if (answer == Cancelar)
        return false;
    chosen = answer;
    return true;
}

void TnScriptedDialogs::VerificarTudoRespondido() const
{
    // Problems are collected first and thrown as one message, so a single failure names every
    // unexpected dialog as well as the number of answers left. Nothing is cleared, so a second
    // call reports the same.
    QStringList problems;
    for (const Chamada &c : FChamadas)
        if (!c.esperada)
            problems.append(QStringLiteral("diálogo inesperado: ") + c.texto);
    if (!FRespostas.isEmpty())
        problems.append(QStringLiteral("%1 resposta(s) não usada(s)").arg(FRespostas.size()));
    if (!problems.isEmpty())
        throw EnException(problems.join(QStringLiteral("; ")));
}
