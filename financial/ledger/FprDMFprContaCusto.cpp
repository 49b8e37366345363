// Automatic apportionment of accounts over cost centres, and the accounts that may carry one. The shares of one
// account never pass 100 %: the total is read from the database when a share is checked, and again inside the
// write with the account's row locked, so two forms open at once cannot pass it together.
#include "financial/ledger/FprDMFprContaCusto.h"
#include "framework/core/Literal.h"
#include "framework/finance/ListaCds.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/Classificacao.h"
#include "framework/finance/FprMensagens.h"

namespace
{

// Proposes, checks and stores the percentage split of an account in three stages. While a row is
// being inserted, what is left to 100 is proposed; before the post the centre, the account and the
// total are checked; around the database write the total is counted once more under the lock. Each
// stage takes its figure from SomaGravada, which sees rows in the database and not values still
// being typed. A second, smaller module keeps the list of accounts open to a split, and both
// modules notify their own list subject after a post or a delete.
const Decimal kCem(100);

} // namespace

TnRecursoDM TnFprDMFprContaCusto::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTACUSTO");
    r.Caption = L("Rateio Automático");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOCONTA, CODIGOCENTROCUSTO");
    r.Menu({7, 51, 53, 54}, L("01 Cadastros\\40 Contas / Centro de Custos"), L("Rateio Automático"), 99);
    // Acts on the entry that Menu has just added, so it has to stay after that call.
    r.DefAdic.Menus.last().criarMenu = false;
    r.SemControleDireito();
    r.Campo(L("CODIGOCONTA"))
        .Label(L("Conta"))
        .Requerido()
        .Dicionario(L("CODIGOCONTA"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"))
        .Oculto();
    r.Campo(L("CODIGOCENTROCUSTO"))
        .Label(L("Centro Custo"))
        .Requerido()
        .Dicionario(L("FPRCODIGOCENTROCUSTO"))
        .Lookup(L("TnFprDCFPRCENTROCUSTO"), L("CODIGOCENTROCUSTO"), L("DESCRCENTROCUSTO"));
    r.Campo(L("PERCENTUALCC")).Label(L("% Percentual")).Requerido().Dicionario(L("DICVALOR"));
    return r;
}

// Sums the stored shares of one account. A null `semCentro` counts the whole account; otherwise
// the share of that centre is left out, which lets a caller add the new value of the same row
// without counting it twice.
Decimal TnFprDMFprContaCusto::SomaGravada(const QVariant &conta, const QVariant &semCentro) const
{
    QString cond = L("CODIGOCONTA = ?");
    QVariantList params{conta};
    if (!nValor::IsNull(semCentro)) {
        cond += L(" and CODIGOCENTROCUSTO <> ?");
        params << semCentro;
    }
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTACUSTO"), nSQLValor(L("sum(PERCENTUALCC)")), cond, params, &Conexao());
    // A sum over no rows comes back null and counts as zero, so the first share of an account is
    // measured against the full 100.
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("PERCENTUALCC"));
}

// The remainder to reach 100 is proposed for a new share.
void TnFprDMFprContaCusto::ProporPercentual()
{
    // Only a row being inserted gets a proposal; an edited share keeps its percentage even when
    // the account field changes.
    if (nClientDataSet()->State() != dsInsert)
        return;
    const TnField *conta = Campo(L("CODIGOCONTA"));
    TnField *percentual = Campo(L("PERCENTUALCC"));
    // A percentage typed by the user is kept; one proposed for another account is proposed again.
    if (!percentual->IsNull() && !(FProposto && percentual->AsDecimal() == *FProposto))
        return;
    // Saved shares of 60 and 25 give a proposal of 15. Without an account the whole 100 is
    // proposed, and choosing the account later replaces it, because the field still equals
    // FProposto. The comparison is by value, so a typed figure equal to the proposal is also
    // replaced.
    const Decimal resto = conta->IsNull() ? kCem : kCem - SomaGravada(conta->Value());
    // An account already split in full proposes zero, never a negative share.
    FProposto = resto.Sign() > 0 ? resto : Decimal();
    percentual->SetAsDecimal(*FProposto);
}

void TnFprDMFprContaCusto::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // The proposal of the previous row is forgotten first; kept, it could make a value in the new
    // row pass for one proposed here.
    FProposto.reset();
    ProporPercentual();
}

void TnFprDMFprContaCusto::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (sender && sender->FieldName().compare(L("CODIGOCONTA"), Qt::CaseInsensitive) == 0)
        ProporPercentual();
}

void TnFprDMFprContaCusto::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const QVariant centro = Campo(L("CODIGOCENTROCUSTO"))->Value();
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCENTROCUSTO"), L("TIPOCENTROCUSTO"),
                                                         L("CODIGOCENTROCUSTO = ?"), {centro}, &Conexao());
    // Shares go to centres of type 2 only, the analytic ones.
    if (!nValor::Iguais(tipo, 2))
        throw EnException(TFprMensagens::CentroCustoAnalitica());
    const QVariant conta = Campo(L("CODIGOCONTA"))->Value();
    // The account's right to a split is judged by its classification, and only on insert: a share
    // saved earlier can still be edited after the account has lost that right.
    if (nClientDataSet()->State() == dsInsert) {
        const QVariant classif =
            nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("CLASSIFCONTA"), L("CODIGOCONTA = ?"), {conta}, &Conexao());
        if (!Nfprfuncoes_u::VerificarContasCentros(nValor::AsString(classif), &Conexao()))
            throw EnException(TFprMensagens::ContaSemRateio());
    }
    // The other shares as saved now (the row's own saved share left out), plus this one.
    const QVariant antigo = nClientDataSet()->State() == dsEdit ? Campo(L("CODIGOCENTROCUSTO"))->OldValue() : centro;
    // With the other shares at 60, raising a share from 30 to 50 gives 110 and is refused, while
    // 40 gives exactly 100 and passes. An edit leaves out the old centre, since the saved row
    // still carries it when the user has picked another one.
    if (SomaGravada(conta, antigo) + Campo(L("PERCENTUALCC"))->AsDecimal() > kCem)
        throw EnField(L("PERCENTUALCC"), TFprPercentual::MaximoPercentual());
}

void TnFprDMFprContaCusto::nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                              TnDelta &delta, TnUpdateKind kind, bool &applied)
{
    TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(sender, source, delta, kind, applied);
    // A delete can only lower the total, so it needs no lock. For the other kinds the update below
    // assigns the column to itself: no data changes, and the statement serves only to hold the
    // account's row.
    if (kind == ukDelete)
        return;
    // Writers of one account's shares queue on the account's row until the first commits.
    Nutildb::ExecutarSQLDireto(L("update FPRCONTA set CODIGOCONTA = CODIGOCONTA where CODIGOCONTA = ?"),
                               {PegarValorDelta(delta, L("CODIGOCONTA"))}, &Conexao());
}

// Counts again once the row is written, so the sum already includes it and no centre is left out.
// Suppose 50 is saved and two forms each add 40: both pass ValidarDado at 90, the first write
// stays at 90, and the second, having waited for the lock, finds 130 and is refused here.
void TnFprDMFprContaCusto::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                             TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind != ukDelete && SomaGravada(PegarValorDelta(delta, L("CODIGOCONTA"))) > kCem)
        throw EnField(L("PERCENTUALCC"), TFprPercentual::MaximoPercentual());
}

void TnFprDMFprContaCusto::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // Sent after the base class has done its own post handling, so a listener that reads the
    // splits again does not run ahead of it.
    nFprNotificarListaCds<TnSujeitoContaCusto>();
}

void TnFprDMFprContaCusto::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarListaCds<TnSujeitoContaCusto>();
}

KALVO_REGISTER_CLASS(TnFprDMFprContaCusto);

TnRecursoDM TnFprDMFprContaRateioAutor::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("FPRCONTARATEIOAUTOR");
    r.Caption = L("Contas com Rateio");
    r.TipoForm = ntfCadGrid;
    r.DefAdic.Ordem = L("CODIGOCONTA");
    r.Menu({51}, L("01 Cadastros\\30 Contas / Centro de Custos"), L("Contas com Rateio"), 25);
    // Changes only the entry for host 51. The entry for host 7 is added afterwards and keeps its
    // default.
    r.DefAdic.Menus.last().controlaDireito = false;
    r.Menu({7}, L("01 Cadastros\\45 -Contas / Centro de Custos"), L("Contas com Rateio"), 20);
    r.Campo(L("CODIGOCONTA"))
        .Label(L("Conta"))
        .Requerido()
        .Dicionario(L("CODIGOCONTA"))
        .Lookup(L("TnFprDCFPRCONTA"), L("CODIGOCONTA"), L("DESCRCONTA"));
    return r;
}

void TnFprDMFprContaRateioAutor::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA"), L("CODIGOCONTA = ?"),
                                                         {Campo(L("CODIGOCONTA"))->Value()}, &Conexao());
    // An entry of this list covers the accounts under it, so an account of type 2 is refused. The
    // rule runs opposite to the one for a share's centre, which must be of type 2.
    if (nValor::Iguais(tipo, 2))
        throw EnField(L("CODIGOCONTA"), TFprMensagens::RelContaCenCustoValConta());
}

void TnFprDMFprContaRateioAutor::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // This subject is separate from the one for the splits: a change here alters which accounts
    // may be split, not the shares.
    nFprNotificarListaCds<TnSujeitoContaRateioAut>();
}

void TnFprDMFprContaRateioAutor::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    nFprNotificarListaCds<TnSujeitoContaRateioAut>();
}

KALVO_REGISTER_CLASS(TnFprDMFprContaRateioAutor);
