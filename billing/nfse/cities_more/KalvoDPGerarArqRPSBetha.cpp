// The lot of system 2.
#include "billing/nfse/cities_more/KalvoDPGerarArqRPSBetha.h"

#include "billing/nfse/cities_abrasf2/KalvoAbrasf2Apoio.h"
#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/CfgNfse.h"

using nAbrasf2::Campo;
using nAbrasf2::Nulo;

namespace
{
// The municipality whose registrations keep their dash.
constexpr int kMunicipioInscricaoComTraco = 4204202;

QString Dois(const Decimal &v)
{
    return nRegrasRps::IntFormatFloat(v, 2);
}
} // namespace

void TKalvoDPGerarArqRPSBetha::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPGerarArqRPSBetha"), L("00 Arquivos"), L("Gerar Arquivo RPS (Betha)"), -1);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPGerarArqRPSBetha::Executar()
{
    FCodigoMunicipioRaisEscrit = 0;
    TKalvoGerarLoteRpsBetha::Executar();
}

QString TKalvoDPGerarArqRPSBetha::FormatarItemListaServico(const QString &codigo)
{
    QString c = codigo;
    const int i = c.indexOf(u'.');
    if (i >= 0)
        c.remove(i, 1);
    c = c.trimmed();
    return c.size() < 4 ? L("0") + c : c;
}

QString TKalvoDPGerarArqRPSBetha::NamespaceLote()
{
    FCodigoMunicipioRaisEscrit = Nota("CODIGORAISESCRIT").toInt();
    return PegarCfgNfsePorEscrit(FParCodigoEscrit)->ExtrairURLDaCfgNfse(L("XmlNs"));
}

QString TKalvoDPGerarArqRPSBetha::IdLote()
{
    return L("Lote1");
}

QString TKalvoDPGerarArqRPSBetha::IdInfRps(const QString &posicao)
{
    return L("rps") + posicao;
}

QString TKalvoDPGerarArqRPSBetha::PrefixoArquivo()
{
    return L("LOTE_RPS_BETHA_");
}

QString TKalvoDPGerarArqRPSBetha::TextoArquivo(QString texto)
{
    return texto;
}

QString TKalvoDPGerarArqRPSBetha::EmailTomador()
{
    const QString e = Nota("EMAILCLIENTE");
    const int i = e.indexOf(u';');
    return i >= 0 ? e.left(i) : e;
}

QString TKalvoDPGerarArqRPSBetha::TelefoneTomador()
{
    return Nota("DDDFONECLIENTE").trimmed() + Nota("NUMEROFONECLIENTE").trimmed();
}

QString TKalvoDPGerarArqRPSBetha::LimparInscricaoMunicipal(const QString &inscricao)
{
    if (Nota("CODIGORAISESCRIT").toInt() != kMunicipioInscricaoComTraco)
        return Nutil::LimparStrToInteger(inscricao);
    QString r;
    for (const QChar c : inscricao)
        if (c.isDigit() || c == u'-')
            r += c;
    return r;
}

// "{[[Descricao=...][Quantidade=...][ValorUnitario=...]]...}", the due date and observations after the last item.
QString TKalvoDPGerarArqRPSBetha::MontarDiscriminacaoRps()
{
    TnItemDiscriminacaoArray itens = GerarItensDiscriminacao();
    const QString obs = MontarDescrVencimentoObs();
    if (!itens.isEmpty() && !obs.trimmed().isEmpty())
        itens.last().Descricao += L(" \r\n\r\n\r\n") + obs;
    QString r;
    for (const TnItemDiscriminacao &i : itens) {
        r += L("[[Descricao=") + i.Descricao + L("][Quantidade=") + Dois(i.Quantidade) + L("][ValorUnitario=") +
             Dois(i.ValorUnitario) + u']';
        if (i.DescontoIncondicionado > Decimal())
            r += L("[DescontoIncondicionado=") + Dois(i.DescontoIncondicionado) + u']';
        r += L("]\r\n");
    }
    return u'{' + r + u'}';
}

QString TKalvoDPGerarArqRPSBetha::AliquotaSemValor()
{
    return Nulo(curCFGESCRITORIO(), "ALIQUOTAISSPADRAO") ? QString() : L("{exc}0.00{/exc}");
}

void TKalvoDPGerarArqRPSBetha::MontarCondicaoPagamento(nXmlRpsBetha::IXMLInfRpsType inf)
{
    nXmlRpsBetha::IXMLCondicaoPagamentoType cond = inf.CondicaoPagamento();
    if (Nota("VISTAPRAZO").toInt() != 2) {
        cond.SetCondicao(L("A_VISTA"));
        cond.SetQtdParcela(L("1"));
        cond.Parcelas().SetParcela(L("1"));
        TnField *emissao = curCFGESCRITORIO()->FindField(L("DATAEMISSAONS"));
        cond.Parcelas().SetDataVencimento(emissao && !emissao->IsNull() ? emissao->AsDate().toString(L("dd/MM/yyyy"))
                                                                        : QString());
        cond.Parcelas().SetValor(Dois(NotaValor("VALORLIQUIDO")));
        return;
    }
    cond.SetCondicao(L("A_PRAZO"));
    cond.SetQtdParcela(QString());
    if (!CurCONDICAOPAGAMENTO())
        AbrirCurCondicaoPagamento(FParCodigoEscrit, FParSerieNF, FParNumNotaInicio, FParNumNotaFinal);
    TnClientDataSet *cr = CurCONDICAOPAGAMENTO();
    int parcelas = 0;
    const QString numero = Nota("NUMERONS");
    for (cr->First(); !cr->Eof(); cr->Next()) {
        if (Campo(cr, "NUMERONS") != numero)
            continue;
        const QString doc = Campo(cr, "NUMERODCTOCR");
        const int traco = doc.indexOf(u'-');
        const QString parte = traco >= 0 ? doc.mid(traco + 1) : QString();
        nXmlRpsBetha::IXMLParcelaType p = cond.AdicionarParcelas();
        p.SetParcela(parte.isEmpty() ? L("1") : parte);
        TnField *venc = cr->FindField(L("DATAVENCIMENTO"));
        p.SetDataVencimento(venc && !venc->IsNull() ? venc->AsDate().toString(L("dd/MM/yyyy")) : QString());
        p.SetValor(Dois(cr->FindField(L("VALOR"))->AsDecimal()));
        ++parcelas;
    }
    if (parcelas > 0)
        cond.SetQtdParcela(QString::number(parcelas));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSBetha);
