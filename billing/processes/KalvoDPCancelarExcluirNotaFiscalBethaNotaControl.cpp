// The cancellation with the municipality of systems 2 (Betha, ABRASF 1.0) and 3 (NotaControl): each NFS-e on its
// own signed request; what was accepted is recorded at once, and when the service cannot be reached the NFS-e not
// yet handled are listed for the municipality's site.
#include "billing/nfse/core/KalvoWSDLNotaControl.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"

#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/Soap.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>

namespace
{
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// Gives an empty string for a blank value, so an optional field drops out of the request instead
// of travelling as an empty element: "Numero" with "12" gives <Numero>12</Numero>, and a value of
// two spaces gives nothing. The trim serves only the test; a value that is kept goes in escaped
// but with its own spaces.
QString ElementoSeHouver(const char *nome, const QString &valor)
{
    return valor.trimmed().isEmpty() ? QString() : L("<%1>%2</%1>").arg(L(nome), X(valor));
}

// A copy of an exchange kept in the log folder (nothing when none was given).
void GuardarArquivo(const QString &pasta, const QString &nome, const QString &texto)
{
    if (pasta.trimmed().isEmpty())
        return;
    // mkpath creates missing parent folders too and succeeds when the folder is already there, so
    // each exchange can call it again.
    QDir().mkpath(pasta);
    TnUtilNFSE::SalvarArquivoComoUTF8(texto, QDir(pasta).filePath(nome));
}
} // namespace

// Lists from index inicio to the end. Callers that stop in the middle pass the index of the NFS-e
// that failed, so that one is listed as well; 0 lists the whole batch.
void TKalvoDPCancelarExcluirNotaFiscal::ListarNfseRestantes(const TnNFSeArray &notas, qsizetype inicio, int tipo)
{
    TnMsgTreeNode *pai =
        MsgTree(tipo, L("Você precisará acessar o site da prefeitura para cancelar as seguintes NFSe: "));
    for (qsizetype i = inicio; i < notas.size(); ++i)
        MsgTree(tmInformacao, PegaDescNota(notas[i]), pai);
}

// The two lists come from one pass over the batch and do not overlap. An NFS-e the municipality
// refused is in neither, because the loop has already reported it with its reason. An empty list
// adds no lines.
void TKalvoDPCancelarExcluirNotaFiscal::RelatarResumoCancelamento(const TnNFSeArray &canceladas,
                                                                  const TnNFSeArray &semNumero)
{
    if (!canceladas.isEmpty()) {
        TnMsgTreeNode *pai = MsgTree(tmSucesso, L("%1 NFSe cancelada(s) com sucesso.").arg(canceladas.size()));
        // A line reads "1234 (A 000012)": the NFS-e number, then the series without its padding
        // and the RPS number.
        for (const TnNFSe &n : canceladas)
            MsgTree(tmInformacao, n.NumeroNfse + L(" (") + n.Serie.trimmed() + L(" ") + n.NumeroRps + L(")"), pai);
    }
    if (!semNumero.isEmpty()) {
        TnMsgTreeNode *pai =
            MsgTree(tmAviso, L("%1 nota(s) não está(ão) vinculada(s) a um número de NFSe.").arg(semNumero.size()));
        for (const TnNFSe &n : semNumero)
            MsgTree(tmInformacao, n.Serie.trimmed() + L(" ") + n.NumeroRps, pai);
        MsgTree(tmAviso, L("Por favor, efetue a consulta do lote RPS que contém estas notas ou informe os números de "
                           "NFSe nos seus respectivos complementos de nota."));
    }
}

// When this returns false the user has already been told, so callers just return. When it returns
// true, valores holds one entry per key in the order of chaves, which callers read by position,
// and FCfgNFse is known to exist.
bool TKalvoDPCancelarExcluirNotaFiscal::PrepararCancelamento(const TnNFSeArray &notas, const QStringList &chaves,
                                                             QStringList &valores, QString &certificado)
{
    try {
        // Thrown inside the try so that a missing configuration ends in the same error line and
        // full listing as a missing key.
        if (!FCfgNFse)
            throw EnException(L("O escritório não possui configuração de NFS-e."));
        for (const QString &c : chaves)
            valores << FCfgNFse->ExtrairURLDaCfgNfse(c, true);
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message());
        ListarNfseRestantes(notas, 0);
        return false;
    }
    certificado = nCertificados::PegarCertificadoEscritorio(FCodigoEscrit);
    // "Nenhum" is a stored choice meaning no certificate, so it counts as missing just like a
    // blank. Here the heading of the listing is itself the error line, hence tmErro.
    if (certificado.trimmed().isEmpty() || certificado == L("Nenhum")) {
        ListarNfseRestantes(notas, 0, tmErro);
        return false;
    }
    return true;
}

// ---- system 2 ---------------------------------------------------------------------------------------------------

void TKalvoDPCancelarExcluirNotaFiscal::WSCancelarNfseEnvioArrayBETHA(const TnNFSeArray &notas)
{
    if (notas.isEmpty())
        return;
    QStringList cfg;
    QString certificado;
    if (!PrepararCancelamento(notas, {L("CancelarNfseEnvio"), L("XmlNs")}, cfg, certificado))
        return;
    // The positions follow the key list passed above: 0 is the address, 1 the namespace. Changing
    // the order of one means changing the other.
    const QString url = cfg.value(0), ns = cfg.value(1);
    TnNFSeArray canceladas, semNumero;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const TnNFSe &nota = notas[i];
        // Without an NFS-e number there is nothing to ask the municipality to cancel; the invoice
        // is set aside for the summary and the loop goes on.
        if (nota.NumeroNfse.trimmed().isEmpty()) {
            semNumero << nota;
            continue;
        }
        // All values go in through one arg call, which replaces the markers in a single pass, so a
        // value that happens to contain "%2" is not expanded. The namespace is escaped here; the
        // four elements arrive already escaped and must not be escaped again. The fixed Id can
        // repeat between requests because each carries a single InfPedidoCancelamento.
        const QString pedido =
            L("<e:CancelarNfseEnvio xmlns:e=\"%1\" ><Pedido><InfPedidoCancelamento Id=\"canc1\"><IdentificacaoNfse>"
              "%2%3%4%5</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
              "</Pedido></e:CancelarNfseEnvio>")
                .arg(X(ns), ElementoSeHouver("Numero", nota.NumeroNfse), ElementoSeHouver("Cnpj", nota.Cnpj),
                     ElementoSeHouver("InscricaoMunicipal", nota.InscricaoMunicipal),
                     ElementoSeHouver("CodigoMunicipio", nota.CodigoMunicipio));
        // Signed inside the envelope it travels in: the signature holds with the envelope's namespaces in scope.
        TnAssinarXmlRequest a;
        a.Xml = nSoap::EnveloparParaSoapPadrao(pedido);
        a.Certificado = certificado;
        a.Opcoes.Elemento = L("InfPedidoCancelamento");
        TnUtilNFSE::AssinarTagXML(a);
        TnWsdlServicoParams p;
        p.Url = url;
        p.Descricao = L("BETHA_CANCELAMENTO_") + nota.NumeroNfse.trimmed();
        p.PastaLog = FParPathRetornoNFSe;
        p.MostrarExceptionPadrao = false;
        // FCfgNFse can be used without a check because PrepararCancelamento returned true.
        p.Homologacao = FCfgNFse->Homologacao();
        p.Segredos = FCfgNFse->Segredos();
        // The text to send already has its envelope, so the template is nothing but the
        // placeholder.
        TWsdlServicoGenerico ws(p, QString(), L("{{template}}"), QString());
        ws.IgnorarVincularCertificado = true;
        ws.IgnorarDesenveloparSoapRetorno = true;
        QString resposta;
        try {
            resposta = ws.ChamarAndLog(a.Xml);
        } catch (const EnSoapFault &e) {
            MsgTree(tmErro, e.Message());
            // Starts at i because this NFS-e has no accepted answer. The break leaves only the
            // loop, so the summary below still reports those cancelled before it.
            ListarNfseRestantes(notas, i);
            break;
        } catch (const EnException &e) {
            TnMsgTreeNode *erro = MsgTree(tmErro, L("Não foi possível conectar ao sistema da prefeitura."));
            MsgTree(tmInformacao, e.Message(), erro);
            ListarNfseRestantes(notas, i);
            break;
        }
        std::unique_ptr<TnXMLDocument> doc;
        try {
            doc = TnXMLDocument::CarregarTexto(resposta);
        } catch (const EnException &) {
            MsgTree(tmErro, L("Não foi possível efetuar o cancelamento da NFSe nº .") + PegaDescNota(nota));
            MsgTree(tmInformacao, L(" Motivo: a resposta da prefeitura não é um XML válido."));
            // An unreadable answer concerns this NFS-e alone, so the batch continues; a failed
            // call, in contrast, ends it.
            continue;
        }
        // The provider's schema answers an accepted cancellation with Sucesso and DataHora; an answer in the ABRASF
        // form holds exactly one Confirmacao.
        const QList<TnXmlNode> confirmacoes = nXml::PegarNodesPorNome(doc->Raiz(), L("Confirmacao"));
        const QString sucesso = nXml::ValueTagOrEmpty(doc->Raiz(), L("Sucesso")).trimmed();
        // One Confirmacao is enough by itself. Sucesso counts only when there is no Confirmacao at
        // all, so two of them are treated as a refusal even beside a Sucesso of "true".
        if (confirmacoes.size() == 1 || (confirmacoes.isEmpty() && (sucesso == L("true") || sucesso == L("1")))) {
            const QString data = nXml::ValueTagOrEmpty(doc->Raiz(), L("DataHora")).trimmed();
            // Runs inside the loop, before the next request, so a later failure does not lose this
            // record. With no DataHora in the answer, the current time is stored as the
            // cancellation date.
            Nutildb::ExecutarSQLDireto(L("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ? "
                                         "where CODIGOESCRIT = ? and NFSENUMERO = ?"),
                                       {data.isEmpty() ? QVariant(QDateTime::currentDateTime())
                                                       : QVariant(TnUtilNFSE::DateTimeXMLToDateTime(data)),
                                        FCodigoEscrit, nota.NumeroNfse.trimmed()});
            canceladas << nota;
        } else {
            MsgTree(tmErro, L("Não foi possível efetuar o cancelamento da NFSe nº .") + PegaDescNota(nota));
            MsgTree(tmInformacao, L(" Motivo: ") + nXml::ValueTagOrEmpty(doc->Raiz(), L("Mensagem")).trimmed());
        }
    }
    RelatarResumoCancelamento(canceladas, semNumero);
}

// ---- system 3 ---------------------------------------------------------------------------------------------------

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNFSeArrayNotaControl(const TnNFSeArray &notas)
{
    if (notas.isEmpty())
        return;
    QStringList cfg;
    QString certificado;
    if (!PrepararCancelamento(notas, {L("URLAmbiente"), L("XmlNsCancelarNfseEnvio"), L("NsTiposComplexos")}, cfg,
                              certificado))
        return;
    // Same order as the three keys passed to PrepararCancelamento.
    const QString url = cfg.value(0), xmlNs = cfg.value(1), nsTipos = cfg.value(2);
    TnNFSeArray canceladas, semNumero;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const TnNFSe &nota = notas[i];
        if (nota.NumeroNfse.trimmed().isEmpty()) {
            semNumero << nota;
            continue;
        }
        TRetornoWS r;
        try {
            r = CancelarNFSeEnvioNotaControl(nota.NumeroNfse, nota.Cnpj, nota.InscricaoMunicipal, L("5"), certificado,
                                             url, xmlNs, nsTipos);
        } catch (...) {
            // The listing and the summary must come before the rethrow, since the code after the
            // loop will not run. Only the exchange is inside the try, so an error while recording
            // an accepted cancellation does not pass through here.
            MsgTree(tmErro, L("Não foi possível conectar ao sistema da prefeitura."));
            ListarNfseRestantes(notas, i);
            RelatarResumoCancelamento(canceladas, semNumero);
            throw;
        }
        if (r.Sucesso) {
            TNFSeGerada n = GerarNFSeGerada(nota);
            n.Status = L("2");
            // The exchange returns a date-time value, while TNFSeGerada carries it as XML text, so
            // it is converted back.
            n.DataCancelamento = TnUtilNFSE::DateTimeToDateTimeXML(r.DataCancelamento);
            AtualizarComplementosRPSCancelados({TnNFSeCancelada{n, QString()}});
            canceladas << nota;
        } else {
            TnMsgTreeNode *pai =
                MsgTree(tmErro, L("Não foi possível efetuar o cancelamento da NFSe nº .") + PegaDescNota(nota));
            for (const QString &m : r.Mensagens)
                MsgTree(tmErro, m, pai);
        }
    }
    RelatarResumoCancelamento(canceladas, semNumero);
}

// The request is built as the provider's schema has it (the municipality code is always "999"), its
// InfPedidoCancelamento signed where it stands; request and answer are kept in the log folder.
TRetornoWS TKalvoDPCancelarExcluirNotaFiscal::CancelarNFSeEnvioNotaControl(
    const QString &numeroNFSe, const QString &cnpjPrestador, const QString &inscrMunicPrestador,
    const QString &codigoCancelamento, const QString &cert, const QString &url, const QString &xmlNs,
    const QString &nsTiposComplexos)
{
    // The trimmed number goes into both the request and the names of the log files.
    const QString n = numeroNFSe.trimmed();
    const QString pedido =
        L("<p:CancelarNfseEnvio xmlns:p=\"%1\" xmlns:tc=\"%2\"><Pedido><tc:InfPedidoCancelamento id=\"idInfPedCanc\">"
          "<IdentificacaoNfse><Numero>%3</Numero><Cnpj>%4</Cnpj><InscricaoMunicipal>%5</InscricaoMunicipal>"
          "<CodigoMunicipio>999</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>%6</CodigoCancelamento>"
          "</tc:InfPedidoCancelamento></Pedido></p:CancelarNfseEnvio>")
            .arg(X(xmlNs), X(nsTiposComplexos), X(n), X(cnpjPrestador), X(inscrMunicPrestador), X(codigoCancelamento));
    // Both copies of the request are written before the call, so they remain in the folder even
    // when sending fails.
    GuardarArquivo(FParPathRetornoNFSe, L("NOTACONTROL_CANCELAMENTO_ENVIO_") + n + L(".xml"), pedido);
    TnAssinarXmlRequest a;
    a.Xml = pedido;
    a.Certificado = cert;
    a.Opcoes.Elemento = L("InfPedidoCancelamento");
    TnUtilNFSE::AssinarTagXML(a);
    // An XML declaration may appear only once and only at the very start, so one left by the
    // signing step is removed before this one is added.
    const QString assinado = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nXml::RemoverDeclaracao(a.Xml);
    GuardarArquivo(FParPathRetornoNFSe, L("NOTACONTROL_CANCELAMENTO_ENVIO_ASSINADO_") + n + L(".xml"), assinado);
    TnEnviarMensagemSoapRequest base;
    // Unlike the system 2 path, this tests FCfgNFse, because the method is public and can be
    // called without PrepararCancelamento.
    base.Homologacao = FCfgNFse && FCfgNFse->Homologacao();
    base.Segredos = FCfgNFse ? FCfgNFse->Segredos() : QStringList();
    const QString resposta = GetServicosSoap(url, base).CancelarNfse(assinado);
    GuardarArquivo(FParPathRetornoNFSe, L("NOTACONTROL_CANCELAMENTO_RESPOSTA_") + n + L(".xml"), resposta);

    TRetornoWS r;
    r.NomeArquivoResposta = QDir(FParPathRetornoNFSe).filePath(L("NOTACONTROL_CANCELAMENTO_RESPOSTA_") + n + L(".xml"));
    std::unique_ptr<TnXMLDocument> doc;
    try {
        doc = TnXMLDocument::CarregarTexto(resposta);
    } catch (const EnException &) {
        r.Mensagens << L("Erro Desconhecido");
        return r;
    }
    // The first child of the root alone decides the outcome: a message list is a refusal,
    // Cancelamento an acceptance, and an empty root or another name an unknown error.
    const TnXmlNode primeiro = doc->Raiz().PrimeiroFilho();
    const QString nome = primeiro.IsNull() ? QString() : primeiro.LocalName();
    if (nome == L("ListaMensagemRetorno")) {
        for (const TnXmlNode &m : primeiro.Filhos()) {
            const QList<TnXmlNode> f = m.Filhos();
            // Skips a leading IdentificacaoRps so that the two fields after it are joined. With
            // children IdentificacaoRps, "E10", "Texto", k is 1 and the line is "E10 - Texto";
            // without the first child, k is 0 and the result is the same. QList::value gives a
            // default node when the index is past the end.
            const int k = !f.isEmpty() && f.first().LocalName() == L("IdentificacaoRps") ? 1 : 0;
            r.Mensagens << f.value(k).Texto().trimmed() + L(" - ") + f.value(k + 1).Texto().trimmed();
        }
    } else if (nome == L("Cancelamento")) {
        // The confirmation's date-time (Cancelamento / Confirmacao / InfConfirmacaoCancelamento / DataHora).
        const QString data = nXml::ValueTagOrEmpty(primeiro, L("DataHora")).trimmed();
        // An acceptance needs its date here: without DataHora the result stays a failure and the
        // caller records nothing, whereas system 2 falls back to the current time.
        if (data.isEmpty()) {
            r.Mensagens << L("A resposta de cancelamento não traz a data e hora da confirmação.");
        } else {
            r.DataCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(data);
            r.Sucesso = true;
        }
    } else {
        r.Mensagens << L("Erro Desconhecido");
    }
    return r;
}
