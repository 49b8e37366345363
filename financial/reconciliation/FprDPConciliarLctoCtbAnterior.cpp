// Marking earlier cash entries as reconciled.
#include "financial/reconciliation/FprDPConciliarLctoCtbAnterior.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/DMClientDataSet.h"

#include <QRegularExpression>

namespace
{
const char *const kConciliar = "Conciliar";
} // namespace

void TnFprDPConciliarLctoCtbAnterior::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("05 Utilitários");
    m.caption = L("Conciliar Lançamentos Contábeis Anteriores");
    m.index = 4;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPConciliarLctoCtbAnterior"), d, L("CodigoEscrit"));
}

void TnFprDPConciliarLctoCtbAnterior::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Conciliar Lançamentos Contábeis Anteriores"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pDataConciliacao"),
           .Caption = L("Conciliar até Data"),
           .CtrlType = ntcActData,
           .Requerid = true,
           .Dicionario = L("DicData")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("nFprDCFPRCONTA")});

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L("CodigoEscrit"))
        ->SetDisplayLabel(PegarProduto() == 0 ? L("Escritório") : L("Empresa"));
    ds.AddField<TnIntegerField>(L("CodigoCaixa"))->SetVisible(false);
    ds.AddField<TnDateField>(L("DataCaixa"))->SetDisplayLabel(L("Data"));
    ds.AddField<TnStringField>(L("TipoMovCaixa"), 20)->SetDisplayLabel(L("Movimento"));
    ds.AddField<TnStringField>(L("Historico"), 500)->SetDisplayLabel(L("Histórico"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L("Valor"), 2, 18);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    ds.AddField<TnIntegerField>(L(kConciliar))->SetVisible(false);
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("nDBGridEh"),
                    .Caption = L("Lançamentos"),
                    .DataSet = &ds,
                    .Colunas = {L("CodigoEscrit"), L("DataCaixa"), L("TipoMovCaixa"), L("Historico"), L("Valor")},
                    .OnEscolher = [this](int linha) { Selecionar(linha); },
                    .CorLinha =
                        [this](int linha) {
                            const TnClientDataSet &d = nClientDataSet();
                            return d.ValueAt(linha, d.FieldIndex(L(kConciliar))).toInt() == 1 ? 0xC0F0C0 : 0;
                        },
                    .OnLinhaAtual = [this](int linha) { FLinhaAtual = linha; }});
    AdicionarBotao(
        {.Nome = L("btnSelecionar"), .Caption = L("Selecionar"), .Atalho = L("Ctrl+Return"), .OnClick = [this] {
             Selecionar(FLinhaAtual);
         }});
    AdicionarBotao(
        {.Nome = L("btnSelecionarTodos"), .Caption = L("Selecionar Todos"), .Atalho = L("Ctrl+Ins"), .OnClick = [this] {
             SelecionarTodos();
         }});
}

void TnFprDPConciliarLctoCtbAnterior::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    const QString conta = Param(L("pCodigoConta")).GetAsString().trimmed();
    if (conta.isEmpty())
        return;
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                         {Param(L("pCodigoConta")).GetAsInteger()});
    if (tipo.isNull())
        throw EnField(L("pCodigoConta"), L("Conta não localizada!"));
    if (tipo.toInt() == 1)
        throw EnField(L("pCodigoConta"), L("Conta selecionada é sintética, verifique!"));
}

void TnFprDPConciliarLctoCtbAnterior::Executar()
{
    TnDMPowerParamTab::Executar();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    // Only the offices chosen, each bound; an entry never marked counts as open.
    QVariantList params;
    QStringList marcas;
    for (const QString &e :
         Param(L("pCodigoEscrit")).GetAsString().split(QRegularExpression(L("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = e.toInt(&ok);
        if (!ok)
            throw EnField(L("pCodigoEscrit"), L("Escritório inválido: %1").arg(e));
        params << n;
        marcas << L("?");
    }
    QString sql = L("select CX.CODIGOESCRIT, CX.CODIGOCAIXA, CX.DATACAIXA, CX.TIPOMOVCAIXA, HT.DESCRHISTCTB, "
                    "CX.HISTORICOCAIXA, CX.VALORCAIXA from FPRCAIXA CX join FPRHISTORICO HT on HT.CODIGOHISTCTB = "
                    "CX.CODIGOHISTCTB where coalesce(CX.LCTOCONCICAIXA, 0) = 0 and CX.CODIGOESCRIT in (%1) and "
                    "CX.DATACAIXA <= ?")
                      .arg(marcas.join(L(", ")));
    params << Param(L("pDataConciliacao")).GetAsDate();
    if (!Param(L("pCodigoConta")).GetAsString().trimmed().isEmpty()) {
        sql += L(" and CX.CODIGOCONTA = ?");
        params << Param(L("pCodigoConta")).GetAsInteger();
    }
    sql += L(" order by CX.CODIGOESCRIT, CX.DATACAIXA, CX.CODIGOCAIXA");
    auto q = Nutildb::AbrirSQL(sql, params);
    for (; !q->Eof(); q->Next()) {
        const QString hist = q->Fields(4)->AsString();
        const QString compl_ = q->Fields(5)->AsString();
        ds.AppendRow({q->Fields(0)->Value(), q->Fields(1)->Value(), q->Fields(2)->Value(),
                      q->Fields(3)->AsInteger() == -1 ? L("Crédito") : L("Débito"),
                      compl_.isEmpty() ? hist : hist + L(" ") + compl_, q->Fields(6)->Value(), 0});
    }
    ds.First();
    NotificarGrades();
}

int TnFprDPConciliarLctoCtbAnterior::QtdeMarcados() const
{
    const TnClientDataSet &ds = nClientDataSet();
    int n = 0;
    for (int r = 0; r < ds.RecordCount(); ++r)
        n += ds.ValueAt(r, ds.FieldIndex(L(kConciliar))).toInt() == 1 ? 1 : 0;
    return n;
}

void TnFprDPConciliarLctoCtbAnterior::Inverter(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    ds.SetRecNo(linha + 1);
    ds.Edit();
    TnField *f = ds.FieldByName(L(kConciliar));
    f->SetAsInteger(f->AsInteger() == 1 ? 0 : 1);
    ds.Post();
}

void TnFprDPConciliarLctoCtbAnterior::Selecionar(int linha)
{
    if (linha < 0 || linha >= nClientDataSet().RecordCount())
        return;
    Inverter(linha);
    NotificarGrades();
}

void TnFprDPConciliarLctoCtbAnterior::SelecionarTodos()
{
    TnClientDataSet &ds = nClientDataSet();
    const int atual = ds.RecNo();
    for (int r = 0; r < ds.RecordCount(); ++r)
        Inverter(r);
    if (atual > 0)
        ds.SetRecNo(atual);
    NotificarGrades();
}

void TnFprDPConciliarLctoCtbAnterior::actGravarExecute()
{
    TnClientDataSet &ds = nClientDataSet();
    const int iSel = ds.FieldIndex(L(kConciliar));
    QList<QVariantList> ficam;
    QList<QPair<QVariant, QVariant>> marcados;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < ds.FieldCount(); ++c)
            v << ds.ValueAt(r, c);
        if (ds.ValueAt(r, iSel).toInt() == 1)
            marcados << qMakePair(v[0], v[1]);
        else
            ficam << v;
    }
    if (marcados.isEmpty())
        return;
    {
        // A failure goes on to the caller (the error shown); nothing is marked and the rows stay.
        TnTransacao tr(nDMConexao());
        for (const auto &[escrit, caixa] : marcados)
            Nutildb::ExecutarSQLDireto(
                L("update FPRCAIXA set LCTOCONCICAIXA = 1 where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                {escrit, caixa});
        tr.Commit();
    }
    const int atual = ds.RecNo();
    ds.EmptyDataSet();
    for (const QVariantList &v : ficam)
        ds.AppendRow(v);
    if (atual > 0 && atual <= ds.RecordCount())
        ds.SetRecNo(atual);
    else
        ds.First();
    MsgTree(5, L("%1 lançamento(s) marcado(s) como conciliado(s).").arg(marcados.size()));
    NotificarGrades();
}

void TnFprDPConciliarLctoCtbAnterior::actCancelarExecute()
{
    TnClientDataSet &ds = nClientDataSet();
    const int atual = ds.RecNo();
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (ds.ValueAt(r, ds.FieldIndex(L(kConciliar))).toInt() == 1)
            Inverter(r);
    if (atual > 0)
        ds.SetRecNo(atual);
    NotificarGrades();
}
KALVO_REGISTER_CLASS(TnFprDPConciliarLctoCtbAnterior);
