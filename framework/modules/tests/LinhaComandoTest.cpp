// The command-line runner: output lines, exit codes, values and answers.
#include "framework/modules/LinhaComando.h"

#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Registry.h"
#include "framework/modules/PowerParam.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reports what it was given; pModo picks how the run ends.
class TTesteDPLinhaComando : public TnDMPowerParam
{
  public:
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().Add({.Alias = "pModo", .Caption = "Modo", .Position = 1, .Value = "ok"});
        npqPowerParam().Add({.Alias = "pData", .Caption = "Data", .Position = 2, .Dicionario = "DICDATA"});
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        const QString modo = Param(QStringLiteral("pModo")).GetAsString();
        if (modo == QLatin1String("pergunta") && !Confirmar(QStringLiteral("Continuar?")))
            return;
        if (modo == QLatin1String("excecao"))
            throw EnException(QStringLiteral("Falhou de propósito."));
        if (modo == QLatin1String("erro")) {
            MsgTree(0, QStringLiteral("Item recusado."));
            return;
        }
        TnMsgTreeNode *ok = MsgTree(5, QStringLiteral("Concluído!"));
        MsgTree(4, QStringLiteral("Escritório ") + nDMDBXDataModel().Values.Text(QStringLiteral("gCodigoEscrit")), ok);
        MsgTree(4, QStringLiteral("Data ") + Param(QStringLiteral("pData")).GetAsDate().toString(Qt::ISODate), ok);
    }
};
KALVO_REGISTER_CLASS(TTesteDPLinhaComando);

struct Saida {
    int rc;
    QString out;
    QString err;
};

class LinhaComando : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    QString banco() const { return dir.path() + QStringLiteral("/kalvo.sqlite"); }
    Saida rodar(QStringList args)
    {
        args.prepend(banco());
        args.prepend(QStringLiteral("--database"));
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = TnLinhaComando::Executar(args, o, e, QStringLiteral(KALVO_BIN_DIR));
        return {rc, out, err};
    }
};

TEST_F(LinhaComando, ConvertCreatesTheDatabase)
{
    const Saida s = rodar({QStringLiteral("--convert")});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    EXPECT_TRUE(QFile::exists(banco()));
}

TEST_F(LinhaComando, PrintsEachLineWithKindAndDepthAndExitsZero)
{
    const Saida s = rodar({"--run", "ttestedplinhacomando", "--set", "gCodigoEscrit=12", "--param", "pData=05/03/2026"});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("5\t0\tConcluído!\n4\t1\tEscritório 12\n4\t1\tData 2026-03-05\n"));
}

TEST_F(LinhaComando, ExitCodesTellHowTheRunEnded)
{
    struct Caso {
        QStringList args;
        int rc;
        const char *err;   // a fragment of standard error
    };
    const Caso casos[] = {
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=erro"}, 1, ""},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=excecao"}, 1, "Falhou de propósito."},
        {{"--run", "TTesteDPNaoExiste"}, 2, "TTesteDPNaoExiste"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pNada=1"}, 2, "pNada"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pData=31/02/2026"}, 2, ""},
        {{"--run", "TTesteDPLinhaComando", "--frobnicate"}, 2, "--frobnicate"},
        {{}, 2, "uso:"},
        // A question nobody answered ends the run as an error instead of waiting.
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=pergunta"}, 1, "Continuar?"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=pergunta", "--answer", "Sim"}, 0, ""},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=pergunta", "--answer", "Não"}, 0, ""},
    };
    for (const Caso &c : casos) {
        const Saida s = rodar(c.args);
        EXPECT_EQ(s.rc, c.rc) << c.args.join(' ').toStdString() << "\n" << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.err))) << s.err.toStdString();
    }
}

} // namespace
