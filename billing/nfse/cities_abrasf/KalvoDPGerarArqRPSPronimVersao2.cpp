// The generator and the lot consultation of systems 95 and 96.
#include "billing/nfse/cities_abrasf/KalvoDPGerarArqRPSPronimVersao2.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlPronim.h"
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSRS0399.h"
#include "billing/nfse/core/KalvoDPConsultarLoteRPSBetha2.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

using namespace nAbrasf2;

namespace
{
bool EhSistema96(int codigoEscrit)
{
    return PegarSistemaNFSeEscritorio(codigoEscrit) == 96;
}

// The lot answer of the second version: the ABRASF 2.0x reader, with the lot's messages naming their RPS first.
class TConsultadorLoteRPSPronimVersao2 : public TConsultadorLoteRPSBetha2
{
  protected:
    // A lot message: the RPS, then code and text.
    void LerMensagemRetorno(const TnXmlNode &mensagem, TRetornoWS &r) override
    {
        const QList<TnXmlNode> f = mensagem.Filhos();
        QStringList partes;
        for (int i : {1, 2})
            if (i < f.size() && !f[i].Texto().trimmed().isEmpty())
                partes << f[i].Texto().trimmed();
        r.Mensagens << partes.join(L(" - "));
    }
};
} // namespace

void TKalvoDPGerarArqRPSPronimVersao2::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSPronimVersao2"));
}

bool TKalvoDPGerarArqRPSPronimVersao2::EhVersao203() const
{
    return FSistemaNFSe == 96 || (FSistemaNFSe == 0 && EhSistema96(FParCodigoEscrit));
}

QString TKalvoDPGerarArqRPSPronimVersao2::PegarEnderTomador(int tam)
{
    return Nutil::LimparString(TKalvoDPGerarArqRPSAbrasfWS::PegarEnderTomador(tam));
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSPronimVersao2::CriarWsdlServicoEnviar()
{
    TnWsdlServicoParams p = ParametrosEnvioCidade(*this);
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoEnviarPronimVersao2>(p, EhVersao203() ? 3 : 2);
}

void TKalvoDPGerarArqRPSPronimVersao2::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasfWS::InicializarVariaveis();
    FNomeElementoId = L("Id");
    FTargetNameSpace.clear();
}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagRaiz()
{
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("EnviarLote") + FPref + L("Envio"), FTargetNameSpace);
    FNodeLoteRps = raiz.Filho(L("Lote") + FPref);
    FNodeLoteRps.SetAtributo(L("versao"), EhVersao203() ? L("2.03") : L("2.02"));
    FNodeLoteRps.SetAtributo(FNomeElementoId, L("lote"));
}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagsInicio()
{
    curCFGESCRITORIO()->First();
    Texto(FNodeLoteRps, "NumeroLote", FNumeroLote);
    CpfCnpj(FNodeLoteRps, true, PegarInscrFederalEscrit());
    Texto(FNodeLoteRps, "InscricaoMunicipal", PegarInscrMunicEscrit());
    FNodeLoteRps.Filho(L("Quantidade") + FPref).SetTexto(QString::number(FQtdeRPSGerados + 1));
}

QString TKalvoDPGerarArqRPSPronimVersao2::PegarDataEmissao()
{
    return DataEmissao(*this);
}

QString TKalvoDPGerarArqRPSPronimVersao2::PegarCompetenciaConformeVersao()
{
    return EhVersao203() ? PegarDataEmissao() : PegarCompetencia();
}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagsLoteRps()
{
    TnXmlNode rps = FNodeLoteRps.Filho(L("Lista") + FPref).AdicionarFilho(FPref);
    FNodeInfRps = rps.Filho(L("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAtributo(FNomeElementoId, L("rps%1").arg(FQtdeRPSGerados + 1));
    RpsDeclaracao(*this, FNodeInfRps, PegarDataEmissao(), Nota("OPERACAO").trimmed() == L("0") ? L("1") : L("2"));
    Texto(FNodeInfRps, "Competencia", PegarCompetenciaConformeVersao());
}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagsServico()
{
    TnXmlNode servico = FNodeInfRps.Filho(L("Servico"));
    TnXmlNode v = servico.Filho(L("Valores"));
    Texto(v, "ValorServicos", Dois(CalcularValorTotalNota()));
    RetencoesFederais(*this, v);
    Texto(v, "ValorIss", PegarValorIssStr());
    // The schemas place the rate after the ISS value.
    if (EhVersao203())
        Texto(v, "Aliquota", Dois(PegarAliquota()));
    Texto(servico, "IssRetido", ItemTemIssRetido() ? L("1") : L("2"));
    Texto(servico, "ItemListaServico", PegarCodigoMunicipalValidar());
    Texto(servico, "CodigoTributacaoMunicipio", Campo(curSERVICONOTACOMPLEM(), "CODIGOCNAESERVICO"));
    Texto(servico, "Discriminacao", PegarDiscriminacao());
    const QString municipio = QString::number(PegarCodigoMunicipioPrestacaoServico());
    Texto(servico, "CodigoMunicipio", municipio);
    Texto(servico, "CodigoPais", L("1058"));
    Texto(servico, "ExigibilidadeISS", L("1"));
    Texto(servico, "MunicipioIncidencia", municipio);
}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagsPrestador()
{
    TnXmlNode p = FNodeInfRps.Filho(L("Prestador"));
    CpfCnpj(p, true, PegarInscrFederalEscrit());
    Texto(p, "InscricaoMunicipal", PegarInscrMunicEscrit());
}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagsTomadorComplemEnder() {}

void TKalvoDPGerarArqRPSPronimVersao2::CriarTagsTomadorEmail()
{
    if (EhVersao203())
        Texto(FNodeInfRps.Filho(L("Tomador")).Filho(L("Contato")), "Email", PegarEmailTomador().trimmed());
}

QString TKalvoDPGerarArqRPSPronimVersao2::PegarTelefoneCliente()
{
    if (!EhVersao203())
        return TKalvoDPGerarArqRPSAbrasfWS::PegarTelefoneCliente();
    const QString ddd = Nota("DDDFONECLIENTE").trimmed();
    const QString numero = Nota("NUMEROFONECLIENTE").trimmed();
    if (ddd.isEmpty())
        RelatarProblemaGeracaoRPS(
            L("Cliente ") + Nota("CODIGOCLIENTE") + L(" não possui DDD informado no cadastro de Pessoa"), true);
    if (numero.isEmpty())
        RelatarProblemaGeracaoRPS(
            L("Cliente ") + Nota("CODIGOCLIENTE") + L(" não possui telefone informado no cadastro de Pessoa"), true);
    return ddd + numero;
}

void TKalvoDPGerarArqRPSPronimVersao2::GerarRPS()
{
    TKalvoDPGerarArqRPSAbrasfWS::GerarRPS();
    Texto(FNodeInfRps, "OptanteSimplesNacional",
          Campo(curSERVICONOTACOMPLEM(), "OPTANTESIMPLESNACIONAL") == L("1") ? L("1") : L("2"));
    Texto(FNodeInfRps, "IncentivoFiscal", L("2"));
}

QString TKalvoDPGerarArqRPSPronimVersao2::PegarConteudoArqXMLLote()
{
    return nXml::RemoverDeclaracao(TKalvoDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote());
}

QString TKalvoDPGerarArqRPSPronimVersao2::ChamarAssinar(const QString &xml, const QString &certificado)
{
    return AssinarDeclaracoesELote(xml, certificado);
}

// ---- consultation -----------------------------------------------------------------------------------------------

void TKalvoConsultarLoteRPSPronimVersao2::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoConsultarLoteRPSPronimVersao2"));
}

std::unique_ptr<TWsdlServico> TKalvoConsultarLoteRPSPronimVersao2::PegarWsdlServicoConsultarLote()
{
    FUrlConsulta = TnUtilNFSE::VarNfse(L("URLConsulta"), FParCodigoEscrit, true);
    TnWsdlServicoParams p = ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS));
    p.MostrarExceptionPadrao = false;
    return std::make_unique<TWsdlServicoConsultarPronimVersao2>(p, EhSistema96(FParCodigoEscrit) ? 3 : 2);
}

QString TKalvoConsultarLoteRPSPronimVersao2::MontarXMLConsultaLote()
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<ConsultarLoteRpsEnvio><Prestador><CpfCnpj><Cnpj>%1</Cnpj></CpfCnpj><InscricaoMunicipal>%2"
             "</InscricaoMunicipal></Prestador><Protocolo>%3</Protocolo></ConsultarLoteRpsEnvio>")
        .arg(e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
}

TRetornoWS TKalvoConsultarLoteRPSPronimVersao2::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    TRetornoWS r;
    TConsultadorLoteRPSPronimVersao2 leitor;
    leitor.FPathLog = leitor.FPath = FParPastaDestino;
    leitor.FLote = FParNumeroLoteRPS;
    leitor.FCodigoEscrit = FParCodigoEscrit;
    leitor.MontarRetornoWSConsultaLote(xmlRetorno, L("ListaMensagemRetornoLote"), r);
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSPronimVersao2);
KALVO_REGISTER_CLASS(TKalvoConsultarLoteRPSPronimVersao2);
