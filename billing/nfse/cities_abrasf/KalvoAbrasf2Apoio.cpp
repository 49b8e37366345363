// Shared pieces of the ABRASF 2.0x layouts.
#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/UtilNFSE.h"

namespace nAbrasf2
{
QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

bool Nulo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return !f || f->IsNull();
}

void Texto(TnXmlNode pai, const char *nome, const QString &valor)
{
    pai.Filho(L(nome)).SetTexto(valor);
}

QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

QString CampoComplemento(TKalvoGerarArqRPS &g, const char *coluna)
{
    TnClientDataSet *co = g.curSERVICONOTACOMPLEM();
    if (co && co->FindField(L(coluna)))
        return Campo(co, coluna);
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        L("SERVICONOTACOMPLEM"), L(coluna), L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        {g.FParCodigoEscrit, Campo(g.curCFGESCRITORIO(), "SERIENS"), Campo(g.curCFGESCRITORIO(), "NUMERONS").toInt()});
    return v.isNull() ? QString() : v.toString().trimmed();
}

void CpfCnpj(TnXmlNode pai, bool cnpj, const QString &documento)
{
    Texto(pai.Filho(L("CpfCnpj")), cnpj ? "Cnpj" : "Cpf", documento);
}

QString DataEmissao(TKalvoGerarArqRPS &g)
{
    TnField *f = g.curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    return f && !f->IsNull() ? f->AsDate().toString(L("yyyy-MM-dd")) : QString();
}

TnXmlNode RpsDeclaracao(TKalvoGerarArqRPS &g, TnXmlNode declaracao, const QString &dataEmissao, const QString &status)
{
    TnXmlNode r = declaracao.Filho(L("Rps"));
    TnXmlNode id = r.Filho(L("IdentificacaoRps"));
    Texto(id, "Numero", Campo(g.curCFGESCRITORIO(), "NUMERONS"));
    Texto(id, "Serie", g.FParSerieNF);
    Texto(id, "Tipo", L("1"));
    Texto(r, "DataEmissao", dataEmissao);
    Texto(r, "Status", status);
    return r;
}

Decimal RetencoesFederais(TKalvoGerarArqRPS &g, TnXmlNode valores)
{
    Decimal soma;
    for (auto [tag, coluna] : {std::pair{"ValorPis", "VALORPIS"},
                               {"ValorCofins", "VALORCOFINS"},
                               {"ValorInss", "VALORINSS"},
                               {"ValorIr", "VALORIRRF"},
                               {"ValorCsll", "VALORCSLL"}}) {
        TnField *f = g.curCFGESCRITORIO()->FindField(L(coluna));
        const Decimal v = f && !f->IsNull() ? f->AsDecimal() : Decimal();
        Texto(valores, tag, Dois(v));
        soma += v;
    }
    return soma;
}

void RegimeEOpcoes(TKalvoGerarArqRPS &g, TnXmlNode declaracao)
{
    TnClientDataSet *co = g.curSERVICONOTACOMPLEM();
    const QString regime = Campo(co, "REGIMEESPECIALTRIBUTACAO");
    Texto(declaracao, "RegimeEspecialTributacao", regime == L("0") ? QString() : regime);
    Texto(declaracao, "OptanteSimplesNacional", Campo(co, "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
    Texto(declaracao, "IncentivoFiscal", Campo(co, "INCENTIVADORCULTURAL") == L("1") ? L("1") : L("2"));
}

bool LerMensagensAbrasf(const TnXmlNode &lista, QStringList &mensagens)
{
    if (lista.IsNull() || !lista.TemFilhos())
        return false;
    for (const TnXmlNode &m : lista.Filhos())
        if (m.TemFilhos())
            mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
    return true;
}

void RegimeSimplesIncentivo(TnXmlNode declaracao, TnClientDataSet *complemento, const QString &regime)
{
    Texto(declaracao, "RegimeEspecialTributacao", regime == QLatin1String("0") ? QString() : regime);
    Texto(declaracao, "OptanteSimplesNacional",
          Campo(complemento, "OPTANTESIMPLESNACIONAL") == QLatin1String("1") ? L("1") : L("2"));
    Texto(declaracao, "IncentivoFiscal",
          Campo(complemento, "INCENTIVADORCULTURAL") == QLatin1String("1") ? L("1") : L("2"));
}

QString AssinarDeclaracoesELote(const QString &xml, const QString &certificado)
{
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    a.Opcoes.Transformacoes = L("TransformEnvelopedSignature;TransformC14N");
    TnUtilNFSE::AssinarTagsXML(a, {L("InfDeclaracaoPrestacaoServico"), L("LoteRps")});
    return nXml::RemoverDeclaracao(a.Xml);
}
} // namespace nAbrasf2
