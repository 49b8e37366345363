// The ABRASF 1.0 lot writer: the invoices of one series and number range become one EnviarLoteRpsEnvio document,
// written as "Lote_RPS_<lot>.xml". The city generators derive from it (or from the send chain on it) and replace
// single operations: a tag group, a value rule, the file's encoding.
//
// Order of a lot: CriarXmlDocument, CriarTagRaiz, CriarTagsInicio, then per invoice GerarRPS (CriarTagsLoteRps,
// CriarTagsServico, CriarTagsPrestador, CriarTagsTomador), SetarValorTagQtdeRps, GravarLoteEmArquivo.
#pragma once

#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "framework/xml/XmlDocument.h"

#include <memory>

class TWsdlServico;

// The default namespace of ABRASF 1.0 messages.
inline constexpr const char *kNsAbrasf10 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

class TKalvoDPGerarArqRPSAbrasf : public TKalvoGerarArqRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    // The hidden action "Gerar RPS NFSe Abrasf" of a generator class (users reach it through the front end).
    static void AcaoGerarRpsAbrasf(TnActionList &list, int host, const QString &classe);
    void Executar() override;

    bool FPodeIncrementarLote = true;
    int FQtdeRPSGerados = 0;
    std::unique_ptr<TnXMLDocument> FXmlDocument;
    QString FPref = QStringLiteral("Rps");
    QString FNomeElementoId = QStringLiteral("id");
    QString FNomeArquivoLoteRPS;
    TnXmlNode FNodeInfRps;
    TnXmlNode FNodeLoteRps;
    bool FNaoLimparNoVazio = false;

    // The client that sends the lot (the send chain's); here it raises "não implementado".
    virtual std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar();
    virtual void InicializarVariaveis();
    virtual QString PegarInscrMunicEscrit();
    virtual QString PegarCodigoMunicipioEstab();
    virtual QString PegarEmailTomador();
    virtual void CriarXmlDocument();
    virtual void CriarTagRaiz();
    virtual void CriarTagsInicio();
    virtual void CriarTagsLoteRps();
    virtual void CriarTagsServico();
    virtual void CriarTagsPrestador();
    virtual void CriarTagsTomador();
    virtual void CriarTagsTomadorComplemEnder();
    virtual void CriarTagsTomadorEmail();
    virtual QString PegarTelefoneCliente();
    virtual void GerarRPS();
    virtual void GravarLoteEmArquivo();
    virtual void SetarValorTagQtdeRps();
    virtual QString PegarDataEmissao();
    virtual QString PegarValorIssStr();
    virtual QString PegarDiscriminacao();
    virtual QString PegarRazaoSocialTomador();
    virtual QString PegarCodigoMunicipalValidar();
    virtual QString PegarAliquotaStr();
    virtual QString PegarExtensaoArquivoLote();
    virtual void GerarLote();

    void GerarRPSNotas();
    // Whether a cancelled invoice goes into the lot (as an RPS of status 2 in the XML layouts); a layout that has
    // no cancelled status skips it with a warning.
    virtual bool CanceladaEntraNoLote() const { return true; }
    QString PegarNumeroEnderTomador();
    bool ItemTemIssRetido();
    QString PegarCompetencia();
    // True when a CR LF-separated list of key=value lines holds the value on some line.
    static bool ListaContemValor(const QString &valor, const QString &lista);

  protected:
    // Whether the run sends the lot (and so keeps its reservation for the protocol); the writer only files it.
    virtual bool EnviaLote() const;
    // Called once the lot is complete and free of errors, before its number is reserved and its file written.
    virtual void AntesDeGravarLote() {}
    // The lot document as text with its empty elements removed (unless FNaoLimparNoVazio) and the declaration
    // naming `codificacao`.
    QByteArray TextoLote(TnCodificacaoXml codificacao);
    TnXmlNode Raiz() const { return FXmlDocument->Raiz(); }
    // The ISS of the invoice: its own ISS, or the withheld ISS when the invoice has none of its own.
    Decimal ValorIssNota();
};
