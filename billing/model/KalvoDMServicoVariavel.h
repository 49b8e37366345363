// Variable services: one occurrence of a billable service for a client, waiting for the client's next invoice.
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/modules/DMClientDataSet.h"

#include <QDate>
#include <QPointer>
#include <optional>

using KalvoMensagens::KalvoSClienteServicoEscrit;
using KalvoMensagens::KalvoSPeriodoSelecionado;

class TnDMConexao;

// A new variable service written by a process. SEQSERVVAR is not given: it is
// taken by KalvoInserirServicoVariavel.
struct TnNovoServicoVariavel {
    int CodigoEscrit = 0;
    int CodigoCliente = 0;
    int CodigoServicoEscrit = 0;
    QDate DataServVar;
    // A sequence to keep when it is free (a row carried over from elsewhere); 0: the next one.
    int SeqPreferida = 0;
    // The other columns written (name, value); CODIGOUSUARIO and DATAHORALCTO
    // are the connected user and now unless given.
    QList<QPair<QString, QVariant>> Colunas;
};

// Inserts the row with the next SEQSERVVAR of its office, client, service and
// date (1 for the first), inside the caller's transaction (one is opened when
// none is): the number is read and written under the table's key, and taken
// again only when another user stored the same number first. A preferred
// sequence that is taken already gives way to the next one. Answers the
// sequence written.
int KalvoInserirServicoVariavel(const TnNovoServicoVariavel &sv, TnDMConexao *con = nullptr);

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
