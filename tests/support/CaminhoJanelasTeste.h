// Database fixture for a person's path through the program's windows: the quick password hashing of tests, the
// host module, the selection dialog, the main menu at 1024x768, and every window closed afterwards.
#pragma once

#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/data/Connection.h"
#include "framework/modules/Selecao.h"
#include "framework/ui/FrmSelecao.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

// The hooks a test set to answer a modal window it expects (each a timer that looks for its window). A hook still
// waiting when its test ends is stopped there: it holds references into the test that set it, and a window of a
// later test must not be answered by it.
class GanchosModais
{
  public:
    static void Registrar(QTimer *timer, const char *janela) { Lista().append({QPointer<QTimer>(timer), janela}); }
    // Stops and deletes the hooks still waiting; answers the window class each of them waited for.
    static QStringList Encerrar()
    {
        QStringList esperadas;
        for (const auto &[timer, janela] : std::exchange(Lista(), {}))
            if (timer && timer->isActive()) {
                esperadas << QString::fromLatin1(janela);
                delete timer.data();
            }
        return esperadas;
    }

  private:
    static QList<std::pair<QPointer<QTimer>, const char *>> &Lista()
    {
        static QList<std::pair<QPointer<QTimer>, const char *>> lista;
        return lista;
    }
};

// TMenu is the program's main form (the launcher's menu class); the fixture knows it only by its
// Inicializar() and being a widget.
template <class TMenu> class KalvoCaminhoJanelasTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        nSenha::SetParametrosParaTestes({1, 64, 1});
        // The last values the windows remember are this test's own.
        FDataDirAntes = qgetenv("KALVO_DATA_DIR");
        qputenv("KALVO_DATA_DIR", (TempPath() + QStringLiteral("/dados")).toLocal8Bit());
        nSetHostModule(HostModule());
        nInstalarSelecaoQt();
    }
    void TearDown() override
    {
        const QStringList esperadas = GanchosModais::Encerrar();
        EXPECT_TRUE(esperadas.isEmpty()) << "a janela esperada não abriu: " << esperadas.join(u',').toStdString();
        QList<QPointer<QWidget>> janelas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != menu.get())
                janelas << w;
        menu.reset(); // takes the windows it opened with it
        for (const QPointer<QWidget> &w : janelas)
            delete w.data();
        nLiberarSelecao();
        nDMDBXDataModel().Clear();
        nSenha::SetParametrosParaTestes({});
        qputenv("KALVO_DATA_DIR", FDataDirAntes);
        KalvoDbTest::TearDown();
    }

    virtual int HostModule() const { return 7; }

    static QString S(const char *s) { return QString::fromUtf8(s); }

    // The first administrator created and signed in on the connection, without the windows.
    void EntrarComoPrimeiroAdministrador(const QString &login, const QString &senha)
    {
        Con().SetUsuario(nUsuarios().CriarPrimeiroAdministrador(login, senha).codigo, login);
    }

    // The main form as the program opens it after sign-in, at 1024x768.
    TMenu &AbrirMenu()
    {
        menu = std::make_unique<TMenu>();
        menu->Inicializar();
        menu->resize(1024, 768);
        menu->show();
        return *menu;
    }

    std::unique_ptr<TMenu> menu;

  private:
    QByteArray FDataDirAntes;
};
