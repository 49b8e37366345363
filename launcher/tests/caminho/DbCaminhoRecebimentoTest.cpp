// Receiving what an office billed, through the program's windows: a generated invoice's receivable received by
// hand on the receipts form (fine, interest, discount and bank fee), the other one by the collective receipt;
// neither is booked on its way in, and "Ajustar Recebimentos" then books both in the financial transactions and the
// bank account's balance.
#include "launcher/tests/caminho/Escriturario.h"
#include "launcher/tests/caminho/ModulosCarregados.h"
#include "tests/support/TestMain.h"

#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmSelecao.h"
#include "framework/users/Users.h"
#include "launcher/KalvoSMenu.h"
#include "tests/support/CaminhoJanelasTeste.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

class DbCaminhoRecebimentoTest : public DbCaminhoTest
{
};

TEST_F(DbCaminhoRecebimentoTest, AnInvoiceReceivedByHandAndAnotherCollectivelyReachTheBankAccount)
{
    // ---- what the billing left: an office that books its receipts in the cash, and two invoices
    Sql("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE, INTEGRARRCTOCAIXA, "
        "CODIGOCAIXAPLANORCTOJURO, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA) "
        "values (1, 1, 0, '1', 320, 321, 322, 323)");
    Sql("insert into FPRCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO3, TIPOGRUPO4) values ('1', 1, 3, 3)");
    Sql("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values (7, 2, '3.1.1', "
        "'Honorários'), (310, 2, '1.1.1', 'Banco'), (320, 2, '3.2.1', 'Juros'), (321, 2, '3.2.2', 'Multas'), "
        "(322, 2, '4.1.1', 'Descontos'), (323, 2, '4.1.2', 'Tarifas')");
    Sql("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'Banco', 310)");
    ServicoHonorarios();
    for (const auto &[cliente, nome, valor] :
         {std::tuple{100, "Padaria", "1000.00"}, std::tuple{101, "Oficina", "333.33"}}) {
        Cliente(cliente, nome);
        Contrato(cliente);
        ServicoFixo(cliente, valor);
    }
    ASSERT_NO_FATAL_FAILURE(FaturarMarco());

    // The financial module beside the program: the collective receipt is then a menu item.
    QTemporaryDir pasta;
    QFile hoskel(QDir(pasta.path()).filePath(S("libHoskel.so")));
    ASSERT_TRUE(hoskel.open(QIODevice::WriteOnly));
    hoskel.close();
    std::unique_ptr<TnComponent> receb = CriarDMNovo(S("TKalvoDMContaRecebida"));
    ASSERT_TRUE(receb);
    QMetaObject::invokeMethod(receb.get(), "SetPastaPrograma", Q_ARG(QString, pasta.path()));
    const auto semModulo =
        qScopeGuard([&] { QMetaObject::invokeMethod(receb.get(), "SetPastaPrograma", Q_ARG(QString, QString())); });

    Escriturario clerk(AbrirMenu());

    // ---- the office and the period of receipts, as the selection leaves them
    for (const auto &[nome, valor] : {std::pair{"CodigoEscrit", "1"}, std::pair{"DataRctoCR_MAIORIGUAL", "2026-03-01"},
                                      std::pair{"DataRctoCR_MENORIGUAL", "2026-04-30"}})
        nSelecaoAtual().GetParams().ParamByName(S(nome)).SetAsString(S(valor));
    nDMSelecao().PublicarValoresGlobais();

    // ---- A1 by hand: the form proposes what is open; the clerk adds the fine, interest and the bank's fee
    auto *frm = qobject_cast<TnFrmCadastro *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Recebimentos")}));
    ASSERT_TRUE(frm);
    ASSERT_TRUE(frm->Incluir());
    Escriturario::Digitar(*frm, "NUMERODCTOCR", S("A1"));
    const auto texto = [frm](const char *campo) {
        // Money shows with its currency sign ("R$ 1.000,00"): the number is compared.
        return qobject_cast<QLineEdit *>(frm->Editor(S(campo))->Editor())->text().remove(S("R$")).trimmed();
    };
    EXPECT_EQ(texto("VALORRCTOCR"), S("1.000,00"));
    EXPECT_EQ(texto("DATARCTOCR"), S("25/03/2026"));
    Escriturario::Digitar(*frm, "DATARCTOCR", S("28032026"));
    Escriturario::Digitar(*frm, "VALORRCTOCR", S("995,00"));
    EXPECT_EQ(texto("DESCONTORCTOCR"), S("5,00")); // the rest offered as discount
    Escriturario::Digitar(*frm, "MULTARCTOCR", S("20,00"));
    Escriturario::Digitar(*frm, "JURORCTOCR", S("3,00"));
    Escriturario::Digitar(*frm, "VALORTARIFA", S("1,50"));
    Escriturario::Digitar(*frm, "CODIGOCAIXACONTA", S("1"));
    Escriturario::Digitar(*frm, "CODIGOCAIXAPLANOCR", S("7"));
    frm->grab().save(QStringLiteral("/tmp/h12-recebimento.png"));
    ASSERT_TRUE(Escriturario::Gravar(*frm))
        << frm->TextoStatus().toStdString() << " / " << Dialogs().Textos().join(S(" | ")).toStdString();
    frm->close();

    // ---- A2 by the collective receipt, received in the same run
    auto *coletivo =
        qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Movimentos"), S("Financeiro"), S("Recebimento Coletivo")}));
    ASSERT_TRUE(coletivo);
    EXPECT_LE(coletivo->height(), 740);
    const auto parametro = [&](const char *alias, const QString &valor) {
        Escriturario::Parametro(*coletivo, alias, valor);
    };
    parametro("pDataInicialVcto", S("01032026"));
    parametro("pDataFinalVcto", S("31032026"));
    parametro("pCodigoContaCaixa", S("1"));
    parametro("pCodigoCaixaPlano", S("7"));
    parametro("pGravar", S("Sim"));
    QTest::mouseClick(coletivo->BotaoExecutar(), Qt::LeftButton);
    const QStringList linhas = coletivo->LinhasMensagens();
    EXPECT_TRUE(linhas.contains(S("Escritório 1, documento A2, Oficina: 333,33 em 25/03/2026")))
        << linhas.join(S(" | ")).toStdString();
    EXPECT_TRUE(linhas.contains(S("Concluído!"))) << linhas.join(S(" | ")).toStdString();
    coletivo->grab().save(QStringLiteral("/tmp/h12-coletivo.png"));
    coletivo->close();

    // ---- both received, neither booked yet: they wait for the adjustment, marked "Integrado"
    EXPECT_EQ(Valor("select count(*) from CONTARECEBER where STATUSCR = 3").toInt(), 2);
    EXPECT_EQ(Valor("select count(*) from CONTARECEBIDA where ORIGEMDADO = 4").toInt(), 2);
    EXPECT_EQ(Valor("select count(*) from FPRACERTOCXFINCR").toInt(), 0);

    // ---- "Ajustar Recebimentos" books both: the bank account holds 995 + 20 + 3 and 333.33
    qputenv("KALVO_DATA_DIR", pasta.path().toUtf8()); // its log
    const auto semDados = qScopeGuard([] { RestaurarPastaDadosDaExecucao(); });
    auto *ajuste = qobject_cast<TnFrmPowerParam *>(clerk.Abrir({S("Utilitários"), S("Ajustar Recebimentos")}));
    ASSERT_TRUE(ajuste);
    Escriturario::Parametro(*ajuste, "pCodigoEscrit", S("1"));
    Escriturario::Parametro(*ajuste, "pCodigoContaOrigemPadrao", S("7"));
    Escriturario::Parametro(*ajuste, "pDataInicial", S("01032026"));
    QTest::mouseClick(ajuste->BotaoExecutar(), Qt::LeftButton);
    EXPECT_TRUE(ajuste->LinhasMensagens().contains(S("Concluído!")))
        << ajuste->LinhasMensagens().join(S(" | ")).toStdString();
    ajuste->close();
    EXPECT_EQ(Valor("select count(*) from FPRACERTOCXFINCR").toInt(), 2);
    EXPECT_EQ(nValor::AsDecimal(Valor("select sum(VALORDEB) - sum(VALORCRED) from FPRCONTASALDO where "
                                      "CODIGOCONTA = 310"),
                                S("saldo"))
                  .ToString(2),
              S("1351.33"));
}

} // namespace
