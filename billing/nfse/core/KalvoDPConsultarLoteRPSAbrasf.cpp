// The ABRASF lot consultation: situation, then lot, and the NFS-e stored.
#include "billing/nfse/core/KalvoDPConsultarLoteRPSAbrasf.h"

#include "billing/nfse/core/KalvoDPGerarArqRPSAbrasf.h"
#include "billing/nfse/core/KalvoWSDLRS0399ConsultarNFSe.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "framework/core/Literal.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

// The name given here has to equal the class registered at the end, because the consultation menu
// creates the class by name.
void TKalvoDPConsultarLoteRPSAbrasf::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSAbrasf"));
}

void TKalvoDPConsultarLoteRPSBetha2::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRPSBetha2"));
}

// The situation and lot requests differ in the root element alone, used for both the opening and
// the closing tag. All values go in through a single arg() call, so a "%1" inside a value is not
// replaced in turn. PegarDadosConsulta must have run, or office and protocol are empty.
QString TKalvoDPConsultarLoteRPSAbrasf::MontarXMLConsulta(const QString &raiz) const
{
    auto e = [](const QString &t) { return nXml::ConverterXMLParaTexto(t); };
    return L("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\">  <Prestador>    <Cnpj>%3</Cnpj>    "
             "<InscricaoMunicipal>%4</InscricaoMunicipal>  </Prestador>  <Protocolo>%5</Protocolo></%1>")
        .arg(raiz, L(kNsAbrasf10), e(FCnpjEscrit), e(FInscrMunicEscrit), e(FProtocolo));
}

QString TKalvoDPConsultarLoteRPSAbrasf::MontarXMLConsultaSituacao()
{
    return MontarXMLConsulta(L("ConsultarSituacaoLoteRpsEnvio"));
}

QString TKalvoDPConsultarLoteRPSAbrasf::MontarXMLConsultaLote()
{
    return MontarXMLConsulta(L("ConsultarLoteRpsEnvio"));
}

// Gathers what a service call needs; FUrlConsulta must be set already. With certificadoObrigatorio
// the user may be asked for a certificate, without it never.
TnWsdlServicoParams TKalvoDPConsultarLoteRPSAbrasf::ParametrosConsulta(const QString &nomeLog,
                                                                       bool certificadoObrigatorio)
{
    TnWsdlServicoParams p;
    p.Url = FUrlConsulta;
    p.Descricao = nomeLog;
    p.PastaLog = FParPastaDestino;
    if (certificadoObrigatorio) {
        // The certificate of the send when the generator handed it over, else the office's own; asked for once
        // otherwise.
        p.Certificado = PegarCert();
    } else {
        // The same order of sources as PegarCert without the final question. The result may be
        // empty, and it is not kept in FCert.
        p.Certificado = !FCert.trimmed().isEmpty() ? FCert
                        : !FCertSelecionado.trimmed().isEmpty()
                            ? FCertSelecionado
                            : nCertificados::CertificadoEscritorioSemPerguntar(FParCodigoEscrit);
    }
    // A configuration that cannot be read is not caught here: the error ends the consultation
    // before the request is sent.
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    p.Homologacao = cfg->Homologacao();
    p.Segredos = cfg->Segredos();
    return p;
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSAbrasf::PegarWsdlServicoConsultarSituacaoLote()
{
    return std::make_unique<TWsdlServicoConsultarSituacaoLoteRS0399>(
        ParametrosConsulta(L("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS), false));
}

std::unique_ptr<TWsdlServico> TKalvoDPConsultarLoteRPSAbrasf::PegarWsdlServicoConsultarLote()
{
    // System 51's consultation services sign nothing and bind no certificate: nobody is asked for one.
    return std::make_unique<TWsdlServicoConsultarLoteRS0399>(
        ParametrosConsulta(L("Consulta_Lote_%1").arg(FParNumeroLoteRPS), false));
}

TnNfseArmazenadas TKalvoDPConsultarLoteRPSAbrasf::ChamarAtualizarDadosServicoNotaComplem(const TNFSeGeradaArray &l)
{
    return AtualizarDadosServicoNotaComplem(l);
}

namespace
{
// The answer reader gets the same folder for its path and its log, plus the lot and office. A new
// reader is made for each answer, so nothing of the situation carries over into the lot.
void Preparar(TConsultadorLoteRPSPR0094 &l, const TKalvoDPConsultarLoteRPS &c)
{
    l.FPathLog = l.FPath = c.FParPastaDestino;
    l.FLote = c.FParNumeroLoteRPS;
    l.FCodigoEscrit = c.FParCodigoEscrit;
}
} // namespace

TRetornoWS TKalvoDPConsultarLoteRPSAbrasf::MontarRetornoWSSituacao(const QString &xmlRetorno)
{
    TRetornoWS r;
    TConsultadorLoteRPSPR0094 l;
    Preparar(l, *this);
    l.MontarRetornoWSSituacao(xmlRetorno, r);
    return r;
}

TRetornoWS TKalvoDPConsultarLoteRPSAbrasf::MontarRetornoWSConsultaLote(const QString &xmlRetorno)
{
    TRetornoWS r;
    TConsultadorLoteRPSPR0094 l;
    Preparar(l, *this);
    l.MontarRetornoWSConsultaLote(xmlRetorno, QString(), r);
    return r;
}

// Runs the situation request and, if that allows it, the lot request. The office data and the
// address come first because the XML and the service parameters are built from them.
void TKalvoDPConsultarLoteRPSAbrasf::Consultar()
{
    FSistemaNF = PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::VarNfse(L("URLConsulta"), FParCodigoEscrit);
    QString arquivo;
    TRetornoWS r;
    {
        auto servico = PegarWsdlServicoConsultarSituacaoLote();
        r = MontarRetornoWSSituacao(servico->ChamarAndLog(MontarXMLConsultaSituacao()));
        arquivo = servico->PegarNomeArqLogResponse();
    }
    // An empty or non-numeric situation becomes 0, which does not pass the test for 3 or 4 below.
    const int situacao = r.Situacao.toInt();
    // With FConsultarLoteSomenteQuandoProcessado on, situation 2 stops here after one request and
    // shows the title and messages of that answer; 3 or 4 goes on. With it off, any successful
    // situation answer leads to the lot request.
    if (!r.Sucesso || (FConsultarLoteSomenteQuandoProcessado && situacao != 3 && situacao != 4)) {
        MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
    } else {
        auto servico = PegarWsdlServicoConsultarLote();
        // Replaces the situation's answer and log file name, so the messages below speak of the
        // lot.
        r = MontarRetornoWSConsultaLote(servico->ChamarAndLog(MontarXMLConsultaLote()));
        arquivo = servico->PegarNomeArqLogResponse();
        if (r.Sucesso) {
            const TnNfseArmazenadas a = ChamarAtualizarDadosServicoNotaComplem(r.Nfse);
            MostrarMensagemNaTree(L("A consulta do lote confirmou a geração de %1 NFSe a partir do lote informado. ")
                                      .arg(a.Gravadas.size()),
                                  tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
            RelatarNfseSemComplemento(*ProcessoUser(), a);
        } else {
            MostrarMensagemNaTree(r.Titulo, tmErro, r.Mensagens);
        }
    }
    // Names the log of the last answer received: the situation's when the consultation stopped
    // there, else the lot's.
    ProcessoUser()->MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo: ") + arquivo);
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSAbrasf);
KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRPSBetha2);
