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
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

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
