// The value conversions of the NFS-e providers: dates by mask, ABRASF date-times and numbers cut to their digits.
#include "framework/xml/XmlConversores.h"
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(XmlConversoresTest, DatesAreReadByTheirMaskAndABadOneIsAnError)
{
    struct Caso {
        const char *mascara, *separador, *texto;
        QDate esperada;
    } casos[] = {
        {"yyyy-mm-dd", "-", "2024-03-15", QDate(2024, 3, 15)},
        {"yyyy-mm-dd", "-", "2024-03-15T16:00:00-03:00", QDate(2024, 3, 15)},
        {"dd/mm/yyyy", "/", "05/03/2024 10:00", QDate(2024, 3, 5)},
        {"yyyy-mm-dd", "-", "  ", QDate()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TnXmlConversores::DateComMascara(S(c.mascara), S(c.separador), S(c.texto)), c.esperada) << c.texto;
    for (const char *ruim : {"2024-02-30", "15-03-2024", "2024-3-15", "2024/03/15", "data"})
        EXPECT_THROW(TnXmlConversores::DateComMascara(S("yyyy-mm-dd"), S("-"), S(ruim)), EnException) << ruim;

    EXPECT_EQ(TnXmlConversores::DateAbrasf(S("2024-03-20T11:12:13")), QDateTime(QDate(2024, 3, 20), QTime(11, 12, 13)));
    EXPECT_FALSE(TnXmlConversores::DateAbrasf(QString()).isValid());
    EXPECT_THROW(TnXmlConversores::DateAbrasf(S("20/03/2024")), EnException);
}

TEST(XmlConversoresTest, NumbersKeepTheirLastDigits)
{
    EXPECT_EQ(TnXmlConversores::IntegerComMaxDigitos(S("202400000000123"), 8), 123); // the year in front goes
    EXPECT_EQ(TnXmlConversores::IntegerComMaxDigitos(S("12.345-6"), 0), 123456);
    EXPECT_EQ(TnXmlConversores::IntegerComMaxDigitos(S("sem número"), 8), 0);
    EXPECT_EQ(TnXmlConversores::IntegerComMaxDigitos(S("1234567890123456789012"), 0), 567890123456789012LL);
}
