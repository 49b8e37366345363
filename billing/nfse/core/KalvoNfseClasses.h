// The object model of the newer NFS-e providers: four provider roles with their request and response records, the
// field mappers over the RPS datasets, the ABRASF answer readers and two conversions.
//
// A provider implements one or more roles; the bridges fill the requests, call Exec and turn the responses into
// messages, files and rows. Roles know nothing of processes or message trees.
//   class TnGeradorLoteX : public TnGeradorLote {
//       TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) override { ... }
//   };
#pragma once

#include <QMap>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/core/Decimal.h"
#include "framework/data/FieldMapper.h"
#include "framework/nfse/Registros.h"

class TCfgNfse;
class TnFraProgresso;
class TnXmlNode;

// One NFS-e as a provider reports it.
struct TnNfseResumo {
    QString NfseNumero;
    int NumeroNS = 0; // the RPS number, which is the invoice number
    QString SerieNS;
    QString CodigoVerif;
    QDateTime DataEmissao, DataCancelamento; // null when none
    QString CodigoVerifCancel;
    QString Status; // "1" issued, "2" cancelled; empty counts as "1"
    QString GetDescricao() const;
};

class TnMapperRps : public TnFieldMapper
{
  public:
    TnMapField IxCurEscritorio{this, QStringLiteral("IxCurEscritorio")};
    TnMapField IxCurComplemento{this, QStringLiteral("IxCurComplemento")};
    TnMapField NumeroLote{this, QStringLiteral("NumeroLote")};
    TnMapField CodigoCliente{this, QStringLiteral("CodigoCliente")};
    TnMapField IdentificacaoRpsNumero{this, QStringLiteral("IdentificacaoRpsNumero")};
    TnMapField IdentificacaoRpsSerie{this, QStringLiteral("IdentificacaoRpsSerie")};
    TnMapField IdentificacaoRpsTipo{this, QStringLiteral("IdentificacaoRpsTipo")};
    TnMapField DataEmissao{this, QStringLiteral("DataEmissao")};
    TnMapField DataVencimento{this, QStringLiteral("DataVencimento")};
    TnMapField NaturezaOperacao{this, QStringLiteral("NaturezaOperacao")};
    TnMapField SituacaoTributaria{this, QStringLiteral("SituacaoTributaria")};
    TnMapField RegimeEspecialTributacao{this, QStringLiteral("RegimeEspecialTributacao")};
    TnMapField OptanteSimplesNacional{this, QStringLiteral("OptanteSimplesNacional")};
    TnMapField IncentivadorCultural{this, QStringLiteral("IncentivadorCultural")};
    TnMapField Status{this, QStringLiteral("Status")};
    TnMapField ServicoValorServicos{this, QStringLiteral("ServicoValorServicos")};
    TnMapField ServicoValorPis{this, QStringLiteral("ServicoValorPis")};
    TnMapField ServicoValorCofins{this, QStringLiteral("ServicoValorCofins")};
    TnMapField ServicoValorInss{this, QStringLiteral("ServicoValorInss")};
    TnMapField ServicoValorIr{this, QStringLiteral("ServicoValorIr")};
    TnMapField ServicoValorCsll{this, QStringLiteral("ServicoValorCsll")};
    TnMapField ServicoAliqPis{this, QStringLiteral("ServicoAliqPis")};
    TnMapField ServicoAliqCofins{this, QStringLiteral("ServicoAliqCofins")};
    TnMapField ServicoAliqInss{this, QStringLiteral("ServicoAliqInss")};
    TnMapField ServicoAliqIr{this, QStringLiteral("ServicoAliqIr")};
    TnMapField ServicoAliqCsll{this, QStringLiteral("ServicoAliqCsll")};
    TnMapField ServicoIssRetido{this, QStringLiteral("ServicoIssRetido")};
    TnMapField ServicoValorIss{this, QStringLiteral("ServicoValorIss")};
    TnMapField ServicoValorIssRetido{this, QStringLiteral("ServicoValorIssRetido")};
    TnMapField ServicoBaseCalculo{this, QStringLiteral("ServicoBaseCalculo")};
    TnMapField ServicoAliquota{this, QStringLiteral("ServicoAliquota")};
    TnMapField ServicoValorLiquidoNfse{this, QStringLiteral("ServicoValorLiquidoNfse")};
    TnMapField ServicoValorIncondicional{this, QStringLiteral("ServicoValorIncondicional")};
    TnMapField ServicoItemListaServico{this, QStringLiteral("ServicoItemListaServico")};
    TnMapField ServicoCodigoCnae{this, QStringLiteral("ServicoCodigoCnae")};
    TnMapField ServicoCodigoTributacaoMunicipio{this, QStringLiteral("ServicoCodigoTributacaoMunicipio")};
    TnMapField ServicoDiscriminacao{this, QStringLiteral("ServicoDiscriminacao")};
    TnMapField ServicoCodigoMunicipio{this, QStringLiteral("ServicoCodigoMunicipio")};
    TnMapField ServicoUF{this, QStringLiteral("ServicoUF")};
    TnMapField ServicoCodigoPais{this, QStringLiteral("ServicoCodigoPais")};
    TnMapField ServicoBaseCalculoImpostos{this, QStringLiteral("ServicoBaseCalculoImpostos")};
    TnMapField ServicoBaseISS{this, QStringLiteral("ServicoBaseISS")};
    TnMapField ServicoBaseIRRF{this, QStringLiteral("ServicoBaseIRRF")};
    TnMapField ServicoBaseINSS{this, QStringLiteral("ServicoBaseINSS")};
    TnMapField ServicoBasePIS{this, QStringLiteral("ServicoBasePIS")};
    TnMapField ServicoBaseCOFINS{this, QStringLiteral("ServicoBaseCOFINS")};
    TnMapField ServicoBaseCSLL{this, QStringLiteral("ServicoBaseCSLL")};
    TnMapField ServicoBaseISSRetido{this, QStringLiteral("ServicoBaseISSRetido")};
    TnMapField ServicoValorBruto{this, QStringLiteral("ServicoValorBruto")};
    TnMapField ServicoVistaPrazo{this, QStringLiteral("ServicoVistaPrazo")};
    TnMapField PrestadorCnpj{this, QStringLiteral("PrestadorCnpj")};
    TnMapField PrestadorInscricaoMunicipal{this, QStringLiteral("PrestadorInscricaoMunicipal")};
    TnMapField PrestadorInscricaoEstadual{this, QStringLiteral("PrestadorInscricaoEstadual")};
    TnMapField PrestadorCodigoMunicipio{this, QStringLiteral("PrestadorCodigoMunicipio")};
    TnMapField PrestadorCodigoRAIS{this, QStringLiteral("PrestadorCodigoRAIS")};
    TnMapField TomadorInscrFederalTipo{this, QStringLiteral("TomadorInscrFederalTipo")};
    TnMapField TomadorInscrFederal{this, QStringLiteral("TomadorInscrFederal")};
    TnMapField TomadorRazaoSocial{this, QStringLiteral("TomadorRazaoSocial")};
    TnMapField TomadorEndereco{this, QStringLiteral("TomadorEndereco")};
    TnMapField TomadorEnderecoNumero{this, QStringLiteral("TomadorEnderecoNumero")};
    TnMapField TomadorEnderecoComplemento{this, QStringLiteral("TomadorEnderecoComplemento")};
    TnMapField TomadorEnderecoBairro{this, QStringLiteral("TomadorEnderecoBairro")};
    TnMapField TomadorEnderecoCodigoMunicipio{this, QStringLiteral("TomadorEnderecoCodigoMunicipio")};
    TnMapField TomadorEnderecoUf{this, QStringLiteral("TomadorEnderecoUf")};
    TnMapField TomadorEnderecoPais{this, QStringLiteral("TomadorEnderecoPais")};
    TnMapField TomadorEnderecoNomePais{this, QStringLiteral("TomadorEnderecoNomePais")};
    TnMapField TomadorEnderecoCep{this, QStringLiteral("TomadorEnderecoCep")};
    TnMapField TomadorContatoTelefone{this, QStringLiteral("TomadorContatoTelefone")};
    TnMapField TomadorEmail{this, QStringLiteral("TomadorEmail")};
    TnMapField TomadorEnderecoLogradouro{this, QStringLiteral("TomadorEnderecoLogradouro")};
    TnMapField TomadorEnderecoTipoLogradouro{this, QStringLiteral("TomadorEnderecoTipoLogradouro")};
    TnMapField CodigoMunicRaisLocalTrib{this, QStringLiteral("CodigoMunicRaisLocalTrib")};
    TnMapField NumeroProcesso{this, QStringLiteral("NumeroProcesso")};
    TnMapField TemRPSSubstituido{this, QStringLiteral("TemRPSSubstituido")};
    TnMapField NumeroRPSSubstituido{this, QStringLiteral("NumeroRPSSubstituido")};
    TnMapField SerieRPSSubstituido{this, QStringLiteral("SerieRPSSubstituido")};
    TnMapField TipoRPSSubstituido{this, QStringLiteral("TipoRPSSubstituido")};
    TnMapField UnidadeCodigo{this, QStringLiteral("UnidadeCodigo")};
    TnMapField PrestadorCEP{this, QStringLiteral("PrestadorCEP")};
    TnMapField PrestadorUF{this, QStringLiteral("PrestadorUF")};
    TnMapField TomadorEnderecoNomeMunic{this, QStringLiteral("TomadorEnderecoNomeMunic")};
    TnMapField TomadorNomeFantasia{this, QStringLiteral("TomadorNomeFantasia")};
    TnMapField TomadorInscricaoMunicipal{this, QStringLiteral("TomadorInscricaoMunicipal")};
    TnMapField TomadorInscricaoEstadual{this, QStringLiteral("TomadorInscricaoEstadual")};
    TnMapField TomadorContatoDDD{this, QStringLiteral("TomadorContatoDDD")};
    TnMapField PrestadorEnderecoBairro{this, QStringLiteral("PrestadorEnderecoBairro")};
    TnMapField PrestadorEnderecoNomeMunic{this, QStringLiteral("PrestadorEnderecoNomeMunic")};
    TnMapField PrestadorEnderecoComplemento{this, QStringLiteral("PrestadorEnderecoComplemento")};
    TnMapField PrestadorEnderecoLogradouro{this, QStringLiteral("PrestadorEnderecoLogradouro")};
    TnMapField PrestadorEnderecoNumero{this, QStringLiteral("PrestadorEnderecoNumero")};
    TnMapField PrestadorEnderecoTipoLogradouro{this, QStringLiteral("PrestadorEnderecoTipoLogradouro")};
    TnMapField NaturezaTributacao{this, QStringLiteral("NaturezaTributacao")};
};

class TnMapperItensNota : public TnFieldMapper
{
  public:
    TnMapField NumeroNS{this, QStringLiteral("NumeroNS")};
    TnMapField SerieNS{this, QStringLiteral("SerieNS")};
    TnMapField Quantidade{this, QStringLiteral("Quantidade")};
    TnMapField DescricaoServico{this, QStringLiteral("DescricaoServico")};
    TnMapField Descricao{this, QStringLiteral("Descricao")};
    TnMapField ValorUnitario{this, QStringLiteral("ValorUnitario")};
    TnMapField ItemListaServico{this, QStringLiteral("ItemListaServico")};
    TnMapField ValorInss{this, QStringLiteral("ValorInss")};
    TnMapField AliqIss{this, QStringLiteral("AliqIss")};
    TnMapField ValorIss{this, QStringLiteral("ValorIss")};
    TnMapField AliqIssRetido{this, QStringLiteral("AliqIssRetido")};
    TnMapField ValorIssRetido{this, QStringLiteral("ValorIssRetido")};
};

struct TnGeradorLoteRequest {
    int CodigoEscrit = 0;
    TnClientDataSet *CdsItensNota = nullptr;
    TnClientDataSet *CdsRps = nullptr;
    TnMapperRps *MapperRps = nullptr;
    TnMapperItensNota *MapperItensNota = nullptr;
    bool SomenteGeracao = false; // only build the lot, do not send
    const TCfgNfse *CfgNfse = nullptr;
    TnFraProgresso *Progresso = nullptr;
    QString PathArquivo;
};

struct TnGeradorLoteResponse {
    QStringList Avisos;
    QStringList Erros;
    QMap<qsizetype, int> RpsDosErros; // index in Erros -> the RPS number the error is about (none: the current)
    QString LoteGerado;
    QString ExtensaoArquivo;   // empty: "xml"
    int UltimoLoteGravado = 0; // a generator that records lots as it sends: the highest it recorded
    // A generator that sends each RPS on its own: every RPS is an item of the run, those the city took counted in
    // RpsGravados, and an error about an RPS is that RPS refused.
    bool EnviaCadaRps = false;
    int RpsGravados = 0;
    void AddErro(const QString &t) { Erros << t; }
    void AddErroRps(int numeroRps, const QString &t)
    {
        RpsDosErros.insert(Erros.size(), numeroRps);
        Erros << t;
    }
    void AddAviso(const QString &t) { Avisos << t; }
    void Init()
    {
        Avisos.clear();
        Erros.clear();
        RpsDosErros.clear();
        UltimoLoteGravado = 0;
        EnviaCadaRps = false;
        RpsGravados = 0;
    }
};

struct TnTransmitidorLoteRequest {
    int NumeroNsInicial = 0, NumeroNsFinal = 0;
    QString Serie;
    int NumeroLote = 0;
    QString Lote;
    const TCfgNfse *CfgNfse = nullptr;
    QString PastaLog;
    QString Certificado;
    int QtdeRPSGerados = 0;
    TnFraProgresso *Progresso = nullptr;
};

struct TnTransmitidorLoteResponse {
    QString Protocolo; // empty: the lot was not accepted
    QStringList Erros;
    QList<TnNfseResumo> NfseGeradas;
    QString Conteudo;
    QString CertificadoUtilizado;
    QString ExtensaoArquivo;
};

struct TnConsultadorNfseRequest {
    int CodigoEscrit = 0;
    const TCfgNfse *CfgNfse = nullptr;
    int NumeroLoteRPS = 0;
    QString Protocolo;
    QString SerieRPSOriginal;
    int NumeroNSInicio = 0, NumeroNSFim = 0;
    QString CnpjEscrit;
    QString InscrMunicEscrit;
    int CodigoFederal = 0;
    QString CodigoRAISEscrit;
    QString PastaLogs;
    QString Certificado;
    TnFraProgresso *Progresso = nullptr;
    QDateTime DataEmissao;
    QString IDNotaTerceiros;
};

struct TnConsultadorNfseResponse {
    QStringList Erros, Avisos;
    QList<TnNfseResumo> NfseGeradas;
    QString XML;
    QString Status, ComplementoStatus;
    void AddErro(const QString &t) { Erros << t; }
    void AddAviso(const QString &t) { Avisos << t; }
    void Init()
    {
        Erros.clear();
        Avisos.clear();
    }
};

struct TnCanceladorNfseRequest {
    int CodigoEscrit = 0;
    QString CnpjEscrit;
    QString InscrMunicipalEscrit;
    QString CodigoMunicipioEscrit;
    QString CodigoMunicipioNota;
    TnNfseResumo NfseResumo;
    QString Certificado;
    QString PastaLogs;
    const TCfgNfse *CfgNfse = nullptr;
};

struct TnCanceladorNfseResponse {
    bool Sucesso = false;
    bool SomenteSolicitacao = false; // only a request was registered, awaiting approval
    QDateTime DataCancelamento;
    QStringList Erros;
    QString CertificadoUtilizado, ExtensaoArquivo, Conteudo, ComplementoStatus;
    void AddErro(const QString &t) { Erros << t; }
    void Init()
    {
        SomenteSolicitacao = false;
        Erros.clear();
    }
};

class TnGeradorLote
{
  public:
    virtual ~TnGeradorLote() = default;
    virtual TnGeradorLoteResponse Exec(const TnGeradorLoteRequest &req) = 0;
    // The largest number of RPS one lot may hold; 0: no limit.
    virtual int PegarQtdeMaximaRps() { return 0; }
};

class TnTransmitidorLote
{
  public:
    virtual ~TnTransmitidorLote() = default;
    virtual TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest &req) = 0;
};

class TnConsultadorNfse
{
  public:
    virtual ~TnConsultadorNfse() = default;
    virtual TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) = 0;
    QString Certificado() const { return FCertificado; }
    void SetCertificado(const QString &c) { FCertificado = c; }

  protected:
    QString FCertificado;
};

class TnCanceladorNfse
{
  public:
    virtual ~TnCanceladorNfse() = default;
    virtual TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest &req) = 0;
};

// ABRASF answer readers (one shared instance each).
class TnLeitorNfseAbrasf
{
  public:
    // The NFS-e of the first ListaNfse or CompNfse found below the node (children in document order).
    TNFSeGeradaArray Exec(const TnXmlNode &raiz, int codigoEscrit);
};

class TnLeitorMensagensRetornoAbrasf
{
  public:
    // One text per MensagemRetorno of the ListaMensagemRetorno (Codigo - Mensagem - Correcao).
    QStringList Exec(const TnXmlNode &raiz);
};

class TnLeitorMensagensRetornoGenerico
{
  public:
    // One text per element of that local name: its texts (all, or those of the tags named) joined by " - ".
    QStringList Exec(const TnXmlNode &raiz, const QString &nomeTagMensagemRetorno,
                     const QStringList &tagsConcatenar = {});
};

TnLeitorNfseAbrasf &LeitorNfseAbrasf();
TnLeitorMensagensRetornoAbrasf &LeitorMensagensRetornoAbrasf();
TnLeitorMensagensRetornoGenerico &LeitorMensagensRetornoGenerico();

namespace TnNfseUtils
{
// The value with that many decimals and "." as separator (1234.5, 2 -> "1234.50"); exact, half away from zero.
QString IntFormatFloat(const Decimal &valor, int casas);
TNFSeGeradaArray CriarNFSeGeradaArray(const QList<TnNfseResumo> &resumos, int codigoEscrit);
} // namespace TnNfseUtils
