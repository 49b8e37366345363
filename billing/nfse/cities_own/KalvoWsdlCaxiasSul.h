// The web service of NFS-e systems 69 and 98 (Caxias do Sul-RS): the caller puts the operation element (for
// example enviarLoteNotas with the document in its xml child) into the text it passes; the client only adds the
// standard SOAP 1.1 envelope, posts it without SOAP action and answers the content of the element "return".
#pragma once

#include "framework/nfse/WsdlServico.h"

namespace nCaxiasSul
{
// The provider's web-service namespace (setting nfse/nsCaxiasSulRS).
QString Namespace();
// The operation element `operacao` (prefix tns bound on it to the namespace) holding `xml` in its child xml.
QString Operacao(const QString &operacao, const QString &xml);
} // namespace nCaxiasSul

class TWsdlServicoCaxiasSul : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString ChamarPadrao(const QString &xml, const QString &servico);
};

class TWsdlServicoEnviarCaxiasSulRS : public TWsdlServicoCaxiasSul
{
  public:
    using TWsdlServicoCaxiasSul::TWsdlServicoCaxiasSul;
    QString Chamar(const QString &xml) override { return ChamarPadrao(xml, QStringLiteral("envioLote")); }
};

class TWsdlServicoPedidoStatusLoteCaxiasSulRS : public TWsdlServicoCaxiasSul
{
  public:
    using TWsdlServicoCaxiasSul::TWsdlServicoCaxiasSul;
    QString Chamar(const QString &xml) override { return ChamarPadrao(xml, QStringLiteral("pedidoStatusLote")); }
};

class TWsdlServicoCancelarNFSeCaxiasSulRS : public TWsdlServicoCaxiasSul
{
  public:
    using TWsdlServicoCaxiasSul::TWsdlServicoCaxiasSul;
    QString Chamar(const QString &xml) override { return ChamarPadrao(xml, QStringLiteral("cancelarNotaFiscal")); }
};
