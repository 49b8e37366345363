// The classes one module reaches in another through an interface: with the program's modules loaded, each is found
// by its registered name and answers the interface its callers take (a class renamed, or one that drops the
// interface, fails here rather than when a person presses the button).
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/contracts/AjusteHistoricos.h"
#include "framework/contracts/AreaTrabalho.h"
#include "framework/contracts/BoletoGrafico.h"
#include "framework/contracts/CaixaItem.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/LancamentoContabil.h"
#include "framework/contracts/LancamentoGerencial.h"
#include "framework/contracts/ReciboDuplicata.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "tests/support/DbAdminTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

using DbContratosTest = KalvoDbAdminTest;

template <class I> std::function<bool(TnComponent *)> Implementa()
{
    return [](TnComponent *obj) { return dynamic_cast<I *>(obj) != nullptr; };
}

TEST_F(DbContratosTest, EachClassReachedAcrossModulesAnswersItsInterface)
{
    struct Caso {
        const char *classe;
        const char *contrato;
        std::function<bool(TnComponent *)> implementa;
    };
    const Caso casos[] = {
        {"TnFprDMFprLctoGer", "IKalvoLancamentoGerencial", Implementa<IKalvoLancamentoGerencial>()},
        {"TnFprDCFprLctoGer", "IKalvoLancamentoGerencial", Implementa<IKalvoLancamentoGerencial>()},
        {"TnFprDPTransacao", "IKalvoAjusteHistoricos", Implementa<IKalvoAjusteHistoricos>()},
        {"TnFprDPAreaTrabalho", "IKalvoAreaTrabalho", Implementa<IKalvoAreaTrabalho>()},
        {"TKalvoRRReciboDuplicataContinuo", "IKalvoReciboDuplicata", Implementa<IKalvoReciboDuplicata>()},
        {"TKalvoRRReciboDuplicataGrafico", "IKalvoReciboDuplicata", Implementa<IKalvoReciboDuplicata>()},
        {"TKalvoRRReciboDuplicataLogotipo", "IKalvoReciboDuplicata", Implementa<IKalvoReciboDuplicata>()},
        {"TKalvoDPGerarBoletoGrafico", "IKalvoBoletoGrafico", Implementa<IKalvoBoletoGrafico>()},
        {"TKalvoDMCaixaItem", "IKalvoCaixaItem", Implementa<IKalvoCaixaItem>()},
        {"TnFprDMFPRLCTOCTB", "IKalvoLancamentoContabil", Implementa<IKalvoLancamentoContabil>()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        ASSERT_TRUE(nClasseDisponivel(QString::fromLatin1(c.classe)));
        std::unique_ptr<TnComponent> obj = CriarDMNovo(QString::fromLatin1(c.classe));
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(c.implementa(obj.get())) << c.classe << " does not implement " << c.contrato;
    }
    // A class that does not implement the interface asked for is refused by name, and nothing stays open.
    try {
        CriarDMAs<IKalvoReciboDuplicata>(QStringLiteral("TnFprDMFprLctoGer"));
        ADD_FAILURE() << "a split entity was taken as a receipt";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TnFprDMFprLctoGer"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(nInstancias(QStringLiteral("TnFprDMFprLctoGer")).isEmpty());
}

} // namespace
