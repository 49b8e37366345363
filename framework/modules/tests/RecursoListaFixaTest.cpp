// A list over a fixed set of codes: its rows read back as declared (a description with an apostrophe included), in
// code order, with the code and description fields as the resource types them.
#include "framework/modules/RecursoListaFixa.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "tests/support/DbTest.h"

#include <gtest/gtest.h>

namespace
{

class TTesteDCListaFixa : public TnDM<TTesteDCListaFixa>
{
  public:
    static TnRecursoDM Recurso()
    {
        // Declared out of order: the list is ordered by code.
        return nRecursoListaFixa(L("Situações"), L("SITUACAO"), L("Situação"), 20,
                                 {{7, L("Caixa d'água")}, {2, L("Aberta")}, {4, L("'Entre aspas'")}});
    }
    QString ChavePrimaria() const override { return L("SITUACAO"); }
};
KALVO_REGISTER_CLASS(TTesteDCListaFixa);

class DbRecursoListaFixaTest : public KalvoDbTest
{
};

TEST_F(DbRecursoListaFixaTest, TheRowsReadBackAsDeclaredInCodeOrder)
{
    const TnRecursoDM r = TTesteDCListaFixa::Recurso();
    EXPECT_EQ(r.TipoForm, ntfConGrid);
    EXPECT_EQ(r.Caption, L("Situações"));

    auto dm = CriarDMNovoAs<TTesteDCListaFixa>(L("TTesteDCListaFixa"));
    ASSERT_TRUE(dm);
    dm->nClientDataSetOpen();
    TnClientDataSet &ds = *dm->nClientDataSet();
    ASSERT_EQ(ds.FieldCount(), 2);
    TnField *codigo = ds.FieldByName(L("SITUACAO"));
    TnField *descricao = ds.FieldByName(L("DESCRICAO"));
    ASSERT_TRUE(codigo && descricao);
    EXPECT_NE(dynamic_cast<TnSmallIntField *>(codigo), nullptr);
    EXPECT_EQ(codigo->DisplayLabel(), L("Situação"));
    EXPECT_EQ(descricao->DisplayLabel(), L("Descrição"));
    EXPECT_EQ(descricao->Size(), 20);

    QStringList linhas;
    for (int i = 0; i < ds.RecordCount(); ++i)
        linhas << ds.ValueAt(i, ds.FieldIndex(L("SITUACAO"))).toString() + L("=") +
                      ds.ValueAt(i, ds.FieldIndex(L("DESCRICAO"))).toString();
    EXPECT_EQ(linhas, (QStringList{L("2=Aberta"), L("4='Entre aspas'"), L("7=Caixa d'água")}));
}

} // namespace
