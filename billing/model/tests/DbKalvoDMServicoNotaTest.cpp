// Service invoices on a database: key and stamps, deletion, the form's totals and due date, withholdings per
// instalment, items keeping the invoice totals, tax lines, RPS complements and the browses.
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/CabecalhoGrade.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmGrid.h"
#include "framework/ui/FrmProcesso.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSize>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

QString S(const char *s)
{
    return QString::fromUtf8(s);
}
Decimal Dec(const char *s)
{
    return Decimal::Parse(QString::fromLatin1(s));
}
QVariant V(const char *s)
{
    return QVariant::fromValue(Dec(s));
}

class DbServicoNotaTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        EntrarComoAdministrador(S("Ana Admin"));
        FUsuario = FAdmin;
        for (int e : {1, 2})
            Escritorio(e);
        // Service 1 bills, service 2 is a discount.
        Servico(1, 1);
        Servico(2, -1);
    }
    void TearDown() override
    {
        nSetExibirModal(nullptr);
        KalvoDbAdminTest::TearDown();
    }
    static void Servico(int codigo, int tipo)
    {
        Nutildb::ExecutarSQLDireto(
            S("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, "
              "TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO) "
              "values (?, ?, 0, ?, '1', '1', '1', '1', '1', '1', '0')"),
            {codigo, S("Serviço %1").arg(codigo), tipo});
    }
    // A generated invoice (origin 1, stamped by user 99), values as given.
    static void Nota(int escrit, const char *serie, int numero, int vistaPrazo = 2,
                     const QDate &emissao = QDate(2024, 5, 10), const QVariantMap &valores = {})
    {
        QStringList cols = {S("CODIGOESCRIT"),  S("SERIENS"),    S("NUMERONS"),   S("CODIGOCLIENTE"),
                            S("DATAEMISSAONS"), S("DATABASENS"), S("VISTAPRAZO"), S("CODIGOUSUARIO"),
                            S("DATAHORALCTO"),  S("ORIGEMDADO")};
        QVariantList vals = {
            escrit, S(serie), numero, 100, emissao, emissao, vistaPrazo, 99, QDateTime(QDate(2024, 5, 10), QTime(8, 0)),
            1};
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            cols << it.key();
            vals << it.value();
        }
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << S("?");
        Nutildb::ExecutarSQLDireto(
            S("insert into SERVICONOTA (%1) values (%2)").arg(cols.join(S(", ")), marcas.join(S(", "))), vals);
    }
    static void Receber(int escrit, const char *serie, int numero, const char *documento, const QDate &vencimento,
                        const char *valor = "10.00", const char *baseCsll = "0")
    {
        Nutildb::ExecutarSQLDireto(
            S("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, "
              "DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, BASECSLL) "
              "values (?, ?, 100, ?, ?, ?, ?, ?, 1, ?, 1, ?)"),
            {escrit, S(documento), S(serie), numero, QDate(2024, 5, 10), vencimento, V(valor),
             QDateTime(QDate(2024, 5, 10), QTime(8, 0)), V(baseCsll)});
    }
    static void Item(int escrit, const char *serie, int numero, int seq, int servico, const char *total)
    {
        Nutildb::ExecutarSQLDireto(S("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, "
                                     "CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, "
                                     "VALORTOTALSERVNOTAITEM) values (?, ?, ?, ?, ?, 1, ?, ?)"),
                                   {escrit, S(serie), numero, seq, servico, V(total), V(total)});
    }
    static QVariant Valor(const char *tabela, const char *coluna, const QString &cond, const QVariantList &params)
    {
        return nDMSQLDataSet::PegarValorCampo(S(tabela), S(coluna), cond, params);
    }
    static Decimal ValorNota(const char *coluna, int numero = 1, const char *serie = "A")
    {
        return nValor::AsDecimal(
            Valor("SERVICONOTA", coluna, S("CODIGOESCRIT = 1 and SERIENS = ? and NUMERONS = ?"), {S(serie), numero}),
            S(coluna));
    }
    // The classes are reached as the framework reaches them: by name, through
    // their base, their published operations and their properties.
    static std::unique_ptr<TnDMClientDataSet> Abrir(const char *classe, bool importacao = false)
    {
        std::unique_ptr<TnDMClientDataSet> dm(CriarDMNovoAs<TnDMClientDataSet>(S(classe)));
        EXPECT_NE(dm, nullptr) << classe;
        if (dm) {
            dm->SetImportacao(importacao);
            dm->nClientDataSetOpen();
        }
        return dm;
    }
    static bool Localizar(TnDMClientDataSet &dm, int escrit, const char *serie, int numero)
    {
        return dm.nClientDataSet()->Locate(S("CODIGOESCRIT;SERIENS;NUMERONS"), {escrit, S(serie), numero});
    }
    static void Invocar(QObject *obj, const char *operacao)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(obj, operacao, Qt::DirectConnection)) << operacao;
    }
    static QString Texto(QObject *obj, const char *propriedade)
    {
        const QVariant v = obj->property(propriedade);
        EXPECT_TRUE(v.isValid()) << propriedade;
        return v.toString();
    }
    static bool SomenteLeituraNoForm(TnDMClientDataSet &dm, const char *campo)
    {
        const TnControleCampo *c = dm.EdFindFieldControl(S(campo));
        return c && c->readOnly;
    }
    int FUsuario = 0;
};

// ---------------------------------------------------------------- invoice entity

TEST_F(DbServicoNotaTest, NumbersPerOfficeAndSeriesAndRefusesAnInvoiceWithoutKey)
{
    Nota(1, "A", 7);
    auto dm = Abrir("TKalvoDMServicoNota");
    ASSERT_TRUE(dm);
    TnClientDataSet *ds = dm->nClientDataSet();
    struct Caso {
        int escrit;
        const char *serie;
        int numeroEsperado;    // 0: refused
        const char *campoErro; // the field the refusal names
    };
    const Caso casos[] = {
        {1, "a", 8, ""}, // the series is kept in capitals and numbered after 7
        {1, "A", 9, ""},
        {1, "B", 1, ""}, // another series starts again
        {2, "A", 1, ""}, // another office too
        {0, "A", 0, "CODIGOESCRIT"},
        {1, " ", 0, "SERIENS"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.escrit << "/" << c.serie);
        ds->Append();
        if (c.escrit)
            dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(c.escrit);
        dm->Campo(S("SERIENS"))->SetAsString(S(c.serie));
        dm->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
        dm->Campo(S("DATAEMISSAONS"))->SetAsDate(QDate(2024, 6, 3));
        dm->Campo(S("DATABASENS"))->SetAsDate(QDate(2024, 6, 3));
        if (c.numeroEsperado) {
            ASSERT_NO_THROW(ds->Post());
            EXPECT_EQ(dm->Campo(S("SERIENS"))->AsString(), QString::fromUtf8(c.serie).toUpper());
            EXPECT_EQ(dm->Campo(S("NUMERONS"))->AsInteger(), c.numeroEsperado);
            EXPECT_EQ(dm->Campo(S("VISTAPRAZO"))->AsInteger(), 1);
            EXPECT_EQ(dm->Campo(S("CANCELADANS"))->AsString(), S("0"));
            EXPECT_EQ(dm->Campo(S("IMPRESSANS"))->AsString(), S("0"));
        } else {
            try {
                ds->Post();
                ADD_FAILURE() << "accepted";
            } catch (const EnField &e) {
                EXPECT_EQ(e.FieldName(), S(c.campoErro));
            }
            ds->Cancel();
        }
    }
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), QString()), 5);

    // The key is fixed once stored.
    ASSERT_TRUE(Localizar(*dm, 1, "A", 8));
    ds->Edit();
    EXPECT_THROW(dm->Campo(S("NUMERONS"))->SetAsInteger(20), EnField);
    EXPECT_THROW(dm->Campo(S("SERIENS"))->SetAsString(S("Z")), EnField);
    ds->Cancel();
}

TEST_F(DbServicoNotaTest, TheDatabaseKeepsOneInvoicePerOfficeSeriesAndNumber)
{
    auto um = Abrir("TKalvoDMServicoNota");
    auto outro = Abrir("TKalvoDMServicoNota");
    Nota(1, "A", 5);
    // Another user types the number already stored: refused, nothing written, the change stays pending.
    outro->nClientDataSet()->Append();
    outro->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    outro->Campo(S("SERIENS"))->SetAsString(S("A"));
    outro->Campo(S("NUMERONS"))->SetAsInteger(5);
    outro->Campo(S("CODIGOCLIENTE"))->SetAsInteger(200);
    outro->Campo(S("DATAEMISSAONS"))->SetAsDate(QDate(2024, 6, 3));
    outro->Campo(S("DATABASENS"))->SetAsDate(QDate(2024, 6, 3));
    EXPECT_THROW(outro->nClientDataSet()->Post(), EnDatabase);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), QString()), 1);
    EXPECT_EQ(Valor("SERVICONOTA", "CODIGOCLIENTE", S("NUMERONS = 5"), {}).toInt(), 100);
    EXPECT_EQ(outro->nClientDataSet()->ChangeCount(), 1);
    outro->nClientDataSet()->CancelUpdates();
    // A number the framework gives skips the one another user stored meanwhile.
    um->nClientDataSet()->Append();
    um->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    um->Campo(S("SERIENS"))->SetAsString(S("A"));
    um->Campo(S("CODIGOCLIENTE"))->SetAsInteger(100);
    um->Campo(S("DATAEMISSAONS"))->SetAsDate(QDate(2024, 6, 3));
    um->Campo(S("DATABASENS"))->SetAsDate(QDate(2024, 6, 3));
    um->nClientDataSet()->Post();
    EXPECT_EQ(um->Campo(S("NUMERONS"))->AsInteger(), 6);
}

TEST_F(DbServicoNotaTest, EditingTheObservationStampsUserTimeAndOrigin)
{
    Nota(1, "A", 1);
    for (bool importacao : {false, true}) {
        SCOPED_TRACE(importacao ? "import" : "typed");
        auto dm = Abrir("TKalvoDMServicoNota", importacao);
        ASSERT_TRUE(Localizar(*dm, 1, "A", 1));
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        dm->nClientDataSet()->Edit();
        dm->Campo(S("OBSERVNOTA"))->SetAsString(importacao ? S("importada") : S("digitada"));
        dm->nClientDataSet()->Post();
        EXPECT_EQ(Valor("SERVICONOTA", "ORIGEMDADO", S("NUMERONS = 1"), {}).toInt(), importacao ? 3 : 2);
        EXPECT_EQ(Valor("SERVICONOTA", "CODIGOUSUARIO", S("NUMERONS = 1"), {}).toInt(), FUsuario);
        const QDateTime quando =
            nValor::AsDateTime(Valor("SERVICONOTA", "DATAHORALCTO", S("NUMERONS = 1"), {}), S("x"));
        EXPECT_GE(quando, antes);
        EXPECT_LE(quando, QDateTime::currentDateTime().addSecs(1));
    }
    // Nothing changed: no new stamp.
    Nutildb::ExecutarSQLDireto(S("update SERVICONOTA set ORIGEMDADO = 1"));
    auto dm = Abrir("TKalvoDMServicoNota");
    dm->nClientDataSet()->Edit();
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("SERVICONOTA", "ORIGEMDADO", S("NUMERONS = 1"), {}).toInt(), 1);
}

TEST_F(DbServicoNotaTest, WritersRefreshOpenInvoicesButAnEditInProgressIsKept)
{
    Nota(1, "A", 1);
    auto lendo = Abrir("TKalvoDMServicoNota");
    auto editando = Abrir("TKalvoDMServicoNota");
    auto itens = Abrir("TKalvoDMServicoNotaItem");
    editando->nClientDataSet()->Edit();
    editando->Campo(S("OBSERVNOTA"))->SetAsString(S("em digitação"));

    // What a billing process does after writing invoices.
    Nota(1, "A", 2);
    Item(1, "A", 2, 1, 1, "10.00");
    EXPECT_NO_THROW(AtualizarDM(S("TKalvoDMServicoNota")));
    EXPECT_EQ(lendo->nClientDataSet()->RecordCount(), 2);
    EXPECT_EQ(itens->nClientDataSet()->RecordCount(), 1) << "the items follow their invoices";
    EXPECT_EQ(editando->nClientDataSet()->State(), dsEdit);
    EXPECT_EQ(editando->Campo(S("OBSERVNOTA"))->AsString(), S("em digitação"));
    editando->nClientDataSet()->Post();
    EXPECT_EQ(Valor("SERVICONOTA", "OBSERVNOTA", S("NUMERONS = 1"), {}).toString(), S("em digitação"));
}

TEST_F(DbServicoNotaTest, AnInvoiceWithDependentsIsNotDeletedHere)
{
    struct Caso {
        const char *dependente;
        std::function<void()> criar;
    };
    const Caso casos[] = {
        {"", [] {}},
        {"itens", [] { Item(1, "A", 1, 1, 1, "10.00"); }},
        {"impostos",
         [] {
             Nutildb::ExecutarSQLDireto(
                 S("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, "
                   "TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO) values (1, 'A', 1, 1, 3, 1708, 1)"));
         }},
        {"complemento RPS",
         [] {
             Nutildb::ExecutarSQLDireto(
                 S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, 'A', 1)"));
         }},
        {"contas a receber", [] { Receber(1, "A", 1, "A1", QDate(2024, 6, 10)); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dependente);
        for (const char *t :
             {"SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "SERVICONOTACOMPLEM", "CONTARECEBER", "SERVICONOTA"})
            Nutildb::ExecutarSQLDireto(S("delete from %1").arg(S(t)));
        Nota(1, "A", 1);
        c.criar();
        auto dm = Abrir("TKalvoDMServicoNota");
        ASSERT_TRUE(Localizar(*dm, 1, "A", 1));
        if (!*c.dependente) {
            dm->nClientDataSet()->Delete();
            EXPECT_FALSE(nDMSQLDataSet::PegarTemRegistro(S("SERVICONOTA"), S("NUMERONS = 1")));
            continue;
        }
        try {
            dm->nClientDataSet()->Delete();
            ADD_FAILURE() << "deleted";
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.dependente))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(S("cancelamento e exclusão"))) << e.Message().toStdString();
        }
        EXPECT_TRUE(nDMSQLDataSet::PegarTemRegistro(S("SERVICONOTA"), S("NUMERONS = 1")));
        EXPECT_EQ(dm->nClientDataSet()->RecordCount(), 1);
    }
}

TEST_F(DbServicoNotaTest, FormShowsWithheldTaxesDueDateTaxGridAndLaunchStamp)
{
    // ISS not withheld stays out of "Valor Impostos".
    Nota(1, "A", 1, 2, QDate(2024, 5, 10),
         {{S("VALORISS"), V("50.00")}, {S("VALORIRRF"), V("15.00")}, {S("VALORBRUTO"), V("1000.00")}});
    Nota(1, "A", 2, 1, QDate(2024, 5, 11),
         {{S("VALORIRRF"), V("1000.00")},
          {S("VALORINSS"), V("200.50")},
          {S("VALORCSLL"), V("10.00")},
          {S("VALORPIS"), V("6.50")},
          {S("VALORCOFINS"), V("30.00")},
          {S("VALORISSRETIDO"), V("0.01")}});
    Nota(1, "A", 3);
    Receber(1, "A", 1, "A1-2", QDate(2024, 7, 10));
    Receber(1, "A", 1, "A1-1", QDate(2024, 6, 10));

    auto dm = Abrir("TKalvoDMServicoNota");
    dm->SetInterativo(true);
    dm->ConstruirForm();
    ASSERT_TRUE(dm->property("TemControlesTotais").toBool());
    struct Caso {
        int numero;
        const char *impostos, *vencimento;
    };
    const Caso casos[] = {{1, "15,00", "10/06/2024"},    // term sale: the first receivable due
                          {2, "1.247,01", "11/05/2024"}, // cash sale: the emission date
                          {3, "0,00", ""}};              // term sale without receivables
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(Localizar(*dm, 1, "A", c.numero));
        dm->ConfigurarCampo(nullptr);
        EXPECT_EQ(Texto(dm.get(), "ValorImpostosTexto"), S(c.impostos));
        EXPECT_EQ(Texto(dm.get(), "DataVencimentoTexto"), S(c.vencimento));
        EXPECT_EQ(Texto(dm.get(), "TextoStatus"), S("Lançado por 99 em 10/05/2024 08:00:00"));
    }
    Decimal soma = Dec("1");
    ASSERT_TRUE(
        QMetaObject::invokeMethod(dm.get(), "CalcularSomaImpostos", Qt::DirectConnection, Q_RETURN_ARG(Decimal, soma)));
    EXPECT_EQ(soma, Dec("0"));

    EXPECT_EQ(dm->property("GradeImpostosTexto").toStringList(),
              QStringList({S("IRRF |BASEIRRF|ALIQIRRF|VALORIRRF"), S("CSLL |BASECSLL|ALIQCSLL|VALORCSLL"),
                           S("PIS |BASEPIS|ALIQPIS|VALORPIS"), S("COFINS |BASECOFINS|ALIQCOFINS|VALORCOFINS"),
                           S("ISS |BASEISS|ALIQISS|VALORISS"), S("INSS |BASEINSS|ALIQINSS|VALORINSS"),
                           S("ISS Retido |BASEISSRETIDO|ALIQISSRETIDO|VALORISSRETIDO")}));
    EXPECT_EQ(dm->property("BotoesTexto").toStringList(),
              QStringList({S("Visualizar Retidos nas Parcelas|Visualizar Retidos nas Parcelas|F6|221"),
                           S("Integração Contábil|Integração Contábil|Ctrl+I|122")}));

    // Only the key and the observation are editable in the form; the items are a detail of it.
    for (const char *campo : {"CODIGOESCRIT", "SERIENS", "NUMERONS", "OBSERVNOTA"})
        EXPECT_FALSE(SomenteLeituraNoForm(*dm, campo)) << campo;
    for (const char *campo : {"CODIGOCLIENTE", "VALORBRUTO", "VALORIRRF", "ALIQISS", "CANCELADANS", "DATAEMISSAONS"})
        EXPECT_TRUE(SomenteLeituraNoForm(*dm, campo)) << campo;
    ASSERT_EQ(dm->Form()->Detalhes().size(), 1);
    EXPECT_EQ(dm->Form()->Detalhes()[0].classe, S("TKalvoDMServicoNotaItem"));
    EXPECT_EQ(dm->Form()->Detalhes()[0].chaves, QStringList({S("CodigoEscrit"), S("SerieNS"), S("NumeroNS")}));
    EXPECT_FALSE(dm->Campo(S("CODIGOCLIENTE"))->Required()) << "the form never demands a value";
    EXPECT_EQ(dm->Campo(S("OBSERVNOTA"))->DisplayWidth(), 65);
    {
        // The window: the buttons, the header rows, the items, the totals panel with the tax grid, and the stamp
        // in its status bar.
        TnFrmCadastro frm(*dm);
        frm.resize(1024, 740);
        frm.show();
        ASSERT_NE(frm.Botao(S("Integração Contábil")), nullptr);
        EXPECT_EQ(frm.Botao(S("Visualizar Retidos nas Parcelas"))->toolTip(),
                  S("Visualizar Retidos nas Parcelas (F6)"));
        EXPECT_EQ(frm.Botao(S("Incluir")), nullptr) << "invoices are made by the billing processes";
        EXPECT_NE(frm.Botao(S("Gravar")), nullptr);
        ASSERT_NE(frm.Texto(S("pnlStatus")), nullptr);
        EXPECT_EQ(frm.Texto(S("pnlStatus"))->text(), S("Lançado por 99 em 10/05/2024 08:00:00"));
        EXPECT_EQ(frm.Texto(S("pnlStatus"))->width(), 300);
        EXPECT_EQ(frm.Texto(S("pnlImpostosRetidos")), nullptr) << "the totals are in the panel, not the status bar";
        ASSERT_NE(frm.Caixa(S("edtValorImpostos")), nullptr);
        EXPECT_EQ(frm.Caixa(S("edtValorImpostos"))->text(), S("0,00"));
        ASSERT_NE(frm.Caixa(S("edtDataVencimento")), nullptr);
        // The header rows, top to bottom, each field beside the one before it.
        const auto topo = [&](const char *c) { return frm.Editor(S(c))->mapTo(&frm, QPoint(0, 0)); };
        const QList<QList<const char *>> linhas = {{"CODIGOESCRIT"},
                                                   {"SERIENS", "NUMERONS"},
                                                   {"CODIGOCLIENTE", "DATAEMISSAONS"},
                                                   {"CODIGOCAIXACONTA", "VISTAPRAZO", "CANCELADANS"},
                                                   {"OBSERVNOTA", "IMPRESSANS", "PERIODONOTA"},
                                                   {"ORIGEMDADO"}};
        int acima = -1;
        for (const auto &linha : linhas) {
            const int y = topo(linha[0]).y();
            EXPECT_GT(y, acima) << linha[0];
            int esquerda = -1;
            for (const char *c : linha) {
                EXPECT_NEAR(topo(c).y(), y, 4) << c;
                EXPECT_GT(topo(c).x(), esquerda) << c;
                esquerda = topo(c).x();
            }
            acima = y;
        }
        EXPECT_EQ(frm.Editor(S("OBSERVNOTA"))->width(), 400);
        EXPECT_GT(frm.Caixa(S("edtDataVencimento"))->mapTo(&frm, QPoint(0, 0)).x(), topo("DATAEMISSAONS").x());
        // The items between the header and the 230-pixel panel of totals and taxes.
        auto *painel = frm.findChild<QWidget *>(S("pnlTotais"));
        ASSERT_NE(painel, nullptr);
        EXPECT_EQ(painel->height(), 230);
        ASSERT_NE(frm.Detalhe(0), nullptr);
        EXPECT_TRUE(frm.PageControls().isEmpty()) << "the items are on the form itself";
        EXPECT_GT(frm.Detalhe(0)->mapTo(&frm, QPoint(0, 0)).y(), acima);
        EXPECT_LT(frm.Detalhe(0)->mapTo(&frm, QPoint(0, 0)).y(), painel->mapTo(&frm, QPoint(0, 0)).y());
        for (const char *c : {"BASEIRRF", "ALIQISSRETIDO", "VALORINSS", "VALORBRUTO", "VALORLIQUIDO"})
            EXPECT_TRUE(painel->isAncestorOf(frm.Editor(S(c)))) << c;
        EXPECT_TRUE(painel->isAncestorOf(frm.Caixa(S("edtValorImpostos"))));
        // Base, rate and value of a tax side by side, the taxes one under the other.
        EXPECT_NEAR(frm.Editor(S("BASEPIS"))->y(), frm.Editor(S("VALORPIS"))->y(), 2);
        EXPECT_LT(frm.Editor(S("BASEPIS"))->x(), frm.Editor(S("ALIQPIS"))->x());
        EXPECT_LT(frm.Editor(S("BASEIRRF"))->y(), frm.Editor(S("BASECSLL"))->y());
        QStringList textos;
        for (const QLabel *l : painel->findChildren<QLabel *>())
            textos << l->text();
        for (const char *t : {"Base:", "Alíquota:", "Valor:", "IRRF ", "ISS Retido ", "Valor Impostos"})
            EXPECT_TRUE(textos.contains(S(t))) << t;
        frm.grab().save(S("/tmp/h57/nota.png"));
    }

    dm->DoFormDestroy();
    EXPECT_FALSE(dm->property("TemControlesTotais").toBool());
    EXPECT_TRUE(Texto(dm.get(), "ValorImpostosTexto").isEmpty());
}

TEST_F(DbServicoNotaTest, WithholdingsPerInstalmentOpenOnlyForAnInvoiceInInstalments)
{
    Nota(1, "A", 1);
    Nota(1, "A", 2);
    Nota(1, "A", 3);
    Receber(1, "A", 2, "A2", QDate(2024, 6, 10));
    Receber(1, "A", 3, "A3-2", QDate(2024, 7, 10), "60.00", "66.67");
    Receber(1, "A", 3, "A3-1", QDate(2024, 6, 10), "40.00", "44.44");
    Receber(2, "A", 3, "A3-1", QDate(2024, 6, 10)); // another office's

    int mostrados = 0;
    int linhas = -1;
    QSize tamanho;
    nSetExibirModal([&](TnComponent &obj, int l, int a) {
        ++mostrados;
        tamanho = QSize(l, a);
        EXPECT_EQ(obj.ClassName(), S("TKalvoDPExibirParcelaNotaFiscal"));
        auto &viewer = dynamic_cast<TnDMPowerParamGrid &>(obj);
        TnClientDataSet &ds = viewer.nClientDataSet();
        linhas = ds.RecordCount();
        ds.First();
        EXPECT_EQ(ds.FieldByName(S("NUMERODCTOCR"))->AsString(), S("A3-1"));
        EXPECT_EQ(ds.FieldByName(S("BASECSLL"))->AsDecimal(), Dec("44.44"));
        // No PIS withheld on it: zero, not an empty cell.
        EXPECT_FALSE(ds.FieldByName(S("VALORPIS"))->IsNull());
        EXPECT_EQ(ds.FieldByName(S("VALORPIS"))->AsDecimal(), Decimal());
        EXPECT_EQ(ds.FieldByName(S("VALORCR"))->DisplayLabel(), S("Valor"));
        EXPECT_TRUE(viewer.property("ColunasAusentes").toStringList().isEmpty());
        EXPECT_EQ(ds.FieldByName(S("BASECSLL"))->DisplayLabel(), S("CSLL|Base")); // the tax above the column
        // Its own window: the instalments with their sums as the grid's footer.
        TnFrmPowerParam janela(viewer);
        janela.resize(1000, 500);
        EXPECT_EQ(janela.objectName(), S("TKalvoFPExibirParcelaNotaFiscal"));
        auto *rodape = janela.findChild<QLabel *>(S("nGradeParcelas_Rodape"));
        EXPECT_TRUE(rodape && rodape->text().startsWith(S("Totais: Valor 100,00 - CSLL ")))
            << (rodape ? rodape->text().toStdString() : "no footer");
        // The tax heads its three columns once, on a level of its own above them.
        auto *grade = janela.findChild<QTableView *>(S("nGrid"));
        auto *cab = grade ? qobject_cast<TnCabecalhoDoisNiveis *>(grade->horizontalHeader()) : nullptr;
        if (!cab) {
            ADD_FAILURE() << "no two-level header";
            return true;
        }
        auto *modelo = grade->model();
        QStringList grupos, colunas;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            grupos << cab->Grupo(c);
            colunas << modelo->headerData(c, Qt::Horizontal).toString();
        }
        const int csll = colunas.indexOf(S("Base"));
        EXPECT_GE(csll, 0);
        EXPECT_EQ(grupos.mid(csll, 9), (QStringList{S("CSLL"), S("CSLL"), S("CSLL"), S("PIS"), S("PIS"), S("PIS"),
                                                    S("COFINS"), S("COFINS"), S("COFINS")}));
        EXPECT_EQ(colunas.mid(csll, 3), (QStringList{S("Base"), S("Alíquota"), S("Valor")}));
        EXPECT_EQ(cab->Faixa(csll + 1), qMakePair(csll, csll + 2));
        EXPECT_EQ(cab->Faixa(csll + 3), qMakePair(csll + 3, csll + 5));
        EXPECT_TRUE(cab->Grupo(colunas.indexOf(S("Documento"))).isEmpty());
        QHeaderView simples(Qt::Horizontal);
        simples.setModel(modelo);
        EXPECT_GE(cab->sizeHint().height(), 2 * simples.sizeHint().height() - 2) << "two levels";
        janela.show();
        janela.grab().save(S("/tmp/h57/parcelas.png"));
        return true;
    });
    auto dm = Abrir("TKalvoDMServicoNota");
    for (int numero : {1, 2}) {
        SCOPED_TRACE(numero);
        ASSERT_TRUE(Localizar(*dm, 1, "A", numero));
        try {
            Invocar(dm.get(), "VisualizarRetidosParcelas");
            ADD_FAILURE() << "opened";
        } catch (const EnException &e) {
            EXPECT_EQ(e.Message(), S("Nota fiscal não possui parcelamento."));
        }
    }
    EXPECT_EQ(mostrados, 0);
    ASSERT_TRUE(Localizar(*dm, 1, "A", 3));
    Invocar(dm.get(), "VisualizarRetidosParcelas");
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(tamanho, QSize(1000, 500));
    EXPECT_TRUE(nInstancias(S("TKalvoDPExibirParcelaNotaFiscal")).isEmpty()) << "the viewer is destroyed afterwards";
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("CONTARECEBER"), QString(), QString()), 4) << "nothing written";
}

TEST_F(DbServicoNotaTest, AccountingEntriesNeedTheAccountingModule)
{
    // Invoice 1 has one entry; invoice 2 another office's entry of the same number must not show.
    Nota(1, "A", 1, 2, QDate(2024, 5, 10), {{S("VALORBRUTO"), V("250.00")}});
    Nutildb::ExecutarSQLDireto(S("insert into FPRLCTOCTB (CODIGOESCRIT, FPRCHAVELCTOCTB, FPRCHAVEGRUPO, DATALCTOCTB, "
                                 "CONTACTBDEB, VALORLCTOCTB) values (1, 1, 1, ?, 3000, 250), (2, 1, 1, ?, 3000, 99)"),
                               {QDate(2024, 5, 10), QDate(2024, 5, 10)});
    Nutildb::ExecutarSQLDireto(S("insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, FPRCHAVELCTOCTB) "
                                 "values (1, 'A', 1, 1), (2, 'A', 1, 1)"));
    const QString classe = S("TnFprDMFPRLCTOCTB");
    ASSERT_NE(nFindClass(classe), nullptr) << "the billing tests load the accounting module";

    // With the module: "Integração Contábil" shows the invoice's entries in the module's window.
    int mostrados = 0;
    QStringList vistos;
    nSetExibirModal([&](TnComponent &obj, int, int) {
        ++mostrados;
        EXPECT_EQ(obj.ClassName(), classe);
        auto &ctb = dynamic_cast<TnDMPowerParamGrid &>(obj);
        vistos << ctb.Param(S("pNumeroNS")).GetAsString() << ctb.Param(S("pValor")).GetAsString();
        TnClientDataSet &ds = ctb.nClientDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            vistos << ds.FieldByName(S("VALORLCTOCTB"))->AsDecimal().ToString(2);
        return true;
    });
    {
        auto dm = Abrir("TKalvoDMServicoNota");
        ASSERT_TRUE(Localizar(*dm, 1, "A", 1));
        Invocar(dm.get(), "AbrirIntegracaoContabil");
        EXPECT_EQ(mostrados, 1);
        EXPECT_EQ(vistos, (QStringList{S("1"), S("250.00"), S("250.00")}));
        EXPECT_NE(dm->property("ModuloContabil").value<QObject *>(), nullptr);
    }

    // Without it (an installation without the financial program): a clear message and no window.
    const TnClassInfo info = *nFindClass(classe);
    int registros = 0;
    for (; nFindClass(classe); ++registros)
        nUnRegisterClass(classe);
    const auto devolver = qScopeGuard([&] {
        for (int i = 0; i < registros; ++i)
            nRegisterClass(info);
    });
    auto dm = Abrir("TKalvoDMServicoNota");
    ASSERT_TRUE(Localizar(*dm, 1, "A", 1));
    try {
        Invocar(dm.get(), "AbrirIntegracaoContabil");
        ADD_FAILURE() << "opened";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("lançamentos contábeis"))) << e.what();
    }
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(dm->property("ModuloContabil").value<QObject *>(), nullptr);
}

TEST_F(DbServicoNotaTest, StoresAndRereadsEveryColumnExactly)
{
    auto dm = Abrir("TKalvoDMServicoNota", true);
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->Append();
    const QVariantMap valores = {
        {S("CODIGOESCRIT"), 2},
        {S("SERIENS"), S("RPS")},
        {S("NUMERONS"), 999999999},
        {S("CODIGOCLIENTE"), 123456789},
        {S("DATAEMISSAONS"), QDate(2024, 2, 29)},
        {S("DATABASENS"), QDate(2024, 2, 1)},
        {S("VISTAPRAZO"), 2},
        {S("CODIGOCAIXACONTA"), 3},
        {S("VALORBRUTO"), V("9999999999999.99")},
        {S("VALORSERVICO"), V("0.01")},
        {S("VALORBONIF"), V("123.45")},
        {S("VALORLIQUIDO"), V("-0.01")},
        {S("CANCELADANS"), S("1")},
        {S("IMPRESSANS"), S("1")},
        {S("OBSERVNOTA"), QString(800, QChar(u'é'))},
        {S("PERIODONOTA"), S("05/2024")},
        {S("BASEISSRETIDO"), V("1.23")},
        {S("VALORISSRETIDO"), V("0.04")},
        {S("ALIQISS"), V("2.7950")},
        {S("ALIQISSRETIDO"), V("5.0001")},
        {S("ALIQIRRF"), V("1.50")},
        {S("ORIGEMDADO"), 3},
    };
    for (auto it = valores.begin(); it != valores.end(); ++it)
        dm->Campo(it.key())->SetValue(it.value());
    ds->Post();
    auto lido = Abrir("TKalvoDMServicoNota");
    ASSERT_TRUE(Localizar(*lido, 2, "RPS", 999999999));
    for (auto it = valores.begin(); it != valores.end(); ++it)
        EXPECT_EQ(nValor::Comparar(lido->Campo(it.key())->Value(), it.value()), 0)
            << it.key().toStdString() << " " << lido->Campo(it.key())->AsString().toStdString();
    EXPECT_EQ(lido->Campo(S("ALIQISS"))->AsDecimal().Scale(), 4);
}

// ---------------------------------------------------------------- items

TEST_F(DbServicoNotaTest, ItemsAreWrittenOnlyInImportModeAndTheInvoiceTotalsFollowThem)
{
    Nota(1, "A", 1, 2, QDate(2024, 5, 10), {{S("VALORIRRF"), V("15.00")}, {S("VALORISS"), V("50.00")}});

    // Typed in from a form: the insert is abandoned without a message; deleting is refused.
    auto form = Abrir("TKalvoDMServicoNotaItem");
    form->SetInterativo(true);
    EXPECT_THROW(form->nClientDataSet()->Append(), EnAbort);
    EXPECT_EQ(form->nClientDataSet()->State(), dsBrowse);
    EXPECT_TRUE(Dialogs().Textos().isEmpty());

    auto imp = Abrir("TKalvoDMServicoNotaItem", true);
    TnClientDataSet *ds = imp->nClientDataSet();
    auto novo = [&](int servico, const char *qtd, const char *unit) {
        ds->Append();
        imp->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        imp->Campo(S("SERIENS"))->SetAsString(S("a"));
        imp->Campo(S("NUMERONS"))->SetAsInteger(1);
        imp->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(servico);
        imp->Campo(S("QTDADESERVNOTAITEM"))->SetAsDecimal(Dec(qtd));
        imp->Campo(S("VALORUNITSERVNOTAITEM"))->SetAsDecimal(Dec(unit));
        ds->Post();
    };
    struct Passo {
        const char *descricao;
        std::function<void()> fazer;
        const char *servico, *bonif, *bruto, *liquido;
    };
    const Passo passos[] = {
        {"two billing items",
         [&] {
             novo(1, "2", "50.00");
             novo(1, "1.5", "33.33");
         },
         "150.00", "0.00", "150.00", "135.00"},
        {"a discount", [&] { novo(2, "1", "30.00"); }, "150.00", "30.00", "120.00", "105.00"},
        {"quantity changed",
         [&] {
             ASSERT_TRUE(ds->Locate(S("SEQSERVNOTAITEM"), 1));
             ds->Edit();
             imp->Campo(S("QTDADESERVNOTAITEM"))->SetAsDecimal(Dec("3"));
             ds->Post();
         },
         "200.00", "30.00", "170.00", "155.00"},
        {"item removed",
         [&] {
             ASSERT_TRUE(ds->Locate(S("SEQSERVNOTAITEM"), 2));
             ds->Delete();
         },
         "150.00", "30.00", "120.00", "105.00"},
        {"discount above the services", [&] { novo(2, "1", "200.00"); }, "150.00", "230.00", "-80.00", "0.00"},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.descricao);
        p.fazer();
        EXPECT_EQ(ValorNota("VALORSERVICO"), Dec(p.servico));
        EXPECT_EQ(ValorNota("VALORBONIF"), Dec(p.bonif));
        EXPECT_EQ(ValorNota("VALORBRUTO"), Dec(p.bruto));
        EXPECT_EQ(ValorNota("VALORLIQUIDO"), Dec(p.liquido));
    }
    // The item's own total is quantity times unit value in cents, numbered within the invoice.
    ASSERT_TRUE(ds->Locate(S("SEQSERVNOTAITEM"), 3));
    EXPECT_EQ(imp->Campo(S("SERIENS"))->AsString(), S("A"));
    EXPECT_EQ(
        nValor::AsDecimal(Valor("SERVICONOTAITEM", "VALORTOTALSERVNOTAITEM", S("SEQSERVNOTAITEM = 4"), {}), S("x")),
        Dec("200.00"));
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTAITEM"), QString(), QString()), 3);

    form->nClientDataSet()->Refresh();
    ASSERT_TRUE(form->nClientDataSet()->Locate(S("SEQSERVNOTAITEM"), 1));
    EXPECT_THROW(form->nClientDataSet()->Delete(), EnException);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTAITEM"), QString(), QString()), 3);
}

TEST_F(DbServicoNotaTest, AnItemThatOverflowsIsRefusedAndAFailedTotalRollsTheItemBack)
{
    Nota(1, "A", 1, 2, QDate(2024, 5, 10), {{S("VALORSERVICO"), V("10.00")}});
    Item(1, "A", 1, 1, 1, "10.00");
    auto imp = Abrir("TKalvoDMServicoNotaItem", true);
    TnClientDataSet *ds = imp->nClientDataSet();
    struct Caso {
        const char *qtd, *unit;
        const char *campo; // the field refused
        const char *texto; // part of the message
    };
    const Caso casos[] = {
        {"10000000000000000", "1", "QTDADESERVNOTAITEM", "não cabe"},
        {"1", "10000000000000000", "VALORUNITSERVNOTAITEM", "não cabe"},
        {"100000000", "100000000", "QTDADESERVNOTAITEM", "Valor Total"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.qtd << " x " << c.unit);
        ds->Append();
        imp->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        imp->Campo(S("SERIENS"))->SetAsString(S("A"));
        imp->Campo(S("NUMERONS"))->SetAsInteger(1);
        imp->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(1);
        try {
            imp->Campo(S("QTDADESERVNOTAITEM"))->SetAsDecimal(Dec(c.qtd));
            imp->Campo(S("VALORUNITSERVNOTAITEM"))->SetAsDecimal(Dec(c.unit));
            ds->Post();
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            EXPECT_EQ(e.FieldName(), S(c.campo));
            EXPECT_TRUE(e.Message().contains(S(c.texto))) << e.Message().toStdString();
        }
        ds->Cancel();
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTAITEM"), QString(), QString()), 1);
    }

    // The invoice totals are written in the item's apply: when that fails, the item is not stored either.
    Nutildb::ExecutarSQLDireto(S("drop table SERVICOESCRIT"));
    ds->Append();
    imp->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
    imp->Campo(S("SERIENS"))->SetAsString(S("A"));
    imp->Campo(S("NUMERONS"))->SetAsInteger(1);
    imp->Campo(S("CODIGOSERVICOESCRIT"))->SetAsInteger(1);
    imp->Campo(S("QTDADESERVNOTAITEM"))->SetAsDecimal(Dec("1"));
    imp->Campo(S("VALORUNITSERVNOTAITEM"))->SetAsDecimal(Dec("5"));
    EXPECT_THROW(ds->Post(), EnException);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTAITEM"), QString(), QString()), 1);
    EXPECT_EQ(ValorNota("VALORSERVICO"), Dec("10.00"));
    EXPECT_EQ(ds->ChangeCount(), 1) << "the item stays pending";
    ds->CancelUpdates();
}

TEST_F(DbServicoNotaTest, InvoiceTotalsThatDoNotFitTheirColumnAreRefused)
{
    if (Kind() != TnTipoCon::PostgreSQL)
        GTEST_SKIP() << "SQLite cannot hold such amounts exactly and refuses them already";
    Nota(1, "A", 1);
    Item(1, "A", 1, 1, 1, "9000000000000000.00");
    Item(1, "A", 1, 2, 1, "1000000000000000.00");
    // Any change of an item brings the invoice's totals up to date: here they do not fit.
    auto dm = Abrir("TKalvoDMServicoNotaItem");
    ASSERT_TRUE(dm->nClientDataSet()->Locate(S("SEQSERVNOTAITEM"), 2));
    dm->nClientDataSet()->Edit();
    dm->Campo(S("OBSSERVNOTAITEM"))->SetAsString(S("x"));
    try {
        dm->nClientDataSet()->Post();
        ADD_FAILURE() << "accepted";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("Valor Serviço"))) << e.Message().toStdString();
    }
    EXPECT_EQ(ValorNota("VALORSERVICO"), Dec("0"));
    EXPECT_TRUE(Valor("SERVICONOTAITEM", "OBSSERVNOTAITEM", S("SEQSERVNOTAITEM = 2"), {}).isNull())
        << "the item's change is rolled back with the totals";
    dm->nClientDataSet()->CancelUpdates();
}

TEST_F(DbServicoNotaTest, ItemFormShowsAdvancesOnlyUnderCashControlTwoAndEditsOnlyTheObservation)
{
    Nota(1, "A", 1);
    Item(1, "A", 1, 1, 1, "10.00");
    struct Caso {
        const char *opcao; // TIPOCONTROLECAIXA of the options row, nullptr: no row
        bool mostra;
    };
    const Caso casos[] = {{nullptr, false}, {"1", false}, {"2", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.opcao ? c.opcao : "no row");
        Nutildb::ExecutarSQLDireto(S("delete from OPCAOSISTEMA"));
        if (c.opcao)
            Nutildb::ExecutarSQLDireto(
                S("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, TIPOCONTROLECAIXA) values (1, ?)"),
                {QString::fromLatin1(c.opcao).toInt()});
        auto dm = Abrir("TKalvoDMServicoNotaItem");
        dm->ConstruirForm();
        EXPECT_EQ(dm->Campo(S("SITANTECIPACAO"))->Visible(), c.mostra);
        EXPECT_EQ(dm->EdFindFieldControl(S("SITANTECIPACAO"))->visible, c.mostra);
        EXPECT_FALSE(SomenteLeituraNoForm(*dm, "OBSSERVNOTAITEM"));
        for (const char *campo :
             {"CODIGOSERVICOESCRIT", "QTDADESERVNOTAITEM", "VALORUNITSERVNOTAITEM", "SEQSERVNOTAITEM"})
            EXPECT_TRUE(SomenteLeituraNoForm(*dm, campo)) << campo;
    }
    // The observation is typed and stored; the invoice's totals stay.
    auto dm = Abrir("TKalvoDMServicoNotaItem");
    dm->nClientDataSet()->First();
    dm->nClientDataSet()->Edit();
    dm->Campo(S("OBSSERVNOTAITEM"))->SetAsString(S("referente a maio"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("SERVICONOTAITEM", "OBSSERVNOTAITEM", S("SEQSERVNOTAITEM = 1"), {}).toString(),
              S("referente a maio"));
}

// ---------------------------------------------------------------- tax lines

TEST_F(DbServicoNotaTest, TaxLinesTakeTheEightTypesAndKeepFourDecimalRates)
{
    Nota(1, "A", 1);
    auto dm = Abrir("TKalvoDMServicoNotaImposto", true);
    TnClientDataSet *ds = dm->nClientDataSet();
    int seq = 0;
    for (int tipo = 0; tipo <= 9; ++tipo) {
        SCOPED_TRACE(tipo);
        const bool aceito = tipo >= 1 && tipo <= 8;
        ds->Append();
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(1);
        dm->Campo(S("SERIENS"))->SetAsString(S("A"));
        dm->Campo(S("NUMERONS"))->SetAsInteger(1);
        dm->Campo(S("SEQNOTAIMPOSTO"))->SetAsInteger(seq + 1);
        dm->Campo(S("CODIGOIMPOSTO"))->SetAsInteger(1708);
        dm->Campo(S("VARIACAOIMPOSTO"))->SetAsInteger(1);
        for (const char *c : {"VALORBRUTO", "VALORSERVICO", "VALORBONIF", "BASEIMPOSTO", "VALORIMPOSTO"})
            dm->Campo(S(c))->SetAsDecimal(Dec("100.00"));
        dm->Campo(S("ALIQIMPOSTO"))->SetAsDecimal(Dec("2.7950"));
        if (aceito) {
            dm->Campo(S("TIPOIMPOSTO"))->SetAsInteger(tipo);
            ds->Post();
            ++seq;
        } else {
            try {
                dm->Campo(S("TIPOIMPOSTO"))->SetAsInteger(tipo);
                ADD_FAILURE() << "accepted";
            } catch (const EnField &e) {
                EXPECT_EQ(e.FieldName(), S("TIPOIMPOSTO"));
                EXPECT_TRUE(e.Message().contains(S("8 INSS")));
            }
            ds->Cancel();
        }
    }
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTAIMPOSTO"), QString(), QString()), 8);
    EXPECT_EQ(nValor::AsDecimal(Valor("SERVICONOTAIMPOSTO", "ALIQIMPOSTO", S("TIPOIMPOSTO = 1"), {}), S("x")),
              Dec("2.7950"));
    auto dc = Abrir("TKalvoDCServicoNotaImposto");
    EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 8);
    EXPECT_EQ(dc->Campo(S("TIPOIMPOSTO"))->Definicao().CaptionDoValor(S("7")), S("PIS/COFINS/CSLL"));
}

// ---------------------------------------------------------------- RPS complements

TEST_F(DbServicoNotaTest, ComplementTakesTheOfficeDefaultsThatAreSet)
{
    // Office 1 configures every default; office 2 leaves the regime and the cultural flag empty.
    Nutildb::ExecutarSQLDireto(
        S("insert into CFGESCRITORIO (CODIGOESCRIT, NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, "
          "OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, SISTEMANFSE) values (1, 2, 6, '1', '1', 5)"));
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL, "
                                 "SISTEMANFSE) values (2, 3, '0', 82)"));
    struct Caso {
        int escrit;
        int natureza, regime;
        const char *optante, *incentivador;
    };
    const Caso casos[] = {{1, 2, 6, "1", "1"}, {2, 3, 4, "0", "0"}};
    auto dm = Abrir("TKalvoDMSERVICONOTACOMPLEM");
    TnClientDataSet *ds = dm->nClientDataSet();
    int numero = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escrit);
        ds->Append();
        EXPECT_EQ(dm->Campo(S("RPSSUBSTITUIDO"))->AsString(), S("0"));
        EXPECT_EQ(dm->Campo(S("INTERMSERVICO"))->AsString(), S("0"));
        EXPECT_EQ(dm->Campo(S("CONSTRUCAOCIVIL"))->AsString(), S("0"));
        EXPECT_EQ(dm->Campo(S("TIPOINSCRINTERMEDIARIO"))->AsInteger(), 0);
        // Typed first; the office's values that are set replace them, the others stay.
        dm->Campo(S("REGIMEESPECIALTRIBUTACAO"))->SetAsInteger(4);
        dm->Campo(S("INCENTIVADORCULTURAL"))->SetAsString(S("0"));
        dm->Campo(S("SERIENS"))->SetAsString(S("a"));
        dm->Campo(S("NUMERONS"))->SetAsInteger(++numero);
        dm->Campo(S("CODIGOESCRIT"))->SetAsInteger(c.escrit);
        EXPECT_EQ(dm->Campo(S("NATUREZAOPERACAO"))->AsInteger(), c.natureza);
        EXPECT_EQ(dm->Campo(S("REGIMEESPECIALTRIBUTACAO"))->AsInteger(), c.regime);
        EXPECT_EQ(dm->Campo(S("OPTANTESIMPLESNACIONAL"))->AsString(), S(c.optante));
        EXPECT_EQ(dm->Campo(S("INCENTIVADORCULTURAL"))->AsString(), S(c.incentivador));
        ds->Post();
    }
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "SERIENS", S("NUMERONS = 1"), {}).toString(), S("A"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "REGIMEESPECIALTRIBUTACAO", S("NUMERONS = 2"), {}).toInt(), 4);
}

TEST_F(DbServicoNotaTest, ComplementSwitchesEnableTheirFieldsAndKeepTheirValues)
{
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (1, 5)"));
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (2, 82)"));
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, 'A', 1)"));
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (2, 'A', 1)"));
    auto dm = Abrir("TKalvoDMSERVICONOTACOMPLEM");
    dm->ConstruirForm();
    ASSERT_TRUE(Localizar(*dm, 1, "A", 1));
    struct Caso {
        const char *chave;
        QStringList campos;
    };
    const Caso casos[] = {
        {"RPSSUBSTITUIDO", {S("NUMERORPSSUBSTITUIDO"), S("TIPORPSSUBSTITUIDO"), S("SERIERPSSUBSTITUIDO")}},
        {"INTERMSERVICO",
         {S("TIPOINSCRINTERMEDIARIO"), S("DOCUMENTOINTERMSERVICO"), S("RAZAOSOCIALINTERMSERVICO"),
          S("INSCRICAOMUNICINTERMSERVICO")}},
        {"CONSTRUCAOCIVIL", {S("CODIGOOBRACONTRUCAOCIVIL"), S("ARTCONTRUCAOCIVIL")}},
    };
    TnClientDataSet *ds = dm->nClientDataSet();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        for (const QString &f : c.campos)
            EXPECT_FALSE(dm->EdEnabledField(f)) << f.toStdString();
        ds->Edit();
        dm->Campo(S(c.chave))->SetAsString(S("1"));
        for (const QString &f : c.campos) {
            EXPECT_TRUE(dm->EdEnabledField(f)) << f.toStdString();
            if (dm->Campo(f)->DataType() == TnFieldType::String)
                dm->Campo(f)->SetAsString(S("12"));
            else
                dm->Campo(f)->SetAsInteger(1);
        }
        dm->Campo(S(c.chave))->SetAsString(S("0"));
        for (const QString &f : c.campos) {
            EXPECT_FALSE(dm->EdEnabledField(f)) << f.toStdString();
            EXPECT_FALSE(dm->Campo(f)->IsNull()) << "kept: " << f.toStdString();
        }
        ds->Post();
    }
    // CNAE is typed except under NFS-e system 82; a scroll applies the rule of the row reached.
    EXPECT_TRUE(dm->EdEnabledField(S("CODIGOCNAESERVICO")));
    ds->Edit();
    dm->Campo(S("RPSSUBSTITUIDO"))->SetAsString(S("1"));
    ds->Post();
    ASSERT_TRUE(Localizar(*dm, 2, "A", 1));
    dm->ConfigurarCampo(nullptr);
    EXPECT_FALSE(dm->EdEnabledField(S("CODIGOCNAESERVICO")));
    EXPECT_FALSE(dm->EdEnabledField(S("NUMERORPSSUBSTITUIDO")));
    ASSERT_TRUE(Localizar(*dm, 1, "A", 1));
    EXPECT_TRUE(dm->EdEnabledField(S("NUMERORPSSUBSTITUIDO")));
    EXPECT_EQ(dm->Campo(S("NFSECODIGOVERIFCANCEL"))->DisplayWidth(), 50);
    EXPECT_TRUE(dm->Campo(S("REGIMEESPECIALTRIBUTACAO"))->Definicao().DicListaProperty.contains(S("dd=2")));
}

TEST_F(DbServicoNotaTest, NfseLayoutVersionFollowsSystemAndEmissionDate)
{
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (1, 21)"));
    Nutildb::ExecutarSQLDireto(S("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE) values (2, 5)"));
    Nota(1, "A", 1, 2, QDate(2015, 2, 22));
    Nota(1, "A", 2, 2, QDate(2015, 2, 23));
    Nota(2, "A", 1, 2, QDate(2015, 2, 23));
    struct Caso {
        int escrit, numero, versao;
    };
    const Caso casos[] = {{1, 1, 1}, {1, 2, 2}, {2, 1, 0}};
    for (const Caso &c : casos)
        Nutildb::ExecutarSQLDireto(
            S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (?, 'A', ?)"),
            {c.escrit, c.numero});
    auto dm = Abrir("TKalvoDMSERVICONOTACOMPLEM");
    dm->ConstruirForm();
    auto versao = [&] {
        int v = -1;
        EXPECT_TRUE(
            QMetaObject::invokeMethod(dm.get(), "VersaoLayoutNFSe", Qt::DirectConnection, Q_RETURN_ARG(int, v)));
        return v;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.escrit << "/" << c.numero);
        ASSERT_TRUE(Localizar(*dm, c.escrit, "A", c.numero));
        EXPECT_EQ(versao(), c.versao);
        EXPECT_EQ(dm->property("VersaoLayoutConfigurada").toInt(), c.versao) << "configured when the row is reached";
    }
    dm->nClientDataSet()->Append();
    EXPECT_EQ(versao(), 0) << "no office yet";
    dm->nClientDataSet()->Cancel();
}

// ---------------------------------------------------------------- browses

TEST_F(DbServicoNotaTest, BrowsesListInvoicesSeriesItemsAndComplements)
{
    Nota(1, "B", 1);
    Nota(1, "A", 2, 2, QDate(2024, 5, 10), {{S("VALORBRUTO"), V("12.34")}, {S("PERIODONOTA"), S("05/2024")}});
    Nota(1, "A", 1);
    Nota(2, "A", 1);
    Item(1, "A", 2, 1, 1, "12.34");
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, 'A', 2)"));

    auto notas = Abrir("TKalvoDCServicoNota");
    TnClientDataSet *ds = notas->nClientDataSet();
    EXPECT_EQ(ds->FieldCount(), 12); // with the client's name
    EXPECT_EQ(ds->RecordCount(), 4);
    ds->First();
    EXPECT_EQ(notas->Campo(S("SERIENS"))->AsString() + QString::number(notas->Campo(S("NUMERONS"))->AsInteger()),
              S("A1"));
    ASSERT_TRUE(Localizar(*notas, 1, "A", 2));
    EXPECT_EQ(notas->Campo(S("VALORBRUTO"))->AsDecimal(), Dec("12.34"));
    EXPECT_EQ(notas->Campo(S("PERIODONOTA"))->AsString(), S("05/2024"));
    EXPECT_EQ(notas->Campo(S("VALORBRUTO"))->DisplayLabel(), S("Valor Bruto"));
    ASSERT_EQ(notas->Recurso().Indexs.size(), 2);
    EXPECT_EQ(notas->Recurso().Indexs[0].nome, S("Série / Número"));
    EXPECT_EQ(notas->Recurso().Indexs[1].nome, S("Razão Social"));

    auto series = Abrir("TKalvoDCServicoNotaSerie");
    QStringList lidas;
    for (series->nClientDataSet()->First(); !series->nClientDataSet()->Eof(); series->nClientDataSet()->Next())
        lidas << series->Campo(S("CODIGOESCRIT"))->AsString() + series->Campo(S("SERIENS"))->AsString();
    EXPECT_EQ(lidas, QStringList({S("1A"), S("1B"), S("2A")}));

    auto itens = Abrir("TKalvoDCServicoNotaItem");
    EXPECT_EQ(itens->nClientDataSet()->FieldCount(), 13);
    EXPECT_EQ(itens->nClientDataSet()->RecordCount(), 1);
    auto complementos = Abrir("TKalvoDCSERVICONOTACOMPLEM");
    EXPECT_EQ(complementos->nClientDataSet()->FieldCount(), 34);
    EXPECT_EQ(complementos->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(complementos->Recurso().Indexs[0].nome, S("CODIGOTIPODOCUMENTO"));
    auto entidade = Abrir("TKalvoDMServicoNota");
    EXPECT_EQ(entidade->nClientDataSet()->FieldCount(), 42) << "the 40 columns and the collection protocol link";
}

TEST_F(DbServicoNotaTest, EveryClassOpensInTheFrameworksWindow)
{
    Nota(1, "A", 1);
    Item(1, "A", 1, 1, 1, "10.00");
    Nutildb::ExecutarSQLDireto(
        S("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, 'A', 1)"));
    const struct {
        const char *classe, *titulo;
    } casos[] = {{"TKalvoDMServicoNota", "Nota Fiscal"},
                 {"TKalvoDCServicoNota", "Nota Fiscal"},
                 {"TKalvoDCServicoNotaSerie", "Nota Serviço"},
                 {"TKalvoDMServicoNotaItem", "Item da Nota de Serviço"},
                 {"TKalvoDCServicoNotaItem", "Item da Nota de Serviço"},
                 {"TKalvoDMServicoNotaImposto", "Impostos da Nota Fiscal"},
                 {"TKalvoDCServicoNotaImposto", "Impostos da Nota Fiscal"},
                 {"TKalvoDMSERVICONOTACOMPLEM", "Complemento Nota Fiscal - RPS"},
                 {"TKalvoDCSERVICONOTACOMPLEM", "Complemento Nota Fiscal - RPS"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        TnComponent *obj = CriarDMNovo(S(c.classe)).release(); // the form takes it
        ASSERT_NE(obj, nullptr);
        std::unique_ptr<QWidget> janela(nCriarFormulario(obj, nullptr, true));
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->windowTitle(), S(c.titulo));
    }
}

} // namespace
