// The web service of NFS-e system 16 (PR0119): the SOAP 1.2 interface NFSEWSSoap, whose operations take the
// request as XML content of their element "xml" and answer XML in their result element; the send, lot situation
// and lot clients of the system's generator and consultation, and the cancel client of the invoice cancellation.
#pragma once

#include "billing/nfse/core/KalvoWsdlGenerico.h"

class TWsdlServicoFozIguacu : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    static QString Namespace();
    // Operation codes: 0 RecebeLoteRPS, 1 ConsultarLoteRPS, 2 ConsultarSituacaoLoteRPS, 3 CancelamentoNFSE.
    QString ChamarOperacao(int codigo, const QString &endereco, const QString &xml);
    // The request without a leading declaration or processing instruction (it travels as element content).
    static QString RemoverDeclaracaoXml(const QString &texto);
};

class TWsdlServicoFozIguacuPREnvio : public TWsdlServicoFozIguacu
{
  public:
    using TWsdlServicoFozIguacu::TWsdlServicoFozIguacu;
    QString Chamar(const QString &xml) override { return ChamarOperacao(0, Url(), xml); }
};
class TWsdlServicoFozIguacuPRConsultaLote : public TWsdlServicoFozIguacu
{
  public:
    using TWsdlServicoFozIguacu::TWsdlServicoFozIguacu;
    QString Chamar(const QString &xml) override { return ChamarOperacao(1, Url(), xml); }
};
class TWsdlServicoFozIguacuPRConsultaSituacao : public TWsdlServicoFozIguacu
{
  public:
    using TWsdlServicoFozIguacu::TWsdlServicoFozIguacu;
    QString Chamar(const QString &xml) override { return ChamarOperacao(2, Url(), xml); }
};
class TWsdlServicoFozIguacuPRCancelarNfse : public TWsdlServicoFozIguacu
{
  public:
    using TWsdlServicoFozIguacu::TWsdlServicoFozIguacu;
    QString Chamar(const QString &xml) override { return ChamarOperacao(3, Url(), xml); }
};
