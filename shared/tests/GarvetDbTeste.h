// Database fixture of the shared finance module's tests: an administrator signed in, offices, a data folder of the
// test's own, and modal dialogs answered by the test.
#pragma once

#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/FrmGradeGarvet.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <QByteArray>
#include <QString>
#include <functional>

inline QString S(const char *s)
{
    return QString::fromUtf8(s);
}

class GarvetDbTeste : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        // The data folder is the test's own before the administrator is made, so not KalvoDbAdminTest::SetUp().
        KalvoDbTest::SetUp();
        if (IsSkipped())
            return;
        FDataDirAntes = qgetenv("KALVO_DATA_DIR");
        qputenv("KALVO_DATA_DIR", TempPath().toLocal8Bit());
        EntrarComoAdministrador();
        FApresentadorAntes = nSetExibirModal([this](TnComponent &obj, int, int) {
            ++FModais;
            FMostrados << obj.ClassName();
            if (!FApresentar)
                throw EnException(S("diálogo modal inesperado: ") + obj.ClassName());
            return FApresentar(obj);
        });
    }
    void TearDown() override
    {
        nSetExibirModal(std::move(FApresentadorAntes));
        if (FDataDirAntes.isNull())
            qunsetenv("KALVO_DATA_DIR");
        else
            qputenv("KALVO_DATA_DIR", FDataDirAntes);
        KalvoDbAdminTest::TearDown();
    }
    // Bank 1 with its branch 50, as the tests know them, whatever the shipped bank list holds.
    static void BancoUm()
    {
        Sql("delete from AGENCIA where CODIGOBANCO = 1 or CODIGOAGENCIABANC = 50");
        Sql("delete from BANCO where CODIGOBANCO = 1");
        Sql("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (1, 'Banco Um')");
        Sql("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, NOMEAGENCIA) values (50, 1, 10, "
            "'Centro')");
    }
    // What the next modal dialogs do: answer OK (true) or cancel.
    std::function<bool(TnComponent &)> FApresentar;
    int FModais = 0;
    QStringList FMostrados;

    // The grid form of a dialog, driven as a window drives it.
    static TnFrmGradeGarvet &Grade(QObject *form)
    {
        auto *g = qobject_cast<TnFrmGradeGarvet *>(form);
        if (!g)
            throw EnException(S("O objeto não é um formulário de grade."));
        return *g;
    }
    static int Linhas(QObject *form) { return Grade(form).Linhas(); }
    static QVariant Celula(QObject *form, int linha, const char *campo) { return Grade(form).Valor(linha, S(campo)); }
    // Answers the refusal's text, empty when the edit was taken.
    static QString Editar(QObject *form, int linha, const char *campo, const QVariant &valor)
    {
        return Grade(form).Editar(linha, S(campo), valor) ? QString() : Grade(form).UltimaMensagem();
    }
    static QString Pressionar(QObject *form, const char *botao)
    {
        return Grade(form).Pressionar(S(botao)) ? QString() : Grade(form).UltimaMensagem();
    }
    static bool Fechar(QObject *form, int resultado = 1) { return Grade(form).FecharComo(resultado); }
    static QString Texto(QObject *obj, const char *metodo)
    {
        QString t;
        QMetaObject::invokeMethod(obj, metodo, Q_RETURN_ARG(QString, t));
        return t;
    }
    static bool Booleano(QObject *obj, const char *metodo)
    {
        bool b = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(obj, metodo, Q_RETURN_ARG(bool, b))) << metodo;
        return b;
    }
    static int Inteiro(QObject *obj, const char *metodo)
    {
        int n = -1;
        EXPECT_TRUE(QMetaObject::invokeMethod(obj, metodo, Q_RETURN_ARG(int, n))) << metodo;
        return n;
    }
    static QObject *Form(QObject *processo)
    {
        QObject *f = nullptr;
        QMetaObject::invokeMethod(processo, "CriarForm", Q_RETURN_ARG(QObject *, f));
        return f;
    }

  private:
    TnExibirModal FApresentadorAntes;
    QByteArray FDataDirAntes;
};
