// The accounting entries of a billing document: generated through the billing accounting, read back as a grid.
#include "financial/ledger/FprDMFprLctoCtb.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/GerarContabilizacao.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"

namespace
{
const char *const kGeracao = "TKalvoDPGerarContabilizacao";
} // namespace

void TnFprDMFPRLCTOCTB::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("02 Movimentos\\");
    m.caption = L("Prévia Lançamento Contábil");
    m.criarMenu = false;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDMFPRLCTOCTB"), d, QString());
}

void TnFprDMFPRLCTOCTB::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Prévia Lançamento Contábil"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Dicionario = L("CODIGOESCRIT")});
    p.Add({.Alias = L("pNumeroDcto"), .Caption = L("Documento")});
    p.Add({.Alias = L("pSerieNS"), .Caption = L("Série")});
    p.Add({.Alias = L("pNumeroNS"), .Caption = L("Nota Fiscal")});
    p.Add({.Alias = L("pCodigoCliente"), .Caption = L("Cliente")});
    p.Add({.Alias = L("pDataEmissao"), .Caption = L("Data Emissão"), .CtrlType = ntcActData});
    p.Add({.Alias = L("pValor"), .Caption = L("Valor")});
}

void TnFprDMFPRLCTOCTB::GerarContabilizacao()
{
    if (!nClasseDisponivel(L(kGeracao)))
        throw EnException(L("A geração da contabilização do faturamento não está disponível."));
    // Only an office that accounts on the accrual basis gets entries when its documents are written.
    const QVariant contabiliza = nDMSQLDataSet::PegarValorCampo(
        L("CFGESCRITORIO"), L("CONTABILIZA"), L("CODIGOESCRIT = ?"), {Param(L("pCodigoEscrit")).GetAsIntegerDef(0)});
    if (contabiliza.isNull() || contabiliza.toString().trimmed() != L("1"))
        return;
    std::unique_ptr<IKalvoGerarContabilizacao> geracao = CriarDMNovoAs<IKalvoGerarContabilizacao>(L(kGeracao));
    TnParametrosContabilizacao p;
    p.CodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    p.DataInicial = p.DataFinal = Param(L("pDataEmissao")).GetAsDate();
    p.Destino = 3;
    if (EhNota()) {
        p.Gerar = L("0");
        p.SerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
        p.NumeroNS = Param(L("pNumeroNS")).GetAsString().trimmed();
    } else {
        p.Gerar = L("1");
        p.NumeroDcto = Param(L("pNumeroDcto")).GetAsString().trimmed();
    }
    const QList<TnMensagemContabilizacao> msgs = geracao->GerarContabilizacao(p);
    if (msgs.isEmpty())
        return;
    QStringList textos;
    for (const TnMensagemContabilizacao &m : msgs)
        textos << m.Texto;
    throw EnException(textos.join(L("\n")));
}

void TnFprDMFPRLCTOCTB::CarregarContabilizacao()
{
    FLinhas.clear();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    QString sql = L("select L.FPRCHAVELCTOCTB, L.DATALCTOCTB, L.CONTACTBDEB, L.CONTACTBCRED, L.VALORLCTOCTB, "
                    "L.CODIGOHISTCTB, L.COMPLHISTCTB from FPRLCTOCTB L join %1 K on K.CODIGOESCRIT = L.CODIGOESCRIT "
                    "and K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where L.CODIGOESCRIT = ? and %2 order by "
                    "L.FPRCHAVELCTOCTB");
    QVariantList params{escrit};
    if (EhNota()) {
        sql = sql.arg(L("SERVICONOTACTB"), L("K.SERIENS = ? and K.NUMERONS = ?"));
        params << Param(L("pSerieNS")).GetAsString().trimmed() << Param(L("pNumeroNS")).GetAsIntegerDef(0);
    } else {
        sql = sql.arg(L("CONTARECEBERCTB"), L("K.NUMERODCTOCR = ?"));
        params << Param(L("pNumeroDcto")).GetAsString().trimmed();
    }
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    for (r->First(); !r->Eof(); r->Next())
        FLinhas.append({r->Fields(0)->AsInt64(), r->Fields(1)->AsDate(),
                        r->Fields(2)->IsNull() ? 0 : r->Fields(2)->AsInt64(),
                        r->Fields(3)->IsNull() ? 0 : r->Fields(3)->AsInt64(), r->Fields(4)->AsDecimal(),
                        r->Fields(5)->IsNull() ? 0 : r->Fields(5)->AsInteger(), r->Fields(6)->AsString()});
}

QString TnFprDMFPRLCTOCTB::Titulo() const
{
    return L("Prévia Lançamento Contábil");
}

QStringList TnFprDMFPRLCTOCTB::Colunas() const
{
    return {L("DATALCTOCTB"),  L("CONTACTBDEB"),   L("CONTACTBCRED"),
            L("VALORLCTOCTB"), L("CODIGOHISTCTB"), L("COMPLHISTCTB")};
}

QString TnFprDMFPRLCTOCTB::Rotulo(const QString &campo) const
{
    static const QHash<QString, QString> r{{L("DATALCTOCTB"), L("Data")},        {L("CONTACTBDEB"), L("Débito")},
                                           {L("CONTACTBCRED"), L("Crédito")},    {L("VALORLCTOCTB"), L("Valor")},
                                           {L("CODIGOHISTCTB"), L("Histórico")}, {L("COMPLHISTCTB"), L("Complemento")}};
    return r.value(campo.toUpper(), campo);
}

QVariant TnFprDMFPRLCTOCTB::Valor(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= FLinhas.size())
        return QVariant();
    const TnLinha &l = FLinhas[linha];
    const QString c = campo.toUpper();
    if (c == L("DATALCTOCTB"))
        return l.Data.toString(L("dd/MM/yyyy"));
    if (c == L("CONTACTBDEB"))
        return l.ContaDebito ? QVariant(l.ContaDebito) : QVariant();
    if (c == L("CONTACTBCRED"))
        return l.ContaCredito ? QVariant(l.ContaCredito) : QVariant();
    if (c == L("VALORLCTOCTB"))
        return l.Valor.ToString(2).replace(u'.', u',');
    if (c == L("CODIGOHISTCTB"))
        return l.Historico;
    if (c == L("COMPLHISTCTB"))
        return l.Complemento;
    return QVariant();
}

KALVO_REGISTER_CLASS(TnFprDMFPRLCTOCTB);
