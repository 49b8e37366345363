// The program Kalvo: opens (or creates) the database, loads the modules,
// converts the database to the schema they declare, and shows the main window.
// With --check it does the same without a window, prints what it did and exits.
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextStream>
#include <cstdio>

namespace {

QString Descricao(const TnDMConexao &con)
{
    const auto &p = con.CurrentParams();
    if (p.kind == TnTipoCon::PostgreSQL)
        return QStringLiteral("PostgreSQL %1/%2").arg(p.host, p.database);
    return QStringLiteral("SQLite %1").arg(p.file);
}

// Opens the database, loads the modules and converts; throws EnException.
QString Iniciar()
{
    TnDMConexao &con = nDMConexao();
    con.Open(TnDMConexao::ParamsFromSettings());
    if (!TnModuleLoader::CarregarModulos())
        throw EnException(QStringLiteral("Módulos não carregados:\n") + TnModuleLoader::Log().join(QLatin1Char('\n')));
    nConverterBanco(con);
    return QStringLiteral("Banco de dados: %1\nMódulos: %2")
        .arg(Descricao(con), TnModuleLoader::ModulosCarregados().join(QStringLiteral(", ")));
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc > 1 && qstrcmp(argv[1], "--check") == 0;
    if (check && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvo"));

    QString resumo;
    try {
        resumo = Iniciar();
    } catch (const EnException &e) {
        if (check) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        } else {
            QMessageBox::critical(nullptr, QStringLiteral("FIN - Varnesk"), e.Message());
        }
        return 1;
    }

    int rc = 0;
    if (check) {
        QTextStream(stdout) << resumo << '\n';
    } else {
        QMainWindow janela;
        janela.setWindowTitle(QStringLiteral("Financeiro - Varnesk"));
        auto *texto = new QLabel(resumo, &janela);
        texto->setMargin(24);
        janela.setCentralWidget(texto);
        janela.statusBar()->showMessage(Descricao(nDMConexao()));
        janela.resize(700, 467);
        janela.show();
        rc = QApplication::exec();
    }
    TnModuleLoader::DescarregarModulos();
    nDMConexao().Close();
    return rc;
}
