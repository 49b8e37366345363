// The cost-centre apportionment of one account line of a transaction: shares of the line's value on analytic cost
// centres allowed for its account, each centre once, never above the line's value.
#pragma once

#include "framework/data/ClientDataSet.h"
#include "framework/finance/RateioCentroCusto.h"
#include "framework/modules/PowerParam.h"

#include <memory>
#include <optional>

class TTransacao;
class TConta;

class TnFprDPTransacaoRateioCentroCusto : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void AntesConfigurar(QObject *form) override;
    void DepoisConfigurar(QObject *form) override;
    void Executar() override;

    // What the grid's cells do: a cost centre typed into a row, a value typed, a new row, a row removed. A cell of
    // the last row taken while the shares do not cover the line appends the next share; Tab or Enter taking the
    // last share's value appends it in any case (ConfirmarValor).
    void AlterarCentroCusto(int linha, const QString &texto);
    void AlterarValor(int linha, const QString &texto);
    void NovaLinha();
    void RemoverLinha(int linha);

    // The sum of the line's shares.
    Decimal SomaTotal() const { return FSomaTotal; }
    // The cost centres offered by the search, as a filter of FPRCENTROCUSTO ("" for all).
    const QString &Filtro() const { return FFiltro; }
    TnClientDataSet &CdsRateio() { return FCdsRateio; }

  private:
    TConta &Conta() const;
    TRateioCentroCusto &Linha(int linha);
    // Checks the share with `valor` and writes it into the line (the new share joins it).
    void Postar(TRateioCentroCusto &rateio, const Decimal &valor);
    void Recarregar();
    void CalcularTotal();
    // A share's value taken in its cell: Tab or Enter go on to the next share's cost centre, appending one after
    // the last share.
    void ConfirmarValor(int linha, const QString &texto);
    // After the last row's cell was taken: the next share, proposed with what is left of the line.
    void ProporProximaLinha(int linha);
    // Keys on the grid outside a cell editor: Del asks before removing a share, Tab or Enter from the value goes on
    // to the next share (appending one after the last).
    bool Tecla(int linha, int tecla, int modificadores);

    std::shared_ptr<TTransacao> FTransacao;
    int FTipoChamada = 1;
    int FHashConta = 0;
    std::optional<TRateioCentroCusto> FRateio; // the share being inserted
    Decimal FSomaTotal;
    QString FFiltro;
    QList<qint64> FPermitidos;
    TnClientDataSet FCdsRateio;
    QString FCampoAtual;
    std::pair<int, QString> FCelulaDestino{-1, QString()};
};
