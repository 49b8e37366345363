// "Reajustar Serviços e Serviços Diferenciados" and its undo: prices of the services register or the clients'
// differentiated prices changed by a percentage (and, on request, the unit values of variable services not yet
// invoiced), each replaced price kept in its row so that one undo brings it back.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <functional>

class TnActionList;

// What the readjustment and its undo share: the panel's rules, the selections and the result lines.
class TKalvoDPReajusteServDifBase : public TnDMPowerParam
{
    Q_OBJECT
  public:
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

  protected:
    virtual void ServicosRegistro() = 0;
    virtual void ServicosDiferenciados() = 0;
    void npqPowerParamParamChange(TnpqParamItem &item);

    // The panel items both processes declare (the readjustment adds its percentage and rounding).
    void AdicionarParametros(bool reajuste);
    // " and <filter>" on `coluna` from a code-list parameter; nothing for a blank text or the default "0".
    QString Filtro(const char *alias, const QString &coluna, QVariantList &params);
    // The differentiated prices whose client has a contract (without exit date unless exited clients count).
    QString SelectDiferenciados(QVariantList &params, bool somenteComAnterior);
    // The condition that limits variable services to those still to bill from "Data Inicial", with or
    // without a differentiated price for their client and service.
    QString CondicaoVariaveis(bool diferenciado, QVariantList &params);
    bool ConsideraBaixados();
    // The line prefix: client (differentiated prices only) and service, unless a single one was chosen.
    QString Prefixo(bool diferenciado, const QVariant &cliente, const QVariant &servico, const QString &descricao);
    // Runs one row's update; false (nothing changed) when it fails.
    bool AtualizarLinha(const QString &sql, const QVariantList &params);
    // Walks the prices of `select` (with CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT and, for differentiated prices,
    // CODIGOCLIENTE), writing each with `atualizacao` (its parameters: the new price when `novo` computes one,
    // the client, the service) and recording its result line: "Vlr Atual: " the price, then `rotulo` and the
    // price written (computed by `novo`, or read from `campoRetornado`).
    void Percorrer(const QString &select, const QVariantList &params, bool diferenciado, const char *campoPreco,
                   const char *rotulo, const std::function<Decimal(const Decimal &)> &novo, const QString &atualizacao,
                   const char *campoRetornado = nullptr);
    void PostarResumo();

  private:
    QStringList FLinhas; // result lines of the run
};

class TKalvoDPReajusteServDiferenciado : public TKalvoDPReajusteServDifBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    void ValidarDado() override;
    // The variable services' step, inside the run's transaction.
    void ReajustarServicosVariaveis(bool ADeveSerServicoDiferenciado);

  protected:
    void ServicosRegistro() override;
    void ServicosDiferenciados() override;

  private:
    Decimal Novo(const Decimal &valor);
    Decimal Percentual();
};

class TKalvoDPCancelaReajServDif : public TKalvoDPReajusteServDifBase
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // The variable services' undo, one statement inside the run's transaction.
    void CancelarReajusteServicosVariaveis(bool ADeveSerServicoDiferenciado);

  protected:
    void ServicosRegistro() override;
    void ServicosDiferenciados() override;
};
