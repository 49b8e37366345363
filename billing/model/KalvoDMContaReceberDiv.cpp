// The instalment split of an invoice's receivable.
#include "billing/model/KalvoDMContaReceberDiv.h"

#include "billing/model/KalvoDMContaReceber.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"

#include <QScopeGuard>

namespace
{

// The fields that matter only when withholding is calculated. Abrir shows or hides them together
// by these names, so they must match the names declared in Recurso.
const char *const kCamposRetidos[] = {"SaldoCsll", "SaldoPis", "SaldoCofins", "BaseCsll",   "ValorCsll",
                                      "BasePis",   "ValorPis", "BaseCofins",  "ValorCofins"};

// Null and blank text count as empty, but a zero does not: a caller for which 0 also means
// nothing, such as the invoice number test in Abrir, has to compare it separately.
bool Vazio(const QVariant &v)
{
    return nValor::IsNull(v) || nValor::AsString(v).trimmed().isEmpty();
}

// Null counts as zero, so totals and differences can be built from optional columns without
// testing each one. The name is handed to the conversion along with the value.
Decimal Dec(const QVariant &v, const char *nome)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L(nome));
}

Decimal Dec(const TnField *f)
{
    return f->IsNull() ? Decimal() : f->AsDecimal();
}

// Only the text 1, spaces aside, is a mark; null, blank and any other value are not.
bool Marcado(const QVariant &v)
{
    return !nValor::IsNull(v) && nValor::AsString(v).trimmed() == L("1");
}

// The six sums of PIS/COFINS/CSLL bases and withholdings of a receivable, each over `coluna` ("%1" stands for
// the column's name), named after its column.
QString SomasPCC(const QString &coluna)
{
    // For the pattern coalesce(c.%1, n.%1) and BASEPIS the inner text is sum(coalesce(c.BASEPIS,
    // n.BASEPIS)), returned as BASEPIS. Both markers are replaced, and the fixed alias lets
    // callers read the result the same way whatever the pattern was.
    QStringList s;
    for (const char *c : {"BASECSLL", "BASEPIS", "BASECOFINS", "VALORCSLL", "VALORPIS", "VALORCOFINS"})
        s << nSQLValor(L("sum(") + QString(coluna).replace(L("%1"), L(c)) + L(")")) + L(" as ") + L(c);
    return s.join(L(", "));
}
} // namespace

// ---------------------------------------------------------------- the editor

TnRecursoDM TKalvoDMContaReceberDiv::Recurso()
{
    // No table is set here: the rows live in the dataset that Abrir creates, and reach the
    // database as receivables when the split is written.
    TnRecursoDM r;
    r.TipoForm = ntfCadGrid;
    r.Caption = L("Contas a Receber Divisão");
    r.Menu({7}, L("02 Movimentos\\03 Financeiro"), L("Contas a Receber Divisão"), 0);
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    const QString dinheiro = L("#,##0.00");
    // Office and document are hidden because the user does not type them; NovaParcela copies them
    // from the receivable being split.
    r.Campo(L("CODIGOESCRIT")).Tipagem(TnFieldType::Integer).Label(L("Escritório")).Oculto();
    r.Campo(L("NUMERODCTOCR")).Tipagem(TnFieldType::String, 15).Label(L("Documento")).Oculto();
    r.Campo(L("DATAVCTOCR"))
        .Tipagem(TnFieldType::Date)
        .Label(L("Data Vencimento"))
        .Requerido()
        .Controle(ntcActData)
        .Largura(15);
    const struct {
        const char *campo, *label;
    } saldos[] = {{"SaldoCsll", "Saldo CSLL"}, {"SaldoPis", "Saldo PIS"}, {"SaldoCofins", "Saldo COFINS"}};
    for (const auto &s : saldos)
        r.Campo(L(s.campo)).Tipagem(TnFieldType::Decimal, 2, 14).Label(L(s.label)).Largura(20).Formato(dinheiro);
    r.Campo(L("VALORCR"))
        .Tipagem(TnFieldType::Decimal, 2, 18)
        .Label(L("Valor"))
        .Requerido()
        .Largura(20)
        .Formato(dinheiro);
    const struct {
        const char *campo, *label;
    } retidos[] = {{"BaseCsll", "Base CSLL"}, {"ValorCsll", "Valor CSLL"},   {"BasePis", "Base PIS"},
                   {"ValorPis", "Valor PIS"}, {"BaseCofins", "Base COFINS"}, {"ValorCofins", "Valor COFINS"}};
    for (const auto &s : retidos)
        r.Campo(L(s.campo)).Tipagem(TnFieldType::Decimal, 2, 14).Label(L(s.label)).Largura(20).Formato(dinheiro);
    return r;
}

// The base call comes first, then the validators are attached to the fields. They pass the value
// on while a split is attached and do nothing once SetDivisao(nullptr) has been called.
void TKalvoDMContaReceberDiv::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    Campo(L("DATAVCTOCR"))->OnValidate = [this](TnField *, const QVariant &v) {
        if (FDivisao)
            FDivisao->ValidarVencimento(v);
    };
    Campo(L("VALORCR"))->OnValidate = [this](TnField *, const QVariant &v) {
        if (FDivisao)
            FDivisao->ValidarValor(v);
    };
}

void TKalvoDMContaReceberDiv::nClientDataSetBeforeInsert()
{
    TnDMClientDataSet::nClientDataSetBeforeInsert();
    if (FDivisao)
        FDivisao->AntesInserir();
}

void TKalvoDMContaReceberDiv::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    if (FDivisao)
        FDivisao->NovaParcela();
}

// The split is asked before the base handler runs, so an edit it refuses by throwing never reaches
// that handler.
void TKalvoDMContaReceberDiv::nClientDataSetBeforeEdit()
{
    if (FDivisao)
        FDivisao->AntesEditar();
    TnDMClientDataSet::nClientDataSetBeforeEdit();
}

// The split goes first, so the base handler already sees the zero put in an empty VALORCR and the
// recalculated withholdings.
void TKalvoDMContaReceberDiv::nClientDataSetBeforePost()
{
    if (FDivisao)
        FDivisao->AntesGravarParcela();
    TnDMClientDataSet::nClientDataSetBeforePost();
}

void TKalvoDMContaReceberDiv::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    if (FDivisao)
        FDivisao->ParcelaGravada();
}

// The balance is given back before the delete, while the row is still current and its amounts can
// be read; afterwards only the remaining rows are left to read.
void TKalvoDMContaReceberDiv::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    if (FDivisao)
        FDivisao->AntesExcluirParcela();
}

void TKalvoDMContaReceberDiv::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    if (FDivisao)
        FDivisao->ParcelaExcluida();
}

void TKalvoDMContaReceberDiv::nClientDataSetFieldChange(TnField *field)
{
    TnDMClientDataSet::nClientDataSetFieldChange(field);
    if (FDivisao)
        FDivisao->CampoAlterado(field);
}

KALVO_REGISTER_CLASS(TKalvoDMContaReceberDiv);

// ---------------------------------------------------------------- the split

TKalvoDivisaoContaReceber::TKalvoDivisaoContaReceber(TKalvoDMContaReceber &cr) : FCR(cr) {}

// The editor holds a plain pointer back to this object, so it is cut before the members are
// destroyed; otherwise an event during the editor's teardown could call into a split that is going
// away.
TKalvoDivisaoContaReceber::~TKalvoDivisaoContaReceber()
{
    if (FEditor)
        FEditor->SetDivisao(nullptr);
}

// Document 123 with n 2 gives 123-2. The hyphen is also what Abrir looks for to tell that a
// receivable is already an instalment, so the two must agree.
QString TKalvoDivisaoContaReceber::DocumentoParcela(const QString &documento, int n)
{
    return documento.trimmed() + QLatin1Char('-') + QString::number(n);
}

// Checks that the current receivable can be split, copies its data to FOrigem and creates an empty
// editor. Nothing is written to the database here. Calling it while the editor is open changes
// nothing, so rows already typed are kept.
void TKalvoDivisaoContaReceber::Abrir()
{
    if (FEditor)
        return;
    TnClientDataSet *ds = FCR.nClientDataSet();
    if (!ds->Active() || ds->IsEmpty())
        throw EnException(L("Nenhuma conta a receber para dividir."));
    // The split later edits and appends rows in this same dataset, so it cannot start over a
    // change that is still pending.
    if (ds->State() != dsBrowse)
        throw EnException(L("Grave ou cancele a alteração da conta a receber antes de dividi-la."));
    const auto valor = [&](const char *campo) { return FCR.Campo(L(campo))->Value(); };
    // The number is converted only after the blank test has passed, and 0 counts as no invoice
    // just like null.
    if (Vazio(valor("SERIENS")) || Vazio(valor("NUMERONS")) || nValor::AsInt64(valor("NUMERONS"), L("NUMERONS")) == 0)
        throw EnException(
            L("É permitido dividir em várias parcelas somente as Contas a Receber referente as Notas Fiscais!"));
    // A null status is accepted as open, as are 0 and 1; from 2 upwards the split is refused.
    if (!nValor::IsNull(valor("STATUSCR")) && nValor::AsInteger(valor("STATUSCR"), L("STATUSCR")) >= 2)
        throw EnException(L("É permitido dividir em várias parcelas somente as Contas a Receber em aberto!"));

    const QVariant opcao =
        nDMSQLDataSet::PegarValorCampo(L("OPCAOSISTEMA"), L("VENCIMENTOPISCOFINSCSLL"), QString(), {}, &FCR.Conexao());
    // Value 2 of the option turns on the withholding mode that steers the rest of this class; an
    // empty option or another number gives the plain split, which works on VALORCR alone.
    const bool comRetidos = !Vazio(opcao) && nValor::AsInteger(opcao, L("VENCIMENTOPISCOFINSCSLL")) == 2;

    TnContaReceberOrigem o;
    o.CodigoEscrit = nValor::AsInteger(valor("CODIGOESCRIT"), L("CODIGOESCRIT"));
    o.CodigoCliente = nValor::AsInteger(valor("CODIGOCLIENTE"), L("CODIGOCLIENTE"));
    o.SerieNS = nValor::AsString(valor("SERIENS"));
    o.NumeroNS = nValor::AsInteger(valor("NUMERONS"), L("NUMERONS"));
    o.NumeroDctoCR = nValor::AsString(valor("NUMERODCTOCR")).trimmed();
    if (comRetidos) {
        if (o.NumeroDctoCR.contains(u'-'))
            throw EnException(L("A nota em questão já está parcelada!"));
        // With withholding, a higher invoice number of the same client and series blocks the
        // split.
        if (nDMSQLDataSet::PegarTemRegistro(
                L("SERVICONOTA"), L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and SERIENS = ? and NUMERONS > ?"),
                {o.CodigoEscrit, o.CodigoCliente, o.SerieNS, o.NumeroNS}, &FCR.Conexao()))
            throw EnException(L("Cliente possuí nota posterior emitida, portanto não é permitido parcelar!"));
    }
    // The origin is replaced only after the checks above have passed, so a refused opening leaves
    // the earlier data in place.
    FOrigem = o;
    FComRetidos = comRetidos;
    FVencimento = nValor::AsDate(valor("DATAVCTOCR"), L("DATAVCTOCR"));
    FValorOrigem = Dec(valor("VALORCR"), "VALORCR");
    FRestante = FValorOrigem;
    FRetidos.reset();
    // The order matters: CarregarDadosNotaFiscal reads the invoice key from FOrigem and adds rates
    // and limits to it, and the calculator is then built from the completed data.
    if (FComRetidos) {
        CarregarDadosNotaFiscal();
        FRetidos = std::make_unique<TKalvoRetidosParcela>(FOrigem);
    }

    // The editor stays in a local pointer until it is ready. If a step below throws, FEditor
    // remains null and the split still counts as closed.
    std::unique_ptr<TKalvoDMContaReceberDiv> editor =
        CriarDMNovoAs<TKalvoDMContaReceberDiv>(L("TKalvoDMContaReceberDiv"));
    for (const char *c : kCamposRetidos)
        editor->Campo(L(c))->SetVisible(FComRetidos);
    editor->SetInterativo(FCR.Interativo());
    editor->nClientDataSet()->CreateDataSet();
    // Attached after CreateDataSet and just before FEditor is set, because the split's event
    // methods work through FEditor and need it in place.
    editor->SetDivisao(this);
    FEditor = std::move(editor);
    // Remembers the row being split, so that DepoisMover can bring the cursor back when the user
    // moves off it.
    FRecNoParcelar = ds->RecNo();
    FQtdParcelas = 0;
    FAvisos.clear();
}

// The invoice's withholding data: rates and other withheld taxes, the contract's switches, the office's
// collection codes and limit, and the items' values subject to each tax.
void TKalvoDivisaoContaReceber::CarregarDadosNotaFiscal()
{
    TnDMConexao &con = FCR.Conexao();
    // The joins are inner, so a missing contract or office configuration gives no row, just as a
    // missing invoice does; the message below therefore names all three.
    Nutildb::TnSQLResult n = Nutildb::AbrirSQL(
        L("select sn.VALORBRUTO, sn.VALORINSS, sn.VALORISSRETIDO, sn.VALORIRRF, sn.ALIQIRRF, sn.ALIQINSS, "
          "sn.ALIQPIS, sn.ALIQCOFINS, sn.ALIQCSLL, CO.PIS, CO.COFINS, CO.CSLL, CG.LIMITEPISCONFINSCSLL, "
          "CG.CODIGOIMPOSTOPISCOFINSCSLL, CG.CODIGOIMPOSTOPIS, CG.CODIGOIMPOSTOCOFINS, CG.CODIGOIMPOSTOCSLL, "
          "CG.VARIACAOIMPOSTOPISCOFINSCSLL, CG.VARIACAOIMPOSTOPIS, CG.VARIACAOIMPOSTOCOFINS, CG.VARIACAOIMPOSTOCSLL "
          "from SERVICONOTA sn "
          "inner join SERVICOCONTRATO CO on CO.CODIGOESCRIT = sn.CODIGOESCRIT and CO.CODIGOCLIENTE = sn.CODIGOCLIENTE "
          "inner join CFGESCRITORIO CG on CG.CODIGOESCRIT = sn.CODIGOESCRIT "
          "where sn.CODIGOESCRIT = ? and sn.SERIENS = ? and sn.NUMERONS = ?"),
        {FOrigem.CodigoEscrit, FOrigem.SerieNS, FOrigem.NumeroNS}, &con);
    if (n->IsEmpty())
        throw EnException(L("A nota fiscal %1 %2 da conta a receber, o contrato do cliente ou a configuração do "
                            "escritório não foram encontrados: não é possível calcular os impostos retidos.")
                              .arg(FOrigem.SerieNS.trimmed())
                              .arg(FOrigem.NumeroNS));
    const auto v = [&](const char *c) { return n->FieldByName(L(c))->Value(); };
    const auto d = [&](const char *c) { return Dec(v(c), c); };
    const auto inteiro = [&](const char *c, int padrao) {
        return nValor::IsNull(v(c)) ? padrao : nValor::AsInteger(v(c), L(c));
    };
    TnContaReceberOrigem &o = FOrigem;
    o.Pis = Marcado(v("PIS"));
    o.Cofins = Marcado(v("COFINS"));
    o.Csll = Marcado(v("CSLL"));
    o.LimitePisCofinsCsll = d("LIMITEPISCONFINSCSLL");
    o.CodigoImpostoPisCofinsCsll = v("CODIGOIMPOSTOPISCOFINSCSLL");
    o.CodigoImpostoPis = v("CODIGOIMPOSTOPIS");
    o.CodigoImpostoCofins = v("CODIGOIMPOSTOCOFINS");
    o.CodigoImpostoCsll = v("CODIGOIMPOSTOCSLL");
    o.VariacaoImpostoPisCofinsCsll = inteiro("VARIACAOIMPOSTOPISCOFINSCSLL", 0);
    // A separate variation counts only with its own collection code.
    const auto variacao = [&](const char *codigo, const char *var) {
        // A code that is null or below 1 gives -1, which keeps "no code of its own" apart from
        // variation 0. Code 10 with a null variation gives 0, while code 0 with variation 2 gives
        // -1.
        return inteiro(codigo, 0) < 1 ? -1 : inteiro(var, 0);
    };
    o.VariacaoImpostoPis = variacao("CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS");
    o.VariacaoImpostoCofins = variacao("CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS");
    o.VariacaoImpostoCsll = variacao("CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL");
    o.AliqPis = d("ALIQPIS");
    o.AliqCofins = d("ALIQCOFINS");
    o.AliqCsll = d("ALIQCSLL");
    o.ValorBrutoNS = d("VALORBRUTO");
    o.TotalImposto = d("VALORINSS") + d("VALORISSRETIDO") + d("VALORIRRF");
    // A rate counts only when its tax was really withheld. With ALIQIRRF 1.5 but VALORIRRF 0, and
    // ALIQINSS 11 with VALORINSS 110, the sum is 11.
    o.SomaAliquotaComImposto =
        (d("VALORIRRF").IsZero() ? Decimal() : d("ALIQIRRF")) + (d("VALORINSS").IsZero() ? Decimal() : d("ALIQINSS"));

    // One row comes back for each combination of the three tax flags, so the items are added up by
    // the database and the loop has few rows to share out.
    Nutildb::TnSQLResult itens = Nutildb::AbrirSQL(
        L("select es.PIS, es.COFINS, es.CSLL, ") + nSQLValor(L("sum(sni.VALORTOTALSERVNOTAITEM)")) +
            L(" as TOTAL from SERVICONOTAITEM sni "
              "inner join SERVICOESCRIT es on es.CODIGOSERVICOESCRIT = sni.CODIGOSERVICOESCRIT "
              "where sni.CODIGOESCRIT = ? and sni.SERIENS = ? and sni.NUMERONS = ? and es.TIPOSERVICO > 0 "
              "group by es.PIS, es.COFINS, es.CSLL"),
        {FOrigem.CodigoEscrit, FOrigem.SerieNS, FOrigem.NumeroNS}, &con);
    // A group marked for PIS and COFINS but not CSLL, with a total of 500, adds 500 to each of the
    // first two. The sums start afresh because Abrir has just replaced FOrigem with a new object.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        const Decimal total = Dec(itens->FieldByName(L("TOTAL"))->Value(), "TOTAL");
        if (Marcado(itens->FieldByName(L("PIS"))->Value()))
            o.ServicosPis += total;
        if (Marcado(itens->FieldByName(L("COFINS"))->Value()))
            o.ServicosCofins += total;
        if (Marcado(itens->FieldByName(L("CSLL"))->Value()))
            o.ServicosCsll += total;
    }
}

// Detaches the editor before destroying it, so its last events do not come back here. FAvisos is
// left alone, so notices given by Gravar can still be read after the split has closed.
void TKalvoDivisaoContaReceber::Fechar()
{
    if (FEditor)
        FEditor->SetDivisao(nullptr);
    FEditor.reset();
    FRetidos.reset();
    FRecNoParcelar = 0;
}

// The text is recorded in every case, but the message box appears only with an interactive
// receivable that has a form; other callers find it in FAvisos.
void TKalvoDivisaoContaReceber::Avisar(const QString &texto)
{
    FAvisos << texto;
    if (FCR.Interativo() && FCR.Form())
        Ndialogs::nMessageDlg(texto, mtInformation);
}

void TKalvoDivisaoContaReceber::DepoisMover()
{
    // While Gravar runs, the cursor moves because of the split's own edits and appends, and
    // emptying the editor then would lose the rows being written.
    if (!FEditor || FGravando)
        return;
    TnClientDataSet *ds = FCR.nClientDataSet();
    if (FRecNoParcelar > 0 && ds->RecNo() != FRecNoParcelar) {
        const int voltar = FRecNoParcelar;
        // Cleared before the move, so that if the move back calls this method again it does not
        // try to return a second time.
        FRecNoParcelar = 0;
        ds->SetRecNo(voltar);
    }
    // What was typed for the receivable left behind is dropped.
    const bool antes = FProgramatico;
    // With the flag on, AntesExcluirParcela and ParcelaExcluida leave the balances alone if
    // emptying raises delete events; the balances are set back to their starting values below
    // instead.
    FProgramatico = true;
    const auto fim = qScopeGuard([&] { FProgramatico = antes; });
    FEditor->nClientDataSet()->EmptyDataSet();
    FQtdParcelas = 0;
    FRestante = FValorOrigem;
    if (FComRetidos)
        FRetidos = std::make_unique<TKalvoRetidosParcela>(FOrigem);
}

// ---------------------------------------------------------------- the editor's rules

TnParcelaRetido TKalvoDivisaoContaReceber::ParcelaAtual() const
{
    const auto f = [&](const char *c) { return FEditor->Campo(L(c)); };
    TnParcelaRetido p;
    // An empty date becomes an invalid QDate and empty amounts become zero, so a half-filled row
    // can be read too. The three-value lists run CSLL, PIS, COFINS, and that order has to be kept.
    p.Vencimento = f("DATAVCTOCR")->IsNull() ? QDate() : f("DATAVCTOCR")->AsDate();
    p.Valor = Dec(f("VALORCR"));
    p.Saldo = {Dec(f("SaldoCsll")), Dec(f("SaldoPis")), Dec(f("SaldoCofins"))};
    p.Base = {Dec(f("BaseCsll")), Dec(f("BasePis")), Dec(f("BaseCofins"))};
    p.Retido = {Dec(f("ValorCsll")), Dec(f("ValorPis")), Dec(f("ValorCofins"))};
    return p;
}

// Walks the editor from first to last row and then puts the cursor back. It moves the cursor, so a
// row still being typed should be posted first, as Gravar does.
QList<TnParcelaRetido> TKalvoDivisaoContaReceber::Parcelas() const
{
    QList<TnParcelaRetido> r;
    TnClientDataSet *ds = FEditor->nClientDataSet();
    const int atual = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ParcelaAtual();
    if (atual > 0)
        ds->SetRecNo(atual);
    return r;
}

void TKalvoDivisaoContaReceber::EscreverRetidos(TnField *csll, TnField *pis, TnField *cofins, const TnBasesRetido &v)
{
    csll->SetAsDecimal(v.Csll);
    pis->SetAsDecimal(v.Pis);
    cofins->SetAsDecimal(v.Cofins);
}

// The balance is tested up front only in withholding mode. A plain split accepts further rows, and
// Gravar compares their sum with the receivable.
void TKalvoDivisaoContaReceber::AntesInserir()
{
    if (FComRetidos && FRetidos && FRetidos->SaldoParcelar() <= Decimal())
        throw EnException(L("Não há mais saldo a parcelar."));
}

void TKalvoDivisaoContaReceber::NovaParcela()
{
    // The flag lets the due date set below pass ValidarVencimento, which refuses to let a user
    // change the first one. CampoAlterado still reacts to a date set this way, and that is how the
    // balances get filled.
    FProgramatico = true;
    const auto fim = qScopeGuard([&] { FProgramatico = false; });
    FEditor->Campo(L("CODIGOESCRIT"))->SetAsInteger(FOrigem.CodigoEscrit);
    FEditor->Campo(L("NUMERODCTOCR"))->SetAsString(FOrigem.NumeroDctoCR);
    // With withholding the first instalment falls due with the invoice; its balances are read at once.
    if (FComRetidos && FQtdParcelas == 0)
        FEditor->Campo(L("DATAVCTOCR"))->SetAsDate(FVencimento);
}

// In withholding mode a posted row has already been charged to the running balances, so the user
// has to delete it, which gives the amounts back, and enter it again.
void TKalvoDivisaoContaReceber::AntesEditar()
{
    if (FComRetidos && !FProgramatico)
        throw EnException(L("Não é possível editar a parcela devido o cálculo dos impostos retidos, favor excluir a "
                            "parcela e lançar novamente."));
}

void TKalvoDivisaoContaReceber::ValidarVencimento(const QVariant &valor)
{
    if (!FComRetidos || FProgramatico || nValor::IsNull(valor))
        return;
    TnClientDataSet *ds = FEditor->nClientDataSet();
    // The first instalment is either a row being inserted while none has been posted, or record 1
    // being edited. Its date comes from NovaParcela and has to stay that of the receivable.
    const bool primeira = (ds->State() == dsInsert && FQtdParcelas == 0) || (ds->State() == dsEdit && ds->RecNo() == 1);
    if (primeira)
        throw EnField(L("DATAVCTOCR"), L("Não é possível alterar o vencimento da primeira parcela, deve ser igual ao "
                                         "vencimento da nota."));
    // Due dates may repeat but not go back: after an instalment due on 10 March, 10 March is
    // accepted and 9 March is refused. Without a valid earlier date there is nothing to compare.
    const QDate anterior = FRetidos->VctoParcelaAnterior();
    if (anterior.isValid() && nValor::AsDate(valor, L("DATAVCTOCR")) < anterior)
        throw EnField(L("DATAVCTOCR"), L("Há parcelas com vencimento posterior ao informado, verifique!"));
}

void TKalvoDivisaoContaReceber::ValidarValor(const QVariant &valor)
{
    if (!FComRetidos || FProgramatico || nValor::IsNull(valor))
        return;
    // Zero and negative values are refused as they are typed. Null has already returned above and
    // is turned into zero when the row is posted.
    if (nValor::AsDecimal(valor, L("VALORCR")) <= Decimal())
        throw EnField(L("VALORCR"), L("Valor inválido para a parcela"));
}

// Withholding mode only: a new due date reloads the balances of that day, then base and withheld
// amounts are recalculated; a new value goes straight to the recalculation.
void TKalvoDivisaoContaReceber::CampoAlterado(TnField *field)
{
    if (!FComRetidos || !FRetidos || !field || !FEditor)
        return;
    const QString nome = field->FieldName().toUpper();
    if (nome != L("DATAVCTOCR") && nome != L("VALORCR"))
        return;
    // A value written by the class itself needs no recalculation here, since AntesGravarParcela
    // does its own. A date is not skipped, because NovaParcela relies on it to load the balances.
    if (nome == L("VALORCR") && FProgramatico)
        return;
    // The previous state is kept and restored, not simply set to false, because this may run
    // inside NovaParcela, where the flag is already on and must stay on until that method ends.
    const bool antes = FProgramatico;
    FProgramatico = true;
    const auto fim = qScopeGuard([&] { FProgramatico = antes; });
    const auto f = [&](const char *c) { return FEditor->Campo(L(c)); };
    if (nome == L("DATAVCTOCR")) {
        if (field->IsNull())
            return;
        TnDMConexao *con = &FCR.Conexao();
        const TnContaReceberOrigem &o = FOrigem;
        // The calculator decides whether and for which due date it needs the other invoices, and
        // calls the function below to get their totals.
        const TnBasesRetido saldo = FRetidos->SaldosVencimento(field->AsDate(), [&](const QDate &vcto) {
            // The client's other term invoices falling due that day: the bases and withholdings of their
            // receivables (an instalment's own, else its invoice's), the invoice being split left out.
            Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
                L("select ") + SomasPCC(L("coalesce(c.%1, n.%1)")) +
                    L(" from SERVICONOTA n inner join CONTARECEBER c on c.CODIGOESCRIT = n.CODIGOESCRIT "
                      "and c.SERIENS = n.SERIENS and c.NUMERONS = n.NUMERONS "
                      "where n.CODIGOESCRIT = ? and n.CODIGOCLIENTE = ? and n.VISTAPRAZO = 2 and c.DATAVCTOCR = ? "
                      "and n.CANCELADANS <> '1' and not (n.SERIENS = ? and n.NUMERONS = ?)"),
                {o.CodigoEscrit, o.CodigoCliente, vcto, o.SerieNS, o.NumeroNS}, con);
            // A sum without grouping returns one row even when no invoice matches, with null
            // columns; Dec turns those into zero, so no match means that nothing else is due that
            // day.
            TnRetidoOutrasNotas outras;
            if (!r->IsEmpty()) {
                const auto s = [&](const char *c) { return Dec(r->FieldByName(L(c))->Value(), c); };
                outras.Base = {s("BASECSLL"), s("BASEPIS"), s("BASECOFINS")};
                outras.Valor = {s("VALORCSLL"), s("VALORPIS"), s("VALORCOFINS")};
            }
            return outras;
        });
        EscreverRetidos(f("SaldoCsll"), f("SaldoPis"), f("SaldoCofins"), saldo);
        // Without a positive value there is nothing to withhold from yet, so just the balances are
        // shown; typing the value brings the control back here.
        if (f("VALORCR")->IsNull() || Dec(f("VALORCR")) <= Decimal())
            return;
    }
    // The row is read again at this point so that the calculation sees the balances written just
    // above.
    TnParcelaRetido p = ParcelaAtual();
    if (p.Valor <= Decimal())
        return;
    FRetidos->CalcularParcela(p);
    EscreverRetidos(f("BaseCsll"), f("BasePis"), f("BaseCofins"), p.Base);
    EscreverRetidos(f("ValorCsll"), f("ValorPis"), f("ValorCofins"), p.Retido);
}

// Last step before a row is posted: fills an empty value, checks the due date, notes what
// ParcelaGravada will need and, with withholding, fixes the final amounts.
void TKalvoDivisaoContaReceber::AntesGravarParcela()
{
    TnClientDataSet *ds = FEditor->nClientDataSet();
    TnField *valor = FEditor->Campo(L("VALORCR"));
    // An empty value becomes zero, with the flag on so that ValidarValor does not refuse it.
    if (valor->IsNull()) {
        const bool antes = FProgramatico;
        FProgramatico = true;
        const auto fim = qScopeGuard([&] { FProgramatico = antes; });
        valor->SetAsDecimal(Decimal());
    }
    const TnField *vcto = FEditor->Campo(L("DATAVCTOCR"));
    // Applies in both modes. The row is cancelled before the error is raised, so the user starts a
    // new one instead of correcting this one; the same date as the receivable's is accepted.
    if (!vcto->IsNull() && vcto->AsDate() < FVencimento) {
        ds->Cancel();
        throw EnException(L("Data de vencimento da parcela menor que o vencimento atual!"));
    }
    // Insert or edit has to be noted now, because after the post the dataset no longer tells which
    // of the two it was.
    FEraInsercao = ds->State() == dsInsert;
    // On an edit this is the amount already taken from the balance; on an insert nothing was taken
    // yet, so it is zero.
    FValorAntesPost = ds->State() == dsEdit ? Dec(valor->OldValue(), "VALORCR") : Decimal();
    if (FComRetidos) {
        // The amounts are those of the row as it is posted.
        TnParcelaRetido p = ParcelaAtual();
        FRetidos->CalcularParcela(p);
        const bool antes = FProgramatico;
        FProgramatico = true;
        const auto fim = qScopeGuard([&] { FProgramatico = antes; });
        const auto f = [&](const char *c) { return FEditor->Campo(L(c)); };
        EscreverRetidos(f("BaseCsll"), f("BasePis"), f("BaseCofins"), p.Base);
        EscreverRetidos(f("ValorCsll"), f("ValorPis"), f("ValorCofins"), p.Retido);
    }
}

void TKalvoDivisaoContaReceber::ParcelaGravada()
{
    if (FEraInsercao)
        ++FQtdParcelas;
    // Splitting 1000, a new row of 300 leaves 1000 + 0 - 300 = 700. Changing that row to 250 gives
    // 700 + 300 - 250 = 750, so an edit is not counted twice.
    if (FComRetidos)
        FRetidos->Lancar(ParcelaAtual());
    else
        FRestante = FRestante + FValorAntesPost - Dec(FEditor->Campo(L("VALORCR")));
}

void TKalvoDivisaoContaReceber::AntesExcluirParcela()
{
    // When the class empties the editor itself, DepoisMover resets the balances, and giving back
    // each row as well would count it twice.
    if (FProgramatico)
        return;
    if (FComRetidos)
        FRetidos->Estornar(ParcelaAtual());
    else
        FRestante += Dec(FEditor->Campo(L("VALORCR")));
}

void TKalvoDivisaoContaReceber::ParcelaExcluida()
{
    // Recounted from the rows left. When it falls to zero the next row is again the first
    // instalment and, with withholding, takes the receivable's due date.
    FQtdParcelas = FEditor->nClientDataSet()->RecordCount();
    if (FComRetidos && !FProgramatico)
        FRetidos->DepoisExcluir(Parcelas());
}

// ---------------------------------------------------------------- writing

void TKalvoDivisaoContaReceber::Gravar()
{
    if (!FEditor)
        throw EnException(L("A divisão da conta a receber não está aberta."));
    TnClientDataSet *ed = FEditor->nClientDataSet();
    // Posts a row still being typed so that it is counted. Its checks may throw here, before
    // anything is written and with the editor still open.
    if (ed->State() == dsEdit || ed->State() == dsInsert)
        ed->Post();
    QList<TnParcelaRetido> parcelas = Parcelas();
    if (FComRetidos) {
        // What gets written is the list returned here, which the calculator may have adjusted, and
        // not the editor's rows as they stand.
        parcelas = FRetidos->ParcelasGravacao(parcelas);
    } else {
        if (parcelas.isEmpty())
            throw EnException(L("Nenhuma parcela lançada!"));
        // The current receivable keeps what the instalments leave: they must leave something.
        if (FRestante.Sign() == 0)
            throw EnException(
                L("A soma das parcelas é igual ao valor da Conta Receber atual: a conta atual ficaria sem valor "
                  "(informe parcelas que somem menos que ela)."));
        // For a receivable of 1000, instalments of 600 and 500 leave -100 and are refused, while
        // 600 and 300 leave 100 for the current one.
        if (FRestante < Decimal())
            throw EnException(L("A soma das parcelas é maior que a Conta Receber atual!"));
    }
    // Runs after the withholding step, so in that mode it judges the amounts that will really be
    // stored and not those typed.
    for (const TnParcelaRetido &p : parcelas)
        if (p.Valor <= Decimal())
            throw EnException(L("Verifique os valores informados, está gerando valores negativos ou zerados!"));

    // From here on moving the receivable's cursor is the split's own doing: the editor keeps its rows.
    FGravando = true;
    FCR.SetGravando(true);
    // The guard switches both flags off on every way out, including an exception; left on,
    // DepoisMover would go on ignoring cursor moves.
    const auto fim = qScopeGuard([&] {
        FGravando = false;
        FCR.SetGravando(false);
    });
    TnClientDataSet *ds = FCR.nClientDataSet();
    // The receivable is found by its key and not by position, as the cursor may have moved since
    // the split was opened.
    if (!ds->Locate(L("CODIGOESCRIT;NUMERODCTOCR"), {FOrigem.CodigoEscrit, FOrigem.NumeroDctoCR}))
        throw EnException(L("A conta a receber %1 não está mais na lista.").arg(FOrigem.NumeroDctoCR));
    // What the new instalments take from the receivable.
    const auto valor = [&](const char *c) { return FCR.Campo(L(c))->Value(); };
    // These are read now, so changes made since Abrir are taken in, and before the first append,
    // after which the fields belong to the new row.
    FOrigem.CodigoCaixaPlano = valor("CODIGOCAIXAPLANO");
    FOrigem.StatusCr = nValor::IsNull(valor("STATUSCR")) ? 1 : nValor::AsInteger(valor("STATUSCR"), L("STATUSCR"));
    FOrigem.ObservCr = nValor::AsString(valor("OBSERVCR"));
    FOrigem.CodigoCaixaConta = valor("CODIGOCAIXACONTA");
    FOrigem.NossoNumero = valor("NOSSONUMERO");
    FOrigem.CodigoBarra = nValor::AsString(valor("CODIGOBARRA"));
    FOrigem.OrigemDado =
        nValor::IsNull(valor("ORIGEMDADO")) ? 2 : nValor::AsInteger(valor("ORIGEMDADO"), L("ORIGEMDADO"));
    FOrigem.DataEmissaoCR = nValor::AsDate(valor("DATAEMISSAOCR"), L("DATAEMISSAOCR"));

    // Dropped here so that afterwards the list holds just the notices of this write.
    FAvisos.clear();
    if (FComRetidos && FRetidos->DeduzRetidosUltimaParcela())
        Avisar(L("A última parcela possui impostos retidos, estes impostos serão deduzidos do valor da parcela devido "
                 "o valor liquido da nota."));

    try {
        TnTransacao t(FCR.Conexao());
        GravarNaTransacao(parcelas);
        t.Commit();
    } catch (...) {
        // The transaction object is already destroyed at this point. A half-filled row is
        // cancelled, then the pending changes are dropped and the list is read again. FGravando is
        // still on, so these moves do not empty the editor and the user can correct the rows.
        if (ds->State() != dsBrowse)
            ds->Cancel();
        ds->CancelUpdates();
        FCR.Refresh();
        ds->Locate(L("CODIGOESCRIT;NUMERODCTOCR"), {FOrigem.CodigoEscrit, FOrigem.NumeroDctoCR});
        // The refresh may have changed the receivable's position, so the row to come back to is
        // noted again.
        FRecNoParcelar = ds->RecNo();
        throw;
    }
    const bool comRetidos = FComRetidos;
    Fechar();
    AtualizarDM(L("TKalvoDCContaReceber"));
    // The plain split does not touch the invoice, so its view is refreshed only after a split with
    // withholding.
    if (comRetidos)
        AtualizarDM(L("TKalvoDMServicoNota"));
}

// Turns the receivable into instalment 1, appends the others and, with withholding, updates the
// invoice's totals. It neither commits nor cleans up; Gravar does both, so it must be called
// within that transaction.
void TKalvoDivisaoContaReceber::GravarNaTransacao(const QList<TnParcelaRetido> &parcelas)
{
    TnClientDataSet *ds = FCR.nClientDataSet();
    const auto impostos = [&](const TnParcelaRetido &p) {
        const auto f = [&](const char *c) { return FCR.Campo(L(c)); };
        f("BASECSLL")->SetAsDecimal(p.Base.Csll);
        f("BASEPIS")->SetAsDecimal(p.Base.Pis);
        f("BASECOFINS")->SetAsDecimal(p.Base.Cofins);
        f("ALIQCSLL")->SetAsDecimal(FOrigem.AliqCsll);
        f("ALIQPIS")->SetAsDecimal(FOrigem.AliqPis);
        f("ALIQCOFINS")->SetAsDecimal(FOrigem.AliqCofins);
        f("VALORCSLL")->SetAsDecimal(p.Retido.Csll);
        f("VALORPIS")->SetAsDecimal(p.Retido.Pis);
        f("VALORCOFINS")->SetAsDecimal(p.Retido.Cofins);
    };

    // The receivable becomes instalment 1.
    ds->Edit();
    TnField *doc = FCR.Campo(L("NUMERODCTOCR"));
    // The document is part of the key and may be locked for editing, so it is released before the
    // receivable is renamed.
    doc->SetReadOnly(false);
    doc->SetAsString(DocumentoParcela(FOrigem.NumeroDctoCR, 1));
    // Splitting document 500 worth 1000 into rows of 300 and 200: without withholding 500-1 keeps
    // the remaining 500, then come 500-2 with 300 and 500-3 with 200. With withholding the list
    // covers every instalment, so its first item becomes 500-1.
    FCR.Campo(L("VALORCR"))->SetAsDecimal(FComRetidos ? parcelas.first().Valor : FRestante);
    if (FComRetidos)
        impostos(parcelas.first());
    ds->Post();

    int n = 1;
    // With withholding item 0 has just been written, so the loop starts at 1; otherwise each item
    // is a new receivable. The suffix n starts from 1 in both cases, so the first appended row is
    // number 2.
    for (int i = FComRetidos ? 1 : 0; i < parcelas.size(); ++i) {
        const TnParcelaRetido &p = parcelas[i];
        ds->Append();
        ++n;
        const auto f = [&](const char *c) { return FCR.Campo(L(c)); };
        // Null and a plain 0 both clear the column, so a code that stands for nothing is stored as
        // null and not as a reference to record 0.
        const auto talvez = [&](const char *c, const QVariant &v) {
            if (nValor::IsNull(v) || (v.canConvert<qlonglong>() && nValor::AsString(v).trimmed() == L("0")))
                f(c)->Clear();
            else
                f(c)->SetValue(v);
        };
        f("CODIGOESCRIT")->SetAsInteger(FOrigem.CodigoEscrit);
        f("NUMERODCTOCR")->SetAsString(DocumentoParcela(FOrigem.NumeroDctoCR, n));
        f("CODIGOCLIENTE")->SetAsInteger(FOrigem.CodigoCliente);
        f("SERIENS")->SetAsString(FOrigem.SerieNS);
        f("NUMERONS")->SetAsInteger(FOrigem.NumeroNS);
        f("DATAEMISSAOCR")->SetAsDate(FOrigem.DataEmissaoCR);
        f("DATAVCTOCR")->SetAsDate(p.Vencimento);
        f("VALORCR")->SetAsDecimal(p.Valor);
        talvez("CODIGOCAIXAPLANO", FOrigem.CodigoCaixaPlano);
        f("STATUSCR")->SetAsInteger(FOrigem.StatusCr);
        // An empty text is stored as null, so the new instalment matches a receivable that has no
        // remark.
        if (FOrigem.ObservCr.isEmpty())
            f("OBSERVCR")->Clear();
        else
            f("OBSERVCR")->SetAsString(FOrigem.ObservCr);
        talvez("CODIGOCAIXACONTA", FOrigem.CodigoCaixaConta);
        talvez("NOSSONUMERO", FOrigem.NossoNumero);
        if (FOrigem.CodigoBarra.isEmpty())
            f("CODIGOBARRA")->Clear();
        else
            f("CODIGOBARRA")->SetAsString(FOrigem.CodigoBarra);
        if (FComRetidos)
            impostos(p);
        ds->Post();
    }

    // A plain split just divides the amount among more receivables, so the invoice's own totals
    // stay as they are.
    if (!FComRetidos)
        return;
    // The invoice's withheld sums are those of its receivables; its net value follows.
    TnDMConexao &con = FCR.Conexao();
    const QVariantList chave = {FOrigem.CodigoEscrit, FOrigem.SerieNS, FOrigem.NumeroNS};
    // The sums cover every receivable of the invoice, so they depend on the instalments above
    // having been posted first.
    Nutildb::TnSQLResult s =
        Nutildb::AbrirSQL(L("select ") + SomasPCC(L("%1")) +
                              L(" from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                          chave, &con);
    const auto soma = [&](const char *c) { return Nutil::RoundValor(Dec(s->FieldByName(L(c))->Value(), c), 2); };
    Nutildb::TnSQLResult nota =
        Nutildb::AbrirSQL(L("select VALORBRUTO, VALORIRRF, VALORINSS, VALORISSRETIDO from SERVICONOTA "
                            "where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                          chave, &con);
    const auto valorNota = [&](const char *c) { return Dec(nota->FieldByName(L(c))->Value(), c); };
    // Gross 1000 with IRRF 15, CSLL 10, PIS 6.50, COFINS 30, INSS 0 and ISS 20 gives a net 918.50.
    // CSLL, PIS and COFINS come from the new rounded sums, the other taxes from the invoice.
    const Decimal liquido = valorNota("VALORBRUTO") - valorNota("VALORIRRF") - soma("VALORCSLL") - soma("VALORPIS") -
                            soma("VALORCOFINS") - valorNota("VALORINSS") - valorNota("VALORISSRETIDO");
    // The seven new values come first and the three key values after them, in the order of the
    // question marks in the statement.
    const int linhas = Nutildb::ExecutarSQLDireto(
        L("update SERVICONOTA set BASECSLL = ?, BASEPIS = ?, BASECOFINS = ?, VALORCSLL = ?, VALORPIS = ?, "
          "VALORCOFINS = ?, VALORLIQUIDO = ? where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        QVariantList{soma("BASECSLL").ToVariant(), soma("BASEPIS").ToVariant(), soma("BASECOFINS").ToVariant(),
                     soma("VALORCSLL").ToVariant(), soma("VALORPIS").ToVariant(), soma("VALORCOFINS").ToVariant(),
                     liquido.ToVariant()} +
            chave,
        &con);
    // Exactly one invoice has to be updated. Throwing here keeps Gravar from committing, so the
    // instalments posted above are not kept without matching invoice totals.
    if (linhas != 1)
        throw EnException(L("A nota fiscal %1 %2 da conta a receber não foi encontrada: nada foi gravado.")
                              .arg(FOrigem.SerieNS.trimmed())
                              .arg(FOrigem.NumeroNS));
}
