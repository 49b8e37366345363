// The command-line runner.
#include "framework/modules/LinhaComando.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/users/Users.h"

#include <QFileInfo>
#include <QSettings>
#include <memory>
#include <optional>

namespace
{

const char *const Uso = "uso: Kalvo [--database ARQUIVO]\n"
                        "     Kalvo [--database ARQUIVO] --convert [--user LOGIN]\n"
                        "     Kalvo [--database ARQUIVO] --user LOGIN --run CLASSE [--set NOME=VALOR]... "
                        "[--param ALIAS=VALOR]... [--answer BOTAO]... [--choose ITEM]...\n"
                        "     Kalvo --help | --version\n"
                        "  sem --convert nem --run abre o programa com janelas; ARQUIVO é um banco SQLite ou um\n"
                        "  arquivo .ini cujo grupo [database] nomeia um servidor PostgreSQL\n"
                        "  a senha vem da variável de ambiente KALVO_PASSWORD ou da entrada padrão\n";

struct Pedido {
    bool ajuda = false;
    bool versao = false;
    QString database;
    bool converter = false;
    QString classe;
    QString usuario;
    QList<QPair<QString, QString>> sets;
    QList<QPair<QString, QString>> params;
    // The answers to the run's questions, in order: a button (--answer) or an entry of a list (--choose, such as
    // the certificate to sign with).
    QList<QPair<bool, QString>> respostas;
};

class ErroUso : public EnException
{
  public:
    using EnException::EnException;
};

QPair<QString, QString> nomeValor(const QString &opcao, const QString &texto)
{
    const int eq = int(texto.indexOf(QLatin1Char('=')));
    if (eq <= 0)
        throw ErroUso(QStringLiteral("%1 espera NOME=VALOR: \"%2\"").arg(opcao, texto));
    return {texto.left(eq).trimmed(), texto.mid(eq + 1)};
}

Pedido lerArgumentos(const QStringList &args)
{
    Pedido p;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size())
                throw ErroUso(QStringLiteral("%1 espera um valor").arg(a));
            return args[++i];
        };
        if (a == QLatin1String("--help"))
            p.ajuda = true;
        else if (a == QLatin1String("--version"))
            p.versao = true;
        else if (a == QLatin1String("--database"))
            p.database = valor();
        else if (a == QLatin1String("--convert"))
            p.converter = true;
        else if (a == QLatin1String("--run"))
            p.classe = valor();
        else if (a == QLatin1String("--user"))
            p.usuario = valor().trimmed();
        else if (a == QLatin1String("--set"))
            p.sets.append(nomeValor(a, valor()));
        else if (a == QLatin1String("--param"))
            p.params.append(nomeValor(a, valor()));
        else if (a == QLatin1String("--answer"))
            p.respostas.append({false, valor()});
        else if (a == QLatin1String("--choose"))
            p.respostas.append({true, valor()});
        else
            throw ErroUso(QStringLiteral("opção desconhecida: %1").arg(a));
    }
    if (p.ajuda || p.versao)
        return p;
    if (p.converter == !p.classe.isEmpty())
        throw ErroUso(QStringLiteral("use --convert ou --run CLASSE"));
    if (!p.classe.isEmpty() && p.usuario.isEmpty())
        throw ErroUso(QStringLiteral("--run exige --user LOGIN"));
    return p;
}

void aplicarValoresGlobais(const Pedido &p)
{
    bool selecao = false;
    for (const auto &[nome, valor] : p.sets) {
        nDMDBXDataModel().Values.SetValue(nome, valor);
        if (TnParam *param = nSelecaoAtual().GetParams().FindParam(nome)) {
            param->SetAsString(valor);
            selecao = true;
        }
    }
    if (selecao)
        nDMSelecao().PublicarValoresGlobais();
}

// A message on standard error as the message tree's lines are printed: its own lines kept, and within each no
// control character or Unicode separator a terminal would act on.
QString linhasErro(const QString &texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString &l : linhas)
        l = TnLinhaComando::TextoLinha(l);
    return linhas.join(QLatin1Char('\n'));
}

// The password is read only when it is needed and wiped once the service has it.
QString lerSenha()
{
    return LerSenhaDoAmbienteOuEntrada(stdin);
}

// Signs in the user of --user (and, on a new database, creates it as the first
// administrator when `criarPrimeiro`). Answers the exit code of a refusal, or
// Sucesso when someone is signed in (or, for a --convert without --user, nobody needs to be).
int entrar(const Pedido &p, bool criarPrimeiro, QTextStream &err)
{
    TnUsuarios &usuarios = nUsuarios();
    if (usuarios.PrecisaPrimeiroAdministrador()) {
        if (!criarPrimeiro) {
            err << QStringLiteral(
                       "Nenhum usuário cadastrado: crie o primeiro administrador com --convert --user LOGIN.")
                << '\n';
            return TnLinhaComando::Uso;
        }
        if (p.usuario.isEmpty()) {
            err << QStringLiteral("Nenhum usuário cadastrado: rode --convert --user LOGIN para criar o primeiro "
                                  "administrador.")
                << '\n';
            return TnLinhaComando::Sucesso;
        }
        QString senha = lerSenha();
        try {
            usuarios.CriarPrimeiroAdministrador(p.usuario, senha);
        } catch (...) {
            nSenha::Apagar(senha);
            throw;
        }
        nSenha::Apagar(senha);
        return TnLinhaComando::Sucesso;
    }
    if (p.usuario.isEmpty())
        return TnLinhaComando::Sucesso; // --convert of a database in use: no person acts
    QString senha = lerSenha();
    try {
        usuarios.Entrar(p.usuario, senha);
    } catch (const EnException &e) {
        nSenha::Apagar(senha);
        err << linhasErro(e.Message()) << '\n';
        return TnLinhaComando::Uso;
    }
    nSenha::Apagar(senha);
    return TnLinhaComando::Sucesso;
}

int executarProcesso(const Pedido &p, QTextStream &out, QTextStream &err)
{
    if (!nFindClass(p.classe)) {
        err << QStringLiteral("Classe não registrada: %1").arg(p.classe) << '\n';
        return TnLinhaComando::Uso;
    }
    // The same rule as the menu and creation by name: the menu is not the only guard.
    try {
        nVerificarPodeExecutar(p.classe);
    } catch (const EnException &e) {
        err << linhasErro(e.Message()) << '\n';
        return TnLinhaComando::Uso;
    }
    std::unique_ptr<TnComponent> obj(CriarDMNovo(p.classe));
    auto *processo = dynamic_cast<TnDMPowerParam *>(obj.get());
    if (!processo) {
        err << QStringLiteral("%1 não é um processo").arg(p.classe) << '\n';
        return TnLinhaComando::Uso;
    }
    QStringList valores;
    for (const auto &[alias, valor] : p.params)
        valores.append(alias + QLatin1Char('=') + valor);

    auto dialogos = std::make_unique<TnScriptedDialogs>();
    for (const auto &[lista, r] : p.respostas) {
        if (lista)
            dialogos->ResponderLista(r);
        else
            dialogos->Responder(r);
    }
    TnScriptedDialogs *script = dialogos.get();
    auto anterior = nSetDialogService(std::move(dialogos));
    struct Restaurar {
        std::unique_ptr<TnDialogService> &a;
        ~Restaurar() { nSetDialogService(std::move(a)); }
    } restaurar{anterior};

    // The road the window takes: its panel's set-up, each value typed and left, the checks of Execute.
    const TnResultadoExecucao r = nExecutarProcessoSemJanela(*processo, valores);
    for (const TnMsgTreeNode *no : processo->GetMsgTreeLista()->Nos())
        out << no->Tipo() << '\t' << no->Nivel() << '\t' << TnLinhaComando::TextoLinha(no->Texto()) << '\n';
    out.flush();

    if (script->Pendentes() > 0)
        err << QStringLiteral("%1 resposta(s) não usada(s)").arg(script->Pendentes()) << '\n';
    // A question nobody answered ends the run as a failure, even when the process went on without the answer.
    bool semResposta = false;
    for (const TnScriptedDialogs::Chamada &c : script->Chamadas())
        if (!c.esperada) {
            err << QStringLiteral("Pergunta sem resposta (use --answer ou --choose): %1")
                       .arg(TnLinhaComando::TextoLinha(c.texto))
                << '\n';
            semResposta = true;
        }
    if (!r.Mensagem.isEmpty())
        err << linhasErro(r.Mensagem) << '\n';
    const int rc = r.CodigoSaida();
    if (r.Status == TnStatusExecucao::Abortado && r.Mensagem.isEmpty())
        err << QStringLiteral("O processo foi interrompido.") << '\n';
    if (r.Apurado) {
        if (rc != TnLinhaComando::Sucesso && !r.Conclusao.isEmpty())
            err << r.Conclusao << '\n';
    } else if (r.Status == TnStatusExecucao::Concluido && r.Erros > 0)
        err << (r.Parcial ? QStringLiteral("O processo terminou com itens recusados (%1 linha(s) de erro).")
                          : QStringLiteral("O processo terminou com erro (%1 linha(s) de erro)."))
                   .arg(r.Erros)
            << '\n';
    // Wherever it was asked (while a value was typed or during the run), a question nobody answered ends the run
    // as a failure: what was asked was not done.
    return semResposta ? TnLinhaComando::Falha : rc;
}

} // namespace

TnDMConexao::Params TnLinhaComando::ParametrosBanco(const QString &database)
{
    if (database.isEmpty())
        return TnDMConexao::ParamsFromSettings();
    TnDMConexao::Params p;
    if (database.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) {
        if (!QFileInfo::exists(database))
            throw ErroUso(QStringLiteral("arquivo de configuração não encontrado: %1").arg(database));
        QSettings s(database, QSettings::IniFormat);
        const QString driver = s.value(QStringLiteral("database/driver")).toString().trimmed().toLower();
        if (driver == QLatin1String("postgresql") || driver == QLatin1String("postgres")) {
            p.kind = TnTipoCon::PostgreSQL;
            p.host = s.value(QStringLiteral("database/host")).toString().trimmed();
            bool ok = false;
            p.port = s.value(QStringLiteral("database/port"), 5432).toInt(&ok);
            if (!ok || p.port <= 0 || p.port > 65535)
                throw ErroUso(QStringLiteral("porta inválida em %1").arg(database));
            p.database = s.value(QStringLiteral("database/name"), QStringLiteral("kalvo")).toString().trimmed();
            p.user = s.value(QStringLiteral("database/user")).toString().trimmed();
            p.schema = s.value(QStringLiteral("database/schema")).toString().trimmed();
            // The password stays out of that file: environment or the installation's secrets.
            p.password = TnSettings::Instance().Secret(QStringLiteral("database/password"));
            return p;
        }
        p.kind = TnTipoCon::SQLite;
        p.file = s.value(QStringLiteral("database/file")).toString();
        if (p.file.isEmpty())
            throw ErroUso(QStringLiteral("%1 não nomeia o banco de dados").arg(database));
        return p;
    }
    p.kind = TnTipoCon::SQLite;
    p.file = database;
    return p;
}

QString TnLinhaComando::TextoLinha(const QString &texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QLatin1String("\\\\");
        else if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            // Any other control character (ESC, NUL, C1, the line separators) as \xHH or \uHHHH: a line never
            // drives a terminal or splits in two.
            out += (u <= 0xFF ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
                   QStringLiteral("%1").arg(uint(u), u <= 0xFF ? 2 : 4, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

bool TnLinhaComando::PedeExecucaoSemJanela(const QStringList &args)
{
    return !(args.isEmpty() || (args.size() == 2 && args[0] == QLatin1String("--database")));
}

int TnLinhaComando::Executar(const QStringList &args, QTextStream &out, QTextStream &err, const QString &pastaModulos)
{
    // However the run ends, the password does not stay in the environment for what starts after it.
    struct SemSenhaNoAmbiente {
        ~SemSenhaNoAmbiente() { qunsetenv("KALVO_PASSWORD"); }
    } semSenha;
    Pedido pedido;
    try {
        pedido = lerArgumentos(args);
    } catch (const EnException &e) {
        err << linhasErro(e.Message()) << '\n' << ::Uso;
        err.flush();
        return Uso;
    }
    if (pedido.ajuda || pedido.versao) {
        if (pedido.ajuda)
            out << ::Uso;
        else
            out << "Kalvo " << KALVO_VERSAO << '\n';
        out.flush();
        return Sucesso;
    }

    // The command line runs as the program runs, whoever calls it: what the test mode skips is not skipped here.
    const bool modoTesteAnterior = ModoTeste();
    SetModoTeste(false);
    int rc = Falha;
    // The modules the caller had loaded stay loaded: the run unloads only those it loaded itself.
    QStringList jaCarregados;
    try {
        const TnDMConexao::Params banco = ParametrosBanco(pedido.database);
        // Only --convert makes a new database: a mistyped name must not become an empty one.
        if (!pedido.converter && banco.kind == TnTipoCon::SQLite && !QFileInfo::exists(banco.file))
            throw ErroUso(QStringLiteral("banco de dados não encontrado: %1 (crie-o com --convert)").arg(banco.file));
        const QString semTabelas =
            QStringLiteral("O banco de dados não tem as tabelas do sistema: crie-o ou converta-o com --convert.");
        // An empty file is not even opened: opening it would already write to it.
        if (!pedido.converter && banco.kind == TnTipoCon::SQLite && QFileInfo(banco.file).size() == 0)
            throw ErroUso(semTabelas);
        nDMConexao().Open(banco);
        jaCarregados = TnModuleLoader::ModulosCarregados();
        if (!TnModuleLoader::CarregarModulos(pastaModulos))
            throw EnException(QStringLiteral("Módulos não carregados:\n") +
                              TnModuleLoader::Log().join(QLatin1Char('\n')));
        // Only --convert creates a schema: --run on an empty file or database changes nothing and says so.
        if (!pedido.converter && !nDMConexao().Dialect().TableExists(nDMConexao(), QStringLiteral("VERSAO")))
            throw ErroUso(semTabelas);
        nConverterBanco(nDMConexao());
        rc = entrar(pedido, pedido.converter, err);
        if (rc == Sucesso && !pedido.converter) {
            aplicarValoresGlobais(pedido);
            rc = executarProcesso(pedido, out, err);
        }
    } catch (const ErroUso &e) {
        err << linhasErro(e.Message()) << '\n';
        rc = Uso;
    } catch (const EnException &e) {
        err << linhasErro(e.Message()) << '\n';
        rc = Falha;
    }
    out.flush();
    err.flush();
    nLiberarSelecao();
    if (nDMConexao().CodigoUsuario() != 0)
        nUsuarios().Sair();
    const QStringList carregados = TnModuleLoader::ModulosCarregados();
    for (qsizetype i = carregados.size() - 1; i >= 0; --i)
        if (!jaCarregados.contains(carregados.at(i), Qt::CaseInsensitive))
            TnModuleLoader::DescarregarModulo(carregados.at(i));
    nDMConexao().Close();
    SetModoTeste(modoTesteAnterior);
    return rc;
}
