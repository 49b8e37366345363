// The lot of system 3.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSNotaControl.h"

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWSDLNotaControl.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QRegularExpression>

namespace
{
// Used on the two namespaces before TextoArquivo puts them between the quotes of the root's
// attributes.
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

// Changes the first occurrence only, and leaves the text alone when there is none. QString's own
// replace would change each occurrence.
void SubstituirPrimeiro(QString &texto, const QString &de, const QString &para)
{
    const qsizetype p = texto.indexOf(de);
    if (p >= 0)
        texto.replace(p, de.size(), para);
}
} // namespace

void TKalvoDPGerarArqRPSNotaControl::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    // Under the ordinary rights check.
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarArqRPSNotaControl"), L("00 Arquivos"),
                                    L("Gerar Arquivo RPS (Nota Control)"), -1);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

// Spaces around the value are ignored, and an empty value is not one of the refused regimes.
bool TKalvoDPGerarArqRPSNotaControl::EhRegimeEspecialTributacaoInvalido(const QString &regime)
{
    return regime.trimmed() == L("5") || regime.trimmed() == L("6");
}

// The list is filled while the lot is built and read after a refusal. Without clearing it first, a
// second run would also name the RPS of the one before.
void TKalvoDPGerarArqRPSNotaControl::Executar()
{
    FLstRpsComRegimeInvalido.clear();
    TKalvoGerarLoteRpsEnviado::Executar();
}

// Only the first point goes: 01.07 gives 0107, 1.01.07 gives 101.07.
QString TKalvoDPGerarArqRPSNotaControl::FormatarItemListaServico(const QString &codigo)
{
    QString c = codigo;
    const qsizetype i = c.indexOf(u'.');
    if (i >= 0)
        c.remove(i, 1);
    return c.trimmed();
}

// Does more than return a namespace: it also loads the lot namespace and the service address,
// which TextoArquivo and EnviarLoteAssinado use later, so it has to run before them. The base
// receives the types' namespace, and the lot's own is added in TextoArquivo.
QString TKalvoDPGerarArqRPSNotaControl::NamespaceLote()
{
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    FNsLote = cfg->ExtrairURLDaCfgNfse(L("XmlNsEnviarLoteRpsEnvio"), true);
    FNsTipos = cfg->ExtrairURLDaCfgNfse(L("NsTiposComplexos"), true);
    FUrl = cfg->ExtrairURLDaCfgNfse(L("URLAmbiente"));
    return FNsTipos;
}

// TextoArquivo searches for this exact value in the LoteRps tag, so the two must change together.
QString TKalvoDPGerarArqRPSNotaControl::IdLote()
{
    return L("lote");
}

// The position is ignored and the identifier is empty, unlike the lot's.
QString TKalvoDPGerarArqRPSNotaControl::IdInfRps(const QString &)
{
    return QString();
}

QString TKalvoDPGerarArqRPSNotaControl::PrefixoArquivo()
{
    return L("NOTACONTROL_ENVIO_LOTE_");
}

QString TKalvoDPGerarArqRPSNotaControl::EmailTomador()
{
    return PegarEmailTomadorUnico().trimmed();
}

// The provider takes "{sub}" where the note has no ISS or no rate.
QString TKalvoDPGerarArqRPSNotaControl::AliquotaSemValor()
{
    return L("{sub}");
}

QString TKalvoDPGerarArqRPSNotaControl::ValorIssSemValor()
{
    return L("{sub}");
}

// The office's RPS series when it has one; homologation takes the series 8.
QString TKalvoDPGerarArqRPSNotaControl::SerieRps()
{
    if (EhAmbienteHomologacao())
        return L("8");
    const QString serie = Nota("SERIERPS").trimmed();
    // A series of blanks counts as none, so the note's own series is used for it.
    return serie.isEmpty() ? Nota("SERIENS").trimmed() : serie;
}

bool TKalvoDPGerarArqRPSNotaControl::IncluiRpsSemComplemento()
{
    return false;
}

QString TKalvoDPGerarArqRPSNotaControl::MensagemNenhumRpsIncluido()
{
    return L("Nenhuma nota da faixa informa pôde ser incluída no lote RPS");
}

// The special regime 5 or 6 is written as it stands but remembered: one municipality refuses it.
void TKalvoDPGerarArqRPSNotaControl::MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType)
{
    TnField *f = curSERVICONOTACOMPLEM()->FindField(L("REGIMEESPECIALTRIBUTACAO"));
    // A missing column or a null value is not remembered. The entry has the form "Número: 12,
    // série: 1", ready to be listed under the message in DepoisDeRecusado.
    if (f && !f->IsNull() && EhRegimeEspecialTributacaoInvalido(f->AsString()))
        FLstRpsComRegimeInvalido << L("Número: %1, série: %2").arg(Nota("NUMERONS"), Nota("SERIENS").trimmed());
}

// The provider's names and prefixes over the ABRASF 1.0 lot the base builds.
QString TKalvoDPGerarArqRPSNotaControl::TextoArquivo(QString texto)
{
    SubstituirPrimeiro(texto, L("<LoteRps Id=\"lote\""), L("<LoteRps id=\"lote\""));
    // The provider's CNPJ, in the lot and in each RPS, inside CpfCnpj.
    static const QRegularExpression cnpjLote(L("(<LoteRps[^>]*><NumeroLote>[^<]*</NumeroLote>)<Cnpj>([^<]*)</Cnpj>"));
    // The first group keeps the opening tag and the lot number, and only the Cnpj after them is
    // wrapped: "<Cnpj>123</Cnpj>" becomes "<CpfCnpj><Cnpj>123</Cnpj></CpfCnpj>".
    texto.replace(cnpjLote, L("\\1<CpfCnpj><Cnpj>\\2</Cnpj></CpfCnpj>"));
    static const QRegularExpression cnpjPrestador(L("<Prestador><Cnpj>([^<]*)</Cnpj>"));
    texto.replace(cnpjPrestador, L("<Prestador><CpfCnpj><Cnpj>\\1</Cnpj></CpfCnpj>"));
    // The place of service, and the taker's city and state.
    texto.replace(L("</Discriminacao><CodigoMunicipio>"), L("</Discriminacao><MunicipioPrestacaoServico>"));
    // The step before renamed only the opening tag, so for a moment the pair does not match; this
    // closes it properly. Both must come before the city pattern below, which would otherwise turn
    // the place of service into a Cidade.
    static const QRegularExpression municipio(L("<MunicipioPrestacaoServico>([^<]*)</CodigoMunicipio>"));
    texto.replace(municipio, L("<MunicipioPrestacaoServico>\\1</MunicipioPrestacaoServico>"));
    // The Uf is optional. "<CodigoMunicipio>3543402</CodigoMunicipio><Uf>SP</Uf>" becomes
    // "<Cidade>3543402</Cidade><Estado>SP</Estado>"; without a Uf the third group is empty, and
    // the next step removes the empty Estado.
    static const QRegularExpression cidade(L("<CodigoMunicipio>([^<]*)</CodigoMunicipio>(<Uf>([^<]*)</Uf>)?"));
    texto.replace(cidade, L("<Cidade>\\1</Cidade><Estado>\\3</Estado>"));
    texto.replace(L("<Estado></Estado>"), QString());
    if (EhAmbienteHomologacao()) {
        static const QRegularExpression local(L("<MunicipioPrestacaoServico>[^<]*</MunicipioPrestacaoServico>"));
        texto.replace(local, L("<MunicipioPrestacaoServico>999</MunicipioPrestacaoServico>"));
    }
    // Prefixing comes last because the patterns above look for tags without a prefix.
    return PrefixarLote(texto, FNsTipos, L("tc"), QString(),
                        L("xmlns=\"%1\" xmlns:tc=\"%2\"").arg(X(FNsLote), X(FNsTipos)));
}

QString TKalvoDPGerarArqRPSNotaControl::NomeArquivoLote()
{
    return CriarNomeArquivoXML(L("NOTACONTROL_ENVIO_LOTE"), true);
}

QString TKalvoDPGerarArqRPSNotaControl::FragmentoResposta()
{
    return L("NOTACONTROL_LOTE_") + Param(L("pLote")).GetAsString().trimmed() + L("_ENVIO_RESPOSTA");
}

QString TKalvoDPGerarArqRPSNotaControl::EnviarLoteAssinado(const QString &xml, const QString &)
{
    const QString texto = L("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + xml;
    // The signed lot is saved before it is sent, so the file exists even if the call fails. It is
    // written in the encoding that the declaration names.
    TnXMLDocument::CarregarTexto(texto)->SalvarArquivo(
        CriarNomeArquivoXML(L("NOTACONTROL_ENVIO_LOTE_") + Param(L("pLote")).GetAsString().trimmed() + L("_ASSINADO"),
                            false),
        TnCodificacaoXml::Iso88591);
    TnEnviarMensagemSoapRequest base;
    base.Homologacao = EhAmbienteHomologacao();
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    // The certificate argument is not used in this method; the credentials for the call come from
    // the office's configuration.
    base.Segredos = cfg->Segredos();
    return GetServicosSoap(FUrl, base).RecepcionarLoteRps(texto);
}

// Ribeirão Preto answers a lot holding an RPS of special regime 5 or 6 with the single message E160.
void TKalvoDPGerarArqRPSNotaControl::DepoisDeRecusado(const TRetornoWS &r)
{
    // The explanation appears only when all conditions hold: a remembered RPS, exactly one
    // message, the code E160 in it in either letter case, and an office in that municipality. In
    // any other case the method adds nothing to the refusal.
    if (FLstRpsComRegimeInvalido.isEmpty() || r.Mensagens.size() != 1 ||
        !r.Mensagens.first().toUpper().contains(L("E160")) || Nota("CODIGORAISESCRIT").trimmed() != L("3543402"))
        return;
    MostrarMensagemNaTree(L("A estrutura do XML foi rejeitada devido a %1 RPSs com \"Regime Especial Tributação\" "
                            "inválido para o município de Ribeirão Preto-SP")
                              .arg(FLstRpsComRegimeInvalido.size()),
                          tmErro, FLstRpsComRegimeInvalido);
    MsgTree(tmErro, L("Por favor, verifique o campo \"Regime Especial Tributação\" dos RPSs listados acima no menu "
                      "Movimentos \\ Faturamento \\ Complemento Nota Fiscal - RPS"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSNotaControl);
