// Instalments of a header: the split, the due dates, the redistribution of a hand-changed value, and the checks
// before they are handed back.
#include "framework/finance/Parcelamento.h"

#include <gtest/gtest.h>

using namespace nFprParcelamento;

namespace
{

Decimal D(const char *s)
{
    return Decimal::Parse(QString::fromUtf8(s));
}

// Values are compared as text with two decimals, so a failure shows the whole list of instalments
// at once.
QStringList Valores(const QList<TnParcela> &l)
{
    QStringList out;
    for (const TnParcela &p : l)
        out << p.Valor.ToString(2);
    return out;
}

QStringList Datas(const QList<TnParcela> &l)
{
    QStringList out;
    for (const TnParcela &p : l)
        out << p.Vencimento.toString(Qt::ISODate);
    return out;
}

} // namespace

// Each value is the total divided and rounded to cents, and the last instalment takes what is
// left. 0.05 in 3 gives 0.0167, so 0.02 twice and 0.01 at the end; 100.00 in 7 gives 14.29 six
// times, 85.74, and 14.26 at the end. The last can thus be smaller or larger than the others.
TEST(Parcelamento, TheInstalmentsAlwaysAddUpToTheTotalAndFollowTheDueDateKind)
{
    struct Caso {
        const char *total;
        int quantidade;
        QDate primeiro;
        int tipo, prazo;
        QStringList valores, datas;
    } casos[] = {
        {"100.00",
         3,
         QDate(2026, 1, 31),
         VenctoDataFixa,
         0,
         {"33.33", "33.33", "33.34"},
         {"2026-01-31", "2026-02-28", "2026-03-31"}},
        {"100.00",
         3,
         QDate(2028, 1, 31),
         VenctoDataFixa,
         0,
         {"33.33", "33.33", "33.34"},
         {"2028-01-31", "2028-02-29", "2028-03-31"}},
        // Not the last day of January: February's last day, then the 28th on.
        {"10.00",
         3,
         QDate(2026, 1, 30),
         VenctoDataFixa,
         0,
         {"3.33", "3.33", "3.34"},
         {"2026-01-30", "2026-02-28", "2026-03-28"}},
        {"90.00",
         3,
         QDate(2026, 3, 10),
         VenctoDiaVariavel,
         30,
         {"30.00", "30.00", "30.00"},
         {"2026-03-10", "2026-04-09", "2026-05-09"}},
        {"0.05",
         3,
         QDate(2026, 3, 10),
         VenctoDiaVariavel,
         1,
         {"0.02", "0.02", "0.01"},
         {"2026-03-10", "2026-03-11", "2026-03-12"}},
        {"1250.50", 1, QDate(2026, 6, 15), VenctoAVista, 0, {"1250.50"}, {"2026-06-15"}},
        {"100.00",
         7,
         QDate(2026, 12, 31),
         VenctoDataFixa,
         0,
         {"14.29", "14.29", "14.29", "14.29", "14.29", "14.29", "14.26"},
         {"2026-12-31", "2027-01-31", "2027-02-28", "2027-03-31", "2027-04-30", "2027-05-31", "2027-06-30"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.total << " / " << c.quantidade);
        // The last argument is the entry date: it is repeated in each instalment's Lancamento and
        // has no part in the due dates.
        const auto l = Gerar(D(c.total), c.quantidade, c.primeiro, c.tipo, c.prazo, QDate(2026, 1, 5));
        EXPECT_EQ(Valores(l), c.valores);
        EXPECT_EQ(Datas(l), c.datas);
        for (int i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].Parcela, i + 1);
            EXPECT_EQ(l[i].Lancamento, QDate(2026, 1, 5));
        }
        // An empty text from Conferir means the list is accepted; otherwise it returns the message
        // for the user.
        EXPECT_EQ(Conferir(l, D(c.total)), QString());
    }
    // A count of zero gives an empty list, with no division by it.
    EXPECT_TRUE(Gerar(D("10"), 0, QDate(2026, 1, 1), 0, 0, QDate(2026, 1, 1)).isEmpty());
}

TEST(Parcelamento, AHandChangedValueIsSharedByTheInstalmentsAfterIt)
{
    auto l = Gerar(D("100.00"), 4, QDate(2026, 3, 10), VenctoDataFixa, 0, QDate(2026, 3, 1));
    // The index counts from 0. What remains of the total, 100.00 - 10.00 = 90.00, is split over
    // the three instalments after the changed one.
    Redistribuir(l, 0, D("10.00"), D("100.00"));
    EXPECT_EQ(Valores(l), (QStringList{"10.00", "30.00", "30.00", "30.00"}));

    // A third that does not divide: the last takes the rest.
    l = Gerar(D("100.00"), 4, QDate(2026, 3, 10), VenctoDataFixa, 0, QDate(2026, 3, 1));
    // 74.99 over three is 24.9967, rounded to 25.00; the last one gets 74.99 - 50.00 = 24.99.
    Redistribuir(l, 0, D("25.01"), D("100.00"));
    EXPECT_EQ(Valores(l), (QStringList{"25.01", "25.00", "25.00", "24.99"}));
    EXPECT_EQ(Conferir(l, D("100.00")), QString());

    // The last alone: nothing else moves, and the check reports the difference.
    l = Gerar(D("100.00"), 4, QDate(2026, 3, 10), VenctoDataFixa, 0, QDate(2026, 3, 1));
    Redistribuir(l, 3, D("30.00"), D("100.00"));
    EXPECT_EQ(Valores(l), (QStringList{"25.00", "25.00", "25.00", "30.00"}));
    // The sum is 3 x 25.00 + 30.00 = 105.00. The message writes amounts with a decimal comma, and
    // the text must match to the letter, line breaks included.
    EXPECT_EQ(Conferir(l, D("100.00")), QString::fromUtf8("O valor informado nos títulos difere do total informado "
                                                          "no cabeçalho! \nValor Calculado: 105,00\nValor "
                                                          "Cabeçalho: 100,00"));
}

TEST(Parcelamento, TheChecksRefuseAZeroValueAndADueDateBeforeThePreviousOne)
{
    // The due dates are 10 March, 10 April and 10 May. Each check below works on its own copy of
    // this valid list, so one change at a time is tested.
    auto l = Gerar(D("100.00"), 3, QDate(2026, 3, 10), VenctoDataFixa, 0, QDate(2026, 3, 1));
    auto zero = l;
    // Zeroing this value also brings the sum down to 66.67, so the expected message shows that the
    // zero check comes before the comparison with the total.
    zero[1].Valor = Decimal();
    EXPECT_EQ(Conferir(zero, D("100.00")), QString::fromUtf8("Não pode existir título com valor zerado!"));
    auto antes = l;
    // One day before the second instalment's 10 April is enough to be refused. The message counts
    // from 1, so index 2 is "parcela 3".
    antes[2].Vencimento = QDate(2026, 4, 9);
    EXPECT_EQ(Conferir(antes, D("100.00")),
              QString::fromUtf8("A data de vencimento da parcela 3 não pode ser menor que a anterior informada!"));
    auto igual = l;
    // Two instalments may fall due on the same day; only an earlier date is refused.
    igual[2].Vencimento = igual[1].Vencimento;
    EXPECT_EQ(Conferir(igual, D("100.00")), QString());
}
