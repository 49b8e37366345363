// The cancellation of the cancelled invoices' NFS-e with the office's municipal system, after the database work
// has committed: which systems can cancel, the client per system, the generic ABRASF path and the recording of
// what the municipality accepted.
#include "billing/nfse/cities_abrasf/KalvoWsdlBeloHorizonteMG.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlCidadesAbrasf.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlDigifred.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlErechimRS.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlFissLex.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlMaringaPR.h"
#include "billing/nfse/cities_abrasf/KalvoWsdlPronim.h"
#include "billing/nfse/cities_more/KalvoWSDLRS0399CancelarNFSe.h"
#include "billing/nfse/cities_more/KalvoWsdlFozIguacu.h"
#include "billing/nfse/cities_own/KalvoWsdlCaxiasSul.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "billing/nfse/core/KalvoWSDLBethaVersao2.h"
#include "billing/nfse/core/KalvoWebServiceNFSePR0094.h"
#include "billing/processes/KalvoCancelamentoNfseAbrasf.h"
#include "billing/processes/KalvoDPCancelarExcluirNotaFiscal.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/SistemaNFSe.h"
#include "framework/nfse/UtilNFSE.h"
#include "framework/nfse/WsdlServico.h"
#include "framework/xml/XmlDocument.h"

#include <QDir>
#include <QSet>

namespace
{
// The systems that cancel through a path of this process (numbers above 111 never do: only the factory's
// canceller decides for them).
const QSet<int> &SistemasCancelamento()
{
    static const QSet<int> s{2,  3,  4,  5,  7,  12, 13, 15, 16, 19, 25, 29, 30, 31,  34,
                             41, 42, 49, 51, 62, 66, 67, 69, 80, 82, 95, 96, 98, 106, 108};
    return s;
}

// The systems of the generic ABRASF path.
const QSet<int> &SistemasAbrasf()
{
    static const QSet<int> s{12, 15, 16, 19, 25, 29, 31, 34, 41, 42, 49, 51, 62, 66, 67, 69, 82, 95, 96, 98, 106};
    return s;
}

struct TnParamsCliente {
    int Sistema = 0;
    TnWsdlServicoParams Base;
    TnXMLDocument *XmlDoc = nullptr;
};

// The municipal cancellation client of a system of the ABRASF path; nullptr where this installation has none.
std::unique_ptr<TWsdlServico> CriarClienteCancelamento(const TnParamsCliente &p)
{
    switch (p.Sistema) {
    case 12:
        return std::make_unique<TWsdlServicoCancelarNFSeSC0126>(p.Base);
    case 15:
        return std::make_unique<TWsdlServicoCancelarNFSeRN0089>(p.Base);
    case 31:
        return std::make_unique<TWsdlServicoCancelarNfseOlindaPE>(p.Base);
    case 41:
        return std::make_unique<TWsdlServicoCancelarPB0096>(p.Base);
    case 42:
        return std::make_unique<TWsdlServicoCancelarNFSeMG0420>(p.Base);
    case 106:
        return std::make_unique<TWsdlServicoCancelarAracajuSE>(p.Base);
    case 19:
        return std::make_unique<TWsdlServicoCancelarNFSePR0209>(p.Base);
    case 49:
        return std::make_unique<TWsdlServicoCancelarRS0148>(p.Base);
    case 16:
        return std::make_unique<TWsdlServicoFozIguacuPRCancelarNfse>(p.Base);
    case 51:
        return std::make_unique<TWsdlServicoCancelarNFSeRS0399>(p.Base);
    case 29:
    case 34:
        return std::make_unique<TWsdlServicoCancelarNFSePronim>(p.Base);
    case 69:
    case 98:
        return std::make_unique<TWsdlServicoCancelarNFSeCaxiasSulRS>(p.Base);
    case 82:
        return std::make_unique<TWsdlServicoBethaVersao2Cancelar>(p.Base);
    case 95:
        return std::make_unique<TWsdlServicoCancelarPronimVersao2>(p.Base, 2);
    case 96:
        return std::make_unique<TWsdlServicoCancelarPronimVersao2>(p.Base, 3);
    case 62:
    case 66:
        return std::make_unique<TWsdlServicoCancelarMG0066>(p.Base);
    case 25:
        return std::make_unique<TWsdlServicoCancelarDigifred>(p.Base);
    case 67:
        return std::make_unique<TWsdlServicoCancelarNfseFissLex>(p.Base);
    default:
        return nullptr;
    }
}

// System 13: the Curitiba family's canceller posts the signed request to the address "Url" of the office's
// configuration; an accepted NFS-e comes back with its cancellation date.
TRetornoWS CancelarPR0094(TNFSeGerada &nfse, const QString &certificado, const TCfgNfse *cfg,
                          const QString &pastaRetorno)
{
    TCanceladorNFSePR0094 c;
    c.FUrl = cfg ? cfg->ExtrairURLDaCfgNfse(L("Url"), true) : QString();
    if (c.FUrl.trimmed().isEmpty())
        throw EnException(L("A chave Url da configuração de NFS-e do escritório (sistema 13) não está preenchida."));
    c.FCodigoCancelamento = L("1");
    c.FSoapAction = c.FNsServico + L("CancelarNfse");
    c.FSoapActionValidarXml = c.FNsServico + L("ValidarXml");
    c.FPathLog = QDir(pastaRetorno).filePath(L("Log")) + u'/';
    c.FCertSelecionado = certificado;
    c.FHomologacao = cfg->Homologacao();
    c.FSegredos = cfg->Segredos();
    c.FNFSe = nfse;
    TRetornoWS r = c.Cancelar();
    nfse = c.FNFSe;
    r.NomeArquivoResposta = c.FPathLog + L("CancelarNFSe_") + nfse.NumeroNfse.trimmed() + L("_response.xml");
    return r;
}

bool ClienteCancelamentoInstalado(int sistema)
{
    TnParamsCliente p;
    p.Sistema = sistema;
    return CriarClienteCancelamento(p) != nullptr;
}
} // namespace

bool TKalvoDPCancelarExcluirNotaFiscal::EhSistemaNFSeHabilitadoParaCancelamento(int sistemaNFSe)
{
    if (sistemaNFSe <= 111 && SistemasCancelamento().contains(sistemaNFSe))
        return true;
    FCancelarGenerico = TnNfseFactory::PegarClasseCancelarNfse(
        TnSistemaNFSe(sistemaNFSe), FCodigoEscrit, Param(L("pPathRetornoNFSe")).GetAsString(), nXMLDocAux.get());
    return FCancelarGenerico != nullptr;
}

// Empty when the system's path and client are installed; else the line that says which system is not.
QString TKalvoDPCancelarExcluirNotaFiscal::SistemaNaoSuportado(int sistema) const
{
    if (FCancelarGenerico)
        return QString();
    if (SistemasAbrasf().contains(sistema) && ClienteCancelamentoInstalado(sistema))
        return QString();
    if (sistema == 2 || sistema == 3 || sistema == 4 || sistema == 5 || sistema == 7 || sistema == 13 ||
        sistema == 30 || sistema == 80 || sistema == 108) // paths with their own clients
        return QString();
    return L("O cancelamento de NFS-e com a prefeitura ainda não é suportado nesta instalação para o sistema NFSe %1 "
             "(%2). Nenhuma nota fiscal foi cancelada.")
        .arg(sistema)
        .arg(NomeSistemaNFSe(sistema));
}

std::unique_ptr<TWsdlServico>
TKalvoDPCancelarExcluirNotaFiscal::PegarWsdlServicoCancelarNfse(const QString &nomeLog, const QString &certificado)
{
    TnParamsCliente p;
    p.Sistema = FSistemaNFSe;
    p.Base.Url = FCfgNFse ? TnUtilNFSE::ExtrairURLDaCfgNfse(*FCfgNFse, L("URLCancelamento")) : QString();
    p.Base.Descricao = nomeLog;
    p.Base.PastaLog = FParPathRetornoNFSe;
    p.Base.MostrarExceptionPadrao = false;
    p.Base.Homologacao = FCfgNFse && FCfgNFse->Homologacao();
    p.Base.Segredos = FCfgNFse ? FCfgNFse->Segredos() : QStringList();
    // The services that take the client certificate on the connection get the one the requests were signed with.
    if (QSet<int>{15, 19, 41, 42, 49, 62, 66, 82, 106}.contains(FSistemaNFSe))
        p.Base.Certificado = certificado;
    p.XmlDoc = nXMLDocAux.get();
    return CriarClienteCancelamento(p);
}

TNFSeGerada TKalvoDPCancelarExcluirNotaFiscal::GerarNFSeGerada(const TnNFSe &nota) const
{
    TNFSeGerada g;
    g.Status = QString();
    g.CodigoEscrit = QString::number(nota.CodigoEscrit);
    g.NumeroRps = nota.NumeroRps;
    g.SerieRps = nota.Serie;
    g.CodigoVerificacao = nota.CodigoVerificacao;
    g.NumeroNfse = nota.NumeroNfse;
    g.CnpjPrestador = nota.Cnpj;
    g.InscricaoMunicipalPrestador = nota.InscricaoMunicipal;
    g.CodigoMunicipio = nota.CodigoMunicipio;
    return g;
}

QString TKalvoDPCancelarExcluirNotaFiscal::PegaDescNota(const TnNFSe &nota)
{
    const QString rps = L(" (") + nota.Serie.trimmed() + L(" ") + nota.NumeroRps + L(")");
    return nota.NumeroNfse.trimmed().isEmpty() ? L("Sem Número") + rps : nota.NumeroNfse + rps;
}

QString TKalvoDPCancelarExcluirNotaFiscal::ArrumarInscrMunicipal(const QString &inscrMunicipal,
                                                                 const QString &codigoRaisMunic) const
{
    if (codigoRaisMunic.trimmed() == L("4204202")) {
        QString r;
        for (const QChar c : inscrMunicipal)
            if (c == u'-' || (c >= u'0' && c <= u'9'))
                r += c;
        return r;
    }
    if (FCancelarGenerico)
        return inscrMunicipal;
    return Nutil::LimparStrToAlphaNumeric(inscrMunicipal);
}

// One statement prepared once, run per NFS-e; the verification code of the cancellation is kept when the answer
// brought none.
void TKalvoDPCancelarExcluirNotaFiscal::AtualizarComplementosRPSCancelados(const QList<TnNFSeCancelada> &canceladas)
{
    TnDMConexao &con = nDMConexao();
    con.StartTransaction();
    try {
        for (const TnNFSeCancelada &c : canceladas) {
            const TNFSeGerada &n = c.Nfse;
            const QString status = n.Status.trimmed().isEmpty() ? L("2") : n.Status.trimmed();
            QVariant data;
            if (!n.DataCancelamento.trimmed().isEmpty())
                data = QDateTime(nXml::DateTimeXMLToDateTime(n.DataCancelamento).date(), QTime(0, 0));
            const QString codigo = n.CodigoVerificacaoCancelamento.trimmed();
            Nutildb::ExecutarSQLDireto(
                L("update SERVICONOTACOMPLEM set NFSESTATUS = ?, NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = "
                  "coalesce(?, NFSECODIGOVERIFCANCEL) where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                {status, data, codigo.isEmpty() ? QVariant() : QVariant(codigo), n.CodigoEscrit.toInt(),
                 n.SerieRps.trimmed(), n.NumeroRps.toInt()});
        }
        con.Commit();
    } catch (...) {
        con.RollBack();
        throw;
    }
}

void TKalvoDPCancelarExcluirNotaFiscal::CancelarNFSe()
{
    Nutildb::TnSQLResult escrit = Nutildb::AbrirSQL(
        L("select e.INSCRFEDERAL, e.INSCRMUNIC, m.CODIGORAIS, m.CODIGOFEDERAL from ESCRITORIO es inner join ESTAB e on "
          "e.CODIGOEMPRESA = es.CODIGOEMPRESA and e.CODIGOESTAB = es.CODIGOESTAB left join MUNICIPIO m on "
          "m.SIGLAESTADO = e.SIGLAESTADO and m.CODIGOMUNIC = e.CODIGOMUNIC where es.CODIGOESCRIT = ?"),
        {FCodigoEscrit});
    QString cnpj, inscr, rais, federal;
    if (!escrit->IsEmpty()) {
        cnpj = Nutil::LimparStrToAlphaNumeric(escrit->Fields(0)->AsString(), L("0"));
        rais = escrit->Fields(2)->AsString().trimmed();
        inscr = ArrumarInscrMunicipal(escrit->Fields(1)->AsString(), rais);
        federal = escrit->Fields(3)->AsString().trimmed();
        federal.chop(1);
    }
    for (TnNFSe &n : FNotasNFSe) {
        n.Cnpj = cnpj;
        n.InscricaoMunicipal = inscr;
        n.CodigoMunicipioFederal = federal;
        if (n.CodigoMunicipio.trimmed().isEmpty())
            n.CodigoMunicipio = rais;
    }
    if (FCancelarGenerico || SistemasAbrasf().contains(FSistemaNFSe) || FSistemaNFSe == 13)
        WSCancelarNfseAbrasf(FNotasNFSe);
    else if (FSistemaNFSe == 30)
        CancelarNfseArrayAssessorPublico(FNotasNFSe);
    else if (FSistemaNFSe == 108)
        CancelarNfseSoftplan(FNotasNFSe);
    else if (FSistemaNFSe == 80)
        CancelarNfseSimplIss(FNotasNFSe);
    else if (FSistemaNFSe == 2)
        WSCancelarNfseEnvioArrayBETHA(FNotasNFSe);
    else if (FSistemaNFSe == 3)
        CancelarNFSeArrayNotaControl(FNotasNFSe);
    else if (FSistemaNFSe == 4 || FSistemaNFSe == 5)
        CancelarNFSeArrayIPM(FNotasNFSe);
    else if (FSistemaNFSe == 7)
        CancelarNFSeArrayDFS(FNotasNFSe);
    FCancelarGenerico.reset();
}

void TKalvoDPCancelarExcluirNotaFiscal::WSCancelarNfseAbrasf(const TnNFSeArray &notas)
{
    QList<TnNFSeCancelada> aceitas;
    QString certificado;
    TRetornoWS retorno;
    const auto concluir = [&] {
        if (aceitas.isEmpty())
            return;
        AtualizarComplementosRPSCancelados(aceitas);
        TnMsgTreeNode *pai = MsgTree(tmSucesso, L("%1 NFSe cancelada(s) com sucesso.").arg(aceitas.size()));
        for (const TnNFSeCancelada &c : aceitas) {
            QString linha =
                L("NFSe Nº ") + c.Nfse.NumeroNfse + L(" (") + c.Nfse.SerieRps + L(" ") + c.Nfse.NumeroRps + L(")");
            if (!c.Mensagem.isEmpty())
                linha += L(". ") + c.Mensagem + L(".");
            if (c.Nfse.Status.trimmed() == L("3"))
                linha += L(". ATENÇÃO: O cancelamento definitivo dessa NFS-e requer aprovação do fiscal da prefeitura. "
                           "Acesse o site da prefeitura para monitorar o status da nota.");
            MsgTree(tmInformacao, linha, pai);
        }
    };
    qsizetype i = 0;
    try {
        for (; i < notas.size(); ++i) {
            const TnNFSe &nota = notas[i];
            const QString prefixo = L("Não foi possível excluir a NFSe relativa ao RPS Nº ") + nota.NumeroRps +
                                    L("; Série ") + nota.Serie.trimmed() + L(": ");
            TNFSeGerada nfse = GerarNFSeGerada(nota);
            QString log;
            try {
                // An RPS the city never turned into an NFS-e has nothing to cancel there: nothing is sent.
                if (nfse.NumeroNfse.trimmed().isEmpty()) {
                    if (FSistemaNFSe == 82 && !FCancelarGenerico)
                        continue; // nothing the provider could find
                    throw ENumeroNFSe(L("Não foi localizado o Número NFSe para cancelamento."));
                }
                if (FCancelarGenerico) {
                    retorno = FCancelarGenerico->Cancelar(nfse);
                    log = retorno.NomeArquivoResposta;
                } else {
                    if (certificado.isEmpty() && !KalvoCancelamentoNfseAbrasf::SemCertificado(FSistemaNFSe)) {
                        certificado = nCertificados::PegarCertificadoEscritorio(FCodigoEscrit);
                        if (certificado.isEmpty())
                            throw EnException(L("Nenhum certificado digital foi escolhido para assinar o "
                                                "cancelamento das NFS-e."));
                    }
                    if (FSistemaNFSe == 13) {
                        retorno = CancelarPR0094(nfse, certificado, FCfgNFse.get(), FParPathRetornoNFSe);
                        log = retorno.NomeArquivoResposta;
                    } else {
                        const QString pedido =
                            KalvoCancelamentoNfseAbrasf::MontarXMLCancelamento(FSistemaNFSe, nfse, certificado);
                        std::unique_ptr<TWsdlServico> ws =
                            PegarWsdlServicoCancelarNfse(L("Cancelar_NFSe_") + nota.NumeroRps, certificado);
                        if (!ws)
                            throw EnException(SistemaNaoSuportado(FSistemaNFSe));
                        const QString resposta = ws->ChamarAndLog(pedido);
                        retorno = TRetornoWS();
                        KalvoCancelamentoNfseAbrasf::LerRetorno(FSistemaNFSe, resposta, retorno);
                        log = ws->PegarNomeArqLogResponse();
                    }
                }
            } catch (const ENumeroNFSe &) {
                MsgTree(tmErro, prefixo + L("RPS não possui Número de NFSe. Por favor, confira o complemento do RPS."));
                continue;
            } catch (const ECancelarNfse &e) {
                MsgTree(tmErro, prefixo + L(" ") + e.Message());
                continue;
            }
            if (retorno.Sucesso) {
                nfse.DataCancelamento = retorno.DataCancelamento.isValid()
                                            ? TnUtilNFSE::DateTimeToDateTimeXML(retorno.DataCancelamento)
                                            : QString();
                nfse.Status = retorno.StatusCodigo;
                aceitas << TnNFSeCancelada{nfse, retorno.StatusComplemento};
            } else {
                MsgTree(tmErro, L("Não foi possível excluir a NFSe ") + PegaDescNota(nota) + L(": ") + retorno.Titulo);
                if (!log.trimmed().isEmpty())
                    MsgTree(tmInformacao, L("Para mais informações, consulte o arquivo ") + log);
            }
        }
    } catch (...) {
        TnMsgTreeNode *pai = MsgTree(tmErro, L("%1 NFSe não puderam ser canceladas.").arg(notas.size() - i));
        for (qsizetype j = i; j < notas.size(); ++j)
            MsgTree(tmInformacao, PegaDescNota(notas[j]), pai);
        concluir();
        throw;
    }
    concluir();
}

TKalvoDPCancelarExcluirNotaFiscal::TnRetornoNaoExcluir
TKalvoDPCancelarExcluirNotaFiscal::RetornarValorNaoExcluir(int numeroNS)
{
    const QList<TnRetornoNaoExcluir> marcas = MarcasDaNota(FSerieNS, numeroNS);
    return marcas.isEmpty() ? TnRetornoNaoExcluir() : marcas.first();
}

QList<TKalvoDPCancelarExcluirNotaFiscal::TnRetornoNaoExcluir>
TKalvoDPCancelarExcluirNotaFiscal::MarcasDaNota(const QString &serieNS, int numeroNS)
{
    Progresso().SetTextoParcial(L("Buscando dados serviço fixo faturado..."));
    QList<TnRetornoNaoExcluir> marcas;
    Nutildb::TnSQLResult nota = Nutildb::AbrirSQL(
        L("select CODIGOCLIENTE, DATABASENS, DATAEMISSAONS from SERVICONOTA where CODIGOESCRIT = ? and SERIENS = ? "
          "and NUMERONS = ?"),
        {FCodigoEscrit, serieNS, numeroNS});
    if (nota->IsEmpty())
        return marcas;
    const QDate base = nota->Fields(1)->AsDate();
    const QDate mes = base.isValid() ? base : nota->Fields(2)->AsDate();
    Nutildb::TnSQLResult fixo = Nutildb::AbrirSQL(
        L("select sf.CODIGOPESSOAFIN, sf.CODIGOSERVICOESCRIT, sf.COMPETENCIA from SERVICOFIXOFATURADO sf where "
          "sf.CODIGOESCRIT = ? and sf.CODIGOPESSOAFIN = ? and sf.COMPETENCIA = ? and exists (select 1 from "
          "SERVICONOTAITEM i where i.CODIGOESCRIT = sf.CODIGOESCRIT and i.SERIENS = ? and i.NUMERONS = ? and "
          "i.CODIGOSERVICOESCRIT = sf.CODIGOSERVICOESCRIT) order by sf.CODIGOSERVICOESCRIT"),
        {FCodigoEscrit, nota->Fields(0)->AsInteger(), QDate(mes.year(), mes.month(), 1), serieNS, numeroNS});
    for (fixo->First(); !fixo->Eof(); fixo->Next())
        marcas.append({fixo->Fields(0)->AsString(), fixo->Fields(1)->AsString(),
                       fixo->Fields(2)->AsDate().toString(L("dd/MM/yyyy"))});
    return marcas;
}
