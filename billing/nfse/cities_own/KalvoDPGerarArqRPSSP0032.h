// NFS-e system 30 (SP0032): the city's own upper-case XML lot (NFSE, IDENTIFICACAO, one NOTA per invoice under
// NOTAS), written to "Lote_RPS_<lot>.xml" in UTF-8 and sent through Nfse.Execute with the office's municipal login
// and the MD5 of its password. The answer is a bare protocol, or an NFSE document whose INCONSISTENCIA lists what
// the city refused. An accepted lot gets its protocol row, is consulted at once and its number is stored in the
// office configuration; a refused or failed one leaves no protocol and the number where it was.
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "framework/xml/XmlDocument.h"

#include <QDate>
#include <memory>

class TKalvoDPGerarArqRPSSP0032 : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;

    // The street-type abbreviation of the layout for a type word (PegarTipoLogradouro's); "RUA" for any other.
    static QString PrefixoLogradouro(const QString &tipo);
    // The city's answer to a send: a bare protocol, or an NFSE document (inconsistencies: refused). The lot number
    // is the run's.
    static TRetornoWS LerRetornoEnvio(const QString &resposta, int lote);

  private:
    void GerarCabecalho();
    void GerarNotas();
    void GerarNota();
    QString DescricaoItem();
    void Enviar(int lote);
    QString Complem(const char *coluna) const;
    QString Item(const char *coluna) const;
    Decimal ItemValor(const char *coluna) const;
    QDateTime NotaDataHora(const char *coluna) const;

    std::unique_ptr<TnXMLDocument> FXmlDocument;
    TnXmlNode FNodeLoteRps, FNodeInfRps;
    int FQtdNotaGerada = 0;
    QDate FDataVencimento;
};
