// Every code field that offers a list (F2) names a list that opens and holds the code and the name shown beside it:
// otherwise F2 fails, the name never shows, and a form that refuses an unknown code as it is left refuses every code.
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/ui/Editores.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

using DbConsultasDosCamposTest = KalvoDbAdminTest;

TEST_F(DbConsultasDosCamposTest, EachLookupNamesAListThatHoldsItsKeyAndTheNameShown)
{
    // Each list opened once: the columns it reads, or why it cannot be opened.
    std::map<QString, std::pair<QStringList, QString>> listas;
    const auto abrirLista = [&](const QString &classe) -> const std::pair<QStringList, QString> & {
        auto it = listas.find(classe);
        if (it != listas.end())
            return it->second;
        std::pair<QStringList, QString> r;
        try {
            std::unique_ptr<TnComponent> obj = CriarDMNovo(classe);
            auto *dm = dynamic_cast<TnDMClientDataSet *>(obj.get());
            if (!dm) {
                r.second = QStringLiteral("não é uma consulta");
            } else {
                dm->nClientDataSetOpen();
                for (int i = 0; i < dm->nClientDataSet()->FieldCount(); ++i)
                    r.first << dm->nClientDataSet()->Fields(i)->FieldName().toUpper();
            }
        } catch (const EnException &e) {
            r.second = e.Message();
        }
        return listas.emplace(classe, r).first->second;
    };

    QStringList problemas;
    int campos = 0;
    for (const TnClassInfo *c : nRegisteredClasses()) {
        if (!c->factory || !c->pegarTipoObjeto || c->pegarTipoObjeto() != 1)
            continue;
        std::unique_ptr<TnComponent> obj;
        try {
            obj = CriarDMNovo(c->name);
        } catch (const EnException &e) {
            problemas << QStringLiteral("%1: %2").arg(c->name, e.Message());
            continue;
        }
        auto *dm = dynamic_cast<TnDMClientDataSet *>(obj.get());
        if (!dm)
            continue;
        for (int i = 0; i < dm->nClientDataSet()->FieldCount(); ++i) {
            const TnField *f = dm->nClientDataSet()->Fields(i);
            const TnDefinicao &d = f->Definicao();
            if (d.LinkLookupDataSetNome.isEmpty())
                continue;
            ++campos;
            const QString onde = QStringLiteral("%1.%2").arg(c->name, f->FieldName());
            // A list of a register this installation lacks (protocols, say) is not offered nor asked.
            const QString lista = nEditores::ResolverClasse(d.LinkLookupDataSetNome);
            if (lista.isEmpty())
                continue;
            const auto &[colunas, erro] = abrirLista(lista);
            if (!erro.isEmpty()) {
                problemas << QStringLiteral("%1: a lista %2 não abre (%3)").arg(onde, lista, erro);
                continue;
            }
            QStringList pedidas = d.LinkLookupKeyFields.split(u';', Qt::SkipEmptyParts);
            if (!d.LinkLookupResultField.isEmpty())
                pedidas << d.LinkLookupResultField;
            for (const QString &p : pedidas)
                if (!colunas.contains(p.trimmed().toUpper()))
                    problemas << QStringLiteral("%1: a lista %2 não tem a coluna %3").arg(onde, lista, p.trimmed());
        }
    }
    EXPECT_GT(campos, 100);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
}

} // namespace
