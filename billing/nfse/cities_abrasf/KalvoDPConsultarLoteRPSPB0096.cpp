// The lot consultation of system 41.
#include "billing/nfse/cities_abrasf/KalvoDPConsultarLoteRPSPB0096.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"
#include "framework/core/Literal.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>

void TKalvoDPConsultarLoteRPSPB0096::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSPB0096"));
}

QString TKalvoDPConsultarLoteRPSPB0096::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>    <CpfCnpj>        <Cnpj>%2</Cnpj>    </CpfCnpj>    "
             "<InscricaoMunicipal>%3</InscricaoMunicipal>  </Prestador>  <Protocolo>%4</Protocolo>"
             "</ConsultarLoteRpsEnvio>")
        .arg(e(L(kNsAbrasf10)), e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSPB0096::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarPB0096>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

void TKalvoDPConsultarLoteRPSPB0096::LerRetornoConsultaLote(const QString &xml, TRetornoWS &r)
{
    r.NomeArquivoResposta = FParPastaDestino + L("Consultar o Lote RPS %1_response.xml").arg(FParNumeroLoteRPS);
    r.Sucesso = false;
    r.Mensagens.clear();
    const QString problemas = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarLoteRpsResposta"));
    if (resposta.IsNull()) {
        r.Titulo = problemas;
        r.Mensagens << L("A resposta da prefeitura não traz o elemento ConsultarLoteRpsResposta.");
        return;
    }
    TnXmlNode lista = resposta.PrimeiroFilho(L("ListaMensagemRetornoLote"));
    if (lista.IsNull() || !lista.TemFilhos())
        lista = resposta.PrimeiroFilho(L("ListaMensagemRetorno"));
    if (!lista.IsNull() && lista.TemFilhos()) {
        r.Titulo = problemas;
        for (const TnXmlNode &m : lista.Filhos())
            if (m.TemFilhos())
                r.Mensagens << nXml::ValueTagOrEmpty(m, L("Codigo")).trimmed() + L(" - ") +
                                   nXml::ValueTagOrEmpty(m, L("Mensagem")).trimmed();
        return;
    }
    const TnXmlNode nfses = nXml::PegarNodePorNome(resposta, L("ListaNfse"));
    if (nfses.IsNull()) {
        r.Titulo = problemas;
        r.Mensagens << L("A consulta não conseguiu obter no momento informações sobre problemas no processamento do "
                         "lote. Por favor tente mais tarde.");
        return;
    }
    for (const TnXmlNode &comp : nfses.Filhos()) {
        // The 2.0x list may close with the city's alerts, which are no NFS-e.
        if (comp.LocalName() == L("ListaMensagemAlertaRetorno"))
            continue;
        const TnXmlNode inf = nXml::PegarNodePorNome(comp, L("InfNfse"));
        const TnXmlNode rps = nXml::PegarNodePorNome(comp, L("IdentificacaoRps"));
        if (inf.IsNull() || rps.IsNull())
            throw EnException(L("A resposta da consulta do lote %1 traz uma NFS-e sem InfNfse ou sem a identificação "
                                "do RPS.")
                                  .arg(FParNumeroLoteRPS));
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.NumeroRps = nXml::ValueTagOrEmpty(rps, L("Numero")).trimmed();
        n.SerieRps = nXml::ValueTagOrEmpty(rps, L("Serie")).trimmed();
        n.Status = L("1");
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
        n.DataEmissao = TransformarDate(nXml::ValueTagOrEmpty(inf, L("DataEmissao")));
        n.NumeroNfse = nXml::ValueTagOrEmpty(inf, L("Numero")).trimmed();
        r.Nfse << n;
    }
    r.Sucesso = true;
    r.Titulo = L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(r.Nfse.size());
    r.NomeArquivoResposta = FParPastaDestino + L("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    GravarNfseGeradas(*doc, nfses, r.NomeArquivoResposta);
}

void TKalvoDPConsultarLoteRPSPB0096::GravarNfseGeradas(const TnXMLDocument &resposta, const TnXmlNode &,
                                                       const QString &arquivo)
{
    resposta.SalvarArquivo(arquivo);
}

void GravarArrayOfTcCompNfse(const TnXmlNode &listaNfse, const QString &arquivo)
{
    QString texto = L("<ArrayOfTcCompNfse xmlns:xsi=\"%1\" xmlns:xsd=\"%2\">")
                        .arg(L("http://www.w3.org/2001/XMLSchema-instance"), L("http://www.w3.org/2001/XMLSchema"));
    for (const TnXmlNode &comp : listaNfse.Filhos()) {
        const TnXmlNode inf = nXml::PegarNodePorNome(comp, L("InfNfse"));
        if (!inf.IsNull())
            texto += L("<tcCompNfse><Nfse>") + inf.OuterXml() + L("</Nfse></tcCompNfse>");
    }
    texto += L("</ArrayOfTcCompNfse>");
    TnXMLDocument::CarregarTexto(texto)->SalvarArquivo(arquivo, TnCodificacaoXml::Iso88591);
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSPB0096);
