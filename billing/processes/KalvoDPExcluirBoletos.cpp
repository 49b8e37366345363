// Removal of boleto data: a bound listing of open receivables with a nosso número, marks checked against the
// protocol, and one transaction for every marked row; a receivable paid meanwhile stops the whole save.
#include "billing/processes/KalvoDPExcluirBoletos.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"

using namespace KalvoMensagens;

namespace
{
namespace A = KalvoServicoVariavelApoio;
const QString kExcluir = QStringLiteral("EXCLUIR");
const QString kProtocolo = QStringLiteral("CODIGOPROTOCOLO");
} // namespace

void TKalvoDPExcluirBoletos::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPExcluirBoletos"), L("00 Movimentos\\00 Financeiro"), L("Excluir Boletos"), 23);
}

void TKalvoDPExcluirBoletos::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Excluir Boletos"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 1));
    p.Add({.Alias = L("pCodigoCaixaConta"),
           .Caption = L("Conta Caixa"),
           .CtrlType = ntcLink,
           .Position = 2,
           .Dicionario = L("CODIGOCAIXACONTA"),
           .Consult = L("KalvoDCCaixaConta"),
           .ConsultFields = L("CODIGOCAIXACONTA")});
    p.Add({.Alias = L("pFiltrar"),
           .Caption = L("Filtrar Por"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Documento=1;Número da Nota=2"),
           .Position = 3,
           .Value = L("1")});
    p.Add({.Alias = L("pNumeroDcto"),
           .Caption = L("Documento"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Requerid = true,
           .Dicionario = L("NUMERODCTOCR"),
           .Consult = L("KalvoDCContaReceber"),
           .ConsultFields = L("NUMERODCTOCR")});
    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série"),
           .CtrlType = ntcLink,
           .Position = 5,
           .Dicionario = L("SERIENS"),
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS"),
           .Enabled = false});
    p.Add({.Alias = L("pNumeroNSInicial"), .Caption = L("Número Nota Inicial"), .Position = 6, .Enabled = false});
    p.Add({.Alias = L("pNumeroNSFinal"), .Caption = L("Número Nota Final"), .Position = 7, .Enabled = false});
    // While the window draws no grid to mark rows in, and for runs without a window: every listed boleto is
    // removed in the same run (a protocolled one after its question).
    p.Add({.Alias = L("pExcluirListados"),
           .Caption = L("Excluir os boletos listados"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = 8,
           .Value = L("0")});
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L("CODIGOESCRIT"))->SetDisplayLabel(L("Escritório"));
    ds.AddField<TnStringField>(L("NUMERODCTOCR"), 20)->SetDisplayLabel(L("Documento"));
    ds.AddField<TnIntegerField>(L("CODIGOCLIENTE"))->SetDisplayLabel(L("Cliente"));
    ds.AddField<TnStringField>(L("SERIENS"), 15)->SetDisplayLabel(L("Série"));
    ds.AddField<TnIntegerField>(L("NUMERONS"))->SetDisplayLabel(L("Número Nota"));
    ds.AddField<TnDateTimeField>(L("DATAEMISSAOCR"))->SetDisplayLabel(L("Emissão"));
    ds.AddField<TnDateTimeField>(L("DATAVCTOCR"))->SetDisplayLabel(L("Vencimento"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L("VALORCR"), 2, 18);
    valor->SetDisplayLabel(L("Valor (R$)"));
    valor->SetDisplayFormat(L("##,#0.00"));
    ds.AddField<TnStringField>(L("NOSSONUMERO"), 20)->SetDisplayLabel(L("Nosso Número"));
    TnField *excluir = ds.AddField<TnIntegerField>(kExcluir);
    excluir->SetDisplayLabel(L("Excluir?"));
    excluir->Definicao().TipoControle = ntcComboBox;
    excluir->Definicao().NomesValores = {L("Não=0"), L("Sim=1")};
    ds.AddField<TnIntegerField>(kProtocolo)->SetVisible(false);
    ds.AddField<TnIntegerField>(L("SEQITEMPRO"))->SetVisible(false);
    ds.CreateDataSet();
}

void TKalvoDPExcluirBoletos::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    const int escrit = A::EscritorioAtivo();
    if (escrit != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    FTemAlteracoes = false;
}

void TKalvoDPExcluirBoletos::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (item.Alias().compare(L("pFiltrar"), Qt::CaseInsensitive) != 0)
        return;
    const bool documento = item.GetAsIntegerDef(1) == 1;
    EdEnabledField(L("pNumeroDcto"), documento);
    EdRequiredField(L("pNumeroDcto"), documento);
    for (const char *alias : {"pSerieNS", "pNumeroNSInicial", "pNumeroNSFinal"}) {
        EdEnabledField(L(alias), !documento);
        EdRequiredField(L(alias), !documento);
    }
    if (documento) {
        for (const char *alias : {"pSerieNS", "pNumeroNSInicial", "pNumeroNSFinal"})
            Param(L(alias)).Clear();
    } else {
        Param(L("pNumeroDcto")).Clear();
    }
}

void TKalvoDPExcluirBoletos::Executar()
{
    TnDMPowerParamTab::Executar();
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FFiltrar = Param(L("pFiltrar")).GetAsIntegerDef(1);
    FCodigoCaixaConta = Param(L("pCodigoCaixaConta")).GetAsIntegerDef(-1);
    FNumeroDcto = Param(L("pNumeroDcto")).GetAsString().trimmed();
    FSerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
    FNumeroNSInicial = Param(L("pNumeroNSInicial")).GetAsIntegerDef(-1);
    FNumeroNSFinal = Param(L("pNumeroNSFinal")).GetAsIntegerDef(-1);
    CarregarDadosGrid();
    FTemAlteracoes = false;
    if (Param(L("pExcluirListados")).GetAsIntegerDef(0) == 1) {
        // Asked to remove every boleto listed (a run without its window): each one removed is an item.
        PedirItens();
        MudarFlagExclusaoRegistroGridTodas(1);
        const int marcados = int(nClientDataSet().RecordCount());
        ExcluirBoletosSelecionados();
        AtualizarGravar();
        const int excluidos = marcados - int(nClientDataSet().RecordCount());
        ItemGravado(excluidos);
        MsgTree(tmSucesso, KalvoSBoletosExcluidos(excluidos));
    }
}

QString TKalvoDPExcluirBoletos::MontarSQLContasReceber(QVariantList &params) const
{
    QString sql = L("select CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, "
                    "VALORCR, NOSSONUMERO, CODIGOPROTOCOLO, SEQITEMPRO from CONTARECEBER "
                    "where CODIGOESCRIT = ? and STATUSCR = 1 and NUMERODCTOCR is not null and NOSSONUMERO is not null");
    params = {FCodigoEscrit};
    if (FCodigoCaixaConta != -1) {
        sql += L(" and CODIGOCAIXACONTA = ?");
        params << FCodigoCaixaConta;
    }
    if (FFiltrar == 1) {
        sql += L(" and NUMERODCTOCR = ?");
        params << FNumeroDcto;
    } else {
        sql += L(" and SERIENS = ? and NUMERONS between ? and ?");
        params << FSerieNS << FNumeroNSInicial << FNumeroNSFinal;
    }
    return sql + L(" order by CODIGOESCRIT, NUMERODCTOCR");
}

void TKalvoDPExcluirBoletos::CarregarDadosGrid()
{
    TnClientDataSet &ds = nClientDataSet();
    Nutildb::EmptyDataSetCDS(&ds);
    QVariantList params;
    const QString sql = MontarSQLContasReceber(params);
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    if (r->RecordCount() > 0)
        ConfigurarProgressoTotal(0, r->RecordCount(), L("Carregando Boletos..."));
    for (r->First(); !r->Eof(); r->Next()) {
        auto v = [&](const char *c) { return r->FieldByName(L(c))->Value(); };
        const QVariant nosso = v("NOSSONUMERO");
        ds.AppendRow({v("CODIGOESCRIT"), v("NUMERODCTOCR"), v("CODIGOCLIENTE"), v("SERIENS"), v("NUMERONS"),
                      v("DATAEMISSAOCR"), v("DATAVCTOCR"), v("VALORCR"), nosso.isNull() ? QVariant() : nosso.toString(),
                      0, v("CODIGOPROTOCOLO"), v("SEQITEMPRO")});
        IncProgressoTotal();
    }
    ds.MergeChangeLog();
    ds.First();
}

bool TKalvoDPExcluirBoletos::ValidarTemProtocoloPodeExcluir()
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.FieldByName(kProtocolo)->AsInteger() < 1)
        return true;
    return Ndialogs::nMessageDlg(KalvoSBoletoProtocolado(ds.FieldByName(L("NUMERODCTOCR"))->AsString()), mtInformation,
                                 {L("Sim"), L("Não")}) == 0;
}

void TKalvoDPExcluirBoletos::SetarFlagExcluir(int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    ds.Edit();
    ds.FieldByName(kExcluir)->SetAsInteger(valor);
    ds.Post();
}

void TKalvoDPExcluirBoletos::MudarFlagExclusaoRegistroGrid()
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty())
        return;
    if (ds.FieldByName(kExcluir)->AsInteger() == 1)
        SetarFlagExcluir(0);
    else if (ValidarTemProtocoloPodeExcluir())
        SetarFlagExcluir(1);
    AtualizarGravar();
}

void TKalvoDPExcluirBoletos::MudarFlagExclusaoRegistroGridTodas(int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    const int recNo = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int atual = ds.FieldByName(kExcluir)->AsInteger();
        const int novo = valor < 0 ? 1 - atual : valor;
        if (novo == atual)
            continue;
        if (novo == 1 && !ValidarTemProtocoloPodeExcluir())
            continue;
        SetarFlagExcluir(novo);
    }
    if (recNo > 0)
        ds.SetRecNo(recNo);
    AtualizarGravar();
}

void TKalvoDPExcluirBoletos::AtualizarGravar()
{
    TnClientDataSet &ds = nClientDataSet();
    FTemAlteracoes = false;
    for (int i = 0; i < ds.RecordCount() && !FTemAlteracoes; ++i)
        FTemAlteracoes = ds.ValueAt(i, ds.FieldIndex(kExcluir)).toInt() == 1;
}

bool TKalvoDPExcluirBoletos::nDBGridKeyDown(int key, int, const QString &)
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty())
        return false;
    const int atual = ds.FieldByName(kExcluir)->AsInteger();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        MudarFlagExclusaoRegistroGrid();
    else if ((key == Qt::Key_S && atual == 0) || (key == Qt::Key_N && atual == 1))
        MudarFlagExclusaoRegistroGrid();
    else if (key != Qt::Key_S && key != Qt::Key_N)
        return false;
    return true;
}

int TKalvoDPExcluirBoletos::nDBGridDrawColumnCell(bool selecionada)
{
    if (selecionada)
        return 0xFFFFFF;
    TnClientDataSet &ds = nClientDataSet();
    // Rows are listed unmarked: a marked row is one whose mark differs from the listed value.
    return !ds.IsEmpty() && ds.FieldByName(kExcluir)->AsInteger() == 1 ? 0x00FF00 : 0;
}

void TKalvoDPExcluirBoletos::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    ExcluirBoletosSelecionados();
    AtualizarGravar();
}

void TKalvoDPExcluirBoletos::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
    MudarFlagExclusaoRegistroGridTodas(0);
    FTemAlteracoes = false;
}

void TKalvoDPExcluirBoletos::ExcluirBoletosSelecionados()
{
    TnClientDataSet &ds = nClientDataSet();
    QList<int> removidas; // rows of the grid, taken off only once the transaction is committed
    TnTransacao t(nDMConexao());
    for (int i = 0; i < ds.RecordCount(); ++i) {
        auto v = [&](const QString &c) { return ds.ValueAt(i, ds.FieldIndex(c)); };
        if (v(kExcluir).toInt() != 1)
            continue;
        const QVariantList chave = {v(L("CODIGOESCRIT")), v(L("NUMERODCTOCR"))};
        // Only a receivable still open: one paid since the listing keeps its boleto, and nothing of this save stays.
        if (Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null "
                                         "where CODIGOESCRIT = ? and NUMERODCTOCR = ? and STATUSCR = 1"),
                                       chave) != 1)
            throw EnException(KalvoSBoletoNaoAberto(v(L("NUMERODCTOCR")).toString()));
        if (v(kProtocolo).toLongLong() > 0) {
            Nutildb::ExecutarSQLDireto(L("update CONTARECEBER set CODIGOPROTOCOLO = null, SEQITEMPRO = null "
                                         "where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                       chave);
            Nutildb::ExecutarSQLDireto(
                L("update PROTOCOLOITEM set CANCELADO = 1 where CODIGOPROTOCOLO = ? and SEQITEMPRO = ?"),
                {v(kProtocolo), v(L("SEQITEMPRO"))});
        }
        removidas << i;
    }
    t.Commit();
    for (qsizetype k = removidas.size() - 1; k >= 0; --k) {
        ds.SetRecNo(removidas[k] + 1);
        ds.Delete();
    }
    ds.MergeChangeLog();
    ds.First();
}

KALVO_REGISTER_CLASS(TKalvoDPExcluirBoletos);
