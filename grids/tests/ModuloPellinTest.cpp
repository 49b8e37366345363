// The Pellin library as the program loads it: the classes it registers by name.
#include "framework/core/Registry.h"

#include <gtest/gtest.h>

namespace
{

TEST(ModuloPellin, RegistersItsClasses)
{
    QStringList classes;
    for (const TnClassInfo *c : nRegisteredClasses())
        if (c->module.compare(QStringLiteral("Pellin"), Qt::CaseInsensitive) == 0)
            classes << c->name;
    classes.sort();
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TKalvoDPAtualizarIndiceIBPTLeiTransp"),
                                    QStringLiteral("TKalvoDPConfiguradorConsultaPersonalizada")}));
}

} // namespace
