// The NFS-e of system 97.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSMGM.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoLoteArquivoApoio.h"
#include "billing/nfse/cities_own/KalvoWSDLMGM.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/nfse/CfgNfse.h"

using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}

QString Data(const QDate &d)
{
    // The zero date of the invoice's date type when there is none, as the provider has always received it.
    return (d.isValid() ? d : QDate(1899, 12, 30)).toString(L("dd/MM/yyyy"));
}
} // namespace

TKalvoDPGerarArqRPSMGM::TKalvoDPGerarArqRPSMGM() = default;
TKalvoDPGerarArqRPSMGM::~TKalvoDPGerarArqRPSMGM() = default;

void TKalvoDPGerarArqRPSMGM::DataModuleCreate()
{
    TKalvoGerarArqRPS::DataModuleCreate();
    FTemDadosSimplesNacional = false;
}

void TKalvoDPGerarArqRPSMGM::SetDadosSimplesNacional(const TnEscritorioSimplesNacionalDados &dados)
{
    FDadosSimplesNacional = dados;
    FTemDadosSimplesNacional = true;
}

void TKalvoDPGerarArqRPSMGM::GravarLoteRPSProtocolo(const QString &protocolo, int numeroLote)
{
    TKalvoGerarArqRPS::GravarLoteRPSProtocolo(protocolo, numeroLote);
    // The lot holds one RPS: the invoice sent.
    const int ctr = FNFSe ? FNFSe->Raiz().Get(L("ctr")).toInt() : 0;
    TnTransacao t(nDMConexao());
    Nutildb::ExecutarSQLDireto(L("update LOTERPSPROTOCOLO set NUMERONSINICIO = ?, NUMERONSFIM = ? where CODIGOESCRIT = "
                                 "? and NUMEROLOTERPS = ?"),
                               {ctr, ctr, FParCodigoEscrit, numeroLote});
    t.Commit();
}

void TKalvoDPGerarArqRPSMGM::Executar()
{
    TKalvoGerarArqRPS::Executar();
    if (!nLoteArquivo::Iniciar(*this))
        return;
    TnClientDataSet *notas = curCFGESCRITORIO();
    ConfigurarProgressoTotal(0, notas->RecordCount(), L("Gerando XML"));
    FCfgNfse = PegarCfgNfsePorEscrit(FParCodigoEscrit);
    int lote = FNumeroLote.toInt() > 0 ? FNumeroLote.toInt() : FParLote;
    for (notas->First(); !notas->Eof(); notas->Next()) {
        IncProgressoTotal();
        AbrirCurServicoNotaItem(FParCodigoEscrit, Nota("SERIENS"), Nota("NUMERONS").toInt());
        if (!LocalizarItensEComplemento()) {
            MsgTree(tmInformacao, L("Nenhum registro encontrado pra gerar o lote RPS"));
            MsgTree(tmInformacao, L("Lote RPS não gerado"));
            continue;
        }
        if (!ValidarDadosTomador()) {
            MsgTree(tmInformacao, L("Lote RPS não gerado"));
            continue;
        }
        MontarNfseEnvio();
        // Each invoice is a lot of its own: its number is taken for the office before it travels.
        FNumeroLote = QString::number(lote);
        const int numero = ReservarNumeroLote();
        QString resposta;
        try {
            resposta = EnviarNfse();
        } catch (...) {
            LiberarReservaLote(numero);
            throw;
        }
        if (resposta.toLower() != L("ok")) {
            LiberarReservaLote(numero);
            MsgTree(tmErro, resposta.trimmed().isEmpty() ? L("O serviço de NFS-e não devolveu resposta.") : resposta);
            MsgTree(tmInformacao, L("Lote RPS não gerado"));
            return;
        }
        MsgTree(tmSucesso, L("O lote RPS nº %1 foi recebido com sucesso pelo site da prefeitura. ").arg(numero));
        GravarLoteRPSProtocolo(QString::number(numero), numero);
        FNumeroLote = QString::number(numero);
        GravaLoteBanco();
        // The consultation asks for the lot of the parameter: this invoice's.
        FParLote = numero;
        ChamarConsultaLote(QString());
        lote = numero + 1;
    }
}

bool TKalvoDPGerarArqRPSMGM::LocalizarItensEComplemento()
{
    if (curSERVICONOTAITEM()->IsEmpty())
        return false;
    return curSERVICONOTACOMPLEM()->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), Nota("NUMERONS").toInt()});
}

bool TKalvoDPGerarArqRPSMGM::ValidarDadosTomador()
{
    TnClientDataSet *n = curCFGESCRITORIO();
    const QString cliente = Nota("CODIGOCLIENTE");
    bool ok = true;
    auto problema = [&](const char *texto, const char *coluna) {
        MsgTree(tmAviso, L("Cliente ") + cliente + L(texto) + Campo(n, coluna));
        ok = false;
    };
    if (Nulo(n, "TOMADOR_RAZAO"))
        problema(" com RAZAO SOCIAL incorreto :", "TOMADOR_RAZAO");
    if (Nutil::LimparStrToAlphaNumeric(Campo(n, "CEPENDERCLIENTE"), L("0")).size() != 8)
        problema(" com CEP incorreto :", "CEPENDERCLIENTE");
    if (Campo(n, "LOGRADCLIENTE").isEmpty())
        problema(" com LOGRADOURO incorreto :", "LOGRADCLIENTE");
    if (Nulo(n, "NUMENDERCLIENTE"))
        problema(" com NUMERO incorreto :", "NUMENDERCLIENTE");
    if (Campo(n, "BAIRROENDERCLIENTE").isEmpty())
        problema(" com BAIRRO incorreto :", "BAIRROENDERCLIENTE");
    return ok;
}

QString TKalvoDPGerarArqRPSMGM::PegarCodigoServicoItem() const
{
    if (Campo(curSERVICONOTACOMPLEM(), "OPTANTESIMPLESNACIONAL") == L("1"))
        return Nota("CODIGOTRIBMUNICSIMPLESNACIONAL");
    return Campo(curSERVICONOTAITEM(), "CODIGOMUNICIPAL");
}

void TKalvoDPGerarArqRPSMGM::MontarNfseEnvio()
{
    FNFSe = nXmlRpsMGM::NewEnvNfeRequest();
    const nXmlRpsMGM::IXMLNfseEnvio e = FNFSe->Raiz();
    TnClientDataSet *itens = curSERVICONOTAITEM();
    itens->First();
    const auto data = [&](const char *coluna) {
        TnField *f = curCFGESCRITORIO()->FindField(L(coluna));
        return Data(f && !f->IsNull() ? f->AsDate() : QDate());
    };
    e.Set(L("usuario"), FCfgNfse->ExtrairURLDaCfgNfse(L("usuario")));
    e.Set(L("pass"), FCfgNfse->Senha);
    e.Set(L("prf"), FCfgNfse->ExtrairURLDaCfgNfse(L("prf")));
    e.Set(L("usr"), Nota("INSCRFEDERAL"));
    e.Set(L("ctr"), Nota("NUMERONS"));
    e.Set(L("cnpj"), Nota("TOMADOR_DOC"));
    e.Set(L("cnpjn"), Nutil::LimparString(Nota("TOMADOR_RAZAO"), false, false, false));
    e.Set(L("ie"), QString());
    e.Set(L("im"), Nota("INSCRMUNICESTAB"));
    e.Set(L("lgr"), Nota("LOGRADCLIENTE") + L(" ") + Nota("ENDERECOCLIENTE"));
    e.Set(L("num"), Nota("NUMENDERCLIENTE"));
    e.Set(L("cpl"), Nota("COMPLENDERCLIENTE"));
    e.Set(L("bai"), Nota("BAIRROENDERCLIENTE"));
    e.Set(L("cid"), Nota("NOMEMUNIC"));
    e.Set(L("est"), Nota("SIGLAESTADO"));
    e.Set(L("cep"), Nutil::LimparStrToInteger(Nota("CEPENDERCLIENTE"), L("0")));
    e.Set(L("fon"), Nota("DDDFONECLIENTE") + Nota("NUMEROFONECLIENTE"));
    e.Set(L("mail"), Nota("EMAILCLIENTE"));
    e.Set(L("dat"), data("DATAEMISSAONS"));
    e.Set(L("f1n"), Nota("NUMERONS"));
    e.Set(L("f1d"), Campo(itens, "VISTAPRAZO") == L("2")
                        ? Data(PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), Nota("SERIENS")))
                        : data("DATAEMISSAONS"));
    e.Set(L("f1v"), Dois(NotaValor("VALORLIQUIDO")));

    // Up to eight service lines, all at the invoice's rate.
    const QString aliquota = Dois(PegarAliquota());
    const bool optante = Campo(curSERVICONOTACOMPLEM(), "OPTANTESIMPLESNACIONAL") == L("1");
    int k = 0;
    for (itens->First(); !itens->Eof() && k < 8; itens->Next()) {
        ++k;
        const QString valor = Dois(itens->FindField(L("VALORTOTALSERVNOTAITEM"))->AsDecimal());
        e.Set(L("item%1").arg(k), PegarCodigoServicoItem());
        e.Set(L("aliq%1").arg(k), aliquota);
        e.Set(L("val%1").arg(k), valor);
        if (optante) {
            e.Set(L("iteser%1").arg(k), Campo(itens, "CODIGOMUNICIPAL"));
            e.Set(L("alqser%1").arg(k), aliquota);
            e.Set(L("valser%1").arg(k), valor);
        }
    }
    itens->First();
    const bool retido = itens->FindField(L("VALORISSRETIDO"))->AsDecimal() > Decimal();
    e.Set(L("loc"), L("0000"));
    e.Set(L("ret"), retido ? L("SIM") : L("NAO"));
    e.Set(L("txt"), MontarDiscriminacao());
    const QString total = Dois(CalcularValorTotalNota());
    e.Set(L("val"), total);
    e.Set(L("valtrib"), total);
    e.Set(L("iss"), Dois(NotaValor("VALORISS")));
    e.Set(L("issret"), retido ? Dois(NotaValor("VALORISSRETIDO")) : L("0.00"));
    e.Set(L("desci"), L("0.00"));
    e.Set(L("desco"), Dois(NotaValor("VALORBONIF")));
    for (const auto &[membro, coluna] : {std::pair{"binss", "BASEINSS"},
                                         {"birrf", "BASEIRRF"},
                                         {"bcsll", "BASECSLL"},
                                         {"bpis", "BASEPIS"},
                                         {"bcofins", "BASECOFINS"},
                                         {"ainss", "ALIQINSS"},
                                         {"airrf", "ALIQIRRF"},
                                         {"acsll", "ALIQCSLL"},
                                         {"apis", "ALIQPIS"},
                                         {"acofins", "ALIQCOFINS"},
                                         {"inss", "VALORINSS"},
                                         {"irrf", "VALORIRRF"},
                                         {"csll", "VALORCSLL"},
                                         {"pis", "VALORPIS"},
                                         {"cofins", "VALORCOFINS"}})
        e.Set(L(membro), Dois(NotaValor(coluna)));
    e.Set(L("paisest"), QString());
    if (FTemDadosSimplesNacional) {
        e.Set(L("ssrecbr"), Dois(FDadosSimplesNacional.ReceitaBruta));
        e.Set(L("ssanexo"), FDadosSimplesNacional.AnexoEnqSimples);
        e.Set(L("ssdtini"), Data(FDadosSimplesNacional.DataInicioAtividade));
    }
}

QString TKalvoDPGerarArqRPSMGM::EnviarNfse()
{
    TnWsdlServicoParams p;
    p.Url = FCfgNfse->ExtrairURLDaCfgNfse(L("URLEnvio"), true);
    p.PastaLog = FParPath;
    p.Descricao = L("Envio_Lote_") + FNumeroLote;
    p.MostrarExceptionPadrao = false;
    p.Homologacao = FCfgNfse->Homologacao();
    // The office's password travels in the request; the logs never show it.
    p.Segredos = FCfgNfse->Segredos();
    TnWsdlServicoMGMEnvio cliente(p, FNFSe->Raiz());
    return cliente.ChamarAndLog(FNFSe->Raiz().Xml());
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSMGM);
