// ISS withholding exceptions: the exception, its base treatment per office service and its link to contracts (entities
// and browses).
#pragma once

#include "billing/model/KalvoDMExcecao.h"

namespace KalvoExcecao
{
// What an office's configuration lacks for receiving an invoice whose ISS is withheld, from its ISS account and
// history codes: the captions of those unset (or of an account the chart does not hold); empty when it has both.
QStringList FaltasIssRetido(int conta, int historico, TnDMConexao &con);
// The same of office `codigoEscrit`'s stored configuration.
QStringList FaltasIssRetidoEscritorio(int codigoEscrit, TnDMConexao &con);
// Whether a contract of office `codigoEscrit` takes an ISS exception that withholds the ISS.
bool EscritorioRetemIss(int codigoEscrit, TnDMConexao &con);
// The refusal naming what office `codigoEscrit`'s configuration lacks (FaltasIssRetido) and where it is given;
// `motivo` says why it is asked now.
QString MensagemIssRetido(const QString &motivo, int codigoEscrit, const QStringList &faltas);
// Whether the choices of "ISS Normal ou Retido" ("1", "2" or "1;2") include "Retido".
bool Retido(const QString &normalRetido);
} // namespace KalvoExcecao

class TKalvoDMExcecaoISS : public KalvoExcecao::TnDMExcecao<TKalvoDMExcecaoISS, KalvoExcecao::ISS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    // An exception marked "Retido" that contracts already take needs their offices' ISS receipt items.
    void ValidarDado() override;
    void ConfigurarCampo(TnField *sender) override;
    // "Código CNAE" is typed only while the selected office's NFS-e system is 82.
    bool CnaeHabilitado() const;
};

class TKalvoDCExcecaoISS : public KalvoExcecao::TnDCExcecao<TKalvoDCExcecaoISS, TKalvoDMExcecaoISS, KalvoExcecao::ISS>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
};

class TKalvoDMExcecaoISSServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDMExcecaoISSServicoEscrit, KalvoExcecao::ISS, false>
{
    Q_OBJECT
};

class TKalvoDCExcecaoISSServicoEscrit
    : public KalvoExcecao::TnDMExcecaoServicoEscrit<TKalvoDCExcecaoISSServicoEscrit, KalvoExcecao::ISS, true>
{
    Q_OBJECT
};

class TKalvoDMServicoContratoExcecaoISS
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDMServicoContratoExcecaoISS, KalvoExcecao::ISS, false>
{
    Q_OBJECT
  public:
    // A contract takes an exception that withholds ISS only when its office can receive such invoices.
    void ValidarDado() override;
};

class TKalvoDCServicoContratoExcecaoISS
    : public KalvoExcecao::TnDMExcecaoContrato<TKalvoDCServicoContratoExcecaoISS, KalvoExcecao::ISS, true>
{
    Q_OBJECT
};
