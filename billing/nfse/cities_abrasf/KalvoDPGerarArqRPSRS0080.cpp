// The lot files of systems 1 and 32.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSRS0080.h"

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"
#include "framework/core/Literal.h"

void TKalvoDPGerarArqRPSRS0080::GerarPrincAction(TnActionList &list, int host)
{
    TKalvoDPGerarArqRPSAbrasf::AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRS0080"));
}

void TKalvoDPGerarArqRPSRS0080::Executar()
{
    TKalvoGerarLoteRpsBetha::Executar();
}

QString TKalvoDPGerarArqRPSRS0080::FormatarItemListaServico(const QString &codigo)
{
    return codigo;
}

QString TKalvoDPGerarArqRPSRS0080::NamespaceLote()
{
    return L(kNamespace);
}

QString TKalvoDPGerarArqRPSRS0080::IdLote()
{
    return L("1");
}

QString TKalvoDPGerarArqRPSRS0080::IdInfRps(const QString &posicao)
{
    return posicao;
}

QString TKalvoDPGerarArqRPSRS0080::PrefixoArquivo()
{
    return L("LOTE_RPS_ABRASF_");
}

// The city's portal takes the lot with an empty namespace declaration and lower-case identifiers. No declaration
// either: the text is written as UTF-8, which is what a reader assumes then.
QString TKalvoDPGerarArqRPSRS0080::TextoArquivo(QString texto)
{
    const int i = texto.indexOf(L(kNamespace) + u'"');
    if (i >= 0)
        texto.remove(i, QString::fromLatin1(kNamespace).size());
    texto.replace(L("InfRps Id"), L("InfRps id"));
    texto.replace(L("LoteRps Id"), L("LoteRps id"));
    return texto;
}

void TKalvoDPGerarArqRPSRS0080::DepoisDeGravarLote(TnXMLDocument &)
{
    IncrementarNumeroLote();
}

void TKalvoDPGerarArqRPSRS0080Espec::GerarPrincAction(TnActionList &list, int host)
{
    TKalvoDPGerarArqRPSAbrasf::AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRS0080Espec"));
}

void TKalvoDPGerarArqRPSRS0080Espec::Executar()
{
    TKalvoDPGerarArqRPSRS0080::Executar();
}

QString TKalvoDPGerarArqRPSRS0080Espec::FormatarItemListaServico(const QString &codigo)
{
    return QString(codigo).remove(u'.');
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRS0080);
KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRS0080Espec);
