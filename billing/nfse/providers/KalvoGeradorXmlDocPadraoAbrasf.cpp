// The ABRASF 1.0 lot builder.
#include "billing/nfse/providers/KalvoGeradorXmlDocPadraoAbrasf.h"

#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"

namespace NValorAbrasf
{
QString Texto(TnField *f)
{
    return f && !f->IsNull() ? f->AsString() : QString();
}

QString Inteiro(TnField *f)
{
    if (!f || f->IsNull())
        return L("0");
    bool ok = false;
    const qlonglong n = f->AsString().trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : L("0");
}

QString Valor(TnField *f)
{
    return TnNfseUtils::IntFormatFloat(f && !f->IsNull() ? f->AsDecimal() : Decimal(), 2);
}

QString Aliquota(TnField *f)
{
    const Decimal v = f && !f->IsNull() ? f->AsDecimal() : Decimal();
    QString t = v.ToString(4);
    while (t.endsWith(u'0') && t.indexOf(u'.') >= 0 && t.size() - t.indexOf(u'.') > 3)
        t.chop(1);
    return t;
}

QString Flag(TnField *f)
{
    return f && !f->IsNull() && f->AsBoolean() ? L("1") : L("2");
}

QString DataHora(TnField *f)
{
    return f && !f->IsNull() ? f->AsDateTime().toString(L("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QString Data(TnField *f)
{
    return f && !f->IsNull() ? f->AsDateTime().date().toString(L("yyyy-MM-dd")) : QString();
}

void IdentificacaoRps(TnXmlNode pai, const TnMapperRps &m)
{
    TnXmlNode id = pai.Filho(L("IdentificacaoRps"));
    id.Filho(L("Numero")).SetTexto(Inteiro(m.IdentificacaoRpsNumero));
    id.Filho(L("Serie")).SetTexto(Texto(m.IdentificacaoRpsSerie));
    id.Filho(L("Tipo")).SetTexto(Texto(m.IdentificacaoRpsTipo));
}

void ValoresRetidos(TnXmlNode valores, const TnMapperRps &m)
{
    valores.Filho(L("ValorServicos")).SetTexto(Valor(m.ServicoValorServicos));
    valores.Filho(L("ValorPis")).SetTexto(Valor(m.ServicoValorPis));
    valores.Filho(L("ValorCofins")).SetTexto(Valor(m.ServicoValorCofins));
    valores.Filho(L("ValorInss")).SetTexto(Valor(m.ServicoValorInss));
    valores.Filho(L("ValorIr")).SetTexto(Valor(m.ServicoValorIr));
    valores.Filho(L("ValorCsll")).SetTexto(Valor(m.ServicoValorCsll));
}

void DescricaoServico(TnXmlNode servico, const TnMapperRps &m)
{
    servico.Filho(L("ItemListaServico")).SetTexto(Texto(m.ServicoItemListaServico));
    servico.Filho(L("CodigoCnae")).SetTexto(Texto(m.ServicoCodigoCnae));
    servico.Filho(L("CodigoTributacaoMunicipio")).SetTexto(Texto(m.ServicoCodigoTributacaoMunicipio));
    servico.Filho(L("Discriminacao")).SetTexto(Texto(m.ServicoDiscriminacao));
    servico.Filho(L("CodigoMunicipio")).SetTexto(Texto(m.ServicoCodigoMunicipio));
}

void RpsSubstituido(TnXmlNode rps, const TnMapperRps &m)
{
    if (Flag(m.TemRPSSubstituido) != L("1") || Texto(m.NumeroRPSSubstituido).isEmpty() ||
        Texto(m.SerieRPSSubstituido).isEmpty() || Texto(m.TipoRPSSubstituido).isEmpty())
        return;
    TnXmlNode s = rps.Filho(L("RpsSubstituido"));
    s.Filho(L("Numero")).SetTexto(Inteiro(m.NumeroRPSSubstituido));
    s.Filho(L("Serie")).SetTexto(Texto(m.SerieRPSSubstituido));
    s.Filho(L("Tipo")).SetTexto(Texto(m.TipoRPSSubstituido));
}

void Tomador(TnXmlNode pai, const TnMapperRps &m, const TnOpcoesTomador &opcoes)
{
    TnXmlNode tomador = pai.Filho(opcoes.Elemento);
    const bool cnpj = Inteiro(m.TomadorInscrFederalTipo) == L("2");
    TnXmlNode id = tomador.Filho(L("IdentificacaoTomador"));
    id.Filho(L("CpfCnpj")).Filho(cnpj ? L("Cnpj") : L("Cpf")).SetTexto(Texto(m.TomadorInscrFederal));
    if (opcoes.InscricaoMunicipal)
        id.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.TomadorInscricaoMunicipal));
    tomador.Filho(L("RazaoSocial")).SetTexto(Texto(m.TomadorRazaoSocial));
    TnXmlNode endereco = tomador.Filho(L("Endereco"));
    endereco.Filho(L("Endereco")).SetTexto(Texto(m.TomadorEndereco));
    endereco.Filho(L("Numero")).SetTexto(Texto(m.TomadorEnderecoNumero));
    endereco.Filho(L("Complemento")).SetTexto(Texto(m.TomadorEnderecoComplemento));
    endereco.Filho(L("Bairro")).SetTexto(Texto(m.TomadorEnderecoBairro));
    endereco.Filho(L("CodigoMunicipio")).SetTexto(Texto(m.TomadorEnderecoCodigoMunicipio));
    endereco.Filho(L("Uf")).SetTexto(Texto(m.TomadorEnderecoUf));
    if (opcoes.CodigoPais)
        endereco.Filho(L("CodigoPais")).SetTexto(Texto(m.TomadorEnderecoPais));
    endereco.Filho(L("Cep")).SetTexto(Texto(m.TomadorEnderecoCep));
    TnXmlNode contato = tomador.Filho(L("Contato"));
    const QString telefone = Texto(m.TomadorContatoTelefone);
    contato.Filho(L("Telefone")).SetTexto(telefone.isEmpty() ? opcoes.TelefoneVazio : telefone);
    contato.Filho(L("Email")).SetTexto(Texto(m.TomadorEmail));
}

QString TextoSemVazios(TnXMLDocument &doc)
{
    TnXmlUtils::LimparXmlNodeVazio(doc.Raiz());
    QString t = QString::fromUtf8(doc.Salvar());
    const qsizetype i = t.indexOf(L("=\"UTF-16"));
    if (i >= 0)
        t.replace(i, 8, L("=\"UTF-8"));
    return t;
}
} // namespace NValorAbrasf

using namespace NValorAbrasf;

std::unique_ptr<TnXMLDocument> TnGeradorXmlDocPadraoAbrasf::GerarLote(TnGeradorLoteRequest req) const
{
    auto doc = std::make_unique<TnXMLDocument>();
    TnXmlNode raiz = doc->CriarRaiz(L("EnviarLoteRpsEnvio"));
    TnXmlNode lote = raiz.Filho(L("LoteRps"));
    lote.SetAtributo(L("Id"), L("lote1"));
    TnClientDataSet &ds = *req.CdsRps;
    const TnMapperRps &m = *req.MapperRps;
    ds.First();
    const bool vazio = ds.Eof();
    lote.Filho(L("NumeroLote")).SetTexto(vazio ? QString() : Texto(m.NumeroLote));
    lote.Filho(L("Cnpj")).SetTexto(vazio ? QString() : Texto(m.PrestadorCnpj));
    lote.Filho(L("InscricaoMunicipal")).SetTexto(vazio ? QString() : Texto(m.PrestadorInscricaoMunicipal));
    lote.Filho(L("QuantidadeRps")).SetTexto(QString::number(ds.RecordCount()));
    int posicao = 0;
    while (!ds.Eof()) {
        TnXmlNode inf = lote.Filho(L("ListaRps")).AdicionarFilho(L("Rps")).AdicionarFilho(L("InfRps"));
        inf.SetAtributo(L("Id"), L("InfRps%1").arg(++posicao));
        IdentificacaoRps(inf, m);
        inf.Filho(L("DataEmissao")).SetTexto(DataHora(m.DataEmissao));
        inf.Filho(L("NaturezaOperacao")).SetTexto(Texto(m.NaturezaOperacao));
        inf.Filho(L("RegimeEspecialTributacao")).SetTexto(Texto(m.RegimeEspecialTributacao));
        inf.Filho(L("OptanteSimplesNacional")).SetTexto(Flag(m.OptanteSimplesNacional));
        inf.Filho(L("IncentivadorCultural")).SetTexto(Flag(m.IncentivadorCultural));
        inf.Filho(L("Status")).SetTexto(Flag(m.Status));

        TnXmlNode servico = inf.Filho(L("Servico"));
        TnXmlNode valores = servico.Filho(L("Valores"));
        ValoresRetidos(valores, m);
        valores.Filho(L("IssRetido")).SetTexto(Flag(m.ServicoIssRetido));
        valores.Filho(L("ValorIss")).SetTexto(Valor(m.ServicoValorIss));
        valores.Filho(L("ValorIssRetido")).SetTexto(Valor(m.ServicoValorIssRetido));
        valores.Filho(L("BaseCalculo")).SetTexto(Valor(m.ServicoBaseCalculo));
        valores.Filho(L("Aliquota")).SetTexto(Aliquota(m.ServicoAliquota));
        valores.Filho(L("ValorLiquidoNfse")).SetTexto(Valor(m.ServicoValorLiquidoNfse));
        DescricaoServico(servico, m);

        TnXmlNode prestador = inf.Filho(L("Prestador"));
        prestador.Filho(L("Cnpj")).SetTexto(Texto(m.PrestadorCnpj));
        prestador.Filho(L("InscricaoMunicipal")).SetTexto(Texto(m.PrestadorInscricaoMunicipal));

        Tomador(inf, m);
        ds.Next();
    }
    return doc;
}

const TnGeradorXmlDocPadraoAbrasf &GeradorXmlDocPadraoAbrasf()
{
    static const TnGeradorXmlDocPadraoAbrasf g;
    return g;
}
