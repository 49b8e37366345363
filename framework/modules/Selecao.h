// The selection: the office, the working period and the other parameters that browses and processes work inside.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// One selection parameter. Its name is a column and a comparison: "X_MAIORIGUAL"
// bounds column X from below, "X_MENORIGUAL" from above, "X_ISNULL" matches the
// value or null, any other name is the column itself. The value is kept converted
// to the parameter's type (integers as int/qint64, NUMERIC as Decimal, dates as
// QDate...); null when unset.
//
// Text form (the dialog's fields and the published global values): dates
// "dd/MM/yyyy", date-times "dd/MM/yyyy HH:mm:ss", times "HH:mm:ss", decimals with
// a decimal comma and no thousands separator ("1234,50"), booleans "1"/"0".
// Text is read in that form and also in the ISO/canonical one ("2024-02-28",
// "1234.50"; with a comma present, dots are thousands separators).
class TnParam
{
  public:
    TnParam() = default;
    TnParam(const QString &name, TnFieldType type) : FName(name), FDataType(type) {}

    const QString &Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }
    TnFieldType DataType() const { return FDataType; }
    // Changing the type converts the value; a value the new type cannot hold throws EnException.
    void SetDataType(TnFieldType type);
    // Text of the dialog's label; the name when none was given.
    QString Caption() const { return FCaption.isEmpty() ? FName : FCaption; }
    void SetCaption(const QString &caption) { FCaption = caption; }
    // Shown in the selection dialog.
    bool Visible() const { return FVisible; }
    void SetVisible(bool on) { FVisible = on; }
    // The dialog does not close with OK while it is empty.
    bool Obrigatorio() const { return FObrigatorio; }
    void SetObrigatorio(bool on) { FObrigatorio = on; }

    QVariant Value() const { return FValue; }
    // Converted to the type (EnException naming the parameter when it cannot be).
    void SetValue(const QVariant &value);
    // Unset: null, or empty text.
    bool IsNull() const;
    void Clear() { FValue = QVariant(); }

    QString AsString() const;
    // An empty text clears; unreadable text throws EnException.
    void SetAsString(const QString &text);
    int AsInteger() const;
    qint64 AsLargeInt() const;
    Decimal AsDecimal() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;

    // The column the name filters and the comparison: "DataVctoCR_MAIORIGUAL" -> "DataVctoCR", ">=".
    QString Coluna() const;
    QString Operador() const; // ">=", "<=", "=" or "isnull" (equal or null)
    // The condition on `column` (Coluna() when empty) with the value appended to `binds`;
    // empty (nothing appended) for an unset parameter.
    QString CondicaoSQL(QVariantList &binds, const QString &column = QString()) const;

    // The text form of a value of a type.
    static QString Texto(const QVariant &value, TnFieldType type);
    // The value of a text in a type: null for an empty text; `ok` false (and null) for an unreadable one.
    static QVariant LerTexto(const QString &text, TnFieldType type, bool *ok);

  private:
    QString FName;
    TnFieldType FDataType = TnFieldType::String;
    QString FCaption;
    bool FVisible = true;
    bool FObrigatorio = false;
    QVariant FValue;
};

// Parameters in their order, names matched without regard to case and unique.
// Copies are independent (a copy saved before a dialog restores it exactly).
// Pointers and references to parameters stay valid until the list changes shape.
class TnParams
{
  public:
    int Count() const { return int(FItems.size()); }
    TnParam &operator[](int index) { return FItems[index]; }
    const TnParam &operator[](int index) const { return FItems[index]; }
    int IndexOf(const QString &name) const;
    TnParam *FindParam(const QString &name);
    const TnParam *FindParam(const QString &name) const;
    // EnException when there is no parameter of that name.
    TnParam &ParamByName(const QString &name);
    const TnParam &ParamByName(const QString &name) const;
    // A new unset parameter at the end; EnException when the name is empty or taken.
    TnParam &CreateParam(TnFieldType type, const QString &name);
    TnParam &AddParam(const TnParam &param);
    void Delete(int index);
    bool Remove(const QString &name);
    void Clear() { FItems.clear(); }
    QStringList Names() const;

    // The named parameter's value, null when it is missing.
    QVariant Value(const QString &name) const;
    // Sets an existing parameter (EnException when it is missing).
    void SetValue(const QString &name, const QVariant &value);
    // Present and not null.
    bool Definido(const QString &name) const;

  private:
    QList<TnParam> FItems;
};

// The selection component: the parameter list of a selection data module.
class TnSelecao
{
  public:
    TnParams &GetParams() { return FParams; }
    const TnParams &GetParams() const { return FParams; }

    // A full copy of the parameters, and its restoration (names, types, values, order).
    TnParams Copiar() const { return FParams; }
    void Restaurar(const TnParams &saved) { FParams = saved; }

    // The names of `verificaSelecao` (";"-separated) that are missing or unset, in their order.
    QStringList NaoDefinidos(const QString &verificaSelecao) const;

  private:
    TnParams FParams;
};

class TnDMSelecao;

// The selection dialog as the framework sees it: one field per parameter shown,
// holding the parameter's text. A user interface (or a test) fills the texts and
// closes it through Fechar, which asks the selection's FormCloseQuery first.
class TnSelecaoForm
{
  public:
    enum TnModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    struct TnCampo {
        QString nome; // the parameter's name
        QString caption;
        TnFieldType tipo = TnFieldType::String;
        QString texto;
        bool obrigatorio = false;
        bool podeFocar = true;
    };

    explicit TnSelecaoForm(TnDMSelecao *owner) : FOwner(owner) {}

    TnDMSelecao *Owner() const { return FOwner; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption) { FCaption = caption; }

    QList<TnCampo> &Campos() { return FCampos; }
    const QList<TnCampo> &Campos() const { return FCampos; }
    int CampoCount() const { return int(FCampos.size()); }
    TnCampo &Campo(int index) { return FCampos[index]; }
    // By parameter name, letter case ignored; nullptr for none.
    TnCampo *FindCampo(const QString &name);
    // EnException when the dialog has no field of that name.
    void SetTexto(const QString &name, const QString &texto);
    QString Texto(const QString &name) const;

    // Index of the field with the focus; -1 for none.
    int CampoFocado() const { return FFocado; }
    // False (focus unchanged) when the field cannot take the focus.
    bool SetFocus(int index);

    int ModalResult() const { return FModalResult; }
    bool Fechado() const { return FFechado; }
    // Tries to close with the result. The owner's FormCloseQuery decides; an
    // EnException it raises keeps the dialog open with its message in Mensagem()
    // (an EnField moves the focus to the field it names). Answers whether it closed.
    bool Fechar(int modalResult);
    // The message of the last refused closing; empty after a closing.
    QString Mensagem() const { return FMensagem; }

  private:
    TnDMSelecao *FOwner;
    QString FCaption;
    QList<TnCampo> FCampos;
    int FFocado = -1;
    int FModalResult = mrNone;
    bool FFechado = false;
    QString FMensagem;
};

// Shows the selection dialog and returns once it is closed (TnSelecaoForm::Fechar
// answered true); returning with the dialog open counts as a cancel. Set by the
// user interface; tests set a scripted one.
using TnSelecaoDialogo = std::function<void(TnSelecaoForm &)>;
// Installs the dialog; answers the one it replaces.
TnSelecaoDialogo nSetSelecaoDialogo(TnSelecaoDialogo dialogo);

// Base of the hosts' selection data modules. Each host program supplies its
// subclass in its entry of FnDMSelecaoClass; the framework makes one object of it
// per run (nDMSelecao) and every module reads its parameters
// (nSelecaoAtual().GetParams()). A subclass declares its parameters in nSelecao
// (constructor or DataModuleCreate) and overrides the virtual operations below,
// calling the base where its algorithm says so.
class TnDMSelecao : public TnComponent
{
    Q_OBJECT
  public:
    TnDMSelecao() = default;

    TnSelecao nSelecao;
    TnParams &GetParams() { return nSelecao.GetParams(); }

    // Refresh after parameters changed: `paramAlterados` are the names, ";"-separated.
    // Nothing happens with no names (answer false); else every listener of
    // SelecaoAtualizada rereads (open entities and browses filtered by those names) and the answer is true.
    virtual bool Atualizar(TnSelecaoForm *frm, const QString &paramAlterados);
    // Asked before the dialog closes; `canClose` false (or an exception) keeps it open.
    // With OK, the base refuses a field whose text its parameter's type cannot read and an empty field that
    // is required (EnField naming the parameter).
    virtual void FormCloseQuery(TnSelecaoForm *frm, bool &canClose);
    // Shows the dialog with the parameters the calling class requires (";"-separated, marked required).
    // The dialog holds the first QuantidadeDeParametrosMostrar visible parameters and every required one.
    // On OK: the texts go into the parameters, Atualizar runs with the names of every parameter shown
    // (all of them were confirmed), then DepoisConfirmacao and CarregarExternalVal; answers true.
    // Cancelled: nothing changes; answers false. EnException when no dialog is installed.
    virtual bool ShowSelecionar(const QString &verificaSelecao);
    // After a confirmed dialog: publishes the global values (PublicarValoresGlobais).
    virtual void DepoisConfirmacao(TnSelecaoForm *frm);
    // How many parameters the dialog shows; the base shows them all.
    virtual int QuantidadeDeParametrosMostrar();
    // After a confirmed dialog: report-heading variables for the chosen values. The base sets none.
    virtual void CarregarExternalVal(TnSelecaoForm *frm);

    // For every parameter, in order, four global values holding its text (empty when unset):
    // "g" + name, "p" + name, "p" + name + "_Pad", "g" + name + "Ativa".
    void PublicarValoresGlobais();
    // The framework's active period date, from a date or its text (null when unreadable).
    void CarregarDataPeridoAtivo(const QVariant &data);
    QDate DataPeriodoAtivo() const { return FDataPeriodoAtivo; }

    // Makes sure the named parameters (";"-separated) are set, showing the dialog for them when some
    // are not. False when the user cancelled; EnException naming them when they are still unset after
    // the dialog was confirmed.
    bool VerificarSelecao(const QString &verificaSelecao);

  signals:
    // The parameters of these names changed (upper-case spelling kept as given).
    void SelecaoAtualizada(const QStringList &nomes);

  protected:
    // The working copy of the parameters, for subclasses whose dialog needs one
    // (made and freed by them around the base's ShowSelecionar).
    std::unique_ptr<TnParams> FParams;

  private:
    QDate FDataPeriodoAtivo;
};

// The running host's selection data module, made on first use (and again after
// the host changed) from the host's entry of FnDMSelecaoClass, or a bare
// TnDMSelecao when the host has none. EnException when the entry makes an
// object that is not a TnDMSelecao.
TnDMSelecao &nDMSelecao();
// Its selection component: GetParams() holds the selection parameters.
TnSelecao &nSelecaoAtual();
// nDMSelecao().VerificarSelecao(names); true at once for no names.
bool nVerificarSelecao(const QString &verificaSelecao);
// Destroys the selection object (the next use makes it again).
void nLiberarSelecao();
// Destroys it when `module` made it: to be called before that module's library is closed.
void nLiberarSelecaoDoModulo(const QString &module);
