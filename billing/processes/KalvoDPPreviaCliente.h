// Client billing preview: what a client's next billing would hold in a date range (fixed services valid in it,
// variable services no invoice holds), in local currency, with the client's header and the grand total. Read only:
// a service opened from the grid is edited by its own entity.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QList>
#include <QVariant>

class TnActionList;

class TKalvoDPPreviaCliente : public TnDMPowerParamGrid
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);

    // The header values: client, collector account, due day, grand total.
    Q_INVOKABLE QStringList Cabecalho() const { return {FCliente, FCobrador, FDiasVencimento, TextoTotal()}; }
    Q_INVOKABLE QString TextoTotal() const;
    // Closes / opens the group whose header is the current row (numeric-pad minus and plus, Alt+Up / Alt+Down).
    Q_INVOKABLE void FecharGrupo();
    Q_INVOKABLE void AbrirGrupo();
    // Opens the current service in its entity's form (double click, Ctrl+Enter); the row and the total follow.
    Q_INVOKABLE void EditarServico();
    // 0xBBGGRR of the current row's text: grey for service rows when separating, 0 otherwise.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada);

    // The rate that turns a value in `moeda` into local money on the base date: 1 for no currency, or a
    // currency without a quote on its day.
    Decimal Taxa(int moeda) const;

  private:
    struct TnLinha {
        QChar origem; // 'F' fixed, 'V' variable
        int servico = 0, escrit = 0, moeda = 0, seq = 0;
        QString descricao;
        QVariant tipoServico;
        Decimal qtd, unit, total;
        QDate data;
    };
    void VerificarLimites() const;
    void AdicionarLinha(const TnLinha &l);
    void Somar(const QVariant &tipo, const Decimal &valor, int sinal);
    void PreencherCabecalho();

    QList<TnLinha> FLinhas; // the last run's services, for reopening groups
    QDate FDataInicial, FDataFinal, FDataBase;
    int FCodigoEscrit = 0, FCodigoCliente = -1;
    bool FSepararServicos = false;
    Decimal FTotalGeral;
    QString FCliente, FCobrador, FDiasVencimento;
};
