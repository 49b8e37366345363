// The cancellers of the municipal systems whose cancellation differs from the ABRASF 1.0 default: PR0350 (74),
// Coplan (126), GovDigital (17), DBSeller (59), IssWeb (44) and Conam (47). The factory creates them by class name.
#pragma once

#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"

// CancelarNfseEnvio in the ABRASF 2.0x layout without blanks, Id "cancelar", CpfCnpj, code 2, signed with the
// signature placed in Pedido: the request of Coplan and GovDigital.
class TKalvoCancelarNfseAbrasf2 : public TKalvoCancelarNfseAbrasfGenerico
{
  public:
    using TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico;

  protected:
    QString MontarXMLCancelamento() override;
    void CarregarCfgNfse() override; // only "URLCancelamento"
    virtual QString InscricaoMunicipal() const { return FNFSeGerada.InscricaoMunicipalPrestador; }
    // The default namespace of CancelarNfseEnvio.
    virtual QString NamespaceEnvio() const;
};

// PR0350: the city's own cancellation schema, sent through the city's typed service.
class TKalvoCancelarNfsePR0350 : public TKalvoCancelarNfseAbrasf2
{
  public:
    using TKalvoCancelarNfseAbrasf2::TKalvoCancelarNfseAbrasf2;

  protected:
    std::unique_ptr<TWsdlServico> PegarWsdlServicoCancelarNfse() override;
    QString NamespaceEnvio() const override;
};

// Coplan: its own SOAP envelope with the ABRASF header and the request in CDATA.
class TnWsdlCoplanCancelamento : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};

class TKalvoCancelarNfseCoplan : public TKalvoCancelarNfseAbrasf2
{
  public:
    using TKalvoCancelarNfseAbrasf2::TKalvoCancelarNfseAbrasf2;

  protected:
    std::unique_ptr<TWsdlServico> PegarWsdlServicoCancelarNfse() override;
};

class TKalvoCancelarNfseGovDigitalWS : public TKalvoCancelarNfseAbrasf2
{
  public:
    using TKalvoCancelarNfseAbrasf2::TKalvoCancelarNfseAbrasf2;

  protected:
    std::unique_ptr<TWsdlServico> PegarWsdlServicoCancelarNfse() override;
    QString InscricaoMunicipal() const override;
};

class TKalvoCancelarNfseDBSeller : public TKalvoCancelarNfseAbrasfGenerico
{
  public:
    using TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico;
    TRetornoWS Cancelar(const TNFSeGerada &nfse) override;

  protected:
    QString MontarXMLCancelamento() override;
};

class TKalvoCancelarNfseIssWeb : public TKalvoCancelarNfseAbrasfGenerico
{
  public:
    using TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico;
    TRetornoWS Cancelar(const TNFSeGerada &nfse) override;

  protected:
    QString MontarXMLCancelamento() override;
};

class TKalvoCancelarNfseConam : public TKalvoCancelarNfseAbrasfGenerico
{
  public:
    using TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico;
    TRetornoWS Cancelar(const TNFSeGerada &nfse) override;
    // The request of one NFS-e (Login and Nota in the provider's envelope).
    static QString MontarEnvelope(const TNFSeGerada &nfse, const QString &codigoUsuario,
                                  const QString &codigoContribuinte);

  protected:
    void CarregarCfgNfse() override {}
};
