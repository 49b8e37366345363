// The read-only lists of what a transaction settled in the rental, sales and incorporation modules.
#include "receivables/lists/FprDPTransacaoTituloSuite.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/SituacaoDoc.h"
#include "framework/finance/Transacao.h"

#include <QSet>

namespace
{

// Fills a read-only grid with the titles, instalments or commissions settled by the transaction
// currently held in the shared TTransacao object. The base class builds the dataset once from the
// column list of its subclass, then reloads it after configuration and on each execution. A reload
// takes office and transaction code from TTransacao, empties the dataset and lets the subclass's
// Carregar append rows. Rows are appended by position, so the order in Colunas and the order of
// values in Carregar must change together. The sales list also picks its query, caption and person
// label at load time, from a table of four kinds of link.
void NovaAcao(TnActionList &list, int host, const char *classe, const char *caption)
{
    // When nRamoAtende turns the host down, the list is left untouched and no action exists for
    // the class.
    if (!nRamoAtende({51}, host))
        return;
    // The class travels as a string, so it must match the name registered at the end of the file.
    TnAction *a = nNovaActionClasse(list, L(classe), QString(), L(caption), 3);
    a->SetImageIndex(52);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

// Reads an amount for the totals, turning NULL into a zero Decimal so that one empty amount does
// not stand in the way of the sum. A row with nominal 100.00 and a NULL fine therefore totals as
// if the fine were 0.
Decimal Valor(const TnField *f)
{
    return f->IsNull() ? Decimal() : f->AsDecimal();
}

} // namespace

// Builds parameter, columns and grid from what the subclass's virtual methods return. No rows are
// read here; that waits for DepoisConfigurar.
void TnFprDPTransacaoTituloSuiteBase::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(CaptionPainel());
    // The hidden office parameter exists just for lists whose ComEscritorio is true. Recarregar
    // tests the same condition before writing it, so the two checks have to stay in step.
    if (ComEscritorio())
        npqPowerParam().Add({.Alias = L("pCodigoEscrit"),
                             .Caption = L("Empresa"),
                             .ParType = npqptHidden,
                             .Dicionario = L("CodigoEscrit")});
    for (const Coluna &c : Colunas()) {
        // Tamanho counts for the non-decimal columns alone; decimal ones take the fixed sizes
        // given here.
        TnField *f = c.Tipo == TnFieldType::Decimal ? FTitulos.AddField(L(c.Nome), c.Tipo, 0, 15, 2)
                                                    : FTitulos.AddField(L(c.Nome), c.Tipo, c.Tamanho);
        // A column without a label is hidden but still part of the dataset, so it keeps its
        // position and Carregar must supply a value for it.
        if (c.Rotulo)
            f->SetDisplayLabel(L(c.Rotulo));
        else
            f->SetVisible(false);
        // A width of 0 means no width is set and the grid's own applies.
        if (c.Largura > 0)
            f->SetDisplayWidth(c.Largura);
        if (c.Tipo == TnFieldType::Decimal)
            f->SetDisplayFormat(L("#,##0.00"));
    }
    // All fields are added before the dataset is created, and the dataset is created before the
    // grid is attached to it. The grid holds the address of FTitulos, a member, so both belong to
    // the same module.
    FTitulos.CreateDataSet();
    AdicionarGrade({.Nome = L("grdTitulos"), .Caption = L("Títulos"), .DataSet = &FTitulos});
}

// First load of the rows, so the list is filled when the window opens without the user having to
// execute it.
void TnFprDPTransacaoTituloSuiteBase::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    Recarregar();
}

// After the base class's own execution the rows are read anew, which picks up a change of
// transaction in TTransacao as well as changed data.
void TnFprDPTransacaoTituloSuiteBase::Executar()
{
    TnDMPowerParamGrid::Executar();
    Recarregar();
}

// Common path of both loads. It reads the current transaction each time instead of keeping a copy.
void TnFprDPTransacaoTituloSuiteBase::Recarregar()
{
    const TTransacao &t = TTransacao::GetInstance();
    // The parameter merely mirrors the office; the queries receive it directly from TTransacao
    // through Carregar.
    if (ComEscritorio())
        Param(L("pCodigoEscrit")).SetAsInteger(t.CodigoEscrit);
    // The Carregar methods only append, so without this a second execution would show each row
    // twice.
    FTitulos.EmptyDataSet();
    Carregar(t.CodigoEscrit, t.CodigoTransacao);
    // Appending leaves the position wherever the last row put it; go back to the top before the
    // grids are told to refresh.
    FTitulos.First();
    NotificarGrades();
}

// ---------------------------------------------------------------- rental

void TnFprDPTransacaoTituloLocacao::GerarPrincAction(TnActionList &list, int host)
{
    NovaAcao(list, host, "TnFprDPTransacaoTituloLocacao", "Transação - Títulos Locação");
}

QString TnFprDPTransacaoTituloLocacao::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

QString TnFprDPTransacaoTituloLocacao::CaptionPainel() const
{
    return L("Transação - TItulos Locação");
}

// Same order as the select in Carregar, whose loop copies exactly these 11 fields by index. A
// column added here needs the query and the loop bound changed too.
QList<TnFprDPTransacaoTituloSuiteBase::Coluna> TnFprDPTransacaoTituloLocacao::Colunas() const
{
    return {{"CODIGOTITULO", TnFieldType::Integer, "Título"},  {"CODIGOPESSOAFIN", TnFieldType::Integer, nullptr},
            {"NOME", TnFieldType::String, "Nome", 100},        {"DTPAGAMENTO", TnFieldType::Date, "Pagamento"},
            {"VLRNOMINAL", TnFieldType::Decimal, "Nominal"},   {"VLRBONIFICADO", TnFieldType::Decimal, "Bonificado"},
            {"VLRDESCONTO", TnFieldType::Decimal, "Desconto"}, {"VLRMULTA", TnFieldType::Decimal, "Multa"},
            {"VLRJUROS", TnFieldType::Decimal, "Juros"},       {"VLRTARIFAS", TnFieldType::Decimal, "Tarifas"},
            {"VLRPAGO", TnFieldType::Decimal, "Valor Pago"}};
}

// Lists stored values as they are, with no total computed: VLRPAGO comes from the settlement row.
void TnFprDPTransacaoTituloLocacao::Carregar(int escrit, int acerto)
{
    // The link table can hold several rows per title, one for each settlement and cash line.
    // Ordering by title, settlement and cash line decides which row comes first and is therefore
    // the one kept below.
    auto q = Nutildb::AbrirSQL(
        L("select TIB.CODIGOTITULO, PES.CODIGOPESSOAFIN, PES.NOME, TIB.DTPAGAMENTO, TIB.VLRNOMINAL, TIB.VLRBONIFICADO, "
          "TIB.VLRDESCONTO, TIB.VLRMULTA, TIB.VLRJUROS, TIB.VLRTARIFAS, TIB.VLRPAGO from TITULOSBAIXA TIB join "
          "TITULOS TIT on TIT.CODIGOESCRIT = TIB.CODIGOESCRIT and TIT.CODIGOTITULO = TIB.CODIGOTITULO join "
          "PESSOAFINANCEIRO PES on PES.CODIGOPESSOAFIN = TIT.CODIGOPESSOAFIN join FPRACERTOCXTT ACT on "
          "ACT.CODIGOESCRIT = TIB.CODIGOESCRIT and ACT.CODIGOTITULO = TIB.CODIGOTITULO and ACT.CODIGOTITULOBAIXA = "
          "TIB.CODIGOTITULOBAIXA where ACT.CODIGOESCRIT = ? and ACT.CODIGOACERTO = ? order by TIB.CODIGOTITULO, "
          "TIB.CODIGOTITULOBAIXA, ACT.CODIGOCAIXA"),
        {escrit, acerto});
    // A title settled by several rows of the transaction is listed once, with its first row's values.
    QSet<int> vistos;
    // The title code alone is enough to recognise a repeat, since the where clause fixes the
    // office. With title 40 settled by 1 (paid 199.99) and 2 (paid 100.00), the row of settlement
    // 1 is appended and the other skipped; the amounts are not added up.
    for (q->First(); !q->Eof(); q->Next()) {
        const int titulo = q->Fields(0)->AsInteger();
        if (vistos.contains(titulo))
            continue;
        vistos.insert(titulo);
        QVariantList linha;
        for (int i = 0; i < 11; ++i)
            linha << q->Fields(i)->Value();
        Titulos().AppendRow(linha);
    }
}

// ---------------------------------------------------------------- sales

namespace
{

// One kind of sale link. The table's order is the priority: Carregar stops at the first kind the
// transaction has links of, so moving an entry changes what is shown for a transaction with
// several kinds.
struct TipoVenda {
    // Link table probed for the transaction; it must be the same table Consulta starts from.
    const char *Ligacao;
    const char *Caption;
    // Label given to the person column, since the person's role differs by kind.
    const char *Pessoa;
    // Takes office and transaction, in that order. The fields are read by index, so a kind without
    // a contractual addition selects a literal 0 to fill position 11. The transfer query also
    // matches the person, because the owner is part of the key of its instalments and settlements.
    const char *Consulta;
    // Whether the addition column is shown; true for instalment receipts alone.
    bool Acrescimo;
};

// Every query gives the sale, the person and name, the instalment, the settlement, the situation, the settlement's
// date and amounts and the contractual addition. The settlement is matched on the link's own.
const TipoVenda kTiposVenda[] = {
    {"FPRACERTOCXVCRPARC", "Transação - Recebimento de parcelas", "Cliente",
     "select AC.CODIGOVENDA, PE.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOPARCELA, AC.CODIGOBAIXA, VC.SITUACAO, VB.DATABAIXA, "
     "VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO, VB.VALORACRESCIMOCONTRATUAL from "
     "FPRACERTOCXVCRPARC AC join VENDAPARCELARECEBERBAIXA VB on VB.CODIGOESCRIT = AC.CODIGOESCRIT and VB.CODIGOVENDA = "
     "AC.CODIGOVENDA and VB.CODIGOPARCELA = AC.CODIGOPARCELA and VB.CODIGOBAIXA = AC.CODIGOBAIXA join "
     "VENDAPARCELARECEBER VC on VC.CODIGOESCRIT = AC.CODIGOESCRIT and VC.CODIGOVENDA = AC.CODIGOVENDA and "
     "VC.CODIGOPARCELA = AC.CODIGOPARCELA join VENDAPARCELARECEBERCAB VP on VP.CODIGOESCRIT = AC.CODIGOESCRIT and "
     "VP.CODIGOVENDA = AC.CODIGOVENDA join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = VP.CODIGOPESSOAFIN where "
     "AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ? order by AC.CODIGOVENDA, AC.CODIGOPARCELA, AC.CODIGOBAIXA",
     true},
    {"FPRACERTOCXVCPREP", "Transação - Repasses de parcelas", "Proprietário",
     "select AC.CODIGOVENDA, PE.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOPARCELA, AC.CODIGOBAIXA, VC.SITUACAODOC, "
     "VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO, 0 from FPRACERTOCXVCPREP AC join "
     "VENDAPARCELAREPASSEBAIXA VB on VB.CODIGOESCRIT = AC.CODIGOESCRIT and VB.CODIGOVENDA = AC.CODIGOVENDA and "
     "VB.CODIGOPARCELA = AC.CODIGOPARCELA and VB.CODIGOPESSOAFIN = AC.CODIGOPESSOAFIN and VB.CODIGOBAIXA = "
     "AC.CODIGOBAIXA join VENDAPARCELAREPASSE VC on VC.CODIGOESCRIT = AC.CODIGOESCRIT and VC.CODIGOVENDA = "
     "AC.CODIGOVENDA and VC.CODIGOPARCELA = AC.CODIGOPARCELA and VC.CODIGOPESSOAFIN = AC.CODIGOPESSOAFIN join "
     "PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN where AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = "
     "? order by AC.CODIGOVENDA, AC.CODIGOPARCELA, AC.CODIGOBAIXA",
     false},
    {"FPRACERTOCXVCR", "Transação - Recebimento de Comissões", "Pessoa Pagamento",
     "select AC.CODIGOVENDA, PE.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOCOMISSAOREC, AC.CODIGOBAIXA, VC.SITUACAODOC, "
     "VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO, 0 from FPRACERTOCXVCR AC join "
     "VENDACOMISSAORECEBERBAIXA VB on VB.CODIGOESCRIT = AC.CODIGOESCRIT and VB.CODIGOVENDA = AC.CODIGOVENDA and "
     "VB.CODIGOCOMISSAOREC = AC.CODIGOCOMISSAOREC and VB.CODIGOBAIXA = AC.CODIGOBAIXA join VENDACOMISSAORECEBER VC "
     "on VC.CODIGOESCRIT = AC.CODIGOESCRIT and VC.CODIGOVENDA = AC.CODIGOVENDA and VC.CODIGOCOMISSAOREC = "
     "AC.CODIGOCOMISSAOREC join VENDACOMISSAORECEBERCAB VP on VP.CODIGOESCRIT = AC.CODIGOESCRIT and VP.CODIGOVENDA = "
     "AC.CODIGOVENDA join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = VP.CODIGOPESSOAFIN where AC.CODIGOESCRIT = ? "
     "and AC.CODIGOACERTO = ? order by AC.CODIGOVENDA, AC.CODIGOCOMISSAOREC, AC.CODIGOBAIXA",
     false},
    {"FPRACERTOCXVCP", "Transação - Pagamento de Comissões", "Angariador",
     "select AC.CODIGOVENDA, PE.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOCOMISSAOPAG, AC.CODIGOBAIXA, VC.SITUACAODOC, "
     "VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO, 0 from FPRACERTOCXVCP AC join "
     "VENDACOMISSAOPAGARBAIXA VB on VB.CODIGOESCRIT = AC.CODIGOESCRIT and VB.CODIGOVENDA = AC.CODIGOVENDA and "
     "VB.CODIGOCOMISSAOPAG = AC.CODIGOCOMISSAOPAG and VB.CODIGOBAIXA = AC.CODIGOBAIXA join VENDACOMISSAOPAGAR VC on "
     "VC.CODIGOESCRIT = AC.CODIGOESCRIT and VC.CODIGOVENDA = AC.CODIGOVENDA and VC.CODIGOCOMISSAOPAG = "
     "AC.CODIGOCOMISSAOPAG join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN where "
     "AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ? order by AC.CODIGOVENDA, AC.CODIGOCOMISSAOPAG, AC.CODIGOBAIXA",
     false},
};

} // namespace

void TnFprDPTransacaoTituloVenda::GerarPrincAction(TnActionList &list, int host)
{
    NovaAcao(list, host, "TnFprDPTransacaoTituloVenda", "Transação - Títulos Locação");
}

// The general caption, used until a kind of link is found and again when there is none.
QString TnFprDPTransacaoTituloVenda::CaptionPainel() const
{
    return L("Transação - Titulos Venda");
}

// The person label and the visibility of Acrescimo set from here are provisional: Carregar changes
// both by kind.
QList<TnFprDPTransacaoTituloSuiteBase::Coluna> TnFprDPTransacaoTituloVenda::Colunas() const
{
    return {{"CodigoVenda", TnFieldType::Integer, "Venda", 0, 8},
            {"CODIGOPESSOAFIN", TnFieldType::Integer, "Pessoa"},
            {"NomePessoa", TnFieldType::String, "Nome / Razão Social", 100, 30},
            {"CodigoParcela", TnFieldType::Integer, "Parcela", 0, 8},
            {"CodigoBaixa", TnFieldType::Integer, "Baixa", 0, 8},
            {"SituacaoDoc", TnFieldType::String, "Situação", 20, 15},
            {"DataPgto", TnFieldType::Date, "Pagamento"},
            {"Nominal", TnFieldType::Decimal, "Nominal"},
            {"Juros", TnFieldType::Decimal, "Juros"},
            {"Multa", TnFieldType::Decimal, "Multa"},
            {"Acrescimo", TnFieldType::Decimal, "Acréscimo"},
            {"Desconto", TnFieldType::Decimal, "Desconto"},
            {"ValorTotal", TnFieldType::Decimal, "Valor Total"}};
}

// Probes the kinds in table order, loads the first that has links and sets caption and headers to
// suit it.
void TnFprDPTransacaoTituloVenda::Carregar(int escrit, int acerto)
{
    TnClientDataSet &ds = Titulos();
    // Start hidden, so that a list reloaded for a transaction without links does not keep the
    // column from an earlier instalment receipt.
    ds.FieldByName(L("Acrescimo"))->SetVisible(false);
    for (const TipoVenda &tipo : kTiposVenda) {
        // A cheap existence test decides the kind. The query's inner joins play no part in that
        // choice: once links exist the kind is taken, even if the joins then give no rows.
        if (!nDMSQLDataSet::PegarTemRegistro(L(tipo.Ligacao), L("CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                             {escrit, acerto}))
            continue;
        npqPowerParam().SetCaption(L(tipo.Caption));
        ds.FieldByName(L("CODIGOPESSOAFIN"))->SetDisplayLabel(L(tipo.Pessoa));
        ds.FieldByName(L("Acrescimo"))->SetVisible(tipo.Acrescimo);
        auto q = Nutildb::AbrirSQL(L(tipo.Consulta), {escrit, acerto});
        for (q->First(); !q->Eof(); q->Next()) {
            // Query order here is discount at 10, addition at 11; the dataset has them the other
            // way round, which the append below takes care of.
            const Decimal nominal = Valor(q->Fields(7)), juros = Valor(q->Fields(8)), multa = Valor(q->Fields(9)),
                          desconto = Valor(q->Fields(10)), acrescimo = Valor(q->Fields(11));
            // The total is worked out here, not read. Nominal 100.00, interest 2.00, fine 3.00,
            // addition 3.00 and discount 1.00 give 107.00. For the other kinds the addition is 0
            // and changes nothing.
            ds.AppendRow({q->Fields(0)->Value(), q->Fields(1)->Value(), q->Fields(2)->Value(), q->Fields(3)->Value(),
                          q->Fields(4)->Value(), TFprListDescricao::PegarSituacaoDoc(q->Fields(5)->AsInteger()),
                          q->Fields(6)->Value(), QVariant::fromValue(nominal), QVariant::fromValue(juros),
                          QVariant::fromValue(multa), QVariant::fromValue(acrescimo), QVariant::fromValue(desconto),
                          QVariant::fromValue(nominal + juros + multa + acrescimo - desconto)});
        }
        // Leaving here keeps the remaining kinds out, so rows under one caption are never mixed
        // with another's.
        return;
    }
    // No link of any kind: the list stays empty, and the general caption and label replace those
    // an earlier load may have set.
    npqPowerParam().SetCaption(CaptionPainel());
    ds.FieldByName(L("CODIGOPESSOAFIN"))->SetDisplayLabel(L("Pessoa"));
}

// ---------------------------------------------------------------- incorporation

void TnFprDPTransacaoTituloIncorporacao::GerarPrincAction(TnActionList &list, int host)
{
    NovaAcao(list, host, "TnFprDPTransacaoTituloIncorporacao", "Transação - Titulos Incorporação");
}

QString TnFprDPTransacaoTituloIncorporacao::PegarVerificaSelecao()
{
    return L("CodigoEscrit");
}

QString TnFprDPTransacaoTituloIncorporacao::CaptionPainel() const
{
    return L("Transação - Titulos Incorporação");
}

// The office comes first and hidden, so the visible columns begin at position 1. There is no
// addition column, unlike the sales list.
QList<TnFprDPTransacaoTituloSuiteBase::Coluna> TnFprDPTransacaoTituloIncorporacao::Colunas() const
{
    return {{"CodigoEscrit", TnFieldType::Integer, nullptr},
            {"CodigoNotaEnt", TnFieldType::Integer, "Chave Nota"},
            {"CodigoPessoaFin", TnFieldType::Integer, "Fornecedor"},
            {"NomePessoa", TnFieldType::String, "Nome / Razão Social", 100},
            {"CodigoNotaEntParcela", TnFieldType::Integer, "Parcela"},
            {"CodigoNotaEntParcelaBaixa", TnFieldType::Integer, "Baixa"},
            {"SituacaoPagtoParc", TnFieldType::String, "Situação", 20},
            {"DataPgto", TnFieldType::Date, "Pagamento"},
            {"Nominal", TnFieldType::Decimal, "Nominal"},
            {"Juros", TnFieldType::Decimal, "Juros"},
            {"Multa", TnFieldType::Decimal, "Multa"},
            {"Desconto", TnFieldType::Decimal, "Desconto"},
            {"ValorTotal", TnFieldType::Decimal, "Valor Total"}};
}

// One row per linked settlement of an invoice instalment; the supplier comes from the invoice
// header.
void TnFprDPTransacaoTituloIncorporacao::Carregar(int escrit, int acerto)
{
    auto q = Nutildb::AbrirSQL(
        L("select AE.CODIGOESCRIT, AE.CODIGONOTAENT, NE.CODIGOPESSOAFIN, PF.NOME, AE.CODIGONOTAENTPARCELA, "
          "AE.CODIGONOTAENTPARCELABAIXA, NP.SITUACAOPGTOPARC, NB.DATABAIXA, NB.VALORBAIXA, NB.VALORJUROS, "
          "NB.VALORMULTA, NB.VALORDESCONTO from FPRACERTOCXNE AE join NOTAENTRADA NE on NE.CODIGOESCRIT = "
          "AE.CODIGOESCRIT and NE.CODIGONOTAENT = AE.CODIGONOTAENT join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = "
          "NE.CODIGOPESSOAFIN join NOTAENTRADAPARCELA NP on NP.CODIGOESCRIT = AE.CODIGOESCRIT and NP.CODIGONOTAENT = "
          "AE.CODIGONOTAENT and NP.CODIGONOTAENTPARCELA = AE.CODIGONOTAENTPARCELA join NOTAENTRADAPARCELABAIXA NB on "
          "NB.CODIGOESCRIT = AE.CODIGOESCRIT and NB.CODIGONOTAENT = AE.CODIGONOTAENT and NB.CODIGONOTAENTPARCELA = "
          "AE.CODIGONOTAENTPARCELA and NB.CODIGONOTAENTPARCELABAIXA = AE.CODIGONOTAENTPARCELABAIXA where "
          "AE.CODIGOESCRIT = ? and AE.CODIGOACERTO = ? order by AE.CODIGONOTAENT, AE.CODIGONOTAENTPARCELA, "
          "AE.CODIGONOTAENTPARCELABAIXA"),
        {escrit, acerto});
    for (q->First(); !q->Eof(); q->Next()) {
        // The query ends with the discount at 11, and the total has no addition: 90.00 + 4.00 +
        // 6.00 - 5.00 gives 95.00.
        const Decimal nominal = Valor(q->Fields(8)), juros = Valor(q->Fields(9)), multa = Valor(q->Fields(10)),
                      desconto = Valor(q->Fields(11));
        // The situation code is turned into its text here, which is why that column is declared as
        // a string.
        Titulos().AppendRow({q->Fields(0)->Value(), q->Fields(1)->Value(), q->Fields(2)->Value(), q->Fields(3)->Value(),
                             q->Fields(4)->Value(), q->Fields(5)->Value(),
                             TFprListDescricao::PegarSituacaoDoc(q->Fields(6)->AsInteger()), q->Fields(7)->Value(),
                             QVariant::fromValue(nominal), QVariant::fromValue(juros), QVariant::fromValue(multa),
                             QVariant::fromValue(desconto), QVariant::fromValue(nominal + juros + multa - desconto)});
    }
}

// Registration lets the modules be created from their class name as a string, the form in which
// GerarPrincAction names them.
KALVO_REGISTER_CLASS(TnFprDPTransacaoTituloLocacao);
KALVO_REGISTER_CLASS(TnFprDPTransacaoTituloVenda);
KALVO_REGISTER_CLASS(TnFprDPTransacaoTituloIncorporacao);
