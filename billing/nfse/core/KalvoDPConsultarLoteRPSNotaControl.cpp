// The lot consultations of systems 3 (NotaControl), 6 and 58 (Ginfes version 3, GISS Online).
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

#include "billing/nfse/core/KalvoWSDLGinfes.h"
#include "billing/nfse/core/KalvoWSDLNotaControl.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <functional>

using namespace Nutildb;

namespace
{
// Consults a lot's protocol at the city's web service and stores the NFS-e it reports.
// ExecutarNotaControl reads the provider and the protocol from the database; system 3 then asks
// for the lot's situation before it fetches the lot, while the other systems fetch it in one
// signed Giss request. Each request method saves the request, calls the service, saves the answer
// and lets LerResposta turn it into a TRetornoWS. That result carries the answer file's name, from
// which the NFS-e are read again for storing. X escapes text placed in the requests.
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// The messages of a ListaMensagemRetorno: "code - message", or the two texts after the RPS identification when a
// message starts with it.
QStringList MensagensDaLista(const TnXmlNode &lista)
{
    // With the identification first, the code and the text are children 1 and 2; without it they
    // are 0 and 1. QList::value gives a default node past the end, so a message with fewer
    // children does not index out of range.
    QStringList r;
    for (const TnXmlNode &m : lista.Filhos()) {
        const QList<TnXmlNode> f = m.Filhos();
        const int i = !f.isEmpty() && f.first().LocalName() == L("IdentificacaoRps") ? 1 : 0;
        r << f.value(i).Texto().trimmed() + L(" - ") + f.value(i + 1).Texto().trimmed();
    }
    return r;
}

// Reads an answer by its root's first child: a message list, else `aceito` (then `aoAceitar` reads it), else the
// one message "Erro Desconhecido".
void LerResposta(const QString &resposta, const QString &aceito, TRetornoWS &r,
                 const std::function<void(const TnXmlNode &raiz)> &aoAceitar = {})
{
    // Failure is the starting state: only the accepted branch sets Sucesso, so each other way out
    // leaves at least the result marked as failed.
    r.Sucesso = false;
    std::unique_ptr<TnXMLDocument> doc;
    try {
        // Text that is not XML becomes a message like any other failure, so the caller still
        // reports it together with the name of the saved answer.
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        r.Mensagens << L("Erro Desconhecido");
        return;
    }
    const TnXmlNode primeiro = doc->Raiz().PrimeiroFilho();
    const QString nome = primeiro.IsNull() ? QString() : primeiro.LocalName();
    if (nome == L("ListaMensagemRetorno")) {
        r.Mensagens << MensagensDaLista(primeiro);
    } else if (nome == aceito) {
        r.Sucesso = true;
        // The callback gets the root, not the first child, because the values it wants may be
        // siblings of the accepted element.
        if (aoAceitar)
            aoAceitar(doc->Raiz());
    } else {
        r.Mensagens << L("Erro Desconhecido");
    }
}
} // namespace

// Both lookups must find a row before anything is sent; otherwise EConsultarLote ends the
// consultation. Everything but system 3 takes the Giss path at the end.
void TKalvoDPConsultarLoteRPS::ExecutarNotaControl()
{
    // The inner join gives no row when the office has no company and branch linked to it, which is
    // the case the check below reports.
    TnSQLResult estab = AbrirSQL(
        L("select ES.TIPOINSCR, ES.INSCRFEDERAL, ES.INSCRMUNIC from ESTAB ES join ESCRITORIO E on E.CODIGOEMPRESA = "
          "ES.CODIGOEMPRESA and E.CODIGOESTAB = ES.CODIGOESTAB where E.CODIGOESCRIT = ?"),
        {FParCodigoEscrit});
    estab->First();
    if (estab->IsEmpty())
        throw EConsultarLote(L("Escritório precisa estar vinculado a uma empresa/filial."));
    // The two numbers are cleaned differently: the CNPJ goes through the alphanumeric cleaner, the
    // municipal registration through the integer one.
    const QString cnpj = Nutil::LimparStrToAlphaNumeric(estab->FieldByName(L("INSCRFEDERAL"))->AsString());
    const QString inscricao = Nutil::LimparStrToInteger(estab->FieldByName(L("INSCRMUNIC"))->AsString());

    // The coalesce drops null and empty protocols alike, so an empty result means either an
    // unknown lot or one that never got a protocol.
    TnSQLResult lote = AbrirSQL(L("select PROTOCOLORECEB, STATUS, SERIERPSORIGINAL from LOTERPSPROTOCOLO where "
                                  "CODIGOESCRIT = ? and NUMEROLOTERPS = ? and coalesce(PROTOCOLORECEB, '') <> ''"),
                                {FParCodigoEscrit, FParNumeroLoteRPS});
    lote->First();
    if (lote->IsEmpty())
        throw EConsultarLote(L("Lote RPS Informado não está vinculado a nenhum protocolo de recebimento."));
    const QString protocolo = lote->FieldByName(L("PROTOCOLORECEB"))->AsString().trimmed();
    // The series is kept in the field because armazenar gives it to each NFS-e; it has to be set
    // before any answer is stored.
    FSerieRPSOriginal = lote->FieldByName(L("SERIERPSORIGINAL"))->AsString().trimmed();

    // Shows the messages of a failed answer and then where it was saved. The request methods save
    // the answer before they read it, so the file name is there even when the text could not be
    // parsed.
    const auto relatar = [this](const TRetornoWS &r) {
        for (const QString &m : r.Mensagens)
            MsgTree(tmErro, m);
        MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo ") + r.NomeArquivoResposta);
    };
    // The NFS-e of the saved answer: one per CompNfse of the list under the root.
    const auto armazenar = [this](const TRetornoWS &r) {
        const auto doc = TnXMLDocument::CarregarArquivo(r.NomeArquivoResposta);
        TNFSeGeradaArray lista;
        // LerResposta has already checked that the root's first child is ListaNfse, so its
        // children can be walked without testing the name again.
        for (const TnXmlNode &comp : doc->Raiz().PrimeiroFilho().Filhos()) {
            // Goes down two levels by position, from CompNfse through its first child to the
            // element that holds the NFS-e data.
            const TnXmlNode inf = comp.PrimeiroFilho().PrimeiroFilho();
            TNFSeGerada n;
            n.CodigoEscrit = QString::number(FParCodigoEscrit);
            n.NumeroNfse = inf.PrimeiroFilho(L("Numero")).Texto().trimmed();
            n.CodigoVerificacao = inf.PrimeiroFilho(L("CodigoVerificacao")).Texto().trimmed();
            n.DataEmissao = TransformarDate(inf.PrimeiroFilho(L("DataEmissao")).Texto());
            n.NumeroRps = inf.PrimeiroFilho(L("IdentificacaoRps")).PrimeiroFilho(L("Numero")).Texto().trimmed();
            n.SerieRps = FSerieRPSOriginal;
            n.Status = L("1");
            // The check runs while the list is still being built, before the single store call
            // below, so one incomplete NFS-e stops the whole lot and no part of it is written.
            if (n.NumeroNfse.isEmpty() || n.NumeroRps.isEmpty())
                throw EnException(L("Uma NFS-e da resposta da consulta do lote RPS nº %1 não traz seu número ou o "
                                    "número do RPS; nenhuma NFS-e foi gravada.")
                                      .arg(FParNumeroLoteRPS));
            lista << n;
        }
        // The success message counts what was really stored, not what the answer listed;
        // RelatarNfseSemComplemento then receives the same result to report the rest.
        const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(lista);
        MsgTree(tmSucesso,
                L("A consulta confirmou a geração de %1 NFSe a partir do lote selecionado.").arg(a.Gravadas.size()));
        RelatarNfseSemComplemento(*this, a);
    };

    if (FSistemaNF == 3) {
        // The situation decides whether the second request is made: 4 fetches the lot with its
        // NFS-e, 2 only warns that the city has not processed it yet. A failed situation request
        // is reported and the lot is not fetched.
        const TRetornoWS situacao = ConsultarSituacaoLoteRPSNotaControl(cnpj, inscricao, protocolo);
        if (!situacao.Sucesso) {
            relatar(situacao);
        } else if (situacao.Situacao == L("4")) {
            const TRetornoWS r = ConsultarLoteRPSNotaControl(cnpj, inscricao, protocolo);
            r.Sucesso ? armazenar(r) : relatar(r);
        } else if (situacao.Situacao == L("2")) {
            MsgTree(tmAviso,
                    L("Lote RPS nº %1 ainda não foi processado pelo sistema da prefeitura.").arg(FParNumeroLoteRPS));
        }
        return;
    }
    const TRetornoWS r = ConsultarLoteRPSGiss(cnpj, inscricao, protocolo);
    r.Sucesso ? armazenar(r) : relatar(r);
}

namespace
{
// Prestador and Protocolo of a NotaControl request.
QString RequisicaoNotaControl(const QString &raiz, const QString &ns, const QString &nsTipos, const QString &cnpj,
                              const QString &inscricao, const QString &protocolo, const char *codificacao)
{
    // An empty registration leaves the element out altogether instead of sending it empty.
    const QString im =
        inscricao.trimmed().isEmpty()
            ? QString()
            : L("<InscricaoMunicipal xmlns=\"%1\">%2</InscricaoMunicipal>").arg(X(nsTipos), X(inscricao));
    // All values go in through one arg call, so a percent sign inside a value is not taken for a
    // placeholder. The registration element is already XML and must not be escaped again; the root
    // name is used twice, to open and to close.
    return L("<?xml version=\"1.0\" encoding=\"%7\"?><%1 xmlns=\"%2\"><Prestador><CpfCnpj xmlns=\"%3\"><Cnpj>%4</Cnpj>"
             "</CpfCnpj>%5</Prestador><Protocolo>%6</Protocolo></%1>")
        .arg(raiz, X(ns), X(nsTipos), X(cnpj), im, X(protocolo), L(codificacao));
}
} // namespace

// First step for system 3. The answer is accepted when the root's first child is NumeroLote, and
// the situation is taken from the child after it.
TRetornoWS TKalvoDPConsultarLoteRPS::ConsultarSituacaoLoteRPSNotaControl(const QString &cnpj, const QString &inscricao,
                                                                         const QString &protocolo)
{
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString pedido = RequisicaoNotaControl(
        L("ConsultarSituacaoLoteRpsEnvio"), cfg->ExtrairURLDaCfgNfse(L("XmlNsConsultarSituacaoLoteRpsEnvio"), true),
        cfg->ExtrairURLDaCfgNfse(L("NsTiposComplexos"), true), cnpj, inscricao, protocolo, "UTF-8");
    // Saved before the call, so the request is on disk even when the service fails.
    SalvarXmlWS(pedido, L("NOTACONTROL"), L("CONSULTAR-SITUACAO-LOTE-RPS-ENVIO"));
    TnEnviarMensagemSoapRequest base;
    base.Homologacao = cfg->Homologacao();
    base.Segredos = cfg->Segredos();
    const QString resposta =
        GetServicosSoap(cfg->ExtrairURLDaCfgNfse(L("URLAmbiente"), true), base).ConsultaSituacaoLoteRPS(pedido);
    TRetornoWS r;
    r.NomeArquivoResposta = SalvarXmlWS(resposta, L("NOTACONTROL"), L("CONSULTAR-SITUACAO-LOTE-RPS-RESPOSTA"));
    LerResposta(resposta, L("NumeroLote"), r, [&r](const TnXmlNode &raiz) {
        const QList<TnXmlNode> f = raiz.Filhos();
        // The trip through an integer normalizes the text: "04" becomes "4", and text that is no
        // number becomes "0". The caller compares the situation with "4" and "2" as strings and
        // relies on this.
        r.NumeroLote = QString::number(f.value(0).Texto().trimmed().toInt());
        r.Situacao = QString::number(f.value(1).Texto().trimmed().toInt());
    });
    return r;
}

// Second step for system 3, made once the situation is 4. It differs from the first in the
// declared encoding and in accepting ListaNfse; no callback is needed, since the NFS-e are read
// later from the saved file.
TRetornoWS TKalvoDPConsultarLoteRPS::ConsultarLoteRPSNotaControl(const QString &cnpj, const QString &inscricao,
                                                                 const QString &protocolo)
{
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString pedido = RequisicaoNotaControl(
        L("ConsultarLoteRpsEnvio"), cfg->ExtrairURLDaCfgNfse(L("XmlnsConsultarLoteRpsEnvio"), true),
        cfg->ExtrairURLDaCfgNfse(L("NsTiposComplexos"), true), cnpj, inscricao, protocolo, "ISO-8859-1");
    SalvarXmlWS(pedido, L("NOTACONTROL"), L("CONSULTAR-LOTE-RPS-ENVIO"));
    TnEnviarMensagemSoapRequest base;
    base.Homologacao = cfg->Homologacao();
    base.Segredos = cfg->Segredos();
    const QString resposta =
        GetServicosSoap(cfg->ExtrairURLDaCfgNfse(L("URLAmbiente"), true), base).ConsultarLoteRps(pedido);
    TRetornoWS r;
    r.NomeArquivoResposta = SalvarXmlWS(resposta, L("NOTACONTROL"), L("CONSULTAR-LOTE-RPS-RESPOSTA"));
    LerResposta(resposta, L("ListaNfse"), r);
    return r;
}

// The header's namespace comes from the office's own configuration; the rest of the header is the
// one shared with Ginfes.
QString TKalvoDPConsultarLoteRPS::MontarCabecalhoGiss()
{
    return MontarCabecalhoGinfes(VarNfse(L("NsCabecalho"), FParCodigoEscrit, true));
}

// Builds, signs and sends the request in one step, with no situation query before it. The result
// has the same form as NotaControl's, so the caller handles both alike.
TRetornoWS TKalvoDPConsultarLoteRPS::ConsultarLoteRPSGiss(const QString &cnpj, const QString &inscricao,
                                                          const QString &protocolo)
{
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString ns = cfg->ExtrairURLDaCfgNfse(L("NsConsultarLoteRpsEnvio"), true);
    const QString tipos = cfg->ExtrairURLDaCfgNfse(L("NsTipos"), true);
    const QString im = inscricao.trimmed().isEmpty()
                           ? QString()
                           : L("<p1:InscricaoMunicipal>%1</p1:InscricaoMunicipal>").arg(X(inscricao));
    QString pedido = L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p:ConsultarLoteRpsEnvio xmlns:p=\"%1\" "
                       "xmlns:p1=\"%2\"><p:Prestador><p1:Cnpj>%3</p1:Cnpj>%4</p:Prestador><p:Protocolo>%5"
                       "</p:Protocolo></p:ConsultarLoteRpsEnvio>")
                         .arg(X(ns), X(tipos), X(cnpj), im, X(protocolo));
    // The Protocolo has no Id: the signature covers the whole request and stands after it.
    AssinarTagXML(pedido, L("Protocolo"));
    // The declaration is removed only after signing, and before saving, so the saved file holds
    // exactly the text that is sent.
    pedido = nXml::RemoverDeclaracao(pedido);
    SalvarXmlWS(pedido, L("GISS"), L("CONSULTAR-LOTE-RPS-ENVIO"));
    // Build chooses the implementation from the configuration and the system. Only the standard
    // one is given a certificate here: the one already selected, or PegarCert's when none is.
    std::unique_ptr<TnWsdlGinfes> ws = TnWsdlGinfesFactory::Build(*cfg, FSistemaNF, QString());
    if (auto *padrao = dynamic_cast<TnWsdlGinfesPadrao *>(ws.get()))
        padrao->SetCertificado(FCertSelecionado.isEmpty() ? PegarCert() : FCertSelecionado);
    const QString resposta = ws->ConsultarLoteRpsV3(MontarCabecalhoGiss(), pedido);
    TRetornoWS r;
    r.NomeArquivoResposta = SalvarXmlWS(resposta, L("GISS"), L("CONSULTAR-LOTE-RPS-RESPOSTA"));
    LerResposta(resposta, L("ListaNfse"), r);
    return r;
}
