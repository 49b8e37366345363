// The lot consultation of system 12.
#include "billing/nfse/cities_abrasf/KalvoConsultarLoteRPSSC0126.h"

#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "framework/core/Literal.h"
#include "framework/data/SQLDataSet.h"
#include "framework/xml/XmlDocument.h"

void TConsultadorLoteRPSSC0126::LerNfse(const TnXmlNode &infNfse, TRetornoWS &r)
{
    const QList<TnXmlNode> f = infNfse.Filhos();
    if (f.size() < 5 || f[4].Filhos().size() < 2)
        throw EnException(L("A NFS-e da resposta da consulta do lote %1 não traz os elementos esperados (número, "
                            "código de verificação, data de emissão e identificação do RPS).")
                              .arg(FLote));
    TNFSeGerada &n = r.Nfse.last();
    n.NumeroNfse = f[0].Texto().trimmed();
    n.CodigoVerificacao = f[2].Texto().trimmed();
    n.DataEmissao = TKalvoDPConsultarLoteRPS::TransformarDate(f[3].Texto());
    n.NumeroRps = f[4].Filhos()[0].Texto().trimmed();
    n.SerieRps = f[4].Filhos()[1].Texto().trimmed();
    n.Status = L("1");
}

void TKalvoConsultarLoteRPSSC0126::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoConsultarLoteRPSSC0126"));
}

void TKalvoConsultarLoteRPSSC0126::Consultar()
{
    FConsultarLoteSomenteQuandoProcessado = true;
    TKalvoDPConsultarLoteRPSAbrasf::Consultar();
}

QString TKalvoConsultarLoteRPSSC0126::Requisicao(const QString &raiz)
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    QString xml = L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\">  <Prestador id=\"assinar\">    "
                    "<Cnpj>%3</Cnpj>    <InscricaoMunicipal>%4</InscricaoMunicipal>  </Prestador>  "
                    "<Protocolo>%5</Protocolo></%1>")
                      .arg(raiz, e(nCidadesAbrasf::NsItajai()), e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
    AssinarTagXML(xml, L("Prestador"));
    return xml;
}

QString TKalvoConsultarLoteRPSSC0126::MontarXMLConsultaSituacao()
{
    return Requisicao(L("ConsultarSituacaoLoteRpsEnvio"));
}

QString TKalvoConsultarLoteRPSSC0126::MontarXMLConsultaLote()
{
    return Requisicao(L("ConsultarLoteRpsEnvio"));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSSC0126::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoConsultaSituacaoSC0126>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS), false));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSSC0126::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultaLoteSC0126>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS), false));
}

// The series recorded for the lot wins over the one the answer repeats (the protocol comes from the city's
// answer: it is a bound parameter).
TnNfseArmazenadas TKalvoConsultarLoteRPSSC0126::ChamarAtualizarDadosServicoNotaComplem(const TNFSeGeradaArray &lista)
{
    const QString serie = nDMSQLDataSet::PegarValorCampo(L("LOTERPSPROTOCOLO"), L("SERIERPSORIGINAL"),
                                                         L("PROTOCOLORECEB = ?"), {FProtocolo})
                              .toString();
    TNFSeGeradaArray l = lista;
    for (TNFSeGerada &n : l)
        n.SerieRps = serie;
    return AtualizarDadosServicoNotaComplem(l);
}

TRetornoWS TKalvoConsultarLoteRPSSC0126::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    TRetornoWS r;
    TConsultadorLoteRPSSC0126 l;
    l.FPathLog = l.FPath = FParPastaDestino;
    l.FLote = FParNumeroLoteRPS;
    l.FCodigoEscrit = FParCodigoEscrit;
    l.MontarRetornoWSConsultaLote(xmlRetorno, QString(), r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoConsultarLoteRPSSC0126);
