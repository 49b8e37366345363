// The ABRASF 2.01 lot and GerarNfse builders.
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf201.h"

#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"

using namespace NValorAbrasf;

namespace
{
// The content of one RPS's declaration, from the current row.
void EscreverDeclaracao(TnXmlNode inf, const TnMapperRps &m)
{
    TnXmlNode rps = inf.AdicionarFilho(L("Rps"));
    IdentificacaoRps(rps, m);
    rps.Filho(L("DataEmissao")).SetTexto(Data(m.DataEmissao));
    rps.Filho(L("Status")).SetTexto(Flag(m.Status));
    RpsSubstituido(rps, m);
    TnField *emissao = m.DataEmissao;
    inf.Filho(L("Competencia"))
        .SetTexto(emissao && !emissao->IsNull()
                      ? QDate(emissao->AsDateTime().date().year(), emissao->AsDateTime().date().month(), 1)
                            .toString(L("yyyy-MM-dd"))
                      : QString());

    TnXmlNode servico = inf.Filho(L("Servico"));
    TnXmlNode valores = servico.Filho(L("Valores"));
    ValoresRetidos(valores, m);
    valores.Filho(L("ValorIss")).SetTexto(Valor(m.ServicoValorIss));
    valores.Filho(L("Aliquota")).SetTexto(Aliquota(m.ServicoAliquota));
    servico.Filho(L("IssRetido")).SetTexto(Flag(m.ServicoIssRetido));
    DescricaoServico(servico, m);
    servico.Filho(L("ExigibilidadeISS")).SetTexto(Texto(m.NaturezaOperacao));
    servico.Filho(L("MunicipioIncidencia")).SetTexto(Texto(m.CodigoMunicRaisLocalTrib));
    servico.Filho(L("NumeroProcesso")).SetTexto(Texto(m.NumeroProcesso));

    TnXmlNode prestador = inf.Filho(L("Prestador"));
    prestador.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
    prestador.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.PrestadorInscricaoMunicipal));

    Tomador(inf, m);

    inf.Filho(L("RegimeEspecialTributacao")).SetTexto(Texto(m.RegimeEspecialTributacao));
    inf.Filho(L("OptanteSimplesNacional")).SetTexto(Flag(m.OptanteSimplesNacional));
    inf.Filho(L("IncentivoFiscal")).SetTexto(Flag(m.IncentivadorCultural));
}
} // namespace

std::unique_ptr<TnXMLDocument> TnGeradorXmlDocPadraoAbrasf201::GerarLote(TnGeradorLoteRequest req) const
{
    auto doc = std::make_unique<TnXMLDocument>();
    TnXmlNode lote = doc->CriarRaiz(L("EnviarLoteRpsEnvio")).Filho(L("LoteRps"));
    lote.SetAtributo(L("Id"), L("lote1"));
    TnClientDataSet &ds = *req.CdsRps;
    const TnMapperRps &m = *req.MapperRps;
    ds.First();
    const bool vazio = ds.Eof();
    lote.Filho(L("NumeroLote")).SetTexto(vazio ? QString() : Texto(m.NumeroLote));
    lote.Filho(L("CpfCnpj")).Filho(L("Cnpj")).SetTexto(vazio ? QString() : Texto(m.PrestadorCnpj));
    lote.Filho(L("InscricaoMunicipal")).SetTexto(vazio ? QString() : Texto(m.PrestadorInscricaoMunicipal));
    lote.Filho(L("QuantidadeRps")).SetTexto(QString::number(ds.RecordCount()));
    int posicao = 0;
    while (!ds.Eof()) {
        TnXmlNode inf =
            lote.Filho(L("ListaRps")).AdicionarFilho(L("Rps")).AdicionarFilho(L("InfDeclaracaoPrestacaoServico"));
        inf.SetAtributo(L("Id"), L("InfRps%1").arg(++posicao));
        EscreverDeclaracao(inf, m);
        ds.Next();
    }
    return doc;
}

std::unique_ptr<TnXMLDocument> TnGeradorXmlDocPadraoAbrasf201::GerarNfse(TnGeradorLoteRequest req) const
{
    auto doc = std::make_unique<TnXMLDocument>();
    TnXmlNode inf =
        doc->CriarRaiz(L("GerarNfseEnvio")).AdicionarFilho(L("Rps")).AdicionarFilho(L("InfDeclaracaoPrestacaoServico"));
    inf.SetAtributo(L("Id"), L("rps1"));
    req.CdsRps->First();
    if (!req.CdsRps->Eof())
        EscreverDeclaracao(inf, *req.MapperRps);
    return doc;
}

const TnGeradorXmlDocPadraoAbrasf201 &GeradorXmlDocPadraoAbrasf201()
{
    static const TnGeradorXmlDocPadraoAbrasf201 g;
    return g;
}
