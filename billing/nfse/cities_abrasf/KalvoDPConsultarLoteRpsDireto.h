// Lot consultations that ask for the lot by its protocol at once (no situation request): the city's request and
// service, its answer read by the city, the NFS-e stored on the invoices' RPS complements, the answer file named.
// The NFS-e rows of an ABRASF ListaNfse are read the same way by every city here.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

class TKalvoDPConsultarLoteRpsDireto : public TKalvoDPConsultarLoteRPSAbrasf
{
    Q_OBJECT
  public:
    void Consultar() override;
    // The answer read into `r`: success with its NFS-e, or the title and messages of the problems.
    virtual void LerRetornoConsultaLote(const QString &xml, TRetornoWS &r) = 0;

  protected:
    // One request with its answer read, the NFS-e stored and the messages shown (the consultation's data loaded).
    void ConsultarUmaVez();
    // One row per child of `lista` (CompNfse) whose InfNfse holds an IdentificacaoRps (others are skipped): the
    // NFS-e number (InfNfse's own Numero), verification code, issue date, the RPS number and series (`serie`
    // unless empty: the RPS's own). Success when a list was given, with the title that counts the rows.
    void LerListaNfse(const TnXmlNode &lista, TRetornoWS &r, const QString &serie = QString()) const;
    static QString TituloProblemas();
    // The title of a lot the city has not answered for yet, with its one message.
    static void SemInformacao(TRetornoWS &r);
};
