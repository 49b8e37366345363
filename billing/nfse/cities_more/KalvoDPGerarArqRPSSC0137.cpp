// The Joinville lot file.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSSC0137.h"

#include "billing/nfse/cities_abrasf/KalvoAbrasf2Apoio.h"
#include "billing/nfse/cities_more/KalvoLoteArquivoApoio.h"
#include "billing/nfse/cities_more/bindings/KalvoXMLRPSJoinville.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

using namespace nXmlRpsJoinville;
using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}
} // namespace

void TKalvoDPGerarArqRPSSC0137::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPGerarArqRPSSC0137"), L("00 Arquivos"), L("KalvoDPGerarArqRPSSC0137"), -1);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPGerarArqRPSSC0137::Executar()
{
    TKalvoGerarArqRPS::Executar();
    if (!nLoteArquivo::Iniciar(*this))
        return;
    // This layout adds no discount items to the total nor leaves them out of the description.
    FCfgEscritorio.SomarTroco = false;
    FSomarDescontos = false;
    auto doc = NewLote();
    IXMLLoteType lote = doc->Raiz();
    int incluidas = 0;
    TnClientDataSet *notas = curCFGESCRITORIO();
    for (notas->First(); !notas->Eof(); notas->Next()) {
        const QString numero = Nota("NUMERONS");
        AbrirCurServicoNotaItem(FParCodigoEscrit, Nota("SERIENS"), numero.toInt());
        TnClientDataSet *itens = curSERVICONOTAITEM();
        TnClientDataSet *co = curSERVICONOTACOMPLEM();
        const bool temComplemento = co->Locate(L("SERIENS;NUMERONS"), {Nota("SERIENS"), numero.toInt()});
        if (itens->IsEmpty()) {
            MsgTree(tmAviso, L("Não foi possível incluir o RPS n° %1 (série \"%2\") no lote pois já está cancelado.")
                                 .arg(numero, Nota("SERIENS").trimmed()));
            continue;
        }
        const QString cliente = Nota("CODIGOCLIENTE");
        const nLoteArquivo::TnTomadorVerificado tomadorOk = nLoteArquivo::VerificarTomador(*this);
        const QString &documento = tomadorOk.Documento;
        const QString &cep = tomadorOk.Cep;
        // A street number that is not a whole number is a problem of the lot, not the end of the run.
        const bool numeroOk = tomadorOk.NumeroInteiro;
        const int numeroEnder = tomadorOk.Numero;
        if (!numeroOk && !Nulo(notas, "NUMENDERCLIENTE")) {
            MsgTree(tmAviso, L("Cliente ") + cliente + L(" com NUMERO incorreto :") + Nota("NUMENDERCLIENTE"));
            FOcorreramErros = true;
        }

        // Description: items, withholdings and the invoice's net value, due date, then the observations.
        const QString crlf = L("\r\n");
        QString descricao;
        QString codigo;
        Decimal ressarcimentos;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            descricao += Campo(itens, "CODIGOSERVICOESCRIT") + L(" - ") + Campo(itens, "DESCRSERVICOESCRIT") + L(" ") +
                         Campo(itens, "OBSSERVNOTAITEM") + L(" - R$ ") +
                         nFormatarNumero(itens->FindField(L("VALORTOTALSERVNOTAITEM"))->AsDecimal()) + crlf;
            if (codigo.isEmpty())
                codigo = Campo(itens, "CODIGOMUNICIPAL");
        }
        if (FDeduzirRessarcimentos)
            ressarcimentos = CalcularTotalServicosPorTipo(2);
        for (auto [rotulo, coluna] : {std::pair{"Retenção IRRF: R$ ", "VALORIRRF"},
                                      {"Retenção CSLL: R$ ", "VALORCSLL"},
                                      {"Retenção PIS: R$ ", "VALORPIS"},
                                      {"Retenção COFINS: R$ ", "VALORCOFINS"},
                                      {"Retenção INSS: R$ ", "VALORINSS"},
                                      {"Retenção ISS: R$ ", "VALORISSRETIDO"},
                                      {"Líquido da NF: R$ ", "VALORLIQUIDO"}})
            descricao += VerificaGeraValor(L(rotulo), notas->FindField(L(coluna)), crlf);
        descricao += crlf;
        const QDate venc = PegarDataVencimentoNF(FParCodigoEscrit, numero.toInt(), Nota("SERIENS"));
        if (Nota("VISTAPRAZO").toInt() == 2 && venc.isValid())
            descricao += L("Vencimento: ") + venc.toString(L("dd/MM/yyyy")) + crlf;
        if (!FCfgEscritorio.DescrPadraoServicos.isEmpty())
            descricao = FCfgEscritorio.DescrPadraoServicos;
        descricao = nRegrasRps::IntercalarStringsComSeparador({descricao, Nota("OBSERVNOTA"), FParObservacao}, crlf);

        Decimal aliqExcecao;
        if (codigo.trimmed().isEmpty())
            PegarCamposExcecaoIss(FParCodigoEscrit, cliente.toInt(), codigo, aliqExcecao);
        if (codigo.trimmed().isEmpty())
            for (itens->First(); !itens->Eof() && codigo.isEmpty(); itens->Next())
                codigo = nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOMUNICIPAL"),
                                                        L("CODIGOSERVICOESCRIT = ?"),
                                                        {Campo(itens, "CODIGOSERVICOESCRIT").toInt()})
                             .toString()
                             .trimmed();
        codigo = nRegrasRps::FormatarCodigoMunicipal(codigo.trimmed(), true);
        if (!(NotaValor("VALORBRUTO") > Decimal())) {
            MsgTree(tmAviso, L("Nota Fiscal") + numero + L(" com Valor Total = 0,00"));
            FOcorreramErros = true;
        }
        if (codigo.isEmpty()) {
            itens->First();
            MsgTree(tmAviso, L("Serviço ") + Campo(itens, "CODIGOSERVICOESCRIT") + L(" sem código municipal"));
            FOcorreramErros = true;
        }
        const Decimal aliquota = PegarAliquota();
        const Decimal retido = NotaValor("VALORISSRETIDO");

        lote.Setversao(L("1.0"));
        lote.Setnumero(FNumeroLote.toInt());
        lote.Settipo(1);
        lote.prestador().Setdocumento(Nutil::LimparStrToAlphaNumeric(Nota("INSCRFEDERAL")));
        lote.prestador().Setrazao_social(Nota("NOMEESTAB"));
        IXMLRpsType rps = lote.rps().Add();
        rps.Setserie(Nota("SERIENS").trimmed());
        TnField *emissao = notas->FindField(L("DATAEMISSAONS"));
        rps.Setdata(emissao && !emissao->IsNull() ? emissao->AsDate().toString(L("yyyy-MM-dd")) : QString());
        rps.Setnumero(numero.toInt());
        rps.Setoperacao(Nota("OPERACAO").trimmed() == L("0") ? L("I") : L("C"));
        rps.Settipo(Nota("TIPO").toInt());
        IXMLTomadorType t = rps.tomador();
        t.Setdocumento(documento);
        t.Setnome(Nota("TOMADOR_RAZAO").left(60));
        t.Setinscricao_municipal(Nutil::LimparStrToInteger(Nota("INSCRMUNIC"), L("0")).toInt());
        t.Setemail(Nota("EMAILCLIENTE"));
        t.Setsituacao_especial(Nota("SITUACAOCLIENTE").toInt());
        t.Setcep(cep);
        t.Setendereco(Nota("LOGRADCLIENTE") + L(" ") + Nota("ENDERECOCLIENTE"));
        if (numeroOk)
            t.Setnumero(numeroEnder);
        t.Setcomplemento(Nota("COMPLENDERCLIENTE"));
        t.Setbairro(Nota("BAIRROENDERCLIENTE"));
        t.Setcidade(Nota("NOMEMUNIC"));
        t.Setestado(Nota("SIGLAESTADO"));
        rps.Setdescricao_servicos(descricao);
        rps.Setvalor_total(Dois(NotaValor("VALORBRUTO")));
        if (FDeduzirRessarcimentos && ressarcimentos > Decimal() &&
            ressarcimentos - NotaValor("VALORBONIF") > Decimal())
            rps.Setvalor_deducao(Dois(ressarcimentos - NotaValor("VALORBONIF")));
        rps.Setservico(codigo);
        rps.Setaliquota_iss(Dois(aliquota));
        rps.Setvalor_iss(Dois(NotaValor("VALORISS") + retido));
        rps.Setiss_retido(retido > Decimal() ? 1 : 0);
        rps.Setvalor_irrf(Dois(NotaValor("VALORIRRF")));
        rps.Setvalor_inss(Dois(NotaValor("VALORINSS")));
        rps.Setvalor_pis(Dois(NotaValor("VALORPIS")));
        rps.Setvalor_cofins(Dois(NotaValor("VALORCOFINS")));
        rps.Setvalor_csll(Dois(NotaValor("VALORCSLL")));
        QString local = temComplemento ? Campo(co, "NOMEMUNIC") : QString();
        if (local.trimmed().isEmpty())
            local = Nota("NOMEMUNICESCRIT");
        rps.Setlocal_servico(local.trimmed() == L("Joinville") ? L("0") : local);
        ++incluidas;
    }
    if (incluidas == 0) {
        MsgTree(tmAviso, L("Todos os RPS informados já foram cancelados."));
        FOcorreramErros = true;
    }
    QString arquivo;
    if (FOcorreramErros) {
        MsgTree(tmAviso, L("Lote RPS não gerado"));
    } else {
        nXml::LimparNoVazio(lote.Node());
        QString texto = lote.Node().OuterXml();
        texto.replace(L("<lote"), L("<lote xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                    "xsi:schemaLocation=\"%1 rps_1.0.xsd\"")
                                      .arg(L(kNamespace)));
        arquivo = CriarArquivoNomeTemporal(L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + texto, FParPath, L("xml"),
                                           L("LOTE_RPS_JOINVILLE_") + FNumeroLote, true);
    }
    GravaLoteBanco();
    if (!arquivo.isEmpty()) {
        MsgTree(tmInformacao, L("Arquivo gerado com sucesso em ") + arquivo);
        IncrementarNumeroLote();
    }
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSSC0137);
