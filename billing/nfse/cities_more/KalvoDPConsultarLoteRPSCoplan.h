// The lot consultation of NFS-e system 126 (Coplan): the NFS-e of every RPS of the lot asked one by one with an
// ABRASF 2.01 ConsultarNfseRpsEnvio in the provider's envelope; each NFS-e found is stored before the next request,
// a refused RPS is reported and the next one asked.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPConsultarLoteRPSCoplan : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
    bool ConsultaCadaRpsDoLote() const override { return true; }
    QString MontarXMLConsultaLote() override;
    std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override;
    void MontarRetornoWSConsultaLoteCoplan(const QString &xml, TRetornoWS &r);

    QString FNumeroRpsAtual;
};

// ConsultarNfseRpsEnvio of one RPS (ABRASF 2.0x namespace, no blanks, no declaration; the values escaped).
QString MontarConsultaNfseRpsAbrasf2(const QString &numero, const QString &serie, const QString &cnpj,
                                     const QString &inscricaoMunicipal);

class TnWsdlCoplanConsultaLote : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};
