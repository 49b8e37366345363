// The lot generator of system 49.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSRS0148.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlErechimRS.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"

using namespace nAbrasf2;

void TKalvoDPGerarArqRPSRS0148::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSRS0148"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSRS0148::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoEnviarRS0148>(p);
}

void TKalvoDPGerarArqRPSRS0148::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FPodeIncrementarLote = false; // only a lot the city issued NFS-e for uses its number
    FNomeElementoId = L("Id");
}

void TKalvoDPGerarArqRPSRS0148::GerarLote()
{
    bool ok = false;
    const int id = Param(L("pIdUnicoNfse")).GetAsString().trimmed().toInt(&ok);
    FIdRpsUnico = ok ? id : 1;
    TKalvoDPGerarArqRPSAbrasfWS::GerarLote();
}

void TKalvoDPGerarArqRPSRS0148::CriarTagRaiz()
{
    TnXmlNode raiz =
        FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("SincronoEnvio"), KalvoCancelamentoNfse::NsAbrasf2());
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
}

void TKalvoDPGerarArqRPSRS0148::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    CpfCnpj(FNodeLoteRps, Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2, PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", PegarInscrMunicEscrit());
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(L("0"));
}

void TKalvoDPGerarArqRPSRS0148::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, QString::number(FIdRpsUnico));
    RpsDeclaracao(*this, FNodeInfRps, DataEmissao(*this), Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Competencia", DataEmissao(*this));
}

void TKalvoDPGerarArqRPSRS0148::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    Texto(v, "ValorIss", PegarValorIssStr());
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(servico, "IssRetido", NotaValor("VALORISSRETIDO") > Decimal() ? L("1") : L("2"));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoTributacaoMunicipio", Campo(curSERVICONOTACOMPLEM(), "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    Texto(servico, "ExigibilidadeISS", Campo(curSERVICONOTACOMPLEM(), "NATUREZAOPERACAO"));
    Texto(servico, "MunicipioIncidencia", municipio);
}

void TKalvoDPGerarArqRPSRS0148::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void TKalvoDPGerarArqRPSRS0148::CriarTagsTomador()
{
    const QString cliente = Nota("CODIGOCLIENTE").trimmed();
    TnXmlNode t = FNodeInfRps.Filho(L("Tomador"));
    TnXmlNode ident = t.Filho(L("IdentificacaoTomador"));
    CpfCnpj(ident, Nota("TIPOINSCR").trimmed().toInt() == 2, PegarInscrFederalTomador());
    Texto(ident, "InscricaoMunicipal", L("000000"));
    if (Nulo(curCFGESCRITORIO(), "TOMADOR_RAZAO"))
        RelatarProblemaGeracaoRPS(L("Cliente ") + cliente + L(" não possui RAZAO SOCIAL."), true);
    Texto(t, "RazaoSocial", PegarRazaoSocialTomador());
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", PegarEnderTomador(125).trimmed().left(125));
    if (Nulo(curCFGESCRITORIO(), "NUMENDERCLIENTE"))
        RelatarProblemaGeracaoRPS(L("Cliente ") + cliente + L(" não possui NUMERO de Endereço: "), true);
    Texto(e, "Numero", nRegrasRps::ForcarTag(Nota("NUMENDERCLIENTE").trimmed()));
    Texto(e, "Complemento", Nota("COMPLENDERCLIENTE").trimmed().left(60));
    Texto(e, "Bairro", PegarBairroTomador(60));
    Texto(e, "CodigoMunicipio", Nota("CODIGOMUNICRAIS").trimmed());
    Texto(e, "Uf", Nota("SIGLAESTADO").trimmed());
    Texto(e, "CodigoPais", Nota("CODIGOPAIS").trimmed());
    Texto(e, "Cep", PegarCEPTomador());
    TnXmlNode c = t.Filho(L("Contato"));
    Texto(c, "Telefone", PegarTelefoneCliente());
    Texto(c, "Email", PegarEmailTomador());
}

void TKalvoDPGerarArqRPSRS0148::CriarTagsFimRps()
{
    Texto(FNodeInfRps.Filho(L("ConstrucaoCivil")), "Art", CampoComplemento(*this, "ARTCONTRUCAOCIVIL"));
    TnClientDataSet *co = curSERVICONOTACOMPLEM();
    RegimeSimplesIncentivo(FNodeInfRps, co, Campo(co, "REGIMEESPECIALTRIBUTACAO"));
}

void TKalvoDPGerarArqRPSRS0148::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsFimRps();
    ++FIdRpsUnico;
}

// The rate in percent as "00.00" (5 is 05.00, 2.5 is 02.50).
QString TKalvoDPGerarArqRPSRS0148::PegarAliquotaStr()
{
    return Dois(PegarAliquota()).rightJustified(5, u'0');
}

// The lot goes out with its version after its identifier (the file keeps only the identifier).
QString TKalvoDPGerarArqRPSRS0148::PegarConteudoArqXMLLote()
{
    QString t = nXml::RemoverDeclaracao(TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote());
    const QString id = L("Id=\"lote1\"");
    const qsizetype p = t.indexOf(id, 0, Qt::CaseInsensitive);
    if (p >= 0)
        t.insert(p + id.size(), L(" versao=\"2.01\""));
    return t;
}

QString TKalvoDPGerarArqRPSRS0148::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarLoteRpsAbrasf(xml, certificado, true);
}

QString TKalvoDPGerarArqRPSRS0148::AdicionarCabecalho(const QString &xml)
{
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
}

void TKalvoDPGerarArqRPSRS0148::GerarNFSe()
{
    QString x = PegarConteudoArqXMLLote();
    x = ChamarAssinar(x, FCertificado);
    x = AdicionarCabecalho(x);
    std::unique_ptr<TWsdlServico> cliente = CriarWsdlServicoEnviar();
    const QString resposta = cliente->ChamarAndLog(x);
    if (!LerRetornoEnvioSincrono(resposta, cliente->PegarNomeArqLogResponse()))
        return;
    Param(L("pIdUnicoNfse")).SetAsInteger(FIdRpsUnico);
    // Issued: the number is used (there is no protocol to wait for).
    LiberarReservaLote(FParLote);
    FNumeroLote = QString::number(FParLote);
    IncrementarNumeroLote();
}

bool TKalvoDPGerarArqRPSRS0148::LerRetornoEnvioSincrono(const QString &resposta, const QString &arquivoResposta)
{
    TRetornoWS r;
    r.NomeArquivoResposta = arquivoResposta;
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode inicio = nXml::PegarNodePorNome(doc->Raiz(), L("EnviarLoteRpsSincronoResposta"));
    if (inicio.IsNull()) {
        r.Mensagens << L("A resposta da prefeitura não traz o elemento EnviarLoteRpsSincronoResposta.");
        RelatarRecusaLote(r, QString(), FParLote);
        return false;
    }
    const TnXmlNode lista = inicio.PrimeiroFilho(L("ListaMensagemRetorno"));
    if (!lista.IsNull() && lista.TemFilhos()) {
        for (const TnXmlNode &m : lista.Filhos())
            if (m.TemFilhos()) {
                QStringList partes;
                for (const TnXmlNode &p : m.Filhos())
                    partes << p.Texto().trimmed();
                r.Mensagens << partes.join(L(" - "));
            }
        RelatarRecusaLote(r, QString(), FParLote);
        return false;
    }
    const TnXmlNode nfses = inicio.PrimeiroFilho(L("ListaNfse"));
    for (const TnXmlNode &comp : nfses.IsNull() ? QList<TnXmlNode>() : nfses.Filhos()) {
        const TnXmlNode inf = nXml::PegarNodePorNome(comp, L("InfNfse"));
        if (inf.IsNull())
            continue;
        const TnXmlNode rps = nXml::PegarNodePorNome(inf, L("IdentificacaoRps"));
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.SerieRps = FParSerieNF;
        n.NumeroRps = nXml::ValueTagOrEmpty(rps, L("Numero")).trimmed();
        n.Status = L("1");
        n.NumeroNfse = nXml::ValueTagOrEmpty(inf, L("Numero")).trimmed();
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
        const QString emissao = nXml::ValueTagOrEmpty(inf, L("DataEmissao")).trimmed();
        n.DataEmissao = emissao.isEmpty()
                            ? QString()
                            : TnUtilNFSE::DateTimeToDateTimeXML(TnUtilNFSE::DateTimeXMLToDateTime(emissao));
        r.Nfse << n;
    }
    // An answer without messages and without NFS-e issued nothing: the lot is not taken as sent.
    if (r.Nfse.isEmpty()) {
        RelatarRecusaLote(r, L("A resposta da prefeitura não traz as NFS-e geradas pelo lote."), FParLote);
        return false;
    }
    const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(r.Nfse);
    QStringList linhas;
    for (const TNFSeGerada &n : a.Gravadas)
        linhas << L("NFSe Nº %1 (%2 %3)").arg(n.NumeroNfse, n.SerieRps, n.NumeroRps);
    MostrarMensagemNaTree(L("O lote RPS nº %1 foi recebido com sucesso pelo site da prefeitura. ").arg(FParLote),
                          tmSucesso, linhas);
    RelatarNfseSemComplemento(*this, a);
    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + arquivoResposta);
    return true;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSRS0148);
