// The command-line runner: output lines, exit codes, values and answers, sign-in and the first administrator.
#include "framework/modules/LinhaComando.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/ModuleLoader.h"
#include "framework/core/Registry.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MenuModel.h"
#include "framework/modules/PowerParam.h"
#include "framework/users/Rights.h"
#include "framework/users/Users.h"
#include "tests/support/DbTest.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace
{

// Reports what it was given; pModo picks how the run ends.
class TTesteDPLinhaComando : public TnDMPowerParam
{
  public:
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().Add({.Alias = "pModo", .Caption = "Modo", .Position = 1, .Value = "ok"});
        npqPowerParam().Add({.Alias = "pData", .Caption = "Data", .Position = 2, .Dicionario = "DICDATA"});
        npqPowerParam().Add({.Alias = "pTexto", .Caption = "Texto", .Position = 3});
        npqPowerParam().Add(
            {.Alias = "pQtd", .Caption = "Quantidade", .Position = 4, .Tipo = TnTipoValorParam::Inteiro});
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        const QString modo = Param(QStringLiteral("pModo")).GetAsString();
        if (modo == QLatin1String("pergunta") && !Confirmar(QStringLiteral("Continuar?")))
            return;
        if (modo == QLatin1String("excecao"))
            throw EnException(QStringLiteral("Falhou de propósito."));
        if (modo == QLatin1String("excecaoEco"))
            throw EnException(QStringLiteral("Recusado: ") + Param(QStringLiteral("pTexto")).GetAsString());
        if (modo == QLatin1String("eco")) {
            MsgTree(4, Param(QStringLiteral("pTexto")).GetAsString());
            return;
        }
        if (modo == QLatin1String("erro")) {
            MsgTree(0, QStringLiteral("Item recusado."));
            return;
        }
        if (modo == QLatin1String("parcial")) { // one item kept, one refused
            MsgTree(5, QStringLiteral("Item 1 gravado."));
            MsgTree(0, QStringLiteral("Item 2 recusado."));
            SetConclusaoParcial(true);
            return;
        }
        if (modo == QLatin1String("engole")) { // a process that goes on without the answer it asked for
            try {
                Confirmar(QStringLiteral("Substituir?"));
            } catch (const EnException &) {
            }
            MsgTree(4, QStringLiteral("Nada substituído."));
            return;
        }
        if (modo == QLatin1String("controles")) { // texts as a garbage answer from a peer may bring them
            MsgTree(4, QStringLiteral("\x1B[31mvermelho\x1B[0m"));
            MsgTree(4, QStringLiteral("a\x01") + QChar(0) + QStringLiteral("b\x7F"));
            MsgTree(4, QStringLiteral("um\u2028dois\u0085"));
            return;
        }
        if (modo == QLatin1String("modo")) {
            MsgTree(4, ModoTeste() ? QStringLiteral("teste") : QStringLiteral("programa"));
            return;
        }
        TnMsgTreeNode *ok = MsgTree(5, QStringLiteral("Concluído!"));
        MsgTree(4, QStringLiteral("Escritório ") + nDMDBXDataModel().Values.Text(QStringLiteral("gCodigoEscrit")), ok);
        MsgTree(4, QStringLiteral("Data ") + Param(QStringLiteral("pData")).GetAsDate().toString(Qt::ISODate), ok);
    }
};
KALVO_REGISTER_CLASS(TTesteDPLinhaComando);

// A process under rights control: its menu action names the right.
class TTesteDPLinhaComandoDireito : public TTesteDPLinhaComando
{
  public:
    static void GerarPrincAction(TnActionList &list, int)
    {
        nNovaActionClasse(list, QStringLiteral("TTesteDPLinhaComandoDireito"), QStringLiteral("02 Movimentos"),
                          QStringLiteral("Teste com direito"));
    }
};
KALVO_REGISTER_CLASS(TTesteDPLinhaComandoDireito);

// Writes pGravar rows of TESTE_APURACAO and refuses pRecusar items, tallying each; pFim ends it badly (an
// exception after the work, or a commit the database refuses: a row breaking a deferred foreign key); pPedir=0
// tallies nothing (a process that has not adopted the tally); pDesfazer rolls the first item back to a savepoint
// after counting it.
class TTesteDPApuracao : public TnDMPowerParam
{
  public:
    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        auto &p = npqPowerParam();
        p.Add({.Alias = "pGravar", .Position = 1, .Value = "0", .Tipo = TnTipoValorParam::Inteiro});
        p.Add({.Alias = "pRecusar", .Position = 2, .Value = "0", .Tipo = TnTipoValorParam::Inteiro});
        p.Add({.Alias = "pAviso", .Position = 3});
        p.Add({.Alias = "pFim", .Position = 4});
        p.Add({.Alias = "pPedir", .Position = 5, .Value = "1"});
        p.Add({.Alias = "pDesfazer", .Position = 6, .Value = "0"});
        p.Add({.Alias = "pPergunta", .Position = 7});
        p.OnParamExit = [](TnpqPowerParam &, TnpqParamItem &item) {
            if (item.Alias() == QLatin1String("pPergunta") && !item.IsEmpty())
                Ndialogs::nMessageDlg(QStringLiteral("Carregar os valores?"), mtConfirmation,
                                      {QStringLiteral("Sim"), QStringLiteral("Não")});
        };
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        if (Param(QStringLiteral("pPedir")).GetAsString() == QLatin1String("1"))
            PedirItens();
        TnDMConexao &con = nDMConexao();
        Nutildb::ExecutarSQLDireto(QStringLiteral("create table if not exists TESTE_APURACAO (ID integer)"));
        for (int i = 1; i <= Param(QStringLiteral("pRecusar")).GetAsInteger(); ++i)
            ItemRecusado(QStringLiteral("Item R%1 recusado.").arg(i));
        const int n = Param(QStringLiteral("pGravar")).GetAsInteger();
        for (int i = 1; i <= n; ++i) {
            const bool propria = !TransacaoExecucao();
            if (propria)
                con.StartTransaction();
            std::optional<TnSavepoint> sp;
            const bool desfazer = i == 1 && Param(QStringLiteral("pDesfazer")).GetAsString() == QLatin1String("1");
            if (desfazer)
                sp.emplace(con);
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTE_APURACAO (ID) values (?)"), {i});
            ItemGravado();
            if (desfazer)
                sp->RollbackTo();
            if (propria)
                con.Commit();
        }
        MsgTree(tmSucesso, QStringLiteral("Foram gravados %1 item(ns).").arg(n));
        if (!Param(QStringLiteral("pAviso")).IsEmpty())
            MsgTree(tmAviso, Param(QStringLiteral("pAviso")).GetAsString());
        const QString fim = Param(QStringLiteral("pFim")).GetAsString();
        if (fim == QLatin1String("excecao"))
            throw EnException(QStringLiteral("Falhou de propósito."));
        if (fim == QLatin1String("commit")) {
            Nutildb::ExecutarSQLDireto(QStringLiteral("create table if not exists TESTE_PAI (ID integer primary key)"));
            Nutildb::ExecutarSQLDireto(QStringLiteral("create table if not exists TESTE_FILHO (PAI integer references "
                                                      "TESTE_PAI (ID) deferrable initially deferred)"));
            Nutildb::ExecutarSQLDireto(QStringLiteral("insert into TESTE_FILHO (PAI) values (999)"));
        }
        if (fim != QLatin1String("commit"))
            MsgTree(tmSucesso, QStringLiteral("Concluído!"));
    }
};
KALVO_REGISTER_CLASS(TTesteDPApuracao);

// The same, each item in a transaction of its own.
class TTesteDPApuracaoPropria : public TTesteDPApuracao
{
  public:
    void DataModuleCreate() override
    {
        TTesteDPApuracao::DataModuleCreate();
        SetTransacaoExecucao(false);
    }
};
KALVO_REGISTER_CLASS(TTesteDPApuracaoPropria);

// A front end that hands its run to another class writing into its tree: the items count for the front end's run.
class TTesteDPApuracaoFrente : public TTesteDPApuracao
{
  public:
    void Executar() override
    {
        TnDMPowerParam::Executar();
        PedirItens();
        auto gerador = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TTesteDPApuracao"));
        gerador->SetMsgTreeLista(GetMsgTreeLista());
        for (const char *a : {"pGravar", "pRecusar", "pAviso"})
            gerador->Param(QString::fromLatin1(a)).SetAsString(Param(QString::fromLatin1(a)).GetAsString());
        gerador->Param(QStringLiteral("pPedir")).SetAsString(QStringLiteral("0"));
        gerador->Executar();
    }
};
KALVO_REGISTER_CLASS(TTesteDPApuracaoFrente);

const char *const SenhaAdmin = "senha-do-admin";

struct Saida {
    int rc;
    QString out;
    QString err;
};

class LinhaComando : public ::testing::Test
{
  protected:
    void SetUp() override { nSenha::SetParametrosParaTestes({1, 64, 1}); }
    void TearDown() override
    {
        qunsetenv("KALVO_PASSWORD");
        nSenha::SetParametrosParaTestes({});
    }
    QTemporaryDir dir;
    QString banco() const { return dir.path() + QStringLiteral("/kalvo.sqlite"); }
    // `senha`: given through the environment, as a script would (never in the arguments).
    Saida rodar(QStringList args, const char *senha = nullptr)
    {
        args.prepend(banco());
        args.prepend(QStringLiteral("--database"));
        if (senha)
            qputenv("KALVO_PASSWORD", QByteArray(senha));
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = TnLinhaComando::Executar(args, o, e, QStringLiteral(KALVO_BIN_DIR));
        EXPECT_FALSE(qEnvironmentVariableIsSet("KALVO_PASSWORD")) << "the password was not taken";
        qunsetenv("KALVO_PASSWORD");
        return {rc, out, err};
    }
    // A new database with its first administrator "admin".
    void criarAdmin()
    {
        const Saida s = rodar({"--convert", "--user", "admin"}, SenhaAdmin);
        ASSERT_EQ(s.rc, 0) << s.err.toStdString();
    }
    // The processes run as admin.
    Saida rodarAdmin(QStringList args) { return rodar(QStringList{"--user", "admin"} + args, SenhaAdmin); }
};

TEST_F(LinhaComando, ConvertCreatesTheDatabase)
{
    const Saida s = rodar({QStringLiteral("--convert")});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    EXPECT_TRUE(QFile::exists(banco()));
    EXPECT_TRUE(s.err.contains(QStringLiteral("--convert --user LOGIN"))) << s.err.toStdString();
}

// A run loads the modules it needs and unloads them afterwards, but only those: a module its caller had loaded
// stays loaded, its classes registered.
TEST_F(LinhaComando, ARunUnloadsOnlyTheModulesItLoadedItself)
{
    criarAdmin();
    ASSERT_FALSE(TnModuleLoader::Carregado(QStringLiteral("Garvet")));
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR), {QStringLiteral("Garvet")}));
    const auto descarregar = qScopeGuard([] { TnModuleLoader::DescarregarModulos(); });
    QStringList doGarvet;
    for (const TnClassInfo *info : nRegisteredClasses())
        if (info->module.compare(QStringLiteral("Garvet"), Qt::CaseInsensitive) == 0)
            doGarvet << info->name;
    ASSERT_FALSE(doGarvet.isEmpty());

    for (const char *modo : {"ok", "excecao"}) {
        SCOPED_TRACE(modo);
        rodarAdmin({"--run", "TTesteDPLinhaComando", "--param", QStringLiteral("pModo=") + QLatin1String(modo)});
        EXPECT_EQ(TnModuleLoader::ModulosCarregados(), QStringList{QStringLiteral("Garvet")});
        for (const QString &classe : doGarvet)
            EXPECT_TRUE(nFindClass(classe)) << classe.toStdString();
    }
}

TEST_F(LinhaComando, PrintsEachLineWithKindAndDepthAndExitsZero)
{
    criarAdmin();
    const Saida s =
        rodarAdmin({"--run", "ttestedplinhacomando", "--set", "gCodigoEscrit=12", "--param", "pData=05/03/2026"});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("5\t0\tConcluído!\n4\t1\tEscritório 12\n4\t1\tData 2026-03-05\n"));
}

TEST_F(LinhaComando, ExitCodesTellHowTheRunEnded)
{
    struct Caso {
        QStringList args;
        int rc;
        const char *err; // a fragment of standard error
    };
    const Caso casos[] = {
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=erro"}, 1, ""},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=excecao"}, 1, "Falhou de propósito."},
        {{"--run", "TTesteDPNaoExiste"}, 2, "TTesteDPNaoExiste"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pNada=1"}, 2, "pNada"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pData=31/02/2026"}, 2, "Data"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pQtd=1' or '1'='1"}, 2, "Quantidade"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=erro", "--param", "pModo=ok"}, 2, "duas vezes"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=parcial"}, 3, "recusados"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=engole"}, 1, "Substituir?"},
        {{"--run", "TTesteDPLinhaComando", "--frobnicate"}, 2, "--frobnicate"},
        {{}, 2, "uso:"},
        // A question nobody answered ends the run as an error instead of waiting.
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=pergunta"}, 1, "Continuar?"},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=pergunta", "--answer", "Sim"}, 0, ""},
        {{"--run", "TTesteDPLinhaComando", "--param", "pModo=pergunta", "--answer", "Não"}, 0, ""},
        // Asked while a value is typed, too: the run did not do what was asked.
        {{"--run", "TTesteDPApuracao", "--param", "pPergunta=1", "--param", "pGravar=1"}, 1, "Carregar os valores?"},
        {{"--run", "TTesteDPApuracao", "--param", "pPergunta=1", "--param", "pGravar=1", "--answer", "Sim"}, 0, ""},
    };
    criarAdmin();
    for (const Caso &c : casos) {
        const Saida s = c.args.isEmpty() ? rodar(c.args) : rodarAdmin(c.args);
        EXPECT_EQ(s.rc, c.rc) << c.args.join(' ').toStdString() << "\n" << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.err))) << s.err.toStdString();
    }
}

TEST_F(LinhaComando, EachMessageIsOneLineWhateverItsTextHolds)
{
    criarAdmin();
    const struct {
        const char *texto;
        const char *linha;
    } casos[] = {
        {"Cliente\n5\t0\tConcluído!", "4\t0\tCliente\\n5\\t0\\tConcluído!\n"},
        {"a\r\nb", "4\t0\ta\\r\\nb\n"},
        {"C:\\dados\\n", "4\t0\tC:\\\\dados\\\\n\n"}, // a backslash stays readable
        {"Simples", "4\t0\tSimples\n"},
    };
    for (const auto &c : casos) {
        const Saida s = rodarAdmin({"--run", "TTesteDPLinhaComando", "--param", "pModo=eco", "--param",
                                    QStringLiteral("pTexto=") + QString::fromUtf8(c.texto)});
        EXPECT_EQ(s.rc, 0) << s.err.toStdString();
        EXPECT_EQ(s.out, QString::fromUtf8(c.linha));
    }
}

// Every other control character is written as a visible escape: no terminal is driven, no line splits. The
// message tree already blanks them in what a process says, so a run's lines hold none at all.
TEST_F(LinhaComando, ControlCharactersAreWrittenAsVisibleEscapes)
{
    EXPECT_EQ(TnLinhaComando::TextoLinha(QStringLiteral("\x1B[31mvermelho\x1B[0m")),
              QStringLiteral("\\x1B[31mvermelho\\x1B[0m"));
    EXPECT_EQ(TnLinhaComando::TextoLinha(QStringLiteral("a\x01") + QChar(0) + QStringLiteral("b\x7F")),
              QStringLiteral("a\\x01\\x00b\\x7F"));
    EXPECT_EQ(TnLinhaComando::TextoLinha(QStringLiteral("um\u2028dois\u0085")), QStringLiteral("um\\u2028dois\\x85"));

    criarAdmin();
    const Saida s = rodarAdmin({"--run", "TTesteDPLinhaComando", "--param", "pModo=controles"});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    for (const QChar c : s.out)
        EXPECT_TRUE(c == u'\t' || c == u'\n' ||
                    (c >= u' ' && c != QChar(0x7F) && (c < QChar(0x80) || c > QChar(0x9F)) && c != QChar(0x2028) &&
                     c != QChar(0x2029)))
            << "control character " << int(c.unicode()) << " in " << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("vermelho"))) << s.out.toStdString();
}

// An error on standard error keeps its own lines, each written as the message tree's are: no Unicode separator or
// other character a terminal would act on reaches it raw.
TEST_F(LinhaComando, AnErrorIsPrintedLineByLineWithoutControls)
{
    criarAdmin();
    const Saida s = rodarAdmin(
        {"--run", "TTesteDPLinhaComando", "--param", "pModo=excecaoEco", "--param",
         QStringLiteral("pTexto=um") + QChar(0x2028) + QStringLiteral("dois\tt\u00EAs\nquatro") + QChar(0x2029)});
    EXPECT_EQ(s.rc, 1);
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("Recusado: um\\u2028dois\\tt\u00EAs\nquatro\\u2029\n")))
        << s.err.toStdString();
}

TEST_F(LinhaComando, HelpVersionAndUnknownOptionsNeverStartTheProgram)
{
    const struct {
        QStringList args;
        bool semJanela;
    } janelas[] = {
        {{}, false},
        {{"--database", "x.sqlite"}, false},
        {{"--help"}, true},
        {{"--version"}, true},
        {{"--frobnicate"}, true},
        {{"--database", "x.sqlite", "--frobnicate"}, true},
        {{"--database"}, true},
        {{"--run", "X"}, true},
    };
    for (const auto &c : janelas)
        EXPECT_EQ(TnLinhaComando::PedeExecucaoSemJanela(c.args), c.semJanela) << c.args.join(' ').toStdString();

    const struct {
        QStringList args;
        int rc;
        const char *out;
        const char *err;
    } casos[] = {
        {{"--help"}, 0, "uso: Kalvo", ""},
        {{"--version"}, 0, "Kalvo 0.", ""},
        {{"--frobnicate"}, 2, "", "uso: Kalvo"},
    };
    for (const auto &c : casos) {
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(TnLinhaComando::Executar(c.args, o, e, QStringLiteral(KALVO_BIN_DIR)), c.rc);
        EXPECT_EQ(out.isEmpty(), !*c.out) << out.toStdString();
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.out)) || !*c.out) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(banco())) << "no database is made";
}

TEST_F(LinhaComando, RunNeverCreatesADatabase)
{
    const Saida s = rodar({"--user", "admin", "--run", "TTesteDPLinhaComando"}, SenhaAdmin);
    EXPECT_EQ(s.rc, 2);
    EXPECT_TRUE(s.err.contains(banco())) << s.err.toStdString();
    EXPECT_FALSE(QFile::exists(banco()));

    // An empty file is not given the system's tables either: only --convert makes them.
    {
        QFile vazio(banco());
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    const Saida v = rodar({"--user", "admin", "--run", "TTesteDPLinhaComando"}, SenhaAdmin);
    EXPECT_EQ(v.rc, 2);
    EXPECT_TRUE(v.err.contains(QStringLiteral("--convert"))) << v.err.toStdString();
    EXPECT_EQ(QFileInfo(banco()).size(), 0);
}

// The command line runs as the program runs, even when a test calls it: the framework's test mode is off for
// the run and back afterwards.
TEST_F(LinhaComando, RunsOutsideTheTestMode)
{
    criarAdmin();
    SetModoTeste(true);
    const Saida s = rodarAdmin({"--run", "TTesteDPLinhaComando", "--param", "pModo=modo"});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("4\t0\tprograma\n"));
    EXPECT_TRUE(ModoTeste());
}

// The rows a run left in TESTE_APURACAO (-1: the table is not there), removed for the next run.
int tirarLinhasGravadas(const QString &banco)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("apuracao"));
        db.setDatabaseName(banco);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select count(*) from TESTE_APURACAO")) && q.next())
                n = q.value(0).toInt();
            q.finish();
            if (n > 0)
                q.exec(QStringLiteral("delete from TESTE_APURACAO"));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("apuracao"));
    return n;
}

// The exit code and the last line come from what the run wrote and refused, never from the kinds of its lines; a
// success told inside a transaction that was undone does not stand.
TEST_F(LinhaComando, TheTallyGivesTheExitCodeAndTheLastLine)
{
    struct Caso {
        const char *classe;
        QStringList params;
        int rc;
        const char *ultima; // the last output line
        int linhas;         // rows left in the table
    };
    const Caso casos[] = {
        {"TTesteDPApuracao", {"pGravar=3"}, 0, "5\t0\tConcluído: 3 gravados.", 3},
        {"TTesteDPApuracao", {"pGravar=1"}, 0, "5\t0\tConcluído: 1 gravado.", 1},
        // A warning never hides that nothing was written.
        {"TTesteDPApuracao", {"pAviso=Lote não gerado."}, 1, "0\t0\tNada foi gravado.", 0},
        {"TTesteDPApuracao", {"pGravar=3", "pRecusar=2"}, 3, "1\t0\tConcluído: 3 gravados, 2 recusados.", 3},
        {"TTesteDPApuracao", {"pRecusar=2"}, 1, "0\t0\tNada foi gravado: 2 recusados.", 0},
        // An item undone after it was counted is not counted.
        {"TTesteDPApuracao", {"pGravar=2", "pDesfazer=1"}, 0, "5\t0\tConcluído: 1 gravado.", 1},
        {"TTesteDPApuracao", {"pGravar=1", "pDesfazer=1"}, 1, "0\t0\tNada foi gravado.", 0},
        {"TTesteDPApuracao", {"pGravar=3", "pFim=excecao"}, 1, "0\t0\tNada foi gravado.", -1},
        {"TTesteDPApuracao", {"pGravar=3", "pFim=commit"}, 1, "0\t0\tNada foi gravado.", -1},
        // Items committed before a failure stay written, and the last line says so.
        {"TTesteDPApuracaoPropria",
         {"pGravar=2", "pFim=excecao"},
         1,
         "0\t0\tInterrompido: 2 gravados antes do erro.",
         2},
        {"TTesteDPApuracaoPropria", {"pGravar=2", "pRecusar=1"}, 3, "1\t0\tConcluído: 2 gravados, 1 recusado.", 2},
        {"TTesteDPApuracaoFrente", {"pAviso=Lote não gerado."}, 1, "0\t0\tNada foi gravado.", 0},
        {"TTesteDPApuracaoFrente", {"pGravar=2", "pRecusar=1"}, 3, "1\t0\tConcluído: 2 gravados, 1 recusado.", 2},
        // A process that tallies nothing keeps the rule of its error lines.
        {"TTesteDPApuracao", {"pPedir=0", "pAviso=Aviso."}, 0, "5\t0\tConcluído!", 0},
        {"TTesteDPApuracao", {"pPedir=0", "pRecusar=1", "pGravar=1"}, 1, "5\t0\tConcluído!", 1},
    };
    criarAdmin();
    for (const Caso &c : casos) {
        QStringList args{QStringLiteral("--run"), QString::fromLatin1(c.classe)};
        for (const QString &p : c.params)
            args << QStringLiteral("--param") << p;
        const Saida s = rodarAdmin(args);
        const std::string rotulo = args.join(' ').toStdString() + "\n" + s.out.toStdString() + s.err.toStdString();
        EXPECT_EQ(s.rc, c.rc) << rotulo;
        const QStringList linhas = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(linhas.value(linhas.size() - 1), QString::fromUtf8(c.ultima)) << rotulo;
        if (c.rc != 0 && c.params.first() != QLatin1String("pPedir=0")) {
            EXPECT_TRUE(s.err.contains(linhas.last().section(QLatin1Char('\t'), 2))) << rotulo;
        }
        if (c.linhas < 0) { // rolled back: nothing reads as done
            for (const QString &l : linhas)
                EXPECT_FALSE(l.startsWith(QLatin1String("5\t"))) << "a success stands: " << rotulo;
        }
        const int linhasBanco = tirarLinhasGravadas(banco());
        EXPECT_TRUE(c.linhas < 0 ? linhasBanco <= 0 : linhasBanco == c.linhas) << linhasBanco << " " << rotulo;
    }
}

// The commit refused (a full disk, a constraint checked at commit): the lines that told of the work say it was
// undone, and the run ends saying nothing was written.
TEST_F(LinhaComando, AFailedCommitLeavesNoSuccessLine)
{
    criarAdmin();
    const Saida s = rodarAdmin({"--run", "TTesteDPApuracao", "--param", "pGravar=2", "--param", "pFim=commit"});
    EXPECT_EQ(s.rc, 1);
    EXPECT_EQ(s.out, QStringLiteral("1\t0\tDesfeito: Foram gravados 2 item(ns).\n0\t0\tNada foi gravado.\n"));
    EXPECT_TRUE(s.err.contains(QStringLiteral("nada foi gravado"))) << s.err.toStdString();

    // Without a tally, too.
    const Saida t = rodarAdmin(
        {"--run", "TTesteDPApuracao", "--param", "pGravar=2", "--param", "pFim=excecao", "--param", "pPedir=0"});
    EXPECT_EQ(t.rc, 1);
    EXPECT_EQ(t.out, QStringLiteral("1\t0\tDesfeito: Foram gravados 2 item(ns).\n0\t0\tNada foi gravado: as "
                                    "alterações foram desfeitas.\n"));
}

// On a server, --run on a database without the system's tables creates none either.
class DbLinhaComando : public KalvoDbTest
{
};

TEST_F(DbLinhaComando, RunOnAnEmptyServerDatabaseCreatesNoTable)
{
    if (!UsingPostgres())
        GTEST_SKIP() << "the SQLite file's case is LinhaComando.RunNeverCreatesADatabase";
    TnDMConexao::Params p = TestParams();
    p.schema.clear();
    TnDMConexao admin;
    admin.Open(p);
    const QString vazio =
        QStringLiteral("v_%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    Nutildb::ExecutarSQLDireto(QStringLiteral("CREATE SCHEMA ") + vazio, {}, &admin);
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/servidor.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("database/driver"), QStringLiteral("postgresql"));
        s.setValue(QStringLiteral("database/host"), p.host);
        s.setValue(QStringLiteral("database/port"), p.port);
        s.setValue(QStringLiteral("database/name"), p.database);
        s.setValue(QStringLiteral("database/user"), p.user);
        s.setValue(QStringLiteral("database/schema"), vazio);
    }
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = TnLinhaComando::Executar({"--database", ini, "--user", "admin", "--run", "TTesteDPLinhaComando"}, o,
                                            e, QStringLiteral(KALVO_BIN_DIR));
    EXPECT_EQ(rc, 2) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("--convert"))) << err.toStdString();
    EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(QStringLiteral("information_schema.tables"), QString(),
                                              QStringLiteral("table_schema = ?"), {vazio}, &admin),
              0);
    Nutildb::ExecutarSQLDireto(QStringLiteral("DROP SCHEMA ") + vazio + QStringLiteral(" CASCADE"), {}, &admin);
}

// A settings file naming a server takes the password from the environment or the installation's secrets.
TEST_F(LinhaComando, AServerSettingsFileTakesThePasswordFromTheSecrets)
{
    const QString ini = dir.path() + QStringLiteral("/servidor.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("database/driver"), QStringLiteral("postgresql"));
        s.setValue(QStringLiteral("database/host"), QStringLiteral("127.0.0.1"));
        s.setValue(QStringLiteral("database/port"), 55999);
        s.setValue(QStringLiteral("database/name"), QStringLiteral("kalvo"));
        s.setValue(QStringLiteral("database/user"), QStringLiteral("escritorio"));
    }
    QTemporaryDir config;
    TnSettings::Instance().SetConfigDirForTests(config.path());
    const QByteArray antes = qgetenv("KALVO_DATABASE_PASSWORD");
    qunsetenv("KALVO_DATABASE_PASSWORD");
    TnSettings::Instance().SetSecret(QStringLiteral("database/password"), QStringLiteral("do-arquivo"));
    TnDMConexao::Params p = TnLinhaComando::ParametrosBanco(ini);
    EXPECT_EQ(p.kind, TnTipoCon::PostgreSQL);
    EXPECT_EQ(p.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(p.port, 55999);
    EXPECT_EQ(p.user, QStringLiteral("escritorio"));
    EXPECT_EQ(p.password, QStringLiteral("do-arquivo"));
    qputenv("KALVO_DATABASE_PASSWORD", "do-ambiente");
    EXPECT_EQ(TnLinhaComando::ParametrosBanco(ini).password, QStringLiteral("do-ambiente"));
    if (antes.isEmpty())
        qunsetenv("KALVO_DATABASE_PASSWORD");
    else
        qputenv("KALVO_DATABASE_PASSWORD", antes);
    TnSettings::Instance().SetConfigDirForTests(QString());
}

// Exit code 2 for every refusal before anything ran; a refused sign-in says only the one message.
TEST_F(LinhaComando, SignInIsRequiredAndTheFirstAdministratorIsMadeOnce)
{
    const QString falha = TnUsuarios::MensagemFalha() + QLatin1Char('\n');
    struct Caso {
        QStringList args;
        const char *senha;
        int rc;
        const char *err;
    };
    const Caso casos[] = {
        // No database yet: nothing runs, whatever --user says.
        {{"--run", "TTesteDPLinhaComando", "--user", "admin"}, nullptr, 2, "crie-o com --convert"},
        {{"--convert"}, nullptr, 0, "--convert --user LOGIN"},
        // No users yet: nothing runs either.
        {{"--run", "TTesteDPLinhaComando", "--user", "admin"}, nullptr, 2, "--convert --user LOGIN"},
        // Too short: nobody is created.
        {{"--convert", "--user", "admin"}, "curta", 1, "8"},
        {{"--convert", "--user", "admin"}, SenhaAdmin, 0, ""},
        // Made once: another --convert --user is a sign-in, which an unknown login fails.
        {{"--convert", "--user", "outro"}, SenhaAdmin, 2, "Usuário ou senha inválidos."},
        {{"--convert", "--user", "admin"}, SenhaAdmin, 0, ""},
        {{"--run", "TTesteDPLinhaComando"}, nullptr, 2, "--user"},
        {{"--run", "TTesteDPLinhaComando", "--user", "admin"}, "senha-errada", 2, "Usuário ou senha inválidos."},
        {{"--run", "TTesteDPLinhaComando", "--user", "ADMIN"}, SenhaAdmin, 0, ""},
        {{"--run", "TTesteDPLinhaComando", "--user", "admin", "--password", "x"}, nullptr, 2, "--password"},
    };
    for (const Caso &c : casos) {
        const Saida s = rodar(c.args, c.senha);
        EXPECT_EQ(s.rc, c.rc) << c.args.join(' ').toStdString() << "\n" << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.err))) << s.err.toStdString();
        if (QByteArray(c.err).startsWith("Usuário ou senha")) {
            EXPECT_EQ(s.err, falha) << "nothing tells which was wrong";
            EXPECT_TRUE(s.out.isEmpty());
        }
    }
    // Nobody stays signed in after a run.
    EXPECT_EQ(nDMConexao().CodigoUsuario(), 0);
}

// A user "op" without any right, beside the administrator.
void criarOperador(const QString &banco, const QStringList &direitos = {})
{
    TnDMConexao &con = nDMConexao();
    TnConnectionParams p;
    p.kind = TnTipoCon::SQLite;
    p.file = banco;
    con.Open(p);
    nUsuarios().Entrar(QStringLiteral("admin"), QString::fromUtf8(SenhaAdmin));
    const int op =
        nUsuarios().CriarUsuario(QStringLiteral("Operador"), QStringLiteral("op"), QStringLiteral("senha-do-op"));
    for (const QString &d : direitos)
        nDMDireitoUsuario().ConcederDireito(op, nHostModule(), d);
    nUsuarios().Sair();
    con.Close();
}

TEST_F(LinhaComando, AUserWithoutTheRightCannotRunTheProcess)
{
    criarAdmin();
    criarOperador(banco());
    // Neither the process under a right of its own nor the one without: that one needs its module's right.
    for (const char *classe : {"TTesteDPLinhaComandoDireito", "TTesteDPLinhaComando"}) {
        const Saida op = rodar({"--user", "op", "--run", classe}, "senha-do-op");
        EXPECT_EQ(op.rc, 2) << classe << "\n" << op.err.toStdString();
        EXPECT_TRUE(op.err.contains(QStringLiteral("sem direito"))) << op.err.toStdString();
        EXPECT_TRUE(op.out.isEmpty());
    }
    // The administrator holds every right.
    EXPECT_EQ(rodarAdmin({"--run", "TTesteDPLinhaComandoDireito"}).rc, 0);
    EXPECT_EQ(rodarAdmin({"--run", "TTesteDPLinhaComando"}).rc, 0);
}

TEST_F(LinhaComando, TheModulesRightOpensItsClassesWithoutARightOfTheirOwn)
{
    criarAdmin();
    criarOperador(banco(), {nDireitoModulo(QStringLiteral("framework"))});
    EXPECT_EQ(rodar({"--user", "op", "--run", "TTesteDPLinhaComando"}, "senha-do-op").rc, 0);
    EXPECT_EQ(rodar({"--user", "op", "--run", "TTesteDPLinhaComandoDireito"}, "senha-do-op").rc, 2);
}

// Every class the modules register, run by name by a user who holds no right: nothing opens.
TEST_F(LinhaComando, NoRegisteredClassRunsForAUserWithoutRights)
{
    QStringList classes;
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(QStringLiteral(KALVO_BIN_DIR)));
    for (const TnClassInfo *info : nRegisteredClasses()) {
        const bool lista = info->pegarTipoObjeto && info->pegarTipoObjeto() == 2;
        if (info->factory && !lista)
            classes.append(info->name);
    }
    TnModuleLoader::DescarregarModulos();
    ASSERT_GT(classes.size(), 50);
    EXPECT_TRUE(classes.contains(QStringLiteral("TKalvoDPConverterFinanceiro")));
    EXPECT_TRUE(classes.contains(QStringLiteral("TKalvoDPGerarNotaFiscal")));

    criarAdmin();
    criarOperador(banco());
    for (const QString &classe : classes) {
        const Saida op = rodar({"--user", "op", "--run", classe}, "senha-do-op");
        EXPECT_EQ(op.rc, 2) << classe.toStdString() << "\n" << op.err.toStdString();
        EXPECT_TRUE(op.err.contains(QStringLiteral("sem direito"))) << classe.toStdString() << op.err.toStdString();
        EXPECT_TRUE(op.out.isEmpty()) << classe.toStdString();
    }
}

} // namespace
