// The shared office and period parameters: the period's dates as the window and the command line take them, the
// check of their order, and the office proposed from the selection the clerk works in.
#include "framework/modules/ParamComum.h"

#include "framework/core/Exceptions.h"
#include "framework/modules/Selecao.h"

#include <QDate>
#include <gtest/gtest.h>

namespace
{

TEST(ParamComum, APeriodIsTwoDatesAtTheirPositionsWithTheGroupTitleOnTheFirst)
{
    // The four arguments after the panel are the two positions, the required flag and the group
    // title. The returned struct holds references, so the test can type a date through it even
    // though the struct itself is const.
    TnpqPowerParam p;
    const nParamComum::TnPeriodo periodo = nParamComum::AdicionarPeriodo(p, 10, 15, false, QStringLiteral("Filtros"));
    // Addresses are compared, not values: the struct must refer to the items inside the panel.
    // With copies, a date typed through periodo would never reach the parameters the process
    // reads.
    EXPECT_EQ(&periodo.Inicial, &p.Param(QStringLiteral("pDataInicial")));
    EXPECT_EQ(&periodo.Final, &p.Param(QStringLiteral("pDataFinal")));
    for (const TnpqParamItem *item : {&periodo.Inicial, &periodo.Final}) {
        EXPECT_EQ(item->CtrlType(), ntcActData);
        EXPECT_FALSE(item->Requerid());
    }
    EXPECT_EQ(periodo.Inicial.Caption(), QStringLiteral("Data Inicial"));
    EXPECT_EQ(periodo.Final.Caption(), QStringLiteral("Data Final"));
    EXPECT_EQ(periodo.Inicial.Position(), 10);
    EXPECT_EQ(periodo.Final.Position(), 15);
    EXPECT_EQ(periodo.Inicial.CaptionSeparador(), QStringLiteral("Filtros"));
    EXPECT_TRUE(periodo.Final.CaptionSeparador().isEmpty());
    // A typed date is kept in the canonical form the typed getters read.
    periodo.Inicial.SetAsDate(QDate(2026, 2, 28));
    EXPECT_EQ(periodo.Inicial.GetAsDate(), QDate(2026, 2, 28));
}

// A period is refused when both dates are filled in and the final one is earlier. The same day on
// both sides is a valid one-day period, and an empty date on either side leaves nothing to
// compare.
TEST(ParamComum, APeriodIsRefusedOnItsFinalDateOnlyWhenThatDateComesFirst)
{
    const QDate dia(2026, 3, 10);
    struct Caso {
        QDate inicial, final_;
        bool recusado;
    };
    // With dia at 2026-03-10, the refused finals are 2026-03-09 and 2025-03-10; in the last case
    // the initial date moves to 2026-04-10 and the final stays behind it.
    const Caso casos[] = {
        {dia, dia.addDays(-1), true},  {dia, dia, false},
        {dia, dia.addDays(1), false},  {QDate(), dia, false},
        {dia, QDate(), false},         {QDate(), QDate(), false},
        {dia, dia.addYears(-1), true}, {dia.addMonths(1), dia, true},
    };
    for (const Caso &c : casos) {
        TnpqPowerParam p;
        nParamComum::AdicionarPeriodo(p, 1, 2);
        p.Param(QStringLiteral("pDataInicial")).SetAsDate(c.inicial);
        p.Param(QStringLiteral("pDataFinal")).SetAsDate(c.final_);
        // An empty date prints as nothing, so such a case is traced as " .. 2026-03-10". The outer
        // QString turns the concatenation into a real string, whatever type operator+ yields,
        // before toStdString is called.
        SCOPED_TRACE(QString(c.inicial.toString(Qt::ISODate) + QStringLiteral(" .. ") + c.final_.toString(Qt::ISODate))
                         .toStdString());
        try {
            nParamComum::ValidarPeriodo(p, QStringLiteral("Data final antes da inicial"));
            // Reached when the check did not throw, while the handler below covers the refusal, so
            // each case asserts its expectation on exactly one of the two paths.
            EXPECT_FALSE(c.recusado);
        } catch (const EnField &e) {
            EXPECT_TRUE(c.recusado);
            EXPECT_EQ(e.FieldName(), QStringLiteral("pDataFinal"));
            EXPECT_EQ(e.Message(), QStringLiteral("Data final antes da inicial"));
        }
    }
}

TEST(ParamComum, TheOfficeIsACodeFromTheOfficesList)
{
    const TnpqParamDef um = nParamComum::ParamEscritorio(QStringLiteral("pCodigoEscrit"), 3);
    TnpqPowerParam p;
    const TnpqParamItem &item = p.Add(um);
    EXPECT_EQ(item.Caption(), QStringLiteral("Escritório"));
    EXPECT_EQ(item.CtrlType(), ntcLink);
    EXPECT_TRUE(item.Requerid());
    EXPECT_EQ(item.Consult(), QStringLiteral("nMobDCEscritorio"));
    // One office is checked to exist when the process runs; a list of offices is text.
    EXPECT_TRUE(item.EhEscritorio());
    const TnpqParamItem &varios = p.Add(
        nParamComum::ParamEscritorio(QStringLiteral("pEscritorios"), 4, false, QStringLiteral("Escritórios"), true));
    EXPECT_TRUE(varios.ConsultMultSelect());
    EXPECT_FALSE(varios.EhEscritorio());
    EXPECT_FALSE(varios.Requerid());
}

// The office parameter left empty takes the selection's office; one typed, a selection without an office or one
// whose office is unset leave it as it is.
TEST(ParamComum, AnEmptyOfficeIsTheSelectionsOffice)
{
    struct Caso {
        const char *nome;
        bool selecaoTemEscritorio;
        QVariant escritorioSelecao;
        QString digitado, esperado;
        // Zero stands for no office here: the table uses it both for an office left unset and for
        // a selection that has no such parameter.
        int daSelecao;
    };
    const Caso casos[] = {
        {"empty field, office 7", true, 7, QString(), QStringLiteral("7"), 7},
        {"blanks count as empty", true, 7, QStringLiteral("  "), QStringLiteral("7"), 7},
        {"a typed office is kept", true, 7, QStringLiteral("3"), QStringLiteral("3"), 7},
        {"the selection's office unset", true, QVariant(), QString(), QString(), 0},
        {"a selection without an office", false, QVariant(), QString(), QString(), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The selection is shared by the whole program, so it is emptied before each case;
        // otherwise the CodigoEscrit of an earlier case would still be there when a later one
        // expects none.
        nLiberarSelecao();
        // The parameter's name is matched as the hosts spell it.
        if (c.selecaoTemEscritorio)
            nSelecaoAtual().GetParams().CreateParam(TnFieldType::Integer, QStringLiteral("CodigoEscrit"));
        if (c.escritorioSelecao.isValid())
            nSelecaoAtual().GetParams().SetValue(QStringLiteral("CodigoEscrit"), c.escritorioSelecao);
        // A decoy with a similar name and the value 9. No case expects 9, so a lookup that matched
        // the name loosely would show up at once.
        nSelecaoAtual().GetParams().CreateParam(TnFieldType::Integer, QStringLiteral("CodigoEscritorio")).SetValue(9);
        EXPECT_EQ(nParamComum::EscritorioDaSelecao(), c.daSelecao);
        TnpqPowerParam p;
        p.Add(nParamComum::ParamEscritorio(QStringLiteral("pCodigoEscrit"), 0, false));
        p.Add(nParamComum::ParamEscritorio(QStringLiteral("pOutro"), 1, false));
        p.Param(QStringLiteral("pCodigoEscrit")).SetAsString(c.digitado);
        nParamComum::ProporEscritorioDaSelecao(p);
        EXPECT_EQ(p.Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed(), c.esperado);
        // pOutro is never typed into, so it takes the selection's office even in the case where
        // pCodigoEscrit keeps its typed 3: there the two end as 3 and 7. Naming the parameter
        // replaces the default one.
        nParamComum::ProporEscritorioDaSelecao(p, QStringLiteral("pOutro"));
        EXPECT_EQ(p.Param(QStringLiteral("pOutro")).GetAsString(),
                  c.daSelecao ? QString::number(c.daSelecao) : QString());
    }
    // Leaves no office behind for tests that run later in the same program.
    nLiberarSelecao();
}

} // namespace
