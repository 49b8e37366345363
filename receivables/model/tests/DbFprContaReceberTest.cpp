// Financial receivables on a database: a header saved with its instalments in one write (a failing instalment
// writes no header), the instalment editor in the window, the receipts that settle instalments through
// transactions (on time, late, partly, above the balance, undone) and the guarantors of a promissory note.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/core/Registry.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/ui/GradeProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace
{

class DbFprContaReceberTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kAtivo, kCaixa, kReceitas, kReceitaServicos},
                  .Pessoas = {{5, "Cliente Cinco"}, {6, "Fiador Seis"}, {7, "Fiador Sete"}, {8, "Fiador Oito"}},
                  .Isolar = true});
    }
    // A header not posted: 100.00 in three monthly instalments from 31/01/2026.
    static void Novo(TnDMClientDataSet &dm, bool anexar = true)
    {
        NovoTitulo(dm, nFprLadoReceber(), 20, anexar);
        dm.Campo(S("TIPODOCCAB"))->SetAsInteger(1);
        dm.Campo(S("ESPECIENF"))->SetAsString(S("NF"));
        dm.Campo(S("NUMERONF"))->SetAsInteger(123);
    }
    // "instalment due value balance situation document" of every instalment of header `cab`.
    static QStringList Parcelas(int cab) { return ParcelasTitulo(nFprLadoReceber(), cab, "DOCUMENTO%S"); }
    static QString Cabecalho(int cab)
    {
        auto ds = Nutildb::AbrirSQL(S("select PARCELASCAB, VALORRECCAB from FPRCONTARECEBERCAB where CODIGOESCRIT = 1 "
                                      "and CODIGORECEBERCAB = ?"),
                                    {cab});
        return ds->Eof() ? QString()
                         : S("%1 %2").arg(ds->Fields(0)->AsInteger()).arg(ds->Fields(1)->AsDecimal().ToString(2));
    }
    static int CodigoParcela(int cab, int parcela)
    {
        return nValor::AsInteger(
            Valor("FPRCONTARECEBER", "CODIGORECEBER", "CODIGORECEBERCAB = ? and PARCELAREC = ?", {cab, parcela}),
            S("CODIGORECEBER"));
    }
    static QString Saldo(int receber)
    {
        auto ds = Nutildb::AbrirSQL(S("select SALDOREC, SITUACAOREC from FPRCONTARECEBER where CODIGORECEBER = ?"),
                                    {receber});
        return S("%1 %2").arg(ds->Fields(0)->AsDecimal().ToString(2)).arg(ds->Fields(1)->AsInteger());
    }
    struct Recebimento {
        int cab = 1, receber = 0;
        const char *valor = "0";
        QDate data = QDate(2026, 1, 31);
        const char *juro = "0", *multa = "0", *desconto = "0";
    };
    // A receipt transaction of instalment `r.receber` into the cash account: its code, 0 when refused (`erro`
    // then holds the model's messages).
    static int Receber(const Recebimento &r, QString *erro = nullptr)
    {
        TTransacao t;
        t.CodigoEscrit = 1;
        t.FinalidadeAcerto = 1;
        t.DataTransacao = r.data;
        t.CodigoPessoaFin = 5;
        TConta &o = t.AddContaOrigem();
        t.SetCodigoConta(o, 20);
        o.Titulo.FCodigoReceberCab = r.cab;
        o.Titulo.FCodigoReceber = r.receber;
        o.Titulo.FCodigoTitulo = QString::number(r.receber);
        t.SetValorConta(o, Decimal::Parse(S(r.valor)));
        o.Juro = Decimal::Parse(S(r.juro));
        o.Multa = Decimal::Parse(S(r.multa));
        o.Desconto = Decimal::Parse(S(r.desconto));
        TConta &d = t.AddContaDestino();
        t.SetCodigoConta(d, 10);
        t.SetValorConta(d, o.ValorTotal());
        if (!t.Salvar()) {
            if (erro)
                *erro = t.TextoMensagens();
            return 0;
        }
        return t.CodigoTransacao;
    }
    static Decimal Caixa(int conta)
    {
        const QVariant v = Valor("FPRCAIXA", "sum(VALORCAIXA)", "CODIGOCONTA = ?", {conta});
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, S("VALORCAIXA"));
    }
    // Makes every insert into FPRCONTARECEBER fail.
    void FalharParcelas()
    {
        QSqlQuery q(Con().Database());
        if (UsingPostgres()) {
            ASSERT_TRUE(q.exec(S("create function FALHAR_PARCELA() returns trigger language plpgsql as "
                                 "$$ begin raise exception 'parcela recusada'; end $$")));
            ASSERT_TRUE(q.exec(S("create trigger TRG_FALHAR_PARCELA before insert on FPRCONTARECEBER for each row "
                                 "execute function FALHAR_PARCELA()")));
        } else {
            ASSERT_TRUE(q.exec(S("create trigger TRG_FALHAR_PARCELA before insert on FPRCONTARECEBER begin select "
                                 "raise(abort, 'parcela recusada'); end")));
        }
    }
};

// Saved, the header and its instalments are written together (the total split to the cent, the last taking the
// rest); when an instalment cannot be written, no header is left behind claiming instalments it does not have.
TEST_F(DbFprContaReceberTest, TheHeaderAndItsInstalmentsAreWrittenInOneWrite)
{
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    ASSERT_TRUE(dm);
    Novo(*dm);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Cabecalho(1), S("3 100.00"));
    EXPECT_EQ(Parcelas(1), QStringList({S("1 2026-01-31 33.33 33.33 1 NF/123"), S("2 2026-02-28 33.33 33.33 1 NF/123"),
                                        S("3 2026-03-31 33.34 33.34 1 NF/123")}));
    EXPECT_EQ(nValor::AsInteger(Valor("FPRCONTARECEBERCAB", "ORIGEMREC", "CODIGORECEBERCAB = 1"), S("ORIGEMREC")), 1);

    FalharParcelas();
    if (HasFatalFailure())
        return;
    Novo(*dm);
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException);
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 1);
    EXPECT_EQ(Contar("FPRCONTARECEBER"), 3);
}

// The revenue account is typed by code, classification, the start of its description (a choice when several
// start so) or the CPF of the account's person; "0" or nothing empties it, a text that finds nothing is refused
// on the field. In the window the text typed goes through the same reading.
TEST_F(DbFprContaReceberTest, TheAccountIsTypedByCodeClassificationNameOrRegistration)
{
    Sql("update PESSOAFINANCEIRO set INSCFEDERAL = '123.456.789-09' where CODIGOPESSOAFIN = 5");
    Sql("update FPRCONTA set CODIGOPESSOACONTA = 5 where CODIGOCONTA = 10");
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm);
    TnField *conta = dm->Campo(S("CODIGOCONTA"));
    struct Caso {
        const char *texto;
        QVariant esperado;
        int escolha = -1; // the list answer when several accounts are offered
    };
    const std::vector<Caso> casos = {{"20", 20},         {"3.1", 20},         {"receita de", 20},
                                     {"Receita", 20, 1}, {"12345678909", 10}, {"123.456.789-09", 10},
                                     {"0", QVariant()},  {"  ", QVariant()}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        conta->SetAsInteger(1);
        if (c.escolha >= 0)
            Dialogs().ResponderLista(c.escolha);
        EXPECT_TRUE(dm->DigitarTexto(conta, S(c.texto)));
        EXPECT_EQ(conta->IsNull() ? QVariant() : QVariant(conta->AsInteger()), c.esperado);
    }
    QString campo;
    EXPECT_EQ(Falha([&] { dm->DigitarTexto(conta, S("Despesas")); }, &campo), TFprMensagens::ContaNaoLocalizada());
    EXPECT_EQ(campo, S("CODIGOCONTA"));
    EXPECT_FALSE(dm->DigitarTexto(dm->Campo(S("PARCELASCAB")), S("3")));
    dm->nClientDataSet()->Cancel();

    auto janela = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMFprContaReceberCab"));
    std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(janela.get(), nullptr)));
    ASSERT_TRUE(frm);
    frm->resize(1024, 768);
    KalvoTeste::Mostrar(*frm);
    ASSERT_TRUE(frm->Incluir());
    auto *editor = frm->findChild<QLineEdit *>(S("CODIGOCONTA"));
    ASSERT_TRUE(editor);
    editor->setFocus();
    QTest::keyClicks(editor, S("Receita de"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(janela->Campo(S("CODIGOCONTA"))->AsInteger(), 20) << frm->TextoStatus().toStdString();
    janela->nClientDataSet()->Cancel();
}

// The header's checks, each on its field, before anything is written.
TEST_F(DbFprContaReceberTest, RefusedHeadersWriteNothing)
{
    struct Caso {
        const char *campo;
        std::function<void(TnDMClientDataSet &)> mudar;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {"PARCELASCAB", [](TnDMClientDataSet &d) { d.Campo(S("PARCELASCAB"))->SetAsInteger(0); },
         TFprMensagens::NumeroDeParcelasMaiorQueZero()},
        {"DIASVENCTOCAB", [](TnDMClientDataSet &d) { d.Campo(S("TIPOVENCTOCAB"))->SetAsInteger(1); },
         TFprMensagens::PrazoEntreParcelasMaiorQueZero()},
        {"VALORRECCAB", [](TnDMClientDataSet &d) { d.Campo(S("VALORRECCAB"))->SetAsDecimal(Decimal(-1)); },
         TFprMensagens::ZeroNegativoTitulo()},
        {"CODIGOCONTA", [](TnDMClientDataSet &d) { d.Campo(S("CODIGOCONTA"))->SetAsInteger(3); },
         TFprMensagens::TipoContaSintetica()},
    };
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        Novo(*dm);
        c.mudar(*dm);
        QString campo;
        EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Post(); }, &campo), c.mensagem);
        EXPECT_EQ(campo, S(c.campo));
        dm->nClientDataSet()->Cancel();
    }
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 0);
    EXPECT_EQ(Contar("FPRCONTARECEBER"), 0);
}

// In the window: the clerk types the receivable, saves, and the instalment editor opens at 500x500; its first
// value is typed over and Esc confirms, so the receivable is saved with the instalments as edited. A cancelled
// editor leaves the record in edit with nothing written.
TEST_F(DbFprContaReceberTest, TheInstalmentEditorOpensOnTheSaveInTheWindow)
{
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(S("TnFprDMFprContaReceberCab"));
    ASSERT_TRUE(dm);
    std::unique_ptr<TnFrmCadastro> frm(qobject_cast<TnFrmCadastro *>(nCriarFormulario(dm.get(), nullptr)));
    ASSERT_TRUE(frm);
    frm->resize(1024, 768);
    KalvoTeste::Mostrar(*frm);
    ASSERT_TRUE(frm->Incluir());
    Novo(*dm, false);
    dm->Campo(S("PARCELASCAB"))->SetAsInteger(4);
    dm->Campo(S("VALORRECCAB"))->SetAsDecimal(Decimal::Parse(S("1000.01")));

    bool confirmar = false;
    int vezes = 0;
    nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        ++vezes;
        auto *editor = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_EQ(obj.ClassName(), S("TnFprDPDetalhamentoTitulo"));
        EXPECT_EQ(QSize(largura, altura), QSize(500, 500));
        if (!editor || !confirmar)
            return false; // the editor closed unconfirmed
        TnFrmPowerParam janela(*editor, frm.get());
        janela.resize(largura, altura);
        janela.show();
        QApplication::setActiveWindow(&janela);
        TnGradeProcesso *grade = janela.Grade(S("grdParcelas"));
        EXPECT_TRUE(grade);
        if (!grade)
            return false;
        QTableView *t = grade->Tabela();
        EXPECT_EQ(t->model()->rowCount(), 4);
        KalvoTeste::DigitarCelula(t, 0, grade->Modelo()->ColunaDoCampo(S("VALORTOTAL")), S("100,00"));
        QApplication::processEvents();
        QTest::keyClick(t, Qt::Key_Escape);
        return janela.result() == QDialog::Accepted;
    });
    QTest::keyClick(frm.get(), Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_EQ(vezes, 1);
    EXPECT_NE(dm->nClientDataSet()->State(), dsBrowse);
    EXPECT_EQ(Contar("FPRCONTARECEBERCAB"), 0);

    confirmar = true;
    QTest::keyClick(frm.get(), Qt::Key_F6);
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(dm->nClientDataSet()->State(), dsBrowse) << frm->TextoStatus().toStdString();
    EXPECT_EQ(Cabecalho(1), S("4 1000.01"));
    EXPECT_EQ(Parcelas(1),
              QStringList({S("1 2026-01-31 100.00 100.00 1 NF/123"), S("2 2026-02-28 300.00 300.00 1 NF/123"),
                           S("3 2026-03-31 300.00 300.00 1 NF/123"), S("4 2026-04-30 300.01 300.01 1 NF/123")}));
    // The instalments page shows them at once.
    ASSERT_TRUE(frm->Detalhe(0));
    EXPECT_EQ(frm->Detalhe(0)->Modelo()->rowCount(), 4);
    QApplication::processEvents();
    EXPECT_EQ(KalvoTeste::CelulasCortadas(frm->Detalhe(0)->Tabela()), QStringList());
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/conta_receber.png"));
}

// Receipts through transactions: on time in full, late with interest and fine, partly and then the rest; a
// receipt above what is open is refused and writes nothing; each settlement and link row is written with the
// transaction, and deleting a transaction gives the instalment back its balance and situation.
TEST_F(DbFprContaReceberTest, InstalmentsAreSettledByReceiptsAndGivenBackWhenTheyAreUndone)
{
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm);
    dm->nClientDataSet()->Post();
    const int p1 = CodigoParcela(1, 1), p2 = CodigoParcela(1, 2), p3 = CodigoParcela(1, 3);

    const int noPrazo = Receber({.receber = p1, .valor = "33.33"});
    ASSERT_GT(noPrazo, 0);
    EXPECT_EQ(Saldo(p1), S("0.00 3"));

    // Late: interest and fine go with the settlement and into the cash; the balance loses the value only.
    const int atrasado =
        Receber({.receber = p2, .valor = "33.33", .data = QDate(2026, 3, 15), .juro = "1.50", .multa = "0.67"});
    ASSERT_GT(atrasado, 0);
    EXPECT_EQ(Saldo(p2), S("0.00 3"));
    auto bx = Nutildb::AbrirSQL(S("select VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, DATALANCAMENTOBAIXA from "
                                  "FPRCONTARECEBERBAIXA where CODIGORECEBER = ? and CODIGOACERTO = ?"),
                                {p2, atrasado});
    ASSERT_FALSE(bx->Eof());
    EXPECT_EQ(bx->Fields(0)->AsDecimal(), Decimal::Parse(S("33.33")));
    EXPECT_EQ(bx->Fields(1)->AsDecimal(), Decimal::Parse(S("1.50")));
    EXPECT_EQ(bx->Fields(2)->AsDecimal(), Decimal::Parse(S("0.67")));
    EXPECT_EQ(bx->Fields(3)->AsDate(), QDate(2026, 3, 15));
    EXPECT_EQ(Caixa(10), Decimal::Parse(S("68.83")));

    // Partly, then more than is left (refused, nothing written), then the rest.
    const int parcial = Receber({.receber = p3, .valor = "20.00"});
    ASSERT_GT(parcial, 0);
    EXPECT_EQ(Saldo(p3), S("13.34 2"));
    QString erro;
    const int acertos = Contar("FPRACERTO");
    EXPECT_EQ(Receber({.receber = p3, .valor = "13.35"}, &erro), 0);
    EXPECT_EQ(erro, TFprMensagens::ValorMaiorQueSaldo(p3, Decimal::Parse(S("13.34"))));
    EXPECT_EQ(Contar("FPRACERTO"), acertos);
    EXPECT_EQ(Contar("FPRCONTARECEBERBAIXA", "CODIGORECEBER = ?", {p3}), 1);
    const int resto = Receber({.receber = p3, .valor = "13.34"});
    ASSERT_GT(resto, 0);
    EXPECT_EQ(Saldo(p3), S("0.00 3"));

    // One link row per settled instalment and transaction, as a settled origin (operation 1).
    EXPECT_EQ(Contar("FPRACERTOCR", "OPERACAOACERTO = 1"), 4);
    EXPECT_EQ(Contar("FPRACERTOCR", "CODIGOACERTO = ? and CODIGORECEBERCAB = 1 and CODIGORECEBER = ?", {atrasado, p2}),
              1);

    // A settled instalment is not settled again; a later settlement of the title must be undone first.
    EXPECT_EQ(Receber({.receber = p1, .valor = "0.01"}, &erro), 0);
    TTransacao del;
    del.CodigoEscrit = 1;
    del.CodigoTransacao = parcial;
    EXPECT_FALSE(del.ValidarDeletar());
    del.CodigoTransacao = resto;
    ASSERT_TRUE(del.ValidarDeletar()) << del.TextoMensagens().toStdString();
    ASSERT_TRUE(del.Deletar()) << del.TextoMensagens().toStdString();
    EXPECT_EQ(Saldo(p3), S("13.34 2"));
    del.CodigoTransacao = parcial;
    ASSERT_TRUE(del.ValidarDeletar()) << del.TextoMensagens().toStdString();
    ASSERT_TRUE(del.Deletar());
    EXPECT_EQ(Saldo(p3), S("33.34 1"));
    del.CodigoTransacao = atrasado;
    ASSERT_TRUE(del.ValidarDeletar());
    ASSERT_TRUE(del.Deletar());
    EXPECT_EQ(Saldo(p2), S("33.33 1"));
    EXPECT_EQ(Contar("FPRCONTARECEBERBAIXA", "CODIGOACERTO <> ?", {noPrazo}), 0);
    EXPECT_EQ(Contar("FPRACERTOCR", "CODIGOACERTO <> ?", {noPrazo}), 0);
    EXPECT_EQ(Caixa(10), Decimal::Parse(S("33.33")));

    // A received header keeps its instalments: it cannot be deleted.
    dm->nClientDataSet()->Refresh();
    dm->nClientDataSet()->First();
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Delete(); }), TFprMensagens::TitulosComPagamento());
    EXPECT_EQ(Contar("FPRCONTARECEBER"), 3);
}

// The transaction editor's receipt lists the office's open receivable instalments ("Contas a Receber"); titles
// handed over in pListaTitulosBaixar are chosen at their balance without the dialog, and the save settles them.
TEST_F(DbFprContaReceberTest, AReceiptInTheEditorChoosesReceivableTitles)
{
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm);
    dm->nClientDataSet()->Post();
    const int p1 = CodigoParcela(1, 1), p2 = CodigoParcela(1, 2);
    ASSERT_GT(Receber({.receber = p2, .valor = "10.00"}), 0);

    std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
    ASSERT_TRUE(e);
    e->Configurar();
    e->Param(S("pCodigoEscrit")).SetAsInteger(1);
    e->Param(S("pTipoOper")).SetAsInteger(1);
    e->Param(S("pDataOper")).SetAsDate(QDate(2026, 2, 5));
    e->Param(S("pListaTitulosBaixar")).SetAsString(S("1|1|%1|,1|1|%2|").arg(p1).arg(p2));
    e->Param(S("pContasDestino")).SetAsString(S("10="));
    e->ExecutarExterno();
    TTransacao &t = TTransacao::GetInstance();
    ASSERT_EQ(t.Origem.size(), 2u);
    EXPECT_EQ(t.Origem[0]->Titulo.FCodigoReceber, p1);
    EXPECT_EQ(t.Origem[0]->Titulo.FCodigoReceberCab, 1);
    EXPECT_EQ(t.Origem[0]->CodigoConta, 20);
    EXPECT_EQ(t.Origem[0]->ValorConta, Decimal::Parse(S("33.33")));
    EXPECT_EQ(t.Origem[1]->ValorConta, Decimal::Parse(S("23.33")));
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    EXPECT_EQ(Saldo(p1), S("0.00 3"));
    EXPECT_EQ(Saldo(p2), S("0.00 3"));
    const int acerto = nValor::AsInteger(Valor("FPRACERTO", "max(CODIGOACERTO)"), S("CODIGOACERTO"));
    EXPECT_EQ(nValor::AsDecimal(Valor("FPRCONTARECEBERBAIXA", "sum(VALORBAIXA)", "CODIGOACERTO = ?", {acerto}),
                                S("VALORBAIXA")),
              Decimal::Parse(S("56.66")));
    // The titles' revenue account is credited, the cash debited.
    EXPECT_EQ(Contar("FPRACERTOCX", "CODIGOACERTO = ? and CODIGOCONTA = 20 and CODIGORECEBER is not null", {acerto}),
              2);
    EXPECT_EQ(Contar("FPRACERTOCR", "CODIGOACERTO = ?", {acerto}), 2);
}

// In the window: a receipt's "Contas a Receber" (Shift+Ctrl+T) lists the client's open instalments; Enter chooses
// one at its balance, and the saved receipt settles it.
TEST_F(DbFprContaReceberTest, AReceiptChoosesItsTitleInTheTitlesDialog)
{
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm);
    dm->nClientDataSet()->Post();
    std::unique_ptr<TnDMPowerParamTab> e(CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao")));
    ASSERT_TRUE(e);
    e->Configurar();
    e->Param(S("pCodigoEscrit")).SetAsInteger(1);
    e->Param(S("pTipoOper")).SetAsInteger(1);
    e->Param(S("pDataOper")).SetAsDate(QDate(2026, 2, 5));
    e->ExecutarExterno();
    TnFrmPowerParam editor(*e);
    editor.resize(1024, 768);
    KalvoTeste::Mostrar(editor);
    QPushButton *titulos = editor.BotaoProcesso(S("btnTitulos"));
    ASSERT_NE(titulos, nullptr);
    EXPECT_EQ(titulos->text(), S("Contas a Receber"));
    ASSERT_TRUE(titulos->isEnabled());
    int chamadas = 0;
    nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        ++chamadas;
        auto *dp = qobject_cast<TnDMPowerParam *>(&obj);
        EXPECT_EQ(obj.ClassName(), S("TnFprDPTransacaoTitulo"));
        if (!dp)
            return false;
        TnFrmPowerParam frm(*dp);
        frm.resize(largura, altura);
        KalvoTeste::Mostrar(frm);
        EXPECT_EQ(frm.windowTitle(), S("Contas a Receber"));
        TnGradeProcesso *g = frm.Grade(S("grdTitulos"));
        EXPECT_NE(g, nullptr);
        if (!g)
            return false;
        QTableView *tv = g->Tabela();
        EXPECT_EQ(tv->model()->rowCount(), 3);
        tv->setFocus();
        tv->setCurrentIndex(tv->model()->index(1, 1));
        QTest::keyClick(tv, Qt::Key_Return);
        EXPECT_EQ(g->Rodape()->text(), S("Valor Total Títulos R$ 33,33    Quantidade Títulos 1"));
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/receber-titulos.png"));
        frm.reject();
        return true;
    });
    QTest::keyClick(&editor, Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier);
    for (int i = 0; i < 50 && chamadas == 0; ++i)
        QTest::qWait(20);
    ASSERT_EQ(chamadas, 1);
    // The next entry, after the save, opens with the titles again: closed there (Esc).
    nSetExibirModal([](TnComponent &, int, int) { return false; });
    TTransacao &t = TTransacao::GetInstance();
    ASSERT_EQ(t.Origem.size(), 1u);
    EXPECT_EQ(t.Origem[0]->Titulo.FCodigoReceber, CodigoParcela(1, 2));
    int hash = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AdicionarDestino", Q_RETURN_ARG(int, hash), Q_ARG(int, 10),
                                          Q_ARG(QString, QString())));
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    ASSERT_TRUE(t.OperacaoSucesso) << t.TextoMensagens().toStdString();
    EXPECT_EQ(Saldo(CodigoParcela(1, 2)), S("0.00 3"));
}

// A promissory-note receivable has one note per instalment, numbered by the instalment; the notes go when the
// document type changes to another and come back when it is a promissory note again; an instalment's new due date
// moves its note. An open instalment's new value moves its balance and the header's total; a received one is no
// longer edited and its receivable no longer deleted.
TEST_F(DbFprContaReceberTest, PromissoryNotesAndInstalmentEditsFollowTheInstalments)
{
    const auto notas = [] {
        QStringList out;
        auto ds = Nutildb::AbrirSQL(S("select N.NUMERONOTAPROMISSORIA, N.VALORPROMISSORIA, N.DATAEMISSAO, "
                                      "N.DATAVENCIMENTO, N.CODIGOPESSOAFIN from NOTAPROMISSORIA N join FPRCONTARECEBER "
                                      "R on R.CODIGOESCRIT = N.CODIGOESCRIT and R.CODIGONOTAPROMISSORIA = "
                                      "N.CODIGONOTAPROMISSORIA order by N.NUMERONOTAPROMISSORIA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            out << S("%1 %2 %3 %4 %5")
                       .arg(ds->Fields(0)->AsInteger())
                       .arg(ds->Fields(1)->AsDecimal().ToString(2), ds->Fields(2)->AsDate().toString(Qt::ISODate),
                            ds->Fields(3)->AsDate().toString(Qt::ISODate))
                       .arg(ds->Fields(4)->AsInteger());
        return out;
    };
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm);
    dm->Campo(S("TIPODOCCAB"))->SetAsInteger(3);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(notas(), QStringList({S("1 33.33 2026-01-10 2026-01-31 5"), S("2 33.33 2026-01-10 2026-02-28 5"),
                                    S("3 33.34 2026-01-10 2026-03-31 5")}));
    EXPECT_EQ(Contar("NOTAPROMISSORIA"), 3);

    dm->nClientDataSet()->Edit();
    dm->Campo(S("TIPODOCCAB"))->SetAsInteger(1);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contar("NOTAPROMISSORIA"), 0);
    EXPECT_EQ(Contar("FPRCONTARECEBER", "CODIGONOTAPROMISSORIA is not null"), 0);
    dm->nClientDataSet()->Edit();
    dm->Campo(S("TIPODOCCAB"))->SetAsInteger(3);
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Contar("NOTAPROMISSORIA"), 3);

    auto parcelas = Abrir("TnFprDMFprContaReceber");
    ASSERT_TRUE(parcelas->nClientDataSet()->Locate(S("PARCELAREC"), QVariantList{2}));
    parcelas->nClientDataSet()->Edit();
    parcelas->Campo(S("DATAVENCIMENTOREC"))->SetAsDate(QDate(2026, 3, 5));
    parcelas->nClientDataSet()->Post();
    EXPECT_EQ(notas().value(1), S("2 33.33 2026-01-10 2026-03-05 5"));

    // A new value of an open instalment: its balance and the header's total follow. A received one is not edited.
    parcelas->nClientDataSet()->Edit();
    parcelas->Campo(S("VALORREC"))->SetAsDecimal(Decimal::Parse(S("40.00")));
    parcelas->nClientDataSet()->Post();
    EXPECT_EQ(Cabecalho(1), S("3 106.67"));
    EXPECT_EQ(Saldo(CodigoParcela(1, 2)), S("40.00 1"));
    ASSERT_GT(Receber({.receber = CodigoParcela(1, 1), .valor = "10.00"}), 0);
    parcelas->nClientDataSet()->Refresh();
    ASSERT_TRUE(parcelas->nClientDataSet()->Locate(S("PARCELAREC"), QVariantList{1}));
    EXPECT_EQ(Falha([&] { parcelas->nClientDataSet()->Edit(); }),
              S("Não é permitido alterar um título que esteja negociado, quitado ou parcialmente quitado!"));
    EXPECT_EQ(Falha([&] { parcelas->nClientDataSet()->Delete(); }),
              S("Não é permitido excluir um título que esteja negociado, quitado ou parcialmente quitado!"));
    EXPECT_EQ(Falha([&] { dm->nClientDataSet()->Delete(); }), TFprMensagens::TitulosComPagamento());
    EXPECT_EQ(Contar("NOTAPROMISSORIA"), 3);
}

// Guarantors belong to a promissory note: two at most, never the client; for another document type the change is
// refused with the reason and writes nothing.
TEST_F(DbFprContaReceberTest, GuarantorsOfAPromissoryNote)
{
    auto dm = Abrir("TnFprDMFprContaReceberCab");
    Novo(*dm);
    dm->Campo(S("TIPODOCCAB"))->SetAsInteger(3);
    dm->nClientDataSet()->Post();
    Novo(*dm);
    dm->nClientDataSet()->Post(); // header 2, a duplicata
    auto fia = Abrir("TnFprDMFPRCONTARECEBERFIADOR");
    ASSERT_TRUE(fia);
    const auto incluir = [&](int cab, int pessoa) {
        return Falha([&] {
            fia->nClientDataSet()->Append();
            fia->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
            fia->Campo(S("CODIGORECEBERCAB"))->SetAsInteger(cab);
            fia->Campo(S("CODIGOPESSOAFIN"))->SetAsInteger(pessoa);
            try {
                fia->nClientDataSet()->Post();
            } catch (...) {
                fia->nClientDataSet()->Cancel();
                throw;
            }
        });
    };
    EXPECT_EQ(incluir(1, 5), S("O cliente da conta a receber não pode ser o seu próprio fiador."));
    EXPECT_EQ(incluir(1, 6), QString());
    EXPECT_EQ(incluir(1, 7), QString());
    EXPECT_EQ(incluir(1, 8), S("Não é permitido informar mais do que dois fiadores."));
    EXPECT_EQ(incluir(2, 6), S("Fiadores só podem ser informados em contas a receber do tipo promissória."));
    EXPECT_EQ(Contar("FPRCONTARECEBERFIADOR"), 2);
    EXPECT_EQ(Contar("FPRCONTARECEBERFIADOR", "CODIGORECEBERCAB = 2"), 0);
}

} // namespace
