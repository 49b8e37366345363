// Variable services: one occurrence of a billable service for a client, waiting for the client's next invoice.
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/modules/DMClientDataSet.h"

#include <QDate>
#include <QPointer>
#include <optional>

using KalvoMensagens::KalvoSClienteServicoEscrit;
using KalvoMensagens::KalvoSPeriodoSelecionado;

class TKalvoDMServicoVariavel : public TnDM<TKalvoDMServicoVariavel>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    ~TKalvoDMServicoVariavel() override;

    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;DATASERVVAR;SEQSERVVAR");
    }
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void PadroesContexto() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetBeforeOpen() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;

    Q_INVOKABLE void nClientDataSetCODIGOSERVICOESCRITDefIntExit();
    Q_INVOKABLE void nClientDataSetDATASERVVARDefIntExit();
    Q_INVOKABLE void nClientDataSetQTDADESERVVARDefIntExit();
    Q_INVOKABLE void nClientDataSetVALORUNITSERVVARDefIntExit();
    Q_INVOKABLE void nClientDataSetNUMERONSChange() {}

    // The invoice browse, made by name on the first request and kept (nullptr when its class is not there).
    TnDMClientDataSet *DMSaida();
    // The client's price of the service: its differentiated price when it has
    // one, else the service's price, else 0.
    Decimal ValorUnitarioPadrao(int codigoCliente, int codigoServicoEscrit) const;
    // Whether the row being posted or deleted had no advance-payment or cash-entry link.
    bool SemVinculo() const { return FSemVinculo; }
    const QString &StatusLancamento() const { return FStatusLancamento; }

  private:
    struct TnUltimoLancamento {
        QVariantList valores;
    };
    QVariantList ValoresLancamento() const;
    void CalcularTotal();
    void AtribuirValorUnitarioPadrao();
    void VerificarPeriodo() const;
    void NotarVinculo();
    void AtualizarStatusLancamento();
    bool InstanciaPrincipal() const;

    std::optional<TnUltimoLancamento> FUltimo;
    bool FSemVinculo = true;
    QPointer<TnComponent> FDMSaida; // a handle from CriarDM, given back by DestruirDM
    QString FStatusLancamento;
};
