// The program Kalvo: opens (or creates) the database, loads the modules,
// converts the database to the schema they declare, and shows the main window.
// With --run or --convert it works without a window (framework/modules/LinhaComando.h).
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/modules/LinhaComando.h"
#include "framework/ui/QtDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextStream>

namespace {

QString Descricao(const TnDMConexao &con)
{
    const auto &p = con.CurrentParams();
    if (p.kind == TnTipoCon::PostgreSQL)
        return QStringLiteral("PostgreSQL %1/%2").arg(p.host, p.database);
    return QStringLiteral("SQLite %1").arg(p.file);
}

int ExecutarComJanela()
{
    nInstalarDialogosQt();
    QString resumo;
    try {
        TnDMConexao &con = nDMConexao();
        con.Open(TnDMConexao::ParamsFromSettings());
        if (!TnModuleLoader::CarregarModulos())
            throw EnException(QStringLiteral("Módulos não carregados:\n") +
                              TnModuleLoader::Log().join(QLatin1Char('\n')));
        nConverterBanco(con);
        resumo = QStringLiteral("Banco de dados: %1\nMódulos: %2")
                     .arg(Descricao(con), TnModuleLoader::ModulosCarregados().join(QStringLiteral(", ")));
    } catch (const EnException &e) {
        QMessageBox::critical(nullptr, QStringLiteral("FIN - Varnesk"), e.Message());
        return 1;
    }
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Financeiro - Varnesk"));
    auto *texto = new QLabel(resumo, &janela);
    texto->setMargin(24);
    janela.setCentralWidget(texto);
    janela.statusBar()->showMessage(Descricao(nDMConexao()));
    janela.resize(700, 467);
    janela.show();
    const int rc = QApplication::exec();
    TnModuleLoader::DescarregarModulos();
    nDMConexao().Close();
    return rc;
}

} // namespace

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
    if (!semJanela)
        return ExecutarComJanela();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return TnLinhaComando::Executar(args, out, err);
}
