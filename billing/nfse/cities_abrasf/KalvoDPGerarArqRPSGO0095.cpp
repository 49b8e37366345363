// The generator and the consultation of system 56.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSGO0095.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSDigifred.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlGoianiaGO.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

#include <QDateTime>

using namespace nAbrasf2;

namespace
{
QString Mensagem(const TnXmlNode &m)
{
    return nXml::ValueTagOrEmpty(m, L("Codigo")).trimmed() + L(" - ") +
           nXml::ValueTagOrEmpty(m, L("Mensagem")).trimmed() + L(" - ") +
           nXml::ValueTagOrEmpty(m, L("Correcao")).trimmed();
}

QString DataXml(const QString &texto)
{
    return texto.trimmed().isEmpty()
               ? QString()
               : TnUtilNFSE::DateTimeToDateTimeXML(TnUtilNFSE::DateTimeXMLToDateTime(texto.trimmed()));
}
} // namespace

void TKalvoDPGerarArqRPSGO0095::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSGO0095"));
}

void TKalvoDPGerarArqRPSGO0095::ValidarCarregarParametros()
{
    TKalvoDPGerarArqRPSAbrasfWSGenerico::ValidarCarregarParametros();
    // Each RPS is a run of its own: one that is not sent uses no lot number.
    FGerouNFSe = false;
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSGO0095::CriarWsdlServicoEnviar()
{
    return std::make_unique<TWsdlServicoEnviarGoianiaGO>(ParametrosEnvioCidade(*this));
}

void TKalvoDPGerarArqRPSGO0095::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWSGenerico::InicializarVariaveis();
    FNomeElementoId = L("Id");
    FEhSincrono = true;
}

void TKalvoDPGerarArqRPSGO0095::GravarLoteRPSProtocolo(const QString &protocolo, int numeroLote)
{
    TKalvoDPGerarArqRPSAbrasfWSGenerico::GravarLoteRPSProtocolo(protocolo.isEmpty() ? L(" ") : protocolo, numeroLote);
}

int TKalvoDPGerarArqRPSGO0095::PegarCodigoSecundMunicipio(int rais, const QString &contexto)
{
    Nutildb::TnSQLResult m =
        Nutildb::AbrirSQL(L("select SIGLAESTADO, NOMEMUNIC, CODIGOSECUND from MUNICIPIO where CODIGORAIS = ?"), {rais});
    bool ok = false;
    const int codigo = m->IsEmpty() ? 0 : m->Fields(2)->AsString().trimmed().toInt(&ok);
    if (ok && codigo > 0)
        return codigo;
    const QString nome = m->IsEmpty() ? QString::number(rais)
                                      : m->Fields(1)->AsString().trimmed() + u'-' + m->Fields(0)->AsString().trimmed();
    RelatarProblemaGeracaoRPS(L("Município de ") + nome + L(" (") + contexto + L(")") +
                                  L(" deve possuir o código específico da tabela da prefeitura de Goiânia-GO. Por "
                                    "favor abra cadastro de municípios e informe o código correto no campo "
                                    "\"Código Secundário\""),
                              true);
    return 0;
}

void TKalvoDPGerarArqRPSGO0095::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("GerarNfseEnvio"), nCidadesAbrasf::NsGoianiaEsquema());
    FNodeLoteRps = raiz.Filho(L("Rps"));
}

void TKalvoDPGerarArqRPSGO0095::CriarTagsLoteRps()
{
    FNodeInfRps = FNodeLoteRps.Filho(L("InfDeclaracaoPrestacaoServico"));
    TnXmlNode rps = FNodeInfRps.Filho(L("Rps"));
    rps.SetAtributo(FNomeElementoId, L("rps1"));
    TnXmlNode id = rps.Filho(L("IdentificacaoRps"));
    Texto(id, "Numero", Nota("NUMERONS").trimmed());
    Texto(id, "Serie", EhAmbienteHomologacao() ? L("TESTE") : FParSerieNF);
    Texto(id, "Tipo", L("1"));
    // The moment the RPS is written.
    Texto(rps, "DataEmissao", QDateTime::currentDateTime().toString(L("yyyy-MM-ddTHH:mm:ss")));
    Texto(rps, "Status", Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
}

void TKalvoDPGerarArqRPSGO0095::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(servico, "CodigoTributacaoMunicipio", Campo(curSERVICONOTACOMPLEM(), "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    Texto(servico, "CodigoMunicipio",
          QString::number(PegarCodigoSecundMunicipio(PegarCodigoMunicipioPrestacaoServico(),
                                                     L("Município da prestação do serviço"))));
}

void TKalvoDPGerarArqRPSGO0095::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void TKalvoDPGerarArqRPSGO0095::CriarTagsTomador()
{
    const int codigo = PegarCodigoSecundMunicipio(PegarCodigoRaisMunicipioTomador(), L("Município do tomador"));
    CriarTomadorAbrasf200(*this, FNodeInfRps, QString::number(codigo), PegarTelefoneCliente());
}

void TKalvoDPGerarArqRPSGO0095::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    const QString regime = Campo(curSERVICONOTACOMPLEM(), "REGIMEESPECIALTRIBUTACAO");
    Texto(FNodeInfRps, "RegimeEspecialTributacao", regime == L("0") ? QString() : regime);
}

QString TKalvoDPGerarArqRPSGO0095::PegarAliquotaStr()
{
    return Nutil::RoundValor(PegarAliquota(), 2).ToString(2).rightJustified(8, u'0');
}

QString TKalvoDPGerarArqRPSGO0095::ChamarAssinar(const QString &xml, const QString &certificado)
{
    // The declaration's inner Rps (the one with the Id); its signature closes the outer Rps, beside the declaration.
    TnAssinarXmlRequest a;
    a.Xml = xml;
    a.Certificado = certificado;
    a.Opcoes.Elemento = L("XPath:/*/*[local-name()='Rps']/*[local-name()='InfDeclaracaoPrestacaoServico']/"
                          "*[local-name()='Rps']");
    a.Opcoes.Posicao = L("XPath:/*/*[local-name()='Rps']");
    TnUtilNFSE::AssinarTagXML(a);
    return nXml::RemoverDeclaracao(a.Xml);
}

void TKalvoDPGerarArqRPSGO0095::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    r.Nfse.clear();
    r.NumeroLote = QString::number(FParLote);
    const auto doc = TnXMLDocument::CarregarTexto(resposta);
    const TnXmlNode inicio = nXml::PegarNodePorNome(doc->Raiz(), L("GerarNfseResposta"));
    if (inicio.IsNull()) {
        r.Mensagens << L("A resposta da prefeitura não traz o elemento GerarNfseResposta.");
        return;
    }
    // L000 is the city's "processed" notice, no problem.
    const TnXmlNode lista = nXml::PegarNodePorNome(inicio, L("ListaMensagemRetorno"));
    for (const TnXmlNode &m : lista.IsNull() ? QList<TnXmlNode>() : lista.Filhos())
        if (m.TemFilhos() && nXml::ValueTagOrEmpty(m, L("Codigo")).trimmed() != L("L000"))
            r.Mensagens << Mensagem(m);
    if (!r.Mensagens.isEmpty())
        return;
    const TnXmlNode inf = nXml::PegarNodePorNome(inicio, L("InfNfse"));
    const QString numero = inf.IsNull() ? QString() : nXml::ValueTagOrEmpty(inf, L("Numero")).trimmed();
    if (numero.isEmpty()) {
        r.Mensagens << L("A resposta da prefeitura não traz a NFS-e gerada.");
        return;
    }
    TNFSeGerada n;
    n.CodigoEscrit = QString::number(FParCodigoEscrit);
    n.NumeroRps = QString::number(FParNumNotaInicio);
    n.SerieRps = FParSerieNF;
    n.NumeroNfse = numero;
    n.Status = L("1");
    n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
    const QString emissao = DataXml(nXml::ValueTagOrEmpty(inf, L("DataEmissao")));
    n.DataEmissao = emissao.isEmpty() ? TnUtilNFSE::DateTimeToDateTimeXML(QDateTime::currentDateTime()) : emissao;
    r.Nfse << n;
    r.DataRecebimento = QDateTime::currentDateTime();
    r.Sucesso = true;
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSGO0095::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSGO0095"));
}

QString TKalvoDPConsultarLoteRPSGO0095::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    const bool homologacao = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit)->Homologacao();
    return L("<?xml version=\"1.0\"?><ConsultarNfseRpsEnvio xmlns=\"%1\"><IdentificacaoRps><Numero>%2</Numero><Serie>"
             "%3</Serie><Tipo>1</Tipo></IdentificacaoRps><Prestador><CpfCnpj><Cnpj>%4</Cnpj></CpfCnpj>"
             "<InscricaoMunicipal>%5</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>")
        .arg(e(nCidadesAbrasf::NsGoianiaEsquema()), e(FNumeroRpsAtual),
             e(homologacao ? L("TESTE") : FSerieRPSOriginal.trimmed()), e(FCnpjEscrit), e(FInscrMunicEscrit));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSGO0095::PegarWsdlServicoConsultarLote()
{
    return std::make_unique<TWsdlServicoConsultarGoianiaGO>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

void TKalvoDPConsultarLoteRPSGO0095::LerRetornoConsultaLote(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    r.Nfse.clear();
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    const TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarNfseRpsResposta"));
    const TnXmlNode lista = nXml::PegarNodePorNome(doc->Raiz(), L("ListaMensagemRetorno"));
    const TnXmlNode inf = resposta.IsNull() ? TnXmlNode() : nXml::PegarNodePorNome(resposta, L("InfNfse"));
    const QString numero = inf.IsNull() ? QString() : nXml::ValueTagOrEmpty(inf, L("Numero")).trimmed();
    if ((lista.IsNull() || xml.contains(L("<Codigo>L000</Codigo>"))) && !numero.isEmpty()) {
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FParCodigoEscrit);
        n.NumeroRps = FNumeroRpsAtual;
        n.SerieRps = FSerieRPSOriginal.trimmed();
        n.Status = L("1");
        n.CodigoVerificacao = nXml::ValueTagOrEmpty(inf, L("CodigoVerificacao")).trimmed();
        n.DataEmissao = DataXml(nXml::ValueTagOrEmpty(inf, L("DataEmissao")));
        n.NumeroNfse = numero;
        r.Nfse << n;
        r.Sucesso = true;
        r.Titulo = L("A consulta do lote confirmou a geração de 1 NFSe a partir do lote informado. ");
        TnUtilNFSE::SalvarArquivoComoUTF8(xml, FParPastaDestino + L("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS));
        return;
    }
    r.Titulo = L("A consulta do lote detectou problemas durante o processamento do lote RPS.");
    for (const TnXmlNode &m : lista.IsNull() ? QList<TnXmlNode>() : lista.Filhos())
        r.Mensagens << Mensagem(m);
    if (r.Mensagens.isEmpty())
        r.Mensagens << L("A resposta da prefeitura não traz a NFS-e do RPS %1.").arg(FNumeroRpsAtual);
}

void TKalvoDPConsultarLoteRPSGO0095::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::VarNfse(L("URLConsulta"), FParCodigoEscrit);
    // One request per RPS of the lot.
    for (int rps = FNumeroNSInicio; rps <= FNumeroNSFim; ++rps) {
        FNumeroRpsAtual = QString::number(rps);
        ConsultarUmaVez();
    }
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSGO0095);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSGO0095);
