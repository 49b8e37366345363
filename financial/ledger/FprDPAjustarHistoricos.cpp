// The history adjustment of stored transactions, one transaction at a time; a failure never stops the batch.
#include "financial/ledger/FprDPAjustarHistoricos.h"

#include "framework/contracts/AjusteHistoricos.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/AbrirTransacao.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"
#include "framework/modules/PowerParam.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

namespace
{
const char *const kComplemento = "Recebimento ref. parc";
const char *const kBotaoTodas = "Ajustar todas as transações da lista";
const char *const kBotaoSelecionadas = "Ajustar somente transações selecionadas";
const char *const kBotaoDescartar = "Descartar Transações";
const char *const kSelecionar = "SELECIONAR";
const char *const kAcerto = "CODIGOACERTO";
const char *const kData = "DATA";
const char *const kValor = "VALOR";
const char *const kEscrit = "CODIGOESCRIT";

// One request, run as a person would: a work area of its own (instance "ajustehist") opens its transaction tab, whose
// editor opens the transaction, adjusts its entries and saves or cancels it; the area goes whatever happens.
void ExecutarRequisicao(int escrit, int acerto, const QDate &data, bool regenerar, bool ajustarComplemento,
                        const QString &texto)
{
    const bool aberta = nFprComEditorTransacao(L("ajustehist"), [&](TnComponent &, TnDMPowerParam &p, bool) {
        p.Param(L("pCodigoEscrit")).SetAsInteger(escrit);
        p.Param(L("pCodigoAcerto")).SetAsInteger(acerto);
        p.Param(L("pDataOper")).SetAsDate(data);
        p.Param(L("pTipoOper")).SetAsInteger(1);
        auto *editor = dynamic_cast<IKalvoAjusteHistoricos *>(&p);
        if (!editor)
            throw EnException(L("O editor de transações não ajusta históricos."));
        editor->RecriarContabilizacoes(acerto, regenerar, ajustarComplemento, texto);
    });
    if (!aberta)
        throw EnException(L("A área de trabalho não abriu o editor de transações."));
}
} // namespace

void TnFprDPAjustarHistoricos::GerarPrincAction(TnActionList &list, int host)
{
    const QString marcador =
        QDir(QCoreApplication::applicationDirPath()).filePath(L("habilitar_ajuste_historicos.txt"));
    if (!QFile::exists(marcador))
        return;
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {51};
    m.categoria = L("01 Utilitários");
    m.caption = L("Ajustar Históricos de Transações");
    m.index = 1000;
    m.imagem = 35;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPAjustarHistoricos"), d, QString());
}

void TnFprDPAjustarHistoricos::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    // Each transaction is written on its own.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Ajustar Históricos de Transações"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pCodigoAcerto"),
           .Caption = L("Transação"),
           .Consult = L("TnFprDCFprAcerto"),
           .ConsultFields = L("CODIGOACERTO;CODIGOESCRIT=pCodigoEscrit"),
           .ConsultMultSelect = true});
    nParamComum::AdicionarPeriodo(p, 0, 0, false);

    TnClientDataSet &ds = nClientDataSet();
    TnField *selecionar = ds.AddField<TnIntegerField>(L(kSelecionar));
    selecionar->SetDisplayLabel(L("Selecionar"));
    selecionar->Definicao().TipoControle = ntcComboBox;
    selecionar->Definicao().NomesValores = {L("Não=0"), L("Sim=1")};
    ds.AddField<TnIntegerField>(L(kAcerto))->SetDisplayLabel(L("Transação"));
    ds.AddField<TnDateField>(L(kData))->SetDisplayLabel(L("Data"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L(kValor), 2, 18);
    valor->SetDisplayLabel(L("Valor (R$)"));
    valor->SetDisplayFormat(L("#,##0.00"));
    ds.AddField<TnIntegerField>(L(kEscrit))->SetVisible(false);
    ds.CreateDataSet();
    for (const char *c : {kAcerto, kData, kValor})
        ds.FieldByName(L(c))->SetReadOnly(true);
    // The selected rows in green.
    AdicionarGrade({.Nome = L("grdTransacoes"),
                    .DataSet = &ds,
                    .Colunas = {L(kSelecionar), L(kAcerto), L(kData), L(kValor)},
                    .Editaveis = {L(kSelecionar)},
                    .CorLinha = [this](int linha) { return Selecionada(linha) ? 0x90EE90 : 0; }});
    AdicionarBotao({.Nome = L("btnAjustarTodas"), .Caption = L(kBotaoTodas), .OnClick = [this] { AjustarTodas(); }});
    AdicionarBotao({.Nome = L("btnAjustarSelecionadas"), .Caption = L(kBotaoSelecionadas), .OnClick = [this] {
                        AjustarSelecionadas();
                    }});
    AdicionarBotao({.Nome = L("btnDescartar"), .Caption = L(kBotaoDescartar), .OnClick = [this] { Descartar(); }});
}

bool TnFprDPAjustarHistoricos::Selecionada(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    return linha >= 0 && linha < ds.RecordCount() && ds.ValueAt(linha, ds.FieldIndex(L(kSelecionar))).toInt() == 1;
}

void TnFprDPAjustarHistoricos::ManterLinhas(const std::function<bool(int linha)> &manter)
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() != dsBrowse)
        ds.Post();
    QList<QVariantList> linhas;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (!manter(r))
            continue;
        QVariantList v;
        for (int c = 0; c < ds.FieldCount(); ++c)
            v << ds.ValueAt(r, c);
        linhas << v;
    }
    ds.EmptyDataSet();
    for (const QVariantList &v : linhas)
        ds.AppendRow(v);
    ds.First();
    NotificarGrades();
}

void TnFprDPAjustarHistoricos::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    nCodigoDaLista::Checar(npqPowerParam(), L("pCodigoAcerto"));
}

void TnFprDPAjustarHistoricos::Executar()
{
    TnDMPowerParam::Executar();
    const QString codigos = Param(L("pCodigoAcerto")).GetAsString().trimmed();
    const QDate inicio = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();
    if (codigos.isEmpty() && !inicio.isValid() && !fim.isValid())
        throw EnException(L("Informe pelo menos um dos seguintes parâmetros: Data Inicial, Data Final ou Transação"));
    FListaTransacoesAjustadas.clear();
    FListaSucessoRefazerContab.clear();
    FListaSucessoAjustarHist.clear();
    FListaErrosRefazerContab.clear();
    FListaErrosAjustarHist.clear();
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() != dsBrowse)
        ds.Cancel();
    ds.EmptyDataSet();
    QString sql = L("select AC.CODIGOESCRIT, ACT.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, count(1) from FPRLCTOCTB "
                    "LC join FPRACERTOCTB ACT on ACT.CODIGOESCRIT = LC.CODIGOESCRIT and ACT.FPRCHAVELCTOCTB = "
                    "LC.FPRCHAVELCTOCTB join FPRACERTO AC on AC.CODIGOESCRIT = ACT.CODIGOESCRIT and ACT.CODIGOACERTO = "
                    "AC.CODIGOACERTO where LC.CODIGOESCRIT = ?");
    QVariantList params{Param(L("pCodigoEscrit")).GetAsIntegerDef(0)};
    if (!codigos.isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("AC.CODIGOACERTO"), codigos);
        sql += L(" and ") + c.sql;
        params += c.params;
    }
    if (inicio.isValid()) {
        sql += L(" and AC.DATAACERTO >= ?");
        params << inicio;
    }
    if (fim.isValid()) {
        sql += L(" and AC.DATAACERTO <= ?");
        params << fim;
    }
    sql += L(" group by AC.CODIGOESCRIT, ACT.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO order by AC.DATAACERTO desc, "
             "ACT.CODIGOACERTO desc");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    ConfigurarProgressoTotal(0, r->RecordCount(), L("Carregando..."));
    for (r->First(); !r->Eof(); r->Next()) {
        ds.AppendRow({0, r->Fields(1)->AsInteger(), r->Fields(2)->AsDate(),
                      QVariant::fromValue(r->Fields(3)->IsNull() ? Decimal() : r->Fields(3)->AsDecimal()),
                      r->Fields(0)->AsInteger()});
        IncProgressoTotal();
    }
    ds.First();
    GetMsgTreeLista()->Limpar();
    if (ds.IsEmpty())
        MsgTree(tmAviso, L("Sem transações para ajustar"));
    else
        MsgTree(tmInformacao, L("Total de transações para ajustar: %1").arg(ds.RecordCount()));
}

void TnFprDPAjustarHistoricos::Ajustar(const QList<int> &linhas)
{
    FListaTransacoesAjustadas.clear();
    FListaSucessoRefazerContab.clear();
    FListaSucessoAjustarHist.clear();
    FListaErrosRefazerContab.clear();
    FListaErrosAjustarHist.clear();
    const TnClientDataSet &ds = nClientDataSet();
    const int colEscrit = ds.FieldIndex(L(kEscrit)), colAcerto = ds.FieldIndex(L(kAcerto));
    const int colData = ds.FieldIndex(L(kData));
    for (int i : linhas) {
        const int escrit = ds.ValueAt(i, colEscrit).toInt(), acerto = ds.ValueAt(i, colAcerto).toInt();
        const QDate data = ds.ValueAt(i, colData).toDate();
        try {
            ExecutarRequisicao(escrit, acerto, data, true, false, QString());
            FListaSucessoRefazerContab << acerto;
        } catch (const EnException &e) {
            qDebug().noquote() << L("transação - refazer - %1: %2").arg(acerto).arg(e.Message());
            FListaErrosRefazerContab << L("Transação %1: %2").arg(acerto).arg(e.Message());
            continue;
        }
        try {
            ExecutarRequisicao(escrit, acerto, data, false, true, L(kComplemento));
            FListaSucessoAjustarHist << acerto;
            FListaTransacoesAjustadas << acerto;
        } catch (const EnException &e) {
            qDebug().noquote() << L("transação - ajustar historico - %1: %2").arg(acerto).arg(e.Message());
            FListaErrosAjustarHist << L("Transação %1: %2").arg(acerto).arg(e.Message());
        }
    }
    GetMsgTreeLista()->Limpar();
    const auto grupo = [this](int tipo, int filhos, const QString &titulo, const QStringList &textos) {
        if (textos.isEmpty())
            return;
        TnMsgTreeNode *no = MsgTree(tipo, QString::number(textos.size()) + titulo);
        for (const QString &t : textos)
            MsgTree(filhos, t, no);
    };
    const auto codigos = [](const QList<int> &l) {
        QStringList t;
        for (int c : l)
            t << QString::number(c);
        return t;
    };
    grupo(tmErro, tmErro, L(" transações apresentaram problemas ao refazer a contabilização"),
          FListaErrosRefazerContab);
    grupo(tmErro, tmErro, L(" transações apresentaram problemas ao redefinir os dados do histórico"),
          FListaErrosAjustarHist);
    grupo(tmSucesso, tmInformacao, L(" transações tiveram a contabilização redefinida com sucesso"),
          codigos(FListaSucessoRefazerContab));
    grupo(tmSucesso, tmInformacao, L(" transações tiveram os dados do histórico ajustados com sucesso"),
          codigos(FListaSucessoAjustarHist));
    // The adjusted ones leave the list; the others stay for another attempt.
    ManterLinhas([&](int r) { return !FListaTransacoesAjustadas.contains(ds.ValueAt(r, colAcerto).toInt()); });
}

void TnFprDPAjustarHistoricos::AjustarTodas()
{
    QList<int> linhas;
    for (int i = 0; i < nClientDataSet().RecordCount(); ++i)
        linhas << i;
    Ajustar(linhas);
}

void TnFprDPAjustarHistoricos::AjustarSelecionadas()
{
    if (nClientDataSet().State() != dsBrowse)
        nClientDataSet().Post();
    QList<int> linhas;
    for (int i = 0; i < nClientDataSet().RecordCount(); ++i)
        if (Selecionada(i))
            linhas << i;
    Ajustar(linhas);
    for (int i = 0; i < nClientDataSet().RecordCount(); ++i)
        Selecionar(i, false);
}

void TnFprDPAjustarHistoricos::Descartar()
{
    if (Ndialogs::nMessageDlg(L("Tem certeza que deseja descartar a manutenção nas transações selecionadas?"),
                              mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    ManterLinhas([this](int r) { return !Selecionada(r); });
}

void TnFprDPAjustarHistoricos::Selecionar(int linha, bool marcado)
{
    TnClientDataSet &ds = nClientDataSet();
    if (linha < 0 || linha >= ds.RecordCount() || Selecionada(linha) == marcado)
        return;
    ds.SetRecNo(linha + 1);
    ds.Edit();
    ds.FieldByName(L(kSelecionar))->SetAsInteger(marcado ? 1 : 0);
    ds.Post();
    NotificarGrades();
}

KALVO_REGISTER_CLASS(TnFprDPAjustarHistoricos);
