// The DSF systems' signing and sending component.
#include "billing/nfse/core/KalvoComponenteNFSeDsf.h"

#include "billing/nfse/core/KalvoWSDLDsfUberlandiaMG.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>
#include <QFile>

namespace
{
// The values put into the cancellation XML of ProcessarOperacao go through this call, so a new
// field in that request needs it as well.
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}
} // namespace

QString TnComponenteNFSeDsf::EscolherCertificado(int codigoEscrit)
{
    return nCertificados::PegarCertificadoEscritorio(codigoEscrit).trimmed();
}

QString TnComponenteNFSeDsf::PastaLotesGerados()
{
    // The configured folder wins over the default under DataDir. A missing final slash is added
    // because ProcessarOperacao appends the file name directly: "lotes" becomes "lotes/", giving
    // "lotes/123_7.xml".
    const QString padrao = QDir(TnSettings::Instance().DataDir()).filePath(L("NFSe/Geradas"));
    QString p = TnSettings::Instance().Value(L("nfse/dsf/pastaGeradas"), padrao).toString();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString TnComponenteNFSeDsf::PastaCanceladas()
{
    const QString padrao = QDir(TnSettings::Instance().DataDir()).filePath(L("NFSe/Canceladas"));
    QString p = TnSettings::Instance().Value(L("nfse/dsf/pastaCanceladas"), padrao).toString();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Signs the document, keeps it in FEnviado and sends it with the same certificate. FEnviado is set
// before the call to the service, so PegarEnviado still gives the signed text when the sending
// throws.
QString TnComponenteNFSeDsf::Postar(const QString &operacao, const QString &xml)
{
    if (FCertificado.trimmed().isEmpty())
        throw EnException(L("Nenhum certificado foi definido para assinar o documento da NFS-e."));
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = FCertificado;
    // The element to sign and the place of the signature both come from the root's name without
    // its prefix: for "ns1:ReqCancelamentoNFSe" that is "ReqCancelamentoNFSe".
    a.Opcoes.Elemento = TnXMLDocument::CarregarTexto(xml)->Raiz().LocalName();
    a.Opcoes.Posicao = a.Opcoes.Elemento;
    TnUtilNFSE::AssinarTagXML(a);
    FEnviado = nXml::RemoverDeclaracao(a.Xml);
    TnEnviarMensagemSoapRequest base;
    // The second address is used only when the first is blank.
    base.Url = FEndereco1.trimmed().isEmpty() ? FEndereco2 : FEndereco1;
    base.Certificado = FCertificado;
    // Only "2" selects the test environment; an empty or different value leaves Homologacao false.
    base.Homologacao = FAmbiente.trimmed() == L("2");
    TLoteRps ws = GetLoteRps(false, base);
    // Anything but "enviar" goes to the cancelling call, so a third operation needs its own branch
    // here.
    return operacao == L("enviar") ? ws.enviar(FEnviado) : ws.cancelar(FEnviado);
}

void TnComponenteNFSeDsf::ProcessarOperacao()
{
    // Clearing first keeps PegarRetorno from giving the answer of an earlier run when this one
    // throws.
    FRetorno.clear();
    if (FSistema.trimmed() != L("DSFNET"))
        throw EnException(L("O componente de NFS-e não conhece o sistema \"%1\".").arg(FSistema));
    if (FOperacao == L("Envio")) {
        // The lot is the file the generator wrote; its name is made of the sender and the lot number only.
        const QString nome = FCpfCnpj.trimmed() + u'_' + FNumeroLote.trimmed() + L(".xml");
        // Sender and lot number become part of a path, so separators and ".." are refused before
        // the name is joined to the folder.
        if (nome.contains(u'/') || nome.contains(u'\\') || nome.contains(L("..")))
            throw EnException(L("Nome de arquivo de lote RPS inválido: %1").arg(nome));
        QFile f(PastaLotesGerados() + nome);
        if (!f.open(QIODevice::ReadOnly))
            throw EnException(L("O arquivo do lote RPS %1 não foi encontrado.").arg(f.fileName()));
        FRetorno = Postar(L("enviar"), QString::fromLatin1(f.readAll()));
    } else if (FOperacao == L("Cancelamento")) {
        // Both namespaces are the host plus a fixed path, so FHost must come without a final
        // slash.
        const QString lote = FHost + L("/WsNFe2/lote"), tipos = FHost + L("/WsNFe2/tp");
        // One arg call with all seven values replaces the markers in a single pass, so a "%1"
        // inside a value stays as text. Marker %5 appears twice: the note number fills both the Id
        // "nota:%5" and NumeroNota.
        const QString pedido =
            L("<ns1:ReqCancelamentoNFSe xmlns:ns1=\"%1\" xmlns:tipos=\"%2\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Cabecalho><CodCidade>%3</CodCidade>"
              "<CPFCNPJRemetente>%4</CPFCNPJRemetente><transacao>true</transacao><Versao>1</Versao></Cabecalho>"
              "<Lote Id=\"lote:\"><Nota Id=\"nota:%5\"><InscricaoMunicipalPrestador>%6</InscricaoMunicipalPrestador>"
              "<NumeroNota>%5</NumeroNota><CodigoVerificacao>%7</CodigoVerificacao><MotivoCancelamento>Cancelamento"
              "</MotivoCancelamento></Nota></Lote></ns1:ReqCancelamentoNFSe>")
                .arg(X(lote), X(tipos), X(FCodigoCidade.trimmed()), X(FCpfCnpj.trimmed()), X(FNumeroNfse.trimmed()),
                     X(FInscricaoMunicipal.trimmed()), X(FCodigoVerificacao.trimmed()));
        FRetorno = Postar(L("cancelar"), pedido);
    } else {
        throw EnException(L("O componente de NFS-e não conhece a operação \"%1\".").arg(FOperacao));
    }
}
