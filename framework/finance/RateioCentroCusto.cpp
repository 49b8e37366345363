// Cost-centre shares of an account line: percentages, the automatic split of an account and the allowed centres.
#include "framework/finance/RateioCentroCusto.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/finance/Classificacao.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"

// Multiplying before dividing leaves the rounding to the last step: 50 on a line of 150 gives 5000
// / 150 = 33.33. The test for zero keeps the division from being reached with a zero divisor.
void TRateioCentroCusto::SetValor(const Decimal &valor, const Decimal &valorConta)
{
    ValorCentroCusto = valor;
    PercentualCentroCusto = valorConta == Decimal() ? Decimal() : (valor * Decimal(100)).Div(valorConta, 2);
}

// The sum is rounded to 2 decimals so that nFprRateioAutomatico can compare it with 100 exactly.
// It reads the same source as that function, the TListaCds instance when there is one and the
// table otherwise, so the check and the split see the same rows.
Decimal nFprPercentualRateioAutomatico(int codigoConta)
{
    if (TListaCds::ExisteObjeto()) {
        Decimal soma;
        for (const TnContaCustoCds &r : TListaCds::GetInstance().PegarContaCusto(codigoConta))
            soma += r.PercentualCC;
        return Nutil::RoundValor(soma, 2);
    }
    const QVariant soma = nDMSQLDataSet::PegarValorCampo(L("FPRCONTACUSTO"), nSQLValor(L("sum(PERCENTUALCC)")),
                                                         L("CODIGOCONTA = ?"), {codigoConta});
    // An SQL sum over no rows is null, which here means an account without a split and counts as
    // 0.
    return nValor::IsNull(soma) ? Decimal() : Nutil::RoundValor(nValor::AsDecimal(soma, L("PERCENTUALCC")), 2);
}

std::vector<TRateioCentroCusto> nFprRateioAutomatico(int codigoConta, const Decimal &valor)
{
    std::vector<TRateioCentroCusto> rateio;
    // A zero or negative value gets no split, and neither does an account whose percentages add up
    // to 99.99 or 100.01. Callers have to take an empty result as "no automatic split", not as an
    // error.
    if (codigoConta <= 0 || valor <= Decimal() || nFprPercentualRateioAutomatico(codigoConta) != Decimal(100))
        return rateio;
    // The account's cost centres with their percentages: from an open editor's list, else from the register.
    if (TListaCds::ExisteObjeto()) {
        TListaCds &lista = TListaCds::GetInstance();
        for (const TnContaCustoCds &cc : lista.PegarContaCusto(codigoConta)) {
            TRateioCentroCusto r;
            r.CodigoCentroCusto = cc.CodigoCentroCusto;
            // A centre that the list does not hold keeps its share and only lacks the description.
            // Dropping the share would break the total of 100.
            if (const TnCentroCustoCds *centro = lista.PegarCentroCusto(cc.CodigoCentroCusto))
                r.DescrCentroCusto = centro->DescrCentroCusto;
            r.PercentualCentroCusto = cc.PercentualCC;
            rateio.push_back(r);
        }
    } else {
        // The left join keeps a percentage whose cost centre row is missing, for the same reason.
        // The order by fixes which share comes last and so takes the rounding remainder.
        auto ds = Nutildb::AbrirSQL(L("select CC.CODIGOCENTROCUSTO, CC.PERCENTUALCC, CE.DESCRCENTROCUSTO from "
                                      "FPRCONTACUSTO CC left join FPRCENTROCUSTO CE on CE.CODIGOCENTROCUSTO = "
                                      "CC.CODIGOCENTROCUSTO where CC.CODIGOCONTA = ? order by CC.CODIGOCENTROCUSTO"),
                                    {codigoConta});
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TRateioCentroCusto r;
            r.CodigoCentroCusto = nValor::AsInt64(ds->FieldByName(L("CODIGOCENTROCUSTO"))->Value(), L("CC"));
            r.DescrCentroCusto = ds->FieldByName(L("DESCRCENTROCUSTO"))->AsString();
            r.PercentualCentroCusto = nValor::AsDecimal(ds->FieldByName(L("PERCENTUALCC"))->Value(), L("PERCENTUALCC"));
            rateio.push_back(r);
        }
    }
    Decimal distribuido;
    for (TRateioCentroCusto &r : rateio) {
        // With 10.00 split 33.33, 33.33 and 33.34, each share comes to 3.33 and `distribuido` to
        // 9.99. The last share then gets the missing 0.01 and becomes 3.34.
        r.ValorCentroCusto = (valor * r.PercentualCentroCusto).Div(Decimal(100), 2);
        distribuido += r.ValorCentroCusto;
    }
    // The last share takes what rounding left over, so the shares add back to the value.
    if (!rateio.empty())
        rateio.back().ValorCentroCusto += valor - distribuido;
    return rateio;
}

bool nFprUsaCentroCusto(int codigoEscrit, const QDate &data)
{
    // Both branches fill this list in the same order, the flag first and the start date second,
    // because the tests at the end read it by position.
    QVariantList l;
    if (TListaCds::ExisteObjeto()) {
        TListaCds &lista = TListaCds::GetInstance();
        // An office without a financial configuration does not use cost centres; the other branch
        // answers the same for a null result.
        if (!lista.PegarCfgFinanceiro(codigoEscrit))
            return false;
        l = {lista.CfgFinanceiro(codigoEscrit, L("UTILCENTROCUSTO")),
             lista.CfgFinanceiro(codigoEscrit, L("INICIOUTILCENTROCUSTO"))};
    } else {
        const QVariant cfg = nDMSQLDataSet::PegarValorCampo(
            L("FPRCFGFINANCEIRO"), L("UTILCENTROCUSTO, INICIOUTILCENTROCUSTO"), L("CODIGOESCRIT = ?"), {codigoEscrit});
        if (nValor::IsNull(cfg))
            return false;
        // Two columns are asked for, so the value comes back as a list in the order of the select.
        l = cfg.toList();
    }
    if (nValor::AsString(l.value(0)).trimmed() != L("1"))
        return false;
    // With the flag on, a missing start date or an invalid `data` leaves the decision to the flag
    // alone. Otherwise the start day itself already counts.
    return nValor::IsNull(l.value(1)) || !data.isValid() || nValor::AsDate(l.value(1), L("INICIO")) <= data;
}

QList<qint64> nFprCentrosCustoPermitidos(int codigoConta)
{
    if (TListaCds::ExisteObjeto())
        return TListaCds::GetInstance().CentrosCustoPermitidos(codigoConta);
    QList<qint64> lista;
    const QVariant classifConta =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("CLASSIFCONTA"), L("CODIGOCONTA = ?"), {codigoConta});
    // An unknown account or one without a classification has no ancestors to search, and the empty
    // list returned means that nothing is restricted.
    if (nValor::IsNull(classifConta) || nValor::AsString(classifConta).trimmed().isEmpty())
        return lista;
    // The account with restrictions: the line's own, else its nearest ancestor that has some.
    int conta = 0;
    if (nDMSQLDataSet::PegarTemRegistro(L("FPRCONTARATEIORESTR"), L("CODIGOCONTA = ?"), {codigoConta}))
        conta = codigoConta;
    // The classification loses one level at each turn, so 1.2.03 is tried as 1.2 and then as 1.
    // The loop stops at the first ancestor found, which is the nearest, and does not run at all
    // when the account has restrictions of its own.
    for (QString classif = Nmobsfuncoes_u::TiraNivel(nValor::AsString(classifConta).trimmed());
         conta == 0 && !classif.isEmpty(); classif = Nmobsfuncoes_u::TiraNivel(classif)) {
        // The join starts from the restriction table, so a row found already proves that this
        // ancestor has restrictions.
        const QVariant ancestral =
            nDMSQLDataSet::PegarValorCampo(L("FPRCONTARATEIORESTR R join FPRCONTA A on A.CODIGOCONTA = R.CODIGOCONTA"),
                                           L("R.CODIGOCONTA"), L("A.CLASSIFCONTA = ?"), {classif});
        if (!nValor::IsNull(ancestral))
            conta = nValor::AsInteger(ancestral, L("CODIGOCONTA"));
    }
    if (conta == 0)
        return lista;
    auto restricoes = Nutildb::AbrirSQL(
        L("select R.CODIGOCENTROCUSTO, CE.TIPOCENTROCUSTO, CE.CLASSIFCENTROCUSTO from FPRCONTARATEIORESTR R join "
          "FPRCENTROCUSTO CE on CE.CODIGOCENTROCUSTO = R.CODIGOCENTROCUSTO where R.CODIGOCONTA = ? order by "
          "R.CODIGOCENTROCUSTO"),
        {conta});
    for (restricoes->First(); !restricoes->Eof(); restricoes->Next()) {
        const qint64 centro = nValor::AsInt64(restricoes->FieldByName(L("CODIGOCENTROCUSTO"))->Value(), L("CC"));
        // A centre can be listed itself and also lie below a listed synthetic one; this test keeps
        // it in the result once.
        if (!lista.contains(centro))
            lista << centro;
        // Type 1 is the synthetic centre. For other types the centre itself is all the restriction
        // allows.
        if (restricoes->FieldByName(L("TIPOCENTROCUSTO"))->AsInteger() != 1)
            continue;
        // A synthetic centre allows every centre below it.
        const QString classif = restricoes->FieldByName(L("CLASSIFCENTROCUSTO"))->AsString().trimmed();
        auto abaixo = Nutildb::AbrirSQL(L("select CODIGOCENTROCUSTO from FPRCENTROCUSTO where CLASSIFCENTROCUSTO like "
                                          "? order by CODIGOCENTROCUSTO"),
                                        QVariantList{QVariant(QString(classif + L(".%")))});
        for (abaixo->First(); !abaixo->Eof(); abaixo->Next()) {
            const qint64 c = nValor::AsInt64(abaixo->FieldByName(L("CODIGOCENTROCUSTO"))->Value(), L("CC"));
            if (!lista.contains(c))
                lista << c;
        }
    }
    return lista;
}

// The dialog is created by its registered class name, so this code does not depend on the dialog's
// own header. Its parameters carry the office and the call type and have to be set before it is
// shown.
void AbrirRateioCentroCusto(int tipoChamada)
{
    TTransacao &t = TTransacao::GetInstance();
    auto dialogo = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPTransacaoRateioCentroCusto"));
    if (!dialogo)
        throw EnException(L("Classe não registrada: TnFprDPTransacaoRateioCentroCusto"));
    dialogo->Param(L("pCodigoEscrit")).SetAsInteger(t.CodigoEscrit);
    dialogo->Param(L("pTipoChamada")).SetAsInteger(tipoChamada);
    nExibirModal(*dialogo, 800, 400);
}
