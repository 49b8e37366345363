// An editable grid form as a window (or a test) drives it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A caption, columns with captions, rows the person edits cell by cell (no
// insert, no delete), buttons by name, and a close the form may refuse. The
// modal presenter draws any class that implements it.
class IKalvoFormGrade
{
  public:
    enum TnModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    virtual ~IKalvoFormGrade();

    virtual QString Titulo() const = 0;
    // Whether the grid is shown (a form with nothing to edit hides it).
    virtual bool Visivel() const = 0;
    // The visible columns in order, their captions, whether the person may edit one.
    virtual QStringList Colunas() const = 0;
    virtual QString Rotulo(const QString &campo) const = 0;
    virtual bool Editavel(const QString &campo) const = 0;
    virtual int Linhas() const = 0;
    virtual QVariant Valor(int linha, const QString &campo) const = 0;
    // The colour of a row, 0xBBGGRR; 0 for the default.
    virtual int Cor(int linha) const = 0;
    // Edits one cell and posts the row at once; a refusal answers false with UltimaMensagem().
    virtual bool Editar(int linha, const QString &campo, const QVariant &valor) = 0;
    virtual QStringList NomesBotoes() const = 0;
    // Runs a button; false with UltimaMensagem() when its work failed.
    virtual bool Pressionar(const QString &botao) = 0;
    // Tries to close with mrOk or mrCancel; false (with UltimaMensagem()) keeps the form open.
    virtual bool FecharComo(int modalResult) = 0;
    virtual QString UltimaMensagem() const = 0;
};
