// Invoice generation: taxes, withholdings and due dates of the working invoices.
//
// Every amount is an exact Decimal; RoundValor (half away from zero) is applied
// exactly where the rules say round2/round4, and nowhere else.
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/CalculoPisCofinsCsll.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <functional>

namespace
{

// A contract whose due date is a fixed day of the month has no day.
const char *const KalvoSServicoContratoDiaVctoNF =
    "O contrato do cliente %1 vence em dia fixo do mês, mas não informa o dia do vencimento. "
    "Informe o Número Dia Vencimento em Cadastros\\Clientes\\Contratos.";

Decimal R2(const Decimal &v)
{
    return Nutil::RoundValor(v, 2);
}
Decimal R4(const Decimal &v)
{
    return Nutil::RoundValor(v, 4);
}

// rate * base / 100, exactly.
Decimal Percentual(const Decimal &aliquota, const Decimal &base)
{
    const Decimal p = aliquota * base;
    // Dividing by 100 needs two more decimal places than the product has, so the quotient stays
    // exact until Decimal::MaxScale caps the scale. Example: 1.5 * 1234.56 = 1851.840 has three
    // places and gives 18.51840 with five.
    return p.Div(Decimal(100), std::min(p.Scale() + 2, Decimal::MaxScale));
}

Decimal AsDec(const QVariant &v, const char *what)
{
    return nValor::AsDecimal(v, L(what));
}

// Null yields def, and def is also handed to the conversion of a value that is not null.
int AsIntDef(const QVariant &v, int def)
{
    return nValor::IsNull(v) ? def : Nutil::VarToIntDef(v, def);
}

} // namespace

// Tests numero against a text list of single numbers and ranges separated by commas or semicolons,
// both range ends included: "1,3-5" contains 1, 3, 4 and 5. An empty text, or a part that does not
// parse as a number, matches nothing.
bool TKalvoDPGerarNotaFiscal::CheckInInclusion(int numero, const QString &texto)
{
    const QStringList partes = texto.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts);
    for (const QString &bruto : partes) {
        const QString parte = bruto.trimmed();
        // The search starts at the second character so that a leading minus is read as a sign:
        // "-3" is one number, and "-5-3" is the range from -5 to 3.
        const int traco = parte.indexOf(u'-', 1);
        bool ok1 = false, ok2 = false;
        if (traco > 0) {
            const int a = parte.left(traco).trimmed().toInt(&ok1);
            const int b = parte.mid(traco + 1).trimmed().toInt(&ok2);
            // A range written backwards, such as "5-3", can satisfy neither order of comparison
            // and matches nothing.
            if (ok1 && ok2 && numero >= a && numero <= b)
                return true;
        } else if (parte.toInt(&ok1) == numero && ok1) {
            // toInt gives 0 for text that is not a number, so ok1 is what keeps such a part from
            // matching when numero is 0.
            return true;
        }
    }
    return false;
}

// One calculator serves all invoices of a run. CalcularImpostosNota therefore has to assign its
// inputs again for each invoice, or values of the previous one would be carried over.
void TKalvoDPGerarNotaFiscal::CriarCalculoPisCofinsCsll()
{
    FCalularPisCofinsCsll = std::make_shared<TKalvoCalculoPisCofinsCsll>();
}

Decimal TKalvoDPGerarNotaFiscal::ArredondarValorISS(int decimais, const Decimal &valor)
{
    // Half a unit of the last place goes down: only a fraction of 0.51 or more rounds up.
    Decimal escala(1);
    for (int i = 0; i < decimais; ++i)
        escala = escala * Decimal(10);
    // Rounding works on the absolute value and the sign is put back at the end, so both signs
    // round alike. With two places, 1.235 becomes 123.5, whose fraction 0.5 is dropped, giving
    // 1.23; -1.2351 becomes 123.51 and gives -1.24.
    const Decimal produto = valor.Abs() * escala;
    Decimal inteiro = produto.Truncate(0);
    if (produto - inteiro >= Decimal::Parse(u"0.51"))
        inteiro += Decimal(1);
    const Decimal r = inteiro.Div(escala, decimais);
    return valor.Sign() < 0 ? -r : r;
}

// Progress display is optional: without FProgresso nothing happens. An empty texto leaves the
// current caption alone but still counts one step.
void TKalvoDPGerarNotaFiscal::AvancarProgressoParcial(const QString &texto)
{
    if (!FProgresso)
        return;
    if (!texto.isEmpty())
        FProgresso->SetTextoParcial(texto);
    FProgresso->IncProgressoParcial();
}

// Derives the due date from the client's contract and FDataBase, then moves it to a working day if
// the contract asks for that. When a fixed-day contract names no day, avisar decides: false
// returns an invalid QDate that the caller must test, true registers the error and aborts.
QDate TKalvoDPGerarNotaFiscal::CalcularVencimento(int cliente, bool avisar)
{
    int diaVcto = 0, tipo = 0, sabDomFer = 0;
    // Without a contract the three values stay 0, so the due date is FDataBase itself with no
    // shift to a working day.
    if (curServicoContrato && LocalizarContrato(cliente)) {
        diaVcto = ValorInt(curServicoContrato, ixServicoContrato.DiaVcto, 0);
        tipo = ValorInt(curServicoContrato, ixServicoContrato.VencimentoFixoVar, 0);
        sabDomFer = ValorInt(curServicoContrato, ixServicoContrato.VctoSabDomFer, 0);
    }
    // With FDesconsidDataVcto equal to 1 this date is kept and the contract's day is ignored, but
    // the working-day shift at the end still applies.
    QDate vcto = FDataVcto;
    if (FDesconsidDataVcto != 1) {
        const QDate inicioMes(FDataBase.year(), FDataBase.month(), 1);
        // 99 and 98 are codes, not days, and are tested before tipo so that they win whatever its
        // value. With a base date of 15 January 2024, 99 gives 29 February 2024 and 98 gives 31
        // January 2024.
        if (diaVcto == 99) {
            const QDate seguinte = inicioMes.addMonths(1);
            vcto = QDate(seguinte.year(), seguinte.month(), seguinte.daysInMonth());
        } else if (diaVcto == 98) {
            vcto = QDate(inicioMes.year(), inicioMes.month(), inicioMes.daysInMonth());
        } else if (tipo == 1 || tipo == 2) {
            if (diaVcto == 0) {
                if (!avisar)
                    return QDate();
                // All working invoices are discarded before the abort, so that no partly
                // calculated set stays behind.
                Nutildb::EmptyDataSetCDS(&cdsServicoNota);
                RegistrarMensagem(tmErro, L(KalvoSServicoContratoDiaVctoNF).arg(cliente), true);
                Abort(); // RegistrarMensagem aborts; never go on without a due day
            }
            const QDate mes = tipo == 1 ? inicioMes : inicioMes.addMonths(1);
            // The day is capped at the month's length: day 31, tipo 2 and a base date in January
            // 2024 give 29 February. With tipo 1 the result can fall before the base date, as day
            // 10 does for a base of 20 March; CalcularImpostosNota later compares it with the
            // issue date.
            vcto = QDate(mes.year(), mes.month(), std::min(diaVcto, mes.daysInMonth()));
        } else {
            // Here diaVcto is a number of days, not a day of the month: 30 from 15 January gives
            // 14 February.
            vcto = FDataBase.addDays(diaVcto);
        }
    }
    // Relies on FFeriados, which CalcularImpostosVencimentos loads before it starts on the
    // invoices. 0 leaves the date untouched; 1 and the other values differ only in the flag passed
    // on.
    if (sabDomFer != 0)
        vcto = PegarDiaUtil(vcto, FFeriados, sabDomFer == 1);
    return vcto;
}

// Loads once what all invoices share, then walks the working invoices and has CalcularImpostosNota
// calculate and record each one. The preparation has to come first, because the due dates need the
// holidays and the accumulated bases need the two options.
void TKalvoDPGerarNotaFiscal::CalcularImpostosVencimentos()
{
    if (!FCalularPisCofinsCsll)
        CriarCalculoPisCofinsCsll();

    // Preparation: options, holidays of the office's table, index by client, the running detail identifier.
    const QVariant opcoes =
        nDMSQLDataSet::PegarValorCampo(L("OPCAOSISTEMA"), L("VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL"), QString());
    const QVariantList op = opcoes.toList();
    // Both options fall back to 1 when the query does not bring back exactly two values, and a
    // null value falls back to 1 as well.
    FOpcaoVencimentoIRRF = op.size() == 2 ? AsIntDef(op[0], 1) : 1;
    FOpcaoVencimentoPCC = op.size() == 2 ? AsIntDef(op[1], 1) : 1;

    // Emptied first, so an office without a holiday table works with no holidays rather than those
    // of an earlier run.
    FFeriados.clear();
    const QVariant tabFeriado = Escritorio(L("CODIGOTABFERIADO"));
    if (!nValor::IsNull(tabFeriado)) {
        const auto feriados = Nutildb::AbrirSQL(L("select DATAFERIADO from FERIADO where CODIGOTABFERIADO = ?"),
                                                {AsIntDef(tabFeriado, 0)});
        for (feriados->First(); !feriados->Eof(); feriados->Next())
            FFeriados.insert(feriados->Fields(0)->AsDate());
    }

    const QString indiceAntes = cdsServicoNota.IndexFieldNames();
    // The guard also runs when an abort leaves the loop by exception, so the caller gets its own
    // index order back either way.
    const auto restaurar = qScopeGuard([&] { cdsServicoNota.SetIndexFieldNames(indiceAntes); });
    cdsServicoNota.SetIndexFieldNames(L("CODIGOCLIENTE"));
    if (FProgresso)
        FProgresso->ConfigurarProgressoParcial(cdsServicoNota, L("Calculando valor dos impostos"));
    FIdBaseImpDet = nDMSQLDataSet::PegarProximoCodigoSomente(L("SNBASEIMPDET"), L("ID"));
    CarregarClientesComBases();
    // Office rates and minimums are cached here during the run; clearing the cache makes each run
    // read them again.
    FDecimaisEscritorio.clear();

    // CalcularImpostosNota edits the current row during this walk. It must not write
    // CODIGOCLIENTE: that is the active index, and a changed key would move the row under the
    // cursor.
    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        CalcularImpostosNota();
        AvancarProgressoParcial();
    }
}

// Calls linha once for each row of ds whose invoice key equals chave and returns whether there was
// one, so an empty callback turns it into a plain existence test. linha may edit the row, but must
// not change the index fields or call this again for the same ds, since the inner call would
// cancel the range.
bool TKalvoDPGerarNotaFiscal::ParaCadaExcecao(TnClientDataSet &ds, const QVariantList &chave,
                                              const std::function<void()> &linha)
{
    if (ds.IsEmpty())
        return false; // most runs have no exception at all: no range to set and cancel for every invoice
    const QString indice = L("CODIGOESCRIT;SERIENS;NUMERONS;CODIGOEXCECAO");
    // The index is left in place afterwards, so later invoices find it already set.
    if (ds.IndexFieldNames().compare(indice, Qt::CaseInsensitive) != 0)
        ds.SetIndexFieldNames(indice);
    // chave has three values against an index of four fields, so the range covers all exceptions
    // of one invoice, ordered by CODIGOEXCECAO.
    ds.SetRange(chave, chave);
    const auto fim = qScopeGuard([&] { ds.CancelRange(); });
    bool tem = false;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        tem = true;
        linha();
    }
    return tem;
}

// Calculates the due date, the taxes and the net of the invoice under the cursor of
// cdsServicoNota. The net starts at the gross value and is reduced by INSS, IRRF, retained ISS,
// then PIS, COFINS and CSLL. This order matters: the first amount that does not fit is cut to what
// is left, and the ones after it get nothing from the net.
void TKalvoDPGerarNotaFiscal::CalcularImpostosNota()
{
    TnCamposNota &n = fdNota;
    const int cliente = n.CODIGOCLIENTE->AsInteger();
    const QVariantList chave = {n.CODIGOESCRIT->Value(), n.SERIENS->Value(), n.NUMERONS->Value()};
    // Reads an office value on first use and takes it from the cache for the remaining invoices of
    // the run.
    const auto esc = [this](const char *coluna) {
        auto it = FDecimaisEscritorio.constFind(coluna);
        if (it == FDecimaisEscritorio.cend())
            it = FDecimaisEscritorio.insert(coluna, AsDec(Escritorio(L(coluna)), coluna));
        return *it;
    };
    const bool sistema41 = FSistemaNFSe == 41;
    // Under system 41 the ISS keeps its full precision until it is recorded, where
    // ArredondarValorISS cuts it; otherwise it is rounded to cents at once.
    const auto arredondarIss = [&](const Decimal &v) { return sistema41 ? v : R2(v); };

    // Due date.
    const QDate vcto = CalcularVencimento(cliente);

    // Bases already billed to the client on the same date.
    AcumularBasesIRRF(FOpcaoVencimentoIRRF, (FOpcaoVencimentoIRRF == 1 || FFormaPgto == 1) ? FDataEmissao : vcto);
    // Unlike IRRF, which may accumulate by issue date, these bases are accumulated by due date
    // whatever the option, so vcto must be known by now.
    AcumularBasesPisCofinsCsll(FOpcaoVencimentoPCC, vcto);

    Decimal liquido = n.VALORBRUTO->AsDecimal();
    bool limitado = false;
    // Takes the amount by reference and may reduce it, so what is recorded later is what was
    // really subtracted. With 30 left and x = 50, x becomes 30, the net 0 and limitado true. An
    // amount equal to the net fits and does not set limitado.
    const auto subtrair = [&](Decimal &x) {
        if (liquido - x < Decimal()) {
            x = liquido;
            liquido = Decimal();
            limitado = true;
        } else {
            liquido -= x;
        }
    };
    // Rows of one invoice in a withholding exception set, in key order.
    const auto paraCadaExcecao = [&](TnClientDataSet &ds, const std::function<void()> &f) {
        ParaCadaExcecao(ds, chave, f);
    };
    const auto temExcecao = [&](TnClientDataSet &ds) { return ParaCadaExcecao(ds, chave, [] {}); };
    // Writes to the row under the cursor of ds. campo must not belong to the active index, or Post
    // would move the row while ParaCadaExcecao is walking.
    const auto gravarValor = [](TnClientDataSet &ds, TnField *campo, const Decimal &v) {
        ds.Edit();
        campo->SetAsDecimal(v);
        ds.Post();
    };

    // INSS.
    Decimal inss, aliqInss;
    const Decimal baseInss = n.BASEINSS->AsDecimal();
    if (temExcecao(cdsTmpExcecaoINSS)) {
        paraCadaExcecao(cdsTmpExcecaoINSS, [&] {
            // Each exception has its own rate and base and is rounded on its own, so the rows add
            // up to the invoice's total to the cent.
            const Decimal v = R2(Percentual(fdExcINSS.ALIQIMPOSTO->AsDecimal(), fdExcINSS.BASEIMPOSTO->AsDecimal()));
            gravarValor(cdsTmpExcecaoINSS, fdExcINSS.VALORIMPOSTO, v);
            inss += v;
        });
        // The minimum is tested against the sum, not row by row. Below it the rows are zeroed too,
        // so that they still agree with the invoice.
        if (esc("VALORMINIMOINSS") > inss) {
            inss = Decimal();
            paraCadaExcecao(cdsTmpExcecaoINSS, [&] { gravarValor(cdsTmpExcecaoINSS, fdExcINSS.VALORIMPOSTO, {}); });
        }
        // With several rates the invoice gets the effective one: 11% and 3.5% on 1000.00 each give
        // 145.00 on a base of 2000.00, that is 7.25.
        aliqInss = Nutil::Dividir(inss * Decimal(100), R2(baseInss));
    } else {
        aliqInss = baseInss > Decimal() ? esc("ALIQINSS") : Decimal();
        inss = R2(Percentual(esc("ALIQINSS"), baseInss));
        // Only the amount drops to zero; aliqInss keeps the office's rate.
        if (esc("VALORMINIMOINSS") > inss)
            inss = Decimal();
    }
    subtrair(inss);

    // IRRF.
    Decimal irrf, aliqIrrf;
    const Decimal baseIrrf = n.BASEIRRF->AsDecimal();
    TnField *bAliq = cdsBaseIRRF.FieldByName(L("AliqImposto"));
    TnField *bCodigo = cdsBaseIRRF.FieldByName(L("CodigoImposto"));
    TnField *bVariacao = cdsBaseIRRF.FieldByName(L("VariacaoImposto"));
    TnField *bUsado = cdsBaseIRRF.FieldByName(L("UtilizadoIRRF"));
    TnField *bBase = cdsBaseIRRF.FieldByName(L("BaseIRRF"));
    TnField *bValor = cdsBaseIRRF.FieldByName(L("ValorIRRF"));
    if (!limitado) {
        if (temExcecao(cdsTmpExcecaoIRRF)) {
            Decimal retidoAntesUltima;
            paraCadaExcecao(cdsTmpExcecaoIRRF, [&] {
                const Decimal aliq = fdExcIRRF.ALIQIMPOSTO->AsDecimal();
                Decimal baseAntes, retidoAntes;
                // Earlier bases are matched to this exception by rate, taxed again together with
                // its base, and what was already withheld on them is taken off. At 1.5%, a base of
                // 1000.00 after an earlier 400.00 with nothing withheld gives 21.00.
                for (cdsBaseIRRF.First(); !cdsBaseIRRF.Eof(); cdsBaseIRRF.Next()) {
                    if (bAliq->IsNull() || bAliq->AsDecimal() != aliq)
                        continue;
                    baseAntes += bBase->AsDecimal();
                    retidoAntes += bValor->AsDecimal();
                    cdsBaseIRRF.Edit();
                    // Marks the row as used, so that the pass over the remaining rates below does
                    // not count it again.
                    bUsado->SetAsString(L("1"));
                    cdsBaseIRRF.Post();
                }
                const Decimal v = R2(Percentual(aliq, fdExcIRRF.BASEIMPOSTO->AsDecimal() + baseAntes) - retidoAntes);
                gravarValor(cdsTmpExcecaoIRRF, fdExcIRRF.VALORIMPOSTO, v);
                irrf += v;
                retidoAntesUltima = retidoAntes;
            });
            // Rates withheld earlier that day that none of the invoice's exceptions names: one row per rate.
            struct Grupo {
                Decimal aliq, base, retido;
                QVariant codigo, variacao;
            };
            QList<Grupo> grupos;
            const QString indiceBase = cdsBaseIRRF.IndexFieldNames();
            // Sorting by rate puts equal rates side by side, so comparing with the last group is
            // enough to know when a new one starts.
            cdsBaseIRRF.SetIndexFieldNames(L("AliqImposto"));
            for (cdsBaseIRRF.First(); !cdsBaseIRRF.Eof(); cdsBaseIRRF.Next()) {
                if (bUsado->AsString() != L("0"))
                    continue;
                const Decimal aliq = bAliq->AsDecimal();
                if (grupos.isEmpty() || grupos.last().aliq != aliq)
                    grupos.append({aliq, {}, {}, {}, {}});
                grupos.last().base += bBase->AsDecimal();
                grupos.last().retido += bValor->AsDecimal();
                grupos.last().codigo = bCodigo->Value();
                grupos.last().variacao = bVariacao->Value();
                cdsBaseIRRF.Edit();
                bUsado->SetAsString(L("1"));
                cdsBaseIRRF.Post();
            }
            // The rows are collected into groups first and the order is restored before the
            // exceptions are added.
            cdsBaseIRRF.SetIndexFieldNames(indiceBase);
            for (const Grupo &g : grupos) {
                const Decimal v = R2(Percentual(g.aliq, g.base) - g.retido);
                cdsTmpExcecaoIRRF.Append();
                fdExcIRRF.CODIGOESCRIT->SetValue(chave[0]);
                fdExcIRRF.SERIENS->SetValue(chave[1]);
                fdExcIRRF.NUMERONS->SetValue(chave[2]);
                // The added row carries the invoice's key with exception code 0, so the walks of
                // ParaCadaExcecao reach it as well, including the one that zeroes the amounts
                // below the minimum.
                fdExcIRRF.CODIGOEXCECAO->SetAsInteger(0);
                fdExcIRRF.CODIGOIMPOSTO->SetValue(g.codigo);
                fdExcIRRF.VARIACAOIMPOSTO->SetValue(g.variacao);
                fdExcIRRF.VALORSERVICO->SetAsDecimal({});
                fdExcIRRF.VALORBONIF->SetAsDecimal({});
                // The base is zero because the amount comes wholly from earlier bases: 1000.00 at
                // 1.5% with 10.00 already withheld leaves 5.00 here.
                fdExcIRRF.BASEIMPOSTO->SetAsDecimal({});
                fdExcIRRF.ALIQIMPOSTO->SetAsDecimal(g.aliq);
                fdExcIRRF.VALORIMPOSTO->SetAsDecimal(v);
                cdsTmpExcecaoIRRF.Post();
                irrf += v;
            }
            if (!(retidoAntesUltima > Decimal()) && esc("VALORMINIMOIMPFEDERAL") > irrf) {
                irrf = Decimal();
                paraCadaExcecao(cdsTmpExcecaoIRRF, [&] { gravarValor(cdsTmpExcecaoIRRF, fdExcIRRF.VALORIMPOSTO, {}); });
            }
            aliqIrrf = Nutil::Dividir(irrf * Decimal(100), R2(baseIrrf));
        } else {
            Decimal baseAntes, retidoAntes;
            for (cdsBaseIRRF.First(); !cdsBaseIRRF.Eof(); cdsBaseIRRF.Next()) {
                baseAntes += bBase->AsDecimal();
                retidoAntes += bValor->AsDecimal();
            }
            aliqIrrf = baseIrrf > Decimal() ? esc("ALIQIRRF") : Decimal();
            // The tax is due on all bases together, less what was withheld before. At 1.5%, a base
            // of 1000.00 after 500.00 with 7.50 withheld gives 22.50 - 7.50 = 15.00.
            irrf = R2(Percentual(esc("ALIQIRRF"), baseIrrf + baseAntes) - retidoAntes);
            // More withheld earlier that day than is due on the summed bases: nothing more to withhold,
            // never a negative withholding that would raise the net above the invoice's value.
            if (irrf < Decimal())
                irrf = Decimal();
            // The minimum holds only while nothing has been withheld on the earlier bases. With a
            // minimum of 10.00, an amount of 9.00 is dropped if it is the first, but kept if
            // something was withheld before.
            if (!(retidoAntes > Decimal()) && esc("VALORMINIMOIMPFEDERAL") > irrf)
                irrf = Decimal();
        }
        subtrair(irrf);
    }

    // ISS: the normal ISS is recorded, only the retained ISS leaves the net.
    Decimal iss, issRetido, aliqIss, aliqIssRetido;
    // Once the net has run out this block is skipped, so the normal ISS and both rates are
    // recorded as zero too.
    if (!limitado) {
        if (temExcecao(cdsTmpExcecaoISS)) {
            Decimal brutoNormal, brutoRetido;
            bool temNormal = false, temRetido = false;
            paraCadaExcecao(cdsTmpExcecaoISS, [&] {
                const Decimal base = fdExcISS.BASEIMPOSTO->AsDecimal();
                Decimal bruto = Percentual(fdExcISS.ALIQIMPOSTO->AsDecimal(), base);
                Decimal valor = arredondarIss(bruto);
                if (fdExcISS.VALMINISSRETIDO->AsDecimal() > valor) {
                    // Below the row's minimum, setting 1 replaces the row's rate with the office's
                    // rate; any other setting drops the amount.
                    if (AsIntDef(fdExcISS.CFGVALMINISSRETIDO->Value(), 0) == 1) {
                        bruto = Percentual(esc("ALIQISS"), base);
                        valor = R2(bruto);
                    } else {
                        valor = Decimal();
                    }
                }
                // The row keeps cents; under system 41 they are cut by that system's rule, as the invoice's are.
                gravarValor(cdsTmpExcecaoISS, fdExcISS.VALORIMPOSTO, sistema41 ? ArredondarValorISS(2, valor) : valor);
                const QString normalRetido = fdExcISS.NORMALRETIDO->AsString();
                // NORMALRETIDO is a list, so a row with "1,2" or "1-2" counts towards both the
                // normal and the retained ISS.
                if (CheckInInclusion(1, normalRetido)) {
                    iss += valor;
                    brutoNormal += bruto;
                    temNormal = true;
                }
                if (CheckInInclusion(2, normalRetido)) {
                    issRetido += valor;
                    brutoRetido += bruto;
                    temRetido = true;
                }
            });
            // The rate is taken from the unrounded amounts so that cents do not distort it: 3% of
            // 33.33 is 0.9999 and gives back 3.0000, while the rounded 1.00 would give 3.0003.
            if (temNormal)
                aliqIss = Nutil::Dividir(brutoNormal * Decimal(100), R2(n.BASEISS->AsDecimal()));
            if (temRetido)
                aliqIssRetido = Nutil::Dividir(brutoRetido * Decimal(100), R2(n.BASEISSRETIDO->AsDecimal()));
            subtrair(issRetido);
        } else {
            bool clienteSC137 = false;
            if (curCliente && LocalizarCliente(cliente))
                clienteSC137 =
                    ValorTexto(curCliente, ixCliente.SiglaEstado).compare(L("SC"), Qt::CaseInsensitive) == 0 &&
                    ValorInt(curCliente, ixCliente.CodigoMunic, 0) == 137;
            const bool escritorioSC137 =
                SiglaEstadoEscritorio().compare(L("SC"), Qt::CaseInsensitive) == 0 && CodigoMunicEscritorio() == 137;
            const Decimal aliq = esc("ALIQISS");
            // Only when client and office are both in this municipality is the ISS retained, on
            // BASEISSRETIDO. In the other branch the normal ISS is calculated on BASEISS and the
            // retained ISS stays zero.
            if (clienteSC137 && escritorioSC137) {
                issRetido = R2(Percentual(aliq, n.BASEISSRETIDO->AsDecimal()));
                // Stays zero when the query has no row, and then no amount falls below it.
                Decimal minimo;
                if (curMinISSJoinvile && !curMinISSJoinvile->IsEmpty()) {
                    curMinISSJoinvile->First();
                    minimo = AsDec(curMinISSJoinvile->Fields(0)->Value(), "VALORMINISSRETIDO");
                }
                if (minimo > issRetido) {
                    // Below the municipality's minimum the service's ISS is not withheld: it is the normal ISS.
                    cdsServicoNota.Edit();
                    // The base has to be copied before it is cleared, and both before the rates
                    // below, which are chosen by which base is above zero. With a minimum of
                    // 10.00, a base of 300.00 at 2% moves across and its 6.00 becomes normal ISS.
                    n.BASEISS->SetValue(n.BASEISSRETIDO->Value());
                    n.BASEISSRETIDO->SetAsDecimal({});
                    cdsServicoNota.Post();
                    iss = issRetido;
                    issRetido = Decimal();
                }
                subtrair(issRetido);
                aliqIssRetido = n.BASEISSRETIDO->AsDecimal() > Decimal() ? aliq : Decimal();
                aliqIss = n.BASEISS->AsDecimal() > Decimal() ? aliq : Decimal();
            } else {
                iss = arredondarIss(Percentual(aliq, n.BASEISS->AsDecimal()));
                aliqIss = n.BASEISS->AsDecimal() > Decimal() ? aliq : Decimal();
            }
        }
    }

    // PIS, COFINS, CSLL: always computed; subtracted only while the net lasts.
    Decimal basePisAntes, baseCofinsAntes, baseCsllAntes, retPisAntes, retCofinsAntes, retCsllAntes;
    {
        TnField *bpBaseCsll = cdsBasePCC.FieldByName(L("BaseCSLL"));
        TnField *bpBasePis = cdsBasePCC.FieldByName(L("BasePIS"));
        TnField *bpBaseCofins = cdsBasePCC.FieldByName(L("BaseCOFINS"));
        TnField *bpValorCsll = cdsBasePCC.FieldByName(L("ValorCSLL"));
        TnField *bpValorPis = cdsBasePCC.FieldByName(L("ValorPIS"));
        TnField *bpValorCofins = cdsBasePCC.FieldByName(L("ValorCOFINS"));
        for (cdsBasePCC.First(); !cdsBasePCC.Eof(); cdsBasePCC.Next()) {
            baseCsllAntes += bpBaseCsll->AsDecimal();
            basePisAntes += bpBasePis->AsDecimal();
            baseCofinsAntes += bpBaseCofins->AsDecimal();
            retCsllAntes += bpValorCsll->AsDecimal();
            retPisAntes += bpValorPis->AsDecimal();
            retCofinsAntes += bpValorCofins->AsDecimal();
        }
    }
    TKalvoCalculoPisCofinsCsll &calc = *FCalularPisCofinsCsll;
    const Decimal basePis = n.BASEPIS->AsDecimal(), baseCofins = n.BASECOFINS->AsDecimal(),
                  baseCsll = n.BASECSLL->AsDecimal();
    // A tax is calculated only if this invoice has a base of its own for it; earlier bases alone
    // do not trigger it.
    calc.CalcularPis = basePis > Decimal();
    calc.CalcularCofins = baseCofins > Decimal();
    calc.CalcularCsll = baseCsll > Decimal();
    // Decided for each tax separately: earlier bases are added only if nothing was withheld on
    // them. After 3000.00 without withholding, a base of 4000.00 is taxed as 7000.00; if tax was
    // already withheld on the 3000.00, only the 4000.00 counts.
    calc.BasePis = retPisAntes.IsZero() ? R2(basePis + basePisAntes) : basePis;
    calc.BaseCofins = retCofinsAntes.IsZero() ? R2(baseCofins + baseCofinsAntes) : baseCofins;
    calc.BaseCsll = retCsllAntes.IsZero() ? R2(baseCsll + baseCsllAntes) : baseCsll;
    calc.AliquotaPis = calc.CalcularPis ? esc("ALIQPIS") : Decimal();
    calc.AliquotaCofins = calc.CalcularCofins ? esc("ALIQCOFINS") : Decimal();
    calc.AliquotaCsll = calc.CalcularCsll ? esc("ALIQCSLL") : Decimal();
    calc.CodigoRecolhimento = Escritorio(L("CODIGOIMPOSTOPISCOFINSCSLL"));
    calc.VariacaoRecolhimento = AsIntDef(Escritorio(L("VARIACAOIMPOSTOPISCOFINSCSLL")), 0);
    calc.CodigoPis = Escritorio(L("CODIGOIMPOSTOPIS"));
    calc.CodigoCofins = Escritorio(L("CODIGOIMPOSTOCOFINS"));
    calc.CodigoCsll = Escritorio(L("CODIGOIMPOSTOCSLL"));
    // -1 stands for a tax without a collection code of its own, that is, a null code or one below
    // 1.
    calc.VariacaoPis = AsIntDef(calc.CodigoPis, 0) >= 1 ? AsIntDef(Escritorio(L("VARIACAOIMPOSTOPIS")), 0) : -1;
    calc.VariacaoCofins =
        AsIntDef(calc.CodigoCofins, 0) >= 1 ? AsIntDef(Escritorio(L("VARIACAOIMPOSTOCOFINS")), 0) : -1;
    calc.VariacaoCsll = AsIntDef(calc.CodigoCsll, 0) >= 1 ? AsIntDef(Escritorio(L("VARIACAOIMPOSTOCSLL")), 0) : -1;
    calc.RetidoPis = retPisAntes;
    calc.RetidoCofins = retCofinsAntes;
    calc.RetidoCsll = retCsllAntes;
    // A single earlier withholding among the three taxes is enough to set the limit to zero for
    // all of them.
    calc.Limite = (!retPisAntes.IsZero() || !retCofinsAntes.IsZero() || !retCsllAntes.IsZero())
                      ? Decimal()
                      : esc("LIMITEPISCONFINSCSLL");
    // Reads the inputs set above, so it must come after the last assignment and before the first
    // use of ValorPis, ValorCofins and ValorCsll.
    calc.CalcularImpostosRetidos();
    if (!limitado) {
        // subtrair changes the calculator's own values, which are recorded below. With 5.00 left
        // and amounts of 6.50, 30.00 and 10.00, they become 5.00, 0 and 0. If the net had already
        // run out before this point, the calculated amounts are recorded unchanged.
        subtrair(calc.ValorPis);
        subtrair(calc.ValorCofins);
        subtrair(calc.ValorCsll);
    }

    // Issue date against due date.
    if (FDataEmissao > vcto) {
        Ndialogs::nMessageDlg(L("Atenção! A Data de Vencimento gerada é menor que a Data de Emissão.\n"
                                "Verifique a Data Base informada nos parâmetros ou o Número Dia Vecimento,\n"
                                "em Cadastros\\Clientes\\Contratos, para o cliente ") +
                                  QString::number(cliente),
                              mtError, {L("Ok")});
        // The abort ends the whole run, so all working invoices are discarded, including those
        // already calculated. Equal issue and due dates do not get here.
        Nutildb::EmptyDataSetCDS(&cdsServicoNota);
        Abort();
    }

    // Record on the invoice.
    const auto arredondarIssFinal = [&](const Decimal &v) { return sistema41 ? ArredondarValorISS(2, v) : R2(v); };
    cdsServicoNota.Edit();
    // Under system 41 the net can still carry more than two places here. From 1000.00 with 1.235
    // retained, 998.765 is recorded as 998.77 and the ISS as 1.23.
    n.VALORLIQUIDO->SetAsDecimal(R2(liquido));
    n.VALORINSS->SetAsDecimal(R2(inss));
    n.VALORIRRF->SetAsDecimal(R2(irrf));
    n.VALORPIS->SetAsDecimal(R2(calc.ValorPis));
    n.VALORCOFINS->SetAsDecimal(R2(calc.ValorCofins));
    n.VALORCSLL->SetAsDecimal(R2(calc.ValorCsll));
    n.VALORISS->SetAsDecimal(arredondarIssFinal(iss));
    n.VALORISSRETIDO->SetAsDecimal(arredondarIssFinal(issRetido));
    // The ISS rates keep four places, while the other rates are recorded with two.
    n.ALIQISS->SetAsDecimal(R4(aliqIss));
    n.ALIQISSRETIDO->SetAsDecimal(R4(aliqIssRetido));
    n.ALIQIRRF->SetAsDecimal(R2(aliqIrrf));
    n.ALIQINSS->SetAsDecimal(R2(aliqInss));
    n.ALIQPIS->SetAsDecimal(R2(calc.AliquotaPis));
    n.ALIQCOFINS->SetAsDecimal(R2(calc.AliquotaCofins));
    n.ALIQCSLL->SetAsDecimal(R2(calc.AliquotaCsll));
    n.DATAVCTO->SetAsDate(vcto);
    n.CALCULOUIMP->SetAsInteger(1);
    cdsServicoNota.Post();
    // Called only after Post, when the invoice's row already holds the final values.
    GuardarNotaCalculada();
}
