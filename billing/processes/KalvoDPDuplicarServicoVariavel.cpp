// Duplicating variable services: candidates per origin service and destination office; the marked ones are stored
// in one transaction with the origin "Duplicado", copies of one key numbered one after another.
#include "billing/processes/KalvoDPDuplicarServicoVariavel.h"

#include "billing/model/KalvoDMServicoVariavel.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"

namespace
{
namespace A = KalvoServicoVariavelApoio;
} // namespace

// Builds an editable list of service copies and stores the marked ones. ValidarDado keeps the
// parameters in members, Carregar combines each origin service with each destination office into
// grid rows, and GravarMarcados inserts the marked rows and takes them off the grid. The
// Selecionar field carries the mark; Alternar flips it, and posting a person's edit sets it. Two
// flags, FCarregando and FMarcando, tell the dataset events whether the program or a person is
// changing a row. Cancelling, or an error while saving from the window, loads the list again.
void TKalvoDPDuplicarServicoVariavel::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPDuplicarServicoVariavel"), L("02 Movimentos\\02 Faturamento"),
            L("Duplicar Serviços Variáveis"), 30);
}

void TKalvoDPDuplicarServicoVariavel::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Duplicar Serviços Variáveis"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 5));
    p.Add(A::ParamData(L("pDataInicial"), L("Data Inicial"), 10, true));
    p.Add(A::ParamData(L("pDataFinal"), L("Data Final"), 15, true));
    p.Add(A::ParamServico(L("pCodigoServicoEscrit"), 20, true));
    p.Add(A::ParamCliente(L("pCodigoCliente"), 25, true));
    p.Add(A::ParamEscritorio(L("pCodigoEscritDestino"), 30, false, L("Escritório Destino"), true));
    p.Add(A::ParamData(L("pDataServicoDestino"), L("Data Serviço"), 35, false));
    // A run without a window (command line, scheduled job) has no grid to mark: it may copy every candidate.
    p.Add({.Alias = L("pDuplicarTodos"),
           .Caption = L("Duplicar todos ao executar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = 40,
           .Value = L("0"),
           .Hint = L("Sim: grava de uma vez as cópias de todos os serviços carregados")});

    TnClientDataSet &ds = nClientDataSet();
    // Hands the field back so that a display format can be chained to the call. Fields are
    // required unless the last argument says otherwise.
    auto campo = [&](TnField *f, const char *rotulo, bool requerido = true) {
        f->SetDisplayLabel(L(rotulo));
        f->SetRequired(requerido);
        return f;
    };
    // The order of these declarations is a contract with Carregar, whose AppendRecord passes its
    // thirteen values by position. A field added or moved here must be added or moved there too.
    campo(ds.AddField<TnIntegerField>(L("CodigoEscrit")), "Escritório");
    campo(ds.AddField<TnStringField>(L("NomeEscrit"), 100), "Nome / Razão Social");
    campo(ds.AddField<TnIntegerField>(L("CodigoCliente")), "Cliente");
    campo(ds.AddField<TnStringField>(L("NomeCliente"), 100), "Nome / Razão Social");
    campo(ds.AddField<TnIntegerField>(L("CodigoServicoEscrit")), "Serviço");
    campo(ds.AddField<TnStringField>(L("DescrServico"), 100), "Descrição");
    campo(ds.AddField<TnDateField>(L("DataServico")), "Data");
    campo(ds.AddField<TnFMTBCDField>(L("QuantidadeServico"), 2, 18), "Quantidade");
    campo(ds.AddField<TnFMTBCDField>(L("ValorUnitServico"), 2, 18), "Valor Unitário")->SetDisplayFormat(L("#,##0.00"));
    campo(ds.AddField<TnFMTBCDField>(L("ValorTotalServico"), 2, 18), "Valor Total")->SetDisplayFormat(L("#,##0.00"));
    campo(ds.AddField<TnStringField>(L("ObservServico"), 50), "Observação", false);
    TnField *origem = campo(ds.AddField<TnSmallIntField>(L("OrigemDado")), "Origem Dado", false);
    origem->Definicao().TipoControle = ntcComboBox;
    origem->Definicao().NomesValores = {L("Automático=1"), L("Digitado=2"), L("Importado=3"), L("Duplicado=4")};
    TnField *sel = campo(ds.AddField<TnSmallIntField>(L("Selecionar")), "Selecionar", false);
    sel->SetVisible(false);
    ds.CreateDataSet();

    // Rows come only from a load; a person cannot type one in.
    ds.BeforeInsert = [this](TnClientDataSet *) {
        if (!FCarregando)
            Abort();
    };
    // A person's edit marks the row.
    ds.BeforePost = [this](TnClientDataSet *d) {
        // Loading and marking also post rows and must not pass for a person's edit. Without the
        // FMarcando test, unmarking a row would fail: Alternar would set 0 and this event would
        // put 1 back during the same post.
        if (FCarregando || FMarcando || d->State() != dsEdit)
            return;
        TnField *s = d->FieldByName(L("Selecionar"));
        if (s->AsInteger() != 1) {
            s->SetAsInteger(1);
            ++FCountDuplicar;
        }
    };
    // Quantity and unit value share one handler, so a change to either brings the total up to
    // date.
    for (const char *nome : {"QuantidadeServico", "ValorUnitServico"})
        ds.FieldByName(L(nome))->OnChange = [this](TnField *) { CalcularTotal(); };
    // A row typed over is marked; Enter or a double click marks or unmarks it.
    AdicionarGrade({.Nome = L("grdServicos"),
                    .DataSet = &ds,
                    .Editaveis = {L("DataServico"), L("QuantidadeServico"), L("ValorUnitServico"), L("ObservServico")},
                    .OnEscolher = [this](int linha) {
                        nClientDataSet().SetRecNo(linha + 1);
                        Marcar();
                    }});
    AdicionarBotao(
        {.Nome = L("btnMarcarTodos"), .Caption = L("Marcar &Todos"), .Atalho = L("Ctrl+Ins"), .OnClick = [this] {
             MarcarTodos();
         }});
}

void TKalvoDPDuplicarServicoVariavel::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    FCountDuplicar = 0;
}

// Copies the parameters into the members that Carregar reads. A later reload by cancelling or
// after a failed save therefore repeats this selection, even if the parameters have since been
// changed on screen.
void TKalvoDPDuplicarServicoVariavel::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    FCodigoEscritOrigem = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();
    FDataServico = Param(L("pDataServicoDestino")).GetAsDate();
    FCodigoCliente = Param(L("pCodigoCliente")).GetAsString().trimmed();
    FCodigoServico = Param(L("pCodigoServicoEscrit")).GetAsString().trimmed();
    FCodigoEscritDestino = Param(L("pCodigoEscritDestino")).GetAsString().trimmed();
    // Compared only when both dates are valid. A period of a single day is accepted, since only an
    // earlier final date is refused.
    if (FDataInicial.isValid() && FDataFinal.isValid() && FDataFinal < FDataInicial)
        throw EnField(L("pDataFinal"), L("A data final não pode anteceder a inicial, verifique!"));
}

// Writes quantity times unit value into the current row, for example 3 x 12.50 = 37.50. Outside
// edit or insert state it does nothing, because the field could not be assigned.
void TKalvoDPDuplicarServicoVariavel::CalcularTotal()
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() != dsEdit && ds.State() != dsInsert)
        return;
    ds.FieldByName(L("ValorTotalServico"))
        ->SetAsDecimal(ds.FieldByName(L("QuantidadeServico"))->AsDecimal() *
                       ds.FieldByName(L("ValorUnitServico"))->AsDecimal());
}

void TKalvoDPDuplicarServicoVariavel::Executar()
{
    TnDMPowerParamTab::Executar();
    // Asked to duplicate everything (a run without its window): each copy is an item. Otherwise the window's list
    // is the result and its "Gravar" writes what the person ticks.
    if (Param(L("pDuplicarTodos")).GetAsBoolean())
        PedirItens();
    Carregar();
    MsgTree(tmInformacao, L("%1 serviço(s) variável(is) a duplicar.").arg(nClientDataSet().RecordCount()));
    // The rows have just been loaded with Selecionar at 0, so flipping each one marks them all.
    // GravarMarcados is called directly, without the handler of actGravarExecute, so a failure
    // here goes out to the caller.
    if (Param(L("pDuplicarTodos")).GetAsBoolean() && !nClientDataSet().IsEmpty()) {
        MarcarTodos();
        GravarMarcados();
    }
}

void TKalvoDPDuplicarServicoVariavel::Carregar()
{
    TnClientDataSet &ds = nClientDataSet();
    FCarregando = true;
    // The destructor does the closing work on every way out, including the early return and an
    // exception. It sorts the finished list, merges the change log so that loaded rows do not
    // count as pending changes, and clears the flag; left set, that flag would let a person insert
    // rows and would stop edits from marking them.
    struct Fim {
        TKalvoDPDuplicarServicoVariavel *p;
        TnClientDataSet &ds;
        ~Fim()
        {
            ds.SetIndexFieldNames(L("CodigoEscrit;CodigoCliente;DataServico;CodigoServicoEscrit"));
            ds.MergeChangeLog();
            ds.First();
            p->FCarregando = false;
            p->FCountDuplicar = 0;
        }
    } fim{this, ds};
    ds.EmptyDataSet();
    // The index is dropped while rows are appended, and the guard puts it back once the list is
    // complete.
    ds.SetIndexFieldNames(QString());

    QVariantList pe;
    const Nutildb::TnSQLResult escritorios = Nutildb::AbrirSQL(
        L("select es.CODIGOESCRIT, coalesce(p.NOME, es.NOMEESCRIT) as NOME from ESCRITORIO es "
          "left join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = es.CODIGOESCRIT where 1 = 1") +
            A::Filtro(L("es.CODIGOESCRIT"), FCodigoEscritDestino, pe) + L(" order by es.CODIGOESCRIT"),
        pe);
    // The grid has already been emptied, so with no destination office found the list stays empty.
    if (escritorios->IsEmpty())
        return;
    // The three fixed values match the placeholders of the base select. The client and service
    // filters then receive this same list in the order in which their text is added, which must
    // stay so because binding is by position.
    QVariantList ps{FCodigoEscritOrigem, FDataInicial, FDataFinal};
    QString sql = L("select sv.CODIGOCLIENTE, p.NOME, sv.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT, sv.DATASERVVAR, "
                    "sv.QTDADESERVVAR, sv.VALORUNITSERVVAR, sv.VALORTOTALSERVVAR, sv.OBSERVSERVVAR, sv.ORIGEMDADO "
                    "from SERVICOVARIAVEL sv "
                    "left join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = sv.CODIGOCLIENTE "
                    "left join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = sv.CODIGOSERVICOESCRIT "
                    "where sv.CODIGOESCRIT = ? and sv.DATASERVVAR between ? and ?");
    sql += A::Filtro(L("sv.CODIGOCLIENTE"), FCodigoCliente, ps);
    sql += A::Filtro(L("sv.CODIGOSERVICOESCRIT"), FCodigoServico, ps);
    sql += L(" order by sv.CODIGOCLIENTE, sv.DATASERVVAR, sv.CODIGOSERVICOESCRIT, sv.SEQSERVVAR");
    const Nutildb::TnSQLResult origem = Nutildb::AbrirSQL(sql, ps);
    for (origem->First(); !origem->Eof(); origem->Next()) {
        auto o = [&](const char *n) { return origem->FieldByName(L(n)); };
        // A typed date applies to every copy. Otherwise each copy falls one month after its
        // origin, limited to the end of the month: 31/01/2026 gives 28/02/2026.
        const QDate data = FDataServico.isValid() ? FDataServico : o("DATASERVVAR")->AsDate().addMonths(1);
        // Each origin service is repeated for every destination office, so 4 services and 3
        // offices give 12 rows.
        for (escritorios->First(); !escritorios->Eof(); escritorios->Next()) {
            const int destino = escritorios->FieldByName(L("CODIGOESCRIT"))->AsInteger();
            // The origin code is carried over only when the destination is the origin office and
            // is null for other offices, so the grey of already duplicated services can show only
            // on copies within the same office. The final 0 leaves the row unmarked.
            ds.AppendRecord(QVariantList{
                destino, escritorios->FieldByName(L("NOME"))->Value(), o("CODIGOCLIENTE")->Value(), o("NOME")->Value(),
                o("CODIGOSERVICOESCRIT")->Value(), o("DESCRSERVICOESCRIT")->Value(), data, o("QTDADESERVVAR")->Value(),
                o("VALORUNITSERVVAR")->Value(), o("VALORTOTALSERVVAR")->Value(), o("OBSERVSERVVAR")->Value(),
                destino == FCodigoEscritOrigem ? o("ORIGEMDADO")->Value() : QVariant(), 0});
        }
    }
}

// Flips the mark of the current row and moves the counter by one in the same direction. It needs a
// current row, which its callers make sure of.
void TKalvoDPDuplicarServicoVariavel::Alternar()
{
    TnClientDataSet &ds = nClientDataSet();
    FMarcando = true;
    // Clears FMarcando even when Edit or Post throws; otherwise later edits by a person would no
    // longer mark their rows.
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{FMarcando};
    ds.Edit();
    TnField *s = ds.FieldByName(L("Selecionar"));
    const bool marcar = s->AsInteger() != 1;
    s->SetAsInteger(marcar ? 1 : 0);
    ds.Post();
    FCountDuplicar += marcar ? 1 : -1;
}

void TKalvoDPDuplicarServicoVariavel::Marcar()
{
    if (!nClientDataSet().IsEmpty())
        Alternar();
}

// Passes over the whole list and flips each row through Alternar, so with 2 of 5 rows marked, 3
// are marked afterwards. Selecionar is not part of the index, so posting does not move the row and
// the loop meets each one once. The cursor then returns to where it was.
void TKalvoDPDuplicarServicoVariavel::MarcarTodos()
{
    TnClientDataSet &ds = nClientDataSet();
    const int recNo = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        Alternar();
    if (recNo > 0)
        ds.SetRecNo(recNo);
}

// The first match decides: selected cell, then marked row (green), then origin 4, "Duplicado"
// (grey). An empty list returns 0 before any field is read.
int TKalvoDPDuplicarServicoVariavel::nDBGridDrawColumnCell(bool selecionada)
{
    if (selecionada)
        return 0xFFFFFF;
    TnClientDataSet &ds = nClientDataSet();
    if (ds.IsEmpty())
        return 0;
    if (ds.FieldByName(L("Selecionar"))->AsInteger() == 1)
        return 0x00FF00;
    return ds.FieldByName(L("OrigemDado"))->AsInteger() == 4 ? 0xC0C0C0 : 0;
}

void TKalvoDPDuplicarServicoVariavel::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    try {
        GravarMarcados();
    } catch (const EnAbort &) {
        // An abort is passed on untouched, with no error line and no reload.
        throw;
    } catch (const EnException &e) {
        MsgTree(tmErro,
                L("Erro ao tentar suplicar os serviços variáveis, verifique!") + QLatin1Char('\n') + e.Message());
        // Rows copied before the failure have already left the grid, so the list is read again
        // from the database. Marks and typed changes are lost with it.
        Carregar();
    }
}

void TKalvoDPDuplicarServicoVariavel::GravarMarcados()
{
    TnClientDataSet &ds = nClientDataSet();
    // Completes an edit still open in the grid. BeforePost marks that row on the way, so the
    // values just typed are included in this save.
    if (ds.State() == dsEdit)
        ds.Post();
    const int recNo = ds.RecNo();
    {
        TnTransacao t(nDMConexao());
        // There is no step in the loop header because Delete already brings the next row under the
        // cursor; an extra Next would skip it. Only unmarked rows advance explicitly.
        for (ds.First(); !ds.Eof();) {
            if (ds.FieldByName(L("Selecionar"))->AsInteger() != 1) {
                ds.Next();
                continue;
            }
            auto f = [&](const char *n) { return ds.FieldByName(L(n))->Value(); };
            // Values come from the grid, including what a person changed, and not from the origin
            // service. ORIGEMDADO is written as 4 whatever code the row shows.
            KalvoInserirServicoVariavel({.CodigoEscrit = ds.FieldByName(L("CodigoEscrit"))->AsInteger(),
                                         .CodigoCliente = ds.FieldByName(L("CodigoCliente"))->AsInteger(),
                                         .CodigoServicoEscrit = ds.FieldByName(L("CodigoServicoEscrit"))->AsInteger(),
                                         .DataServVar = ds.FieldByName(L("DataServico"))->AsDate(),
                                         .Colunas = {{L("QTDADESERVVAR"), f("QuantidadeServico")},
                                                     {L("VALORUNITSERVVAR"), f("ValorUnitServico")},
                                                     {L("VALORTOTALSERVVAR"), f("ValorTotalServico")},
                                                     {L("OBSERVSERVVAR"), f("ObservServico")},
                                                     {L("SITANTECIPACAO"), 1},
                                                     {L("ORIGEMDADO"), 4}}});
            ds.Delete(); // the copy leaves the grid; the cursor is on the next row
            ItemGravado();
        }
        t.Commit();
    }
    // Runs after the commit, so the deletions become part of the list's base state and are not
    // kept as pending changes.
    ds.MergeChangeLog();
    FCountDuplicar = 0;
    // The old position is restored only if it still exists: from record 9 of 10, with 4 rows
    // copied, 6 remain and the cursor is left alone.
    if (recNo > 0 && recNo <= ds.RecordCount())
        ds.SetRecNo(recNo);
    AtualizarDM(L("TKalvoDMServicoVariavel"));
    MsgTree(tmSucesso, L("Serviços variáveis duplicados com sucesso."));
}

void TKalvoDPDuplicarServicoVariavel::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    // Reading the list again discards marks and typed changes, using the selection last kept by
    // ValidarDado.
    Carregar();
}

KALVO_REGISTER_CLASS(TKalvoDPDuplicarServicoVariavel);
