// Interest on open receivables turned into variable services, written in one transaction with safely taken
// sequences; a saved row is unmarked so that a second save never charges it again.
#include "billing/processes/KalvoDPGerarJurosNotasAberto.h"

#include "billing/model/KalvoDMServicoVariavel.h"
#include "billing/processes/KalvoCalculoInadimplencia.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLText.h"
#include "framework/modules/Action.h"

#include <QHash>

namespace
{
namespace A = KalvoServicoVariavelApoio;
// Computes the interest clients owe on open receivables and stores it as variable services.
// DataModuleCreate sets up the parameters, the in-memory data set behind the grid and the buttons.
// Executar reads the receivables, adds up the interest by client and fills the data set, where the
// user may change sums and marks. GerarServicosVariaveis then saves from that data set, not from
// the computed sums; it is reached through actGravarExecute or, when pGerarServicos is set,
// straight from Executar. The marking methods and grid handlers share the same data set and its
// cursor.
const QString kCliente = QStringLiteral("CodigoCliente");
const QString kNome = QStringLiteral("NomeCliente");
const QString kJuros = QStringLiteral("Juros");
const QString kGerar = QStringLiteral("Gerar");
} // namespace

void TKalvoDPGerarJurosNotasAberto::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarJurosNotasAberto"), L("00 Movimentos\\00 Faturamento"),
            L("Gerar Juros de Notas em Aberto"), 12);
}

void TKalvoDPGerarJurosNotasAberto::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Juros de Notas em Aberto"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 0));
    p.Add(A::ParamServico(L("pCodigoServicoEscrit"), 1, false, true));
    p.Add(A::ParamData(L("pDataGeracao"), L("Data Geração"), 2, true));
    // The number chosen here steers the calculation: 1 and 2 go through TnCalculoInadimplencia, 3
    // through KalvoJuros::ValorFixo. The default of 1 agrees with the initial state of the
    // dependent fields, as pValorJuros and pCodigoMoeda start disabled. Changing the default means
    // changing those too.
    p.Add({.Alias = L("pTipoCalculo"),
           .Caption = L("Tipo Cálculo"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cfg. Conta Caixa=1;Moeda=2;Valor Fixo=3;"),
           .Position = 3,
           .Requerid = true,
           .Value = L("1")});
    p.Add({.Alias = L("pValorJuros"),
           .Caption = L("Valor Juros (%)"),
           .Position = 4,
           .Dicionario = L("DicValor"),
           .Hint = L("Informe o percentual de juros"),
           .Enabled = false});
    TnpqParamDef baseJuros = A::ParamData(L("pDataBaseJuros"), L("Data Base Inicial Juros"), 5, false);
    baseJuros.Hint = L("Informe a data base para calculo de juros");
    p.Add(baseJuros);
    p.Add(A::ParamData(L("pDataBaseCalculo"), L("Data Base Cálculo"), 6, true));
    p.Add({.Alias = L("pCodigoMoeda"),
           .Caption = L("Moeda"),
           .CtrlType = ntcLink,
           .Position = 7,
           .Dicionario = L("CODIGOMOEDA"),
           .Consult = L("TnMobDCMoeda"),
           .ConsultFields = L("CODIGOMOEDA"),
           .Enabled = false});
    p.Add(A::ParamCliente(L("pCodigoCliente"), 8, true));
    // A run without a window (command line, scheduled job) cannot press "Gerar Serviços Variáveis": it may
    // write the computed sums at once.
    p.Add({.Alias = L("pGerarServicos"),
           .Caption = L("Gerar serviços ao calcular"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = 9,
           .Value = L("0"),
           .Hint = L("Sim: grava os juros calculados como serviços variáveis na mesma execução")});
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(kCliente)->SetDisplayLabel(L("Código Cliente"));
    ds.AddField<TnStringField>(kNome, 200)->SetDisplayLabel(L("Nome / Razão Social"));
    TnField *juros = ds.AddField<TnFMTBCDField>(kJuros, 2, 18);
    juros->SetDisplayLabel(L("Juros"));
    juros->SetDisplayFormat(L("##,#0.00"));
    TnField *gerar = ds.AddField<TnIntegerField>(kGerar);
    gerar->SetDisplayLabel(L("Gerar"));
    gerar->Definicao().TipoControle = ntcComboBox;
    gerar->Definicao().NomesValores = {L("Sim=1"), L("Não=0")};
    ds.CreateDataSet();
    // Neither Juros nor Gerar belongs to the index, so editing them while a loop walks the rows
    // does not move a row to another place.
    ds.SetIndexFieldNames(kCliente);
    // The interest is typed over; Enter elsewhere on a row (or Ctrl+Enter) ticks or unticks it.
    AdicionarGrade({.Nome = L("grdJuros"), .DataSet = &ds, .Editaveis = {kJuros}, .OnEscolher = [this](int linha) {
                        // The grid counts rows from 0 and RecNo from 1, so grid row 0 is record 1.
                        // The cursor must be set first, because Marcar acts on the current record.
                        nClientDataSet().SetRecNo(linha + 1);
                        Marcar(-1);
                    }});
    AdicionarBotao({.Nome = L("btnMarcarTodas"), .Caption = L("&Marcar/Desmarcar Todas"), .OnClick = [this] {
                        actMarcarTodasExecuteClick();
                    }});
    AdicionarBotao({.Nome = L("btnMarcarTodasSim"), .Caption = L("Todas &Sim"), .OnClick = [this] { MarcarTodas(1); }});
    AdicionarBotao({.Nome = L("btnMarcarTodasNao"), .Caption = L("Todas &Não"), .OnClick = [this] { MarcarTodas(0); }});
}

void TKalvoDPGerarJurosNotasAberto::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    Param(L("pDataGeracao")).SetAsDate(QDate::currentDate());
    Param(L("pDataBaseCalculo")).SetAsDate(QDate::currentDate());
    const int escrit = A::EscritorioAtivo();
    // An active office of 0 means there is none, and the parameter is then left alone.
    if (escrit != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(escrit);
}

// Keeps the dependent fields in step with the calculation type: 2 opens and requires the currency,
// 3 does so for the percentage, and the interest base date is open for 1 and 2, whose calculation
// reads it. If the type gives no number, 0 is used and the three fields are disabled.
void TKalvoDPGerarJurosNotasAberto::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (item.Alias().compare(L("pTipoCalculo"), Qt::CaseInsensitive) != 0)
        return;
    const int tipo = item.GetAsIntegerDef(0);
    EdEnabledField(L("pCodigoMoeda"), tipo == 2);
    EdRequiredField(L("pCodigoMoeda"), tipo == 2);
    EdEnabledField(L("pValorJuros"), tipo == 3);
    EdRequiredField(L("pValorJuros"), tipo == 3);
    EdEnabledField(L("pDataBaseJuros"), tipo == 1 || tipo == 2);
}

void TKalvoDPGerarJurosNotasAberto::Executar()
{
    TnDMPowerParamTab::Executar();
    // Asked to generate the services (a run without its window): each variable service is an item. Computing
    // only, the window's list is the result.
    if (Param(L("pGerarServicos")).GetAsBoolean())
        PedirItens();
    const int escrit = Param(L("pCodigoEscrit")).GetAsInteger();
    const int tipo = Param(L("pTipoCalculo")).GetAsIntegerDef(1);
    const QDate calculo = Param(L("pDataBaseCalculo")).GetAsDate();
    const QDate baseJuros = Param(L("pDataBaseJuros")).GetAsDate();
    const Decimal percentual = Param(L("pValorJuros")).GetAsDecimal();
    const int moeda = Param(L("pCodigoMoeda")).GetAsIntegerDef(0);
    // Stops before the query and before the list is emptied, so the rows of an earlier calculation
    // survive this error.
    if (tipo == 2 && moeda == 0)
        throw EnField(L("pCodigoMoeda"), L("Informe a moeda."));

    // Open receivables of the office's clients under contract (no exit date), each owed less what its receipts
    // settled (received plus discount).
    QVariantList params{escrit};
    // Receipts are summed per document in a subquery before the join. Joined directly, a
    // receivable of 100 with receipts of 30 and 20 would appear twice and sum to 200; this way it
    // stays 100 with 50 received. The left join keeps documents without receipts, whose RECEBIDO
    // is null.
    QString sql = L("select cr.CODIGOCLIENTE, p.NOME, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.CODIGOCAIXACONTA, "
                    "c.CODIGOCAIXACONTA as CAIXACLIENTE, ") +
                  nSQLValor(L("sum(cr.VALORCR)")) +
                  L(" as VALOR, rc.RECEBIDO "
                    "from CONTARECEBER cr "
                    "join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = cr.CODIGOCLIENTE "
                    "left join PESSOAFINCLIENTE c on c.CODIGOPESSOAFIN = cr.CODIGOCLIENTE "
                    "left join (select CODIGOESCRIT, NUMERODCTOCR, ") +
                  nSQLValor(L("sum(VALORRCTOCR + DESCONTORCTOCR)")) +
                  L(" as RECEBIDO "
                    "from CONTARECEBIDA group by CODIGOESCRIT, NUMERODCTOCR) rc on rc.CODIGOESCRIT = cr.CODIGOESCRIT "
                    "and rc.NUMERODCTOCR = cr.NUMERODCTOCR "
                    "where cr.CODIGOESCRIT = ? and cr.STATUSCR <> 3 and exists (select 1 from SERVICOCONTRATO sc "
                    "where sc.CODIGOESCRIT = cr.CODIGOESCRIT and sc.CODIGOCLIENTE = cr.CODIGOCLIENTE "
                    "and sc.DATABAIXACLIENTE is null)");
    // The client filter continues the where clause, so it has to be added before the group by. The
    // office is already first in params, matching the first placeholder.
    sql += A::Filtro(L("cr.CODIGOCLIENTE"), Param(L("pCodigoCliente")).GetAsString(), params);
    sql += L(" group by cr.CODIGOCLIENTE, p.NOME, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.CODIGOCAIXACONTA, "
             "c.CODIGOCAIXACONTA, rc.RECEBIDO order by cr.CODIGOCLIENTE, cr.NUMERODCTOCR");
    const Nutildb::TnSQLResult receber = Nutildb::AbrirSQL(sql, params);

    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    // The type goes in less one: 1 becomes 0 and 2 becomes 1. For type 3 the object is built as
    // well, but its CalcularJuro is not called.
    const TnCalculoInadimplencia calculadora(true, tipo - 1, moeda, calculo);
    QHash<int, Decimal> somas;
    // Keeps the clients in the order the query returns them, which the QHash of sums cannot do.
    QList<QPair<int, QString>> clientes;
    ConfigurarProgressoTotal(0, receber->RecordCount(), L("Gerando Juros..."));
    for (receber->First(); !receber->Eof(); receber->Next()) {
        IncProgressoTotal();
        const int cliente = receber->FieldByName(L("CODIGOCLIENTE"))->AsInteger();
        const QDate vcto = receber->FieldByName(L("DATAVCTOCR"))->AsDate();
        const TnField *recebido = receber->FieldByName(L("RECEBIDO"));
        Decimal valor = receber->FieldByName(L("VALOR"))->AsDecimal();
        // The open amount never falls below zero: 100 with 40 received leaves 60, and 100 with 120
        // received leaves 0, not a negative amount that would reduce the client's other interest.
        if (!recebido->IsNull())
            valor = valor > recebido->AsDecimal() ? valor - recebido->AsDecimal() : Decimal();
        const TnField *caixa = receber->FieldByName(L("CODIGOCAIXACONTA"));
        // The receivable's own account takes precedence; the client's account steps in when that
        // one is null. It matters for types 1 and 2.
        const int conta = caixa->IsNull() ? receber->FieldByName(L("CAIXACLIENTE"))->AsInteger() : caixa->AsInteger();
        Decimal juro;
        if (tipo == 3) {
            // The fixed percentage counts from the due date; pDataBaseJuros has no effect here, in
            // line with its field being disabled for type 3.
            juro = KalvoJuros::ValorFixo(valor, percentual, vcto, calculo);
        } else {
            // The later of the two dates counts. Due on 10 March with a base date of 1 April,
            // interest starts on 1 April; due on 20 April, it starts on 20 April. An empty base
            // date leaves the due date.
            const QDate inicio = baseJuros.isValid() && baseJuros > vcto ? baseJuros : vcto;
            juro = calculadora.CalcularJuro(conta, inicio, valor);
        }
        // Has to come before the addition below, which creates the client's entry in somas. In the
        // opposite order contains would be true at once and no client would reach the list.
        if (!somas.contains(cliente))
            clientes << qMakePair(cliente, receber->FieldByName(L("NOME"))->AsString());
        somas[cliente] += juro;
    }
    for (const auto &[cliente, nome] : std::as_const(clientes)) {
        // Rounded once, on the client's total. Three receivables with 0.004 each give 0.012 and so
        // 0.01, whereas rounding them one by one would give 0.
        const Decimal juros = Nutil::RoundValor(somas.value(cliente), 2);
        // Rows start out marked, those with a sum of zero included; GerarServicosVariaveis passes
        // over these when saving.
        ds.AppendRow({cliente, nome, juros.ToVariant(), 1});
        // The sums as lines too, for a run without the grid.
        MsgTree(tmInformacao, L("Cliente %1 %2: %3").arg(cliente).arg(nome, A::FormatarValor(juros)));
    }
    // Only the interest and the mark are the user's to change.
    ds.FieldByName(kCliente)->SetReadOnly(true);
    ds.FieldByName(kNome)->SetReadOnly(true);
    // The computed rows become the base data and do not count as pending changes.
    ds.MergeChangeLog();
    ds.First();
    if (Param(L("pGerarServicos")).GetAsBoolean())
        GerarServicosVariaveis();
}

void TKalvoDPGerarJurosNotasAberto::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    GerarServicosVariaveis();
}

void TKalvoDPGerarJurosNotasAberto::GerarServicosVariaveis()
{
    TnClientDataSet &ds = nClientDataSet();
    // Closes an edit still open in the grid, so that an interest value just typed is part of what
    // the loop below reads.
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Post();
    const int escrit = Param(L("pCodigoEscrit")).GetAsInteger();
    const int servico = Param(L("pCodigoServicoEscrit")).GetAsInteger();
    const QDate geracao = Param(L("pDataGeracao")).GetAsDate();
    // Checked again because saving is an action of its own, and the date may have been cleared
    // since the calculation. It comes before the transaction, so nothing has been written yet.
    if (!geracao.isValid())
        throw EnField(L("pDataGeracao"), L("Informe a data de geração."));
    QList<int> gerados; // bookmarks of the rows written
    {
        TnTransacao t(nDMConexao());
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const Decimal juros = ds.FieldByName(kJuros)->AsDecimal();
            // A row needs both the mark and a positive amount. A marked row of 0.00 and an
            // unmarked row of 15.00 write nothing and keep their marks as they are.
            if (ds.FieldByName(kGerar)->AsInteger() != 1 || !(juros.Sign() > 0))
                continue;
            // Rounded again because the user may have typed over the computed sum. The quantity is
            // 1, so unit value and total must be the same amount: 37.50 of interest becomes 1 at
            // 37.50.
            const Decimal valor = Nutil::RoundValor(juros, 2);
            KalvoInserirServicoVariavel({.CodigoEscrit = escrit,
                                         .CodigoCliente = ds.FieldByName(kCliente)->AsInteger(),
                                         .CodigoServicoEscrit = servico,
                                         .DataServVar = geracao,
                                         .Colunas = {{L("QTDADESERVVAR"), Decimal(1).ToVariant()},
                                                     {L("VALORUNITSERVVAR"), valor.ToVariant()},
                                                     {L("VALORTOTALSERVVAR"), valor.ToVariant()},
                                                     {L("SITANTECIPACAO"), 1},
                                                     {L("ORIGEMDADO"), 2}}});
            // The row is noted here but keeps its mark. If a later insert throws, no service is
            // stored, and the marks must still be there for another attempt.
            gerados << ds.Bookmark();
            ItemGravado();
        }
        t.Commit();
    }
    // Only once the services are stored: the charged rows are no longer marked.
    for (int b : std::as_const(gerados)) {
        // Without this test, a bookmark that finds no row would lead to unmarking whichever record
        // happens to be current.
        if (!ds.GotoBookmark(b))
            continue;
        ds.Edit();
        ds.FieldByName(kGerar)->SetAsInteger(0);
        ds.Post();
    }
    // The cleared marks are taken into the base data as well, so the list is left without pending
    // changes after a save.
    ds.MergeChangeLog();
    ds.First();
    AtualizarDM(L("TKalvoDMServicoVariavel"));
    if (gerados.isEmpty())
        MsgTree(tmSucesso, L("Nenhum serviço variável gerado."));
    else
        MsgTree(tmSucesso, L("%1 serviços variáveis gerados com sucesso.").arg(gerados.size()));
}

// Sets the mark of the current record: 0 or 1 is stored as given, a negative value flips what is
// there. On an empty list it returns before Edit, as there is no record to change.
void TKalvoDPGerarJurosNotasAberto::Marcar(int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty())
        return;
    ds.Edit();
    TnField *g = ds.FieldByName(kGerar);
    g->SetAsInteger(valor < 0 ? (g->AsInteger() == 1 ? 0 : 1) : valor);
    ds.Post();
}

// Applies Marcar row by row, so with -1 each row flips by itself and a mixed list stays mixed:
// marks 1, 0, 1 become 0, 1, 0. The walk moves the shared cursor, so the user's record is restored
// at the end, provided there was one.
void TKalvoDPGerarJurosNotasAberto::MarcarTodas(int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    const int recNo = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        Marcar(valor);
    if (recNo > 0)
        ds.SetRecNo(recNo);
}

void TKalvoDPGerarJurosNotasAberto::actMarcarTodasExecuteClick()
{
    MarcarTodas(-1);
}

// Returns true when the key was used up here and false to leave it to the grid. S marks, N unmarks
// and Enter flips the current row. The test on the interest column comes first, so that in that
// column no key changes a mark while a value is being typed.
bool TKalvoDPGerarJurosNotasAberto::nDBGridKeyDown(int key, int shift, const QString &coluna)
{
    (void)shift;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (coluna.compare(kJuros, Qt::CaseInsensitive) == 0)
        return false; // Enter moves to the next column there
    if (key == Qt::Key_S)
        Marcar(1);
    else if (key == Qt::Key_N)
        Marcar(0);
    else if (enter)
        Marcar(-1);
    else
        return false;
    return true;
}

// Gives the colour for a cell of the current record. Selection takes precedence over the mark, so
// a selected row looks the same marked or not; otherwise marked rows get green and the rest 0. The
// IsEmpty test comes first so that no field is read without a record.
int TKalvoDPGerarJurosNotasAberto::nDBGridDrawColumnCell(bool selecionada)
{
    if (selecionada)
        return 0xFFFFFF;
    TnClientDataSet &ds = nClientDataSet();
    return !ds.IsEmpty() && ds.FieldByName(kGerar)->AsInteger() == 1 ? 0x00FF00 : 0;
}

KALVO_REGISTER_CLASS(TKalvoDPGerarJurosNotasAberto);
