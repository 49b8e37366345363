// The lot consultation of system 7 (DSF): the provider's own ReqConsultaLote, sent through its LoteRps service.
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

#include "billing/nfse/core/KalvoWSDLDsfUberlandiaMG.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDateTime>

namespace
{
// Builds the provider's lot request as text, sends it and reads the answer by child position, so a
// change in the order of the elements would change what is read. Request and answer are both saved
// in the destination folder. A success text of "true" leads to the NFS-e being collected and
// stored together, anything else to the errors being listed. The alerts are shown after either
// outcome.
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// The child at `i`, or a null node.
TnXmlNode Filho(const TnXmlNode &n, int i)
{
    if (n.IsNull())
        return {};
    const QList<TnXmlNode> f = n.Filhos();
    return i < f.size() ? f[i] : TnXmlNode();
}

QString Texto(const TnXmlNode &n, int i)
{
    // A missing child gives empty text, which lets the checks below treat an absent element and an
    // empty one alike.
    return Filho(n, i).Texto().trimmed();
}
} // namespace

void TKalvoDPConsultarLoteRPS::ConsultarLoteRPSDSF()
{
    PegarDadosConsulta();
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    const QString url = cfg->ExtrairURLDaCfgNfse(L("URLAmbiente"));
    // The missing address is reported here with the place to configure it, and the consultation
    // ends before anything is written or sent.
    if (url.isEmpty()) {
        MsgTree(tmErro, L("Não encontrada configuração de webservice para URLAmbiente, acesse: Cadastros \\ NFSe / "
                          "Configuração de Sistema NFSe"));
        return;
    }
    // The provider's namespaces stand on its host (key HostNamespaces); their paths are the provider's.
    const QString host = cfg->ExtrairURLDaCfgNfse(L("HostNamespaces"), true);
    const QString lote = host + L("/WsNFe2/lote"), tipos = host + L("/WsNFe2/tp");
    // The arg calls fill the lowest placeholders first: three values for %1 to %3, with %1 used
    // twice, then the city code for %4, then %5 and %6. Reordering the calls would shift the
    // values. NumeroLote carries the protocol, not the office's own lot number.
    const QString pedido =
        L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns1:ReqConsultaLote xmlns:ns1=\"%1\" xmlns:tipos=\"%2\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"%1  %3\"><Cabecalho>"
          "<CodCidade>%4</CodCidade><CPFCNPJRemetente>%5</CPFCNPJRemetente><Versao>1</Versao><NumeroLote>%6"
          "</NumeroLote></Cabecalho></ns1:ReqConsultaLote>")
            .arg(X(lote), X(tipos), X(host + L("/WsNFe2/xsd/ReqConsultaLote.xsd")))
            .arg(FCodigoFederal)
            .arg(X(FCnpjEscrit), X(FProtocolo));
    const QString carimbo = QDateTime::currentDateTime().toString(L("yyMMddHHmmsszzz"));
    // Request and answer share this suffix, so the two files of one consultation can be paired.
    // For lot 7 it is "7-", the stamp down to the millisecond and ".xml", which keeps repeated
    // consultations apart.
    const QString sufixo = QString::number(FParNumeroLoteRPS) + u'-' + carimbo + L(".xml");
    TnUtilNFSE::SalvarArquivoComoUTF8(pedido, FParPastaDestino + L("DSF_REMESSA_CONSULTA_") + sufixo);
    TnEnviarMensagemSoapRequest base;
    base.Url = url;
    base.Homologacao = cfg->Homologacao();
    base.Segredos = cfg->Segredos();
    const QString resposta = GetLoteRps(false, base).consultarLote(pedido);
    // The answer is saved before it is parsed, so a text that is not valid XML can still be looked
    // up in the folder after the exception below.
    TnUtilNFSE::SalvarArquivoComoUTF8(resposta, FParPastaDestino + L("DSF_RETORNO_CONSULTA_") + sufixo);
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        throw EConsultarLote(L("A resposta da consulta do lote RPS nº %1 não é um XML válido.").arg(FParNumeroLoteRPS));
    }
    // Read by position: the header (its second child is the success text), the alerts, the errors, the NFS-e.
    const TnXmlNode raiz = doc->Raiz();
    // The comparison is exact, so a missing header or any text other than "true" is handled as a
    // refusal.
    if (Texto(Filho(raiz, 0), 1) != L("true")) {
        for (const TnXmlNode &erro : Filho(raiz, 2).Filhos()) {
            const TnXmlNode chave = Filho(erro, 2);
            QString linha = Texto(erro, 0) + L(" - ") + Texto(erro, 1);
            // Only an error whose third child is a ChaveRPS belongs to a single RPS. Its line is
            // then prefixed with the RPS number, the third child of that key, and with the series
            // of the lot.
            if (!chave.IsNull() && chave.LocalName() == L("ChaveRPS"))
                linha = L("RPS ") + Texto(chave, 2) + L(", Série ") + FSerieRPSOriginal + L(": ") + linha;
            MsgTree(tmErro, linha);
        }
    } else {
        TNFSeGeradaArray lista;
        for (const TnXmlNode &nfse : Filho(raiz, 3).Filhos()) {
            TNFSeGerada n;
            n.CodigoEscrit = QString::number(FParCodigoEscrit);
            n.NumeroNfse = Texto(nfse, 1);
            n.CodigoVerificacao = Texto(nfse, 2);
            n.NumeroRps = Texto(nfse, 4);
            n.SerieRps = FSerieRPSOriginal;
            n.Status = L("1");
            n.DataEmissao = TransformarDate(Texto(nfse, 5));
            // The check throws while the list is still being built, before the storing call, so
            // one incomplete entry keeps the whole answer from being stored.
            if (n.NumeroNfse.isEmpty() || n.NumeroRps.isEmpty())
                throw EConsultarLote(L("Uma NFS-e da resposta da consulta do lote RPS nº %1 não traz seu número ou o "
                                       "número do RPS; nenhuma NFS-e foi gravada.")
                                         .arg(FParNumeroLoteRPS));
            lista << n;
        }
        const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(lista);
        MsgTree(tmSucesso,
                L("A consulta confirmou a geração de %1 NFSe a partir do lote selecionado.").arg(a.Gravadas.size()));
        RelatarNfseSemComplemento(*this, a);
    }
    // The alerts come second in the answer but are shown last, whether the lot was accepted or
    // refused.
    for (const TnXmlNode &alerta : Filho(raiz, 1).Filhos())
        MsgTree(tmAviso, Texto(alerta, 0) + L(" - ") + Texto(alerta, 1));
}
