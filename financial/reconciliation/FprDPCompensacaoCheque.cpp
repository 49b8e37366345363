// Cheque clearing.
#include "financial/reconciliation/FprDPCompensacaoCheque.h"

#include "financial/reconciliation/FprDPCompensacaoChequeDetalhamento.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"

#include <QScopeGuard>

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"

namespace
{
const QString kStatus = QStringLiteral("Recebido=1;Compensado=2;Devolvido=3;Reapresentado=4;Repassado=5;Emitido=6");
const QStringList kStatusLista{L("Recebido=1"),      L("Compensado=2"), L("Devolvido=3"),
                               L("Reapresentado=4"), L("Repassado=5"),  L("Emitido=6")};
enum Coluna {
    cEscrit,
    cCheque,
    cBanco,
    cAgencia,
    cConta,
    cDigito,
    cNumero,
    cValor,
    cEmissao,
    cPrevisao,
    cNominal,
    cAtual,
    cTroca,
    cHash
};
} // namespace

TnFprDPCompensacaoCheque::TnFprDPCompensacaoCheque() : FCdsDetalhe(std::make_unique<TnClientDataSet>()) {}
TnFprDPCompensacaoCheque::~TnFprDPCompensacaoCheque() = default;

void TnFprDPCompensacaoCheque::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("02 Movimentos\\Área de Trabalho");
    m.caption = L("Compensação de Cheques");
    m.index = 20;
    m.separador = true;
    m.criarMenu = false;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPCompensacaoCheque"), d, QString());
}

void TnFprDPCompensacaoCheque::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Compensação de Cheques"));
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Requerid = true,
           .Dicionario = L("CodigoEscrit"),
           .CaptionSeparador = L("Filtros")});
    p.Add({.Alias = L("pTipoCheque"),
           .Caption = L("Tipo de Cheque"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Próprio=1;Terceiros=2"),
           .Requerid = true,
           .Value = L("2"),
           .Hint = L("Selecione o tipo de emissão de cheque (Próprio/Terceiros).")});
    p.Add({.Alias = L("pStatusSelecao"),
           .Caption = L("Status Atual"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = kStatus,
           .Requerid = true,
           .Hint = L("Selecione os cheques por status que você desejas pesquisar.")});
    p.Add({.Alias = L("pStatusTroca"),
           .Caption = L("Status da Troca"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = kStatus,
           .Requerid = true,
           .Hint = L("Selecione o status para troca dos cheques selecionados.")});
    const nParamComum::TnPeriodo periodo = nParamComum::AdicionarPeriodo(p, 0, 0, false, L("Data Previsão"));
    periodo.Inicial.SetHint(L("Selecione a data inicial para filtrar a previsão dos cheques."));
    periodo.Final.SetHint(L("Selecione a data final para filtrar a previsão dos cheques."));

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L("CodigoEscrit"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("CODIGOCHEQUE"))->SetDisplayLabel(L("Cheque"));
    ds.AddField<TnIntegerField>(L("CODIGOBANCO"))->SetDisplayLabel(L("Banco"));
    ds.AddField<TnIntegerField>(L("CODIGOAGENCIA"))->SetDisplayLabel(L("Agência"));
    ds.AddField<TnStringField>(L("NRCONTABANC"), 15)->SetDisplayLabel(L("Nº Conta"));
    ds.AddField<TnStringField>(L("DIGCONTABANC"), 10)->SetDisplayLabel(L("Dig"));
    ds.AddField<TnStringField>(L("NUMEROCHEQUE"), 20)->SetDisplayLabel(L("Nº Cheque"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L("VALORCHEQUE"), 2, 15);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    ds.AddField<TnDateField>(L("DATAEMISSAO"))->SetDisplayLabel(L("Emissão"));
    ds.AddField<TnDateField>(L("DATAPREVISAO"))->SetDisplayLabel(L("Previsão"));
    ds.AddField<TnStringField>(L("NOMINAL"), 100)->SetDisplayLabel(L("Nominal"));
    for (const char *c : {"STATUSATUAL", "STATUSTROCA"}) {
        TnField *f = ds.AddField<TnIntegerField>(L(c));
        f->SetDisplayLabel(QByteArray(c) == "STATUSATUAL" ? L("Status Atual") : L("Status Troca"));
        f->Definicao().TipoControle = ntcComboBox;
        f->Definicao().NomesValores = kStatusLista;
    }
    ds.AddField<TnIntegerField>(L("HASHCODE"))->SetVisible(false);
    ds.CreateDataSet();

    TnClientDataSet &det = *FCdsDetalhe;
    det.AddField<TnIntegerField>(L("CodigoEscrit"))->SetVisible(false);
    det.AddField<TnIntegerField>(L("CODIGOCHEQUE"))->SetDisplayLabel(L("Cheque"));
    TnField *status = det.AddField<TnIntegerField>(L("STATUS"));
    status->SetDisplayLabel(L("Status Atual"));
    status->Definicao().TipoControle = ntcComboBox;
    status->Definicao().NomesValores = kStatusLista;
    det.AddField<TnDateField>(L("DATA"))->SetDisplayLabel(L("Data"));
    det.AddField<TnStringField>(L("HISTORICO"), 100)->SetDisplayLabel(L("Histórico"));
    det.AddField<TnStringField>(L("NOMEPESSOA"), 120)->SetDisplayLabel(L("Nome do Cliente/Fornecedor"));
    det.CreateDataSet();

    AdicionarGrade(
        {.Nome = L("GridCheque"),
         .Caption = L("Cheques"),
         .DataSet = &ds,
         .Pagina = L("Cheques"),
         .OnEscolher = [this](int linha) { Marcar(linha); },
         .CorLinha =
             [this](int linha) { return nValor::IsNull(nClientDataSet().ValueAt(linha, cTroca)) ? 0 : 0xC0F0C0; },
         .OnLinhaAtual = [this](int linha) { FLinhaCheque = linha; }});
    AdicionarGrade({.Nome = L("GridDetalhe"), .Caption = L("Detalhe"), .DataSet = &det, .Pagina = L("Cheques")});
    AdicionarBotao({.Nome = L("btnSelecionarTodos"),
                    .Caption = L("Selecionar todos."),
                    .Atalho = L("Ctrl+Ins"),
                    .OnClick = [this] { SelecionarTodos(); }});
    AdicionarBotao({.Nome = L("btnDetalhamento"),
                    .Caption = L("Detalhamento"),
                    .Hint = L("Status, pessoa, data e histórico da troca do cheque atual (F6)"),
                    .Atalho = L("F6"),
                    .Habilitado = false,
                    .OnClick = [this] { Detalhamento(); }});
}

void TnFprDPCompensacaoCheque::Executar()
{
    TnDMPowerParamTab::Executar();
    FCompensacao.Clear();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    const int escrit = Param(L("pCodigoEscrit")).GetAsInteger();
    const int tipo = Param(L("pTipoCheque")).GetAsInteger();
    const bool proprio = tipo == 1;
    QString sql = L("select CHE.CODIGOESCRIT, CHE.CODIGOCHEQUE, CHE.CODIGOBANCO, CHE.CODIGOAGENCIABANC, %1, "
                    "CHE.NUMEROCHEQUE, CHE.VALOR, CHE.DATAEMISSAO, CHE.DATAPREVISAO, CHE.NOMINAL, CHE.STATUSCHEQUE "
                    "from FPRCHEQUE CHE %2 where CHE.CODIGOESCRIT = ? and CHE.TIPOCHEQUE = ?")
                      .arg(proprio ? L("PCB.NRCONTABANC, PCB.DGCONTABANC") : L("CHE.NRCONTABANC, CHE.DGCONTABANC"),
                           proprio ? L("left join PESSOACONTABANC PCB on PCB.CODIGOPESSOAFIN = CHE.CODIGOESCRIT and "
                                       "PCB.CODIGOCONTABANC = CHE.CODIGOCONTABANC")
                                   : QString());
    QVariantList params{escrit, tipo};
    const QString status = Param(L("pStatusSelecao")).GetAsString().trimmed();
    if (!status.isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CHE.STATUSCHEQUE"), status);
        sql += L(" and ") + c.sql;
        params << c.params;
    }
    const QDate inicio = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();
    if (inicio.isValid()) {
        sql += L(" and CHE.DATAPREVISAO >= ?");
        params << inicio;
    }
    if (fim.isValid()) {
        sql += L(" and CHE.DATAPREVISAO <= ?");
        params << fim;
    }
    sql += L(" order by CHE.CODIGOCHEQUE");
    auto q = Nutildb::AbrirSQL(sql, params);
    for (; !q->Eof(); q->Next())
        ds.AppendRow({q->Fields(0)->Value(), q->Fields(1)->Value(), q->Fields(2)->Value(), q->Fields(3)->Value(),
                      q->Fields(4)->Value(), q->Fields(5)->Value(), q->Fields(6)->Value(), q->Fields(7)->Value(),
                      q->Fields(8)->Value(), q->Fields(9)->Value(), q->Fields(10)->Value(), q->Fields(11)->Value(),
                      QVariant(), QVariant()});
    ds.First();
    CarregarDetalhes();
    SetBotaoHabilitado(L("btnDetalhamento"), ds.RecordCount() > 0);
    NotificarGrades();
}

void TnFprDPCompensacaoCheque::CarregarDetalhes()
{
    TnClientDataSet &det = *FCdsDetalhe;
    det.EmptyDataSet();
    auto q = Nutildb::AbrirSQL(L("select CHD.CODIGOESCRIT, CHD.CODIGOCHEQUE, CHD.STATUSCHEQUE, CHD.DATADETALHE, "
                                 "CHD.HISTORICODETALHE, CHD.CODIGOPESSOAFIN, PES.NOME from CHEQUEDETALHE CHD left join "
                                 "PESSOAFINANCEIRO PES on PES.CODIGOPESSOAFIN = CHD.CODIGOPESSOAFIN where "
                                 "CHD.CODIGOESCRIT = ? order by CHD.CODIGOCHEQUE, CHD.SEQCHEQUEDET"),
                               {Param(L("pCodigoEscrit")).GetAsInteger()});
    for (; !q->Eof(); q->Next())
        det.AppendRow({q->Fields(0)->Value(), q->Fields(1)->Value(), q->Fields(2)->Value(), q->Fields(3)->Value(),
                       q->Fields(4)->Value(),
                       q->Fields(5)->IsNull()
                           ? QVariant()
                           : QVariant(L("%1 - %2").arg(q->Fields(5)->AsString(), q->Fields(6)->AsString()))});
    det.First();
}

bool TnFprDPCompensacaoCheque::Alternar(int linha, QString *motivo)
{
    TnClientDataSet &ds = nClientDataSet();
    if (linha < 0 || linha >= ds.RecordCount())
        return true;
    ds.SetRecNo(linha + 1);
    const int troca = Param(L("pStatusTroca")).GetAsInteger();
    if (!nValor::IsNull(ds.ValueAt(linha, cTroca)) || !nValor::IsNull(ds.ValueAt(linha, cHash))) {
        FCompensacao.DelCheque(ds.ValueAt(linha, cHash).toInt());
        ds.Edit();
        ds.Fields(cTroca)->Clear();
        ds.Fields(cHash)->Clear();
        ds.Post();
        return true;
    }
    if (ds.ValueAt(linha, cAtual).toInt() == troca) {
        *motivo = TFprMensagens::StatusNaoPodeSerIgual();
        return false;
    }
    Enfileirar(linha, troca);
    return true;
}

TnCheque &TnFprDPCompensacaoCheque::Enfileirar(int linha, int troca)
{
    TnClientDataSet &ds = nClientDataSet();
    auto ch = std::make_unique<TnCheque>();
    ch->HashCode = nFprNovoHashCode();
    ch->CodigoEscrit = ds.ValueAt(linha, cEscrit).toInt();
    ch->CodigoCheque = ds.ValueAt(linha, cCheque).toInt();
    ch->CodigoBanco = ds.ValueAt(linha, cBanco).toInt();
    ch->CodigoAgenciaBanc = ds.ValueAt(linha, cAgencia).toInt();
    ch->NrContaBanc = ds.ValueAt(linha, cConta).toString();
    ch->NumeroConta = ch->NrContaBanc.toLongLong();
    ch->DgContaBanc = ds.ValueAt(linha, cDigito).toString();
    ch->NumeroCheque = ds.ValueAt(linha, cNumero).toString();
    ch->Valor = nValor::AsDecimal(ds.ValueAt(linha, cValor), L("VALORCHEQUE"));
    ch->DataEmissao = ds.ValueAt(linha, cEmissao).toDate();
    ch->DataPrevisao = ds.ValueAt(linha, cPrevisao).toDate();
    ch->Nominal = ds.ValueAt(linha, cNominal).toString();
    ch->StatusAtual = ds.ValueAt(linha, cAtual).toInt();
    ch->StatusCheque = troca;
    ch->TipoCheque = Param(L("pTipoCheque")).GetAsInteger();
    ch->CodigoPessoaDetalhe = ch->CodigoEscrit;
    ch->DataDetalhe = QDate::currentDate();
    ch->Historico = ch->HistoricoPadrao();
    TnCheque &fila = FCompensacao.AddCheque(std::move(ch));
    ds.SetRecNo(linha + 1);
    ds.Edit();
    if (troca > 0)
        ds.Fields(cTroca)->SetAsInteger(troca);
    ds.Fields(cHash)->SetAsInteger(fila.HashCode);
    ds.Post();
    return fila;
}

void TnFprDPCompensacaoCheque::Detalhamento()
{
    TnClientDataSet &ds = nClientDataSet();
    const int linha = FLinhaCheque;
    if (linha < 0 || linha >= ds.RecordCount())
        return;
    // A row without a new status gets its cheque queued with none, for the dialog to give it one.
    const bool semTroca = nValor::IsNull(ds.ValueAt(linha, cTroca));
    TnCheque *ch = semTroca ? nullptr : FCompensacao.GetCheque(ds.ValueAt(linha, cHash).toInt());
    if (!ch)
        ch = &Enfileirar(linha, semTroca ? 0 : ds.ValueAt(linha, cTroca).toInt());
    FCompensacao.ChequeAtual = ch;
    const auto fim = qScopeGuard([this] { FCompensacao.ChequeAtual = nullptr; });
    auto detalhe = CriarDMNovoAs<TnFprDPCompensacaoChequeDetalhamento>(L("TnFprDPCompensacaoChequeDetalhamento"));
    detalhe->DeterminarCheque(*ch);
    const bool confirmado = nExibirModal(*detalhe, 800, 600);
    ds.SetRecNo(linha + 1);
    if (!confirmado || ch->StatusCheque == 0) {
        // Nothing was given: a cheque queued only for the dialog leaves the queue, the row as it was.
        if (semTroca) {
            FCompensacao.DelCheque(ch->HashCode);
            ds.Edit();
            ds.Fields(cHash)->Clear();
            ds.Post();
        }
        NotificarGrades();
        return;
    }
    ds.Edit();
    ds.Fields(cTroca)->SetAsInteger(ch->StatusCheque);
    ds.Post();
    NotificarGrades();
}

void TnFprDPCompensacaoCheque::AvisarEditorAberto(int codigoEscrit, const QList<int> &cheques)
{
    if (cheques.isEmpty() || !TTransacao::ExisteObjeto())
        return;
    TTransacao &t = TTransacao::GetInstance();
    if (t.CodigoEscrit != codigoEscrit)
        return;
    for (auto *lista : {&t.Origem, &t.Destino, &t.OrigemCalc, &t.OrigemRetirada})
        for (const auto &conta : *lista)
            for (TnCheque &ch : conta->Cheques)
                if (ch.CodigoCheque > 0 && cheques.contains(ch.CodigoCheque))
                    ch.StatusAtual =
                        nValor::AsInteger(nDMSQLDataSet::PegarValorCampo(L("FPRCHEQUE"), L("STATUSCHEQUE"),
                                                                         L("CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                                                                         {codigoEscrit, ch.CodigoCheque}),
                                          L("STATUSCHEQUE"));
}

void TnFprDPCompensacaoCheque::Marcar(int linha)
{
    QString motivo;
    const bool ok = Alternar(linha, &motivo);
    NotificarGrades();
    if (!ok)
        throw EnException(motivo);
}

void TnFprDPCompensacaoCheque::SelecionarTodos()
{
    GetMsgTreeLista()->Limpar();
    TnClientDataSet &ds = nClientDataSet();
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QString motivo;
        if (!Alternar(r, &motivo))
            MsgTree(0, L("Não foi possível selecionar o cheque Nº %1. Motivo: %2")
                           .arg(ds.ValueAt(r, cCheque).toString(), motivo));
    }
    ds.First();
    NotificarGrades();
}

void TnFprDPCompensacaoCheque::actGravarExecute()
{
    FCompensacao.Salvar();
    AvisarEditorAberto(Param(L("pCodigoEscrit")).GetAsInteger(), FCompensacao.ChequesProcessados());
    GetMsgTreeLista()->Limpar();
    if (!FCompensacao.ChequesProcessados().isEmpty())
        MsgTree(5, L("Processo realizado com sucesso. Foram salvos %1 detalhes de cheque.")
                       .arg(FCompensacao.QuantidadeDetalhes()));
    FCompensacao.Clear();
    TnClientDataSet &ds = nClientDataSet();
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (nValor::IsNull(ds.ValueAt(r, cTroca)))
            continue;
        ds.SetRecNo(r + 1);
        ds.Edit();
        ds.Fields(cAtual)->SetValue(ds.Fields(cTroca)->Value());
        ds.Fields(cTroca)->Clear();
        ds.Fields(cHash)->Clear();
        ds.Post();
    }
    ds.First();
    CarregarDetalhes();
    NotificarGrades();
}

void TnFprDPCompensacaoCheque::actCancelarExecute()
{
    TnClientDataSet &ds = nClientDataSet();
    bool pendente = false;
    for (int r = 0; r < ds.RecordCount() && !pendente; ++r)
        pendente = !nValor::IsNull(ds.ValueAt(r, cTroca));
    // Marked cheques not saved yet: the clerk chooses between saving them and dropping them.
    if (pendente && Ndialogs::nMessageDlg(L("Existem alterações pendentes. Deseja gravar as mesmas?"), mtConfirmation,
                                          {L("Sim"), L("Não")}) == 0) {
        actGravarExecute();
        return;
    }
    FCompensacao.Clear();
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (nValor::IsNull(ds.ValueAt(r, cTroca)))
            continue;
        ds.SetRecNo(r + 1);
        ds.Edit();
        ds.Fields(cTroca)->Clear();
        ds.Fields(cHash)->Clear();
        ds.Post();
    }
    ds.First();
    NotificarGrades();
}
KALVO_REGISTER_CLASS(TnFprDPCompensacaoCheque);
