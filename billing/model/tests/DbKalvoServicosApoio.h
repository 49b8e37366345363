// Shared set-up of the service tests: an office, clients with contracts, office services and signed-in users.
#pragma once

#include "framework/core/Action.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbAdminTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace KalvoServicosTeste
{

inline QString S(const char *s)
{
    return QString::fromUtf8(s);
}
// Day first, as in the other tests; the year may be left out, so D(31, 12) is 31 December 2024.
inline QDate D(int d, int m, int y = 2024)
{
    return QDate(y, m, d);
}
// Amounts are parsed from text, so a value such as "0.10" never passes through a binary
// floating-point number.
inline Decimal Dec(const char *s)
{
    return Decimal::Parse(QString::fromUtf8(s));
}

// The menu action a class makes for a host (empty name when none).
struct TnAcaoClasse {
    QString nome, categoria, caption;
    int index = -1;
    bool criarMenu = true, controlaDireito = true;
};
// An unknown class, one without an action maker and one that makes nothing for the host all give
// the default result, recognised by its empty name. When a class makes several actions, only the
// first is read.
inline TnAcaoClasse AcaoDe(const QString &classe, int host = 7)
{
    TnAcaoClasse r;
    const TnClassInfo *info = nFindClass(classe);
    if (!info || !info->gerarPrincAction)
        return r;
    TnActionList list;
    info->gerarPrincAction(list, host);
    if (list.Count() == 0)
        return r;
    const TnAction *a = list.Actions().first();
    r = {a->Name(), a->Category(), a->Caption(), a->Index(), a->CriarMenu(), a->ControlaDireito()};
    return r;
}

class DbServicosBase : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it is
        // checked here before SQL runs on a database that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        Escritorio(1, "Escritório Um");
        for (int c : {100, 200})
            Nutildb::ExecutarSQLDireto(S("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE) values (1, ?)"),
                                       {c});
        // Makes office 1, the one the contracts were created for, the current office of the global
        // values; TearDown clears it.
        nDMDBXDataModel().Values.SetValue(S("gCodigoEscrit"), S("1"));
    }
    void TearDown() override
    {
        nDMDBXDataModel().Clear();
        KalvoDbAdminTest::TearDown();
    }
    // Inserts an office service with the tax columns at '0'. Leaving compl_ out stores a database
    // NULL, which is not the same as passing an empty text.
    static void Servico(int codigo, const char *descr, const char *valor, const char *compl_ = nullptr)
    {
        Nutildb::ExecutarSQLDireto(
            S("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, COMPLDESCRSERVICOESCRIT, "
              "VALORSERVICOESCRIT, TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
              "values (?, ?, ?, ?, 1, '0', '0', '0', '0', '0', '0', '0', 1)"),
            {codigo, S(descr), compl_ ? QVariant(S(compl_)) : QVariant(), Dec(valor).ToVariant()});
    }
    // A user who may open `classes` and holds `direitos`, signed in on the connection.
    int Usuario(const QStringList &classes, const QStringList &direitos = {})
    {
        const int u = nUsuarios().CriarUsuario(S("Maria"), S("maria"), S("senha-de-teste"));
        for (const QString &c : classes)
            nDMDireitoUsuario().ConcederDireito(u, 7, S("act") + c);
        for (const QString &d : direitos)
            nDMDireitoUsuario().ConcederDireito(u, 7, d);
        Con().SetUsuario(u, S("maria"));
        return u;
    }
};

} // namespace KalvoServicosTeste
