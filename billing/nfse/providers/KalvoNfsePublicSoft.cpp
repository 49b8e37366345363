// The providers of NFS-e system 152.
#include "billing/nfse/providers/KalvoNfsePublicSoft.h"

#include "billing/nfse/core/KalvoProvedoresNfse.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf201.h"
#include "billing/nfse/providers/KalvoNfseTrocaSoap.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/modules/Progress.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/xml/XmlConversores.h"

using namespace NTrocaSoap;

namespace
{
const char *kNsEncoding = "http://schemas.xmlsoap.org/soap/encoding/";

// The RPC envelope of operation `op` with the signed message and the municipality's code.
QString Envelope(const QString &op, const QString &mensagem, const TCfgNfse *cfg)
{
    const QString codigo = cfg ? cfg->ExtrairURLDaCfgNfse(L("CodigoPrefeitura")) : QString();
    return L("<soapenv:Envelope xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" xmlns:soapenv=\"%3\" xmlns:urn=\"urn:index.%4\">"
             "<soapenv:Header/><soapenv:Body><urn:%4 soapenv:encodingStyle=\"%5\"><xml xsi:type=\"xsd:string\">%6"
             "</xml><id xsi:type=\"xsd:string\">%7</id></urn:%4></soapenv:Body></soapenv:Envelope>")
        .arg(L(NsXsi), L(NsXsd), L(NsSoap11), op, L(kNsEncoding), CData(mensagem), codigo.toHtmlEscaped());
}

TnChamada ChamadaRpc(const TCfgNfse *cfg, const QString &op, const QString &mensagem, const QString &pasta,
                     const QString &nomeLog)
{
    return Chamada(cfg, L("Url"), false, Envelope(op, mensagem, cfg), L("urn:index.%1#%1").arg(op), pasta, nomeLog);
}

// The service's own XML: the text of the answer's "return".
QString Retorno(const QString &resposta)
{
    const QString t = TnXmlUtils::GetTextTag(resposta, L("return")).trimmed();
    if (t.isEmpty())
        throw EnException(L("A resposta do serviço de NFS-e não traz o retorno esperado (return)."));
    return nXml::RemoverDeclaracao(t);
}

// Progress shown while the call runs, taken down however it ends.
class TnPassos
{
  public:
    explicit TnPassos(TnFraProgresso *p) : FP(p) {}
    ~TnPassos()
    {
        if (FP && FUsado)
            FP->SetTextoTotal(QString());
    }
    void Mostrar(const QString &texto)
    {
        if (FP) {
            FUsado = true;
            FP->SetTextoTotal(texto);
        }
    }

  private:
    TnFraProgresso *FP;
    bool FUsado = false;
};
} // namespace

TnGeradorLoteResponse TnGeradorLotePublicSoft::Exec(const TnGeradorLoteRequest &req)
{
    TnGeradorLoteResponse resp;
    auto doc = GeradorXmlDocPadraoAbrasf201().GerarNfse(req);
    nXml::LimparNoVazio(doc->Raiz());
    if (!req.CdsRps->IsEmpty()) {
        const TnMapperRps &m = *req.MapperRps;
        const QString prefixo =
            L("RPS nº %1, Série %2: ").arg(m.IdentificacaoRpsNumero->AsString(), m.IdentificacaoRpsSerie->AsString());
        // The service numbers the RPS with the year of issue in front: RPS 123 of 2024 is 202400000000123.
        TnXmlNode numero = TnXmlUtils::SelectNode(doc->Raiz(), TnXmlUtils::X({L("IdentificacaoRps"), L("Numero")}));
        if (!numero.IsNull() && !m.DataEmissao->IsNull())
            numero.SetTexto(QString::number(m.DataEmissao->AsDateTime().date().year()).rightJustified(4, u'0') +
                            QString::number(m.IdentificacaoRpsNumero->AsInteger()).rightJustified(11, u'0'));
        const auto zero = [](TnField *f) { return f->IsNull() || f->AsString().trimmed().toInt() == 0; };
        if (zero(m.NaturezaOperacao))
            resp.AddErro(prefixo + L("Exigibilidade ISS inválida ou não informado. Por favor acesse o menu Movimentos "
                                     "\\ Faturamento \\ Complemento Nota Fiscal - RPS"));
        if (zero(m.RegimeEspecialTributacao))
            resp.AddErro(prefixo + L("Regime Especial Tributação inválido ou não informado. Por favor acesse o menu "
                                     "Movimentos \\ Faturamento \\ Complemento Nota Fiscal - RPS"));
    }
    QString t = NValorAbrasf::TextoSemVazios(*doc);
    t = TrocarPrimeira(t, L("<GerarNfseEnvio"), L("<GerarNfseEnvio xmlns=\"%1\"").arg(L(NsAbrasf)));
    resp.LoteGerado = t;
    return resp;
}

TnTransmitidorLoteResponse TnTransmitidorLotePublicSoft::Exec(const TnTransmitidorLoteRequest &req)
{
    TnTransmitidorLoteResponse resp;
    const QString rotulo = L("RPS nº %1, série %2").arg(req.NumeroNsInicial).arg(req.Serie);
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    TnPassos passos(req.Progresso);
    passos.Mostrar(L("Assinando ") + rotulo);
    const QString assinado = Assinar(req.Lote, L("InfDeclaracaoPrestacaoServico"),
                                     L("XPath://*[local-name()=\"GerarNfseEnvio\"]/*[local-name()=\"Rps\"]"), cert);
    passos.Mostrar(L("Enviando ") + rotulo);
    const QString resposta = Enviar(
        ChamadaRpc(req.CfgNfse, L("GerarNfseEnvio"), assinado, req.PastaLog, L("Enviar_lote_%1").arg(req.NumeroLote)));
    resp.Conteudo = Retorno(resposta);
    const auto doc = TnXMLDocument::CarregarTexto(resp.Conteudo);
    for (QString m : Mensagens(doc->Raiz())) {
        if (m.contains(L("Item de serviço informado não consta no cadastro do contribuinte")))
            m = L("Código CNAE informado no complemento não consta no cadastro do contribuinte da prefeitura.  Por "
                  "favor acesse o menu Movimentos \\ Faturamento \\ Complemento Nota Fiscal - RPS");
        resp.Erros << m;
    }
    const TnXmlNode nfse = TnXmlUtils::SelectNode(doc->Raiz(), TnXmlUtils::X({L("Nfse")}));
    if (!nfse.IsNull()) {
        TnNfseResumo r;
        const QString rps = TnXmlUtils::GetText(nfse, TnXmlUtils::X({L("IdentificacaoRps"), L("Numero")})).trimmed();
        const QString serie = TnXmlUtils::GetText(nfse, TnXmlUtils::X({L("IdentificacaoRps"), L("Serie")})).trimmed();
        r.NfseNumero = Texto(nfse, L("Numero")).trimmed();
        // The number as the generator wrote it, the year in front: the RPS number is what follows the year.
        r.NumeroNS = int(TnXmlConversores::IntegerComMaxDigitos(rps, 8));
        r.SerieNS = req.Serie;
        r.CodigoVerif = Texto(nfse, L("CodigoVerificacao")).trimmed() + L("|") + rps + L("|") + serie;
        const QDate d = TnXmlConversores::DateComMascara(L("yyyy-mm-dd"), L("-"), Texto(nfse, L("DataEmissao")));
        if (d.isValid())
            r.DataEmissao = d.startOfDay();
        resp.NfseGeradas << r;
    }
    return resp;
}

TnCanceladorNfseResponse TnCanceladorNfsePublicSoft::Exec(const TnCanceladorNfseRequest &req)
{
    TnCanceladorNfseResponse resp;
    resp.Init();
    const QString cert = Certificado(req.Certificado);
    resp.CertificadoUtilizado = cert;
    const QString assinado = Assinar(PedidoCancelamentoAbrasf2(L(NsAbrasf), req), L("InfPedidoCancelamento"),
                                     L("XPath://*[local-name()=\"Pedido\"]"), cert);
    resp.Conteudo = Enviar(ChamadaRpc(req.CfgNfse, L("CancelarNfseEnvio"), assinado, req.PastaLogs,
                                      L("Cancelar_nfse_%1").arg(req.NfseResumo.NfseNumero)));
    const auto doc = TnXMLDocument::CarregarTexto(Retorno(resp.Conteudo));
    LerConfirmacaoCancelamento(doc->Raiz(), resp);
    return resp;
}

namespace
{
const TnRegistrarProvedorNfse<TnGeradorLote, TnGeradorLotePublicSoft> kGerador(L("TnGeradorLotePublicSoft"));
const TnRegistrarProvedorNfse<TnTransmitidorLote, TnTransmitidorLotePublicSoft>
    kTransmissor(L("TnTransmitidorLotePublicSoft"));
const TnRegistrarProvedorNfse<TnCanceladorNfse, TnCanceladorNfsePublicSoft>
    kCancelador(L("TnCanceladorNfsePublicSoft"));
} // namespace
