// The program Kalvo: the project runner shows the splash, opens (or creates)
// the database, loads the modules, converts the database to the schema they
// declare and runs the main menu until it closes.
// With --database FILE alone it opens that database; with anything else (--run, --convert,
// --help, --version) it works without a window (framework/modules/LinhaComando.h).
#include "framework/core/Exceptions.h"
#include "framework/modules/LinhaComando.h"
#include "framework/ui/ProjectRunner.h"
#include "launcher/KalvoSMenu.h"
#include "launcher/KalvoSSplash.h"

#include <QApplication>
#include <QTextStream>

// The program's menu-form variable, filled by the project runner.
TnFrmMenu *FrmMenu = nullptr;

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool semJanela = TnLinhaComando::PedeExecucaoSemJanela(args);
    if (semJanela && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvo"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (semJanela)
        return TnLinhaComando::Executar(args, out, err);
    TnOpcoesProjeto opcoes;
    if (!args.isEmpty()) {
        try {
            opcoes.Conexao = TnLinhaComando::ParametrosBanco(args[1]);
        } catch (const EnException &e) {
            err << e.Message() << '\n';
            return TnLinhaComando::Uso;
        }
    }
    return ExecutarProjeto<TKalvoSSplash, TKalvoSMenu>(QStringLiteral("FIN - Varnesk"), &FrmMenu, nullptr, opcoes);
}
