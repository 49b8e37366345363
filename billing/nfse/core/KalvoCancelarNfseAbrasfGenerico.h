// The NFS-e canceller every classic layout stands on: the ABRASF cancellation request (CancelarNfseEnvio), signed
// with the office's certificate, sent through a SOAP client with the address, SOAP action and answer element of the
// office's NFS-e configuration, and the answer read into a TRetornoWS.
//
// A provider replaces only the virtual operations in which it differs:
//   class TKalvoCancelarNfseX : public TKalvoCancelarNfseAbrasfGenerico {
//       using TKalvoCancelarNfseAbrasfGenerico::TKalvoCancelarNfseAbrasfGenerico;
//       QString MontarXMLCancelamento() override { ... }
//   };
//   auto c = TnNfseFactory::PegarClasseCancelarNfse(sistema, escrit, pasta, &docAux);
//   TRetornoWS r = c->Cancelar(nfse);
//
// The request texts are built by MontarPedidoCancelamento from a layout description, so that every layout (the
// cancellers here and the municipal paths of the invoice process) shares one writer.
#pragma once

#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Exceptions.h"
#include "framework/nfse/Registros.h"
#include "framework/nfse/WsdlServico.h"

#include <QString>
#include <functional>
#include <memory>

class TnXMLDocument;
class TCfgNfse;

namespace KalvoCancelamentoNfse
{
// Namespaces of the layouts; each can be changed in the settings ("nfse/ns<Nome>") for a municipality that
// publishes another address.
QString NsAbrasf1();       // ABRASF 1.0 schema
QString NsAbrasf2();       // ABRASF 2.0x schema
QString NsAbrasfServico(); // ABRASF 2.0x web service
QString NsXsi();           // XML Schema instance
QString NsXsd();           // XML Schema
QString NsDsig();          // XML-DSig
QString NsSoap11();        // SOAP 1.1 envelope
QString NsProvedor(const QString &nome, const QString &padrao);

// How a layout writes the request around IdentificacaoNfse.
struct TnLayoutPedidoCancelamento {
    bool Declaracao = true; // <?xml version="1.0" encoding="UTF-8"?> in front
    // Declarations written on the opening Pedido tag for signing (" xmlns=\"...\" xmlns:xsi=..."), and whether
    // they move to the CancelarNfseEnvio wrapper afterwards.
    QString DeclaracoesPedido;
    bool MoverDeclaracoes = true;
    bool Envelopar = true;                     // CancelarNfseEnvio around Pedido
    QString DeclaracoesEnvio;                  // declarations of CancelarNfseEnvio besides the moved ones
    QString AtributoId = QStringLiteral("id"); // empty: no attribute
    QString ValorId = QStringLiteral("canc1");
    bool CnpjEmCpfCnpj = false;
    enum TnInscricao { imNunca, imQuandoPreenchida, imSempre } Inscricao = imQuandoPreenchida;
    QString CodigoCancelamento = QStringLiteral("0");
    bool Assinar = true; // InfPedidoCancelamento
    QString Transformacoes;
    int Indentacao = 0; // blanks per level (InscricaoMunicipal is never indented)
    // The message the request travels in as markup (empty: it travels alone): the request is put in it before it
    // is signed, and the whole message is answered, without a declaration of the request's own.
    std::function<QString(const QString &)> Mensagem;
};

// The request for one NFS-e: texts escaped, InfPedidoCancelamento signed with `certificado` when the layout says so.
QString MontarPedidoCancelamento(const TnLayoutPedidoCancelamento &layout, const TNFSeGerada &nfse,
                                 const QString &certificado);

// Reads an ABRASF cancellation answer (CancelarNfseResposta) into `r`: refused with the first message of
// ListaMensagemRetorno, accepted with the date of RetCancelamento/Confirmacao/DataHora or of
// Cancelamento/Confirmacao/DataHoraCancelamento, else "Erro desconhecido". `padraoProcesso` is the invoice
// process's reading: a lone "<Mensagem>OK</Mensagem>" is no message, and CancelarNfseResult stands in for a
// missing CancelarNfseResposta.
void LerRetornoCancelamentoAbrasf(const QString &xml, TRetornoWS &r, bool padraoProcesso = false);
} // namespace KalvoCancelamentoNfse

class TKalvoCancelarNfseAbrasfGenerico
{
  public:
    // Keeps the office, the log folder and the lent document. The configuration is loaded by Iniciar (the
    // descendant's CarregarCfgNfse), which the factory calls right after construction.
    TKalvoCancelarNfseAbrasfGenerico(int codigoEscrit, const QString &pathLog, TnXMLDocument *xmlDocAux);
    virtual ~TKalvoCancelarNfseAbrasfGenerico();
    void Iniciar() { CarregarCfgNfse(); }

    int CodigoEscrit() const { return FCodigoEscrit; }
    QString PathLog() const { return FPathLog; }
    QString Certificado() const { return FCertificado; }
    void SetCertificado(const QString &c) { FCertificado = c; }
    // The bridge canceller receives its provider here; the classic ones ignore it.
    virtual void SetCancelador(std::unique_ptr<TnCanceladorNfse>) {}

    virtual TRetornoWS Cancelar(const TNFSeGerada &nfse);

  protected:
    virtual std::unique_ptr<TWsdlServico> PegarWsdlServicoCancelarNfse();
    virtual QString MontarXMLCancelamento();
    virtual QString PegarCertificadoCancelamento();
    virtual void ValidarNumeroNFSe();
    virtual void CarregarCfgNfse();
    // The answer read into `r` (the base's ABRASF reading).
    virtual void LerRetorno(const QString &xml, TRetornoWS &r);
    // The message of the current call around `pedido` when its client carries the request as markup, else
    // `pedido`: a request signed after this is signed where the city reads it, and the message is posted as it
    // stands. For MontarXMLCancelamento.
    QString NaMensagem(const QString &pedido);
    std::function<QString(const QString &)> Mensagem();

    // Environment and secrets of the office's configuration, for the clients (no configuration: production).
    bool Homologacao() const { return FHomologacao; }
    QStringList Segredos() const { return FSegredos; }
    void CarregarAmbiente();
    // "Cancelar_Nfse_<NFS-e>_Rps_<RPS>_Serie_<série>".
    QString NomeLogComRps() const;
    // A client's settings: the cancellation address, the log folder, the environment and secrets; exceptions left to
    // the caller.
    TnWsdlServicoParams ParamsServico(const QString &nomeLog, const QString &certificado) const;
    // The configured client (TWsdlServicoGenerico): the whole answer when no answer element is configured.
    std::unique_ptr<TWsdlServico> CriarServicoGenerico(TnWsdlServicoParams params, const QString &soapAction,
                                                       const QString &templateEnvio, const QString &elementoResposta);

    int FCodigoEscrit;
    TNFSeGerada FNFSeGerada;
    TnXMLDocument *FXmlDocAux;
    QString FURLCancelamento, FSoapActionCancelamento, FElementoRespostaCancelamento;
    QString FPathLog;
    QString FCertificado;
    QString FTemplateCancelamento;
    bool FIgnorarEnveloparSoap = false;
    TWsdlServicoGenerico *FClienteMarcacao = nullptr; // the client of the current call, carrying markup
    bool FPedidoNaMensagem = false;
    bool FHomologacao = false;
    QStringList FSegredos;
};

// Classic cancellers by class name: constructor (office, log folder, auxiliary XML document).
using TnFabricaCancelador =
    std::function<std::unique_ptr<TKalvoCancelarNfseAbrasfGenerico>(int, const QString &, TnXMLDocument *)>;
void RegistrarCanceladorNfse(const QString &nome, TnFabricaCancelador f);
void RemoverCanceladorNfse(const QString &nome);
bool CanceladorNfseRegistrado(const QString &nome);

// Registers a canceller class for as long as the object lives (a unit's static object).
template <class T> class TnRegistrarCanceladorNfse
{
  public:
    explicit TnRegistrarCanceladorNfse(const QString &nome) : FNome(nome)
    {
        RegistrarCanceladorNfse(nome, [](int escrit, const QString &pasta, TnXMLDocument *doc) {
            auto c = std::unique_ptr<TKalvoCancelarNfseAbrasfGenerico>(new T(escrit, pasta, doc));
            c->Iniciar();
            return c;
        });
    }
    ~TnRegistrarCanceladorNfse() { RemoverCanceladorNfse(FNome); }

  private:
    QString FNome;
};
