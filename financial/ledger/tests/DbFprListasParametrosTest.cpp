// The registers' lists a financial process parameter offers (F2 or "..."): the list has the field whose value the
// parameter takes and the columns that narrow it to a code typed beside it, and the line detail's history takes the
// code of the history chosen in its list.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QLineEdit>
#include <QTest>

namespace
{

class DbFprListasParametrosTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceitas, kReceita}, .Isolar = true});
        // The histories the list offers: the accounting module's, which the financial module reads too.
        Sql("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento de cliente'), "
            "(2, 'Pagamento a fornecedor')");
    }
};

// A list without the field fills nothing in when the clerk picks a row (the bank reconciliation's detail offered
// the histories for a field they do not have).
TEST_F(DbFprListasParametrosTest, EveryListAFinancialParameterOffersHasTheFieldItTakes)
{
    QStringList faltas;
    int vistas = 0;
    for (const TnClassInfo *info : nRegisteredClasses()) {
        if (!info->factory || (info->module != S("Tandril") && info->module != S("Lusend")))
            continue;
        std::unique_ptr<TnComponent> obj;
        try {
            obj = CriarDMNovo(info->name);
        } catch (const EnException &) {
            continue; // a class that cannot stand alone is checked where it is opened
        }
        auto *processo = qobject_cast<TnDMPowerParam *>(obj.get());
        if (!processo)
            continue;
        for (TnpqParamItem *item : processo->npqPowerParam().Items()) {
            if (item->Consult().trimmed().isEmpty())
                continue;
            ++vistas;
            const QString onde = S("%1.%2 (%3)").arg(info->name, item->Alias(), item->Consult());
            const QStringList campos =
                nEditores::SepararCampos(item->ConsultFields().isEmpty() ? item->Dicionario() : item->ConsultFields());
            std::unique_ptr<TnDMClientDataSet> lista = nEditores::CriarEntidade(item->Consult());
            if (!lista) {
                faltas << onde + S(": no such list");
                continue;
            }
            lista->nClientDataSetOpen();
            if (campos.isEmpty() || !lista->nClientDataSet()->FindField(campos.constFirst()))
                faltas << onde + S(": no field ") + campos.value(0);
            // The columns that narrow the list to a code typed beside it: the list's, and a parameter of the panel.
            for (const QString &estreita : campos.mid(1)) {
                const QString coluna = estreita.section(QLatin1Char('='), 0, 0).trimmed();
                const QString origem = estreita.section(QLatin1Char('='), 1).trimmed();
                if (!lista->nClientDataSet()->FindField(coluna))
                    faltas << onde + S(": no field ") + coluna + S(" to narrow by");
                if (origem.isEmpty() || (!origem.at(0).isDigit() && !processo->npqPowerParam().ParamUnCheck(origem)))
                    faltas << onde + S(": narrowed by no parameter ") + origem;
            }
        }
    }
    EXPECT_GT(vistas, 20);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(S("\n")).toStdString();
}

// F2 in the history of a line's detail lists the histories; the one chosen goes into the field and names itself.
TEST_F(DbFprListasParametrosTest, F2InTheDetailsHistoryTakesTheHistoryChosen)
{
    TConta &o = ModeloComOrigem(1, QDate(2026, 3, 10), 20, Decimal(50));
    auto dp = Detalhe(o, tcOrigem, QDate(2026, 3, 10));
    ASSERT_NE(dp, nullptr);
    TnFrmPowerParam frm(*dp);
    KalvoTeste::Mostrar(frm);
    auto *historico = qobject_cast<QLineEdit *>(frm.Editor(S("pHistorico")));
    ASSERT_NE(historico, nullptr);
    historico->setFocus();
    Dialogs().ResponderLista(1);
    QTest::keyClick(historico, Qt::Key_F2);
    EXPECT_EQ(historico->text(), S("2"));
    EXPECT_EQ(dp->Param(S("pHistorico")).GetAsString(), S("2"));
    EXPECT_EQ(o.CodigoHistorico, 2) << "the line takes the history at once";
    auto *descricao = qobject_cast<QLineEdit *>(frm.Editor(S("pDescrHistorico")));
    ASSERT_NE(descricao, nullptr);
    EXPECT_EQ(descricao->text(), S("Pagamento a fornecedor"));
    // The detail's own check finds the history the list offered (it looked in a table nothing wrote).
    try {
        dp->ValidarDado();
    } catch (const EnField &e) {
        EXPECT_NE(e.FieldName(), S("pHistorico")) << e.what();
    }
}

} // namespace
