// The GovDigital emission file.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSGovDigital.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/files/ArquivoPrivado.h"

#include <QFile>

using nAbrasf2::Campo;
using nAbrasf2::Nulo;
using nAbrasf2::Texto;

namespace
{
// "#.00": two decimals, a point and no leading zero (0 is ".00").
QString Dinheiro(const Decimal &v)
{
    QString t = nRegrasRps::IntFormatFloat(v, 2);
    if (t.startsWith(L("0.")))
        t.remove(0, 1);
    else if (t.startsWith(L("-0.")))
        t.remove(1, 1);
    return t;
}
} // namespace

void TKalvoDPGerarArqRPSGovDigital::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSGovDigital"));
}

void TKalvoDPGerarArqRPSGovDigital::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("GovDigital"));
    raiz.SetAtributo(L("xmlns:xsi"), L("http://www.w3.org/2001/XMLSchema-instance"));
    raiz.SetAtributo(L("xsi:noNamespaceSchemaLocation"), L("govdigital.xsd"));
    FNodeLoteRps = raiz.Filho(L("emissao"));
}

void TKalvoDPGerarArqRPSGovDigital::CriarTagsInicio() {}

void TKalvoDPGerarArqRPSGovDigital::CriarTagsLoteRps()
{
    FNodeInfRps = FNodeLoteRps.AdicionarFilho(L("nf-e"));
    Texto(FNodeInfRps, "correlacao", Nota("NUMERONS").trimmed());
    TnField *emissao = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    Texto(FNodeInfRps, "prestacao",
          emissao && !emissao->IsNull() ? emissao->AsDate().toString(L("yyyy-MM-dd")) : QString());
    Texto(FNodeInfRps, "exigibilidade", PegarNaturezaOperacao());
    Texto(FNodeInfRps, "retido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("2"));
    Texto(FNodeInfRps, "municipioIncidencia", QString::number(PegarCodigoMunicipioPrestacaoServico()));
    Texto(FNodeInfRps, "atividade", PegarCodigoMunicipalValidar());
}

void TKalvoDPGerarArqRPSGovDigital::CriarTagsTomador()
{
    TnXmlNode t = FNodeInfRps.Filho(L("tomador"));
    Texto(t, "documento", PegarInscrFederalTomador());
    if (Nulo(curCFGESCRITORIO(), "TOMADOR_RAZAO"))
        RelatarProblemaGeracaoRPS(L("Cliente não possui RAZAO SOCIAL."), true);
    Texto(t, "nome", PegarRazaoSocialTomador());
    Texto(t, "cep", PegarCEPTomador());
    Texto(t, "logradouro", PegarEnderTomador(200));
    if (Nulo(curCFGESCRITORIO(), "NUMENDERCLIENTE"))
        RelatarProblemaGeracaoRPS(L("Cliente não possui NUMERO de Endereço:") + Nota("NUMENDERCLIENTE"), true);
    Texto(t, "numero", nRegrasRps::ForcarTag(Nota("NUMENDERCLIENTE")));
    Texto(t, "complemento", Nota("COMPLENDERCLIENTE").left(60));
    Texto(t, "bairro", PegarBairroTomador(60));
    Texto(t, "estado", Nota("SIGLAESTADO"));
    Texto(t, "municipio", Nota("NOMEMUNIC"));
    Texto(t, "pais", L("Brasil"));
    Texto(t, "telefone", PegarTelefoneCliente());
    Texto(t, "email", PegarEmailTomador());
}

void TKalvoDPGerarArqRPSGovDigital::CriarTagsServico()
{
    TnClientDataSet *itens = curSERVICONOTAITEM();
    TnXmlNode lista;
    for (itens->First(); !itens->Eof(); itens->Next()) {
        if (Campo(itens, "TIPOSERVICO").toInt() != 1)
            continue;
        if (lista.IsNull())
            lista = FNodeInfRps.Filho(L("itens"));
        TnXmlNode item = lista.AdicionarFilho(L("item"));
        const QString descricao = !FCfgEscritorio.DescrPadraoServicos.isEmpty()
                                      ? FCfgEscritorio.DescrPadraoServicos
                                      : Campo(itens, "CODIGOSERVICOESCRIT") + L(" - ") +
                                            Campo(itens, "DESCRSERVICOESCRIT") + L(" ") +
                                            Campo(itens, "OBSSERVNOTAITEM");
        Texto(item, "descricao", descricao);
        Texto(item, "valor", Dinheiro(itens->FindField(L("VALORTOTALSERVNOTAITEM"))->AsDecimal()));
    }
    QString obs = Nota("OBSERVNOTA");
    if (Nutil::TemDados(FParObservacao))
        obs += L("\r\n") + FParObservacao;
    Texto(FNodeInfRps, "obs", obs);
    TnXmlNode deducoes = FNodeInfRps.Filho(L("deducoes"));
    for (auto [codigo, coluna] : {std::pair{"INSS", "VALORINSS"},
                                  {"PIS", "VALORPIS"},
                                  {"COFINS", "VALORCOFINS"},
                                  {"IRRF", "VALORIRRF"},
                                  {"CSLL", "VALORCSLL"},
                                  {"DESCONTO INCONDICIONAL", "VALORBONIF"}}) {
        TnXmlNode d = deducoes.AdicionarFilho(L("deducao"));
        d.SetAtributo(L("codigo"), L(codigo));
        d.SetTexto(Dinheiro(NotaValor(coluna)));
    }
}

void TKalvoDPGerarArqRPSGovDigital::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsTomador();
    CriarTagsServico();
}

void TKalvoDPGerarArqRPSGovDigital::SetarValorTagQtdeRps() {}

// ISO-8859-1 as the declaration says, standalone; characters it lacks become character references.
void TKalvoDPGerarArqRPSGovDigital::GravarLoteEmArquivo()
{
    QByteArray texto = TextoLote(TnCodificacaoXml::Iso88591);
    const qsizetype fim = texto.indexOf("?>");
    if (texto.startsWith("<?xml") && fim > 0)
        texto.insert(fim, " standalone=\"yes\"");
    Narquivo::GravarArquivoPrivado(FNomeArquivoLoteRPS, texto);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSGovDigital);
