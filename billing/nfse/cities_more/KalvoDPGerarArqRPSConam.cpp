// The batch generator of system 47.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSConam.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoCancelarNfseAbrasfGenerico.h"
#include "billing/nfse/core/KalvoNfseClasses.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/UtilNFSE.h"

#include <QRegularExpression>

using nAbrasf2::Campo;
using nAbrasf2::Texto;
using nRegrasRps::ForcarTag;

namespace
{
void Mantido(TnXmlNode pai, const char *nome, const QString &valor)
{
    Texto(pai, nome, ForcarTag(valor));
}

QDate DataEmissao(TnClientDataSet *ds)
{
    TnField *f = ds->FindField(L("DATAEMISSAONS"));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

Decimal Valor(TnClientDataSet *ds, const char *coluna)
{
    TnField *f = ds ? ds->FindField(L(coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsDecimal() : Decimal();
}
} // namespace

void TKalvoDPGerarArqRPSConam::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSConam"));
}

QString TKalvoDPGerarArqRPSConam::FormatarValor(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2).replace(u'.', u',');
}

QString TKalvoDPGerarArqRPSConam::PegarTipoLogradouroTomador(const QString &logradouro)
{
    const QString t = logradouro.trimmed().toUpper();
    return QStringList{L("RUA"), L("AVENIDA"), L("PRACA"), L("ALAMEDA")}.contains(t) ? t : L("RUA");
}

// The codes of the provider's TipoTrib; 4 and 6 are the Simples Nacional situations that carry the office's ISS
// rate in AlqIssSN_IP.
QString TKalvoDPGerarArqRPSConam::ListaSituacaoTributariaConam()
{
    QStringList linhas;
    for (int i = 1; i <= 7; ++i)
        linhas << L("Situação tributária %1=%1").arg(i);
    return linhas.join(L("\r\n"));
}

QString TKalvoDPGerarArqRPSConam::PegarPeriodoNota()
{
    return DataEmissao(curCFGESCRITORIO()).toString(L("MMyyyy"));
}

QString TKalvoDPGerarArqRPSConam::PegarCertificadoAbrasf()
{
    return QString();
}

QString TKalvoDPGerarArqRPSConam::ChamarAssinar(const QString &xml, const QString &)
{
    return xml;
}

std::unique_ptr<TWsdlServico> TKalvoDPGerarArqRPSConam::CriarWsdlServicoEnviar()
{
    const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    TnWsdlServicoParams p;
    p.Url = TnUtilNFSE::VarNfse(L("URLEnvio"), FParCodigoEscrit);
    p.Descricao = L("Envio_Lote_%1").arg(FParLote);
    p.PastaLog = FParPath;
    p.MostrarExceptionPadrao = false;
    p.Homologacao = cfg->Homologacao();
    // The provider's user and taxpayer codes are its credentials: masked in the logs like a password.
    p.Segredos = cfg->Segredos() << cfg->ExtrairURLDaCfgNfse(L("CodigoUsuario"))
                                 << cfg->ExtrairURLDaCfgNfse(L("CodigoContribuinte"));
    auto s = std::make_unique<TWsdlServicoGenerico>(p, L("NFeaction/AWS_NFE.PROCESSARPS"), FTemplateEnvio, QString());
    s->IgnorarVincularCertificado = true;
    s->IgnorarDesenveloparSoapRetorno = true;
    return s;
}

void TKalvoDPGerarArqRPSConam::GerarLote()
{
    FTemMaisDeUmaNotaPorPeriodo = false;
    FDataIni = FDataFim = QDate();
    FReg90ValorNFS = FReg90ValorISS = FReg90ValorDed = FReg90ValorIssRetTom = FReg90ValorTributos = Decimal();
    FReg90QtdReg30 = FReg90QtdRegNormal = 0;
    curCFGESCRITORIO()->First();
    FPeriodoAtual = PegarPeriodoNota();
    const QDate primeira = DataEmissao(curCFGESCRITORIO());
    CriarXmlDocument();

    const QString situacao = Campo(curCFGESCRITORIO(), "SITUACAOTRIBUTARIAIPM");
    if (situacao.isEmpty() || !ListaContemValor(situacao, ListaSituacaoTributariaConam())) {
        MsgTree(tmAviso, L("Por favor, selecione uma Situação Tributária no menu Configurações / Configuração "
                           "Escritório"));
        FOcorreramErros = true;
    }
    TnXmlNode raiz = FXmlDocument->CriarRaiz(L("Sdt_processarpsin"), QString());
    TnXmlNode login = raiz.Filho(L("Login"));
    Texto(login, "CodigoUsuario", TnUtilNFSE::VarNfse(L("CodigoUsuario"), FParCodigoEscrit, true));
    Texto(login, "CodigoContribuinte", TnUtilNFSE::VarNfse(L("CodigoContribuinte"), FParCodigoEscrit, true));
    FNodeSdtRps = raiz.Filho(L("SDTRPS"));
    Texto(FNodeSdtRps, "Ano", primeira.toString(L("yyyy")));
    Texto(FNodeSdtRps, "Mes", primeira.toString(L("MM")));
    Texto(FNodeSdtRps, "CPFCNPJ", PegarInscrFederalEscrit());
    Texto(FNodeSdtRps, "DTIni", QString());
    Texto(FNodeSdtRps, "DTFin", QString());
    Texto(FNodeSdtRps, "TipoTrib", situacao);
    Mantido(FNodeSdtRps, "DtAdeSN", QString());
    Mantido(FNodeSdtRps, "AlqIssSN_IP",
            situacao == L("4") || situacao == L("6") ? FormatarValor(FCfgEscritorio.AliquotaIssPadrao) : QString());
    Texto(FNodeSdtRps, "Versao", L("2.00"));
    FNodeLoteRps = FNodeSdtRps.Filho(L("Reg20"));

    GerarRPSNotas();
    GerarReg90(FNodeSdtRps);
    Texto(FNodeSdtRps, "DTIni", FDataIni.toString(L("dd/MM/yyyy")));
    Texto(FNodeSdtRps, "DTFin", FDataFim.toString(L("dd/MM/yyyy")));
}

void TKalvoDPGerarArqRPSConam::GerarRPS()
{
    TnClientDataSet *nota = curCFGESCRITORIO();
    const QDate emissao = DataEmissao(nota);
    if (!FTemMaisDeUmaNotaPorPeriodo && PegarPeriodoNota() != FPeriodoAtual) {
        FTemMaisDeUmaNotaPorPeriodo = true;
        MsgTree(tmAviso, L("Não é possível incluir NFs de diferentes períodos dentro do mesmo lote"));
        FOcorreramErros = true;
    }
    // The batch's period runs from its earliest to its latest issue date.
    if (!FDataIni.isValid() || emissao < FDataIni)
        FDataIni = emissao;
    if (!FDataFim.isValid() || emissao > FDataFim)
        FDataFim = emissao;

    const Decimal total = CalcularValorTotalNota();
    const Decimal iss = PegarValorIss();
    const Decimal retido = NotaValor("VALORISSRETIDO");
    TnXmlNode item = FNodeLoteRps.AdicionarFilho(L("Reg20Item"));
    Texto(item, "TipoNFS", L("RPS"));
    Mantido(item, "NumRps", Nota("NUMERONS").trimmed());
    Mantido(item, "SerRps", Nota("SERIENS").trimmed());
    Mantido(item, "DtEmi", emissao.toString(L("dd/MM/yyyy")) + L("  "));
    Mantido(item, "RetFonte", retido > Decimal() ? L("SIM") : L("NAO"));
    Mantido(item, "CodSrv", PegarCodigoMunicipalValidar());
    Mantido(item, "DiscrSrv", PegarDiscriminacao().replace(L("\r\n"), L("\\\\")));
    Mantido(item, "VlNFS", FormatarValor(total));
    Mantido(item, "VlDed", L("0,00"));
    Mantido(item, "DiscrDed", QString());
    Mantido(item, "VlBasCalc", FormatarValor(total));
    Mantido(item, "AlqIss", FormatarValor(PegarAliquota()));
    Mantido(item, "VlIss", FormatarValor(iss));
    Mantido(item, "VlIssRet", FormatarValor(retido));
    Mantido(item, "CpfCnpTom", PegarInscrFederalTomador());
    Mantido(item, "RazSocTom", PegarRazaoSocialTomador());
    Mantido(item, "TipoLogtom", PegarTipoLogradouroTomador(Nota("LOGRADCLIENTE")));
    Mantido(item, "LogTom", Nota("ENDERECOCLIENTE"));
    Mantido(item, "NumEndTom", PegarNumeroEnderTomador());
    Mantido(item, "ComplEndTom", Nota("COMPLENDERCLIENTE"));
    Mantido(item, "BairroTom", PegarBairroTomador(0));
    Mantido(item, "MunTom", Nota("NOMEMUNIC"));
    Mantido(item, "SiglaUFTom", Nota("SIGLAESTADO"));
    Mantido(item, "CepTom", PegarCEPTomador());
    Mantido(item, "Telefone", Nutil::PreencherEsquerda(Nota("NUMEROFONECLIENTE").trimmed(), 10, u'0'));
    Mantido(item, "InscricaoMunicipal", Nota("INSCRMUNIC").trimmed());
    for (const char *local : {"TipoLogLocPre", "LogLocPre", "NumEndLocPre", "ComplEndLocPre", "BairroLocPre",
                              "MunLocPre", "SiglaUFLocpre", "CepLocPre"})
        Mantido(item, local, QString());
    Mantido(item, "Email1", PegarEmailTomador());

    TnClientDataSet *itens = curSERVICONOTAITEM();
    TnXmlNode reg30 = item.Filho(L("Reg30"));
    AdicionarReg30Item(reg30, L("COFINS"), Valor(itens, "VALORCOFINS"), Valor(itens, "ALIQCOFINS"));
    AdicionarReg30Item(reg30, L("CSLL"), Valor(itens, "VALORCSLL"), Valor(itens, "ALIQCSLL"));
    AdicionarReg30Item(reg30, L("INSS"), Valor(itens, "VALORINSS"), Valor(itens, "ALIQINSS"));
    AdicionarReg30Item(reg30, L("IR"), Valor(itens, "VALORIRRF"), Valor(itens, "ALIQIRRF"));
    if (retido > Decimal())
        AdicionarReg30Item(reg30, L("ISS"), retido, PegarAliquota());
    AdicionarReg30Item(reg30, L("PIS"), Valor(itens, "VALORPIS"), Valor(itens, "ALIQPIS"));

    ++FReg90QtdRegNormal;
    FReg90ValorNFS += total;
    FReg90ValorISS += iss;
    FReg90ValorIssRetTom += retido;
}

void TKalvoDPGerarArqRPSConam::AdicionarReg30Item(TnXmlNode reg30, const QString &sigla, const Decimal &valor,
                                                  const Decimal &aliquota)
{
    TnXmlNode i = reg30.AdicionarFilho(L("Reg30Item"));
    Mantido(i, "TributoSigla", sigla);
    Mantido(i, "TributoAliquota", FormatarValor(aliquota));
    Mantido(i, "TributoValor", FormatarValor(valor));
    ++FReg90QtdReg30;
    FReg90ValorTributos += valor;
}

void TKalvoDPGerarArqRPSConam::GerarReg90(TnXmlNode sdt)
{
    TnXmlNode r = sdt.Filho(L("Reg90"));
    Mantido(r, "QtdRegNormal", QString::number(FReg90QtdRegNormal));
    Mantido(r, "ValorNFS", FormatarValor(FReg90ValorNFS));
    Mantido(r, "ValorISS", FormatarValor(FReg90ValorISS));
    Mantido(r, "ValorDed", FormatarValor(FReg90ValorDed));
    Mantido(r, "ValorIssRetTom", FormatarValor(FReg90ValorIssRetTom));
    Mantido(r, "QtdReg30", QString::number(FReg90QtdReg30));
    Mantido(r, "ValorTributos", FormatarValor(FReg90ValorTributos));
}

void TKalvoDPGerarArqRPSConam::GerarNFSe()
{
    FTemplateEnvio =
        L("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\" xmlns:xsd=\"%2\" "
          "xmlns:xsi=\"%3\"><SOAP-ENV:Body><ws_nfe.PROCESSARPS xmlns=\"NFe\">{{template}}"
          "</ws_nfe.PROCESSARPS></SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(KalvoCancelamentoNfse::NsSoap11(), KalvoCancelamentoNfse::NsXsd(), KalvoCancelamentoNfse::NsXsi());
    FEhSincrono = false;
    TKalvoDPGerarArqRPSAbrasfWSGenerico::GerarNFSe();
}

void TKalvoDPGerarArqRPSConam::MontarRetorno(const QString &resposta, TRetornoWS &r)
{
    QString t = resposta;
    static const QRegularExpression declaracao(L("<\\?.*?\\?>"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = declaracao.match(t);
    if (m.hasMatch())
        t.replace(m.capturedStart(), m.capturedLength(), L("<?xml version=\"1.0\"?>"));
    TKalvoDPGerarArqRPSAbrasfWSGenerico::MontarRetorno(t, r);
}

// Only a Retorno of exactly "true" is an accepted batch.
void TKalvoDPGerarArqRPSConam::ExtrairDadosRetornoEnvio(TRetornoWS &r, const TnXMLDocument &doc)
{
    r.Sucesso = nXml::ValueTagOrEmpty(doc.Raiz(), L("Retorno")) == L("true");
    if (!r.Sucesso) {
        r.Mensagens = LeitorMensagensRetornoGenerico().Exec(doc.Raiz(), L("Message"), {L("Id"), L("Description")});
        if (r.Mensagens.isEmpty())
            r.Mensagens << L("A resposta da prefeitura não traz o retorno do processamento do lote (Retorno).");
        return;
    }
    r.Protocolo = nXml::ValueTagOrEmpty(doc.Raiz(), L("Protocolo")).trimmed();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSConam);
