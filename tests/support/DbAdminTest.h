// Database fixture with the first administrator created and signed in on the connection, with the quick password
// hashing of tests; and the small helpers most database tests use.
#pragma once

#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

class KalvoDbAdminTest : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        EntrarComoAdministrador();
    }
    void TearDown() override
    {
        nSenha::SetParametrosParaTestes({});
        KalvoDbTest::TearDown();
    }
    // Creates the first administrator (login "admin") and signs it in; for a fixture that must prepare more before it.
    void EntrarComoAdministrador(const QString &nome = QString())
    {
        nSenha::SetParametrosParaTestes({1, 64, 1});
        FAdmin = nUsuarios()
                     .CriarPrimeiroAdministrador(QStringLiteral("admin"), QStringLiteral("senha-de-teste"), nome)
                     .codigo;
        Con().SetUsuario(FAdmin, QStringLiteral("admin"));
    }

    static int Sql(const char *sql, const QVariantList &params = {})
    {
        return Nutildb::ExecutarSQLDireto(QString::fromUtf8(sql), params);
    }
    // The value of `campo` (or of several, as a list) in the row of `tabela` that `cond` finds.
    static QVariant Valor(const char *tabela, const char *campo, const char *cond = "", const QVariantList &params = {})
    {
        return nDMSQLDataSet::PegarValorCampo(QString::fromUtf8(tabela), QString::fromUtf8(campo),
                                              QString::fromUtf8(cond), params);
    }
    // How many rows of `tabela` `cond` finds.
    static int Contar(const char *tabela, const char *cond = "", const QVariantList &params = {})
    {
        return nDMSQLDataSet::PegarQtdRegistro(QString::fromUtf8(tabela), QString(), QString::fromUtf8(cond), params);
    }
    // An office named "Escritório <code>" unless named.
    static void Escritorio(int codigo, const char *nome = nullptr)
    {
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, ?)",
            {codigo, nome ? QString::fromUtf8(nome) : QString::fromUtf8("Escritório %1").arg(codigo)});
    }
    // A person of the finance register, named "Pessoa <code>" unless named.
    static void Pessoa(int codigo, const char *nome = nullptr)
    {
        Sql("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, SEQUENCIA) values (?, ?, 0)",
            {codigo, nome ? QString::fromUtf8(nome) : QString::fromUtf8("Pessoa %1").arg(codigo)});
    }
    // A new instance of the registered class, its data set opened unless `abrir` is false.
    template <class T = TnDMClientDataSet> static std::unique_ptr<T> Abrir(const char *classe, bool abrir = true)
    {
        std::unique_ptr<T> dm(CriarDMNovoAs<T>(QString::fromUtf8(classe)));
        EXPECT_NE(dm, nullptr) << classe;
        if (dm && abrir)
            dm->nClientDataSetOpen();
        return dm;
    }

    int FAdmin = 0;
};
