// The lot of Caxias do Sul and its sending.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSRS0096.h"

#include "billing/nfse/cities_own/KalvoWsdlCaxiasSul.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace
{
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

// Accents removed, cut to `tamanho`.
QString Limpo(const QString &texto, int tamanho)
{
    return Nutil::LimparAcentuacao(texto).left(tamanho);
}

void Texto(TnXmlNode pai, const char *nome, const QString &valor)
{
    pai.AdicionarFilho(L(nome)).SetTexto(valor);
}

QString Campo(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds && !ds->IsEmpty() ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}
} // namespace

QString TKalvoDPGerarArqRPSRS0096::Complem(const char *coluna) const
{
    return Campo(curSERVICONOTACOMPLEM(), coluna);
}

QString TKalvoDPGerarArqRPSRS0096::ChaveAcesso(const QString &codigoEstado, const QString &cnpj, const QString &serie,
                                               const QString &numero, const QString &codigo)
{
    return codigoEstado + cnpj + L("98") + Nutil::PreencherDireita(serie, 3, u'0') +
           Nutil::PreencherEsquerda(numero, 9, u'0') + codigo;
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSRS0096::CriarWsdlServicoEnviar()
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnWsdlServicoParams p;
    p.Url = cfg->ExtrairURLDaCfgNfse(L("URLEnvio"), true);
    p.Descricao = L("Envio_Lote_") + QString::number(FParLote);
    p.PastaLog = FParPath;
    p.MostrarExceptionPadrao = false;
    p.Certificado = FCertificado;
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    return std::make_unique<TWsdlServicoEnviarCaxiasSulRS>(p);
}

void TKalvoDPGerarArqRPSRS0096::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNaoLimparNoVazio = true;
    FChaves.clear();
}

QString TKalvoDPGerarArqRPSRS0096::PegarInscrMunicEscrit()
{
    const QString im = TKalvoDPGerarArqRPSAbrasfWS::PegarInscrMunicEscrit();
    return im.isEmpty() ? im : TnUtilNFSE::RemoverZerosEsquerda(im);
}

void TKalvoDPGerarArqRPSRS0096::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("envioLote"));
    raiz.SetAtributo(L("versao"), L("1.0"));
    FNodeLoteRps = raiz;
}

void TKalvoDPGerarArqRPSRS0096::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "CNPJ", PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "dhTrans", QDateTime::currentDateTime().toString(L("yyyy-MM-dd HH:mm:ss")));
}

QString TKalvoDPGerarArqRPSRS0096::PegarDataEmissao()
{
    TnField *f = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    return f && !f->IsNull() ? f->AsDateTime().toString(L("yyyy-MM-dd")) : QString();
}

void TKalvoDPGerarArqRPSRS0096::GerarRPS()
{
    FLocalTributacao = PegarCodigoMunicRaisLocalTrib(true);
    TnXmlNode inf = FNodeLoteRps.AdicionarFilho(L("NFS-e")).AdicionarFilho(L("infNFSe"));
    inf.SetAtributo(L("versao"), L("1.1"));
    FNodeInfRps = inf;
    GerarId(inf);
    GerarPrest(inf);
    GerarTomS(inf);
    GerarItens(inf);
    Texto(inf, "infAdicLT", FLocalTributacao);
    Texto(inf, "infAdicES", L("N"));
    Texto(inf, "infAdic", InfAdic());
}

void TKalvoDPGerarArqRPSRS0096::GerarId(TnXmlNode inf)
{
    TnXmlNode id = inf.AdicionarFilho(L("Id"));
    // An unpredictable code: the key is what the city identifies the NFS-e by.
    const QString codigo = QString::number(QRandomGenerator::system()->bounded(999999999)).rightJustified(9, u'0');
    const QString numero = Nota("NUMERONS").trimmed();
    Texto(id, "cNFS-e", codigo);
    Texto(id, "mod", L("98"));
    Texto(id, "serie", FParSerieNF);
    Texto(id, "nNFS-e", numero);
    Texto(id, "dEmi", PegarDataEmissao());
    Texto(id, "hEmi", QDateTime::currentDateTime().toString(L("HH:mm")));
    Texto(id, "tpNF", L("1"));
    const QString chave =
        ChaveAcesso(Nota("CODIGOIBGEESTADO").trimmed(), PegarInscrFederalEscrit(), FParSerieNF, numero, codigo);
    Texto(id, "refNF", chave);
    FChaves << TnChave{FParSerieNF, numero.toInt(), chave};
    Texto(id, "tpImp", L("1"));
    Texto(id, "tpEmis", L("N"));
    Texto(id, "canhoto", L("1"));
    Texto(id, "ambienteEmi", EhAmbienteHomologacao() ? L("2") : L("1"));
    Texto(id, "formaEmi", L("2"));
    Texto(id, "empreitadaGlobal", L("2"));
}

void TKalvoDPGerarArqRPSRS0096::GerarPrest(TnXmlNode inf)
{
    TnXmlNode p = inf.AdicionarFilho(L("prest"));
    Texto(p, "CNPJ", PegarInscrFederalEscrit());
    Texto(p, "xNome", Limpo(PegarRazaoSocialEscrit(), 150));
    Texto(p, "IM", PegarInscrMunicEscrit());
    Texto(p, "xEmail", Limpo(PegarEmailPrestadorUnico(), 50));
    TnXmlNode e = p.AdicionarFilho(L("end"));
    Texto(e, "xLgr", Limpo(Nota("DESCRTIPOLOGRAD") + L(" ") + Nota("ENDERECOESTAB"), 100));
    Texto(e, "nro", Nota("NUMENDERESTAB"));
    Texto(e, "xCpl", Limpo(Nota("COMPLENDERESTAB"), 100));
    Texto(e, "xBairro", Limpo(Nota("BAIRROENDERESTAB"), 100));
    Texto(e, "cMun", Nota("CODIGORAISESCRIT"));
    Texto(e, "xMun", L("Caxias do Sul"));
    Texto(e, "UF", L("RS"));
    Texto(e, "CEP", PegarCEPPrestador());
    Texto(e, "cPais", L("01058"));
    Texto(e, "xPais", L("Brasil"));
    Texto(p, "fone", Nutil::LimparStrToInteger(Nota("DDDFONEESTAB") + Nota("NUMEROFONEESTAB")).left(14));
    const QString regime = Complem("REGIMEESPECIALTRIBUTACAO").trimmed();
    if (regime.isEmpty())
        RelatarProblemaGeracaoRPS(L("Regime Tributação não informado. Verifique o complemento do RPS"), true);
    Texto(p, "regimeTrib", regime);
}

void TKalvoDPGerarArqRPSRS0096::GerarTomS(TnXmlNode inf)
{
    TnXmlNode t = inf.AdicionarFilho(L("TomS"));
    const QString doc = PegarInscrFederalTomador();
    Texto(t, Nota("TIPOINSCR").trimmed() == L("2") ? "CNPJ" : "CPF", doc);
    Texto(t, "xNome", Limpo(PegarRazaoSocialTomador(), 100));
    TnXmlNode e = t.AdicionarFilho(L("ender"));
    Texto(e, "xLgr", Limpo(PegarEnderTomador(100), 100));
    Texto(e, "nro", Nota("NUMENDERCLIENTE"));
    Texto(e, "xCpl", Limpo(Nota("COMPLENDERCLIENTE"), 100));
    Texto(e, "xBairro", Limpo(Nota("BAIRROENDERCLIENTE"), 100));
    Texto(e, "cMun", Nota("CODIGOMUNICRAIS"));
    Texto(e, "xMun", Limpo(Nota("NOMEMUNIC"), 60));
    Texto(e, "UF", Nota("SIGLAESTADO"));
    Texto(e, "CEP", Nutil::LimparStrToAlphaNumeric(Nota("CEPENDERCLIENTE"), L("0")));
    Texto(e, "cPais", Nota("CODIGOPAIS"));
    const QString pais = Nota("NOMEPAISCLIENTE").trimmed();
    Texto(e, "xPais", pais.isEmpty() ? L("Brasil") : pais);
    Texto(t, "xEmail", PegarEmailTomadorUnico());
}

void TKalvoDPGerarArqRPSRS0096::GerarItens(TnXmlNode inf)
{
    const QString cServ = PegarCodigoTributacaoMunicipio(true);
    const QString cLCServ = PegarCodigoMunicipalNumeric();
    FTotalServicos = FTotalDescontos = FTotalBaseCalculo = FTotalISS = FTotalInss = FTotalIR = FTotalCofins =
        FTotalCsll = FTotalPis = Decimal();
    const QString verif = Complem("ESTADOTRIBBRASIL").trimmed() == L("0") ? L("2") : L("1");
    int n = 0;
    for (const TnItemDiscriminacao &i : GerarItensDiscriminacao()) {
        TnXmlNode det = inf.AdicionarFilho(L("det"));
        Texto(det, "nItem", QString::number(++n));
        TnXmlNode s = det.AdicionarFilho(L("serv"));
        const Decimal vServ = (i.ValorUnitarioDescontado * i.Quantidade).Round(2);
        Texto(s, "cServ", cServ);
        Texto(s, "cLCServ", cLCServ);
        Texto(s, "xServ", Limpo(i.Descricao, 256));
        Texto(s, "localTributacao", FLocalTributacao);
        Texto(s, "localVerifResServ", verif);
        Texto(s, "uTrib", L("UN"));
        Texto(s, "qTrib", i.Quantidade.ToString());
        Texto(s, "vUnit", Dois(i.ValorUnitario));
        Texto(s, "vServ", Dois(vServ));
        Texto(s, "vDesc", Dois(i.DescontoIncondicionado));
        const std::pair<const char *, const Decimal *> grupos[][3] = {
            {{"vBCISS", &i.BaseIss}, {"pISS", &i.AliqIss}, {"vISS", &i.ValorIss}},
            {{"vBCINSS", &i.BaseInss}, {"pRetINSS", &i.AliqInss}, {"vRetINSS", &i.ValorInss}},
        };
        for (const auto &g : grupos)
            for (const auto &[nome, valor] : g)
                Texto(s, nome, Dois(*valor));
        Texto(s, "vRed", L("0.00"));
        const std::pair<const char *, const Decimal *> retencoes[][3] = {
            {{"vBCRetIR", &i.BaseIr}, {"pRetIR", &i.AliqIr}, {"vRetIR", &i.ValorIr}},
            {{"vBCCOFINS", &i.BaseCofins}, {"pRetCOFINS", &i.AliqCofins}, {"vRetCOFINS", &i.ValorCofins}},
            {{"vBCCSLL", &i.BaseCsll}, {"pRetCSLL", &i.AliqCsll}, {"vRetCSLL", &i.ValorCsll}},
            {{"vBCPISPASEP", &i.BasePis}, {"pRetPISPASEP", &i.AliqPis}, {"vRetPISPASEP", &i.ValorPis}},
        };
        for (const auto &g : retencoes)
            for (const auto &[nome, valor] : g)
                Texto(s, nome, Dois(*valor));
        if (i.ValorIssRetido > Decimal()) {
            TnXmlNode st = det.AdicionarFilho(L("ISSST"));
            Texto(st, "vBCST", Dois(i.BaseIssRetido));
            Texto(st, "pISSST", Dois(i.AliqIssRetido));
            Texto(st, "vISSST", Dois(i.ValorIssRetido));
        }
        FTotalServicos += vServ;
        FTotalDescontos += i.DescontoIncondicionado;
        FTotalBaseCalculo += i.BaseIss;
        FTotalISS += i.ValorIss;
        FTotalInss += i.ValorInss;
        FTotalIR += i.ValorIr;
        FTotalCofins += i.ValorCofins;
        FTotalCsll += i.ValorCsll;
        FTotalPis += i.ValorPis;
    }
    TnXmlNode t = inf.AdicionarFilho(L("total"));
    Texto(t, "vServ", Dois(FTotalServicos));
    Texto(t, "vRedBCCivil", L("0.00"));
    Texto(t, "vDesc", Dois(FTotalDescontos));
    Texto(t, "vtNF", Dois(FTotalServicos));
    Texto(t, "vtLiq", Dois(FTotalServicos - (FTotalPis + FTotalCofins + FTotalCsll + FTotalInss + FTotalIR)));
    TnXmlNode ret = t.AdicionarFilho(L("Ret"));
    Texto(ret, "vRetIR", Dois(FTotalIR));
    Texto(ret, "vRetPISPASEP", Dois(FTotalPis));
    Texto(ret, "vRetCOFINS", Dois(FTotalCofins));
    Texto(ret, "vRetCSLL", Dois(FTotalCsll));
    Texto(ret, "vRetINSS", Dois(FTotalInss));
    TnXmlNode iss = t.AdicionarFilho(L("ISS"));
    Texto(iss, "vBCISS", Dois(FTotalBaseCalculo));
    Texto(iss, "vISS", Dois(FTotalISS));
}

QString TKalvoDPGerarArqRPSRS0096::InfAdic()
{
    const QString crlf = L("\r\n");
    QString venc;
    if (Campo(curSERVICONOTAITEM(), "VISTAPRAZO").toInt() == 2) {
        const QDate d = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
        if (d.isValid())
            venc = L("Vencimento: ") + d.toString(L("dd/MM/yyyy")) + crlf;
    }
    QString t = nRegrasRps::IntercalarStringsComSeparador({venc, Nota("OBSERVNOTA"), FParObservacao}, crlf);
    t.replace(crlf, L("\\s\\n"));
    return Nutil::LimparString(t.left(256));
}

void TKalvoDPGerarArqRPSRS0096::AntesDeGravarLote()
{
    TKalvoDPGerarArqRPSAbrasfWS::AntesDeGravarLote();
    // The keys go with the lot that carries them, all or none, and never over an issued NFS-e.
    TnTransacao t(nDMConexao());
    for (const TnChave &c : FChaves)
        Nutildb::ExecutarSQLDireto(L("update SERVICONOTACOMPLEM set NFSECODIGOVERIF = ? where CODIGOESCRIT = ? and "
                                     "SERIENS = ? and NUMERONS = ? and NFSENUMERO is null"),
                                   {c.Chave, FParCodigoEscrit, c.Serie, c.Numero});
    t.Commit();
}

QString TKalvoDPGerarArqRPSRS0096::ChamarAssinar(const QString &xml, const QString &certificado)
{
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    a.Opcoes.Elemento = L("envioLote");
    a.Opcoes.Posicao = L("envioLote");
    a.Opcoes.Transformacoes = L("TransformEnvelopedSignature");
    TnUtilNFSE::AssinarTagXML(a);
    return nXml::RemoverDeclaracao(a.Xml);
}

QString TKalvoDPGerarArqRPSRS0096::AdicionarCabecalho(const QString &xml)
{
    return nCaxiasSul::Operacao(L("enviarLoteNotas"), xml);
}

void TKalvoDPGerarArqRPSRS0096::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    r.Mensagens.clear();
    r.NumeroLote = QString::number(FParLote);
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode sit = nXml::PegarNodePorNome(doc->Raiz(), L("sit"));
    if (!sit.IsNull() && sit.Texto().trimmed() == L("100")) {
        r.Sucesso = true;
        r.Protocolo = nXml::ValueTagOrEmpty(doc->Raiz(), L("cLote")).trimmed();
        r.DataRecebimento = nXml::DateTimeXMLToDateTime(nXml::ValueTagOrEmpty(doc->Raiz(), L("dhRecbto")));
        return;
    }
    r.Sucesso = false;
    const TnXmlNode mot = nXml::PegarNodePorNome(doc->Raiz(), L("mot"));
    QStringList partes;
    if (!mot.IsNull() && mot.TemFilhos()) {
        for (const TnXmlNode &c : mot.Filhos())
            if (!c.Texto().trimmed().isEmpty())
                partes << c.Texto().trimmed();
    } else if (!mot.IsNull() && !mot.Texto().trimmed().isEmpty()) {
        partes << mot.Texto().trimmed();
    }
    if (partes.isEmpty())
        partes << (sit.IsNull() ? L("A resposta da prefeitura não traz a situação do lote (sit).")
                                : L("A prefeitura recusou o lote com a situação %1, sem informar o motivo.")
                                      .arg(sit.Texto().trimmed()));
    r.Mensagens << partes.join(L(" - "));
}

void TKalvoDPGerarArqRPSRS0096::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRS0096"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRS0096);
