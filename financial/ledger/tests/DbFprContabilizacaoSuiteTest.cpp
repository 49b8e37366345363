// The accounting of the sales and incorporation modules' documents by the financial module: sales, construction
// budgets (one document per work and date) and incoming invoices, each through the rules of the table linked to
// its financial account, linked to its entries, generated once and regenerated with replacement.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

class DbFprContabilizacaoSuiteTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {{20, "3.1", 2, 0, "Receita de vendas"},
                             {21, "4.1", 2, 0, "Custos de obras"},
                             {22, "4.2", 2, 0, "Sem tabela"}},
                  .Escritorios = {{1, "Um"}},
                  .Pessoas = {{5, "Comprador Cinco"}, {7, "Fornecedor Sete"}},
                  .Contabiliza = true});
        Sql("insert into FPRCFGVENDA (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
        Sql("insert into FPRCFGINCORPORACAO (CODIGOESCRIT, CONTABILIZA) values (1, 1)");
        Sql("insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (1, 'Vendas', 52), (2, "
            "'Obras', 52)");
        Sql("insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB, "
            "CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (1, 1, 0, 1, 1200, 0, 'A receber [HistFin]', "
            "'VALOR'), (1, 2, 0, -1, 3100, 0, 'Venda [HistFin]', 'VALOR'), (2, 1, 0, 1, 2100, 0, 'Custo "
            "[HistFin]', 'VALOR'), (2, 2, 0, -1, 1100, 0, 'A pagar [HistFin]', 'VALOR')");
        Sql("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (20, 1, 1), "
            "(21, 1, 2)");
        Sql("insert into VENDA (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, DATAVENDA, VALORVENDA, CODIGOCONTA, "
            "HISTORICO) values (1, 3, 5, '2026-01-12', 500.00, 20, 'lote 3'), (1, 4, 5, '2026-02-12', 900.00, 20, "
            "'lote 4')");
        Sql("insert into OBRAORCAMENTO (CODIGOESCRIT, CODIGOOBRA, DATAORCAMENTO, VALORORCAMENTO, CODIGOCONTA, "
            "DESCRICAO) values (1, 4, '2026-01-15', 300.00, 21, 'fundação'), (1, 4, '2026-01-20', 50.00, 21, "
            "'acréscimo')");
        Sql("insert into NOTAENTRADA (CODIGOESCRIT, CODIGONOTAENT, CODIGOPESSOAFIN, DATAENTRADA, VALORNOTA, "
            "CODIGOCONTA, HISTORICO) values (1, 12, 7, '2026-01-18', 80.00, 22, 'NF 12'), (1, 13, 7, '2026-01-19', "
            "90.00, 21, 'NF 13')");
    }
    // "D 2100 100.00 Custo NF 13" per side of the entries a link table ties to documents, sorted.
    static QStringList Partidas(const char *link, const char *condicao = "1 = 1")
    {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
            S("select L.CONTACTBDEB, L.CONTACTBCRED, L.VALORLCTOCTB, L.COMPLHISTCTB, L.DATALCTOCTB from FPRLCTOCTB L "
              "join %1 K on K.CODIGOESCRIT = L.CODIGOESCRIT and K.FPRCHAVELCTOCTB = L.FPRCHAVELCTOCTB where %2")
                .arg(S(link), S(condicao)));
        QStringList out;
        for (r->First(); !r->Eof(); r->Next()) {
            const bool deb = !r->Fields(0)->IsNull();
            out << S("%1 %2 %3 %4 %5")
                       .arg(r->Fields(4)->AsDate().toString(S("dd/MM")), deb ? S("D") : S("C"),
                            (deb ? r->Fields(0) : r->Fields(1))->AsString(), r->Fields(2)->AsDecimal().ToString(2),
                            r->Fields(3)->AsString());
        }
        out.sort();
        return out;
    }
    static TnResultadoExecucao Rodar(const char *classe, const QStringList &params, QStringList *arvore = nullptr)
    {
        QString msgs;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(S(classe), params, &msgs);
        if (arvore)
            *arvore = msgs.split(u'\n', Qt::SkipEmptyParts);
        return r;
    }
    static TnResultadoExecucao Regenerar(const char *deletar, QStringList *arvore = nullptr)
    {
        return Rodar("TnFprDPGerarIntegracaoContabil",
                     {S("pCodigoEscrit=1"), S("pDataInicial=2026-01-01"), S("pDataFinal=2026-01-31"), S("pGerar=6;7;8"),
                      S("pDeletar=%1").arg(S(deletar))},
                     arvore);
    }
};

TEST_F(DbFprContabilizacaoSuiteTest, SalesBudgetsAndIncomingInvoicesAreAccountedOnceAndRegenerated)
{
    // Every run refuses the incoming invoice whose account has no table and keeps the rest: it ends with 3.
    const auto parcial = [](const TnResultadoExecucao &r) -> QString {
        return QString::number(r.CodigoSaida()) + S(" ") + r.Conclusao;
    };
    QStringList arvore;
    ASSERT_EQ(parcial(Regenerar("0", &arvore)), S("3 Concluído: 4 gravados, 1 recusado."))
        << arvore.join(S("|")).toStdString();
    const QStringList venda{S("12/01 C 3100 500.00 Venda lote 3"), S("12/01 D 1200 500.00 A receber lote 3")};
    const QStringList obras{S("15/01 C 1100 300.00 A pagar fundação"), S("15/01 D 2100 300.00 Custo fundação"),
                            S("20/01 C 1100 50.00 A pagar acréscimo"), S("20/01 D 2100 50.00 Custo acréscimo")};
    const QStringList nota{S("19/01 C 1100 90.00 A pagar NF 13"), S("19/01 D 2100 90.00 Custo NF 13")};
    EXPECT_EQ(Partidas("VENDACTB"), venda); // the February sale is outside the period
    EXPECT_EQ(Partidas("OBRAORCAMENTOCTB", "K.CODIGOOBRA = 4"), obras);
    EXPECT_EQ(Contar("OBRAORCAMENTOCTB", "DATAORCAMENTO = ?", {QDate(2026, 1, 20)}), 2);
    EXPECT_EQ(Partidas("NOTAENTRADACTB"), nota);
    // The invoice whose account has no table is refused with its reason, the others are written.
    EXPECT_TRUE(arvore.filter(S("Nota de entrada 12 não foi contabilizada")).size() == 1)
        << arvore.join(S("|")).toStdString();
    EXPECT_TRUE(arvore.filter(S("não disponível")).isEmpty()) << arvore.join(S("|")).toStdString();
    for (int tipo : {6, 7, 8})
        EXPECT_EQ(FprQtdDocumentosDivergentes(tipo, 1, QDate(2026, 1, 1), QDate(2026, 1, 31)), 0) << tipo;
    EXPECT_EQ(Contar("FPRLCTOCTB"), 8);

    // Run again: what is linked is not generated twice; with replacement the same entries are made again.
    ASSERT_EQ(parcial(Regenerar("0")), S("3 Concluído: 4 gravados, 1 recusado (4 já gravado(s) anteriormente)."));
    EXPECT_EQ(Contar("FPRLCTOCTB"), 8);
    Sql("update FPRLCTOCTB set COMPLHISTCTB = 'anterior'");
    ASSERT_EQ(parcial(Regenerar("1")), S("3 Concluído: 4 gravados, 1 recusado."));
    EXPECT_EQ(Contar("FPRLCTOCTB"), 8);
    EXPECT_EQ(Partidas("VENDACTB"), venda);
    EXPECT_EQ(Partidas("OBRAORCAMENTOCTB"), obras);
    EXPECT_EQ(Partidas("NOTAENTRADACTB"), nota);

    // An unbalanced sale stops the export with its question; the export of the three kinds writes the file.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(S("ctb.txt"));
    const QStringList exportar{
        S("pCodigoEscrit=1"), S("pDataInicial=2026-01-01"),    S("pDataFinal=2026-01-31"), S("pTipoCtb=1"),
        S("pGerar=6;7;8"),    S("pArquivoDestino=") + arquivo, S("pGerarInscFederal=0")};
    ASSERT_EQ(parcial(Rodar("TnFprDPGerarContabilizacao", exportar, &arvore)),
              S("3 Concluído: 4 gravados, 1 recusado."))
        << arvore.join(S("|")).toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains(S("500,00")) || texto.contains(S("500.00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(S("90,00")) || texto.contains(S("90.00"))) << texto.toStdString();
    f.close();
    // An unbalanced sale (its debit gone) is asked about before anything is exported; "Sim" shows the divergences
    // and ends the run with no file.
    Sql("delete from FPRLCTOCTB where CONTACTBDEB = 1200");
    QFile::remove(arquivo);
    Dialogs().Responder(S("Sim"));
    Rodar("TnFprDPGerarContabilizacao", exportar, &arvore);
    EXPECT_TRUE(Dialogs().Textos().contains(S("Vendas - Existe divergência entre valores de débito e crédito, deseja "
                                              "verificar?")))
        << Dialogs().Textos().join(S("|")).toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
}

} // namespace
