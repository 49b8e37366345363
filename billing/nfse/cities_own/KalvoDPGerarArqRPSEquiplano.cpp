// The lot file of system 79.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSEquiplano.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

using nAbrasf2::Campo;
using nAbrasf2::Texto;

namespace
{
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// A tax rate as the provider reads it: the percentage over 100 with one decimal, "00000.0".
QString AliquotaRetencao(const Decimal &aliquota)
{
    const QString t = Nutil::RoundValor(aliquota.Div(Decimal(100), 6), 1).ToString(1);
    const int ponto = t.indexOf(u'.');
    return Nutil::PreencherEsquerda(t.left(ponto), 5, u'0') + t.mid(ponto);
}

struct TnEntidadeEquiplano {
    int Municipio, Entidade;
    bool AliquotaFracao; // the rate over 100 ("00000.00") instead of the percentage
};
constexpr TnEntidadeEquiplano kEntidades[] = {{4108403, 35, false}, {4116059, 12, true}, {4120358, 47, false}};

const TnEntidadeEquiplano *Entidade(int municipio)
{
    for (const TnEntidadeEquiplano &e : kEntidades)
        if (e.Municipio == municipio)
            return &e;
    return nullptr;
}
} // namespace

void TKalvoDPGerarArqRPSEquiplano::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSEquiplano"));
}

void TKalvoDPGerarArqRPSEquiplano::GerarLote()
{
    CriarXmlDocument();
    CriarTagRaiz();
    CriarTagsInicio();
    CriarTagsPrestador();
    GerarRPSNotas();
    SetarValorTagQtdeRps();
}

void TKalvoDPGerarArqRPSEquiplano::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("enviarLote") + FPref + L("Envio"), L(kNamespace));
    raiz.SetAtributo(L("xmlns:xsi"), L("http://www.w3.org/2001/XMLSchema-instance"));
    raiz.SetAtributo(L("xsi:schemaLocation"), L(kLocalEsquema));
    FNodeLoteRps = raiz.Filho(L("lote"));
}

void TKalvoDPGerarArqRPSEquiplano::CriarTagsInicio()
{
    Texto(FNodeLoteRps, "nrLote", QString::number(FParLote));
    Texto(FNodeLoteRps, "qtRps", L("0"));
    Texto(FNodeLoteRps, "nrVersaoXml", L("1"));
}

// The count of the RPS written: an invoice left out (cancelled, without items) is not one.
void TKalvoDPGerarArqRPSEquiplano::SetarValorTagQtdeRps()
{
    Texto(FNodeLoteRps, "qtRps", QString::number(FQtdeRPSGerados));
}

void TKalvoDPGerarArqRPSEquiplano::CriarTagsPrestador()
{
    curCFGESCRITORIO()->First();
    curSERVICONOTACOMPLEM()->First();
    TnXmlNode p = FNodeLoteRps.Filho(L("prestador"));
    Texto(p, "nrCnpj", PegarInscrFederalEscrit());
    Texto(p, "nrInscricaoMunicipal", TnUtilNFSE::RemoverZerosEsquerda(PegarInscrMunicEscrit()));
    Texto(p, "isOptanteSimplesNacional",
          Campo(curSERVICONOTACOMPLEM(), "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
    const TnEntidadeEquiplano *e = Entidade(Nota("CODIGORAISESCRIT").toInt());
    Texto(p, "idEntidade", QString::number(e ? e->Entidade : 0));
}

void TKalvoDPGerarArqRPSEquiplano::CriarTagsLoteRps()
{
    FNodeInfRps = FNodeLoteRps.Filho(L("lista") + FPref).AdicionarFilho(FPref.toLower());
    Texto(FNodeInfRps, "nrRps", Nota("NUMERONS").trimmed());
    Texto(FNodeInfRps, "nrEmissorRps", Nota("NUMERONS").trimmed());
    Texto(FNodeInfRps, "dtEmissaoRps", PegarDataEmissao());
    Texto(FNodeInfRps, "stRps", Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "tpTributacao", PegarNaturezaOperacao());
    Texto(FNodeInfRps, "isIssRetido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("2"));
}

void TKalvoDPGerarArqRPSEquiplano::CriarTagsTomador()
{
    TnXmlNode t = FNodeInfRps.Filho(L("tomador"));
    TnXmlNode d = t.Filho(L("documento"));
    Texto(d, "nrDocumento", PegarInscrFederalTomador());
    Texto(d, "tpDocumento", Nota("TIPOINSCR").trimmed());
    Texto(t, "nmTomador", PegarRazaoSocialTomador());
    const QString email = PegarEmailTomador();
    if (!email.isEmpty())
        Texto(t, "dsEmail", email);
    Texto(t, "nrInscricaoEstadual", L("0"));
    Texto(t, "nrInscricaoMunicipal", L("0"));
    Texto(t, "dsEndereco", PegarEnderTomador(40));
    Texto(t, "nrEndereco", Nota("NUMENDERCLIENTE"));
    Texto(t, "dsComplemento", Nota("COMPLENDERCLIENTE").left(40));
    Texto(t, "nmBairro", PegarBairroTomador(40));
    Texto(t, "nrCidadeIbge", Nota("CODIGOMUNICRAIS"));
    Texto(t, "nmUf", Nota("SIGLAESTADO"));
    Texto(t, "nmPais", L("Brasil"));
    Texto(t, "nrCep", PegarCEPTomador());
    const QString fone = PegarTelefoneCliente().trimmed();
    if (!fone.isEmpty())
        Texto(t, "nrTelefone", fone);
}

void TKalvoDPGerarArqRPSEquiplano::CriarTagsServico()
{
    const QStringList partes = PegarCodigoMunicipalValidar().split(u'.');
    FValorTotalNota = CalcularValorTotalNota();
    TnXmlNode s = FNodeInfRps.Filho(L("listaServicos")).Filho(L("servico"));
    Texto(s, "nrServicoItem", partes.size() == 2 ? partes[0] : L("1"));
    Texto(s, "nrServicoSubItem", partes.size() == 2 ? partes[1] : L("1"));
    Texto(s, "vlServico", Dois(FValorTotalNota));
    const TnEntidadeEquiplano *e = Entidade(Nota("CODIGORAISESCRIT").toInt());
    QString aliquota;
    if (e && e->AliquotaFracao) {
        const QString t = Nutil::RoundValor(PegarAliquota().Div(Decimal(100), 6), 2).ToString(2);
        aliquota = Nutil::PreencherEsquerda(t.left(t.indexOf(u'.')), 5, u'0') + t.mid(t.indexOf(u'.'));
    } else if (e) {
        aliquota = Dois(PegarAliquota());
    }
    Texto(s, "vlAliquota", aliquota);
    Texto(s, "vlBaseCalculo", Dois(FValorTotalNota));
    Texto(s, "vlIssServico", PegarValorIssStr());
    Texto(s, "dsDiscriminacaoServico", PegarDiscriminacao());
}

void TKalvoDPGerarArqRPSEquiplano::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsTomador();
    CriarTagsServico();
    const Decimal retido = NotaValor("VALORISSRETIDO");
    Decimal liquido = FValorTotalNota - NotaValor("VALORPIS") - NotaValor("VALORCOFINS") - NotaValor("VALORINSS") -
                      NotaValor("VALORIRRF") - NotaValor("VALORCSLL");
    if (retido > Decimal())
        liquido -= retido;
    Texto(FNodeInfRps, "vlTotalRps", Dois(FValorTotalNota));
    Texto(FNodeInfRps, "vlLiquidoRps", Dois(liquido));
    TnXmlNode r = FNodeInfRps.Filho(L("retencoes"));
    for (auto [nome, coluna] : {std::pair{"vlCofins", "VALORCOFINS"},
                                {"vlCsll", "VALORCSLL"},
                                {"vlInss", "VALORINSS"},
                                {"vlIrrf", "VALORIRRF"},
                                {"vlPis", "VALORPIS"},
                                {"vlIss", "VALORISSRETIDO"}})
        Texto(r, nome, Dois(NotaValor(coluna)));
    for (auto [nome, coluna] : {std::pair{"vlAliquotaCofins", "ALIQCOFINS"},
                                {"vlAliquotaCsll", "ALIQCSLL"},
                                {"vlAliquotaInss", "ALIQINSS"},
                                {"vlAliquotaIrrf", "ALIQIRRF"},
                                {"vlAliquotaPis", "ALIQPIS"}})
        Texto(r, nome, AliquotaRetencao(NotaValor(coluna)));
}

// UTF-8 as the declaration says; the root carries the prefix "es" for the provider's namespace and what is below
// it stays unprefixed. Empty elements stay.
void TKalvoDPGerarArqRPSEquiplano::GravarLoteEmArquivo()
{
    QString texto = FXmlDocument->Xml();
    texto.replace(L("<enviarLoteRpsEnvio"), L("<es:enviarLoteRpsEnvio"));
    texto.replace(L("</enviarLoteRpsEnvio>"), L("</es:enviarLoteRpsEnvio>"));
    texto.replace(L("xmlns=\"%1\"").arg(L(kNamespace)), L("xmlns:es=\"%1\"").arg(L(kNamespace)));
    TnUtilNFSE::SalvarArquivoComoUTF8(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + texto, FNomeArquivoLoteRPS);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSEquiplano);
