// The lot of systems 6 and 58.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSGinfesGissOnline.h"

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWSDLGinfes.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

namespace
{
QString X(const QString &t)
{
    return nXml::ConverterXMLParaTexto(t);
}

} // namespace

void TKalvoDPGerarArqRPSGinfesGissOnline::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarArqRPSGinfesGissOnline"), L("00 Arquivos"),
                                    L("Gerar Arquivo RPS (GinfesGissOnline)"), -1);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

// 1.01 gives 0101, 17.01 gives 1701, 7 gives 07.
QString TKalvoDPGerarArqRPSGinfesGissOnline::FormatarItemListaServico(const QString &codigo)
{
    QString c = codigo;
    const qsizetype i = c.indexOf(u'.');
    if (i >= 0)
        c.remove(i, 1);
    c = c.trimmed();
    // Only the first dot is removed and at most one zero is added, so this does not fill to four
    // places. A code must reach here with its two-digit subitem for the result to have four
    // digits.
    return c.size() < 4 ? L("0") + c : c;
}

// The lot is built in the types namespace; the file gives the root and LoteRps the message namespace.
QString TKalvoDPGerarArqRPSGinfesGissOnline::NamespaceLote()
{
    // Besides answering the types namespace, this stores both namespaces in members that
    // TextoArquivo reads later. It therefore has to run before the file text is made, or the
    // prefixes would be declared with empty or old addresses.
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    FNsEnvio = cfg->ExtrairURLDaCfgNfse(L("NsEnviarLoteRpsEnvio"), true);
    FNsTipos = cfg->ExtrairURLDaCfgNfse(L("NsTipos"), true);
    return FNsTipos;
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::IdLote()
{
    return L("Lote1");
}

// The InfRps of this layout carries no Id.
QString TKalvoDPGerarArqRPSGinfesGissOnline::IdInfRps(const QString &)
{
    return QString();
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::PrefixoArquivo()
{
    return L("GINFES_ENVIAR_LOTE_RPS_ENVIO_");
}

// Every element under "p1", the root and LoteRps under "p".
QString TKalvoDPGerarArqRPSGinfesGissOnline::TextoArquivo(QString texto)
{
    // The types namespace is passed so that PrefixarLote can tell what to prefix, and both are
    // escaped because they land inside attributes.
    return PrefixarLote(texto, FNsTipos, L("p1"), L("p"),
                        L("xmlns:p=\"%1\" xmlns:p1=\"%2\"").arg(X(FNsEnvio), X(FNsTipos)));
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::TelefoneTomador()
{
    // Area code and number are joined without a separator: 11 and 33334444 give 1133334444. When
    // both are blank the result is empty.
    return Nota("DDDFONECLIENTE").trimmed() + Nota("NUMEROFONECLIENTE").trimmed();
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::NumeroEnderecoTomador()
{
    const QString n = Nota("NUMENDERCLIENTE").trimmed();
    // A blank number, or one EhZeros accepts as zeros, becomes "SN", so the address does not go
    // out with an empty or zero number.
    return n.isEmpty() || nRegrasRps::EhZeros(n) ? L("SN") : n;
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::AliquotaSemValor()
{
    return L("0.0000");
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::NomeArquivoLote()
{
    return CriarNomeArquivoXML(L("GINFES_ENVIAR_LOTE_RPS_ENVIO"), true);
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::FragmentoResposta()
{
    return L("GINFES_ENVIAR_LOTE_RPS_RESPOSTA_") + Param(L("pLote")).GetAsString().trimmed();
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::EnviarLoteAssinado(const QString &xml, const QString &certificado)
{
    // The signed lot is saved before the call, so what was sent can still be examined if the
    // exchange fails.
    SalvarArquivoXML(xml, L("GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO"), true);
    const auto cfg = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    std::unique_ptr<TnWsdlGinfes> ws = TnWsdlGinfesFactory::Build(*cfg, FSistemaNFSe, certificado);
    // The factory may answer another kind of client, for which the cast gives null and the step is
    // skipped. Only TnWsdlGinfesPadrao is handed the certificate again through its own setter.
    if (auto *padrao = dynamic_cast<TnWsdlGinfesPadrao *>(ws.get()))
        padrao->SetCertificado(certificado);
    // The header travels as a separate argument beside the signed XML, so building it here leaves
    // the signed text untouched.
    return ws->RecepcionarLoteRpsV3(MontarCabecalho(), xml);
}

void TKalvoDPGerarArqRPSGinfesGissOnline::DepoisDeAceito(const QString &certificado)
{
    ChamarConsultaLote(certificado);
}

QString TKalvoDPGerarArqRPSGinfesGissOnline::MontarCabecalho()
{
    // The header's namespace is read from its own configuration entry, NsCabecalho, and not from
    // the two kept for the lot.
    return MontarCabecalhoGinfes(VarNfse(L("NsCabecalho"), FParCodigoEscrit, true));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSGinfesGissOnline);
