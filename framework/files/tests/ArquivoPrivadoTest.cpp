// Files of clients' data: mode 600 from the start, whatever the umask, also over a file another mode left there.
#include "framework/files/ArquivoPrivado.h"
#include "framework/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

TEST(ArquivoPrivado, IsReadableByItsOwnerOnlyAndAppearsWhole)
{
    QTemporaryDir dir;
    const mode_t antes = ::umask(022);
    const QString novo = dir.filePath(QStringLiteral("NFSe_geradas_Lote_7.xml"));
    const QString velho = dir.filePath(QStringLiteral("Lote_RPS_7.txt"));
    {
        QFile f(velho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteúdo antigo, bem mais longo que o novo");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::ReadOther);
    }
    Narquivo::GravarArquivoPrivado(novo, "<Nfse/>");
    Narquivo::GravarArquivoPrivado(velho, "novo");
    ::umask(antes);
    for (const QString &c : {novo, velho}) {
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(c).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.toStdString();
    }
    QFile f(velho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("novo"));
    // Nothing is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A folder that does not exist is named in the refusal.
    try {
        Narquivo::GravarArquivoPrivado(dir.filePath(QStringLiteral("falta/x.xml")), "x");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("falta/x.xml"))) << e.Message().toStdString();
    }
}

} // namespace
