// Base of the per-client service grids: every office service in one grid with the client's stored value, written back
// in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

class TnActionList;
class TnField;

// How the grid paints a cell's text.
enum class TnCorCelula { TextoJanela, Verde, Branco };

// The grid dataset holds CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, the value
// fields of the subclass and the hidden ARMAZENADO (1 when the client has a
// stored row for the service). Each row keeps the values it was loaded with
// (the dataset's change log), against which the save decides per service:
// new value 0 -> delete; no stored row -> insert; otherwise -> update.
// A stored row is updated even when its stored value was 0, so giving it a
// value never collides with the row already there.
class TKalvoDPClienteServicoEscritGrade : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    // A pending change: the service, the new value and the value to keep.
    struct TnAlterar {
        int FCodigoServicoEscrit = 0;
        QVariant FValorServico;
        QVariant FValorAntServico;
    };

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;
    void actGravarExecute() override;
    void actCancelarExecute() override;

    Q_INVOKABLE int CodigoCliente() const { return FCodigoCliente; }
    Q_INVOKABLE bool TemAlteracao() const { return FTemAlteracao; }
    void SetTemAlteracao(bool v) { FTemAlteracao = v; }
    // The colour of the current row's value text; `selecionada`: the cell is selected and the grid has the focus.
    TnCorCelula CorCelula(bool selecionada);
    // The same as a number (0 window text, 1 green, 2 white), for callers that reach the class by name.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada) { return int(CorCelula(selecionada)); }
    // A key pressed in the grid (Qt key code and Qt::KeyboardModifiers); true when the process acted on it.
    Q_INVOKABLE virtual bool nDBGridKeyDown(int key, int shift);
    Q_INVOKABLE virtual void nDBGridDblClick();
    // Drops the grid's pending changes; with `recarregar`, reads the grid again.
    Q_INVOKABLE void CancelarAlteracoes(bool recarregar);
    // Whether the value of the grid's row `linha` (0-based) differs from what was loaded.
    bool LinhaAlterada(int linha) const;

  protected:
    // The client parameter's alias and the panel's other settings, in DataModuleCreate.
    virtual QString AliasCliente() const { return QStringLiteral("pCodigoCliente"); }
    virtual void CriarParametros() = 0;
    // The value fields after code and description; the first is the value compared.
    virtual void CriarCamposValor(TnClientDataSet &ds) = 0;
    virtual QString CampoValor() const = 0;
    // A field whose loaded value an insert keeps (empty: none).
    virtual QString CampoValorAnterior() const { return QString(); }
    virtual int TamanhoDescricao() const { return 50; }
    // Select of the client's stored rows: the service code, then one column per value field (client bound once).
    virtual QString SelectArmazenados() const = 0;
    // Writes the lists in the caller's transaction, in the order of the subclass.
    virtual void Escrever(const QList<TnAlterar> &inserir, const QList<int> &excluir,
                          const QList<TnAlterar> &alterar) = 0;

    // The grid's action on "01 Cadastros\\20 Clientes" of host 7.
    static void GerarAcaoCliente(TnActionList &list, int host, const QString &classe, const QString &caption,
                                 int index);
    // The required client parameter (alias AliasCliente()), picked from the client browse.
    void CriarParametroCliente(const QString &caption, const QString &dicionario, const QString &hint = QString());
    // Updates the client's stored row of `servico`; when another user deleted it meanwhile, throws (nothing is saved).
    static void AlterarArmazenado(const QString &sql, const QVariantList &params, int servico);

    TnField *CampoGrade(const QString &nome);
    // Puts the current row in edit, sets the value fields and posts (the changed mark set).
    void DefinirValores(const QVariantList &valores);
    void CarregarGrade();

  private:
    static bool EhZero(const QVariant &v);
    int FCodigoCliente = -1;
    bool FTemAlteracao = false;
    QHash<int, QVariant> FCarregados; // service -> the value loaded
};
