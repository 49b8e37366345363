// Presumed billing: the client's open variable services, the ticked ones handed typed to the embedded invoice
// generation, which writes the invoice in the run's transaction.
#include "billing/processes/KalvoDPGerarFatPresumido.h"

#include "billing/processes/KalvoDPGerarNotaFiscal.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"

namespace
{
namespace A = KalvoServicoVariavelApoio;
// Lists the uninvoiced variable services of one office and client, and has an embedded invoice
// generation bill the ticked ones. Two panels are kept in step: an edit here is pushed to the
// generation, then CopiarEstadoNota brings back the resulting values and flags. A new office or
// client reloads the list through SelecionarServicoVariavel. Executar checks the signed total, may
// stop once to show the invoice parameters, then lends the generation a dataset of the ticked
// services and reloads the list. DataModuleCreate must come first, because it creates the
// generation the other methods use.
const QString kMarca = QStringLiteral("Selecionar");
bool Mesmo(const QString &a, const char *b)
{
    return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}
} // namespace

TKalvoDPGerarFatPresumido::TKalvoDPGerarFatPresumido(QObject *parent) : TnDMPowerParamGrid(parent) {}
// Defined here, where TKalvoDPGerarNotaFiscal is a complete type: the header only declares it, and
// the unique_ptr member needs the full type to delete it.
TKalvoDPGerarFatPresumido::~TKalvoDPGerarFatPresumido() = default;

void TKalvoDPGerarFatPresumido::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarFatPresumido"), L("02 Movimentos\\02 Faturamento"),
            L("Gerar Faturamento Presumido"), 40);
}

// This one list drives the creation of the parameters, the routing of their events, the copying of
// state and the final handover. An alias added here gets all four, and must exist on the
// generation's panel.
const QStringList &TKalvoDPGerarFatPresumido::ParametrosNota()
{
    static const QStringList lista{
        L("pDataBase"),          L("pPeriodoBase"), L("pDataEmissao"),      L("pSerie"),
        L("pNumeroInicialNota"), L("pFormaPgto"),   L("pCodigoCaixaConta"), L("pCodigoCaixaPlano"),
        L("pDesconsidDataVcto"), L("pDataVcto"),    L("pObservacaoCaixa"),  L("pObservacao"),
        L("pOrdenacao")};
    return lista;
}

// Null until DataModuleCreate has created the generation, and the object stays owned by this
// process.
TKalvoDPGerarNotaFiscal *TKalvoDPGerarFatPresumido::GerarNota() const
{
    return FDMGerarNota.get();
}

void TKalvoDPGerarFatPresumido::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Faturamento Presumido"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 0));
    p.Add(A::ParamCliente(L("pCodigoCliente"), 1, false, true));

    // The embedded invoice generation; its own panel's items are offered here under the same aliases.
    FDMGerarNota = CriarDMNovoAs<TKalvoDPGerarNotaFiscal>(L("TKalvoDPGerarNotaFiscal"));
    // Numbering starts at 10 to stay behind the office at 0 and the client at 1. The 13 aliases
    // take positions 10 to 22.
    int posicao = 10;
    for (const QString &alias : ParametrosNota()) {
        const TnpqParamItem &i = FDMGerarNota->Param(alias);
        // The starting value is the generation's default, not its current value; CopiarEstadoNota
        // brings the current one later. An item without a caption shows its hint instead.
        p.Add({.Alias = i.Alias(),
               .Caption = i.Caption().isEmpty() ? i.Hint() : i.Caption(),
               .CtrlType = i.CtrlType(),
               .CtrlNameValues = i.CtrlNameValues(),
               .Position = posicao++,
               .Requerid = i.Requerid(),
               .Value = i.Default(),
               .Dicionario = i.Dicionario(),
               .Consult = i.Consult(),
               .ConsultFields = i.ConsultFields(),
               .ConsultMultSelect = i.ConsultMultSelect(),
               .Hint = i.Hint()});
    }
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
    // Entering and leaving a parameter are forwarded too, so that the generation's handlers react
    // as they would on its own panel. The copy afterwards shows what they changed.
    p.OnParamEnter = [this](TnpqPowerParam &, TnpqParamItem &i) {
        if (ParametrosNota().contains(i.Alias(), Qt::CaseInsensitive)) {
            GerarNota()->npqPowerParam().EntrarParam(i.Alias());
            CopiarEstadoNota();
        }
    };
    p.OnParamExit = [this](TnpqPowerParam &, TnpqParamItem &i) {
        if (ParametrosNota().contains(i.Alias(), Qt::CaseInsensitive)) {
            GerarNota()->npqPowerParam().SairParam(i.Alias());
            CopiarEstadoNota();
        }
    };

    TnClientDataSet &ds = nClientDataSet();
    // The mark must stay column 0 and the text column 1, because Total and Executar read them by
    // index. The hidden columns carry the typed values the invoice needs, so nothing has to be
    // parsed back from the text.
    TnField *marca = ds.AddField<TnSmallIntField>(kMarca);
    marca->SetDisplayLabel(L("Selecionar"));
    marca->Definicao().TipoControle = ntcComboBox;
    marca->Definicao().NomesValores = {L("Sim=1"), L("Não=0")};
    ds.AddField<TnStringField>(L("Servico"), 200)->SetDisplayLabel(L("Serviço"));
    ds.AddField<TnDateField>(L("DATASERVVAR"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("CODIGOSERVICOESCRIT"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("SEQSERVVAR"))->SetVisible(false);
    ds.AddField<TnFMTBCDField>(L("QTDADESERVVAR"), 2, 18)->SetVisible(false);
    ds.AddField<TnFMTBCDField>(L("VALORUNITSERVVAR"), 2, 18)->SetVisible(false);
    ds.AddField<TnFMTBCDField>(L("VALORTOTALSERVVAR"), 2, 18)->SetVisible(false);
    ds.AddField<TnStringField>(L("OBSERVSERVVAR"), 50)->SetVisible(false);
    ds.CreateDataSet();
    // Starts at 1 to leave the mark in column 0 editable.
    for (int i = 1; i < ds.FieldCount(); ++i)
        ds.Fields(i)->SetReadOnly(true);
    // Enter, a double click or a click on the mark ticks or unticks the line.
    AdicionarGrade({.Nome = L("grdServicos"),
                    .Caption = L("Serviços em aberto do cliente"),
                    .DataSet = &ds,
                    .Pagina = L("Seleção"),
                    .OnEscolher = [this](int linha) {
                        nClientDataSet().SetRecNo(linha + 1);
                        Marcar();
                    }});
}

void TKalvoDPGerarFatPresumido::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // Remembered because only a run with a window stops between the two steps in Executar.
    FComJanela = form != nullptr;
    TKalvoDPGerarNotaFiscal &nota = *GerarNota();
    nota.Configurar();
    // What this process decides itself is neither shown nor asked on the generation's panel.
    for (const char *alias : {"pDataInicial", "pDataFinal", "pGerarValorServicoFixo", "pGerarValoresServicoVariavel",
                              "pHonorarioBalanco", "pHBCodigoServicoEscrit", "pPorcentagem"}) {
        // The unchecked lookup yields null for an alias the panel doesn't have, and that alias is
        // skipped. A hidden item must also stop being required, or the person would be asked for
        // something not shown.
        if (TnpqParamItem *i = nota.npqPowerParam().ParamUnCheck(L(alias))) {
            i->SetVisible(false);
            i->SetRequerid(false);
        }
    }
    for (const char *alias : {"pCliente", "pServico", "pCodigoEscrit"})
        nota.EdVisibleField(L(alias), false);
    CopiarEstadoNota();
    // Clearing comes after the copy, which would otherwise put the generation's series and number
    // back on this panel.
    Param(L("pSerie")).Clear();
    Param(L("pNumeroInicialNota")).Clear();
    Param(L("pCodigoCliente")).Clear();
    const int escrit = A::EscritorioAtivo();
    if (escrit != 0)
        npqPowerParam().AlterarValor(L("pCodigoEscrit"), QString::number(escrit));
    else
        Param(L("pCodigoEscrit")).Clear();
    FPagina = 0;
}

// What the generation's own handlers made of its panel shows here.
void TKalvoDPGerarFatPresumido::CopiarEstadoNota()
{
    // The copy goes one way, from the generation to this panel, and overwrites what is here. An
    // edit must therefore be pushed to the generation before this is called, or it is lost.
    for (const QString &alias : ParametrosNota()) {
        const TnpqParamItem &de = GerarNota()->Param(alias);
        TnpqParamItem &para = Param(alias);
        para.SetAsString(de.GetAsString());
        para.SetEnabled(de.Enabled());
        para.SetRequerid(de.Requerid());
        para.SetVisible(de.Visible());
    }
}

void TKalvoDPGerarFatPresumido::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (ParametrosNota().contains(item.Alias(), Qt::CaseInsensitive)) {
        // Push first, copy second: the change may make the generation alter other parameters, and
        // the copy picks those up as well.
        GerarNota()->npqPowerParam().AlterarValor(item.Alias(), item.GetAsString());
        CopiarEstadoNota();
        return;
    }
    if (Mesmo(item.Alias(), "pCodigoEscrit")) {
        // The series and first number chosen under the previous office are not carried over to the
        // new one.
        GerarNota()->Param(L("pCodigoEscrit")).SetAsString(item.GetAsString());
        GerarNota()->Param(L("pSerie")).Clear();
        GerarNota()->Param(L("pNumeroInicialNota")).Clear();
        CopiarEstadoNota();
        // Office and client can arrive in either order. Each change stores its code and queries
        // with both, the other one being 0 until it is chosen.
        FCodigoEscrit = item.GetAsIntegerDef(0);
        if (!item.IsEmpty())
            SelecionarServicoVariavel();
    } else if (Mesmo(item.Alias(), "pCodigoCliente")) {
        FCodigoCliente = item.GetAsIntegerDef(0);
        if (!item.IsEmpty())
            SelecionarServicoVariavel();
    }
}

void TKalvoDPGerarFatPresumido::SelecionarServicoVariavel()
{
    TnClientDataSet &ds = nClientDataSet();
    // The list is rebuilt from scratch, so earlier unticking is lost and each line comes back
    // ticked.
    ds.EmptyDataSet();
    // Open means that both the invoice series and number are null. A service with either one
    // filled is not listed.
    const Nutildb::TnSQLResult sv = Nutildb::AbrirSQL(
        L("select SV.DATASERVVAR, SV.CODIGOSERVICOESCRIT, SV.SEQSERVVAR, SV.QTDADESERVVAR, SV.VALORUNITSERVVAR, "
          "SV.VALORTOTALSERVVAR, SV.OBSERVSERVVAR, SE.DESCRSERVICOESCRIT, SE.TIPOSERVICO "
          "from SERVICOVARIAVEL SV join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SV.CODIGOSERVICOESCRIT "
          "where SV.CODIGOESCRIT = ? and SV.CODIGOCLIENTE = ? and SV.SERIENS is null and SV.NUMERONS is null "
          "order by SV.DATASERVVAR, SV.CODIGOSERVICOESCRIT, SV.SEQSERVVAR"),
        {FCodigoEscrit, FCodigoCliente});
    for (sv->First(); !sv->Eof(); sv->Next()) {
        auto f = [&](const char *n) { return sv->FieldByName(L(n)); };
        // Only a type above 0 keeps its sign; null, 0 and negative types count against the
        // invoice. A type 1 service of 150.00 and a type -1 service of 50.00 give a total of
        // 100.00.
        const bool negativo = f("TIPOSERVICO")->IsNull() || f("TIPOSERVICO")->AsInteger() <= 0;
        const Decimal sinal(negativo ? -1 : 1);
        const Decimal total = f("VALORTOTALSERVVAR")->AsDecimal() * sinal;
        QString valor = A::FormatarValor(total);
        // Parentheses mark only the types below 0; a null or zero type is negated without them.
        if (!f("TIPOSERVICO")->IsNull() && f("TIPOSERVICO")->AsInteger() < 0)
            valor = L("(") + valor + L(")");
        // The service code is padded to four digits, so 37 shows as 0037. Trimming removes the
        // space left at the end when there is no observation.
        const QString texto = L("%1 - %2 %3 - %4 %5")
                                  .arg(f("DATASERVVAR")->AsDate().toString(L("dd/MM/yyyy")),
                                       QString::number(f("CODIGOSERVICOESCRIT")->AsInteger()).rightJustified(4, u'0'),
                                       f("DESCRSERVICOESCRIT")->AsString(), valor, f("OBSERVSERVVAR")->AsString())
                                  .trimmed();
        // The leading 1 ticks the line. The values follow the order in which DataModuleCreate
        // added the fields, and the unit value gets the same sign as the total while the quantity
        // stays as stored.
        ds.AppendRow({1, texto, f("DATASERVVAR")->Value(), f("CODIGOSERVICOESCRIT")->Value(), f("SEQSERVVAR")->Value(),
                      f("QTDADESERVVAR")->Value(), (f("VALORUNITSERVVAR")->AsDecimal() * sinal).ToVariant(),
                      total.ToVariant(), f("OBSERVSERVVAR")->Value()});
    }
    ds.First();
    NotificarGrades();
}

Decimal TKalvoDPGerarFatPresumido::Total() const
{
    // The base accessor is not const, hence the cast. Rows are read by index from 0, which leaves
    // the current line of the grid where it is.
    TnClientDataSet &ds = const_cast<TKalvoDPGerarFatPresumido *>(this)->nClientDataSet();
    Decimal total;
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (nValor::AsInteger(ds.ValueAt(r, 0), kMarca) == 1)
            total += nValor::AsDecimal(ds.ValueAt(r, ds.FieldIndex(L("VALORTOTALSERVVAR"))), QString());
    return total;
}

QString TKalvoDPGerarFatPresumido::TextoTotal() const
{
    return A::FormatarValor(Total());
}

void TKalvoDPGerarFatPresumido::Marcar()
{
    TnClientDataSet &ds = nClientDataSet();
    // An empty list has no current record to edit.
    if (ds.IsEmpty())
        return;
    TnField *m = ds.FieldByName(kMarca);
    ds.Edit();
    m->SetAsInteger(m->AsInteger() == 1 ? 0 : 1);
    ds.Post();
}

void TKalvoDPGerarFatPresumido::Executar()
{
    TnDMPowerParamGrid::Executar();
    // The test is on the signed total, not on the number of ticks: ticked lines of 100.00 and
    // -100.00 also add up to zero and produce no invoice.
    if (Total().IsZero()) {
        // Asked to bill and nothing to bill: no invoice. (The invoices themselves are tallied by the generation,
        // which writes into this run's messages.)
        PedirItens();
        MsgTree(tmAviso, L("Selecione os serviços para gerar a nota fiscal."));
        FPagina = 0;
        return;
    }
    // The first run with a window writes nothing: it switches to the parameter page and reports
    // the ticked lines with their total. The next run finds page 1 and goes on, while a run
    // without a window skips this step.
    if (FComJanela && FPagina == 0) {
        FPagina = 1; // the person completes the invoice parameters and runs again
        TnClientDataSet &lista = nClientDataSet();
        for (int r = 0; r < lista.RecordCount(); ++r)
            if (nValor::AsInteger(lista.ValueAt(r, 0), kMarca) == 1)
                MsgTree(tmInformacao, lista.ValueAt(r, 1).toString());
        MsgTree(tmInformacao, L("Total:  ") + TextoTotal());
        return;
    }

    const QVariant nome =
        nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("NOME"), L("CODIGOPESSOAFIN = ?"), {FCodigoCliente});
    // The fields are created on the first invoicing run only; later runs just empty the rows.
    // AppendRow below relies on this column order.
    if (cdsServicosSelecionados.FieldCount() == 0) {
        cdsServicosSelecionados.AddField<TnSmallIntField>(L("CODIGOESCRIT"));
        cdsServicosSelecionados.AddField<TnIntegerField>(L("CODIGOCLIENTE"));
        cdsServicosSelecionados.AddField<TnIntegerField>(L("CODIGOSERVICOESCRIT"));
        cdsServicosSelecionados.AddField<TnFMTBCDField>(L("QTDADESERVVAR"), 2, 18);
        cdsServicosSelecionados.AddField<TnFMTBCDField>(L("VALORUNITSERVVAR"), 2, 18);
        cdsServicosSelecionados.AddField<TnFMTBCDField>(L("VALORTOTALSERVVAR"), 2, 18);
        cdsServicosSelecionados.AddField<TnStringField>(L("NOMECLIENTE"), 50);
        cdsServicosSelecionados.AddField<TnStringField>(L("OBSERVSERVVAR"), 50);
        cdsServicosSelecionados.AddField<TnDateField>(L("DATASERVVAR"));
        cdsServicosSelecionados.AddField<TnIntegerField>(L("SEQSERVVAR"));
        cdsServicosSelecionados.CreateDataSet();
    } else {
        cdsServicosSelecionados.EmptyDataSet();
    }
    TnClientDataSet &ds = nClientDataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName(kMarca)->AsInteger() != 1)
            continue;
        auto f = [&](const char *n) { return ds.FieldByName(L(n)); };
        // The sign given for the list is taken off again, so the generation receives positive
        // values. The client's name is cut to the 50 characters of its column, and stays null when
        // none is found.
        cdsServicosSelecionados.AppendRow(
            {FCodigoEscrit, FCodigoCliente, f("CODIGOSERVICOESCRIT")->Value(), f("QTDADESERVVAR")->Value(),
             f("VALORUNITSERVVAR")->AsDecimal().Abs().ToVariant(),
             f("VALORTOTALSERVVAR")->AsDecimal().Abs().ToVariant(),
             nValor::IsNull(nome) ? QVariant() : QVariant(nome.toString().left(50)), f("OBSERVSERVVAR")->Value(),
             f("DATASERVVAR")->Value(), f("SEQSERVVAR")->Value()});
    }

    TKalvoDPGerarNotaFiscal &nota = *GerarNota();
    for (const QString &alias : ParametrosNota())
        nota.Param(alias).SetAsString(Param(alias).GetAsString());
    // Unlike the list hidden in DepoisConfigurar, this one includes pServico. Clearing them keeps
    // a value left on the generation's panel from affecting this invoice.
    for (const char *alias : {"pDataInicial", "pDataFinal", "pGerarValorServicoFixo", "pGerarValoresServicoVariavel",
                              "pHonorarioBalanco", "pHBCodigoServicoEscrit", "pPorcentagem", "pServico"}) {
        if (TnpqParamItem *i = nota.npqPowerParam().ParamUnCheck(L(alias)))
            i->Clear();
    }
    nota.Param(L("pCliente")).SetAsInteger(FCodigoCliente);
    nota.Param(L("pCodigoEscrit")).SetAsInteger(FCodigoEscrit);
    // The generation gets a pointer to a member of this process, not ownership, so the rows must
    // stay unchanged until it has finished.
    nota.SetFatPresumido(&cdsServicosSelecionados);

    // The generation writes into this process's messages; its own list comes back whatever happens.
    nota.SetMsgTreeLista(GetMsgTreeLista());
    // The destructor also runs when the generation throws, so it never keeps pointers to this
    // run's messages or services.
    struct Fim {
        TKalvoDPGerarNotaFiscal &n;
        ~Fim()
        {
            n.SetMsgTreeLista(nullptr);
            n.SetFatPresumido(nullptr);
        }
    } fim{nota};
    PedirItens(); // the invoice the generation writes
    nota.ExecutarExterno();
    // Services that now have an invoice leave the list and the rest come back ticked. If the
    // generation throws, this line is not reached and the person's ticks remain.
    SelecionarServicoVariavel();
    CopiarEstadoNota();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarFatPresumido);
