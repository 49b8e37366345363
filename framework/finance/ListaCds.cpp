// The transaction editor's lookup list: registers read once, read again when their modules tell of a change.
#include "framework/finance/ListaCds.h"

#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/Classificacao.h"

#include <algorithm>

namespace
{

// The one holder behind GetInstance, ExisteObjeto and Destruir. It starts empty, so asking whether
// the list exists does not create it.
std::unique_ptr<TListaCds> &Instancia()
{
    static std::unique_ptr<TListaCds> instancia;
    return instancia;
}

// NULL reads as 0, the value the look-ups treat as no account, no centre or the base currency.
int Inteiro(const TnField *f)
{
    return f->IsNull() ? 0 : f->AsInteger();
}

// Cost-centre codes are 64-bit; reading them through Inteiro could cut them.
qint64 Inteiro64(const TnField *f)
{
    return f->IsNull() ? 0 : f->AsInt64();
}

// `classif` is `acima` or lies below it.
bool Abaixo(const QString &classif, const QString &acima)
{
    // The dot keeps whole levels together: "1.1.3" lies below "1.1", but "1.10" does not. An empty
    // `acima` covers nothing.
    return !acima.isEmpty() && (classif == acima || classif.startsWith(acima + u'.'));
}

} // namespace

// Creates the list on first use without reading a register; each one is loaded by the first
// look-up that needs it.
TListaCds &TListaCds::GetInstance()
{
    auto &i = Instancia();
    if (!i)
        i = std::make_unique<TListaCds>();
    return *i;
}

// Lets the free functions at the end use the list when there is one, without bringing it to life
// for a single look-up.
bool TListaCds::ExisteObjeto()
{
    return Instancia() != nullptr;
}

// Pointers and references obtained from the list end here, and so do the registered title
// listeners. A later GetInstance starts with an empty list.
void TListaCds::Destruir()
{
    Instancia().reset();
}

TListaCds::TListaCds() = default;
TListaCds::~TListaCds() = default;

// Drops the registers, so the next look-up of each reads the database again. The title listeners
// stay registered. Pointers handed out earlier are no longer valid.
void TListaCds::Clear()
{
    FContas.reset();
    FClassifRateioAut.reset();
    FCentros.reset();
    FContaCusto.reset();
    FRestricoes.reset();
    FCotacoes.reset();
    FMoedas.clear();
    FCfg.clear();
    FTitulos.reset();
}

// ---------------------------------------------------------------- chart of accounts

void TListaCds::CarregarCdsConta()
{
    // The left join keeps accounts that have no currency; they get code 0 and an empty name.
    auto q = Nutildb::AbrirSQL(
        L("select C.CODIGOCONTA, C.CLASSIFCONTA, C.DESCRCONTA, C.TIPOCONTA, C.MODALIDADECONTA, C.CODIGOMOEDA, "
          "M.NOMEMOEDA from FPRCONTA C left join FPRMOEDA M on M.CODIGOMOEDA = C.CODIGOMOEDA"));
    // Filled apart and moved in at the end, so a read that fails halfway leaves the former
    // register whole.
    QHash<int, TnContaCds> contas;
    for (q->First(); !q->Eof(); q->Next()) {
        TnContaCds c;
        c.CodigoConta = Inteiro(q->Fields(0));
        c.ClassifConta = q->Fields(1)->AsString().trimmed();
        c.DescrConta = q->Fields(2)->AsString();
        c.TipoConta = Inteiro(q->Fields(3));
        c.ModalidadeConta = Inteiro(q->Fields(4));
        c.CodigoMoeda = Inteiro(q->Fields(5));
        c.NomeMoeda = q->Fields(6)->AsString().trimmed();
        contas.insert(c.CodigoConta, c);
    }
    FContas = std::move(contas);
}

// A code missing from a register read earlier causes one new read, since the account may have been
// created meanwhile. The pointer leads into the register and lasts only until its next reload, so
// copy what must outlive that.
const TnContaCds *TListaCds::PegarConta(int codigoConta)
{
    if (codigoConta <= 0)
        return nullptr;
    // Noted before loading: a register read in this very call is fresh, and a miss in it is not
    // worth a second read.
    const bool lida = FContas.has_value();
    if (!lida)
        CarregarCdsConta();
    auto it = FContas->constFind(codigoConta);
    if (it == FContas->constEnd() && lida) {
        CarregarCdsConta();
        it = FContas->constFind(codigoConta);
    }
    return it == FContas->constEnd() ? nullptr : &*it;
}

// Keeps the classifications rather than the codes, because an authorisation also covers the
// accounts below. The price is that a change in the accounts requires reading this list again, as
// Atualizar does.
void TListaCds::CarregarCdsContaRateioAut()
{
    auto q = Nutildb::AbrirSQL(L("select A.CLASSIFCONTA from FPRCONTARATEIOAUTOR R join FPRCONTA A on A.CODIGOCONTA = "
                                 "R.CODIGOCONTA"));
    QList<QString> classifs;
    for (q->First(); !q->Eof(); q->Next())
        classifs << q->Fields(0)->AsString().trimmed();
    FClassifRateioAut = std::move(classifs);
}

// An authorisation is inherited: one given to "3.1" also covers "3.1.2". An account that is
// unknown or has no classification has none.
bool TListaCds::TemRateioAutorizado(int codigoConta)
{
    const TnContaCds *c = PegarConta(codigoConta);
    if (!c || c->ClassifConta.isEmpty())
        return false;
    // Loading this list does not touch FContas, so the pointer `c` remains valid.
    if (!FClassifRateioAut)
        CarregarCdsContaRateioAut();
    return std::any_of(FClassifRateioAut->cbegin(), FClassifRateioAut->cend(),
                       [&](const QString &a) { return Abaixo(c->ClassifConta, a); });
}

// ---------------------------------------------------------------- currencies and quotes

void TListaCds::CarregarCdsCotacao()
{
    // The key is currency plus day. Rows without a date are left out, and if a pair repeats, the
    // row read last stays.
    QHash<QPair<int, QDate>, Decimal> cotacoes;
    auto q = Nutildb::AbrirSQL(L("select CODIGOMOEDA, DATACOTACAO, VALORCOTACAO from FPRCOTACAO"));
    for (q->First(); !q->Eof(); q->Next())
        if (!q->Fields(1)->IsNull())
            cotacoes.insert({Inteiro(q->Fields(0)), q->Fields(1)->AsDate()}, q->Fields(2)->AsDecimal());
    FCotacoes = std::move(cotacoes);
    // Names are loaded together with the quotes, which is why PegarNomeMoeda can use FCotacoes to
    // tell whether they have been read.
    FMoedas.clear();
    auto m = Nutildb::AbrirSQL(L("select CODIGOMOEDA, NOMEMOEDA from FPRMOEDA"));
    for (m->First(); !m->Eof(); m->Next())
        FMoedas.insert(Inteiro(m->Fields(0)), m->Fields(1)->AsString().trimmed());
}

// Looks for the exact day and does not fall back on an earlier quote. Currency 0 is always worth 1
// and needs neither a date nor a read.
std::optional<Decimal> TListaCds::PegarCotacao(int moeda, const QDate &data)
{
    if (moeda == 0)
        return Decimal(1);
    if (!data.isValid())
        return std::nullopt;
    const bool lida = FCotacoes.has_value();
    if (!lida)
        CarregarCdsCotacao();
    auto it = FCotacoes->constFind({moeda, data});
    // The day's quote may have been entered after the register was read, so a miss is checked once
    // against the database.
    if (it == FCotacoes->constEnd() && lida) {
        CarregarCdsCotacao();
        it = FCotacoes->constFind({moeda, data});
    }
    // A quote of zero or below counts as no quote, so callers do not get a factor that would wipe
    // out or invert a value.
    if (it == FCotacoes->constEnd() || *it <= Decimal())
        return std::nullopt;
    return *it;
}

// Always answers with something that can be shown: a currency that is not registered, say 7, comes
// back as "7".
QString TListaCds::PegarNomeMoeda(int moeda)
{
    const bool lida = FCotacoes.has_value();
    // A single condition covers both the first load and a miss, so a call reads at most once.
    if (!lida || (!FMoedas.contains(moeda)))
        CarregarCdsCotacao();
    const auto it = FMoedas.constFind(moeda);
    return it == FMoedas.constEnd() ? QString::number(moeda) : *it;
}

// ---------------------------------------------------------------- cost centres

void TListaCds::CarregarCdsCentroCusto()
{
    auto q = Nutildb::AbrirSQL(
        L("select CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO from FPRCENTROCUSTO"));
    // Built apart and swapped in whole, like the accounts; the swap ends the life of pointers
    // given by PegarCentroCusto.
    QHash<qint64, TnCentroCustoCds> centros;
    for (q->First(); !q->Eof(); q->Next()) {
        TnCentroCustoCds c;
        c.CodigoCentroCusto = Inteiro64(q->Fields(0));
        c.TipoCentroCusto = Inteiro(q->Fields(1));
        c.ClassifCentroCusto = q->Fields(2)->AsString().trimmed();
        c.DescrCentroCusto = q->Fields(3)->AsString();
        centros.insert(c.CodigoCentroCusto, c);
    }
    FCentros = std::move(centros);
}

// Follows the scheme of PegarConta: one new read for a code missing from an older register, and a
// pointer that lasts until the next reload.
const TnCentroCustoCds *TListaCds::PegarCentroCusto(qint64 codigo)
{
    if (codigo <= 0)
        return nullptr;
    const bool lida = FCentros.has_value();
    if (!lida)
        CarregarCdsCentroCusto();
    auto it = FCentros->constFind(codigo);
    if (it == FCentros->constEnd() && lida) {
        CarregarCdsCentroCusto();
        it = FCentros->constFind(codigo);
    }
    return it == FCentros->constEnd() ? nullptr : &*it;
}

void TListaCds::CarregarCdsContaCusto()
{
    auto q = Nutildb::AbrirSQL(L("select CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC from FPRCONTACUSTO order by "
                                 "CODIGOCONTA, CODIGOCENTROCUSTO"));
    QHash<int, QList<TnContaCustoCds>> rateios;
    // The first row of an account creates its list, and the select's order leaves the shares
    // sorted by cost centre.
    for (q->First(); !q->Eof(); q->Next())
        rateios[Inteiro(q->Fields(0))].append({Inteiro64(q->Fields(1)), q->Fields(2)->AsDecimal()});
    FContaCusto = std::move(rateios);
}

// A miss does not cause a new read here, as having no shares is a valid answer; changes arrive
// through Atualizar. The reference lasts until the register is reloaded.
const QList<TnContaCustoCds> &TListaCds::PegarContaCusto(int codigoConta)
{
    // Static because the function returns a reference; a local list would be gone by the time the
    // caller reads it.
    static const QList<TnContaCustoCds> nenhum;
    if (!FContaCusto)
        CarregarCdsContaCusto();
    const auto it = FContaCusto->constFind(codigoConta);
    return it == FContaCusto->constEnd() ? nenhum : *it;
}

void TListaCds::CarregarCdsContaRateioRest()
{
    // An account keeps its restrictions even when they name cost centres that are gone (they then allow none
    // of their own, as before).
    auto q = Nutildb::AbrirSQL(
        L("select R.CODIGOCONTA, R.CODIGOCENTROCUSTO, CE.TIPOCENTROCUSTO, CE.CLASSIFCENTROCUSTO, CE.CODIGOCENTROCUSTO "
          "from FPRCONTARATEIORESTR R left join FPRCENTROCUSTO CE on CE.CODIGOCENTROCUSTO = R.CODIGOCENTROCUSTO "
          "order by R.CODIGOCONTA, R.CODIGOCENTROCUSTO"));
    QHash<int, QList<TnCentroCustoCds>> restricoes;
    for (q->First(); !q->Eof(); q->Next()) {
        // Indexing creates the account's entry before the test below, so the account counts as
        // restricted even when its list stays empty.
        QList<TnCentroCustoCds> &lista = restricoes[Inteiro(q->Fields(0))];
        // Column 4 comes from the joined table and is NULL when the centre no longer exists,
        // whereas column 1 still holds the restriction's code.
        if (q->Fields(4)->IsNull())
            continue;
        TnCentroCustoCds c;
        c.CodigoCentroCusto = Inteiro64(q->Fields(1));
        c.TipoCentroCusto = Inteiro(q->Fields(2));
        c.ClassifCentroCusto = q->Fields(3)->AsString().trimmed();
        lista.append(c);
    }
    FRestricoes = std::move(restricoes);
}

// The list is empty when neither the account nor an ancestor has restrictions, and also when the
// restrictions found name only centres that are gone.
QList<qint64> TListaCds::CentrosCustoPermitidos(int codigoConta)
{
    QList<qint64> lista;
    const TnContaCds *c = PegarConta(codigoConta);
    if (!c || c->ClassifConta.isEmpty())
        return lista;
    const QString classifConta = c->ClassifConta;
    if (!FRestricoes)
        CarregarCdsContaRateioRest();
    // The account with restrictions: the line's own, else its nearest ancestor that has some.
    int conta = FRestricoes->contains(codigoConta) ? codigoConta : 0;
    if (conta == 0) {
        // Turns the restrictions around so that the climb below can search by classification.
        // FContas is already loaded by PegarConta, and restrictions of accounts not found in it
        // are passed over.
        QHash<QString, int> restritas; // classification -> account, of the accounts with restrictions
        for (auto it = FRestricoes->constBegin(); it != FRestricoes->constEnd(); ++it)
            if (const auto a = FContas->constFind(it.key());
                a != FContas->constEnd() && !restritas.contains(a->ClassifConta))
                restritas.insert(a->ClassifConta, it.key());
        // Climbs one level at a time and stops at the first hit, so the nearest ancestor decides
        // alone and those above it add nothing. A classification without restrictions gives 0,
        // which keeps the loop going.
        for (QString classif = Nmobsfuncoes_u::TiraNivel(classifConta); conta == 0 && !classif.isEmpty();
             classif = Nmobsfuncoes_u::TiraNivel(classif))
            conta = restritas.value(classif);
    }
    if (conta == 0)
        return lista;
    if (!FCentros)
        CarregarCdsCentroCusto();
    // A hash has no fixed order; sorting the codes makes the order of the result repeatable.
    QList<qint64> codigos = FCentros->keys();
    std::sort(codigos.begin(), codigos.end());
    // Take a restriction to centre 10, type 1, classification "2", with centres 11 at "2.1", 12 at
    // "2.2" and 30 at "20.1". The result is 10, 11, 12; centre 30 stays out because the prefix
    // compared is "2.".
    for (const TnCentroCustoCds &r : FRestricoes->value(conta)) {
        if (!lista.contains(r.CodigoCentroCusto))
            lista << r.CodigoCentroCusto;
        // Only type 1 is expanded, and only with a classification: an empty one would leave "." as
        // the prefix to search for.
        if (r.TipoCentroCusto != 1 || r.ClassifCentroCusto.isEmpty())
            continue;
        // A synthetic centre allows every centre below it.
        for (qint64 codigo : codigos)
            if (FCentros->value(codigo).ClassifCentroCusto.startsWith(r.ClassifCentroCusto + u'.') &&
                !lista.contains(codigo))
                lista << codigo;
    }
    return lista;
}

// ---------------------------------------------------------------- financial configuration

void TListaCds::CarregarCdsCfgFinanceiro(int codigoEscrit)
{
    auto q = Nutildb::AbrirSQL(L("select * from FPRCFGFINANCEIRO where CODIGOESCRIT = ?"), {codigoEscrit});
    q->First();
    if (q->Eof()) {
        // The absence is stored too, so the office is among the keys that Atualizar goes through.
        FCfg.insert(codigoEscrit, std::nullopt);
        return;
    }
    QHash<QString, QVariant> linha;
    // Columns are stored by upper-case name, whatever case the database reports, and CfgFinanceiro
    // raises the requested name to match.
    for (int i = 0; i < q->FieldCount(); ++i)
        linha.insert(q->Fields(i)->FieldName().toUpper(), q->Fields(i)->Value());
    FCfg.insert(codigoEscrit, std::move(linha));
}

// The pointer leads into FCfg, and loading any office may move or replace its entries. Use it
// before asking for another office.
const QHash<QString, QVariant> *TListaCds::PegarCfgFinanceiro(int codigoEscrit)
{
    auto it = FCfg.constFind(codigoEscrit);
    // An office without configuration is asked again: it may have been given one meanwhile.
    if (it == FCfg.constEnd() || !it->has_value()) {
        CarregarCdsCfgFinanceiro(codigoEscrit);
        it = FCfg.constFind(codigoEscrit);
    }
    return it->has_value() ? &**it : nullptr;
}

// An office without configuration and a column that does not exist give the same invalid QVariant.
QVariant TListaCds::CfgFinanceiro(int codigoEscrit, const QString &coluna)
{
    const QHash<QString, QVariant> *cfg = PegarCfgFinanceiro(codigoEscrit);
    return cfg ? cfg->value(coluna.toUpper()) : QVariant();
}

// ---------------------------------------------------------------- titles

void TListaCds::LerTitulos()
{
    // FTitulos must hold a value before this is called; both callers see to that.
    Titulos &t = *FTitulos;
    t.Linhas.clear();
    auto q = Nutildb::AbrirSQL(t.Select, t.Params);
    for (q->First(); !q->Eof(); q->Next()) {
        QVariantList linha;
        linha.reserve(q->FieldCount());
        // Values are kept by position, so readers of the rows depend on the column order of the
        // select they passed in.
        for (int i = 0; i < q->FieldCount(); ++i)
            linha << q->Fields(i)->Value();
        t.Linhas << linha;
    }
}

// Each owner has one callback: registering again replaces the former. The owner must call
// DeixarTitulos before it goes away, or a later change would call into it.
void TListaCds::OuvirTitulos(const void *dono, std::function<void()> aviso)
{
    DeixarTitulos(dono);
    FOuvintesTitulos.append({dono, std::move(aviso)});
}

// The owner is only an address to compare and is never dereferenced. An owner that is not
// registered does no harm.
void TListaCds::DeixarTitulos(const void *dono)
{
    FOuvintesTitulos.removeIf([dono](const auto &o) { return o.first == dono; });
}

// Holds one set of titles at a time. Asking with another office, purpose, select or parameters
// discards the former rows, including those behind a reference returned earlier.
const QList<QVariantList> &TListaCds::CarregarCdsTitulos(int codigoEscrit, int finalidade, const QString &select,
                                                         const QVariantList &params, bool recarregar)
{
    // All four parts must match, as the same select with other parameters yields other titles.
    const bool mesma = FTitulos && FTitulos->CodigoEscrit == codigoEscrit && FTitulos->Finalidade == finalidade &&
                       FTitulos->Select == select && FTitulos->Params == params;
    if (!mesma)
        FTitulos = Titulos{codigoEscrit, finalidade, select, params, {}};
    if (!mesma || recarregar)
        LerTitulos();
    return FTitulos->Linhas;
}

// ---------------------------------------------------------------- notifications

void TListaCds::Atualizar(const TnSujeitoObservado &sujeito)
{
    switch (sujeito.Tipo()) {
    case TnTipoSujeito::Conta:
        // The restrictions need no reload here: they are kept by account code, and
        // CentrosCustoPermitidos takes the classifications from FContas at each call.
        if (FContas)
            CarregarCdsConta();
        // The splits and restrictions are found through the accounts' classifications.
        if (FClassifRateioAut)
            CarregarCdsContaRateioAut();
        break;
    case TnTipoSujeito::CentroCusto:
        if (FCentros)
            CarregarCdsCentroCusto();
        // The restrictions carry a copy of each centre's type and classification, which would go
        // stale if only the centres were reloaded.
        if (FRestricoes)
            CarregarCdsContaRateioRest();
        break;
    case TnTipoSujeito::ContaCusto:
        if (FContaCusto)
            CarregarCdsContaCusto();
        break;
    case TnTipoSujeito::ContaRateioAut:
        if (FClassifRateioAut)
            CarregarCdsContaRateioAut();
        break;
    case TnTipoSujeito::ContaRateioRest:
        if (FRestricoes)
            CarregarCdsContaRateioRest();
        break;
    case TnTipoSujeito::CfgFinanceiro: {
        // The keys are copied first because the reload inserts into FCfg, which must not happen
        // while iterating over it. Office 0 in the notice stands for every office.
        const QList<int> escritorios = FCfg.keys();
        for (int e : escritorios)
            if (sujeito.CodigoEscrit == 0 || e == sujeito.CodigoEscrit)
                CarregarCdsCfgFinanceiro(e);
        break;
    }
    case TnTipoSujeito::ContaRecPag: {
        // The cast relies on the type tested by this case: a subject that reports ContaRecPag has
        // to be a TnSujeitoContaRecPag.
        const int finalidade = static_cast<const TnSujeitoContaRecPag &>(sujeito).FinalidadeAcerto;
        // Zero matches any office or purpose. A notice for office 2 and purpose 1 leaves a list of
        // office 2 and purpose 2 as it is.
        if (FTitulos && (sujeito.CodigoEscrit == 0 || sujeito.CodigoEscrit == FTitulos->CodigoEscrit) &&
            (finalidade == 0 || finalidade == FTitulos->Finalidade)) {
            // The rows are reread before the listeners are called, so a callback that asks for the
            // titles gets the new ones.
            LerTitulos();
            // A copy, since a callback may register or remove listeners and so change the list
            // during the loop.
            const auto ouvintes = FOuvintesTitulos;
            for (const auto &o : ouvintes)
                o.second();
        }
        break;
    }
    }
}

// ---------------------------------------------------------------- one look-up, with or without an editor

std::optional<TnContaCds> nFprPegarConta(int codigoConta)
{
    if (TListaCds::ExisteObjeto()) {
        const TnContaCds *c = TListaCds::GetInstance().PegarConta(codigoConta);
        return c ? std::optional<TnContaCds>(*c) : std::nullopt;
    }
    auto q = Nutildb::AbrirSQL(
        L("select C.CODIGOCONTA, C.CLASSIFCONTA, C.DESCRCONTA, C.TIPOCONTA, C.MODALIDADECONTA, C.CODIGOMOEDA, "
          "M.NOMEMOEDA from FPRCONTA C left join FPRMOEDA M on M.CODIGOMOEDA = C.CODIGOMOEDA where C.CODIGOCONTA = ?"),
        {codigoConta});
    q->First();
    if (q->Eof())
        return std::nullopt;
    // The values fill the struct by position, so the select, this list and the fields of
    // TnContaCds must keep the same order.
    return TnContaCds{Inteiro(q->Fields(0)),
                      q->Fields(1)->AsString().trimmed(),
                      q->Fields(2)->AsString(),
                      Inteiro(q->Fields(3)),
                      Inteiro(q->Fields(4)),
                      Inteiro(q->Fields(5)),
                      q->Fields(6)->AsString().trimmed()};
}

// Works like nFprPegarConta: the shared register if the list exists, else a query for one row,
// with a copy as the answer either way.
std::optional<TnCentroCustoCds> nFprPegarCentroCusto(qint64 codigo)
{
    if (TListaCds::ExisteObjeto()) {
        const TnCentroCustoCds *c = TListaCds::GetInstance().PegarCentroCusto(codigo);
        return c ? std::optional<TnCentroCustoCds>(*c) : std::nullopt;
    }
    auto q = Nutildb::AbrirSQL(L("select CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO "
                                 "from FPRCENTROCUSTO where CODIGOCENTROCUSTO = ?"),
                               {codigo});
    q->First();
    if (q->Eof())
        return std::nullopt;
    return TnCentroCustoCds{Inteiro64(q->Fields(0)), Inteiro(q->Fields(1)), q->Fields(2)->AsString().trimmed(),
                            q->Fields(3)->AsString()};
}

// With a list, the office's whole row is read once and reused; without one, each call selects just
// the requested column.
QVariant nFprCfgFinanceiro(int codigoEscrit, const QString &coluna)
{
    if (TListaCds::ExisteObjeto())
        return TListaCds::GetInstance().CfgFinanceiro(codigoEscrit, coluna);
    // The column's name goes into the select: only a plain column name is taken.
    for (const QChar ch : coluna)
        if (!ch.isLetterOrNumber() && ch != u'_')
            return QVariant();
    auto q =
        Nutildb::AbrirSQL(L("select ") + coluna + L(" from FPRCFGFINANCEIRO where CODIGOESCRIT = ?"), {codigoEscrit});
    q->First();
    // An office without a row gives an invalid QVariant, the same answer as through the list.
    return q->Eof() ? QVariant() : q->Fields(0)->Value();
}
