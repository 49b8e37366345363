// The generator and the lot consultation of systems 38 and 80.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSSimplISS.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlSimplISS.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

using namespace nAbrasf2;

namespace
{
// A decimal in its shortest text: 5, 2.5, 1.25.
QString Curto(const Decimal &d)
{
    QString t = d.ToString();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

TnWsdlServicoParams SemCertificado(TnWsdlServicoParams p)
{
    p.Certificado.clear();
    p.MostrarExceptionPadrao = false;
    return p;
}
} // namespace

void TKalvoDPGerarArqRPSSimplISS::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSSimplISS"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSSimplISS::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoSimplISSEnviar>(SemCertificado(ParametrosEnvioCidade(*this)), FLogin, FSenha);
}

void TKalvoDPGerarArqRPSSimplISS::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FPodeIncrementarLote = false; // only an accepted lot advances the number
}

void TKalvoDPGerarArqRPSSimplISS::CriarTagRaiz()
{
    // The lot element in the provider's NFS-e schema, under the service's root.
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), nSimplISS::NamespaceServico());
    FNodeLoteRps = raiz.AdicionarFilhoNs(L("Lote") + FPref, nSimplISS::NamespaceNfse());
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
}

void TKalvoDPGerarArqRPSSimplISS::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    const Decimal total = CalcularValorTotalNota();
    Texto(v, "ValorServicos", Dois(total));
    Texto(v, "ValorDeducoes", L("0"));
    Decimal liquido = total - RetencoesFederais(*this, v);
    const bool retido = ItemTemIssRetido();
    Texto(v, "IssRetido", retido ? L("1") : L("2"));
    // The ISS of the base and rate this lot states, withheld or not, as the municipality checks it.
    Texto(v, "ValorIss", Dois(Nutil::RoundValor(Nutil::Dividir(total * PegarAliquota(), Decimal(100), 6), 2)));
    if (retido) {
        Texto(v, "ValorIssRetido", Dois(NotaValor("VALORISSRETIDO")));
        liquido -= NotaValor("VALORISSRETIDO");
    }
    Texto(v, "OutrasRetencoes", L("0.00"));
    Texto(v, "BaseCalculo", Dois(total));
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(v, "ValorLiquidoNfse", Dois(liquido));
    Texto(v, "DescontoIncondicionado", L("0.00"));
    Texto(v, "DescontoCondicionado", L("0.00"));
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoCnae", Campo(co, "CODIGOCNAESERVICO"));
    Texto(servico, "CodigoTributacaoMunicipio", Campo(co, "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    Texto(servico, "CodigoMunicipio", QString::number(PegarCodigoMunicipioPrestacaoServico()));
    TnClientDataSet *itens = curSERVICONOTAITEM();
    for (itens->First(); !itens->Eof(); itens->Next()) {
        TnXmlNode item = servico.AdicionarFilho(L("ItensServico"));
        Texto(item, "Descricao", Nutil::LimparString(Campo(itens, "DESCRSERVICOESCRIT")));
        // The quantity as it is: a fraction is not rounded to a whole unit.
        TnField *q = itens->FindField(L("QTDADESERVNOTAITEM"));
        Texto(item, "Quantidade", q && !q->IsNull() ? Curto(q->AsDecimal()) : L("1"));
        TnField *u = itens->FindField(L("VALORUNITSERVNOTAITEM"));
        Texto(item, "ValorUnitario", Dois(u && !u->IsNull() ? u->AsDecimal() : Decimal()));
    }
}

void TKalvoDPGerarArqRPSSimplISS::CriarTagsTomador()
{
    TKalvoDPGerarArqRPSAbrasfWS::CriarTagsTomador();
    Texto(FNodeInfRps.Filho(L("Tomador")).Filho(L("IdentificacaoTomador")), "InscricaoEstadual",
          Nutil::LimparStrToAlphaNumeric(Nota("INSCRESTADTOMADOR")));
}

QString TKalvoDPGerarArqRPSSimplISS::PegarAliquotaStr()
{
    return Curto(PegarAliquota());
}

void TKalvoDPGerarArqRPSSimplISS::GerarLote()
{
    const TnLoginSenhaNfse l = PegarLoginSenhaSistemaNfseEscrit(FParCodigoEscrit);
    FLogin = l.Login;
    FSenha = l.Senha;
    TKalvoDPGerarArqRPSAbrasfWS::GerarLote();
}

void TKalvoDPGerarArqRPSSimplISS::GerarNFSe()
{
    std::unique_ptr<TWsdlServico> cliente;
    const TRetornoWS r = EnviarLote(cliente);
    if (!r.Sucesso)
        FOcorreramErros = true;
    if (TratarRetornoEnvio(r)) {
        IncrementarNumeroLote();
        ChamarConsultaLote(QString());
    }
}

void TKalvoDPGerarArqRPSSimplISS::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    TEnviadorLoteRPSPR0094 leitor;
    leitor.FPathLog = FParPath;
    leitor.FLote = FParLote;
    leitor.MontarRetornoWS(resposta, L("RecepcionarLoteRpsResult"), r);
}

// ---- consultation -----------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSRSSimplISS::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSRSSimplISS"));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSRSSimplISS::PegarWsdlServicoConsultarLote()
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    FUrlConsulta = cfg->ExtrairURLDaCfgNfse(L("URLConsulta"), true);
    // The login and password authenticate the call: no certificate is asked.
    TnWsdlServicoParams p;
    p.Url = FUrlConsulta;
    p.Descricao = L("Consulta_Lote_%1").arg(FParNumeroLoteRPS);
    p.PastaLog = FParPastaDestino;
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    const TnLoginSenhaNfse l = PegarLoginSenhaSistemaNfseEscrit(FParCodigoEscrit);
    return std::make_unique<TWsdlServicoSimplISSConsultar>(SemCertificado(p), l.Login, l.Senha);
}

QString TKalvoDPConsultarLoteRPSRSSimplISS::MontarXMLConsultaLote()
{
    const TnLoginSenhaNfse l = PegarLoginSenhaSistemaNfseEscrit(FParCodigoEscrit);
    return nSimplISS::ConsultarLoteRpsEnvio(l.Login, FProtocolo, FInscrMunicEscrit);
}

TRetornoWS TKalvoDPConsultarLoteRPSRSSimplISS::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    TRetornoWS r;
    const QString problema = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
    const auto doc = TnXMLDocument::CarregarTexto(xmlRetorno);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode lista = nXml::PegarNodePorNome(doc->Raiz(), L("ListaMensagemRetorno"));
    if (LerMensagensAbrasf(lista, r.Mensagens)) {
        r.Titulo = problema;
        return r;
    }
    for (const TnXmlNode &inf : nXml::PegarNodesPorNome(doc->Raiz(), L("InfNfse"))) {
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.Status = L("1");
        n.NumeroNfse = inf.PrimeiroFilho(L("Numero")).Texto().trimmed();
        n.CodigoVerificacao = inf.PrimeiroFilho(L("CodigoVerificacao")).Texto().trimmed();
        n.DataEmissao = TransformarDate(inf.PrimeiroFilho(L("DataEmissao")).Texto());
        const TnXmlNode rps = inf.PrimeiroFilho(L("IdentificacaoRps"));
        n.NumeroRps = rps.PrimeiroFilho(L("Numero")).Texto().trimmed();
        n.SerieRps = rps.PrimeiroFilho(L("Serie")).Texto().trimmed();
        r.Nfse << n;
    }
    if (r.Nfse.isEmpty()) {
        // Neither messages nor NFS-e: the lot is not ready, nothing to store.
        r.Titulo = problema;
        r.Mensagens << L("A consulta não conseguiu obter no momento informações sobre problemas no processamento do "
                         "lote. Por favor tente mais tarde.");
        return r;
    }
    r.Sucesso = true;
    r.Titulo = L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ").arg(r.Nfse.size());
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSimplISS);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSRSSimplISS);
