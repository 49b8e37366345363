// Items of a cash entry: the entity, its browse and the item table.
#include "billing/model/KalvoDMCaixaItem.h"

#include "billing/model/KalvoDMContaRecebida.h"
#include "billing/model/KalvoDMServicoVariavel.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/data/Schema.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

#include <QDateTime>
#include <QMetaObject>
#include <QScopeGuard>

namespace
{

// One item per office service of a cash entry (CAIXA). SITANTECIPACAO: 2 the client's advance, 3 the office's,
// 4 the payment of an advance.
TnTableDeclarer gCaixaItem([] {
    // The key lets a service appear once per cash entry, so office, entry and service together
    // name one item. ChaveCaixaItem builds its text from the same three numbers, and rows of
    // SERVICOVARIAVEL point back at the item through it.
    return TnTableDef(L("CAIXAITEM"))
        .SmallInt(L("SITANTECIPACAO"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .Integer(L("SEQLCTO"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .Numeric(L("VALORCAIXAITEM"), 18, 2, true)
        .Default(L("0"))
        .Key({L("CODIGOESCRIT"), L("SEQLCTO"), L("CODIGOSERVICOESCRIT")});
});

// These are the marks stored in SITANTECIPACAO, not the kinds held in FTipoConta: kind 1 goes with
// mark 2 and kind 2 with mark 3. The combos of both classes, the parameter in PagamentoAntecipacao
// and the SQL in LiberarAntecipacao repeat the numbers as literals, so a change has to reach them
// too.
constexpr int kCliente = 2, kEscritorio = 3, kPagamentoAntecipacao = 4;
const QString kObservacao = QStringLiteral("Itens de Caixa");
// Raised when an item's variable service already carries an invoice number; the text below is its
// counterpart for deletions.
const QString kNaoAlterarVinculado =
    QStringLiteral("Serviço já vinculado com Nota Fiscal. Não pode-se alterar o mesmo.");
const QString kNaoExcluirVinculado =
    QStringLiteral("Serviço já vinculado com Nota Fiscal. Não pode-se excluir o mesmo.");

// Null counts as zero, so an empty column or a sum over no rows can be added and compared without
// a test.
Decimal Dec(const QVariant &v)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("valor"));
}
// Null gives padrao, which is 0 unless the caller asks otherwise; PagamentoAntecipacao passes -1
// for an entry without a client.
int Int(const QVariant &v, int padrao = 0)
{
    return nValor::IsNull(v) ? padrao : nValor::AsInteger(v, L("código"));
}

// A variable service of SERVICOVARIAVEL, by its key.
struct TnServVar {
    // False when the search found no row; the other fields then hold zeros, an invalid date and a
    // null variant, and must not be used as a key.
    bool existe = false;
    int cliente = 0, servico = 0, seq = 0;
    QDate data;
    Decimal unitario, total;
    // Kept as a variant because null carries meaning: the service is on no invoice yet. Any other
    // value blocks the change or deletion of the item behind it.
    QVariant numeroNS;
};

// Takes the first row and reads no further, so the order of the query decides which service is
// returned. Every column read here has to be in kColunasServVar.
TnServVar LerServVar(Nutildb::TnSQLResult &r)
{
    TnServVar s;
    if (r->IsEmpty())
        return s;
    s.existe = true;
    s.cliente = Int(r->FieldByName(L("CODIGOCLIENTE"))->Value());
    s.servico = Int(r->FieldByName(L("CODIGOSERVICOESCRIT"))->Value());
    s.data = r->FieldByName(L("DATASERVVAR"))->AsDate();
    s.seq = Int(r->FieldByName(L("SEQSERVVAR"))->Value());
    s.unitario = Dec(r->FieldByName(L("VALORUNITSERVVAR"))->Value());
    s.total = Dec(r->FieldByName(L("VALORTOTALSERVVAR"))->Value());
    s.numeroNS = r->FieldByName(L("NUMERONS"))->Value();
    return s;
}

// The statement is put together from pieces of text: the space at the end here and those at the
// start of the order and where pieces keep the words apart.
const char *const kColunasServVar = "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, "
                                    "VALORUNITSERVVAR, VALORTOTALSERVVAR, NUMERONS from SERVICOVARIAVEL ";
const char *const kOrdemServVar = " order by CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR";

// The first variable service of the office that `condicao` finds, in key order.
TnServVar PrimeiroServVar(int escrit, const QString &condicao, const QVariantList &params, TnDMConexao &con)
{
    // The office is bound first, so the marks in condicao must follow the order of params. The
    // condition joins the statement as it stands; callers pass fixed text and hand their values
    // over as parameters.
    Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(L(kColunasServVar) + L("where CODIGOESCRIT = ? and ") + condicao + L(kOrdemServVar),
                          QVariantList{escrit} + params, &con);
    return LerServVar(r);
}

// The order is that of the marks in kOndeServVar. The two are used as a pair, and a change to one
// needs the same change in the other.
QVariantList ChaveServVar(int escrit, const TnServVar &s)
{
    return {escrit, s.cliente, s.servico, s.data, s.seq};
}

const char *const kOndeServVar =
    " where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ? and SEQSERVVAR = ?";

void GravarValores(int escrit, const TnServVar &s, const Decimal &unitario, const Decimal &total, TnDMConexao &con)
{
    // Four values to set, then the five of the key. The user and the moment are stamped again, so
    // the row shows who last moved its amounts rather than who created it.
    Nutildb::ExecutarSQLDireto(
        L("update SERVICOVARIAVEL set VALORUNITSERVVAR = ?, VALORTOTALSERVVAR = ?, "
          "CODIGOUSUARIO = ?, DATAHORALCTO = ?") +
            L(kOndeServVar),
        QVariantList{unitario.ToVariant(), total.ToVariant(), con.CodigoUsuario(), QDateTime::currentDateTime()} +
            ChaveServVar(escrit, s),
        &con);
}

QString Formatar(const Decimal &v)
{
    return nFormatarNumero(v, 2);
}

} // namespace

namespace KalvoCaixaItem
{
// Office 1, entry 123 and service 7 give 00010001230007: four, six and four digits. The widths are
// minimums, not limits, so a sequence above 999999 makes the key longer instead of cutting it.
// This text is stored in CHAVEPGTOANTECIP, and changing the format would cut the link to rows
// already written.
QString ChaveCaixaItem(int codigoEscrit, int seqLcto, int codigoServico)
{
    return L("%1%2%3")
        .arg(codigoEscrit, 4, 10, QLatin1Char('0'))
        .arg(seqLcto, 6, 10, QLatin1Char('0'))
        .arg(codigoServico, 4, 10, QLatin1Char('0'));
}
// Office 1 and entry 123 give CX0001000123. Receipts and payments booked from the entry carry this
// in CHAVERELACCAIXA, and BuscarContasClientes finds them again by it.
QString ChaveRelacCaixa(int codigoEscrit, int seqLcto)
{
    return L("CX%1%2").arg(codigoEscrit, 4, 10, QLatin1Char('0')).arg(seqLcto, 6, 10, QLatin1Char('0'));
}
} // namespace KalvoCaixaItem

using namespace KalvoCaixaItem;

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMCaixaItem::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CAIXAITEM");
    r.TipoForm = ntfCadGrid;
    r.Caption = L("Itens do Caixa");
    r.CadCons = L("KalvoDCCaixaItem");
    r.Menu({7}, L("02 Movimentos\\03 Financeiro"), L("Itens do Caixa"), 12);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("SITANTECIPACAO"))
        .Label(L("Antecipação"))
        .Combo({L("Cliente=2"), L("Escritório=3"), L("Pagamento de Antecipação=4")})
        .Definicao.Hint = L("Informa se o registro gerado tem origem de uma antecipação de pagamento por que parte");
    // Office and sequence are hidden because the cash entry supplies them; ValidarDado uses the
    // pair to find the entry the item belongs to.
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Dicionario(L("CODIGOESCRIT")).Oculto();
    r.Campo(L("SEQLCTO")).Label(L("Sequência")).Requerido().Oculto();
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Requerido()
        .Dicionario(L("CODIGOSERVICOESCRIT"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
    r.Campo(L("VALORCAIXAITEM")).Label(L("Valor")).Requerido().Formato(L("#,##0.00"));
    return r;
}

// The office comes from the session's values. When it is missing or not a number,
// FCodigoEscritorio is -1, which differs from a real office and so makes ValidarDado load the
// entry from the database.
void TKalvoDMCaixaItem::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    bool ok = false;
    const int escrit = nDMDBXDataModel().Values.Value(L("gCodigoEscrit")).toInt(&ok);
    FCodigoEscritorio = ok ? escrit : -1;
}

// Prepares the form side of the module. The title list receives functions instead of values, so
// its heading, lines, status and totals are read from this object's fields whenever the form asks,
// and BuscarContasClientes or AtualizarValores need not push anything to it. The functions hold
// the bare object pointer, so the module has to outlive their use.
void TKalvoDMCaixaItem::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    bool ok = false;
    const int escrit = nDMDBXDataModel().Values.Value(L("gCodigoEscrit")).toInt(&ok);
    FCodigoEscritorio = ok ? escrit : -1;
    // Turned on once the form exists; from then on ConfigurarCampo may answer the choice of an
    // advance payment by opening its selection.
    FChamarAcaoALT_I = true;
    form.AdicionarBotao({.Nome = L("ServicoVarPgtoAntecip"),
                         .Caption = L("Pagamento de Antecipação de Clientes"),
                         .Hint = L("Pagamento de Antecipação de Clientes"),
                         .Atalho = L("Alt+I"),
                         .OnClick = [this] { PagamentoAntecipacao(); }});
    // The open titles the cash entry settles, beside the items, with the entry's running totals.
    form.SetListaMarcacao({.Nome = L("pnlTitulos"),
                           .AtalhoGrade = L("Alt+2"),
                           .AtalhoLista = L("Alt+3"),
                           .Titulo = [this] { return FTitulo; },
                           .Cabecalho = [this] { return FCabecalho; },
                           .Itens =
                               [this] {
                                   QStringList t;
                                   for (const TnTituloCaixa &c : std::as_const(FTitulos))
                                       t << c.Texto;
                                   return t;
                               },
                           .Marcavel = [this](int i) { return i >= 0 && i < FTitulos.size() && FTitulos[i].Tipo != 0; },
                           .Habilitada = [this] { return FTitulosHabilitados; },
                           .Status = [this](int i) { return TextoStatus(i); },
                           .Marcar = [this](int i) { MarcarTitulo(i); },
                           .Abrir = [this](int i) { actAbrirContaPagarReceber(i); },
                           .Totais = {{L("Valor: "), [this] { return Formatar(FValorTotal); }},
                                      {L("Parcial: "), [this] { return Formatar(FValorParcial); }},
                                      {L("Restante: "), [this] { return Formatar(FValorRestante); }}}});
}

// A title checked in the list: the amount, fine, interest and discount asked ("Informações complementares"), then
// booked. Cancelling, or an amount above what is open, books nothing.
bool TKalvoDMCaixaItem::MarcarTitulo(int indice)
{
    // Tipo 1 is a receivable and 2 a payable; a line with Tipo 0 is there to be read and cannot be
    // settled.
    if (indice < 0 || indice >= FTitulos.size() || FTitulos[indice].Tipo == 0)
        return false;
    const TnTituloCaixa t = FTitulos[indice];
    // Read for the two locked lines of the dialog, which show the account and the plan account of
    // the cash entry.
    const TnCaixa caixa = LerCaixa(FCodigoEscritorio, FSeqLcto, Conexao());
    const QString onde = t.Tipo == 2 ? L("O Pagamento gerado por este procedimento apenas poderá ser excluído através "
                                         "do cadastro de Pagamentos, em Movimentos\\Financeiro\\Pagamento "
                                         "Shift+Ctrl+S.")
                                     : L("O Recebimento gerado por este procedimento apenas poderá ser excluído "
                                         "através do cadastro de Recebimentos, em Movimentos\\Financeiro\\"
                                         "Recebimento Shift+Ctrl+R.");
    // The position in this list is the index valor uses below: amount, fine, interest, discount. A
    // new line has to go after these four. The amount starts at what is still open, the other
    // three at zero.
    QList<TnCampoDialogo> campos = {
        {.Label = L("Valor"), .Valor = Formatar(t.ValorAberto), .Casas = 2},
        {.Label = L("Multa"), .Valor = Formatar(Decimal()), .Casas = 2},
        {.Label = L("Juro"), .Valor = Formatar(Decimal()), .Casas = 2},
        {.Label = L("Desconto"), .Valor = Formatar(Decimal()), .Casas = 2},
        {.Label = L("Caixa Conta"),
         .Valor = nValor::IsNull(caixa.caixaConta) ? QString() : nValor::AsString(caixa.caixaConta),
         .Editavel = false},
        {.Label = L("Caixa Plano"),
         .Valor = nValor::IsNull(caixa.caixaPlano) ? QString() : nValor::AsString(caixa.caixaPlano),
         .Editavel = false}};
    if (!Ndialogs::nInputQueryCampos(L("Informações complementares"), campos, L("\n\nAtenção!\n") + onde, 735, 305))
        return false;
    // Amounts as typed, thousands dots dropped; what cannot be read counts 0.
    const auto valor = [&](int i) {
        // Brazilian notation is turned into the form Parse reads: 1.234,56 loses its dot and then
        // changes its comma, giving 1234.56. The order matters, since changing the comma first
        // would have the decimal dot removed as well.
        QString texto = campos[i].Valor.trimmed();
        texto.remove(QLatin1Char('.'));
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
        try {
            return texto.isEmpty() ? Decimal() : Decimal::Parse(texto);
        } catch (const EnException &) {
            return Decimal();
        }
    };
    const TnBaixaCaixa baixa{valor(0), valor(1), valor(2), valor(3)};
    // Tested here to warn the person with a message; BaixarTitulo makes the same test for its
    // other callers and throws. An amount equal to the open one is accepted and closes the title.
    if (baixa.Valor > t.ValorAberto) {
        Ndialogs::nMessageDlg(L("Valor maior que o devido!"), mtWarning, {L("Ok")});
        return false;
    }
    // If this throws, the list keeps the title as it was, since BaixarTitulo alters the line after
    // the booking has succeeded.
    BaixarTitulo(indice, baixa);
    return true;
}

// Opens the title in its own record form (Ctrl+Enter or a double click on the list).
void TKalvoDMCaixaItem::actAbrirContaPagarReceber(int indice)
{
    if (FTitulos.isEmpty())
        return;
    // An index outside the list, such as that of no selection, opens the first title.
    if (indice < 0 || indice >= FTitulos.size())
        indice = 0;
    const TnTituloCaixa t = FTitulos[indice];
    if (t.Tipo == 0)
        return;
    // The class is known by name only, so this unit does not depend on the two registers being
    // part of the installation; the check below turns a missing one into a message.
    const QString classe = t.Tipo == 1 ? L("TKalvoDMContaReceber") : L("TKalvoDMContaPagar");
    if (!nClasseDisponivel(classe))
        throw EnException(L("O cadastro %1 não está disponível nesta instalação.").arg(classe));
    std::unique_ptr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    dm->SetInstanceName(L("_CaixaItem"));
    dm->nClientDataSetOpen();
    // A receivable is found by office and document number. Two suppliers may use the same number,
    // so a payable needs the person as well.
    const bool achou =
        t.Tipo == 1 ? dm->nClientDataSet()->Locate(L("CODIGOESCRIT;NUMERODCTOCR"), {FCodigoEscritorio, t.NumeroDcto})
                    : dm->nClientDataSet()->Locate(L("CODIGOESCRIT;CODIGOPESSOA;NUMERODCTOCP"),
                                                   {FCodigoEscritorio, t.CodigoPessoa, t.NumeroDcto});
    if (!achou)
        throw EnException(L("A conta %1 não foi encontrada.").arg(t.NumeroDcto));
    nExibirModal(*dm);
}

// Reacts to mark 4 on an item being inserted and only after DepoisConfigurar has run. Changing an
// existing item to that mark is not answered here; ValidarDado refuses it and points to the
// action.
void TKalvoDMCaixaItem::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Choosing "Pagamento de Antecipação" on a new item picks the advances to pay instead.
    if (FChamarAcaoALT_I && sender && sender->FieldName().compare(L("SITANTECIPACAO"), Qt::CaseInsensitive) == 0 &&
        nClientDataSet()->State() == dsInsert && !sender->IsNull() && sender->AsInteger() == kPagamentoAntecipacao)
        // Once the field's change is over: the action drops the item being typed.
        QMetaObject::invokeMethod(
            this, [this] { PagamentoAntecipacao(); }, Qt::QueuedConnection);
}

// Acts on the call without a sender, and just where the mark is still empty: kind 1 proposes mark
// 2, other kinds propose 3. ValidarDado repeats the default for items that reach it without a
// mark.
void TKalvoDMCaixaItem::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    TnField *sit = Campo(L("SITANTECIPACAO"));
    if (!sender && sit->IsNull())
        sit->SetAsInteger(FTipoConta == 1 ? kCliente : kEscritorio);
}

// The connection is a parameter because the method has two sorts of caller: provider events pass
// the one of the running apply, so they see its uncommitted rows, and the rest pass Conexao().
// With no such entry existe stays false and the values stay null.
TKalvoDMCaixaItem::TnCaixa TKalvoDMCaixaItem::LerCaixa(int codigoEscrit, int seqLcto, TnDMConexao &con) const
{
    TnCaixa c;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select CODIGOCLIENTE, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, DATALCTO from CAIXA where CODIGOESCRIT = ? and "
          "SEQLCTO = ?"),
        {codigoEscrit, seqLcto}, &con);
    if (r->IsEmpty())
        return c;
    c.existe = true;
    c.cliente = r->FieldByName(L("CODIGOCLIENTE"))->Value();
    c.caixaConta = r->FieldByName(L("CODIGOCAIXACONTA"))->Value();
    c.caixaPlano = r->FieldByName(L("CODIGOCAIXAPLANO"))->Value();
    return c;
}

// Checks that the entry exists, that the mark suits its kind and that the items do not exceed its
// value. The third check works by booking the item into the running totals, so a successful
// validation leaves them already updated and a refused one has to put them back.
void TKalvoDMCaixaItem::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const int escrit = Int(Campo(L("CODIGOESCRIT"))->Value());
    const int seq = Int(Campo(L("SEQLCTO"))->Value());
    // Without the cash-entry module the entry's kind and totals come from the database.
    if (seq != FSeqLcto || escrit != FCodigoEscritorio || FTipoConta == 0) {
        const TnCaixa caixa = LerCaixa(escrit, seq, Conexao());
        if (!caixa.existe)
            throw EnField(L("SEQLCTO"), L("O caixa %1 do escritório %2 não existe.").arg(seq).arg(escrit));
        FCodigoEscritorio = escrit;
        // An entry without a client counts as kind 2, one with a client as kind 1. A kind already
        // given through BuscarContasClientes is kept.
        if (FTipoConta == 0)
            FTipoConta = nValor::IsNull(caixa.cliente) ? 2 : 1;
        const QVariant total = nDMSQLDataSet::PegarValorCampo(
            L("CAIXA"), L("VALORLCTO"), L("CODIGOESCRIT = ? and SEQLCTO = ?"), {escrit, seq}, &Conexao());
        const QVariant data = nDMSQLDataSet::PegarValorCampo(
            L("CAIXA"), L("DATALCTO"), L("CODIGOESCRIT = ? and SEQLCTO = ?"), {escrit, seq}, &Conexao());
        // The reload adds up the items stored for the entry, so nothing has to be passed as the
        // partial amount.
        AtualizarValores(Decimal(), Dec(total), Decimal(), opRecarregar, escrit, seq,
                         nValor::AsDate(data, L("DATALCTO")));
        // The item being edited is counted already: the check below subtracts it first.
    }
    TnField *sit = Campo(L("SITANTECIPACAO"));
    // The default has to be set before the mark is read, or an empty one would be refused below as
    // not fitting the entry.
    if (sit->IsNull())
        sit->SetAsInteger(FTipoConta == 1 ? kCliente : kEscritorio);
    const int marca = sit->AsInteger();
    // Mark 4 fits both kinds; apart from it, an entry of kind 1 takes mark 2 and one of kind 2
    // takes mark 3.
    if (FTipoConta == 1 && marca != kCliente && marca != kPagamentoAntecipacao)
        throw EnField(L("SITANTECIPACAO"), KalvoMensagens::KalvoSSitAntecipacaoErrada(L("Cliente")));
    if (FTipoConta == 2 && marca != kEscritorio && marca != kPagamentoAntecipacao)
        throw EnField(L("SITANTECIPACAO"), KalvoMensagens::KalvoSSitAntecipacaoErrada(L("Escritório")));

    // Taken before the old value is subtracted, so a refused edit returns to the state from before
    // this validation and not to one with the item missing.
    const Decimal antes[4] = {FValorTotal, FValorParcial, FValorRestante, FValorCaixaParcial};
    if (ds->State() == dsEdit) {
        if (marca == kPagamentoAntecipacao && Int(sit->OldValue()) != kPagamentoAntecipacao)
            throw EnField(L("SITANTECIPACAO"), L("Para que o Item seja 'Pagamento de Antecipação', deve-se\r\n"
                                                 "selecionar seu valor através da ação (ALT+I)!"));
        // The old value leaves the totals before the new one enters. With an entry of 100.00 and
        // items of 80.00, changing one from 30.00 to 45.00 gives 50.00 and then 95.00, which
        // passes; changing it to 55.00 gives 105.00 and is refused.
        AtualizarValores(Dec(Campo(L("VALORCAIXAITEM"))->OldValue()), Decimal(), Decimal(), opSubtrair, -1, -1,
                         QDate());
    }
    // An item of nothing adds nothing: the addition would otherwise take it for the entry's total.
    const Decimal valor = Dec(Campo(L("VALORCAIXAITEM"))->Value());
    // Equality passes, so the items may use up the entry exactly. For a zero item the current
    // total is handed back in, because AtualizarValores replaces the total when the part is zero.
    if (!AtualizarValores(valor, valor.IsZero() ? FValorTotal : Decimal(), Decimal(), opSomar, -1, -1, QDate())) {
        FValorTotal = antes[0];
        FValorParcial = antes[1];
        FValorRestante = antes[2];
        FValorCaixaParcial = antes[3];
        throw EnField(L("VALORCAIXAITEM"), L("O total dos itens do caixa é superior ao valor do caixa."));
    }
}

void TKalvoDMCaixaItem::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Kept in a field because after the deletion the current record is another one, or none, and
    // its value would be the wrong amount to subtract.
    FValorCaixaItem = Dec(Campo(L("VALORCAIXAITEM"))->Value());
}

void TKalvoDMCaixaItem::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // The amount becomes available to the entry again.
    AtualizarValores(FValorCaixaItem, Decimal(), Decimal(), opSubtrair, -1, -1, QDate());
}

// ---------------------------------------------------------------- variable services of the items

// A deleted item gives back what it held: its mirror goes, and an advance it consumed is free again.
void TKalvoDMCaixaItem::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                           TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    // Done before the item's row goes, on the connection of the apply. A service already on an
    // invoice throws here, before the item has been deleted.
    if (kind == ukDelete)
        LiberarAntecipacao(delta, sender->Connection());
}

void TKalvoDMCaixaItem::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                          TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // Inserts and changes are mirrored after the item's own row is written; deletions were handled
    // in the event before the update.
    if (kind != ukDelete)
        Espelhar(delta, kind, sender->Connection());
}

namespace
{
// Appends a variable service of a cash item (nothing when both values are zero), with the next SEQSERVVAR of the
// item's office, client, service and date, inside the apply's transaction.
void InserirServicoVariavel(int escrit, int cliente, int servico, const QDate &data, int seqLcto, int marca,
                            const Decimal &unitario, const Decimal &total, bool importacao, TnDMConexao &con)
{
    // An advance paid exactly leaves no remainder, and this keeps an empty service from being
    // written for it.
    if (unitario.IsZero() && total.IsZero())
        return;
    TnNovoServicoVariavel sv;
    sv.CodigoEscrit = escrit;
    sv.CodigoCliente = cliente;
    sv.CodigoServicoEscrit = servico;
    sv.DataServVar = data;
    // The quantity is fixed at 1. Mark 4 belongs to the item and is stored on the service as 3,
    // together with the item's key; for the other marks CHAVEPGTOANTECIP stays null, and that null
    // is how Espelhar and LiberarAntecipacao recognise an ordinary mirror. ORIGEMDADO is 3 for an
    // import and 1 otherwise.
    sv.Colunas = {{L("QTDADESERVVAR"), Decimal(1).ToVariant()},
                  {L("VALORUNITSERVVAR"), unitario.ToVariant()},
                  {L("VALORTOTALSERVVAR"), total.ToVariant()},
                  {L("OBSERVSERVVAR"), kObservacao},
                  {L("SEQLCTO"), seqLcto},
                  {L("SITANTECIPACAO"), marca == kPagamentoAntecipacao ? kEscritorio : marca},
                  {L("CHAVEPGTOANTECIP"),
                   marca == kPagamentoAntecipacao ? QVariant(ChaveCaixaItem(escrit, seqLcto, servico)) : QVariant()},
                  {L("ORIGEMDADO"), importacao ? 3 : 1}};
    KalvoInserirServicoVariavel(sv, &con);
}
} // namespace

// Keeps SERVICOVARIAVEL in step with an item just inserted or changed. An ordinary item of an
// entry with a client has a mirror, one service with the item's value; an advance payment has none
// of its own and goes through AjustarAntecipacao when it changes.
void TKalvoDMCaixaItem::Espelhar(TnDelta &delta, TnUpdateKind kind, TnDMConexao &con)
{
    const int escrit = Int(PegarValorDelta(delta, L("CODIGOESCRIT")));
    const int seq = Int(PegarValorDelta(delta, L("SEQLCTO")));
    const int servico = Int(PegarValorDelta(delta, L("CODIGOSERVICOESCRIT")));
    const QVariant marcaLida = PegarValorDelta(delta, L("SITANTECIPACAO"));
    const int marca = Int(marcaLida);
    const Decimal valor = Dec(PegarValorDelta(delta, L("VALORCAIXAITEM")));
    const TnCaixa caixa = LerCaixa(escrit, seq, con);
    // A mirror needs a client to be charged to; kind 1 promises one, so its absence stops the
    // apply.
    if (nValor::IsNull(caixa.cliente) && FTipoConta == 1)
        throw EnException(L("Não é permitido inserir items quando não for informado o cliente no Caixa"));
    // The service takes the date of the cash entry, not the day of the apply; the date is also
    // part of the service's key.
    const QDate data =
        nValor::AsDate(nDMSQLDataSet::PegarValorCampo(L("CAIXA"), L("DATALCTO"), L("CODIGOESCRIT = ? and SEQLCTO = ?"),
                                                      {escrit, seq}, &con),
                       L("DATALCTO"));

    if (!nValor::IsNull(caixa.cliente) && marca != kPagamentoAntecipacao && !nValor::IsNull(marcaLida)) {
        const int cliente = Int(caixa.cliente);
        if (kind == ukModify) {
            // The mirror is found by client, service and entry with a null CHAVEPGTOANTECIP, which
            // leaves out the rows that belong to advance payments.
            const TnServVar espelho = PrimeiroServVar(
                escrit, L("CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and SEQLCTO = ? and CHAVEPGTOANTECIP is null"),
                {cliente, servico, seq}, con);
            if (espelho.existe) {
                // Tested before the deletion: an invoiced service must stay as the invoice shows
                // it.
                if (!nValor::IsNull(espelho.numeroNS))
                    throw EnException(kNaoAlterarVinculado);
                // A changed item has its mirror deleted and inserted anew, so a change of the
                // entry's date or of the mark reaches it as well as the value. The sequence may
                // therefore differ from the earlier one.
                Nutildb::ExecutarSQLDireto(L("delete from SERVICOVARIAVEL") + L(kOndeServVar),
                                           ChaveServVar(escrit, espelho), &con);
            }
        }
        // With a quantity of 1, the unit and the total value are both the item's value. A zero
        // value writes no mirror.
        InserirServicoVariavel(escrit, cliente, servico, data, seq, marca, valor, valor, Importacao(), con);
        return;
    }
    // Reached by advance payments, items without a mark and entries without a client. A new item
    // of these writes no service here.
    if (kind == ukModify)
        AjustarAntecipacao(delta, caixa, con);
}

// A payment of an advance whose value changed: the advance it consumed follows the new value, and what is left
// over (or paid beyond it) stays as a variable service with the item's key.
void TKalvoDMCaixaItem::AjustarAntecipacao(TnDelta &delta, const TnCaixa &caixa, TnDMConexao &con)
{
    const int escrit = Int(PegarValorDelta(delta, L("CODIGOESCRIT")));
    const int seq = Int(PegarValorDelta(delta, L("SEQLCTO")));
    const int servico = Int(PegarValorDelta(delta, L("CODIGOSERVICOESCRIT")));
    const Decimal valor = Dec(PegarValorDelta(delta, L("VALORCAIXAITEM")));
    const QString chave = ChaveCaixaItem(escrit, seq, servico);
    // CHAVEPGTOANTECIP holds the item's key on the advance it paid. When no row has it the item
    // consumed nothing, and its new value has nothing to follow.
    const TnServVar consumido = PrimeiroServVar(escrit, L("CHAVEPGTOANTECIP = ?"), {chave}, con);
    if (!consumido.existe)
        return;
    if (!nValor::IsNull(consumido.numeroNS))
        throw EnException(kNaoAlterarVinculado);
    // The entry's client comes first; an entry without one falls back on the client of the
    // advance.
    const int cliente = nValor::IsNull(caixa.cliente) ? consumido.cliente : Int(caixa.cliente);
    // The other row with the key: the remainder made from this cash entry.
    const TnServVar resto = PrimeiroServVar(
        escrit,
        L("CHAVEPGTOANTECIP = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and SEQLCTO = ? and not "
          "(CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ? and SEQSERVVAR = ?)"),
        {chave, cliente, servico, seq, consumido.cliente, consumido.servico, consumido.data, consumido.seq}, con);
    // Both rows are tested before either is written, so a refusal leaves their amounts alone.
    if (resto.existe && !nValor::IsNull(resto.numeroNS))
        throw EnException(kNaoAlterarVinculado);
    const QDate data =
        nValor::AsDate(nDMSQLDataSet::PegarValorCampo(L("CAIXA"), L("DATALCTO"), L("CODIGOESCRIT = ? and SEQLCTO = ?"),
                                                      {escrit, seq}, &con),
                       L("DATALCTO"));
    Decimal unitario, total;
    // Take an advance of 100.00 with no second row yet. A payment of 130.00 leaves the advance as
    // it is and puts the 30.00 beyond it in a new service; one of 70.00 cuts the advance to 70.00
    // and puts the 30.00 left over in the new service. A payment of exactly 100.00 gives zero, and
    // InserirServicoVariavel then writes nothing.
    if (valor > consumido.total) {
        unitario = total = valor - consumido.total;
    } else {
        unitario = consumido.unitario - valor;
        total = consumido.total - valor;
        GravarValores(escrit, consumido, valor, valor, con);
    }
    if (resto.existe)
        GravarValores(escrit, resto, unitario, total, con);
    else
        InserirServicoVariavel(escrit, cliente, servico, data, seq, kPagamentoAntecipacao, unitario, total,
                               Importacao(), con);
}

// Undoes the effect of an item about to be deleted. An ordinary item just loses its mirror; an
// advance payment loses its remainder row and frees the advance it had consumed.
void TKalvoDMCaixaItem::LiberarAntecipacao(TnDelta &delta, TnDMConexao &con)
{
    const int escrit = Int(PegarValorDelta(delta, L("CODIGOESCRIT")));
    const int seq = Int(PegarValorDelta(delta, L("SEQLCTO")));
    const int servico = Int(PegarValorDelta(delta, L("CODIGOSERVICOESCRIT")));
    const int marca = Int(PegarValorDelta(delta, L("SITANTECIPACAO")));
    const QString chave = ChaveCaixaItem(escrit, seq, servico);
    const bool pagamento = marca == kPagamentoAntecipacao;
    // Looked up for advance payments alone; for other marks the empty value makes the method end
    // after the mirror is removed.
    const TnServVar consumido =
        pagamento ? PrimeiroServVar(escrit, L("CHAVEPGTOANTECIP = ?"), {chave}, con) : TnServVar{};
    // For an advance payment this is the second row with the item's key, told apart from the
    // consumed one by client, date and sequence. For an ordinary item it is the mirror, which has
    // no key.
    const TnServVar espelho =
        pagamento ? PrimeiroServVar(escrit,
                                    L("CHAVEPGTOANTECIP = ? and CODIGOSERVICOESCRIT = ? and SEQLCTO = ? and not "
                                      "(CODIGOCLIENTE = ? and DATASERVVAR = ? and SEQSERVVAR = ?)"),
                                    {chave, servico, seq, consumido.cliente, consumido.data, consumido.seq}, con)
                  : PrimeiroServVar(escrit, L("CODIGOSERVICOESCRIT = ? and SEQLCTO = ? and CHAVEPGTOANTECIP is null"),
                                    {servico, seq}, con);
    Decimal devolver;
    if (espelho.existe) {
        if (!nValor::IsNull(espelho.numeroNS))
            throw EnException(kNaoExcluirVinculado);
        // Noted before the row is deleted, to be added to the advance below.
        devolver = espelho.total;
        Nutildb::ExecutarSQLDireto(L("delete from SERVICOVARIAVEL") + L(kOndeServVar), ChaveServVar(escrit, espelho),
                                   &con);
    }
    if (!consumido.existe)
        return;
    if (!nValor::IsNull(consumido.numeroNS))
        throw EnException(kNaoExcluirVinculado);
    // The advance is free again, with what the remainder held given back to it.
    const bool doCliente = FTipoConta != 2;
    // An advance of 100.00 paid with 70.00 has 70.00 in its own row and 30.00 in the remainder;
    // adding them restores 100.00. Clearing CHAVEPGTOANTECIP is what detaches it from the deleted
    // item. The mark is set to 3 unless the entry is of kind 2, which leaves it unchanged.
    Nutildb::ExecutarSQLDireto(
        L("update SERVICOVARIAVEL set VALORUNITSERVVAR = ?, VALORTOTALSERVVAR = ?, CHAVEPGTOANTECIP = null, "
          "SITANTECIPACAO = case when ? = 1 then 3 else SITANTECIPACAO end, CODIGOUSUARIO = ?, DATAHORALCTO = ?") +
            L(kOndeServVar),
        QVariantList{(consumido.unitario + devolver).ToVariant(), (consumido.total + devolver).ToVariant(),
                     doCliente ? 1 : 0, con.CodigoUsuario(), QDateTime::currentDateTime()} +
            ChaveServVar(escrit, consumido),
        &con);
}

// ---------------------------------------------------------------- running totals

bool TKalvoDMCaixaItem::AtualizarValores(const Decimal &valorParc, const Decimal &valorTot,
                                         const Decimal &valorCaixaParc, int operacao, int codigoEscrit, int seqLcto,
                                         const QDate &dataLcto)
{
    // A sequence of -1 and an invalid date mean keep the current ones, which is how the calls that
    // just move an amount pass them.
    if (seqLcto != -1)
        FSeqLcto = seqLcto;
    if (dataLcto.isValid())
        FDataLctoCaixa = dataLcto;
    switch (operacao) {
    case opSomar:
        // A zero part is taken as a call that brings a new total. A caller that merely has nothing
        // to add must pass FValorTotal, or the total would become zero.
        if (valorParc.IsZero())
            FValorTotal = valorTot;
        FValorParcial += valorParc;
        FValorRestante = FValorTotal - FValorParcial;
        FValorCaixaParcial += valorCaixaParc;
        break;
    // Used to take back an amount added before, so it has to be called with the same part and cash
    // part as the addition.
    case opSubtrair:
        FValorTotal -= valorTot;
        FValorParcial -= valorParc;
        // The remainder grows by the part given back. The calls in this class pass zero as the
        // total here, so the entry's value stays as it is.
        FValorRestante += valorParc;
        FValorCaixaParcial -= valorCaixaParc;
        break;
    case opRecarregar: {
        if (codigoEscrit > 0)
            FCodigoEscritorio = codigoEscrit;
        // The stored items are summed in the database; an entry without items gives null, which
        // Dec turns into zero. Items still unsaved in the data set are not in the sum.
        const QVariant soma =
            nDMSQLDataSet::PegarValorCampo(L("CAIXAITEM"), nSQLValor(L("sum(VALORCAIXAITEM)")),
                                           L("CODIGOESCRIT = ? and SEQLCTO = ?"), {codigoEscrit, seqLcto}, &Conexao());
        FValorTotal = valorTot;
        FValorParcial = valorParc + Dec(soma);
        FValorRestante = FValorTotal - FValorParcial;
        FValorCaixaParcial = valorCaixaParc;
        break;
    }
    default:
        break;
    }
    // True while the parts fit in the total, equality included. On false the new amounts are
    // already in the fields: ValidarDado restores its copies and BaixarTitulo subtracts again.
    return FValorTotal >= FValorParcial;
}

void TKalvoDMCaixaItem::DefinirTitulo(const QString &titulo, int tipoConta, bool chaveRelacIsNull)
{
    FTitulo = titulo;
    // The headings name the parts of the lines in the order BuscarContasClientes joins them,
    // receivables for kind 1 and payables for kind 2.
    FCabecalho = tipoConta == 1   ? L("Vencimento/Documento/Série e Número da Nota/Valor")
                 : tipoConta == 2 ? L("Vencimento/Cliente/Documento/Valor")
                                  : QString();
    // When the entry is already tied to another record through its relation key, the advance
    // payment is switched off and PagamentoAntecipacao returns at once.
    FAntecipacaoHabilitada = chaveRelacIsNull;
}

QString TKalvoDMCaixaItem::TextoStatus(int indice) const
{
    // The asterisk at the end of the text is the sign that part of the title was settled;
    // BuscarContasClientes and BaixarTitulo both write it last, and moving it would silence this
    // status.
    if (indice < 0 || indice >= FTitulos.size() || !FTitulos[indice].Texto.endsWith(u'*'))
        return QString();
    return L("* Já possui ") + FTitulo;
}

// ---------------------------------------------------------------- titles settled from the cash entry

void TKalvoDMCaixaItem::BuscarContasClientes(int codigoEscrit, int codigoCliente, int tipoConta, bool buscarContas,
                                             bool estaInserindo)
{
    // The kind is stored and the list emptied even when no search is asked for, so titles of an
    // earlier entry do not stay on screen.
    FTipoConta = tipoConta;
    FTitulos.clear();
    FTitulosHabilitados = false;
    if (!buscarContas)
        return;
    TnDMConexao &con = Conexao();
    // Uses the office and sequence held in the object, so the entry must have been loaded through
    // AtualizarValores before this call; the remainder tested on the next line depends on the
    // same.
    const QString chave = ChaveRelacCaixa(FCodigoEscritorio, FSeqLcto);
    // While the entry has something left to distribute, or is still being inserted, the open
    // titles are offered. Once it is used up, the list shows what it settled instead.
    const bool distribuir = !FValorRestante.IsZero() || estaInserindo;
    const auto data = [](const QVariant &v) { return nValor::AsDate(v, L("data")).toString(L("dd/MM/yyyy")); };
    // An open title shows what names it and what is still open of it (its value less what was settled: null when
    // nothing was), marked "*" once something was settled.
    const auto aberto = [this](TnTituloCaixa &t, QStringList texto, const QVariant &valor, const QVariant &baixado) {
        // A title of 300.00 with 100.00 settled is open for 200.00 and its line ends in an
        // asterisk. The mark depends on null and not on the amount, so a settlement of zero also
        // marks the title.
        t.ValorAberto = Dec(valor) - Dec(baixado);
        t.Texto = (texto << Formatar(t.ValorAberto)).join(L(" - "));
        if (!nValor::IsNull(baixado))
            t.Texto += L(" *");
        FTitulos << t;
    };
    // What this entry settled, a line each: the date (the first column), what names it, and the value (the last).
    const auto baixados = [&](const QString &sql) {
        // The statements given to this function must have two marks, office and then relation key,
        // with the date as first column and the value as last; the columns between are shown as
        // text. Tipo is not set on these lines, as they are not titles to settle.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, {codigoEscrit, chave}, &con);
        const int ultima = r->FieldCount() - 1;
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList texto{data(r->Fields(0)->Value())};
            for (int c = 1; c < ultima; ++c)
                texto << r->Fields(c)->AsString();
            TnTituloCaixa t;
            t.Texto = (texto << Formatar(Dec(r->Fields(ultima)->Value()))).join(L(" - "));
            FTitulos << t;
        }
    };
    if (tipoConta == 1 && distribuir) {
        // Set even when the query finds nothing: it says that titles may be marked, not that there
        // are some.
        FTitulosHabilitados = true;
        // Lists the client's receivables by due date, with a subquery for what was received of
        // each. Those with STATUSCR 3 are left out, and an office whose INTEGRARRCTOCAIXA is not 1
        // gets an empty list.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select cr.NUMERODCTOCR, cr.SERIENS, cr.NUMERONS, cr.VALORCR, cr.DATAVCTOCR, "
              "(select ") +
                nSQLValor(L("sum(rc.VALORRCTOCR)")) +
                L(" from CONTARECEBIDA rc where rc.CODIGOESCRIT = cr.CODIGOESCRIT and rc.NUMERODCTOCR = "
                  "cr.NUMERODCTOCR) "
                  "as RECEBIDO "
                  "from CONTARECEBER cr inner join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = cr.CODIGOESCRIT "
                  "where cr.CODIGOESCRIT = ? and cr.CODIGOCLIENTE = ? and cr.STATUSCR <> 3 and cfg.INTEGRARRCTOCAIXA = "
                  "'1' "
                  "order by cr.DATAVCTOCR, cr.NUMERODCTOCR, cr.SERIENS, cr.NUMERONS"),
            {codigoEscrit, codigoCliente}, &con);
        for (r->First(); !r->Eof(); r->Next()) {
            // The columns are read by position, so a change to the select list has to be followed
            // here: 3 is the value, 4 the due date and 5 the amount received.
            TnTituloCaixa t;
            t.Tipo = 1;
            t.NumeroDcto = r->Fields(0)->AsString();
            t.SerieNS = r->Fields(1)->AsString();
            t.NumeroNS = Int(r->Fields(2)->Value());
            t.DataVcto = r->Fields(4)->AsDate();
            aberto(t,
                   {data(t.DataVcto), t.NumeroDcto + L(" ") + t.SerieNS.trimmed(),
                    r->Fields(2)->IsNull() ? QString() : QString::number(t.NumeroNS)},
                   r->Fields(3)->Value(), r->Fields(5)->Value());
        }
    } else if (tipoConta == 1) {
        // Receipts tied to this entry through the relation key, as written by BaixarReceber.
        baixados(L("select DATARCTOCR, NUMERODCTOCR, SEQCR, VALORRCTOCR from CONTARECEBIDA where CODIGOESCRIT = ? and "
                   "CHAVERELACCAIXA = ? order by NUMERODCTOCR, SEQCR, DATARCTOCR"));
    } else if (tipoConta == 2 && distribuir) {
        FTitulosHabilitados = true;
        // Payables are listed for the whole office, since an entry of kind 2 has no client to
        // narrow them; codigoCliente is not used here. The office must have INTEGRARPGTOCAIXA set
        // to 1.
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select cp.CODIGOPESSOA, cp.NUMERODCTOCP, cp.VALORCP, cp.DATAVCTOCP, "
              "(select ") +
                nSQLValor(L("sum(pg.VALORPGTOCP)")) +
                L(" from CONTAPAGA pg where pg.CODIGOESCRIT = cp.CODIGOESCRIT and pg.CODIGOPESSOA = "
                  "cp.CODIGOPESSOA and pg.NUMERODCTOCP = cp.NUMERODCTOCP) as PAGO "
                  "from CONTAPAGAR cp inner join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = cp.CODIGOESCRIT "
                  "where cp.CODIGOESCRIT = ? and cp.STATUSCP <> 3 and cfg.INTEGRARPGTOCAIXA = '1' "
                  "order by cp.DATAVCTOCP, cp.CODIGOPESSOA, cp.NUMERODCTOCP"),
            {codigoEscrit}, &con);
        for (r->First(); !r->Eof(); r->Next()) {
            TnTituloCaixa t;
            t.Tipo = 2;
            t.CodigoPessoa = Int(r->Fields(0)->Value());
            t.NumeroDcto = r->Fields(1)->AsString();
            // A payable may lack a due date; the line then starts with an empty text instead of
            // failing in the date conversion.
            t.DataVcto = r->Fields(3)->IsNull() ? QDate() : r->Fields(3)->AsDate();
            aberto(t,
                   {t.DataVcto.isValid() ? data(t.DataVcto) : QString(), QString::number(t.CodigoPessoa), t.NumeroDcto},
                   r->Fields(2)->Value(), r->Fields(4)->Value());
        }
    } else if (tipoConta == 2) {
        baixados(L("select DATAPGTOCP, CODIGOPESSOA, NUMERODCTOCP, SEQCP, VALORPGTOCP from CONTAPAGA where "
                   "CODIGOESCRIT = ? and CHAVERELACCAIXA = ?"));
    }
}

// Settles one title in a fixed order: the amount is reserved in the running totals, the receipt or
// payment is booked, and the list is updated last. A failure before the end takes the reservation
// back, so totals and list stay as they were.
void TKalvoDMCaixaItem::BaixarTitulo(int indice, const TnBaixaCaixa &baixa)
{
    if (indice < 0 || indice >= FTitulos.size() || FTitulos[indice].Tipo == 0)
        return;
    // A copy, because the entry in FTitulos is rewritten or removed further down while these
    // values are still needed.
    const TnTituloCaixa t = FTitulos[indice];
    // The settlement is dated by the cash entry. The date is usually known from the reload of the
    // totals; if not, it is fetched once and kept.
    if (!FDataLctoCaixa.isValid()) {
        const QVariant data =
            nDMSQLDataSet::PegarValorCampo(L("CAIXA"), L("DATALCTO"), L("CODIGOESCRIT = ? and SEQLCTO = ?"),
                                           {FCodigoEscritorio, FSeqLcto}, &Conexao());
        if (!nValor::IsNull(data))
            FDataLctoCaixa = nValor::AsDate(data, L("DATALCTO"));
    }
    if (baixa.Valor > t.ValorAberto)
        throw EnException(L("Valor maior que o devido!"));
    // With an entry of 500.00 and 450.00 already distributed, an amount of 60.00 makes 510.00 and
    // is refused, and the subtraction returns to 450.00. Fine, interest and discount do not enter
    // the count. A zero amount passes the current total so that it is not replaced.
    if (!AtualizarValores(baixa.Valor, baixa.Valor.IsZero() ? FValorTotal : Decimal(), baixa.Valor, opSomar, -1, -1,
                          QDate())) {
        AtualizarValores(baixa.Valor, Decimal(), baixa.Valor, opSubtrair, -1, -1, QDate());
        throw EnException(t.Tipo == 1 ? L("Valor do Recebimento é superior ao valor do caixa.")
                                      : L("Valor do Pagamento é superior ao valor do caixa."));
    }
    try {
        if (t.Tipo == 1)
            BaixarReceber(t, baixa);
        else
            BaixarPagar(t, baixa);
    } catch (...) {
        // The booking failed after the amount had been counted, so it is given back before the
        // exception goes on to the caller.
        AtualizarValores(baixa.Valor, Decimal(), baixa.Valor, opSubtrair, -1, -1, QDate());
        throw;
    }
    // A title of 300.00 settled with 100.00 stays in the list with 200.00 open, and its text is
    // rebuilt in the form BuscarContasClientes gives it, now with the asterisk. This spares a new
    // query, but the two formats have to be kept alike.
    if (t.ValorAberto > baixa.Valor) {
        TnTituloCaixa &novo = FTitulos[indice];
        novo.ValorAberto = t.ValorAberto - baixa.Valor;
        novo.Texto = t.Tipo == 1
                         ? L("%1 - %2 %3 - %4 - %5 *")
                               .arg(t.DataVcto.toString(L("dd/MM/yyyy")), t.NumeroDcto, t.SerieNS.trimmed(),
                                    t.NumeroNS ? QString::number(t.NumeroNS) : QString(), Formatar(novo.ValorAberto))
                         : L("%1 - %2 - %3 - %4 *")
                               .arg(t.DataVcto.isValid() ? t.DataVcto.toString(L("dd/MM/yyyy")) : QString(),
                                    QString::number(t.CodigoPessoa), t.NumeroDcto, Formatar(novo.ValorAberto));
    } else {
        // Fully settled, so nothing is left to mark. The titles after it move up one place, and an
        // index held from before no longer fits.
        FTitulos.removeAt(indice);
    }
}

// The office's plan accounts of fine, interest, discount and fee of receipts (and of payments), read once per
// office; all of them only when each is set.
void TKalvoDMCaixaItem::LerPlanosEscritorio()
{
    const int escrit = FCodigoEscritorio;
    // Fills four positions in the order of the column list and tells whether all four are set;
    // null and 0 both count as not set. Each list must therefore name at least four columns. An
    // office without a configuration row gives four nulls and false.
    const auto ler = [&](const char *colunas, QVariant *destino) {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            L("select %1 from CFGESCRITORIO where CODIGOESCRIT = ?").arg(L(colunas)), {escrit}, &Conexao());
        bool todos = !r->IsEmpty();
        for (int i = 0; i < 4; ++i) {
            destino[i] = r->IsEmpty() ? QVariant() : r->Fields(i)->Value();
            todos = todos && !nValor::IsNull(destino[i]) && Int(destino[i]) != 0;
        }
        return todos;
    };
    // The office of the last reading is remembered separately for receipts and payments. A
    // configuration changed meanwhile is not seen until the office changes.
    if (FCodigoEscritorioAntCR != escrit) {
        FOKCaixaPlanoCR = ler("CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO, CODIGOCAIXAPLANORCTODCTO, "
                              "CODIGOCAIXAPLANORCTOTARIFA",
                              FPlanosCR);
        FCodigoEscritorioAntCR = escrit;
    }
    if (FCodigoEscritorioAntCP != escrit) {
        // The positions differ from those of the receipts: 0 is the payment's own account, 1
        // interest, 2 fine and 3 discount. BaixarPagar relies on this order.
        FOKCaixaPlanoCP = ler("CODIGOCAIXAPLANOPGTO, CODIGOCAIXAPLANOPGTOJURO, CODIGOCAIXAPLANOPGTOMULTA, "
                              "CODIGOCAIXAPLANOPGTODCTO",
                              FPlanosCP);
        FCodigoEscritorioAntCP = escrit;
    }
}

void TKalvoDMCaixaItem::BaixarReceber(const TnTituloCaixa &t, const TnBaixaCaixa &baixa)
{
    LerPlanosEscritorio();
    const TnCaixa caixa = LerCaixa(FCodigoEscritorio, FSeqLcto, Conexao());
    // The receipts entity as processes insert through it: it reads no rows, and checks what a typed receipt is
    // checked for.
    std::unique_ptr<TKalvoDMContaRecebida> rc =
        CriarDMNovoAs<TKalvoDMContaRecebida>(L("TKalvoDMContaRecebidaTransacao"));
    rc->SetInstanceName(L("_CaixaItem"));
    // Opened before the append below, as a row can be added only to an open data set.
    rc->nClientDataSetOpen();
    TnClientDataSet *ds = rc->nClientDataSet();
    // The title may name the cash account it is to be received in; that one is preferred further
    // down.
    const QVariant contaDoTitulo = nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("CODIGOCAIXACONTA"),
                                                                  L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                                                  {FCodigoEscritorio, t.NumeroDcto}, &Conexao());
    const auto f = [&](const char *c) { return rc->Campo(L(c)); };
    // Booked from the cash entry: the receipt does not make a cash entry of its own.
    rc->SetInserirLctoCaixa(false);
    // The flag is switched back on any way out, exceptions included. The guard is declared after
    // rc and so runs before the entity is destroyed.
    const auto religar = qScopeGuard([&] { rc->SetInserirLctoCaixa(true); });
    ds->Append();
    try {
        f("CODIGOESCRIT")->SetAsInteger(FCodigoEscritorio);
        f("NUMERODCTOCR")->SetAsString(t.NumeroDcto);
        // The sequence is taken again inside the write, under the table's key.
        f("SEQCR")->SetValue(nDMSQLDataSet::PegarProximoCodigo(L("CONTARECEBIDA"), L("SEQCR"),
                                                               L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), 1, 9999,
                                                               {FCodigoEscritorio, t.NumeroDcto}, &Conexao()));
        // The receipt takes the date of the cash entry, which BaixarTitulo has made sure of before
        // coming here.
        f("DATARCTOCR")->SetAsDate(FDataLctoCaixa);
        f("VALORRCTOCR")->SetAsDecimal(baixa.Valor);
        f("MULTARCTOCR")->SetAsDecimal(baixa.Multa);
        f("JURORCTOCR")->SetAsDecimal(baixa.Juro);
        f("DESCONTORCTOCR")->SetAsDecimal(baixa.Desconto);
        // Fee and amount to return are not asked in the dialog, so they are written as zero.
        f("VALORTARIFA")->SetAsDecimal(Decimal());
        f("VALORDEVOLVER")->SetAsDecimal(Decimal());
        // The title's own account wins when it is set and not 0; otherwise the receipt goes to the
        // account of the cash entry. If neither is known the field is left empty for the entity's
        // validation to judge.
        const QVariant conta =
            !nValor::IsNull(contaDoTitulo) && Int(contaDoTitulo) != 0 ? contaDoTitulo : caixa.caixaConta;
        if (!nValor::IsNull(conta))
            f("CODIGOCAIXACONTA")->SetValue(conta);
        if (!nValor::IsNull(caixa.caixaPlano) && Int(caixa.caixaPlano) != 0)
            f("CODIGOCAIXAPLANOCR")->SetValue(caixa.caixaPlano);
        // The four accounts go in together or not at all: with one of them missing in the office's
        // configuration, the fields are left untouched.
        if (FOKCaixaPlanoCR) {
            f("CODIGOCAIXAPLANOCRMULTA")->SetValue(FPlanosCR[0]);
            f("CODIGOCAIXAPLANOCRJURO")->SetValue(FPlanosCR[1]);
            f("CODIGOCAIXAPLANOCRDCTO")->SetValue(FPlanosCR[2]);
            f("CODIGOCAIXAPLANOTARIFA")->SetValue(FPlanosCR[3]);
        }
        // Ties the receipt to the entry, so that BuscarContasClientes can list it once the entry
        // is used up.
        f("CHAVERELACCAIXA")->SetAsString(ChaveRelacCaixa(FCodigoEscritorio, FSeqLcto));
        ds->Post();
    } catch (...) {
        // The half-filled row is dropped before the exception goes on; BaixarTitulo then takes the
        // amount out of the totals.
        if (ds->State() == dsInsert || ds->State() == dsEdit)
            ds->Cancel();
        throw;
    }
    // Lets open modules of the receipts show the new row.
    AtualizarDM(L("TKalvoDMContaRecebida"));
}

void TKalvoDMCaixaItem::BaixarPagar(const TnTituloCaixa &t, const TnBaixaCaixa &baixa)
{
    const QString classe = L("TKalvoDMContaPaga");
    // The payments register is created by name, so its absence is found out here, before anything
    // is read or written.
    if (!nClasseDisponivel(classe))
        throw EnException(
            L("Os pagamentos de contas a pagar (%1) não estão disponíveis nesta instalação.").arg(classe));
    LerPlanosEscritorio();
    const TnCaixa caixa = LerCaixa(FCodigoEscritorio, FSeqLcto, Conexao());
    std::unique_ptr<TnDMClientDataSet> pg = CriarDMNovoAs<TnDMClientDataSet>(classe);
    pg->SetInstanceName(L("_CaixaItem"));
    pg->nClientDataSetOpen();
    TnClientDataSet *ds = pg->nClientDataSet();
    // The next free number from 1 to 9999 among the payments of the same office, person and
    // document; payables count per person because document numbers repeat between them.
    const QVariant seq = nDMSQLDataSet::PegarProximoCodigo(
        L("CONTAPAGA"), L("SEQCP"), L("CODIGOESCRIT = ? and CODIGOPESSOA = ? and NUMERODCTOCP = ?"), 1, 9999,
        {FCodigoEscritorio, t.CodigoPessoa, t.NumeroDcto}, &Conexao());
    ds->Append();
    const auto f = [&](const char *c) { return pg->Campo(L(c)); };
    f("CODIGOESCRIT")->SetAsInteger(FCodigoEscritorio);
    f("CODIGOPESSOA")->SetAsInteger(t.CodigoPessoa);
    f("NUMERODCTOCP")->SetAsString(t.NumeroDcto);
    f("SEQCP")->SetValue(seq);
    f("DATAPGTOCP")->SetAsDate(FDataLctoCaixa);
    f("VALORPGTOCP")->SetAsDecimal(baixa.Valor);
    f("MULTAPGTOCP")->SetAsDecimal(baixa.Multa);
    f("JUROPGTOCP")->SetAsDecimal(baixa.Juro);
    f("DESCONTOPGTOCP")->SetAsDecimal(baixa.Desconto);
    f("CODIGOCAIXACONTA")->SetAsInteger(Int(caixa.caixaConta));
    // The payment books to the plan account of the cash entry, when it has one, and not to the one
    // configured for the office.
    if (!nValor::IsNull(caixa.caixaPlano))
        f("CODIGOCAIXAPLANOCP")->SetValue(caixa.caixaPlano);
    if (FOKCaixaPlanoCP) {
        // Position 1 is interest and 2 is fine, the reverse of the receipts; see the column list
        // in LerPlanosEscritorio.
        f("CODIGOCAIXAPLANOCPJURO")->SetValue(FPlanosCP[1]);
        f("CODIGOCAIXAPLANOCPMULTA")->SetValue(FPlanosCP[2]);
        f("CODIGOCAIXAPLANOCPDCTO")->SetValue(FPlanosCP[3]);
    }
    // The same key format as for receipts, here read back from CONTAPAGA.
    f("CHAVERELACCAIXA")->SetAsString(ChaveRelacCaixa(FCodigoEscritorio, FSeqLcto));
    ds->Post();
    AtualizarDM(classe);
}

// ---------------------------------------------------------------- advance payments

void TKalvoDMCaixaItem::PagamentoAntecipacao()
{
    // The button and the choice of mark 4 both end here, so one test covers the two ways in.
    if (!FAntecipacaoHabilitada)
        return;
    std::unique_ptr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>(L("TKalvoDPCaixaItemPgtoAntecip"));
    // Taken from the stored entry, so an entry not yet saved has no client here and the parameter
    // becomes -1.
    const QVariant cliente =
        nDMSQLDataSet::PegarValorCampo(L("CAIXA"), L("CODIGOCLIENTE"), L("CODIGOESCRIT = ? and SEQLCTO = ?"),
                                       {FCodigoEscritorio, FSeqLcto}, &Conexao());
    // The parameters are filled after Configurar and before Executar: the process has to be set up
    // to have them, and needs them when it runs.
    dp->Configurar();
    dp->Param(L("pSeqLcto")).SetAsString(QString::number(FSeqLcto));
    dp->Param(L("pCodigoEscrit")).SetAsString(QString::number(FCodigoEscritorio));
    dp->Param(L("pCodigoCliente")).SetAsString(QString::number(Int(cliente, -1)));
    // The kind of entry is translated into the mark to look for: kind 1 searches mark 2, other
    // kinds search mark 3.
    dp->Param(L("pSitAntecipacao")).SetAsString(FTipoConta == 1 ? L("2") : L("3"));
    // The process writes its own items: the one being typed is dropped.
    if (nClientDataSet()->State() == dsInsert || nClientDataSet()->State() == dsEdit)
        nClientDataSet()->Cancel();
    dp->Executar();
    // Shown to the person; a run without a desktop has the list loaded and nothing to show it on.
    if (Interativo())
        nExibirModal(*dp);
}

KALVO_REGISTER_CLASS(TKalvoDMCaixaItem);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCCaixaItem::Recurso()
{
    // Read-only list of the items of all entries, linked to the entity through CadCons. It has no
    // menu entry of its own.
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Itens do Caixa");
    r.CadCons = L("KalvoDMCaixaItem");
    r.nLogChanges = false;
    // The order is that of the table's key, so the items of an entry stay together.
    r.CommandText =
        L("select SITANTECIPACAO, CODIGOESCRIT, SEQLCTO, CODIGOSERVICOESCRIT, VALORCAIXAITEM from CAIXAITEM "
          "order by CODIGOESCRIT, SEQLCTO, CODIGOSERVICOESCRIT");
    r.Menu({7}, L("02 Movimentos\\03 Financeiro\\00 Consultas"), L("Itens do Caixa"), 16);
    r.DefAdic.Menus.last().criarMenu = false;
    // Repeats the entity's choices, so the list shows the words and not the numbers; a new mark
    // has to be added in both places.
    r.Campo(L("SITANTECIPACAO"))
        .Label(L("Antecipação"))
        .Tipagem(TnFieldType::SmallInt)
        .Combo({L("Cliente=2"), L("Escritório=3"), L("Pagamento de Antecipação=4")});
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Tipagem(TnFieldType::SmallInt).Oculto();
    r.Campo(L("SEQLCTO")).Label(L("Sequência")).Tipagem(TnFieldType::Integer).Oculto();
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Tipagem(TnFieldType::SmallInt)
        .Dicionario(L("CODIGOSERVICOESCRIT"));
    // Two decimals and a precision of 18, as in the table; the type is given here because the
    // fields of a browse come from a query.
    r.Campo(L("VALORCAIXAITEM")).Label(L("Valor")).Tipagem(TnFieldType::Decimal, 2, 18).Formato(L("#,##0.00"));
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCCaixaItem);
