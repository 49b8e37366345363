// Every NFS-e system number of the factory in one table, run the way a clerk runs it ("Gerar RPS NFSe",
// "Consultar Lote de RPS", "Cancelar NFSe/RPS") against the strict loopback city: each web service's send is read
// by the city in its SOAP version and action, its document in the city's schema where the project keeps it and with
// the signatures the city demands; every exchange that fails (a SOAP fault, HTTP 500, an answer that is not XML, no
// answer within the client's wait) ends the run as a failure that records no protocol, stores no NFS-e and leaves
// the office's lot number; a send damaged on the way (one byte of a signature, a message cut short) or in another
// SOAP version or action is refused by the city and fails the run; a refusal in the family's own words is named, and
// an acceptance in the family's shape (its SOAP wrapper and service namespace, its documents' namespace and NFS-e
// layout) records the protocol and stores the NFS-e. Systems that only write a file write it and call nobody.
// The rows that declare no family answer are answered in their family's tests, and so are the systems that have no
// web service of their own to post to (kSistemasEmSuas below).
#include "billing/nfse/cities_more/tests/DbNfseConamApoio.h"
#include "billing/nfse/cities_more/tests/DbNfseDsfApoio.h"
#include "billing/nfse/cities_more/tests/DbNfseNotaControlApoio.h"
#include "billing/nfse/cities_own/tests/DbNfseMgmApoio.h"
#include "billing/nfse/cities_own/tests/DbNfseRS0096Apoio.h"
#include "billing/nfse/cities_own/tests/DbNfseSP0032Apoio.h"
#include "billing/nfse/cities_own/tests/DbNfseSoftplanApoio.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "billing/nfse/providers/tests/DbNfseProvedoresApoio.h"
#include "billing/nfse/providers/tests/DbNfseRlzApoio.h"
#include "billing/nfse/providers/tests/DbNfseSigissApoio.h"
#include "framework/core/Crypto.h"

#include <QDirIterator>

using namespace KalvoProvedoresTeste;

namespace
{
enum class TnModo {
    Servico, // the lot goes to the city's web service
    Arquivo, // the lot is a file the office uploads (or a text layout)
};

// What the city answers when it takes a send.
enum class TnAceite {
    Nenhum,    // not in this table (the family's own tests answer it)
    Protocolo, // a protocol, the NFS-e consulted later
    Lote,      // the synchronous lot's answer, the NFS-e in it
    Nfse,      // the NFS-e generated (GerarNfse)
};

// How the family's answers carry their document in the SOAP body.
enum class TnForma {
    Texto,    // escaped, as the text of the operation's result element (`Resultado`)
    Marcado,  // the document's children as markup in the operation's result element "<operation>Result"
    Corpo,    // the document itself, the body's own child
    Elemento, // the document itself, the markup of the operation's result element
};

// The answer documents of a family whose documents are its own (not ABRASF's), and its operations' names.
struct TnOperacaoFamilia {
    const char *Nome;
    TnForma Forma;
    const char *Resultado; // the result element ("%1": the operation's name)
};
struct TnDocumentosFamilia {
    TnOperacaoFamilia Envio, Consulta;
    QString (*Aceite)(const char *protocolo);                    // the lot taken, its protocol given
    QString (*Recusa)(const char *codigo, const char *mensagem); // the lot refused with one message
    QString (*Lote)(const QString &nfse);                        // the lot consulted, holding its NFS-e
    // Where the family asks the lot's situation before the lot: that operation and its answer of a situation.
    TnOperacaoFamilia Situacao = {};
    QString (*SituacaoLote)(int situacao) = nullptr;
    // Where the city's messages of a consulted lot are a member of the consultation's answer beside its (empty)
    // document: that member.
    QString (*MensagensAoLado)(const char *codigo, const char *mensagem) = nullptr;
};

// A family's own answers to the cancellation of an NFS-e: its operation's shape, its confirmation and its refusal
// (the refusal's message: CancelamentoNfseTeste::kRecusaCancelamento), and the run's words for the NFS-e cancelled.
struct TnCancelamentoFamilia {
    TnOperacaoFamilia Operacao;
    QString (*Confirmacao)(int nfse);
    QString (*Recusa)();
    const char *Cancelada = "1 NFSe cancelada(s) com sucesso.";
};

// A family whose city is no SOAP service answering the table's documents (JSON services, pages, each RPS posted
// alone): its answers put on the city's paths, and what the run makes of them.
struct TnCidadePropria {
    // The city's answers to a send it takes (`aceita`) or refuses with `mensagem`; `cidade` is its address.
    void (*Responder)(TnServidorNfseTeste &servidor, const QString &cidade, bool aceita, const QString &mensagem);
    const char *Recusada = "";      // the run's words for the refusal ("%1": the city's message)
    const char *ArquivoRecusa = ""; // the file of the run's folder that keeps the city's words ("": none)
    const char *Protocolos = "";    // recorded when the city takes the send: "lot=protocol", separated by ";"
    int Nfse1 = 0, Nfse2 = 0;       // the NFS-e stored on RPS 1 and 2 by the send itself (0: consulted later)
    int Lote = 0;                   // the office's lot number after the send taken
};

// A request as the city reads it beyond the send: its SOAPAction, its document, that document's schema among the
// tests' data ("": none kept) and the signatures the city demands in it. Neither action nor document: the request is
// read as any other (well-formed, every signature verified where it stands).
struct TnPedidoCidade {
    const char *Acao = "";
    const char *Documento = "";
    const char *Esquema = "";
    int Assinaturas = 0;
};

// What differs from system to system. In `Configuracao`, "%1" is the loopback city's address.
struct TnSistemaTeste {
    int Sistema;
    TnModo Modo;
    const char *Configuracao = "";
    int Soap = 11;               // of the send; 0: not declared (REST or plain posts)
    int SoapConsulta = 0;        // of the consultations that follow it; 0: as the send
    const char *Acao = "";       // SOAPAction (1.1) or action parameter (1.2) of the send; "": not checked
    const char *Preparo = "";    // SQL the system's data needs, statements separated by ";"
    const char *Parametros = ""; // further answers of "Gerar RPS NFSe", "alias=value" separated by ";"
    bool Senha = false;          // the office's web-service password is filled
    const char *Prefixo = "";    // of every path of the city's services
    // Settings of the installation the system reads, "key=value" separated by ";" ("$NAME=value": the environment).
    const char *Ajustes = "";
    // The exchanges after which the system's own rules spend the lot number all the same ("fault", "http500",
    // "timeout", "malformada"): its city takes a SOAP fault as its refusal, or its lot number moves with every
    // sub-lot posted.
    const char *GastaLote = "";
    bool Consulta = true;     // the lot consultation goes to the city (a web service's lot is consulted)
    bool Cancelamento = true; // the cancellation goes to the city
    // The send's document as the city reads it: its root's local name ("": not looked for), its schema among the
    // tests' data ("abrasf-1.00/nfse.xsd"; "": the project keeps none for the city's namespace) and the signatures
    // the city demands in it.
    const char *Documento = "";
    const char *Esquema = "";
    int Assinaturas = 0;
    // The city's answers, in its family's shape: what it carries when the city takes the lot, the namespace of its
    // documents, and the element of each operation's result that carries them as text ("%1": the operation).
    TnAceite Aceite = TnAceite::Nenhum;
    const char *Ns = "";
    const char *Resultado = "outputXML";
    TnForma Forma = TnForma::Texto;
    // The namespace of each operation's answer element: the city's service namespace.
    const char *NsServico = "";
    // Where each answer has its own namespace: the lot consultation's answer and the types (messages and NFS-e) the
    // answers hold ("": `Ns`).
    const char *NsConsulta = "";
    const char *NsTipos = "";
    // What the city's operation names carry after the family's ("V3": RecepcionarLoteRpsV3).
    const char *SufixoOperacoes = "";
    // The send operation's name where the city names it its own way ("": the family's, with the suffix above).
    const char *OperacaoEnvio = "";
    // The schema the city's answer documents pass (nullptr: the request's `Esquema`; "": none kept).
    const char *EsquemaResposta = nullptr;
    // The root of the send's answer where it is not the one of its kind of acceptance (a protocol in a
    // GerarNfseResposta).
    const char *RaizEnvio = "";
    // The family's own answer documents (nullptr: ABRASF's).
    const TnDocumentosFamilia *Documentos = nullptr;
    // The city's own exchange, where it answers no SOAP document (nullptr: the fields above say how it answers).
    const TnCidadePropria *Propria = nullptr;
    // An issued NFS-e of RPS A `rps` as the family lists it (nullptr: the ABRASF layout of the namespace `Ns`).
    QString (*NfseEmLista)(int numero, int rps) = nullptr;
    // After the city's refusal: the office's lot number (6 before the run; the systems whose rules spend the
    // numbers of refused lots move it). A spent number is no item written: the run ends 1 all the same.
    int LoteAposRecusa = 6;
    // What the send's, the situation's and the lot consultation's requests carry, each told apart by it ("" for the
    // send: the root of its document; "" for the lot: the consultation's answers are the family suite's own).
    const char *PedidoEnvio = "";
    const char *PedidoSituacao = "ConsultarSituacaoLoteRpsEnvio";
    const char *PedidoConsulta = "ConsultarLoteRpsEnvio";
    // What the request of the city's validation of each consultation request carries ("": no validation step).
    const char *Validacao = "";
    // The service's description (its WSDL), read with a GET of the address "Url" before any call; it names the
    // address the calls are posted to ("%1": the city's address).
    const char *Descricao = "";
    bool Latin1 = false;                               // the city answers in ISO-8859-1
    const char *OperacaoCancelamento = "CancelarNfse"; // the cancellation's operation, as the city names it
    TnPedidoCidade PedidoCancelamento = {};            // the cancellation's request
    // The answers other tests give in the family's shape, not the table: "cancelamento" (the city's confirmation
    // and refusal of a cancellation).
    const char *Fora = "";
    const TnCancelamentoFamilia *Cancelamentos = nullptr; // the family's own cancellation answers
    // The lot consulted holding the city's messages, in the family's own shape (nullptr: ABRASF's message list; for a
    // family with documents of its own, its family's tests).
    QString (*LoteComMensagens)(const char *codigo, const char *mensagem) = nullptr;
    // The NFS-e number stored from the lot the city lists (nullptr: the number it gave, `numero`).
    QString (*NumeroDaNfse)(int numero, int rps) = nullptr;
    // A send the city takes consults its lot at once (false: the send ends with the protocol, the lot is consulted
    // by "Consultar Lote de RPS").
    bool ConsultaAoEnviar = true;
    // The processed lot's consultation answered the family's own way, NFS-e 901 and 902 on RPS 1 and 2 (nullptr: its
    // situation and the lot, above).
    void (*ConsultaPropria)(TnServidorNfseTeste &servidor) = nullptr;
};

// Where the calls go when the service's description names their address.
const char *kCaminhoDescrito = "/servico";

QString TipoConteudo(const TnSistemaTeste &s)
{
    return s.Latin1 ? S("text/xml; charset=ISO-8859-1") : S("text/xml; charset=utf-8");
}

// Every address key a system of this table reads, each on its own path of the loopback city.
const char *kEnderecos =
    "URLEnvio=%1/URLEnvio\r\nURLConsulta=%1/URLConsulta\r\nURLConsultaSituacao=%1/URLConsultaSituacao\r\n"
    "URLConsultaLote=%1/URLConsultaLote\r\nURLConsultaSituacaoLote=%1/URLConsultaSituacaoLote\r\n"
    "URLCancelamento=%1/URLCancelamento\r\nUrl=%1/Url\r\nUrlEnvio=%1/UrlEnvio\r\n"
    "UrlConsultaSituacao=%1/UrlConsultaSituacao\r\nUrlConsultaLote=%1/UrlConsultaLote\r\n"
    "UrlCancelarNfse=%1/UrlCancelarNfse\r\nUrlCancelamento=%1/UrlCancelamento\r\nUrlServico=%1/UrlServico\r\n"
    "URLToken=%1/URLToken";

// Ginfes and GISS Online (systems 6 and 58): the provider's namespaces.
const char *kGinfes = "URLAmbiente=%1/URLAmbiente\r\nURLRegistro=http://producao.ginfes.com.br\r\n"
                      "NsEnviarLoteRpsEnvio=http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\r\n"
                      "NsTipos=http://www.ginfes.com.br/tipos_v03.xsd\r\n"
                      "NsCabecalho=http://www.ginfes.com.br/cabecalho_v03.xsd\r\n"
                      "NsConsultarLoteRpsEnvio=http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd";

// The NFS-e of Betha's 1.0 layout: the ABRASF 1.00 one in an entry named ComplNfse.
QString NfseBetha1(int numero, int rps)
{
    return CompNfse(numero, rps).replace(S("CompNfse>"), S("ComplNfse>"));
}

// The ABRASF 1.00 NFS-e, for the cities whose 1.00-shaped documents stand in another namespace.
QString NfseAbrasf1(int numero, int rps)
{
    return CompNfse(numero, rps);
}

// The provider of system 12 lists the NFS-e's competence between its number and its verification code (read by
// position).
QString NfseItajai(int numero, int rps)
{
    return CompNfse(numero, rps)
        .replace(S("</Numero><CodigoVerificacao>"),
                 S("</Numero><Competencia>2024-03-15</Competencia><CodigoVerificacao>"));
}

// Joinville's own NFS-e entry: its number, the RPS number, the verification code and the date.
QString NfseJoinville(int numero, int rps)
{
    return S("<Nfse><Numero>%1</Numero><NumeroRps>%2</NumeroRps><CodigoVerificacao>JV%1</CodigoVerificacao>"
             "<DataEmissao>2024-03-15T16:00:00</DataEmissao></Nfse>")
        .arg(numero)
        .arg(rps);
}

// DSF's lot answers (its header says whether the lot was taken, its lot number the protocol) and NFS-e.
const TnDocumentosFamilia kDsf = {
    .Envio = {"enviar", TnForma::Texto, "%1Return"},
    .Consulta = {"consultarLote", TnForma::Texto, "%1Return"},
    .Aceite = [](const char *protocolo) { return DsfTeste::RetornoEnvio("true", protocolo); },
    .Recusa =
        [](const char *codigo, const char *mensagem) {
            return DsfTeste::RetornoEnvio("false", "", DsfTeste::Erro(codigo, S(mensagem)));
        },
    .Lote = [](const QString &nfse) { return DsfTeste::RetornoConsulta(nfse); },
};

// Conam's answers: the batch's processing in the markup of its result, the lot consultation's ABRASF-like document
// (no namespace) as text.
const TnDocumentosFamilia kConam = {
    .Envio = {"ws_nfe.PROCESSARPS", TnForma::Marcado, "Sdt_processarpsout"},
    .Consulta = {"ConsultarLoteRps", TnForma::Texto, "return"},
    .Aceite =
        [](const char *protocolo) {
            return ConamTeste::Saida(
                S("<Retorno>true</Retorno><Messages/><Protocolo>%1</Protocolo>").arg(S(protocolo)));
        },
    .Recusa = [](const char *codigo,
                 const char *mensagem) { return ConamTeste::Saida(ConamTeste::Recusa(codigo, S(mensagem))); },
    .Lote =
        [](const QString &nfse) {
            return S("<ConsultarLoteRpsResposta><ListaNfse>%1</ListaNfse></ConsultarLoteRpsResposta>").arg(nfse);
        },
};

// Tinus's answers: the service's own elements, the body's child, in the namespace it is called in.
const TnDocumentosFamilia kTinus = {
    .Envio = {"RecepcionarLoteRps", TnForma::Corpo, ""},
    .Consulta = {"ConsultarLoteRps", TnForma::Corpo, ""},
    .Aceite =
        [](const char *protocolo) {
            return S("<RecepcionarLoteRpsResponse xmlns=\"http://tinus.test/prod\"><Protocolo>%1</Protocolo>"
                     "</RecepcionarLoteRpsResponse>")
                .arg(S(protocolo));
        },
    .Recusa =
        [](const char *codigo, const char *mensagem) {
            return S("<RecepcionarLoteRpsResponse xmlns=\"http://tinus.test/prod\"><ListaMensagemRetorno>%1"
                     "</ListaMensagemRetorno></RecepcionarLoteRpsResponse>")
                .arg(Mensagem(codigo, mensagem));
        },
    .Lote =
        [](const QString &nfse) {
            return S("<ConsultarLoteRpsResponse xmlns=\"http://tinus.test/prod\"><ListaNfse>%1</ListaNfse>"
                     "<Situacao>Covertido</Situacao></ConsultarLoteRpsResponse>")
                .arg(nfse);
        },
};

// FISS-LEX's ports: each answer document the text of the port's own member.
const TnDocumentosFamilia kFissLex = {
    .Envio = {"WS_RecepcionarLoteRps.Execute", TnForma::Texto, "Enviarloterpsresposta"},
    .Consulta = {"WS_ConsultaLoteRps.Execute", TnForma::Texto, "Consultarloterpsresposta"},
    .Aceite = [](const char *protocolo) { return Aceite(7, S(protocolo)); },
    .Recusa =
        [](const char *codigo, const char *mensagem) {
            return S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno>%2</ListaMensagemRetorno>"
                     "</EnviarLoteRpsResposta>")
                .arg(S(kNsAbrasf2), Mensagem(codigo, mensagem));
        },
    .Lote =
        [](const QString &nfse) {
            return S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarLoteRpsResposta>")
                .arg(S(kNsAbrasf2), nfse);
        },
    .MensagensAoLado =
        [](const char *codigo, const char *mensagem) {
            return S("<Listamensagemretorno><tcMensagemRetorno><Codigo>%1</Codigo><Mensagem>%2</Mensagem><Correcao>"
                     "Confira o cadastro</Correcao></tcMensagemRetorno></Listamensagemretorno>")
                .arg(S(codigo), S(mensagem));
        },
};

// The integrator's RPC results: its own documents, the NFS-e of the consultation in CDATA inside nota/xml.
const TnDocumentosFamilia kMemory = {
    .Envio = {"tm_lote_rps_service.importarLoteRPS", TnForma::Texto, "return"},
    .Consulta = {"tm_lote_rps_service.consultarLoteRPS", TnForma::Texto, "return"},
    .Aceite = [](const char *protocolo) { return S("<retorno><protocolo>%1</protocolo></retorno>").arg(S(protocolo)); },
    .Recusa = [](const char *,
                 const char *mensagem) { return S("<retorno><erro>%1</erro></retorno>").arg(S(mensagem)); },
    .Lote = [](const QString &nfse) { return S("<retorno><notas>%1</notas></retorno>").arg(nfse); },
};

QString NfseMemory(int numero, int rps)
{
    return S("<nota><xml><![CDATA[<Nfse><Numero>%1</Numero><NumeroRps>%2</NumeroRps><CodigoVerificacao>CV%1"
             "</CodigoVerificacao><DataEmissao>15/03/2024 16:00:00</DataEmissao></Nfse>]]></xml></nota>")
        .arg(numero)
        .arg(rps);
}

// The cancellation answers of the families with documents of their own.
const TnCancelamentoFamilia kCancelamentoTinus = {
    .Operacao = {"CancelarNfse", TnForma::Corpo, ""},
    .Confirmacao =
        [](int nfse) { return CancelamentoNfseTeste::ConfirmacaoCancelamento1(S("http://tinus.test/prod"), nfse); },
    .Recusa = [] { return CancelamentoNfseTeste::RecusaCancelamento(S("http://tinus.test/prod")); },
};
const TnCancelamentoFamilia kCancelamentoFissLex = {
    .Operacao = {"WS_CancelarNfse.Execute", TnForma::Texto, "Cancelarnfseresposta"},
    .Confirmacao = [](int nfse) { return CancelamentoNfseTeste::ConfirmacaoCancelamento1(S(kNsAbrasf2), nfse); },
    .Recusa = [] { return CancelamentoNfseTeste::RecusaCancelamento(S(kNsAbrasf2)); },
};
const TnCancelamentoFamilia kCancelamentoMemory = {
    .Operacao = {"tm_lote_rps_service.cancelarNFSE", TnForma::Texto, "return"},
    .Confirmacao = [](int) { return S("<retorno><confirmacao>Nota cancelada</confirmacao></retorno>"); },
    .Recusa = [] { return S("<retorno><erro>%1</erro></retorno>").arg(S(CancelamentoNfseTeste::kRecusaCancelamento)); },
};
// SimplISS's: its ABRASF 1.0 answer (the confirmation dated in DataHoraCancelamento) as the markup of the
// operation's result; the run lists the NFS-e under its header without a count.
const TnCancelamentoFamilia kCancelamentoSimplISS = {
    .Operacao = {"CancelarNfse", TnForma::Marcado, "%1Result"},
    .Confirmacao =
        [](int nfse) { return CancelamentoNfseTeste::ConfirmacaoCancelamento1(S("urn:simpliss:nfse"), nfse); },
    .Recusa = [] { return CancelamentoNfseTeste::RecusaCancelamento(S("urn:simpliss:nfse")); },
    .Cancelada = "NFSe cancelada(s) com sucesso",
};
// DSF's: the cancellation's return, the note cancelled with the city's code or its errors.
const TnCancelamentoFamilia kCancelamentoDsf = {
    .Operacao = {"cancelar", TnForma::Texto, "%1Return"},
    .Confirmacao = [](int nfse) { return DsfTeste::RetornoCancelamento(DsfTeste::NotaCancelada(nfse, "CANC-1")); },
    .Recusa =
        [] {
            return DsfTeste::RetornoCancelamento(QString(),
                                                 DsfTeste::Erro("E79", S(CancelamentoNfseTeste::kRecusaCancelamento)));
        },
};
// Conam's: the batch's output, its Retorno "true" or its messages.
const TnCancelamentoFamilia kCancelamentoConam = {
    .Operacao = {"ws_nfe.PROCESSARPS", TnForma::Marcado, "Sdt_processarpsout"},
    .Confirmacao = [](int) { return ConamTeste::Saida(S("<Retorno>true</Retorno>")); },
    .Recusa =
        [] { return ConamTeste::Saida(ConamTeste::Recusa("E79", S(CancelamentoNfseTeste::kRecusaCancelamento))); },
};
// Intersol's: only an exact "true" confirms.
const TnCancelamentoFamilia kCancelamentoIntersol = {
    .Operacao = {"CancelarNfse", TnForma::Texto, "return"},
    .Confirmacao = [](int) { return S("<CancelarNfseResposta><Sucesso>true</Sucesso></CancelarNfseResposta>"); },
    .Recusa =
        [] {
            return S("<CancelarNfseResposta><Sucesso>false</Sucesso>%1</CancelarNfseResposta>")
                .arg(Mensagem("E79", CancelamentoNfseTeste::kRecusaCancelamento));
        },
};

// The lot consulted, holding the city's messages, in the documents of Tinus, Memory, DSF and Conam.
QString LoteComMensagensTinus(const char *codigo, const char *mensagem)
{
    return S("<ConsultarLoteRpsResponse "
             "xmlns=\"http://tinus.test/prod\"><ListaMensagemRetorno>%1</ListaMensagemRetorno>"
             "</ConsultarLoteRpsResponse>")
        .arg(Mensagem(codigo, mensagem));
}
QString LoteComMensagensMemory(const char *, const char *mensagem)
{
    return S("<retorno><erro>%1</erro></retorno>").arg(S(mensagem));
}
QString LoteComMensagensDsf(const char *codigo, const char *mensagem)
{
    return DsfTeste::RetornoConsulta(QString(), "false", QString(), DsfTeste::Erro(codigo, S(mensagem)));
}
QString LoteComMensagensConam(const char *codigo, const char *mensagem)
{
    return S("<ConsultarLoteRpsResposta><ListaMensagemRetorno>%1</ListaMensagemRetorno></ConsultarLoteRpsResposta>")
        .arg(Mensagem(codigo, mensagem));
}

// Abase: the lot's consultation gives its situation only; each RPS of a processed lot is then consulted alone.
void ConsultaAbase(TnServidorNfseTeste &servidor)
{
    const auto resposta = [](const char *operacao, const QString &documento) {
        return TnRespostaTeste{200, S("text/xml; charset=utf-8"),
                               RespostaSoap(S(operacao), S(operacao) + S("Result"), documento, true,
                                            S("http://www.abrasf.org.br/NFSeWS"))};
    };
    servidor.ResponderAcao(S("http://www.abrasf.org.br/NFSeWS/ConsultaLoteRps"),
                           resposta("ConsultaLoteRps", S("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>4</Situacao>"
                                                         "</ConsultarLoteRpsResposta>")
                                                           .arg(S(kNsAbrasf2))));
    for (int rps : {1, 2})
        servidor.ResponderAcao(S("http://www.abrasf.org.br/NFSeWS/ConsultaNfseRps"),
                               resposta("ConsultaNfseRps", S("<ConsultarNfseRpsResposta xmlns=\"%1\">%2"
                                                             "</ConsultarNfseRpsResposta>")
                                                               .arg(S(kNsAbrasf2), CompNfse201(900 + rps, rps))),
                               S("<Numero>%1</Numero>").arg(rps).toUtf8());
}

// Pronim's 2.0x lot processed with errors: its situation, the messages of each RPS in the lot's own list.
QString LoteComMensagensPronim(const char *codigo, const char *mensagem)
{
    return S("<ConsultarLoteRpsResposta><Situacao>3</Situacao><ListaMensagemRetornoLote><MensagemRetorno>"
             "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Codigo>%1</Codigo>"
             "<Mensagem>%2</Mensagem></MensagemRetorno></ListaMensagemRetornoLote></ConsultarLoteRpsResposta>")
        .arg(S(codigo), S(mensagem));
}

// PublicSoft numbers each RPS with its year in front (the invoices are of 2024).
QString NfsePublicSoft(int numero, int rps)
{
    return CompNfse201(numero, 0).replace(
        S("<Numero>0</Numero>"), S("<Numero>2024%1</Numero>").arg(QString::number(rps).rightJustified(11, u'0')));
}

TnRespostaTeste Json(const QByteArray &corpo)
{
    return {200, S("application/json"), corpo};
}

// SIGISS: each RPS sent alone with a fresh access token and recorded as a lot of its own, its NFS-e consulted later;
// a refusal is kept in a file of the run's folder.
const TnCidadePropria kSigiss = {
    .Responder =
        [](TnServidorNfseTeste &servidor, const QString &, bool aceita, const QString &mensagem) {
            servidor.Responder(S("/sigiss/api/v1/conta/acesso"), Json(SigissTeste::Acesso("tok-40")));
            servidor.ResponderSequencia(
                S("/sigiss/api/v1/nfse/emitir"),
                aceita ? QList<TnRespostaTeste>{Json(SigissTeste::Rps(S("\"protocolo\":\"S-7\",\"numeroRps\":\"1\""))),
                                                Json(SigissTeste::Rps(S("\"protocolo\":\"S-8\",\"numeroRps\":\"2\"")))}
                       : QList<TnRespostaTeste>{Json(SigissTeste::Recusa(mensagem))});
        },
    .Recusada = "RPS \"A 1\": Já informado. ",
    .ArquivoRecusa = "RPS_1.txt",
    .Protocolos = "7=S-7;8=S-8",
    .Lote = 8,
};

// MGM: each invoice posted alone as an RPC call at the endpoint its WSDL names, consulted at once, and its NFS-e read
// from the page the consultation links to (a "www." link without its scheme).
const TnCidadePropria kMgm = {
    .Responder =
        [](TnServidorNfseTeste &servidor, const QString &cidade, bool aceita, const QString &mensagem) {
            servidor.Responder(S("/URLEnvio"), {200, S("text/xml"), MgmTeste::Wsdl(cidade + S("/URLEnvio-ws"))});
            servidor.Responder(S("/URLConsulta"), {200, S("text/xml"), MgmTeste::Wsdl(cidade + S("/URLConsulta-ws"))});
            servidor.Responder(S("/URLEnvio-ws"),
                               {200, S("text/xml"), MgmTeste::Okk("EnvNfe", aceita ? S("OK") : mensagem)});
            QList<TnRespostaTeste> consultas;
            for (const char *nfse : {"901", "902"}) {
                const QString pagina = S("/www.nfse/pagina-%1").arg(S(nfse));
                consultas << TnRespostaTeste{200, S("text/xml"),
                                             MgmTeste::Okk("ConsultaNfe", QString(cidade + pagina).mid(8))};
                servidor.Responder(pagina, {200, S("text/html"), MgmTeste::Pagina("Emitida", true, nfse, "CV-MGM")});
            }
            servidor.ResponderSequencia(S("/URLConsulta-ws"), consultas);
        },
    .Recusada = "%1",
    .Protocolos = "7=7;8=8",
    .Nfse1 = 901,
    .Nfse2 = 902,
    .Lote = 8,
};

// Florianópolis: each RPS signed and posted alone with a bearer token, its NFS-e in the answer, a lot of its own.
const TnCidadePropria kSoftplan = {
    .Responder =
        [](TnServidorNfseTeste &servidor, const QString &, bool aceita, const QString &mensagem) {
            servidor.Operacao(
                {.Caminho = S("/URLEnvio"), .Soap = 0, .Documento = S("xmlProcessamentoNfpse"), .Assinaturas = 1});
            servidor.Responder(S("/URLToken"), Json(SoftplanTeste::Token()));
            const QString xml = S("application/xml");
            servidor.ResponderSequencia(S("/URLEnvio"),
                                        aceita ? QList<TnRespostaTeste>{{200, xml, SoftplanTeste::Emitida(901, "P-7")},
                                                                        {200, xml, SoftplanTeste::Emitida(902, "P-8")}}
                                               : QList<TnRespostaTeste>{{200, xml, SoftplanTeste::Recusa(mensagem)}});
        },
    .Recusada = "Nota A1 retorno: %1",
    .Protocolos = "7=P-7;8=P-8",
    .Nfse1 = 901,
    .Nfse2 = 902,
    .Lote = 8,
};

// EddyData: each RPS issued alone as a flat JSON object; the RPS number is kept as the NFS-e's, with the answer's
// verification code; a refusal names the field the service found fault with.
const TnCidadePropria kEddyData = {
    .Responder =
        [](TnServidorNfseTeste &servidor, const QString &, bool aceita, const QString &mensagem) {
            if (!aceita) {
                servidor.ResponderAcao(QString(), Json(S("{\"success\":false,\"message\":\"ERRO .\",\"dados\":"
                                                         "{\"tomador_cnpjcpf\":\"%1\"}}")
                                                           .arg(mensagem)
                                                           .toUtf8()));
                return;
            }
            for (const char *rps : {"1", "2"})
                servidor.ResponderAcao(QString(),
                                       Json(S("{\"success\":true,\"message\":\"RPS %1 - Cod.Verificacao: CV-%1: - "
                                              "ok\"}")
                                                .arg(S(rps))
                                                .toUtf8()),
                                       S("\"rps_numero\":\"%1\"").arg(S(rps)).toUtf8());
        },
    .Recusada = "tomador_cnpjcpf: %1",
    .Protocolos = "",
    .Nfse1 = 1,
    .Nfse2 = 2,
    .Lote = 8,
};

// Nota Control's answers: ABRASF-like documents in names and a namespace of its own, its NFS-e under the complex
// types' prefix; the lot's situation is asked first.
const TnDocumentosFamilia kNotaControl = {
    .Envio = {"RecepcionarLoteRps", TnForma::Texto, "%1Result"},
    .Consulta = {"ConsultarLoteRps", TnForma::Texto, "%1Result"},
    .Aceite = NotaControlTeste::Aceite,
    .Recusa =
        [](const char *codigo, const char *mensagem) {
            return NotaControlTeste::RecusaNotaControl("EnviarLoteRpsResposta", codigo, mensagem);
        },
    .Lote = NotaControlTeste::Lote,
    .Situacao = {"ConsultaSituacaoLoteRPS", TnForma::Texto, "%1Result"},
    .SituacaoLote = NotaControlTeste::Situacao,
};

// SP0032: one operation for every exchange (its number a parameter), its message escaped in "Mensagem"; the
// protocol is the message itself, the city's NFS-e number is the RPS it lists.
const TnDocumentosFamilia kSP0032 = {
    .Envio = {"Nfse.Execute", TnForma::Texto, "Mensagem"},
    .Consulta = {"Nfse.Execute", TnForma::Texto, "Mensagem"},
    .Aceite = [](const char *protocolo) { return S(protocolo); },
    .Recusa =
        [](const char *, const char *mensagem) {
            return SP0032Teste::Inconsistencias({{1, S(mensagem)}});
        },
    .Lote = SP0032Teste::Consulta,
};

QString RpsSP0032(int rps)
{
    return S("0000-0000-%1").arg(rps, 4, 10, QLatin1Char('0'));
}

QString NfseSP0032(int, int rps)
{
    return SP0032Teste::Nfse(RpsSP0032(rps).toUtf8().constData(), "1", "CV", "15/03/2024 10:05:00");
}

// Caxias do Sul: its own lot's receipt and the lot's critique, each NFS-e named by its access key (the NFS-e number
// is the RPS number the key holds).
const TnDocumentosFamilia kRS0096 = {
    .Envio = {"enviarLoteNotas", TnForma::Texto, "return"},
    .Consulta = {"obterCriticaLote", TnForma::Texto, "return"},
    .Aceite = RS0096Teste::Aceite,
    .Recusa = [](const char *codigo, const char *mensagem) { return RS0096Teste::Recusa(S(codigo), S(mensagem)); },
    .Lote = RS0096Teste::Critica,
};

QString NfseRS0096(int, int rps)
{
    return RS0096Teste::NfseAceita(RS0096Teste::Chave(rps));
}

// RLZ: each invoice issued alone, in a lot of its own, its NFS-e number in the answer.
const TnCidadePropria kRlz = {
    .Responder =
        [](TnServidorNfseTeste &servidor, const QString &, bool aceita, const QString &mensagem) {
            const TnRespostaTeste recusa{200, S("text/xml; charset=utf-8"),
                                         RlzTeste::Resposta(RlzTeste::Recusada(mensagem))};
            servidor.ResponderAcao(S(RlzTeste::kAcao), recusa);
            if (aceita)
                for (const auto &[numero, tomador] : {std::pair{"901", "<nome>Padaria"}, {"902", "<nome>Jos"}})
                    servidor.ResponderAcao(
                        S(RlzTeste::kAcao),
                        {200, S("text/xml; charset=utf-8"), RlzTeste::Resposta(RlzTeste::Emitida(S(numero)))}, tomador);
        },
    .Recusada = "%1",
    .Nfse1 = 901,
    .Nfse2 = 902,
    .Lote = 8,
};

QString NfseDsf(int numero, int rps)
{
    return DsfTeste::Nfse(numero, rps);
}

// Ginfes and GISS Online (systems 6 and 58): one provider, the lot's and each answer's schema of its version 3.
TnSistemaTeste Ginfes(int sistema)
{
    return {.Sistema = sistema,
            .Modo = TnModo::Servico,
            .Configuracao = kGinfes,
            .Cancelamento = false,
            .Documento = "EnviarLoteRpsEnvio",
            .Esquema = "ginfes-v3/servico_enviar_lote_rps_envio_v03.xsd",
            .Assinaturas = 1,
            .Aceite = TnAceite::Protocolo,
            .Ns = "http://www.ginfes.com.br/servico_enviar_lote_rps_resposta_v03.xsd",
            .Resultado = "return",
            .NsServico = "http://producao.ginfes.com.br",
            .NsConsulta = "http://www.ginfes.com.br/servico_consultar_lote_rps_resposta_v03.xsd",
            .NsTipos = "http://www.ginfes.com.br/tipos_v03.xsd",
            .SufixoOperacoes = "V3",
            .EsquemaResposta = "ginfes-v3/servico_enviar_lote_rps_resposta_v03.xsd"};
}

const TnSistemaTeste kSistemas[] = {
    {.Sistema = 1, .Modo = TnModo::Arquivo},
    {.Sistema = 2,
     .Modo = TnModo::Servico,
     .Configuracao = "XmlNs=http://www.betha.com.br/e-nota-contribuinte-ws\r\nEnvioLote=%1/EnvioLote\r\n"
                     "ConsultaSituacao=%1/ConsultaSituacao\r\nConsultaLoteRPS=%1/ConsultaLoteRPS\r\n"
                     "CancelarNfseEnvio=%1/CancelarNfseEnvio",
     .GastaLote = "fault,http500,timeout,malformada",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "betha-v1/servico_enviar_lote_rps_envio_v01.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.betha.com.br/e-nota-contribuinte-ws",
     .Forma = TnForma::Corpo,
     .EsquemaResposta = "", // the provider's answer schemas of the send and the lot are not kept
     .NfseEmLista = NfseBetha1,
     .LoteAposRecusa = 7},
    {.Sistema = 3,
     .Modo = TnModo::Servico,
     .Configuracao = "URLAmbiente=%1/URLAmbiente\r\n"
                     "XmlNsEnviarLoteRpsEnvio=http://www.notacontrol.com.br/nfse/EnviarLoteRpsEnvio.xsd\r\n"
                     "NsTiposComplexos=http://www.notacontrol.com.br/nfse/TiposComplexos.xsd\r\n"
                     "XmlNsConsultarSituacaoLoteRpsEnvio=urn:nc:situacao\r\nXmlnsConsultarLoteRpsEnvio=urn:nc:lote\r\n"
                     "XmlNsCancelarNfseEnvio=urn:nc:cancelar",
     .Soap = 12,
     .Acao = "http://www.notacontrol.com.br/webservice/nfd/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Resultado = "%1Result",
     .NsServico = "http://www.notacontrol.com.br/webservice/nfd",
     .Documentos = &kNotaControl,
     .NfseEmLista = NotaControlTeste::Nfse,
     .PedidoEnvio = "<op:RecepcionarLoteRps ",
     .PedidoSituacao = "<op:ConsultaSituacaoLoteRPS ",
     .PedidoConsulta = "<op:ConsultarLoteRps ",
     .ConsultaAoEnviar = false},
    Ginfes(6),
    {.Sistema = 7,
     .Modo = TnModo::Servico,
     .Configuracao = "URLAmbiente=%1/URLAmbiente\r\nHostNamespaces=http://dsf.teste",
     .Preparo = "update MUNICIPIO set CODIGOFEDERAL = '7107' where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100",
     .Documento = "ReqEnvioLoteRPS",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Resultado = "%1Return",
     .NsServico = "urn:nfse.dsf.loterps",
     .Documentos = &kDsf,
     .NfseEmLista = NfseDsf,
     .PedidoEnvio = "enviar>",
     .PedidoConsulta = "consultarLote>",
     .PedidoCancelamento = {.Documento = "ReqCancelamentoNFSe", .Assinaturas = 1},
     .Cancelamentos = &kCancelamentoDsf,
     .LoteComMensagens = LoteComMensagensDsf},
    {.Sistema = 8, .Modo = TnModo::Arquivo},
    {.Sistema = 10, .Modo = TnModo::Arquivo},
    {.Sistema = 11,
     .Modo = TnModo::Servico,
     .Configuracao = "NamespaceProducao=http://joinville.test/prod\r\nNamespaceHomologacao=http://joinville.test/homo",
     .Acao = "http://joinville.test/prod/EnviarLoteRpsEnvio",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://joinville.test/prod",
     .Forma = TnForma::Corpo,
     .NfseEmLista = NfseJoinville,
     .LoteAposRecusa = 7},
    {.Sistema = 12,
     .Modo = TnModo::Servico,
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "return",
     .NsServico = "urn:nfse:itajai-sc",
     .NfseEmLista = NfseItajai},
    {.Sistema = 13,
     .Modo = TnModo::Servico,
     .Soap = 12,
     .SoapConsulta = 11,
     .Acao = "http://www.abrasf.org.br/ABRASF/arquivos/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-1.00/nfse.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "%1Result",
     .Forma = TnForma::Marcado,
     .NsServico = "http://www.abrasf.org.br/ABRASF/arquivos/",
     .Validacao = "ValidarXml"},
    {.Sistema = 14, .Modo = TnModo::Arquivo},
    // Natal's own lot: ABRASF 1.00 with identifier attributes named "Id"; no schema of that variant is kept.
    {.Sistema = 15,
     .Modo = TnModo::Servico,
     .Prefixo = "/axis2",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .NsServico = "%1"},
    {.Sistema = 16,
     .Modo = TnModo::Servico,
     .Soap = 12,
     .Acao = "urn:nfse.pr0119RecebeLoteRPS",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-1.00/nfse.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .NsServico = "urn:nfse.pr0119"},
    {.Sistema = 17,
     .Modo = TnModo::Servico,
     .Configuracao = "SoapActionEnvio=urn:gd/RecepcionarLoteRpsSincrono\r\nElementoRespostaEnvio=outputXML\r\n"
                     "SoapActionConsultaLote=urn:gd/ConsultarNfsePorRps\r\nElementoRetornoConsultaLote=outputXML\r\n"
                     "SoapActionCancelarNfse=urn:gd/CancelarNfse\r\nElementoRetornoCancelamento=outputXML",
     .Acao = "urn:gd/RecepcionarLoteRpsSincrono",
     .Documento = "EnviarLoteRpsSincronoEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Lote,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://nfse.abrasf.org.br",
     .LoteAposRecusa = 7},
    {.Sistema = 18,
     .Modo = TnModo::Arquivo,
     .Preparo = "update CFGESCRITORIO set AEDFESCRIT = '123456';update SERVICOCONTRATO set CFPS = '9201';"
                "update SERVICONOTAITEM set CODIGOMUNICIPAL = '1401|6920601';"
                "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
                "(101, 1, 7, 'jose@silva.com.br')"},
    {.Sistema = 19,
     .Modo = TnModo::Servico,
     .Acao = "%1/URLEnvio#EnviarLoteRpsSincrono",
     .Documento = "EnviarLoteRpsSincronoEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 1,
     .Aceite = TnAceite::Lote,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "%1/URLEnvio"},
    {.Sistema = 20, .Modo = TnModo::Arquivo},
    {.Sistema = 21, .Modo = TnModo::Arquivo},
    // The provider's 2.00 lot writes its dates as date and time, and every block spends its lot number; no schema of
    // that variant is kept.
    {.Sistema = 25,
     .Modo = TnModo::Servico,
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://nfse.abrasf.org.br",
     .LoteAposRecusa = 7},
    {.Sistema = 28, .Modo = TnModo::Arquivo},
    {.Sistema = 29,
     .Modo = TnModo::Servico,
     .Acao = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "%1Result",
     .NsServico = "http://tempuri.org/"},
    {.Sistema = 30,
     .Modo = TnModo::Servico,
     .Configuracao = "Login=fiscal01",
     .Acao = "nfseaction/ANFSE.Execute",
     .Senha = true,
     .Documento = "NFSE",
     .Aceite = TnAceite::Protocolo,
     .Resultado = "Mensagem",
     .NsServico = "nfse",
     .Documentos = &kSP0032,
     .NfseEmLista = NfseSP0032,
     .PedidoEnvio = "<Operacao>1</Operacao>",
     .PedidoConsulta = "<Operacao>3</Operacao>",
     .NumeroDaNfse = [](int, int rps) { return RpsSP0032(rps); }},
    {.Sistema = 31,
     .Modo = TnModo::Servico,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "%1Result",
     .Forma = TnForma::Marcado,
     .NsServico = "urn:nfse:olinda-pe",
     .PedidoEnvio = "RecepcionarLoteRps",
     .PedidoSituacao = "ConsultarSituacaoLoteRps",
     .PedidoConsulta = "ConsultarLoteRps"},
    {.Sistema = 32, .Modo = TnModo::Arquivo},
    {.Sistema = 34,
     .Modo = TnModo::Servico,
     .Acao = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "%1Result",
     .NsServico = "http://tempuri.org/"},
    // The 1.00 lot (lower-case "id", versao 1.00) in the provider's namespace; no schema of that variant is kept.
    {.Sistema = 35,
     .Modo = TnModo::Servico,
     .Configuracao = "NamespaceSchema=http://www.abrasf.org.br/nfse.xsd\r\nNamespaceServico=http://publica.test/ws",
     .Preparo = "update SERVICONOTACOMPLEM set CODIGOCNAESERVICO = '6920601', NATUREZAOPERACAO = 101;"
                "update CFGESCRITORIO set NATUREZAOPERACAO = 101",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .Resultado = "return",
     .NsServico = "http://publica.test/ws",
     .LoteAposRecusa = 7},
    {.Sistema = 36,
     .Modo = TnModo::Servico,
     .Configuracao = "CPF=12345678909",
     .Acao = "http://www.abrasf.org.br/Infse/RecepcionarLoteRpsSincrono",
     .Senha = true,
     .GastaLote = "fault",
     .Consulta = false,
     .Documento = "EnviarLoteRpsSincronoEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Aceite = TnAceite::Lote,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://www.abrasf.org.br",
     .LoteAposRecusa = 7},
    {.Sistema = 37,
     .Modo = TnModo::Servico,
     .Cancelamento = false,
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://nfse.abrasf.org.br"},
    {.Sistema = 38,
     .Modo = TnModo::Servico,
     .Configuracao = "Login=11222333000181",
     .Acao = "urn:simpliss:servico/INfseService/RecepcionarLoteRps",
     .Senha = true,
     .Cancelamento = false,
     .Documento = "EnviarLoteRpsEnvio",
     .Aceite = TnAceite::Protocolo,
     .Ns = "urn:simpliss:nfse",
     .Resultado = "%1Result",
     .Forma = TnForma::Marcado,
     .NsServico = "urn:simpliss:servico",
     .NfseEmLista = NfseAbrasf1},
    {.Sistema = 40,
     .Modo = TnModo::Servico,
     .Soap = 0,
     .Preparo = "update ESTAB set EMAIL = 'escritorio@contab.com.br' where CODIGOEMPRESA = 1;"
                "update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '010501';"
                "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values "
                "(100, 2, 1, '(11) 3030-4040'), (101, 1, 1, '(47) 3422-1100'), (101, 2, 7, 'jose@silva.com.br')",
     .Ajustes = "nfse/sigissUrlBase=%1/sigiss/",
     .Propria = &kSigiss},
    {.Sistema = 41,
     .Modo = TnModo::Servico,
     .Acao = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
     .Preparo = "update ESTAB set TIPOINSCR = 2",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://nfse.abrasf.org.br"},
    // The city's 1.00 lot (Cnpj, LoteRps Id "lote", versao 1.00) in the /nfse.xsd namespace; no schema of that variant
    // is kept.
    {.Sistema = 42,
     .Modo = TnModo::Servico,
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "urn:nfse:juiz-de-fora-mg",
     .NfseEmLista = NfseAbrasf1},
    {.Sistema = 44,
     .Modo = TnModo::Servico,
     .Configuracao = "Usuario=escritorio<1>\r\nSoapActionEnvio=urn:gerarNfse\r\nElementoRespostaEnvio=return\r\n"
                     "SoapActionConsultaLote=urn:consultarNfsePorRps\r\nElementoRetornoConsultaLote=return\r\n"
                     "SoapActionCancelamento=urn:cancelarNfse\r\nElementoRespostaCancelamento=return",
     .Acao = "urn:gerarNfse",
     .Senha = true,
     .Documento = "GerarNfseEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 1,
     .Aceite = TnAceite::Nfse,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .Resultado = "return",
     .NsServico = "urn:issweb:nfse",
     .LoteAposRecusa = 8,
     .OperacaoCancelamento = "cancelarNfse",
     .PedidoCancelamento = {.Acao = "urn:cancelarNfse",
                            .Documento = "CancelarNfseEnvio",
                            .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
                            .Assinaturas = 1}},
    {.Sistema = 46,
     .Modo = TnModo::Arquivo,
     .Preparo = "update CFGESCRITORIO set NUMEROCADMOBCONTRIB = '00-4321' where CODIGOESCRIT = 1;"
                "update MUNICIPIO set CODIGOSECUND = '8105' where CODIGORAIS = 3550308"},
    {.Sistema = 47,
     .Modo = TnModo::Servico,
     .Configuracao = "HostNamespaces=http://nfse.conam.test\r\nCodigoUsuario=usuario-conam\r\n"
                     "CodigoContribuinte=contribuinte-conam",
     .Acao = "NFeaction/AWS_NFE.PROCESSARPS",
     .Preparo = "update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = '6' where CODIGOESCRIT = 1",
     .Documento = "Sdt_processarpsin",
     .Aceite = TnAceite::Protocolo,
     .NsServico = "NFe",
     .Documentos = &kConam,
     .LoteAposRecusa = 7,
     .PedidoEnvio = "Sdt_processarpsin",
     .PedidoConsulta = "ConsultarLoteRps",
     .PedidoCancelamento = {.Acao = "NFeaction/AWS_NFE.PROCESSARPS", .Documento = "Sdt_cancelanfe"},
     .Cancelamentos = &kCancelamentoConam,
     .LoteComMensagens = LoteComMensagensConam},
    {.Sistema = 49,
     .Modo = TnModo::Servico,
     .Parametros = "pIdUnicoNfse=41",
     .Consulta = false,
     .Documento = "EnviarLoteRpsSincronoEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 1,
     .Aceite = TnAceite::Lote,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://nfse.abrasf.org.br"},
    {.Sistema = 51,
     .Modo = TnModo::Servico,
     .Soap = 12,
     .Acao = "urn:recepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-1.00/nfse.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .NsServico = "urn:nfse.rs0399"},
    {.Sistema = 56,
     .Modo = TnModo::Servico,
     .Preparo = "update MUNICIPIO set CODIGOSECUND = '25300' where CODIGORAIS = 3550308",
     .Cancelamento = false,
     .Documento = "GerarNfseEnvio",
     .Assinaturas = 1,
     .Aceite = TnAceite::Nfse,
     .Ns = "http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd",
     .Resultado = "%1Result",
     .NsServico = "http://nfse.goiania.go.gov.br/ws/"},
    Ginfes(58),
    {.Sistema = 59,
     .Modo = TnModo::Servico,
     .Configuracao =
         "SoapActionEnvio=urn:RecepcionarLoteRps\r\nElementoRespostaEnvio=RecepcionarLoteRpsResult\r\n"
         "SoapActionConsultaSituacaoLote=urn:ConsultarSituacaoLoteRps\r\n"
         "ElementoRetornoConsultaSituacaoLote=ConsultarSituacaoLoteRpsResult\r\n"
         "SoapActionConsultaLote=urn:ConsultarLoteRps\r\nElementoRetornoConsultaLote=ConsultarLoteRpsResult\r\n"
         "SoapActionCancelamento=urn:CancelarNfse\r\nElementoRespostaCancelamento=CancelarNfseResult",
     .Acao = "urn:RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-1.00/nfse.xsd",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "%1Result",
     .NsServico = "urn:dbseller:nfse",
     .LoteAposRecusa = 7,
     // Its signed request travels in a CDATA section under an operation element of the same name as the
     // request's root: only the action is declared (the signature is verified where it stands all the same).
     .PedidoCancelamento = {.Acao = "urn:CancelarNfse"}},
    // GerarNfseEnvio holding a LoteRps with "Id" attributes is the city's own shape; every block spends its lot
    // number; no schema of that variant is kept.
    {.Sistema = 62,
     .Modo = TnModo::Servico,
     .Documento = "GerarNfseEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "urn:nfse:belo-horizonte-mg",
     .RaizEnvio = "GerarNfseResposta",
     .LoteAposRecusa = 7,
     .PedidoEnvio = "GerarNfseEnvio"},
    // Belo Horizonte's shape (GerarNfseEnvio holding a LoteRps) with its own RPS head; every block spends its lot
    // number; no schema of that variant is kept.
    {.Sistema = 66,
     .Modo = TnModo::Servico,
     .Documento = "GerarNfseEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "urn:nfse:belo-horizonte-mg",
     .RaizEnvio = "GerarNfseResposta",
     .LoteAposRecusa = 7,
     .PedidoEnvio = "GerarNfseEnvio"},
    // The city's 1.00-shaped lot (LoteRps Id and versao 1.00) in the /nfse.xsd namespace; no schema of that variant is
    // kept.
    {.Sistema = 67,
     .Modo = TnModo::Servico,
     .Acao = "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "FISS-LEX",
     .Documentos = &kFissLex,
     .NfseEmLista = NfseAbrasf1,
     .PedidoConsulta = "Consultarloterpsenvio",
     .Cancelamentos = &kCancelamentoFissLex},
    {.Sistema = 69,
     .Modo = TnModo::Servico,
     .Preparo = "update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = '1', CODIGOTRIBMUNICSERVICO = '0101'",
     .Documento = "envioLote",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Resultado = "return",
     .NsServico = "urn:nfse:caxias-do-sul-rs",
     .Documentos = &kRS0096,
     .NfseEmLista = NfseRS0096,
     .PedidoEnvio = "enviarLoteNotas",
     .PedidoConsulta = "obterCriticaLote",
     .NumeroDaNfse = [](int, int rps) { return QString::number(rps).rightJustified(9, u'0'); }},
    {.Sistema = 74,
     .Modo = TnModo::Servico,
     .Acao = "RecepcionarLoteRpsV3",
     .Preparo = "update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '01.07.001-88'",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .Resultado = "return",
     .NsServico = "http://www.abrasf.org.br/nfse.xsd"},
    {.Sistema = 76,
     .Modo = TnModo::Servico,
     .Configuracao = "HostNamespaces=http://www.abrasf.org.br/\r\nUrlSite=https://portal.cidade.test\r\n"
                     "UrlSiteHomologacao=https://homologa.cidade.test",
     .Acao = "http://www.abrasf.org.br/NFSeWS/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .Resultado = "%1Result",
     .NsServico = "http://www.abrasf.org.br/NFSeWS",
     .LoteAposRecusa = 7,
     .PedidoConsulta = "ConsultarNfseRpsEnvio",
     .OperacaoCancelamento = "CancelaNfse",
     .ConsultaPropria = ConsultaAbase},
    {.Sistema = 79, .Modo = TnModo::Arquivo},
    {.Sistema = 80,
     .Modo = TnModo::Servico,
     .Configuracao = "Login=11222333000181",
     .Acao = "urn:simpliss:servico/INfseService/RecepcionarLoteRps",
     .Senha = true,
     .Documento = "EnviarLoteRpsEnvio",
     .Aceite = TnAceite::Protocolo,
     .Ns = "urn:simpliss:nfse",
     .Resultado = "%1Result",
     .Forma = TnForma::Marcado,
     .NsServico = "urn:simpliss:servico",
     .NfseEmLista = NfseAbrasf1,
     .PedidoCancelamento = {.Acao = "urn:simpliss:servico/INfseService/CancelarNfse", .Documento = "CancelarNfseEnvio"},
     .Cancelamentos = &kCancelamentoSimplISS},
    {.Sistema = 82,
     .Modo = TnModo::Servico,
     .Acao = "RecepcionarLoteRpsEnvio",
     .Documento = "EnviarLoteRpsEnvio",
     .Esquema = "betha-v2/nfse_v202.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.betha.com.br/e-nota-contribuinte-ws",
     .NsServico = "http://www.betha.com.br/e-nota-contribuinte-ws"},
    {.Sistema = 83,
     .Modo = TnModo::Arquivo,
     .Preparo = "update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = '0105'"},
    {.Sistema = 85, .Modo = TnModo::Arquivo},
    {.Sistema = 95,
     .Modo = TnModo::Servico,
     .Acao = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo, // the provider's 2.0x documents carry no namespace
     .Resultado = "%1Result",
     .NsServico = "http://tempuri.org/",
     .LoteComMensagens = LoteComMensagensPronim},
    {.Sistema = 96,
     .Modo = TnModo::Servico,
     .Acao = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
     .Preparo = "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, DDDFONE, NUMEROFONE) values (500, 'Padaria', '11', "
                "'3333-4444'), (501, 'José', '19', '98765-4321');update PESSOAFINANCEIRO set CODIGOPESSOA = "
                "CODIGOPESSOAFIN + 400;update SERVICONOTACOMPLEM set CODIGOCNAESERVICO = '6920601';update "
                "SERVICONOTAITEM set CODIGOMUNICIPAL = '01.05'",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo, // the provider's 2.0x documents carry no namespace
     .Resultado = "%1Result",
     .NsServico = "http://tempuri.org/",
     .LoteComMensagens = LoteComMensagensPronim},
    {.Sistema = 97, // the city's pages, read and posted as a browser does
     .Modo = TnModo::Servico,
     .Configuracao = "usuario=mgm-escritorio\r\nprf=11.222.333/0001-81",
     .Soap = 0,
     .Senha = true,
     .Ajustes = "nfse/mgmConsultaUsuario=123456;nfse/mgmConsultaSenha=654321;nfse/mgmConsultaCnpj=99.888.777/0001-66",
     .Cancelamento = false,
     .Propria = &kMgm},
    {.Sistema = 98,
     .Modo = TnModo::Servico,
     .Preparo = "update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = '1', CODIGOTRIBMUNICSERVICO = '0101'",
     .Documento = "envioLote",
     .Assinaturas = 1,
     .Aceite = TnAceite::Protocolo,
     .Resultado = "return",
     .NsServico = "urn:nfse:caxias-do-sul-rs",
     .Documentos = &kRS0096,
     .NfseEmLista = NfseRS0096,
     .PedidoEnvio = "enviarLoteNotas",
     .PedidoConsulta = "obterCriticaLote",
     .NumeroDaNfse = [](int, int rps) { return QString::number(rps).rightJustified(9, u'0'); }},
    {.Sistema = 102, // RPC calls in ISO-8859-1, to the address the service's description gives
     .Modo = TnModo::Servico,
     .Configuracao = "hashValidador=0123456789abcdef\r\nUrlSchemaRps=http://memory.test/nfse/rps/xsd/rps.xsd",
     .Acao = "urn:loterpswsdl#tm_lote_rps_service.importarLoteRPS",
     .Documento = "EnviarLoteRpsEnvio",
     .Aceite = TnAceite::Protocolo,
     .NsServico = "urn:loterpswsdl",
     .Documentos = &kMemory,
     .NfseEmLista = NfseMemory,
     .LoteAposRecusa = 7,
     .PedidoEnvio = "importarLoteRPS",
     .PedidoConsulta = "consultarLoteRPS",
     .Descricao = "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
                  "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" targetNamespace=\"urn:loterpswsdl\">"
                  "<service name=\"loterpswsdl\"><port name=\"loterpswsdlPort\" binding=\"tns:b\">"
                  "<soap:address location=\"%1/servico\"/></port></service></definitions>",
     .Latin1 = true,
     .Cancelamentos = &kCancelamentoMemory,
     .LoteComMensagens = LoteComMensagensMemory},
    // The city's lot with "Id" attributes in the /nfse.xsd namespace; no schema of that variant is kept.
    {.Sistema = 106,
     .Modo = TnModo::Servico,
     .Acao = "http://tempuri.org/INfseServices/RecepcionarLoteRps",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://tempuri.org/",
     .NfseEmLista = NfseAbrasf1},
    {.Sistema = 108,
     .Modo = TnModo::Servico,
     .Configuracao = "Login=floripa01",
     .Soap = 0,
     .Preparo = "update CFGESCRITORIO set AEDFESCRIT = ' 123456', SITUACAOTRIBUTARIAIPM = 7;"
                "update SERVICONOTAITEM set CODIGOMUNICIPAL = '1401|6920601';update SERVICOCONTRATO set CFPS = '9201'",
     .Senha = true,
     .Ajustes = "$KALVO_NFSE_SOFTPLANCLIENTSECRET=0123456789abcdef0123456789abcdef",
     .Consulta = false,
     .Propria = &kSoftplan},
    {.Sistema = 122,
     .Modo = TnModo::Servico,
     .Soap = 12,
     .Acao = "http://www.abrasf.org.br/GerarNfse",
     .Consulta = false,
     .Cancelamento = false,
     .Documento = "GerarNfseEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 1,
     .Aceite = TnAceite::Nfse,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "http://www.abrasf.org.br",
     .LoteAposRecusa = 8},
    {.Sistema = 126,
     .Modo = TnModo::Servico,
     .Acao = "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
     .Documento = "EnviarLoteRpsSincronoEnvio",
     .Esquema = "abrasf-2.01/nfse_v2_01.xsd",
     .Assinaturas = 3,
     .Aceite = TnAceite::Lote,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .NsServico = "Tributario",
     .LoteAposRecusa = 7},
    {.Sistema = 134,
     .Modo = TnModo::Servico,
     .Configuracao = "Chave=RLZ-K-77",
     .Acao = "urn:server.issqn#gravaNotaXML",
     .Consulta = false,
     .Cancelamento = false,
     .Documento = "nota",
     .Propria = &kRlz,
     .LoteAposRecusa = 8}, // each refused invoice keeps its lot number spent
    {.Sistema = 136,
     .Modo = TnModo::Servico,
     .Configuracao = "HostNamespaces=http://intersol.test/",
     .Documento = "EnviarLoteRpsEnvio",
     .Aceite = TnAceite::Protocolo, // the provider's answers carry no namespace
     .Resultado = "return",
     .NsServico = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
     .NfseEmLista = NfseAbrasf1,
     .LoteAposRecusa = 7,
     .PedidoConsulta = "nfse:ConsultarLoteRps",
     .Cancelamentos = &kCancelamentoIntersol},
    {.Sistema = 137,
     .Modo = TnModo::Servico,
     .Configuracao = "NamespaceServico=http://manaus.test/ws",
     .Acao = "http://manaus.test/wsaction/ARECEPCIONARLOTERPS.Execute",
     .Documento = "EnviarLoteRpsEnvio",
     .Assinaturas = 3,
     .Aceite = TnAceite::Protocolo, // the city's 1.0 documents carry no namespace
     .Resultado = "Outputxml",
     .NsServico = "http://manaus.test/ws",
     .SufixoOperacoes = ".Execute",
     .OperacaoEnvio = "RecepcionarLoteRPS.Execute",
     .NfseEmLista = NfseAbrasf1,
     .LoteAposRecusa = 7},
    {.Sistema = 148,
     .Modo = TnModo::Servico,
     .Configuracao = "NamespaceServico=http://simpliss.test/ws",
     .Acao = "http://simpliss.test/ws/INfseService/GerarNfse",
     .Consulta = false,
     .Documento = "GerarNfseEnvio",
     .Assinaturas = 1,
     .Aceite = TnAceite::Nfse,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .Resultado = "GerarNfseResult",
     .Forma = TnForma::Elemento,
     .NsServico = "http://simpliss.test/ws",
     .LoteAposRecusa = 8},
    {.Sistema = 152,
     .Modo = TnModo::Servico,
     .Configuracao = "CodigoPrefeitura=3550308",
     .Acao = "urn:index.GerarNfseEnvio#GerarNfseEnvio",
     .Consulta = false,
     .Aceite = TnAceite::Nfse,
     .Ns = "http://www.abrasf.org.br/nfse.xsd",
     .Resultado = "return",
     .NsServico = "urn:index.GerarNfseEnvio",
     .OperacaoEnvio = "GerarNfseEnvio",
     .NfseEmLista = NfsePublicSoft,
     .LoteAposRecusa = 8},
    {.Sistema = 153,
     .Modo = TnModo::Servico,
     .Configuracao = "NamespaceProducao=http://tinus.test/prod\r\nNamespaceHomologacao=http://tinus.test/homo",
     .Acao = "http://tinus.test/prod/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps",
     .Parametros = "pEnviarLoteWebService=1",
     .Aceite = TnAceite::Protocolo,
     .Documentos = &kTinus,
     .NfseEmLista = NfseAbrasf1,
     .LoteAposRecusa = 7,
     .PedidoEnvio = "<RecepcionarLoteRps ",
     .PedidoConsulta = "ConsultarLoteRps>",
     .Cancelamentos = &kCancelamentoTinus,
     .LoteComMensagens = LoteComMensagensTinus},
    {.Sistema = 154,
     .Modo = TnModo::Servico,
     .Configuracao = "token=tk-9f8e7d",
     .Soap = 0,
     .Preparo = "update ESTAB set CEPENDERESTAB = '89.201-100', EMAIL = 'escritorio@contab.com.br', "
                "BAIRROENDERESTAB = 'Centro' where CODIGOEMPRESA = 1;"
                "update SERVICONOTACOMPLEM set NFSECODIGOVERIF = 'VRZU-YKLU|08.02'",
     .Consulta = false,
     .Propria = &kEddyData,
     .LoteAposRecusa = 8}, // each refused RPS keeps its lot number spent

};

// The systems whose exchange is not a post to the city's web service, each with the suite that drives it through
// its own peer: the lot handed to the municipality's desktop sender as files in its folders (a fake sender answers
// them), or the office's notes emitted through an integrator's REST service (a loopback integrator that reads the
// JSON, the token and the account as the real one).
const struct {
    int Sistema;
    const char *Suite;
    const char *Verifica;
} kSistemasEmSuas[] = {
    {4, "DbIpm/DbKalvoNfseIpmEnvioTest, DbKalvoNfseIpmTest",
     "answers stored; missing, refused, late and stale answers and another office's answer never stored; the lot "
     "recorded when handed over; consultation and cancellation through the sender's folders"},
    {5, "DbIpm/DbKalvoNfseIpmEnvioTest", "as system 4"},
    {156, "DbKalvoNfseVHSysTest",
     "emission, update, consultation and cancellation by note id; answers that are not JSON, 401, 403, HTTP 500, a "
     "502 beyond the retries and a timeout record nothing and keep the lot number; no secret in a log or file"},
    {159, "DbKalvoNfseTecnoSpeedTest", "as system 156, and the office's synchronisation and certificate rules"},
};

// The table and the list above hold every system number the factory serves, once.
TEST(DbNfseSistemasCobertura, EverySystemOfTheFactoryIsARowOrNamedWithItsSuite)
{
    std::map<int, int> vistos;
    for (const TnSistemaTeste &s : kSistemas)
        ++vistos[s.Sistema];
    for (const auto &s : kSistemasEmSuas)
        ++vistos[s.Sistema];
    for (int sistema = 0; sistema < 1000; ++sistema) {
        const TnEntradaFabricaNfse e = TnNfseFactory::Entrada(sistema);
        const bool servido = !e.Gerador.isEmpty() || !e.GeradorProvedor.isEmpty();
        EXPECT_EQ(vistos[sistema], servido ? 1 : 0) << "system " << sistema;
    }
}

void PrintTo(const TnSistemaTeste &s, std::ostream *os)
{
    *os << "sistema " << s.Sistema;
}

std::string Nome(const ::testing::TestParamInfo<TnSistemaTeste> &i)
{
    return "Sistema" + std::to_string(i.param.Sistema);
}

class DbNfseSistemasTest : public DbNfseProvedoresBase, public ::testing::WithParamInterface<TnSistemaTeste>
{
  protected:
    // A file layout's own checks of the invoices are made when the office is put on it (its invoices are made on a
    // web-service system).
    DbNfseSistemasTest() : DbNfseProvedoresBase(GetParam().Modo == TnModo::Arquivo ? 51 : GetParam().Sistema, false) {}
    void SetUp() override
    {
        DbNfseProvedoresBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const TnSistemaTeste &s = GetParam();
        const QString cidade = Cidade();
        QString cfg = S(kEnderecos).replace(S("%1"), cidade);
        if (*s.Configuracao)
            cfg += S("\r\n") + S(s.Configuracao).replace(S("%1"), cidade);
        Sistema(s.Sistema);
        Exec("update CFGNFSE set CONFIGURACOES = ?", {cfg});
        for (const QString &linha : cfg.split(S("\r\n")))
            if (linha.section(u'=', 1).startsWith(Base()))
                FCaminhos << linha.section(u'=', 1).mid(Base().size());
        if (*s.Descricao) {
            FServidor->Responder(S("GET ") + S(s.Prefixo) + S("/Url"),
                                 {200, S("text/xml; charset=utf-8"), S(s.Descricao).arg(cidade).toUtf8()});
            FCaminhos << S(s.Prefixo) + S(kCaminhoDescrito);
        }
        if (s.Senha)
            Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S("senha-ws-1"))});
        for (const QString &sql : S(s.Preparo).split(u';', Qt::SkipEmptyParts))
            Nutildb::ExecutarSQLDireto(sql);
        for (const QString &a : Ajustes())
            if (a.startsWith(u'$'))
                qputenv(a.section(u'=', 0, 0).mid(1).toLatin1().constData(), a.section(u'=', 1).toUtf8());
            else
                TnSettings::Instance().SetValue(a.section(u'=', 0, 0), a.section(u'=', 1).replace(S("%1"), cidade));
    }
    void TearDown() override
    {
        for (const QString &a : Ajustes())
            if (a.startsWith(u'$'))
                qunsetenv(a.section(u'=', 0, 0).mid(1).toLatin1().constData());
            else
                TnSettings::Instance().SetValue(a.section(u'=', 0, 0), QVariant());
        DbNfseProvedoresBase::TearDown();
    }
    QStringList Ajustes() const { return S(GetParam().Ajustes).split(u';', Qt::SkipEmptyParts); }
    // The answers, in turn, of whichever of the city's addresses the system posts to.
    void ResponderEmSequencia(const QList<TnRespostaTeste> &respostas)
    {
        for (const QString &c : FCaminhos)
            FServidor->ResponderSequencia(c, respostas);
    }
    QStringList FCaminhos; // the path of every address of the city's configuration
    QString Base() const
    {
        const QString u = FServidor->Url(S(""));
        return u.endsWith(u'/') ? u.chopped(1) : u;
    }
    // The address every service of the city stands under.
    QString Cidade() const { return Base() + S(GetParam().Prefixo); }
    QStringList Parametros() const { return S(GetParam().Parametros).split(u';', Qt::SkipEmptyParts); }
    // "Consultar Lote de RPS" of lot 7, with the certificate picked.
    TnResultadoExecucao ConsultarLote(QString *msgs)
    {
        auto c = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRPSBase"));
        c->Configurar();
        c->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        c->Param(S("pNumeroLoteRPS")).SetAsString(S("7"));
        c->Param(S("pPastaDestino")).SetAsString(FPasta.path());
        Dialogos().ResponderLista(0);
        const TnResultadoExecucao r = nExecutarProcesso(*c, {.Interativo = false});
        *msgs = r.Mensagem + c->GetMsgTreeLista()->Texto();
        return r;
    }
    // The city's answers to the consultation of lot 7 in the family's shape: its situation and the lot itself (a
    // family with documents of its own: the lot only), and the validation step where the city has one.
    void ResponderConsulta(const TnSistemaTeste &s, const QString &situacao, const QString &lote);
    // The path every call is posted to ("": any path; the description's GET is no call).
    QString CaminhoDasChamadas() const
    {
        return *GetParam().Descricao ? S(GetParam().Prefixo) + S(kCaminhoDescrito) : QString();
    }
    // The city's send operation: its SOAP version and action, the document it reads and what it demands of it.
    TnOperacaoNfseTeste Envio() const
    {
        const TnSistemaTeste &s = GetParam();
        return {.Caminho = CaminhoDasChamadas(),
                .Soap = s.Soap,
                .Acao = S(s.Acao).replace(S("%1"), Cidade()),
                .Documento = S(s.Documento),
                .Esquema = Esquema(s.Esquema),
                .Assinaturas = s.Assinaturas};
    }

  public:
    // A schema of the tests' data folders by its name there ("abrasf-1.00/nfse.xsd").
    static QString Esquema(const char *nome)
    {
        if (!*nome)
            return QString();
        for (const char *pasta :
             {KALVO_NFSE_TEST_DATA_DIR, KALVO_NFSE_ABRASF_TEST_DATA_DIR, KALVO_NFSE_MORE_TEST_DATA_DIR}) {
            const QString arquivo = S(pasta) + u'/' + S(nome);
            if (QFile::exists(arquivo))
                return arquivo;
        }
        ADD_FAILURE() << "no schema " << nome;
        return QString();
    }

  protected:
    // The city's answer to one operation in the family's shape ("%1" in the service namespace: the city's address),
    // and its answer to the send.
    QByteArray RespostaOperacao(const TnSistemaTeste &s, const QString &operacao, const QString &documento,
                                int soap = 0) const;
    QByteArray RespostaEnvio(const TnSistemaTeste &s, const QString &documento) const;
    // The answer to one operation of a family with documents of its own (`op` its shape).
    QByteArray RespostaPropria(const TnSistemaTeste &s, const TnOperacaoFamilia &op, const QString &documento,
                               int soap = 0) const
    {
        return Resposta(s, op, S(op.Nome), documento, soap);
    }
    // `aoLado`: what the operation's answer carries beside its result element.
    QByteArray Resposta(const TnSistemaTeste &s, const TnOperacaoFamilia &op, const QString &operacao,
                        const QString &documento, int soap, const QString &aoLado = QString()) const;
    // The city of its own exchange takes the send: what it records, stores and spends.
    void TheCityTakesItsOwnExchange(const TnCidadePropria &p)
    {
        if (GetParam().Soap)
            FServidor->Operacao(Envio());
        p.Responder(*FServidor, Cidade(), true, QString());
        const QString msgs = Gerar(1, 2, Parametros());
        EXPECT_EQ(FCodigoSaida, 0) << msgs.toStdString() << Pedidos(Requisicoes(), 0).toStdString();
        const QStringList protocolos = S(p.Protocolos).split(u';', Qt::SkipEmptyParts);
        for (const QString &l : protocolos)
            EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = ? and PROTOCOLORECEB = ?",
                          {l.section(u'=', 0, 0).toInt(), l.section(u'=', 1)}),
                      1)
                << l.toStdString() << "\n"
                << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "coalesce(PROTOCOLORECEB, '') <> ''"), protocolos.size())
            << msgs.toStdString();
        const QVariant nfse1 = Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1"),
                       nfse2 = Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2");
        EXPECT_EQ(nfse1.isNull() ? 0 : nfse1.toInt(), p.Nfse1) << msgs.toStdString();
        EXPECT_EQ(nfse2.isNull() ? 0 : nfse2.toInt(), p.Nfse2) << msgs.toStdString();
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), p.Lote) << msgs.toStdString();
    }
    static QString Pedidos(const QList<TnRequisicaoTeste> &reqs, qsizetype desde)
    {
        QString r;
        for (qsizetype i = desde; i < reqs.size(); ++i)
            r += S("\n  %1 %2 [%3] SOAPAction=%4: %5")
                     .arg(reqs[i].Metodo, reqs[i].Caminho, reqs[i].Cabecalhos.value(S("content-type")),
                          reqs[i].Cabecalhos.value(S("soapaction")), QString::fromUtf8(reqs[i].Corpo.left(300)));
        return r;
    }
};

TEST_P(DbNfseSistemasTest, AFailedSendRecordsNothingAndLeavesTheLotNumber)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Modo == TnModo::Arquivo) {
        const QString msgs = Gerar(1, 2, Parametros());
        EXPECT_EQ(FCodigoSaida, 0) << msgs.toStdString();
        EXPECT_TRUE(Requisicoes().isEmpty()) << Pedidos(Requisicoes(), 0).toStdString();
        QDirIterator it(FPasta.path(), QDir::Files, QDirIterator::Subdirectories);
        EXPECT_TRUE(it.hasNext()) << "no lot file: " << msgs.toStdString();
        return;
    }
    // Every request of the send is the city's send operation, in its SOAP version and action, its document as the
    // city reads it.
    if (s.Soap)
        FServidor->Operacao(Envio());
    for (const TnFalha &f : Falhas()) {
        SCOPED_TRACE(f.nome);
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        const qsizetype antes = Requisicoes().size();
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), f.atrasoMs > 0 ? 4 : 120);
        FServidor->Responder(QString(), {f.status, S("text/xml; charset=utf-8"), f.corpo, f.atrasoMs > 0 ? 4500 : 0});
        const QString msgs = Gerar(1, 2, Parametros());
        const QList<TnRequisicaoTeste> reqs = Requisicoes();
        EXPECT_GT(reqs.size(), antes) << "nothing reached the city: " << msgs.toStdString();
        const bool gasta = S(s.GastaLote).split(u',').contains(S(f.nome));
        if (gasta) { // the lot file is written and its number spent, the exchange failed: never a success
            EXPECT_NE(FCodigoSaida, 0) << msgs.toStdString();
        } else {
            EXPECT_EQ(FCodigoSaida, 1) << msgs.toStdString() << Pedidos(reqs, antes).toStdString();
        }
        if (*f.esperado && s.Soap) {
            EXPECT_TRUE(msgs.contains(S(f.esperado))) << msgs.toStdString();
        }
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "coalesce(PROTOCOLORECEB, '') <> ''"), 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), gasta ? 7 : 6)
            << msgs.toStdString();
    }
}

// The declarations have teeth: a city declared on the other SOAP version, or with another action, refuses the very
// send that passes above, and nothing is recorded.
TEST_P(DbNfseSistemasTest, TheCityRefusesASendInAnotherSoapVersionOrAction)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Modo == TnModo::Arquivo || !s.Soap)
        GTEST_SKIP() << "no SOAP send";
    FServidor->RecusaFalhaTeste(false);
    FServidor->Responder(QString(), {200, S("text/xml; charset=utf-8"), Fault("Servico indisponivel")});
    for (const TnOperacaoNfseTeste &o :
         {TnOperacaoNfseTeste{.Caminho = CaminhoDasChamadas(), .Soap = s.Soap == 11 ? 12 : 11},
          TnOperacaoNfseTeste{.Caminho = CaminhoDasChamadas(), .Soap = s.Soap, .Acao = S("urn:outra-acao")}}) {
        SCOPED_TRACE(o.Soap);
        FServidor->LimparOperacoes();
        FServidor->Operacao(o);
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        const qsizetype antes = FServidor->Recusas().size();
        const QString msgs = Gerar(1, 2, Parametros());
        const QStringList recusas = FServidor->Recusas().mid(antes);
        ASSERT_FALSE(recusas.isEmpty()) << msgs.toStdString();
        EXPECT_TRUE(recusas.first().contains(o.Acao.isEmpty() ? S("onde a cidade recebe") : S("urn:outra-acao")))
            << recusas.first().toStdString();
        EXPECT_NE(FCodigoSaida, 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "coalesce(PROTOCOLORECEB, '') <> ''"), 0) << msgs.toStdString();
    }
}

// The consultation of a lot the city took (its protocol recorded) fails the same way: nothing stored.
TEST_P(DbNfseSistemasTest, AFailedConsultationStoresNothing)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Modo == TnModo::Arquivo || !s.Consulta)
        GTEST_SKIP() << "the system has no consultation of its own";
    LoteAceito(7, "P-7");
    Exec("update CFGESCRITORIO set NUMEROLOTE = 7");
    for (const TnFalha &f : Falhas()) {
        SCOPED_TRACE(f.nome);
        const qsizetype antes = Requisicoes().size();
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), f.atrasoMs > 0 ? 4 : 120);
        FServidor->Responder(QString(), {f.status, S("text/xml; charset=utf-8"), f.corpo, f.atrasoMs > 0 ? 4500 : 0});
        QString msgs;
        const TnResultadoExecucao r = ConsultarLote(&msgs);
        const QList<TnRequisicaoTeste> reqs = Requisicoes();
        EXPECT_GT(reqs.size(), antes) << "nothing reached the city: " << msgs.toStdString();
        EXPECT_EQ(r.CodigoSaida(), 1) << msgs.toStdString() << Pedidos(reqs, antes).toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB = 'P-7'"), 1) << msgs.toStdString();
    }
}

// The cancellation of an issued NFS-e that the city never confirms leaves the invoice as it was.
TEST_P(DbNfseSistemasTest, AFailedCancellationLeavesTheNfseIssued)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Modo == TnModo::Arquivo || !s.Cancelamento)
        GTEST_SKIP() << "the system cancels no NFS-e with the city";
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 900 + NUMERONS, NFSECODIGOVERIF = coalesce(NFSECODIGOVERIF, 'V'), "
         "NFSESTATUS = '1'");
    for (const TnFalha &f : Falhas()) {
        if (f.atrasoMs > 0)
            continue; // the transport's timeout is the send's and the consultation's, above
        SCOPED_TRACE(f.nome);
        const qsizetype antes = Requisicoes().size();
        FServidor->Responder(QString(), {f.status, S("text/xml; charset=utf-8"), f.corpo});
        TnResultadoExecucao r;
        const QString msgs = Cancelar(1, &r);
        const QList<TnRequisicaoTeste> reqs = Requisicoes();
        EXPECT_GT(reqs.size(), antes) << "nothing reached the city: " << msgs.toStdString();
        // The invoice is cancelled here; its NFS-e stays "cancellation requested", to be cancelled at the city.
        EXPECT_NE(r.CodigoSaida(), 0) << msgs.toStdString() << Pedidos(reqs, antes).toStdString();
        EXPECT_FALSE(msgs.contains(S("com sucesso"))) << msgs.toStdString();
        EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("3")) << msgs.toStdString();
        EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 1").isNull()) << msgs.toStdString();
        Exec("update SERVICONOTA set CANCELADANS = '0' where NUMERONS = 1");
        Exec("update SERVICONOTACOMPLEM set NFSESTATUS = '1' where NUMERONS = 1");
    }
}

// One byte of the first signature's value changed on the way (in markup, CDATA or escaped text alike).
QByteArray UmByteDaAssinatura(QByteArray corpo)
{
    const qsizetype i = corpo.indexOf("SignatureValue");
    if (i < 0)
        return corpo;
    const qsizetype fecho = corpo.indexOf('>', i), escapado = corpo.indexOf("&gt;", i);
    qsizetype p = escapado >= 0 && (fecho < 0 || escapado < fecho) ? escapado + 4 : fecho + 1;
    while (p < corpo.size() && (QByteArrayView(" \r\n\t").contains(corpo[p]) || corpo[p] == '&'))
        p = corpo[p] == '&' ? corpo.indexOf(';', p) + 1 : p + 1;
    if (p > 0 && p < corpo.size())
        corpo[p] = corpo[p] == 'A' ? 'B' : 'A';
    return corpo;
}

// The message without the slash of its last closing tag: its root is never closed.
QByteArray SemOUltimoFecho(QByteArray corpo)
{
    const qsizetype i = corpo.lastIndexOf("</");
    if (i >= 0)
        corpo.remove(i + 1, 1);
    return corpo;
}

// A send damaged on the way is refused by the city, and the run records nothing and ends as a failure: one byte
// of a signature changed, a message that is not well-formed. (A wrong SOAP version: the test above.)
TEST_P(DbNfseSistemasTest, TheCityRefusesASendDamagedOnTheWay)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Modo == TnModo::Arquivo || !s.Soap)
        GTEST_SKIP() << "no SOAP send";
    FServidor->RecusaFalhaTeste(false);
    FServidor->Operacao(Envio());
    FServidor->Responder(QString(), {200, S("text/xml; charset=utf-8"), Fault("Servico indisponivel")});
    const struct {
        const char *nome;
        QByteArray (*dano)(QByteArray);
        const char *recusa;
    } danos[] = {{"assinatura", UmByteDaAssinatura, "não confere"},
                 {"mal formada", SemOUltimoFecho, "não é XML bem formado"}};
    for (const auto &d : danos) {
        if (d.dano == UmByteDaAssinatura && s.Assinaturas == 0)
            continue; // the city asks for no signature: its login and password are checked
        SCOPED_TRACE(d.nome);
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        const qsizetype antes = FServidor->Recusas().size();
        FServidor->Adulterar(d.dano);
        const QString msgs = Gerar(1, 2, Parametros());
        FServidor->Adulterar(nullptr);
        const QStringList recusas = FServidor->Recusas().mid(antes);
        ASSERT_FALSE(recusas.isEmpty()) << msgs.toStdString();
        EXPECT_TRUE(recusas.first().contains(S(d.recusa))) << recusas.first().toStdString();
        EXPECT_NE(FCodigoSaida, 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "coalesce(PROTOCOLORECEB, '') <> ''"), 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
    }
}

// The city's answer to one operation, in the family's shape: its document in the operation's answer element of the
// city's service namespace, escaped as the text of its result element ("%1" in the row's result element: the
// operation's name) or as the result's markup, or the document alone in the body.
QByteArray DbNfseSistemasTest::RespostaOperacao(const TnSistemaTeste &s, const QString &operacao,
                                                const QString &documento, int soap) const
{
    return Resposta(s, {nullptr, s.Forma, s.Resultado}, operacao + S(s.SufixoOperacoes), documento, soap);
}

QByteArray DbNfseSistemasTest::Resposta(const TnSistemaTeste &s, const TnOperacaoFamilia &op, const QString &operacao,
                                        const QString &documento, int soap, const QString &aoLado) const
{
    const QString nsServico = S(s.NsServico).replace(S("%1"), Base());
    const QString resultado = S(op.Resultado).replace(S("%1"), operacao);
    QString resultadoTem;
    switch (op.Forma) {
    case TnForma::Corpo:
        break;
    case TnForma::Elemento:
        resultadoTem = documento;
        break;
    case TnForma::Marcado: {
        const qsizetype inicio = documento.indexOf(u'>') + 1, fim = documento.lastIndexOf(S("</"));
        resultadoTem = documento.mid(inicio, fim - inicio);
        break;
    }
    case TnForma::Texto:
        resultadoTem = nXml::ConverterXMLParaTexto(documento);
        break;
    }
    const QString corpo = op.Forma == TnForma::Corpo ? documento
                                                     : S("<%1Response xmlns=\"%2\"><%3>%4</%3>%5</%1Response>")
                                                           .arg(operacao, nsServico, resultado, resultadoTem, aoLado);
    const QString envelope = S("<soap:Envelope xmlns:soap=\"%1\"><soap:Body>%2</soap:Body></soap:Envelope>")
                                 .arg((soap ? soap : s.Soap) == 12 ? S("http://www.w3.org/2003/05/soap-envelope")
                                                                   : S("http://schemas.xmlsoap.org/soap/envelope/"),
                                      corpo);
    if (s.Latin1)
        return (S("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + envelope).toLatin1();
    return envelope.toUtf8();
}

// The answer to the send.
QByteArray DbNfseSistemasTest::RespostaEnvio(const TnSistemaTeste &s, const QString &documento) const
{
    if (*s.OperacaoEnvio)
        return Resposta(s, {nullptr, s.Forma, s.Resultado}, S(s.OperacaoEnvio), documento, 0);
    return RespostaOperacao(s,
                            S(s.Aceite == TnAceite::Protocolo ? "RecepcionarLoteRps"
                              : s.Aceite == TnAceite::Lote    ? "RecepcionarLoteRpsSincrono"
                                                              : "GerarNfse"),
                            documento);
}

// An issued NFS-e of RPS A `rps` in the family's version of the layout.
QString NfseDaFamilia(const TnSistemaTeste &s, int numero, int rps)
{
    if (s.NfseEmLista)
        return s.NfseEmLista(numero, rps);
    if (*s.NsTipos) // the NFS-e in the types' namespace, its entry in the answer's
        return CompNfse(numero, rps).replace(S("<Nfse>"), S("<Nfse xmlns=\"%1\">").arg(S(s.NsTipos)));
    return S(s.Ns) == S("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd") ? CompNfse(numero, rps)
                                                                             : CompNfse201(numero, rps);
}

const char *RaizResposta(const TnSistemaTeste &s)
{
    return *s.RaizEnvio                      ? s.RaizEnvio
           : s.Aceite == TnAceite::Protocolo ? "EnviarLoteRpsResposta"
           : s.Aceite == TnAceite::Lote      ? "EnviarLoteRpsSincronoResposta"
                                             : "GerarNfseResposta";
}

// What the send's request carries, to tell it from the consultations' ("": the NFS-e generated per RPS, the answers
// in turn).
QByteArray PedidoEnvio(const TnSistemaTeste &s)
{
    if (*s.PedidoEnvio)
        return s.PedidoEnvio;
    return s.Aceite == TnAceite::Protocolo ? "EnviarLoteRpsEnvio"
           : s.Aceite == TnAceite::Lote    ? "EnviarLoteRpsSincronoEnvio"
                                           : "";
}

// The send operation, its answer checked against the city's answer schema where the project keeps one and the
// answer is a document of its own.
TnOperacaoNfseTeste EnvioComResposta(TnOperacaoNfseTeste envio, const TnSistemaTeste &s)
{
    const char *esquema = s.EsquemaResposta ? s.EsquemaResposta : s.Esquema;
    if (*esquema && s.Forma != TnForma::Marcado) {
        envio.DocumentoResposta = S(RaizResposta(s));
        envio.EsquemaResposta = esquema == s.Esquema ? envio.Esquema : DbNfseSistemasTest::Esquema(esquema);
    }
    return envio;
}

// The situation of lot 7 and the lot holding its NFS-e (or the city's messages), as the family answers them.
QString SituacaoLote(const TnSistemaTeste &s, int situacao)
{
    if (s.Documentos && s.Documentos->SituacaoLote)
        return s.Documentos->SituacaoLote(situacao);
    return S("<ConsultarSituacaoLoteRpsResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><Situacao>%2</Situacao>"
             "</ConsultarSituacaoLoteRpsResposta>")
        .arg(S(s.Ns))
        .arg(situacao);
}
QString LoteConsultado(const TnSistemaTeste &s, const QString &notas)
{
    if (s.Documentos)
        return s.Documentos->Lote(notas);
    return S("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarLoteRpsResposta>")
        .arg(*s.NsConsulta ? S(s.NsConsulta) : S(s.Ns), notas);
}
// The city's message list, in the types' namespace where the family has one.
QString MensagensDaCidade(const TnSistemaTeste &s, const char *codigo, const char *mensagem)
{
    return S("<ListaMensagemRetorno%1><MensagemRetorno><Codigo>%2</Codigo><Mensagem>%3</Mensagem><Correcao>Confira o "
             "cadastro</Correcao></MensagemRetorno></ListaMensagemRetorno>")
        .arg(*s.NsTipos ? S(" xmlns=\"%1\"").arg(S(s.NsTipos)) : QString(), S(codigo), S(mensagem));
}

void DbNfseSistemasTest::ResponderConsulta(const TnSistemaTeste &s, const QString &situacao, const QString &lote)
{
    if (s.ConsultaPropria) {
        s.ConsultaPropria(*FServidor);
        return;
    }
    const int soap = s.SoapConsulta ? s.SoapConsulta : s.Soap;
    const auto responder = [&](const QByteArray &pedido, const QByteArray &corpo) {
        FServidor->ResponderAcao(QString(), {200, TipoConteudo(s), corpo}, pedido);
    };
    if (s.Documentos) {
        responder(s.PedidoConsulta, RespostaPropria(s, s.Documentos->Consulta, lote, soap));
        if (s.Documentos->SituacaoLote)
            responder(s.PedidoSituacao, RespostaPropria(s, s.Documentos->Situacao, situacao, soap));
        return;
    }
    responder(s.PedidoSituacao, RespostaOperacao(s, S("ConsultarSituacaoLoteRps"), situacao, soap));
    responder(s.PedidoConsulta, RespostaOperacao(s, S("ConsultarLoteRps"), lote, soap));
    if (*s.Validacao) // looked up first: the validation carries the consultation's document
        responder(s.Validacao,
                  RespostaOperacao(s, S("ValidarXml"),
                                   S("<ValidarXmlResposta>O xml enviado é válido</ValidarXmlResposta>"), soap));
}

// NFS-e 901 and 902 of the lot stored on RPS 1 and 2 (or the numbers the family makes of them).
void NfseGuardadas(const TnSistemaTeste &s, const QString &msgs)
{
    for (const auto &[rps, onde] : {std::pair{1, "NUMERONS = 1"}, {2, "NUMERONS = 2"}}) {
        const QVariant nfse = nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S("NFSENUMERO"), S(onde));
        if (s.NumeroDaNfse) {
            EXPECT_EQ(nfse.toString(), s.NumeroDaNfse(900 + rps, rps)) << msgs.toStdString();
        } else {
            EXPECT_EQ(nfse.toInt(), 900 + rps) << msgs.toStdString();
        }
    }
}

// The city takes the send in its family's shape: the protocol recorded and the lot consulted at once (its situation
// "processed"), or the NFS-e answered synchronously; the NFS-e stored on their RPS, the lot number spent.
TEST_P(DbNfseSistemasTest, TheCityTakesASendInItsFamilysShape)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Propria) {
        TheCityTakesItsOwnExchange(*s.Propria);
        return;
    }
    if (s.Aceite == TnAceite::Nenhum || !*s.PedidoConsulta)
        GTEST_SKIP() << "the family's own tests answer its sends";
    const QString raiz = S(RaizResposta(s));
    const QString ns = S(s.Ns);
    TnOperacaoNfseTeste envio = Envio();
    if (s.Aceite == TnAceite::Protocolo) // a synchronous answer's NFS-e list is not the schema's
        envio = EnvioComResposta(envio, s);
    FServidor->Operacao(envio);
    // The consultations that follow the send, read as any request.
    FServidor->Operacao({.Caminho = CaminhoDasChamadas(), .Soap = s.SoapConsulta ? s.SoapConsulta : s.Soap});

    const QString recebido = S("<NumeroLote>7</NumeroLote><DataRecebimento>2024-03-15T10:00:00</DataRecebimento>"
                               "<Protocolo>P-7</Protocolo>");
    const QString notas = NfseDaFamilia(s, 901, 1) + NfseDaFamilia(s, 902, 2);
    const auto responder = [&](const QByteArray &pedido, const QByteArray &corpo) {
        FServidor->ResponderAcao(QString(), {200, TipoConteudo(s), corpo}, pedido);
    };
    if (s.Aceite != TnAceite::Nfse) // the lot consulted: processed, with its NFS-e
        ResponderConsulta(s, SituacaoLote(s, 4), LoteConsultado(s, notas));
    if (s.Documentos) {
        responder(PedidoEnvio(s), RespostaPropria(s, s.Documentos->Envio, s.Documentos->Aceite("P-7")));
    } else if (s.Aceite == TnAceite::Protocolo) {
        responder(PedidoEnvio(s), RespostaEnvio(s, S("<%1 xmlns=\"%2\">%3</%1>").arg(raiz, ns, recebido)));
    } else if (s.Aceite == TnAceite::Lote) {
        responder(
            PedidoEnvio(s),
            RespostaEnvio(s, S("<%1 xmlns=\"%2\">%3<ListaNfse>%4</ListaNfse></%1>").arg(raiz, ns, recebido, notas)));
    } else { // one NFS-e per RPS, in the order sent
        QList<TnRespostaTeste> uma;
        for (int rps : {1, 2})
            uma << TnRespostaTeste{200, TipoConteudo(s),
                                   RespostaEnvio(s, S("<%1 xmlns=\"%2\"><ListaNfse>%3</ListaNfse></%1>")
                                                        .arg(raiz, ns, NfseDaFamilia(s, 900 + rps, rps)))};
        ResponderEmSequencia(uma);
    }
    QString msgs = Gerar(1, 2, Parametros());
    EXPECT_EQ(FCodigoSaida, 0) << msgs.toStdString() << Pedidos(Requisicoes(), 0).toStdString();
    // The protocol recorded and the lot consulted (at once, or by "Consultar Lote de RPS" where the send ends with
    // the protocol); a synchronous answer holds the NFS-e itself.
    if (s.Aceite == TnAceite::Protocolo) {
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 7 and PROTOCOLORECEB = 'P-7'"), 1) << msgs.toStdString();
        if (!s.ConsultaAoEnviar) {
            EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
            msgs += Consultar(S("7"));
        }
        bool consultado = false;
        for (const TnRequisicaoTeste &r : Requisicoes())
            consultado = consultado || r.Corpo.contains(s.PedidoConsulta);
        EXPECT_TRUE(consultado) << msgs.toStdString() << Pedidos(Requisicoes(), 0).toStdString();
    }
    NfseGuardadas(s, msgs);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), s.Aceite == TnAceite::Nfse ? 8 : 7)
        << msgs.toStdString();
}

// The city refuses the send in its own words: its message is named, the run ends 1 with nothing recorded, and the
// lot number is what the system's rules make of a refusal.
TEST_P(DbNfseSistemasTest, TheCityRefusesASendInItsOwnWords)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Aceite == TnAceite::Nenhum && !s.Propria)
        GTEST_SKIP() << "the family's own tests answer its sends";
    const QString raiz = S(RaizResposta(s));
    const QString ns = S(s.Ns);
    const QString palavras = S("CNPJ do prestador inválido");
    if (s.Propria) {
        if (s.Soap)
            FServidor->Operacao(Envio());
        s.Propria->Responder(*FServidor, Cidade(), false, palavras);
        const QString msgs = Gerar(1, 2, Parametros());
        EXPECT_EQ(FCodigoSaida, 1) << msgs.toStdString();
        EXPECT_TRUE(msgs.contains(S(s.Propria->Recusada).replace(S("%1"), palavras))) << msgs.toStdString();
        if (*s.Propria->ArquivoRecusa) {
            EXPECT_TRUE(QString::fromUtf8(Ler(FPasta.filePath(S(s.Propria->ArquivoRecusa)))).contains(palavras));
        }
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "coalesce(PROTOCOLORECEB, '') <> ''"), 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), s.LoteAposRecusa)
            << msgs.toStdString();
        return;
    }
    FServidor->Operacao(EnvioComResposta(Envio(), s));
    const QString recusa = S("<%1 xmlns=\"%2\"><ListaMensagemRetorno%3><MensagemRetorno><Codigo>E160</Codigo>"
                             "<Mensagem>CNPJ do prestador inválido</Mensagem><Correcao>Confira o cadastro</Correcao>"
                             "</MensagemRetorno></ListaMensagemRetorno></%1>")
                               .arg(raiz, ns, *s.NsTipos ? S(" xmlns=\"%1\"").arg(S(s.NsTipos)) : QString());
    ResponderEmSequencia({{200, TipoConteudo(s),
                           s.Documentos ? RespostaPropria(s, s.Documentos->Envio,
                                                          s.Documentos->Recusa("E160", "CNPJ do prestador inválido"))
                                        : RespostaEnvio(s, recusa)}});
    const QString msgs = Gerar(1, 2, Parametros());
    EXPECT_EQ(FCodigoSaida, 1) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("CNPJ do prestador inválido"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "coalesce(PROTOCOLORECEB, '') <> ''"), 0) << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), s.LoteAposRecusa) << msgs.toStdString();
}

// "Consultar Lote de RPS" of a lot the city took (its protocol recorded): processed, its NFS-e are stored on their
// RPS; processed with errors, the city's messages are named, nothing is stored and the run ends 1.
TEST_P(DbNfseSistemasTest, TheConsultationStoresTheNfseOrNamesTheCitysMessages)
{
    const TnSistemaTeste &s = GetParam();
    if (s.Aceite != TnAceite::Protocolo || !s.Consulta || !*s.PedidoConsulta)
        GTEST_SKIP() << "no lot consultation answered in the table";
    FServidor->Operacao({.Caminho = CaminhoDasChamadas(), .Soap = s.SoapConsulta ? s.SoapConsulta : s.Soap});
    LoteAceito(7, "P-7");
    Exec("update CFGESCRITORIO set NUMEROLOTE = 7");
    struct Caso {
        const char *nome;
        bool processado;
    };
    for (const Caso &c : {Caso{"processado", true}, Caso{"com erros", false}}) {
        const auto aoLado = s.Documentos ? s.Documentos->MensagensAoLado : nullptr;
        if (!c.processado && ((s.Documentos && !s.LoteComMensagens && !aoLado) || s.ConsultaPropria))
            continue; // its family's tests answer its errors
        SCOPED_TRACE(c.nome);
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = null, NFSECODIGOVERIF = null");
        if (c.processado)
            ResponderConsulta(s, SituacaoLote(s, 4),
                              LoteConsultado(s, NfseDaFamilia(s, 901, 1) + NfseDaFamilia(s, 902, 2)));
        else if (aoLado) // the consultation's document empty, the city's messages beside it
            FServidor->ResponderAcao(QString(),
                                     {200, TipoConteudo(s),
                                      Resposta(s, s.Documentos->Consulta, S(s.Documentos->Consulta.Nome), QString(),
                                               s.SoapConsulta, aoLado("E10", "RPS já informado"))},
                                     s.PedidoConsulta);
        else // the city's messages in place of the situation and of the lot's NFS-e
            ResponderConsulta(s,
                              S("<ConsultarSituacaoLoteRpsResposta xmlns=\"%1\">%2</ConsultarSituacaoLoteRpsResposta>")
                                  .arg(S(s.Ns), MensagensDaCidade(s, "E10", "RPS já informado")),
                              s.LoteComMensagens
                                  ? s.LoteComMensagens("E10", "RPS já informado")
                                  : S("<ConsultarLoteRpsResposta xmlns=\"%1\">%2</ConsultarLoteRpsResposta>")
                                        .arg(*s.NsConsulta ? S(s.NsConsulta) : S(s.Ns),
                                             MensagensDaCidade(s, "E10", "RPS já informado")));
        QString msgs;
        const TnResultadoExecucao r = ConsultarLote(&msgs);
        const QString pedidos = Pedidos(Requisicoes(), 0);
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB = 'P-7'"), 1) << msgs.toStdString();
        if (c.processado) {
            EXPECT_EQ(r.CodigoSaida(), 0) << msgs.toStdString() << pedidos.toStdString();
            NfseGuardadas(s, msgs);
        } else {
            EXPECT_EQ(r.CodigoSaida(), 1) << msgs.toStdString() << pedidos.toStdString();
            EXPECT_TRUE(msgs.contains(S("RPS já informado"))) << msgs.toStdString() << pedidos.toStdString();
            EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
        }
    }
}

// "Cancelar NFSe/RPS" of an issued NFS-e: the city's confirmation cancels it (exit 0); its refusal is named and
// leaves the NFS-e issued, the invoice's own cancellation standing (exit 3).
TEST_P(DbNfseSistemasTest, TheCancellationIsConfirmedOrRefusedInTheCitysWords)
{
    const TnSistemaTeste &s = GetParam();
    const TnCancelamentoFamilia *propria = s.Cancelamentos;
    if (s.Aceite == TnAceite::Nenhum || (s.Documentos && !propria) || !s.Cancelamento ||
        S(s.Fora).contains(S("cancelamento")))
        GTEST_SKIP() << "no cancellation answered in the table";
    const bool abrasf1 = S(s.Ns) == S(CancelamentoNfseTeste::kNs1);
    const QString ns = *s.NsTipos ? S(s.NsTipos) : S(s.Ns);
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 900 + NUMERONS, NFSECODIGOVERIF = 'V', NFSESTATUS = '1'");
    const TnPedidoCidade &pedido = s.PedidoCancelamento;
    if (*pedido.Acao || *pedido.Documento)
        FServidor->Operacao({.Caminho = CaminhoDasChamadas(),
                             .Soap = s.Soap,
                             .Acao = S(pedido.Acao),
                             .Documento = S(pedido.Documento),
                             .Esquema = Esquema(pedido.Esquema),
                             .Assinaturas = pedido.Assinaturas});
    const auto responder = [&](const QString &documento) {
        FServidor->Responder(QString(), {200, TipoConteudo(s),
                                         propria ? RespostaPropria(s, propria->Operacao, documento)
                                                 : RespostaOperacao(s, S(s.OperacaoCancelamento), documento)});
    };
    responder(propria   ? propria->Confirmacao(901)
              : abrasf1 ? CancelamentoNfseTeste::ConfirmacaoCancelamento1(ns, 901)
                        : CancelamentoNfseTeste::ConfirmacaoCancelamento2(ns, 901));
    TnResultadoExecucao r;
    QString msgs = Cancelar(1, &r);
    EXPECT_TRUE(msgs.contains(S(propria ? propria->Cancelada : "1 NFSe cancelada(s) com sucesso.")))
        << msgs.toStdString() << Pedidos(Requisicoes(), 0).toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2")) << msgs.toStdString();
    EXPECT_EQ(r.CodigoSaida(), 0) << msgs.toStdString();

    // Refused: the city's message named, the NFS-e still issued; the invoice was cancelled before (one written).
    responder(propria ? propria->Recusa() : CancelamentoNfseTeste::RecusaCancelamento(ns));
    msgs = Cancelar(2, &r);
    EXPECT_TRUE(msgs.contains(S(CancelamentoNfseTeste::kRecusaCancelamento))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("cancelada(s) com sucesso"))) << msgs.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2")) << msgs.toStdString();
    EXPECT_EQ(r.CodigoSaida(), 3) << msgs.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DbCadaSistema, DbNfseSistemasTest, ::testing::ValuesIn(kSistemas), Nome);
} // namespace
