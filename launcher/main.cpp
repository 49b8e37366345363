// The program Kalvo: opens (or creates) the database, loads the modules,
// converts the database to the schema they declare, and shows the main window.
// Without a window:
//   Kalvo --check                         starts, prints what it did and exits
//   Kalvo --run CLASS [alias=value ...]   runs a process by class name and prints its messages
//     [--yes]                             answers its confirmations "Sim"
#include "framework/core/Exceptions.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/QtDialogs.h"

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

// Runs one process headless; the exit code tells the outcome (0 ran clean,
// 1 error or error lines, 2 parameters refused, 3 silent abort).
int Executar(const QStringList &args)
{
    QString classe;
    QStringList valores;
    TnOpcoesExecucao opcoes{.Interativo = false, .ConfirmarAutomaticamente = false};
    for (const QString &a : args) {
        if (a == QLatin1String("--yes"))
            opcoes.ConfirmarAutomaticamente = true;
        else if (classe.isEmpty())
            classe = a;
        else
            valores.append(a);
    }
    if (classe.isEmpty()) {
        std::fprintf(stderr, "uso: Kalvo --run CLASSE [alias=valor ...] [--yes]\n");
        return 2;
    }
    QString mensagens;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(classe, valores, &mensagens, opcoes);
    QTextStream out(stdout);
    out << mensagens;
    if (!r.Mensagem.isEmpty())
        QTextStream(stderr) << r.Mensagem << '\n';
    switch (r.Status) {
    case TnStatusExecucao::Concluido:
        return r.Erros == 0 ? 0 : 1;
    case TnStatusExecucao::Recusado:
        return 2;
    case TnStatusExecucao::Abortado:
        return 3;
    case TnStatusExecucao::Erro:
        break;
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc > 1 && (qstrcmp(argv[1], "--check") == 0 || qstrcmp(argv[1], "--run") == 0);
    const bool run = argc > 1 && qstrcmp(argv[1], "--run") == 0;
    if (check && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvo"));

    if (!check)
        nInstalarDialogosQt();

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
    if (run) {
        rc = Executar(QApplication::arguments().mid(2));
    } else if (check) {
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
