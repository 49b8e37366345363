// No internal name reaches a person: every field of every registered entity and browse is labelled.
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Dicionario.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "tests/support/DbAdminTest.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

using DbRotulosTest = KalvoDbAdminTest;

// Each registered class that can be made by itself, made (a class that cannot be made without its context is not
// shown by itself either).
void CadaClasse(const std::function<void(const TnClassInfo &info, TnComponent &obj)> &fn)
{
    for (const TnClassInfo *info : nRegisteredClasses()) {
        std::unique_ptr<TnComponent> obj;
        try {
            obj = CriarDMNovo(info->name);
        } catch (const EnException &) {
            continue;
        }
        fn(*info, *obj);
    }
}

// Each visible field shows a caption of its own: not empty and not its column name, on entities and
// browses alike (grid headers are the same captions).
TEST_F(DbRotulosTest, EveryVisibleFieldOfEveryEntityAndBrowseHasACaption)
{
    QStringList faltam;
    int classes = 0;
    CadaClasse([&](const TnClassInfo &info, TnComponent &obj) {
        auto *dm = qobject_cast<TnDMClientDataSet *>(&obj);
        if (!dm)
            return;
        ++classes;
        const TnClientDataSet *ds = dm->nClientDataSet();
        for (int c = 0; c < ds->FieldCount(); ++c) {
            const TnField *f = ds->Fields(c);
            if (!f->Visible())
                continue;
            // An abbreviation is its own caption ("CEP", "IRRF"); any other column name is not one.
            static const QStringList siglas = {QStringLiteral("CEP"),    QStringLiteral("IRRF"), QStringLiteral("PIS"),
                                               QStringLiteral("COFINS"), QStringLiteral("CSLL"), QStringLiteral("ISS"),
                                               QStringLiteral("INSS"),   QStringLiteral("CFPS")};
            const QString rotulo = f->DisplayLabel().trimmed();
            if (rotulo.isEmpty() || (rotulo == f->FieldName() && !siglas.contains(rotulo)))
                faltam << info.name + QStringLiteral(".") + f->FieldName();
        }
    });
    EXPECT_GT(classes, 50);
    EXPECT_TRUE(faltam.isEmpty()) << faltam.size() << " sem rótulo:\n" << faltam.join(QLatin1Char('\n')).toStdString();
}

// The columns of the grids a process draws are headed by captions too (a one-character marker column, the
// group's "+"/"-", is headed by nothing on purpose).
TEST_F(DbRotulosTest, EveryColumnOfEveryProcessGridHasACaption)
{
    QStringList faltam;
    int grades = 0;
    CadaClasse([&](const TnClassInfo &info, TnComponent &obj) {
        auto *p = qobject_cast<TnDMPowerParam *>(&obj);
        if (!p)
            return;
        for (const TnpqGradeDef &g : p->GradesDeclaradas()) {
            ++grades;
            const TnClientDataSet *ds = g.DataSet;
            for (int c = 0; c < ds->FieldCount(); ++c) {
                const TnField *f = ds->Fields(c);
                const bool mostrado =
                    g.Colunas.isEmpty() ? f->Visible() : g.Colunas.contains(f->FieldName(), Qt::CaseInsensitive);
                if (!mostrado || (f->DataType() == TnFieldType::String && f->Size() == 1))
                    continue;
                // A field named as a word ("Selecionar") is its own caption; a column name ("VALOR") is not.
                const QString rotulo = f->DisplayLabel().trimmed();
                if (rotulo.isEmpty() || (rotulo == f->FieldName() && rotulo == rotulo.toUpper()))
                    faltam << info.name + QStringLiteral(".") + g.Nome + QStringLiteral(".") + f->FieldName();
            }
        }
    });
    EXPECT_GE(grades, 6);
    EXPECT_TRUE(faltam.isEmpty()) << faltam.size() << " sem rótulo:\n" << faltam.join(QLatin1Char('\n')).toStdString();
}

// The fields of every process panel are captioned in words too: a shown field's caption is neither empty, nor its
// alias, nor a column name ("CODIGOESCRIT"); nor is any caption of a panel, an entity or a browse written in the
// spelling the language left behind ("Seqüência": the diaeresis is no longer written).
TEST_F(DbRotulosTest, EveryShownFieldOfEveryProcessPanelHasACaptionInWords)
{
    static const QRegularExpression nomeDeColuna(QStringLiteral("^[A-Z][A-Z0-9_]{3,}$"));
    static const QRegularExpression trema(QStringLiteral("[üÜ]"));
    QStringList faltam, antigas;
    int paineis = 0;
    CadaClasse([&](const TnClassInfo &info, TnComponent &obj) {
        if (auto *dm = qobject_cast<TnDMClientDataSet *>(&obj)) {
            const TnClientDataSet *ds = dm->nClientDataSet();
            for (int c = 0; c < ds->FieldCount(); ++c)
                if (ds->Fields(c)->DisplayLabel().contains(trema))
                    antigas << info.name + QStringLiteral(".") + ds->Fields(c)->DisplayLabel();
        }
        auto *p = qobject_cast<TnDMPowerParam *>(&obj);
        if (!p)
            return;
        ++paineis;
        for (const TnpqParamItem *item : p->npqPowerParam().Items()) {
            QString rotulo = item->Caption().trimmed();
            if (rotulo.contains(trema))
                antigas << info.name + QStringLiteral(".") + rotulo;
            if (item->Oculto() || !item->Visible())
                continue;
            // A field without a caption of its own is shown with its dictionary entry's.
            if (rotulo.isEmpty())
                rotulo = nRotuloDicionario(item->Dicionario(), item->Alias().mid(1)).trimmed();
            if (rotulo.isEmpty() || rotulo.compare(item->Alias(), Qt::CaseInsensitive) == 0 ||
                nomeDeColuna.match(rotulo).hasMatch())
                faltam << info.name + QStringLiteral(".") + item->Alias() + QStringLiteral(": ") + rotulo;
        }
        for (const TnpqGradeDef &g : p->GradesDeclaradas())
            for (int c = 0; c < g.DataSet->FieldCount(); ++c)
                if (g.DataSet->Fields(c)->DisplayLabel().contains(trema))
                    antigas << info.name + QStringLiteral(".") + g.DataSet->Fields(c)->DisplayLabel();
    });
    EXPECT_GT(paineis, 50);
    EXPECT_TRUE(faltam.isEmpty()) << faltam.size() << " sem rótulo:\n" << faltam.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(antigas.isEmpty()) << antigas.join(QLatin1Char('\n')).toStdString();
}

} // namespace
