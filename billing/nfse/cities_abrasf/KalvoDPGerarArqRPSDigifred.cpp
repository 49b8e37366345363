// The lot generator and the lot consultation of system 25.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSDigifred.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlDigifred.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/xml/XmlDocument.h"

using namespace nAbrasf2;

void TKalvoDPGerarArqRPSDigifred::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSDigifred"));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSDigifred::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.Certificado.clear(); // the provider binds none
    return std::make_unique<TWsdlServicoEnviarDigifred>(p);
}

void TKalvoDPGerarArqRPSDigifred::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWSLimiteRps::InicializarVariaveis();
    FNomeElementoId = L("Id");
}

bool TKalvoDPGerarArqRPSDigifred::EscritorioTemCnpj() const
{
    return Nota("TIPOINSCRESCRIT").trimmed().toInt() == 2;
}

QString TKalvoDPGerarArqRPSDigifred::FormatarData(const QDateTime &data) const
{
    return data.isValid() ? data.toString(L("yyyy-MM-ddTHH:mm:ss")) : QString();
}

void TKalvoDPGerarArqRPSDigifred::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), KalvoCancelamentoNfse::NsAbrasf2());
    FNodeLoteRps = raiz.Filho(L("LoteRps"));
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote1"));
    FNodeLoteRps.SetAtributo(L("versao"), L("2.00"));
}

void TKalvoDPGerarArqRPSDigifred::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", QString::number(FParLote));
    CpfCnpj(FNodeLoteRps, EscritorioTemCnpj(), PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", PegarInscrMunicEscrit());
    Texto(FNodeLoteRps, "QuantidadeRps", L("0"));
}

void TKalvoDPGerarArqRPSDigifred::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("ListaRps")).AdicionarFilho(L("Rps"));
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps%1").arg(FQtdeRPSGerados + 1));
    TnField *f = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
    const QString data = FormatarData(f && !f->IsNull() ? f->AsDateTime() : QDateTime());
    RpsDeclaracao(*this, FNodeInfRps, data, Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Competencia", data);
}

void TKalvoDPGerarArqRPSDigifred::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    Texto(v, "ValorIss", PegarValorIssStr());
    Texto(v, "Aliquota", PegarAliquotaStr());
    Texto(servico, "IssRetido", ItemTemIssRetido() ? L("1") : L("2"));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoTributacaoMunicipio", Campo(curSERVICONOTACOMPLEM(), "CODIGOTRIBMUNICSERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    Texto(servico, "ExigibilidadeISS", Campo(curSERVICONOTACOMPLEM(), "NATUREZAOPERACAO"));
    Texto(servico, "MunicipioIncidencia", municipio);
}

void TKalvoDPGerarArqRPSDigifred::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, EscritorioTemCnpj(), PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void CriarTomadorAbrasf200(TKalvoDPGerarArqRPSAbrasf &g, TnXmlNode declaracao, const QString &codigoMunicipio,
                           const QString &telefone)
{
    TnClientDataSet *nota = g.curCFGESCRITORIO();
    TnXmlNode t = declaracao.Filho(L("Tomador"));
    TnXmlNode id = t.Filho(L("IdentificacaoTomador"));
    CpfCnpj(id, Campo(nota, "TIPOINSCR").toInt() == 2, g.PegarInscrFederalTomador());
    Texto(id, "InscricaoMunicipal", L("000000"));
    if (Nulo(nota, "TOMADOR_RAZAO"))
        g.RelatarProblemaGeracaoRPS(L("Cliente não possui RAZAO SOCIAL."), true);
    Texto(t, "RazaoSocial", g.PegarRazaoSocialTomador());
    TnXmlNode e = t.Filho(L("Endereco"));
    Texto(e, "Endereco", g.PegarEnderTomador(125).trimmed().left(125));
    Texto(e, "Numero", nRegrasRps::ForcarTag(g.PegarNumeroEnderTomador()));
    Texto(e, "Complemento", Campo(nota, "COMPLENDERCLIENTE").left(60));
    Texto(e, "Bairro", g.PegarBairroTomador(60));
    Texto(e, "CodigoMunicipio", codigoMunicipio);
    Texto(e, "Uf", Campo(nota, "SIGLAESTADO"));
    Texto(e, "Cep", g.PegarCEPTomador());
    TnXmlNode c = t.Filho(L("Contato"));
    Texto(c, "Telefone", telefone);
    Texto(c, "Email", g.PegarEmailTomador());
}

void TKalvoDPGerarArqRPSDigifred::CriarTagsTomador()
{
    CriarTomadorAbrasf200(*this, FNodeInfRps, Nota("CODIGOMUNICRAIS"), PegarTelefoneCliente());
}

void TKalvoDPGerarArqRPSDigifred::CriarTagsFimRps()
{
    const QString art = CampoComplemento(*this, "ARTCONTRUCAOCIVIL");
    if (!art.isEmpty())
        Texto(FNodeInfRps.Filho(L("ConstrucaoCivil")), "Art", art);
    RegimeEOpcoes(*this, FNodeInfRps);
}

void TKalvoDPGerarArqRPSDigifred::GerarRPS()
{
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsFimRps();
}

QString TKalvoDPGerarArqRPSDigifred::PegarAliquotaStr()
{
    return Nutil::RoundValor(PegarAliquota(), 2).ToString(2).rightJustified(8, u'0');
}

QString TKalvoDPGerarArqRPSDigifred::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarDeclaracoesELote(xml, certificado);
}

// ---- consultation ------------------------------------------------------------------------------------------------

void TKalvoDPConsultarLoteRPSDigifred::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSDigifred"));
}

QString TKalvoDPConsultarLoteRPSDigifred::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>   <CpfCnpj>"
             "      <Cnpj>%2</Cnpj>    </CpfCnpj>    <InscricaoMunicipal>%3</InscricaoMunicipal>  </Prestador>  "
             "<Protocolo>%4</Protocolo></ConsultarLoteRpsEnvio>")
        .arg(e(KalvoCancelamentoNfse::NsAbrasf2()), e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSDigifred::PegarWsdlServicoConsultarLote()
{
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS), false);
    p.Certificado.clear(); // the provider binds none
    return std::make_unique<TWsdlServicoConsultarDigifred>(p);
}

void TKalvoDPConsultarLoteRPSDigifred::LerRetornoConsultaLote(const QString &xml, TRetornoWS &r)
{
    r.Sucesso = false;
    r.Mensagens.clear();
    const auto doc = TnXMLDocument::CarregarTexto(xml);
    nXml::LimparNoVazio(doc->Raiz());
    TnXmlNode resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarLoteRpsResposta"));
    if (resposta.IsNull())
        resposta = nXml::PegarNodePorNome(doc->Raiz(), L("ConsultarLoteRpsResult"));
    const TnXmlNode lote = nXml::PegarNodePorNome(doc->Raiz(), L("ListaMensagemRetornoLote"));
    if (!lote.IsNull()) {
        // An RPS identification starts a message; the entries after it add to it.
        r.Titulo = TituloProblemas();
        for (const TnXmlNode &c : lote.Filhos()) {
            const QString valor =
                c.TemFilhos() ? TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(c) : c.Texto().trimmed();
            if (c.LocalName() == L("IdentificacaoRps"))
                r.Mensagens << nXml::ValueTagOrEmpty(c, L("Serie")).trimmed() + u' ' +
                                   nXml::ValueTagOrEmpty(c, L("Numero")).trimmed();
            else if (r.Mensagens.isEmpty())
                r.Mensagens << valor;
            else
                r.Mensagens.last() += L(" - ") + valor;
        }
        return;
    }
    const TnXmlNode lista = nXml::PegarNodePorNome(doc->Raiz(), L("ListaMensagemRetorno"));
    if (!lista.IsNull()) {
        r.Titulo = TituloProblemas();
        nAbrasf2::LerMensagensAbrasf(lista, r.Mensagens);
        return;
    }
    const TnXmlNode nfses = resposta.IsNull() ? TnXmlNode() : nXml::PegarNodePorNome(resposta, L("ListaNfse"));
    if (nfses.IsNull()) {
        SemInformacao(r);
        return;
    }
    LerListaNfse(nfses, r);
    TnUtilNFSE::SalvarArquivoComoUTF8(xml, FParPastaDestino + L("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSDigifred);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSDigifred);
