// Grid editors of the per-service tax bases of one withholding exception (ISS, IRRF, INSS): every office service with
// its setting, written back in one transaction.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;
class TnField;

// What tells the three editors apart.
struct TnEditorExcecao {
    QString classe;        // registered class name
    QString sigla;         // "ISS", "IRRF", "INSS"
    QString caption;       // panel, page and menu caption
    int index;             // menu index
    QStringList listaBase; // pick list of the base, in its order
};

// The editor. The grid (nClientDataSet) holds one row per office service:
// CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT and the base column (BASEISS ...),
// empty when the service has no setting. The setting a row was loaded with is
// the field's OldValue; saving compares each row with it.
class TKalvoDPConfigurarExcecao : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    explicit TKalvoDPConfigurarExcecao(const TnEditorExcecao &def, QObject *parent = nullptr);

    static void GerarAction(TnActionList &list, int host, const TnEditorExcecao &def);

    void DataModuleCreate() override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void actGravarExecute() override;
    void actCancelarExecute() override;

    // Empties the base of the current row ("Limpar Configuração", Ctrl+Del).
    Q_INVOKABLE void actLimparConfiguracoes();
    // Every row to `Avalor` (-1, 0, 1), or emptied with -2.
    Q_INVOKABLE void ConfigurarMarcarTodas(int Avalor);
    // The grid's keys after the framework's own handling: D, I and S set the
    // base of the current row, Ctrl+Del empties it. True when the key was used.
    bool nDBGridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    Q_INVOKABLE bool nDBGridKeyDown(int key, int modifiers)
    {
        return nDBGridKeyDown(key, Qt::KeyboardModifiers(modifiers));
    }
    // Whether a cell of the base is drawn as changed: the row's base differs from the one it was loaded with.
    Q_INVOKABLE bool BaseAlterada() const;

    Q_INVOKABLE bool TemAlteracao() const { return FTemAlteracao; }
    int CodigoExcecao() const { return FCodigoExcecao; }
    const TnEditorExcecao &Editor() const { return FDef; }
    QString Parametro() const { return QStringLiteral("pCodigoExcecao") + FDef.sigla; }
    QString ColunaBase() const { return QStringLiteral("BASE") + FDef.sigla; }
    QString TabelaServicos() const { return QStringLiteral("EXCECAO%1SERVICOESCRIT").arg(FDef.sigla); }
    QString ColunaExcecao() const { return QStringLiteral("CODIGOEXCECAO") + FDef.sigla; }

  private:
    TnField *CampoBase();
    int LerCodigo();
    void Carregar();
    void DefinirBase(const QVariant &valor);

    TnEditorExcecao FDef;
    int FCodigoExcecao = -1;
    bool FTemAlteracao = false;
    bool FAtualizandoTela = true; // the grid's display updates
};

class TKalvoDPConfigurarExcecaoISS : public TKalvoDPConfigurarExcecao
{
    Q_OBJECT
  public:
    TKalvoDPConfigurarExcecaoISS();
    static void GerarPrincAction(TnActionList &list, int host);
};

class TKalvoDPConfigurarExcecaoIRRF : public TKalvoDPConfigurarExcecao
{
    Q_OBJECT
  public:
    TKalvoDPConfigurarExcecaoIRRF();
    static void GerarPrincAction(TnActionList &list, int host);
};

class TKalvoDPConfigurarExcecaoINSS : public TKalvoDPConfigurarExcecao
{
    Q_OBJECT
  public:
    TKalvoDPConfigurarExcecaoINSS();
    static void GerarPrincAction(TnActionList &list, int host);
};
