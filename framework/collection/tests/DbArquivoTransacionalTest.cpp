// A file bound to a transaction takes its name only when the transaction commits; undone, it leaves nothing.
#include "framework/collection/ArquivoBancario.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Nutildb.h"
#include "tests/support/DbTest.h"

#include <QDir>
#include <QFile>

using Ncobranca::TnArquivoTransacional;
using Ncobranca::TnFileWriterPadrao;
using DbArquivoTransacionalTest = KalvoDbTest;

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Escrever(const QString &caminho, const char *linha)
{
    TnFileWriterPadrao w(caminho);
    w.GravarLinha(S(linha));
    w.Concluir();
}
// What the folder holds besides the destination: the temporary files left behind.
QStringList Sobras(const QString &pasta, const QString &destino)
{
    QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    nomes.removeAll(QFileInfo(destino).fileName());
    return nomes;
}

// A folder of the test's own (the database lives in TempPath()).
QString Pasta(const QString &base)
{
    QDir(base).mkpath(S("arquivos"));
    return base + S("/arquivos");
}
} // namespace

TEST_F(DbArquivoTransacionalTest, TakesItsNameOnlyWhenTheTransactionCommits)
{
    const QString pasta = Pasta(TempPath());
    const QString destino = pasta + S("/remessa.rem");
    Escrever(destino, "ANTIGO");

    enum Fim { Confirma, Desfaz, CommitFalha };
    // A row that breaks a deferred key makes the commit itself fail.
    Nutildb::ExecutarSQLDireto(S("create table TFK_PAI (ID integer primary key)"));
    Nutildb::ExecutarSQLDireto(
        S("create table TFK_FILHO (ID integer references TFK_PAI (ID) deferrable initially deferred)"));
    for (Fim fim : {Desfaz, CommitFalha, Confirma}) {
        SCOPED_TRACE(int(fim));
        TnArquivoTransacional arquivo(destino);
        Con().StartTransaction();
        Escrever(arquivo.Temporario(), "NOVO");
        arquivo.Vincular(Con());
        EXPECT_EQ(Ler(destino), QByteArray("ANTIGO\r\n")) << "not before the transaction ends";
        if (fim == CommitFalha)
            Nutildb::ExecutarSQLDireto(S("insert into TFK_FILHO (ID) values (999)"));
        if (fim == Desfaz)
            Con().RollBack();
        else if (fim == CommitFalha)
            EXPECT_THROW(Con().Commit(), EnDatabase);
        else
            Con().Commit();
        EXPECT_EQ(arquivo.Estado(), fim == Confirma ? TnArquivoTransacional::TnEstado::Gravado
                                                    : TnArquivoTransacional::TnEstado::Desfeito);
        EXPECT_EQ(Ler(destino), fim == Confirma ? QByteArray("NOVO\r\n") : QByteArray("ANTIGO\r\n"));
        EXPECT_TRUE(Sobras(pasta, destino).isEmpty()) << Sobras(pasta, destino).join(u',').toStdString();
    }
}

TEST_F(DbArquivoTransacionalTest, NothingWrittenOrNeverBoundLeavesNoFile)
{
    const QString pasta = Pasta(TempPath());
    const QString destino = pasta + S("/vazio.rem");
    {
        TnArquivoTransacional arquivo(destino);
        Con().StartTransaction();
        arquivo.Vincular(Con()); // the layout had no rows
        Con().Commit();
        EXPECT_EQ(arquivo.Estado(), TnArquivoTransacional::TnEstado::Pendente);
    }
    {
        TnArquivoTransacional arquivo(destino);
        Escrever(arquivo.Temporario(), "PARCIAL"); // the run failed before handing it over
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Outside a transaction the file is put in place at once.
    TnArquivoTransacional arquivo(destino);
    Escrever(arquivo.Temporario(), "LINHA");
    arquivo.Vincular(Con());
    EXPECT_EQ(arquivo.Estado(), TnArquivoTransacional::TnEstado::Gravado);
    EXPECT_EQ(Ler(destino), QByteArray("LINHA\r\n"));

    EXPECT_THROW(TnArquivoTransacional(pasta + S("/nao/existe/x.rem")), EnException);
}
