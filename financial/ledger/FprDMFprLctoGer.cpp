// Management entries per cost centre and the link tables of the accounting previews.
#include "financial/ledger/FprDMFprLctoGer.h"

#include "framework/contracts/LancamentoContabil.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Provider.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/PowerParam.h"

namespace
{
// Edits and lists how one accounting entry is split over cost centres, and describes the tables
// that tie entries to documents. The editor normally works under a master entry, which filters the
// query, fills the keys of new rows and sets the amount that neither side may pass; without one,
// the entry is read from the row's own keys. Totals come from the database or, in memory mode,
// from the rows held, and are then taken before a row is begun so that validation counts it once.
// Editor and browse hand the entry and its origin to each other through PrepararCadCons.
const char *const kChave = "CODIGOESCRIT;FPRCHAVELCTOCTB;CODIGOCENTROCUSTO;SEQ";

// Common to the editor and the browse, so both show the same columns; the browse changes the grid
// type, the index and the change log.
TnRecursoDM RecursoLctoGer()
{
    TnRecursoDM r;
    r.Tabela = L("FPRLCTOGER");
    r.Caption = L("Prévia Lançamento Gerencial");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOESCRIT, FPRCHAVELCTOCTB, CODIGOCENTROCUSTO, SEQ");
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L("FPRCHAVELCTOCTB")).Label(L("Lançamento")).Requerido().Oculto();
    r.Campo(L("CODIGOCENTROCUSTO"))
        .Label(L("Centro de Custo"))
        .Requerido()
        .Lookup(L("nFprDCFprCentroCusto"), L("CODIGOCENTROCUSTO"), L("DESCRCENTROCUSTO"));
    r.Campo(L("SEQ")).Label(L("Sequência")).Requerido().Oculto().AutoIncrementar();
    // The sign is the stored value: every total and check in these modules tests for 1 as debit
    // and -1 as credit.
    r.Campo(L("NATURLCTOCTB")).Label(L("Natureza")).Requerido().Combo({L("Débito=1"), L("Crédito=-1")});
    r.Campo(L("CODIGOSERVICOESCRIT"))
        .Label(L("Serviço"))
        .Lookup(L("KalvoDCServicoEscrit"), L("CODIGOSERVICOESCRIT"), L("DESCRSERVICOESCRIT"));
    r.Campo(L("VALORLCTOGER")).Label(L("Valor")).Requerido().Formato(L("#,##0.00"));
    r.Menu({5, 7, 50, 51, 52, 53, 54}, L("02 Movimentos\\"), L("Prévia Lançamento Gerencial"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}

// A link table: its three key columns and nothing else.
TnRecursoDM RecursoVinculo(const char *tabela, const char *documento, const char *rotulo, const TnPerModulos &hosts)
{
    TnRecursoDM r;
    r.Tabela = L(tabela);
    r.Caption = L("Prévia Lançamento Contábil/Gerencial");
    r.TipoForm = ntfCadGrid;
    // Office, document and entry together tie an entry to its document; the accounting preview
    // joins through such a table to find the entries of one document.
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Requerido().Dicionario(L("CODIGOESCRIT"));
    r.Campo(L(documento)).Label(L(rotulo)).Requerido();
    r.Campo(L("FPRCHAVELCTOCTB")).Label(L("Lançamento")).Requerido();
    r.Menu(hosts, L("02 Movimentos\\"), L("Prévia Lançamento Contábil/Gerencial"));
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    return r;
}

// The rows of one entry; without an entry, none: no office has the code -195.
void FiltrarLancamento(QString &sql, QVariantList &params, int escrit, qint64 chave)
{
    QString condicao = L("where T_T.CODIGOESCRIT = -195 ");
    if (escrit != 0 && chave != 0) {
        // The values are appended, so any parameter already in the list must belong to a
        // placeholder that stands earlier in the text.
        condicao = L("where T_T.CODIGOESCRIT = ? and T_T.FPRCHAVELCTOCTB = ? ");
        params << escrit << chave;
    }
    // The condition goes in front of the ordering, or at the end with a space when there is none:
    // "from X T_T ORDER BY SEQ" becomes "from X T_T where ... ORDER BY SEQ". It brings its own
    // "where", so the query received must not have one, and must name its table T_T.
    const qsizetype ordem = sql.indexOf(L("ORDER BY"), 0, Qt::CaseInsensitive);
    sql.insert(ordem < 0 ? sql.size() : ordem, ordem < 0 ? L(" ") + condicao.trimmed() : condicao);
}

// Whether the office splits entries per cost centre on that date.
bool UsaCentroCusto(const QVariant &escrit, const QDate &data, TnDMConexao *con)
{
    const QVariant uso = nDMSQLDataSet::PegarValorCampo(
        L("FPRCFGFINANCEIRO"), L("UTILCENTROCUSTO, INICIOUTILCENTROCUSTO"), L("CODIGOESCRIT = ?"), {escrit}, con);
    // Two columns are asked for and come back as a list; any result without exactly two values
    // counts as not using cost centres.
    const QVariantList u = uso.toList();
    // A null start date sets no lower limit, and the start date itself is included: with a start
    // on 1 March, an entry of 28 February is not split and one of 1 March is.
    return u.size() == 2 && u[0].toString().trimmed() == L("1") && (u[1].isNull() || data >= u[1].toDate());
}
} // namespace

TnRecursoDM TnFprDMFprLctoGer::Recurso()
{
    TnRecursoDM r = RecursoLctoGer();
    r.CadCons = L("nFprDCFprLctoGer");
    return r;
}

// Fixes the entry the module works under and marks it as existing, so callers need not set that
// flag. It does not read the rows again; on a first opening it must come before the open, because
// the query is filtered by these keys.
void TnFprDMFprLctoGer::SetMestre(int escrit, qint64 chave, const TnMestre &mestre)
{
    FTemMestre = true;
    FMestreEscrit = escrit;
    FMestreChave = chave;
    FMestre = mestre;
    FMestre.existe = true;
}

// Variant that takes the amount as text. The origin is not among its arguments; DefinirOrigem can
// set it afterwards.
void TnFprDMFprLctoGer::DefinirMestre(int escrit, qint64 chave, qint64 contaDebito, qint64 contaCredito,
                                      const QString &valor, const QDate &data)
{
    TnMestre m;
    m.ContaDebito = contaDebito;
    m.ContaCredito = contaCredito;
    m.Valor = Decimal::Parse(valor);
    m.Data = data;
    SetMestre(escrit, chave, m);
}

// Detaches the provider so that posted rows stay in the data set, and attaches it again so that
// they can be applied.
void TnFprDMFprLctoGer::SetEmMemoria(bool emMemoria)
{
    // Without this test a second call with true would store the provider already set to null, and
    // the real one would be lost.
    if (emMemoria == FEmMemoria)
        return;
    FEmMemoria = emMemoria;
    TnClientDataSet *ds = nClientDataSet();
    if (emMemoria) {
        FProviderGuardado = ds->Provider();
        ds->SetProvider(nullptr);
    } else {
        ds->SetProvider(FProviderGuardado);
        FProviderGuardado = nullptr;
    }
}

void TnFprDMFprLctoGer::PrepararSQL(QString &sql, QVariantList &params)
{
    TnDMClientDataSet::PrepararSQL(sql, params);
    // Without a master both keys go in as zero, which the filter turns into an empty result and
    // not into the whole table.
    FiltrarLancamento(sql, params, FTemMestre ? FMestreEscrit : 0, FTemMestre ? FMestreChave : 0);
}

// Reloads the splits and then, when a master module was given, its entries, so that later checks
// use the entry's present amount and not the one copied at opening.
void TnFprDMFprLctoGer::Refresh()
{
    TnDMClientDataSet::Refresh();
    auto *mestre = dynamic_cast<IKalvoLancamentoContabil *>(FMestreModulo.data());
    if (!mestre || !FTemMestre)
        return;
    mestre->CarregarContabilizacao();
    // The master stays on this entry, whose value may have changed meanwhile.
    auto *dm = qobject_cast<TnDMPowerParamGrid *>(FMestreModulo.data());
    if (!dm)
        return;
    TnClientDataSet &e = dm->nClientDataSet();
    // Reloading empties the master grid and leaves it on its first entry, so this one has to be
    // found again. If it is gone, the figures copied earlier stay.
    if (!e.Locate(L("FPRCHAVELCTOCTB"), QVariant(FMestreChave)))
        return;
    const auto conta = [&](const char *campo) {
        const TnField *f = e.FieldByName(L(campo));
        return f->IsNull() ? qint64(0) : f->AsInt64();
    };
    // Only the figures are renewed; the origin stays as it was handed over.
    FMestre.ContaDebito = conta("CONTACTBDEB");
    FMestre.ContaCredito = conta("CONTACTBCRED");
    FMestre.Valor = e.FieldByName(L("VALORLCTOCTB"))->AsDecimal();
    FMestre.Data = e.FieldByName(L("DATALCTOCTB"))->AsDate();
}

// Hands the entry to the browse before it is shown, so that it lists the same splits. Without a
// master, or with a browse of another kind, nothing is passed.
void TnFprDMFprLctoGer::PrepararCadCons(TnDMClientDataSet &browse)
{
    auto *par = dynamic_cast<IKalvoLancamentoGerencial *>(&browse);
    if (!FTemMestre || !par)
        return;
    par->DefinirLancamento(FMestreEscrit, FMestreChave);
    par->DefinirOrigem(FMestre.Origem);
}

void TnFprDMFprLctoGer::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // Only a billing entry's splits name the office's service.
    Campo(L("CODIGOSERVICOESCRIT"))->SetVisible(FTemMestre && FMestre.Origem == kOrigemNotaServico);
    // The panels receive functions and not finished texts, so the totals are worked out each time
    // a text is asked for.
    form.AdicionarPainelStatus({.Nome = L("EditTotal"), .Texto = [this] { return TotalCredito(); }, .Largura = 190});
    form.AdicionarPainelStatus(
        {.Nome = L("EditTotalDebito"), .Texto = [this] { return TotalDebito(); }, .Largura = 190});
}

void TnFprDMFprLctoGer::nClientDataSetBeforeInsert()
{
    TnDMClientDataSet::nClientDataSetBeforeInsert();
    // With a known master the refusal comes before the user types anything. Without one the entry
    // is not known yet, and ValidarDado makes the same check later.
    if (FTemMestre && !UsaCentroCusto(FMestreEscrit, FMestre.Data, &Conexao()))
        throw EnException(L("Verifique as configurações de uso do centro de custo..."));
    // Taken before the new row exists, so the totals hold only the other rows and ValidarDado can
    // add the new value.
    if (FEmMemoria)
        SomarEmMemoria();
}

// A row typed under an entry belongs to it.
void TnFprDMFprLctoGer::nClientDataSetNewRecord()
{
    TnDMClientDataSet::nClientDataSetNewRecord();
    if (!FTemMestre)
        return;
    // The office goes in before the entry's key, because ConfigurarCampo reacts to the key and may
    // propose a side from the entry.
    Campo(L("CODIGOESCRIT"))->SetAsInteger(FMestreEscrit);
    Campo(L("FPRCHAVELCTOCTB"))->SetAsInt64(FMestreChave);
}

void TnFprDMFprLctoGer::nClientDataSetBeforeEdit()
{
    TnDMClientDataSet::nClientDataSetBeforeEdit();
    if (!FEmMemoria)
        return;
    // Here the totals still include the row about to be edited. Its side and rounded value are
    // kept next to them, so that ValidarDado can take the old value out.
    SomarEmMemoria();
    const TnField *valor = Campo(L("VALORLCTOGER"));
    FLadoAntes = Campo(L("NATURLCTOCTB"))->IsNull() ? 0 : Campo(L("NATURLCTOCTB"))->AsInteger();
    FValorAntes = valor->IsNull() ? Decimal() : Nutil::RoundValor(valor->AsDecimal(), 2);
}

// Adds up the held rows per side, reading them by index so that the current record does not move.
void TnFprDMFprLctoGer::SomarEmMemoria()
{
    FTotalDebito = FTotalCredito = Decimal();
    const TnClientDataSet *ds = nClientDataSet();
    const int cEscrit = ds->FieldIndex(L("CODIGOESCRIT")), cChave = ds->FieldIndex(L("FPRCHAVELCTOCTB"));
    const int cNatureza = ds->FieldIndex(L("NATURLCTOCTB")), cValor = ds->FieldIndex(L("VALORLCTOGER"));
    for (int i = 0; i < ds->RecordCount(); ++i) {
        // Under a master, rows with another office or entry are not counted.
        if (FTemMestre &&
            (ds->ValueAt(i, cEscrit).toInt() != FMestreEscrit || ds->ValueAt(i, cChave).toLongLong() != FMestreChave))
            continue;
        const QVariant v = ds->ValueAt(i, cValor);
        if (nValor::IsNull(v))
            continue;
        // Each value is rounded to cents before it is added, as ValidarDado does with the new one,
        // so both sides of the comparison have the same precision.
        const Decimal valor = Nutil::RoundValor(nValor::AsDecimal(v, L("VALORLCTOGER")), 2);
        const int natureza = ds->ValueAt(i, cNatureza).toInt();
        if (natureza == 1)
            FTotalDebito = FTotalDebito + valor;
        else if (natureza == -1)
            FTotalCredito = FTotalCredito + valor;
    }
}

// Gives the entry against which a row is checked: the master when set, otherwise the one named by
// the row's keys, read from the database on each call. With a key missing the result has `existe`
// false, and callers then skip the comparison of amounts.
TnFprDMFprLctoGer::TnMestre TnFprDMFprLctoGer::Mestre() const
{
    if (FTemMestre)
        return FMestre;
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *chave = Campo(L("FPRCHAVELCTOCTB"));
    if (escrit->IsNull() || chave->IsNull())
        return {};
    return LerMestre(escrit->Value(), chave->Value());
}

TnFprDMFprLctoGer::TnMestre TnFprDMFprLctoGer::LerMestre(const QVariant &escrit, const QVariant &chave) const
{
    TnMestre m;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(L("select CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB, DATALCTOCTB from "
                                                 "FPRLCTOCTB where CODIGOESCRIT = ? and FPRCHAVELCTOCTB = ?"),
                                               {escrit, chave}, &Conexao());
    // An unknown entry returns the empty master with `existe` false; it is not an error here.
    if (r->IsEmpty())
        return m;
    m.existe = true;
    // A null account becomes 0, the same mark for a missing side that the accounting preview uses.
    m.ContaDebito = r->Fields(0)->IsNull() ? 0 : r->Fields(0)->AsInt64();
    m.ContaCredito = r->Fields(1)->IsNull() ? 0 : r->Fields(1)->AsInt64();
    m.Valor = r->Fields(2)->AsDecimal();
    m.Data = r->Fields(3)->AsDate();
    return m;
}

// Called by the browse when it opens this editor. An entry that cannot be found leaves the present
// master, or its absence, as it was.
void TnFprDMFprLctoGer::DefinirLancamento(int escrit, qint64 chave)
{
    const TnMestre m = LerMestre(escrit, chave);
    if (m.existe)
        SetMestre(escrit, chave, m);
}

void TnFprDMFprLctoGer::DefinirOrigem(int origem)
{
    // Without a master there is nothing to attach the origin to, so the call has no effect; it has
    // to follow DefinirLancamento or SetMestre.
    if (FTemMestre)
        FMestre.Origem = origem;
}

// Sums the saved rows of one side for the entry named by the current row, leaving out the rows of
// `excetoCentro`. A row without its keys, or a side without rows, gives zero.
Decimal TnFprDMFprLctoGer::TotalLado(int natureza, qint64 excetoCentro) const
{
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    const TnField *chave = Campo(L("FPRCHAVELCTOCTB"));
    if (escrit->IsNull() || chave->IsNull())
        return Decimal();
    const QVariant soma = nDMSQLDataSet::PegarValorCampo(
        L("FPRLCTOGER"), nSQLValor(L("sum(VALORLCTOGER)")),
        L("CODIGOESCRIT = ? and FPRCHAVELCTOCTB = ? and NATURLCTOCTB = ? and CODIGOCENTROCUSTO <> ?"),
        {escrit->Value(), chave->Value(), natureza, excetoCentro}, &Conexao());
    return soma.isNull() ? Decimal() : Nutil::RoundValor(nValor::AsDecimal(soma, L("VALORLCTOGER")), 2);
}

// The side follows the entry's only account; choosing a side proposes what is left of it.
void TnFprDMFprLctoGer::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Proposals are made only while a row is being typed; browsing must not change a field.
    if (!sender || nClientDataSet()->State() == dsBrowse)
        return;
    const QString nome = sender->FieldName().toUpper();
    TnField *natureza = Campo(L("NATURLCTOCTB"));
    TnField *valor = Campo(L("VALORLCTOGER"));
    if (nome == L("FPRCHAVELCTOCTB") && natureza->IsNull()) {
        const TnMestre m = Mestre();
        // An entry with only a debit account gets 1 and one with only a credit account gets -1.
        // With both accounts, or neither, the side stays empty for the user to choose, and a side
        // already chosen is not replaced.
        if (m.ContaDebito > 0 && m.ContaCredito <= 0)
            natureza->SetAsInteger(1);
        else if (m.ContaCredito > 0 && m.ContaDebito <= 0)
            natureza->SetAsInteger(-1);
    } else if (nome == L("NATURLCTOCTB") && !natureza->IsNull() && (valor->IsNull() || valor->AsDecimal().IsZero())) {
        const TnMestre m = Mestre();
        const int lado = natureza->AsInteger();
        // In memory mode the totals taken when the row was begun are used, and any side other than
        // 1 or -1 counts as zero; otherwise the saved rows are summed.
        const Decimal jaDividido = FEmMemoria ? (lado == 1    ? FTotalDebito
                                                 : lado == -1 ? FTotalCredito
                                                              : Decimal())
                                              : TotalLado(lado);
        // An entry of 1000 with 650 already split on the debit side proposes 350. Nothing is
        // proposed when the side is full, and the branch is reached only while the value is empty
        // or zero, so a typed amount survives a change of side.
        const Decimal resto = m.Valor - jaDividido;
        if (m.existe && resto > Decimal())
            valor->SetAsDecimal(resto);
    }
}

// Checks the row against its entry before the post: use of cost centres, a positive value, and the
// total of its side. The total comes from memory or from the database, according to the mode.
void TnFprDMFprLctoGer::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnMestre m = Mestre();
    const TnClientDataSet *ds = nClientDataSet();
    // A master known when the row was begun was checked then.
    if (ds->State() == dsInsert && m.existe && !FTemMestre &&
        !UsaCentroCusto(Campo(L("CODIGOESCRIT"))->Value(), m.Data, &Conexao()))
        throw EnException(L("Verifique as configurações de uso do centro de custo..."));
    const TnField *valor = Campo(L("VALORLCTOGER"));
    if (valor->IsNull() || valor->AsDecimal() <= Decimal())
        throw EnField(L("VALORLCTOGER"), L("Valor do lançamento deve ser maior que zero."));
    const TnField *natureza = Campo(L("NATURLCTOCTB"));
    // Without a side or a known entry there is no amount to compare with, so the remaining check
    // is skipped.
    if (natureza->IsNull() || !m.existe)
        return;
    const int lado = natureza->AsInteger();
    const Decimal novo = Nutil::RoundValor(valor->AsDecimal(), 2);
    Decimal total;
    if (FEmMemoria) {
        total = lado == 1 ? FTotalDebito : lado == -1 ? FTotalCredito : Decimal();
        // An edited row leaves its old value out of the side it was on.
        if (ds->State() == dsEdit && FLadoAntes == lado)
            total = total - FValorAntes;
        // Take an entry of 1000 with debit rows of 600 and 300. Raising the 300 to 450 gives 900 -
        // 300 + 450 = 1050 and is refused; raising it to 400 gives exactly 1000 and passes. A row
        // moved over from credit has nothing subtracted, as its old value was never in the debit
        // total.
        total = Nutil::RoundValor(total + novo, 2);
    } else {
        total = Nutil::RoundValor(TotalLado(lado, Campo(L("CODIGOCENTROCUSTO"))->AsInt64()) + novo, 2);
    }
    // Each side may reach the full amount of the entry on its own. An entry whose amount is zero
    // or negative sets no limit.
    if (m.Valor > Decimal() && total > m.Valor)
        throw EnException(
            L("O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!"));
}

// The accounting module's copy of a removed split goes with it.
void TnFprDMFprLctoGer::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                          TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // Inserts and edits leave the other table alone, and so does product 2 even on a delete.
    if (kind != ukDelete || PegarProduto() == 2)
        return;
    // The keys come from the delta, which still describes the removed row. The centre has another
    // column name in this table.
    Nutildb::ExecutarSQLDireto(L("delete from LCTOGERFPR where CODIGOESCRIT = ? and FPRCHAVELCTOCTB = ? and "
                                 "FPRCODIGOCENTROCUSTO = ? and SEQ = ?"),
                               {PegarValorDelta(delta, L("CODIGOESCRIT")), PegarValorDelta(delta, L("FPRCHAVELCTOCTB")),
                                PegarValorDelta(delta, L("CODIGOCENTROCUSTO")), PegarValorDelta(delta, L("SEQ"))},
                               &Conexao());
}

Decimal TnFprDMFprLctoGer::TotalPainel(int natureza) const
{
    if (FEmMemoria) {
        // The totals are members, hence the cast in a const method. Counting again on each call
        // lets the panel follow the rows held in memory.
        const_cast<TnFprDMFprLctoGer *>(this)->SomarEmMemoria();
        return natureza == 1 ? FTotalDebito : FTotalCredito;
    }
    if (!FTemMestre)
        return TotalLado(natureza);
    // Uses the master's keys and not those of the current row, so the panel still has its total
    // when the grid is empty and no row carries the keys.
    const QVariant soma =
        nDMSQLDataSet::PegarValorCampo(L("FPRLCTOGER"), nSQLValor(L("sum(VALORLCTOGER)")),
                                       L("CODIGOESCRIT = ? and FPRCHAVELCTOCTB = ? and NATURLCTOCTB = ?"),
                                       {FMestreEscrit, FMestreChave, natureza}, &Conexao());
    return soma.isNull() ? Decimal() : Nutil::RoundValor(nValor::AsDecimal(soma, L("VALORLCTOGER")), 2);
}

QString TnFprDMFprLctoGer::TotalCredito() const
{
    return L("Total Crédito ") + nFormatarNumero(TotalPainel(-1));
}

QString TnFprDMFprLctoGer::TotalDebito() const
{
    return L("Total Débito ") + nFormatarNumero(TotalPainel(1));
}
// Makes the class available by name. AbrirGerencial creates it that way and throws when it gets no
// object.
KALVO_REGISTER_CLASS(TnFprDMFprLctoGer);

TnRecursoDM TnFprDCFprLctoGer::Recurso()
{
    TnRecursoDM r = RecursoLctoGer();
    r.TipoForm = ntfConGrid;
    r.CadCons = L("nFprDMFprLctoGer");
    r.OrdemCaption = L("Prévia Lançamento Gerencial");
    r.nLogChanges = false;
    // Orders the list by the full key, which keeps the splits of one entry together, by centre and
    // then by sequence.
    r.Indexs = {{L("Prévia Lançamento Gerencial"), L(kChave)}};
    return r;
}

// Only stores the keys and, unlike the editor's method, does not look the entry up. They have to
// be set before the open, since PrepararSQL reads them; a zero in either gives an empty list.
void TnFprDCFprLctoGer::DefinirLancamento(int escrit, qint64 chave)
{
    FEscrit = escrit;
    FChave = chave;
}

void TnFprDCFprLctoGer::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    Campo(L("CODIGOSERVICOESCRIT"))->SetVisible(FServicoVisivel);
}

void TnFprDCFprLctoGer::DefinirOrigem(int origem)
{
    FOrigem = origem;
    // Kept as a flag because the column is shown or hidden only in AntesConfigurar, so the origin
    // has to arrive before the form is configured.
    FServicoVisivel = origem == kOrigemNotaServico;
}

void TnFprDCFprLctoGer::PrepararCadCons(TnDMClientDataSet &entidade)
{
    auto *par = dynamic_cast<IKalvoLancamentoGerencial *>(&entidade);
    if (FEscrit == 0 || FChave == 0 || !par)
        return;
    // The entry goes first: the editor ignores an origin while it has no master.
    par->DefinirLancamento(FEscrit, FChave);
    // A negative value stands for no origin received; 0 is passed on, because it is a valid
    // origin.
    if (FOrigem >= 0)
        par->DefinirOrigem(FOrigem);
}

void TnFprDCFprLctoGer::PrepararSQL(QString &sql, QVariantList &params)
{
    TnDMClientDataSet::PrepararSQL(sql, params);
    FiltrarLancamento(sql, params, FEscrit, FChave);
}
KALVO_REGISTER_CLASS(TnFprDCFprLctoGer);

TnRecursoDM TnFprDMFprAcertoCtb::Recurso()
{
    // Differs from the other link tables only in table, document column, label and hosts, so those
    // are the arguments.
    return RecursoVinculo("FPRACERTOCTB", "CODIGOACERTO", "Transação", {51});
}
KALVO_REGISTER_CLASS(TnFprDMFprAcertoCtb);

TnRecursoDM TnFprDMFPRContaPagarCabCtb::Recurso()
{
    TnRecursoDM r = RecursoVinculo("FPRCONTAPAGARCABCTB", "CODIGOPAGARCAB", "Conta a Pagar", {7, 51});
    // Payables use the same description turned into a query grid, so their links are shown here
    // and not edited.
    r.TipoForm = ntfConGrid;
    r.nLogChanges = false;
    return r;
}
KALVO_REGISTER_CLASS(TnFprDMFPRContaPagarCabCtb);
