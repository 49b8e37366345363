// Documents attached to a transaction in the editor: written with the transaction's save (a new transaction's
// with the code the save gives), dropped by cancel, kept pending when they cannot be written while the transaction
// stays saved, and gone with the transaction.
#include "financial/ledger/tests/FinanceiroTeste.h"
#include "framework/data/Fields.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/Editores.h"
#include "framework/ui/FrmCadastro.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/CelulaTeste.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

class DbFprAcertoDocTest : public KalvoFinanceiroTest
{
  protected:
    void SetUp() override
    {
        KalvoFinanceiroTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar({.Contas = {kCaixa, kReceita}, .Isolar = true});
        // The documents window: each time it opens, the files of FAnexar are attached as a person does.
        nSetExibirModal([this](TnComponent &obj, int largura, int altura) {
            auto *dm = qobject_cast<TnDMClientDataSet *>(&obj);
            EXPECT_NE(dm, nullptr);
            if (!dm)
                return false;
            EXPECT_EQ(largura, 1000);
            EXPECT_EQ(altura, 700);
            FVistos.clear();
            TnClientDataSet &ds = *dm->nClientDataSet();
            for (ds.First(); !ds.Eof(); ds.Next())
                FVistos << dm->Campo(S("NOMEARQUIVOBLOB"))->AsString();
            for (const QString &arquivo : std::as_const(FAnexar)) {
                ds.Append();
                dm->Campo(S("NOMEARQUIVOBLOB"))->SetAsString(arquivo);
                dm->Campo(S("FOTOGRANDE"))->SetValue(QByteArray(QByteArray("conteudo de ") + arquivo.toUtf8()));
                ds.Post();
            }
            return true;
        });
    }
    std::unique_ptr<TnDMPowerParamTab> Editor(int acerto = 0)
    {
        auto e = CriarDMNovoAs<TnDMPowerParamTab>(S("TnFprDPTransacao"));
        e->Configurar();
        e->Param(S("pCodigoEscrit")).SetAsInteger(1);
        e->Param(S("pTipoOper")).SetAsInteger(1);
        e->Param(S("pDataOper")).SetAsDate(QDate(2026, 3, 10));
        if (acerto > 0)
            e->Param(S("pCodigoAcerto")).SetAsInteger(acerto);
        e->ExecutarExterno();
        return e;
    }
    static void Receita(TnDMPowerParamTab &e, const char *valor)
    {
        for (const auto &[lado, conta] : {std::pair{"AdicionarOrigem", 20}, std::pair{"AdicionarDestino", 10}}) {
            int hash = 0;
            EXPECT_TRUE(QMetaObject::invokeMethod(&e, lado, Q_RETURN_ARG(int, hash), Q_ARG(int, conta),
                                                  Q_ARG(QString, S(valor))));
            EXPECT_GT(hash, 0);
        }
    }
    static bool Pendentes(TnDMPowerParamTab &e)
    {
        bool b = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(&e, "DocumentosPendentes", Q_RETURN_ARG(bool, b)));
        return b;
    }
    static QStringList Documentos(int acerto)
    {
        QStringList l;
        auto q = Nutildb::AbrirSQL(S("select NOMEARQUIVOBLOB, FOTOGRANDE from FPRACERTODOC where CODIGOESCRIT = 1 and "
                                     "CODIGOACERTO = ? order by CODIGOVENDADOC"),
                                   {acerto});
        for (q->First(); !q->Eof(); q->Next())
            l << q->Fields(0)->AsString() + S("=") + QString::fromUtf8(q->Fields(1)->Value().toByteArray());
        return l;
    }

    QStringList FAnexar, FVistos;
};

TEST_F(DbFprAcertoDocTest, DocumentsOfANewTransactionAreWrittenWithTheCodeItsSaveGives)
{
    // A document another clerk's new transaction left without code stays his.
    Sql("insert into FPRACERTODOC (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC, NOMEARQUIVOBLOB, FOTOGRANDE) values "
        "(1, 0, 1, 'alheio.pdf', ?)",
        {QByteArray("x")});
    auto e = Editor();
    Receita(*e, "150");
    FAnexar = {S("contrato.pdf"), S("nota.png")};
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AbrirDocumentos"));
    EXPECT_EQ(Documentos(0).size(), 1); // nothing written before the save
    EXPECT_TRUE(Pendentes(*e));
    const auto r = e->Gravar({.Interativo = false});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Documentos(1),
              (QStringList{S("contrato.pdf=conteudo de contrato.pdf"), S("nota.png=conteudo de nota.png")}));
    EXPECT_EQ(Documentos(0), QStringList{S("alheio.pdf=x")});

    // Opened again: its documents are shown; one more is attached and then cancelled.
    e.reset(); // one editor at a time: the model is the process's
    e = Editor(1);
    FAnexar = {S("rascunho.txt")};
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AbrirDocumentos"));
    EXPECT_EQ(FVistos, (QStringList{S("contrato.pdf"), S("nota.png")}));
    ASSERT_EQ(e->Cancelar().Status, TnStatusExecucao::Concluido);
    EXPECT_FALSE(Pendentes(*e));
    EXPECT_EQ(Documentos(1).size(), 2);

    // A document added to a stored transaction is written by its save (the cancel went on to a new entry).
    e.reset();
    e = Editor(1);
    FAnexar = {S("recibo.pdf")};
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AbrirDocumentos"));
    EXPECT_TRUE(TTransacao::GetInstance().TemAlteracao);
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Documentos(1).size(), 3);

    // Deleting the transaction takes its documents along.
    e.reset(); // one editor at a time: the model is the process's
    e = Editor(1);
    Dialogs().Responder(S("Sim"));
    bool ok = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "ExcluirTransacao", Q_RETURN_ARG(bool, ok)));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Documentos(1).isEmpty());
    EXPECT_EQ(Documentos(0).size(), 1);
}

TEST_F(DbFprAcertoDocTest, DocumentsThatCannotBeWrittenStayPendingAndTheTransactionStaysSaved)
{
    auto e = Editor();
    Receita(*e, "80");
    FAnexar = {S("contrato.pdf")};
    ASSERT_TRUE(QMetaObject::invokeMethod(e.get(), "AbrirDocumentos"));
    Sql("alter table FPRACERTODOC rename to FPRACERTODOC_FORA");
    const auto r = e->Gravar({.Interativo = false});
    Sql("alter table FPRACERTODOC_FORA rename to FPRACERTODOC");
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString()), 1);
    EXPECT_TRUE(Pendentes(*e));
    EXPECT_TRUE(Documentos(1).isEmpty());
    // Saved again, once the table is back: the transaction keeps its code and the documents are written.
    FAnexar.clear();
    ASSERT_EQ(e->Gravar({.Interativo = false}).Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Documentos(1), QStringList{S("contrato.pdf=conteudo de contrato.pdf")});
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("FPRACERTO"), QString(), QString()), 1);
}

// By keyboard at 1024x768: Ctrl+Shift+D in the editor opens the documents, Ctrl+Shift+A there takes a file by its
// path, the comment is typed and Enter posts it; the editor's save writes it with the transaction.
TEST_F(DbFprAcertoDocTest, AClerkAttachesAFileInTheWindows)
{
    const QString arquivo = TempPath() + S("/contrato.pdf");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 contrato");
    }
    nSetExibirModal([&](TnComponent &obj, int largura, int altura) {
        std::unique_ptr<QWidget> janela(nCriarFormulario(&obj, nullptr));
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return false;
        janela->resize(largura, altura);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        auto *cadastro = qobject_cast<TnFrmCadastro *>(janela.get());
        if (!cadastro)
            cadastro = janela->findChild<TnFrmCadastro *>();
        EXPECT_NE(cadastro, nullptr);
        if (!cadastro)
            return false;
        Dialogs().ResponderTexto(arquivo);
        QTest::keyClick(janela.get(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
        auto *comentario = cadastro->findChild<QLineEdit *>(S("COMENTARIO"));
        EXPECT_NE(comentario, nullptr);
        if (comentario) {
            comentario->setFocus();
            QTest::keyClicks(comentario, S("Contrato assinado"));
        }
        if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
            janela->grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/documentos-diversos.png"));
        EXPECT_TRUE(cadastro->Gravar()) << Dialogs().Textos().join(S(" | ")).toStdString();
        return true;
    });
    auto e = Editor();
    Receita(*e, "150");
    TnFrmPowerParam frm(*e);
    KalvoTeste::Mostrar(frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QPushButton *documentos = frm.BotaoProcesso(S("btnDocumentos"));
    ASSERT_NE(documentos, nullptr);
    EXPECT_TRUE(documentos->isEnabled());
    QTest::keyClick(frm.Editor(S("pDataOper")), Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(Pendentes(*e));
    ASSERT_EQ(e->Gravar().Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Documentos(1), QStringList{S("contrato.pdf=%PDF-1.4 contrato")});
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("FPRACERTODOC"), S("COMENTARIO"), S("CODIGOACERTO = 1")).toString(),
              S("Contrato assinado"));
}

} // namespace
