// Process bases: parameter values and lists, required parameters, parameter files, report runs and the standard run.
#include "framework/modules/PowerParam.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "tests/support/DbTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failures for the run's outcome.
inline void PrintTo(TnStatusExecucao s, std::ostream *os)
{
    static const char *nomes[] = {"Concluido", "Recusado", "Abortado", "Erro"};
    *os << nomes[int(s)];
}

namespace
{

// The scripted dialog service for one test.
class Dialogos
{
  public:
    // The raw pointer is taken before the script is moved into the service slot, which owns it
    // from then on. FScript only borrows it, so tests can queue answers and read the recorded
    // calls.
    Dialogos()
    {
        auto s = std::make_unique<TnScriptedDialogs>();
        FScript = s.get();
        nSetDialogService(std::move(s));
    }
    // Takes the script out of the global slot at the end of the test, so its queued answers cannot
    // serve another one. FScript must not be used after this.
    ~Dialogos() { nSetDialogService(nullptr); }
    TnScriptedDialogs *operator->() { return FScript; }

  private:
    TnScriptedDialogs *FScript;
};

// A panel with the usual kinds of parameter, and a run that only records its steps.
class TTesteDPPainel : public TnDMPowerParam
{
  public:
    // Each hook adds its name after calling the base version, so a step whose base version throws
    // leaves no entry. The list is not cleared between runs of the same object.
    QStringList etapas;
    // The body a test gives to the run. It receives the panel as an argument, so a lambda needs no
    // capture to reach it, and an empty function means a run that does nothing.
    std::function<void(TTesteDPPainel &)> trabalho;

    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        TnpqPowerParam &p = npqPowerParam();
        p.SetCaption(QStringLiteral("Painel de Teste"));
        // The list's trailing semicolon is accepted by the parser. The default of 1 means this
        // required parameter does not stop a run by itself.
        p.Add({.Alias = "pOperacao",
               .Caption = "Operação",
               .CtrlType = ntcComboBox,
               .CtrlNameValues = "Gerar=1;Excluir=2;",
               .Position = 1,
               .Requerid = true,
               .Value = "1"});
        // The one parameter that is required, visible, enabled and without a default, so a fresh
        // panel is refused until a test fills it in. It names no control type: the dictionary
        // entry supplies the date control.
        p.Add({.Alias = "pDataBase", .Caption = "Data Base", .Position = 2, .Requerid = true, .Dicionario = "DICDATA"});
        p.Add({.Alias = "pPercentual", .Caption = "Percentual", .Position = 3});
        p.Add({.Alias = "pObservacao", .Caption = "Observação", .Position = 4, .MaxLength = 10});
        // Required but disabled, so the required check passes over it until a test or a change
        // handler enables it.
        p.Add({.Alias = "pSerie", .Caption = "Série", .Position = 5, .Requerid = true, .Enabled = false});
        // Hidden and required at once: the required check must not ask for it, and the command
        // line must not be able to set it.
        p.Add({.Alias = "pRelatorioProcesso", .ParType = npqptHidden, .Requerid = true});
    }
    void ValidarDado() override
    {
        TnDMPowerParam::ValidarDado();
        etapas << QStringLiteral("ValidarDado");
    }
    void AntesExecutareAbrirTransacao() override
    {
        TnDMPowerParam::AntesExecutareAbrirTransacao();
        etapas << QStringLiteral("Antes");
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        // Recorded before the test's work runs, so the list shows that the step was reached even
        // when the work throws; "Depois" is then missing.
        etapas << QStringLiteral("Executar");
        if (trabalho)
            trabalho(*this);
    }
    void DepoisExecutareFecharTransacao() override
    {
        TnDMPowerParam::DepoisExecutareFecharTransacao();
        etapas << QStringLiteral("Depois");
    }
};

// DataModuleCreate is called here and not in a constructor, because a virtual call made while the
// base is being constructed would not reach the override that declares the parameters.
std::unique_ptr<TTesteDPPainel> novoPainel()
{
    auto p = std::make_unique<TTesteDPPainel>();
    p->DataModuleCreate();
    return p;
}

// A calling report that keeps the messages sent to it.
class TTesteRelatorio : public QObject, public TnReceptorMensagens
{
  public:
    // Each entry is the numeric message type, a colon and the text, so a warning arrives as
    // "1:Cliente sem contrato.". Being a QObject as well lets the process notice when the report
    // is destroyed.
    QStringList mensagens;
    void MsgLimparListaMensagem() override { mensagens.clear(); }
    void MsgMensagem(int tipo, const QString &texto) override
    {
        mensagens << QString::number(tipo) + QLatin1Char(':') + texto;
    }
};

TEST(PowerParamValueList, ParsesStrictly)
{
    struct Caso {
        const char *texto;
        QList<TnNomeValor> esperado;
    };
    // Empty text is an empty list, blanks around a caption or value are dropped while those inside
    // a caption stay, and one closing semicolon is allowed. Values remain text: "-0" is not turned
    // into 0.
    const Caso validos[] = {
        {"", {}},
        {"A Vista=1;A Prazo=2", {{"A Vista", "1"}, {"A Prazo", "2"}}},
        {"Não=0;Sim=1;", {{"Não", "0"}, {"Sim", "1"}}},
        {" Escritório = E ;", {{"Escritório", "E"}}},
        {"Não Incluir=-0;Não negativar automaticamente=1",
         {{"Não Incluir", "-0"}, {"Não negativar automaticamente", "1"}}},
    };
    for (const Caso &c : validos)
        EXPECT_EQ(nParseNomesValores(QString::fromUtf8(c.texto)), c.esperado) << c.texto;

    // Captions and values must both be unique because lookups go in both directions: a caption
    // typed in the window finds its value, and a stored value finds the caption to show.
    const char *invalidos[] = {
        "Gerar", // no "="
        "Gerar=1;;Excluir=2",
        ";Gerar=1",
        "Gerar=1=2",
        "=1",
        "Gerar=",
        "Gerar=1;gerar=2", // caption twice (letter case ignored)
        "Gerar=1;Excluir=1",
    };
    for (const char *t : invalidos)
        EXPECT_THROW(nParseNomesValores(QString::fromUtf8(t)), EnException) << t;

    // A malformed list is refused when the parameter is declared, naming it.
    TnpqPowerParam panel;
    try {
        panel.Add({.Alias = "pLista", .CtrlType = ntcComboBox, .CtrlNameValues = "Sim=1;Sim=2"});
        ADD_FAILURE() << "accepted";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("pLista"))) << e.what();
    }
    // The refused parameter was not left half added: a failed declaration keeps the panel as it
    // was.
    EXPECT_EQ(panel.Count(), 0);
}

TEST(PowerParamItem, ValuesAreKeptInCanonicalFormAndReadTyped)
{
    auto proc = novoPainel();
    TnpqParamItem &data = proc->Param(QStringLiteral("PDATABASE")); // aliases ignore letter case
    EXPECT_EQ(data.CtrlType(), ntcActData);                         // from the dictionary entry
    // Typed day first, so 5/3/2024 is 5 March. Storage uses the ISO form with zeros filled in, and
    // GetText turns that back into the day-first form shown to the user.
    data.SetAsString(QStringLiteral("5/3/2024"));
    EXPECT_EQ(data.GetAsString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(data.GetText(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(data.GetAsDate(), QDate(2024, 3, 5));
    // Covers a day that does not exist, a two-digit year, a word, an ISO date without its zeros
    // and years outside 1900 to 2099. The slash form may omit zeros, the ISO form may not.
    for (const char *ruim : {"2024-02-30", "15/03/24", "amanhã", "2024-3-5", "01/01/0001", "31/12/1899", "0001-01-01",
                             "01/01/2100", "9999-12-31"}) {
        EXPECT_THROW(data.SetAsString(QString::fromUtf8(ruim)), EnField) << ruim;
        // A refused value must not clear or change the field: the earlier good date is still there
        // after each attempt.
        EXPECT_EQ(data.GetAsString(), QStringLiteral("2024-03-05")) << "kept after refusing " << ruim;
    }
    for (const QDate limite : {QDate(1900, 1, 1), QDate(2099, 12, 31)}) {
        data.SetAsDate(limite);
        EXPECT_EQ(data.GetAsDate(), limite);
    }
    EXPECT_THROW(data.SetAsDate(QDate(1, 1, 1)), EnField);
    // An invalid QDate is the way to empty a date field, unlike the valid but out-of-range year 1
    // just above, which is refused.
    data.SetAsDate(QDate());
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_FALSE(data.GetAsDate().isValid());

    TnpqParamItem &op = proc->Param(QStringLiteral("pOperacao"));
    EXPECT_EQ(op.GetAsString(), QStringLiteral("1")); // the default
    EXPECT_EQ(op.GetText(), QStringLiteral("Gerar"));
    // SetText takes the caption, in any letter case, and stores its value, so "excluir" becomes 2.
    // SetAsString takes the value itself and refuses 3, which is not in the list.
    op.SetText(QStringLiteral("excluir"));
    EXPECT_EQ(op.GetAsInteger(), 2);
    EXPECT_THROW(op.SetAsString(QStringLiteral("3")), EnField);
    EXPECT_THROW(op.SetText(QStringLiteral("Apagar")), EnField);
    EXPECT_EQ(op.GetAsString(), QStringLiteral("2"));
    op.SetCtrlNameValues(QStringLiteral("Gerar=1;Consultar=3")); // 2 is gone from the list: cleared
    EXPECT_TRUE(op.IsEmpty());

    TnpqParamItem &pct = proc->Param(QStringLiteral("pPercentual"));
    struct Numero {
        const char *texto;
        const char *decimal; // nullptr: refused
    };
    // This parameter declares no number type, so storing takes any of these texts and the refusal
    // comes when the value is read as a decimal. Comma and point both work as the decimal
    // separator, but "1.234,5" with both is refused, and empty text reads as 0.
    for (const Numero &n : {Numero{"3,333", "3.333"}, Numero{"3.333", "3.333"}, Numero{" -10 ", "-10"}, Numero{"", "0"},
                            Numero{"1.234,5", nullptr}, Numero{"10%", nullptr}, Numero{"1e3", nullptr}}) {
        pct.SetAsString(QString::fromUtf8(n.texto));
        if (n.decimal)
            EXPECT_EQ(pct.GetAsDecimal(), Decimal::Parse(QString::fromUtf8(n.decimal))) << n.texto;
        else
            EXPECT_THROW(pct.GetAsDecimal(), EnField) << n.texto;
    }
    pct.SetAsString(QStringLiteral("12a"));
    EXPECT_THROW(pct.GetAsInteger(), EnField);
    // The Def getter returns the given 7 where the plain getter throws on the same "12a".
    EXPECT_EQ(pct.GetAsIntegerDef(7), 7);
    EXPECT_THROW(pct.GetAsBoolean(), EnField);
    pct.SetAsDecimal(Decimal::Parse(u"103.33"));
    EXPECT_EQ(pct.GetAsString(), QStringLiteral("103.33"));

    TnpqParamItem &obs = proc->Param(QStringLiteral("pObservacao"));
    // The limit is 10 characters: "onze letras" has 11 and is refused, "dez letras" has exactly 10
    // and is kept. The text is refused whole, not cut to fit.
    EXPECT_THROW(obs.SetAsString(QStringLiteral("onze letras")), EnField);
    obs.SetAsString(QStringLiteral("dez letras"));
    EXPECT_EQ(obs.GetAsString(), QStringLiteral("dez letras"));

    EXPECT_THROW(proc->Param(QStringLiteral("pNaoExiste")), EnException);
    // Two lookups with different contracts: Param throws for an unknown alias, while this one
    // returns null and leaves the check to the caller.
    EXPECT_EQ(proc->EdFindFieldControl(QStringLiteral("pNaoExiste")), nullptr);
}

TEST(PowerParamItem, ControlCharactersAreRefusedAndLineBreaksKept)
{
    auto proc = novoPainel();
    TnpqParamItem &obs = proc->Param(QStringLiteral("pObservacao"));
    // Tab, carriage return and line feed are the control characters a text may hold. This value
    // stays in the field and is checked again at the end to show that the refusals left it alone.
    obs.SetAsString(QStringLiteral("a\tb\r\nc"));
    // Beside the low control codes the list has 0x7F and 0x85, which lie above the printable ASCII
    // range, and a zero character in the middle of the data, which a check that stops at a
    // terminator would miss.
    for (const QString &ruim : {QStringLiteral("A\x01"), QStringLiteral("x\x1b[2J"), QString(QChar(0x7F)),
                                QString(QChar(0x85)), QString(QStringLiteral("a") + QChar(u'\0'))}) {
        try {
            obs.SetAsString(ruim);
            ADD_FAILURE() << "accepted";
        } catch (const EnField &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Observação"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("caractere de controle"))) << e.what();
        }
    }
    EXPECT_EQ(obs.GetAsString(), QStringLiteral("a\tb\r\nc"));
}

TEST(PowerParamPanel, RefusesBadDeclarations)
{
    TnpqPowerParam panel;
    panel.Add({.Alias = "pData"});
    EXPECT_THROW(panel.Add({.Alias = "PDATA"}), EnException); // taken, whatever the case
    EXPECT_THROW(panel.Add({.Alias = ""}), EnException);
    EXPECT_THROW(panel.Add({.Alias = "p Data"}), EnException);
    // The default goes through the same check as a typed value, hence the field exception here
    // instead of the general one. The parameter is not added, so the count below stays at 1.
    EXPECT_THROW(panel.Add({.Alias = "pD", .CtrlType = ntcActData, .Value = "31/02/2024"}), EnField); // bad default
    EXPECT_EQ(panel.Count(), 1);
}

TEST(PowerParamPanel, ChangeHandlersRunOnEditsOnly)
{
    auto proc = novoPainel();
    TnpqPowerParam &panel = proc->npqPowerParam();
    QStringList mudancas;
    // Typing 1 into pOperacao is recorded, then the handler disables pSerie and changes
    // pPercentual, whose own handler call is recorded too. The last line sets pOperacao back to 2:
    // the value is taken, but the handler already running for that item is not entered again,
    // which would otherwise recurse.
    panel.OnParamChange = [&](TnpqPowerParam &, TnpqParamItem &item) {
        mudancas << item.Alias() + QLatin1Char('=') + item.GetAsString();
        if (item.Alias() == QLatin1String("pOperacao")) {
            // Dependent parameters are switched here; the item's own change made
            // from inside its handler does not run the handler again.
            panel.EdEnabledField(QStringLiteral("pSerie"), item.GetAsString() == QLatin1String("2"));
            panel.AlterarValor(QStringLiteral("pPercentual"), QStringLiteral("5"));
            panel.AlterarValor(QStringLiteral("pOperacao"), QStringLiteral("2"));
        }
    };
    proc->Param(QStringLiteral("pOperacao")).SetAsString(QStringLiteral("2")); // code: no handler
    EXPECT_TRUE(mudancas.isEmpty());
    panel.AlterarValor(QStringLiteral("pOperacao"), QStringLiteral("2")); // no change: no handler
    EXPECT_TRUE(mudancas.isEmpty());
    panel.AlterarValor(QStringLiteral("pOperacao"), QStringLiteral("1"));
    EXPECT_EQ(mudancas, QStringList({QStringLiteral("pOperacao=1"), QStringLiteral("pPercentual=5")}));
    // The value ends as 2 while pSerie stays disabled, because pSerie was switched when the
    // handler saw 1 and the inner change to 2 ran no handler to switch it back.
    EXPECT_EQ(proc->Param(QStringLiteral("pOperacao")).GetAsString(), QStringLiteral("2"));
    EXPECT_FALSE(proc->Param(QStringLiteral("pSerie")).Enabled());
}

TEST(PowerParamPanel, ValuesFromTheCommandLineAreTypedAndLeftInTheOrderGiven)
{
    auto proc = novoPainel();
    TnpqPowerParam &panel = proc->npqPowerParam();
    QStringList ordem;
    // Enter, change and exit events all write to one list, so the test can check how they
    // interleave and not just that each happened.
    panel.OnParamEnter = [&](TnpqPowerParam &, TnpqParamItem &item) {
        ordem << QStringLiteral("entra:") + item.Alias();
    };
    panel.OnParamChange = [&](TnpqPowerParam &p, TnpqParamItem &item) {
        ordem << item.Alias();
        if (item.Alias() == QLatin1String("pOperacao")) // the series is typed only for a deletion
            p.EdEnabledField(QStringLiteral("pSerie"), item.GetAsString() == QLatin1String("2"));
    };
    panel.OnParamExit = [&](TnpqPowerParam &, TnpqParamItem &item) { ordem << QStringLiteral("sai:") + item.Alias(); };

    // Refused before anything is typed: what no window could take at all.
    const QStringList recusados[] = {
        {QStringLiteral("pPercentual=1"), QStringLiteral("pDesconhecido=1")},
        {QStringLiteral("pPercentual=1"), QStringLiteral("pRelatorioProcesso=12345")}, // hidden: callers only
        {QStringLiteral("pOperacao=2"), QStringLiteral("pPercentual=1"), QStringLiteral("POPERACAO=1")},
        {QStringLiteral("semigual")},
    };
    for (const QStringList &r : recusados) {
        EXPECT_THROW(panel.AplicarValores(r), EnException) << r.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(proc->Param(QStringLiteral("pPercentual")).IsEmpty()) << "nothing typed before the refusal";
        EXPECT_EQ(proc->Param(QStringLiteral("pOperacao")).GetAsString(), QStringLiteral("1"));
    }
    EXPECT_TRUE(ordem.isEmpty());

    // A disabled field cannot be typed into: the series, before the operation that enables it.
    EXPECT_THROW(panel.AplicarValores({QStringLiteral("pSerie=A"), QStringLiteral("pOperacao=2")}), EnException);
    // The disabled state is checked before the field is entered, so not even an enter event was
    // recorded. The list stops there and pOperacao=2 is not applied.
    EXPECT_TRUE(ordem.isEmpty());

    // In the order given, a value list by its value or its caption, each field entered, changed and left.
    panel.AplicarValores({QStringLiteral("pPercentual=2,5"), QStringLiteral("pOperacao=Excluir"),
                          QStringLiteral("pSerie=A"), QStringLiteral("pDataBase=01/04/2024")});
    // pSerie is accepted this time because pOperacao came first: its change handler enabled the
    // series before its turn. Whether a field is enabled must therefore be checked when each value
    // is reached, not once at the start.
    EXPECT_EQ(ordem, QStringList({"entra:pPercentual", "pPercentual", "sai:pPercentual", "entra:pOperacao", "pOperacao",
                                  "sai:pOperacao", "entra:pSerie", "pSerie", "sai:pSerie", "entra:pDataBase",
                                  "pDataBase", "sai:pDataBase"}));
    EXPECT_EQ(proc->Param(QStringLiteral("pOperacao")).GetAsString(), QStringLiteral("2"));
    EXPECT_EQ(proc->Param(QStringLiteral("pDataBase")).GetAsDate(), QDate(2024, 4, 1));

    // A value the field refuses stops there, naming the parameter.
    try {
        panel.AplicarValores({QStringLiteral("pDataBase=31/02/2024")});
        ADD_FAILURE() << "a bad date was taken";
    } catch (const EnField &e) {
        // The exception carries the alias, so whoever called can point at the field that was
        // refused.
        EXPECT_EQ(e.FieldName(), QStringLiteral("pDataBase"));
    }
}

// DigitarValor checks a value as it is typed, unlike SetAsString on an untyped parameter, which
// leaves a bad number to be found by the getter. What counts as numeric comes from the declared
// type, the dictionary entry or the office lookup.
TEST(PowerParamPanel, NumericParametersRefuseWhatIsNotANumberAsTheWindowsFieldDoes)
{
    TnpqPowerParam panel;
    panel.Add({.Alias = "pQtd", .Caption = "Quantidade", .Tipo = TnTipoValorParam::Inteiro});
    panel.Add({.Alias = "pValor", .Caption = "Valor", .Tipo = TnTipoValorParam::Decimal});
    panel.Add({.Alias = "pEscrit", .Caption = "Escritório", .Consult = "nMobDCEscritorio"});
    // Same lookup as the single office, but multiple selection makes the value a list such as
    // "1;3-5", so the numeric check must not apply to it.
    panel.Add(
        {.Alias = "pEscrits", .Caption = "Escritórios", .Consult = "nMobDCEscritorio", .ConsultMultSelect = true});
    panel.Add({.Alias = "pTexto", .Caption = "Texto"});
    panel.Add({.Alias = "pCarteira", .Caption = "Carteira", .Dicionario = "DICNUMERICO"});
    panel.Add({.Alias = "pSaldo", .Caption = "Saldo", .Dicionario = "DICVALOR"});
    struct Caso {
        const char *alias, *digitado, *guardado; // nullptr: refused
    };
    // Whole numbers are normalised: " 7 " is stored as 7 and "+3" as 3. Decimals keep the
    // separator that was typed. 12345678901 needs more than 32 bits and is accepted, while
    // 9999999999999999999 is above the signed 64-bit maximum of 9223372036854775807 and is
    // refused. Free text takes the quoted input that pQtd refuses.
    const Caso casos[] = {
        {"pQtd", "12", "12"},
        {"pQtd", " 7 ", "7"},
        {"pQtd", "+3", "3"},
        {"pQtd", "-2", "-2"},
        {"pQtd", "", ""},
        {"pQtd", "1' or '1'='1", nullptr},
        {"pQtd", "1.5", nullptr},
        {"pQtd", "abc", nullptr},
        {"pQtd", "12345678901", "12345678901"}, // a long "nosso número"
        {"pQtd", "9999999999999999999", nullptr},
        {"pValor", "2,5", "2,5"},
        {"pValor", "10", "10"},
        {"pValor", "-0.25", "-0.25"},
        {"pValor", "1.2.3", nullptr},
        {"pValor", "1e3", nullptr},
        {"pValor", "1.000,00", nullptr},
        {"pEscrit", "2", "2"},
        {"pEscrit", "x", nullptr},
        {"pEscrits", "1;3-5", "1;3-5"}, // a list of offices is a list
        {"pTexto", "1' or '1'='1", "1' or '1'='1"},
        {"pCarteira", "09", "09"}, // kept as typed
        {"pCarteira", "abc", nullptr},
        {"pSaldo", "10,50", "10,50"},
        {"pSaldo", "dez", nullptr},
    };
    for (const Caso &c : casos) {
        TnpqParamItem &item = panel.Param(QString::fromUtf8(c.alias));
        // Emptied first, so that after a refusal IsEmpty proves nothing was stored; otherwise the
        // value of the previous case for the same alias would still be there.
        item.Clear();
        if (c.guardado) {
            EXPECT_NO_THROW(panel.DigitarValor(item.Alias(), QString::fromUtf8(c.digitado))) << c.alias << c.digitado;
            EXPECT_EQ(item.GetAsString(), QString::fromUtf8(c.guardado)) << c.alias << c.digitado;
        } else {
            EXPECT_THROW(panel.DigitarValor(item.Alias(), QString::fromUtf8(c.digitado)), EnField)
                << c.alias << c.digitado;
            EXPECT_TRUE(item.IsEmpty()) << c.alias << c.digitado;
        }
    }
    EXPECT_TRUE(panel.Param(QStringLiteral("pEscrit")).EhEscritorio());
    EXPECT_FALSE(panel.Param(QStringLiteral("pEscrits")).EhEscritorio());
}

TEST(PowerParamRun, OneExitCodeTableForEveryProcess)
{
    struct Caso {
        TnStatusExecucao status;
        int erros;
        bool parcial;
        int codigo;
    };
    // 0 is a complete run, 1 a failure or a run with errors, 2 a refusal before the work starts
    // and 3 a run that finished in part. The partial flag counts only together with errors: 2
    // errors with it give 3, none with it still give 0.
    const Caso casos[] = {
        {TnStatusExecucao::Concluido, 0, false, 0}, {TnStatusExecucao::Concluido, 2, false, 1},
        {TnStatusExecucao::Concluido, 2, true, 3},  {TnStatusExecucao::Concluido, 0, true, 0},
        {TnStatusExecucao::Erro, 0, false, 1},      {TnStatusExecucao::Abortado, 0, false, 1},
        {TnStatusExecucao::Recusado, 0, false, 2},
    };
    for (const Caso &c : casos) {
        TnResultadoExecucao r;
        r.Status = c.status;
        r.Erros = c.erros;
        r.Parcial = c.parcial;
        EXPECT_EQ(r.CodigoSaida(), c.codigo) << int(c.status) << ' ' << c.erros << ' ' << c.parcial;
    }
}

TEST(PowerParamRun, RequiredParameterMissingIsRefusedByItsCaptionAndNothingRuns)
{
    Dialogos dlg;
    auto proc = novoPainel();
    // Answers are queued before the run, because the dialog is answered from the script while
    // nExecutarProcesso is executing.
    dlg->Responder(0); // the warning
    const TnResultadoExecucao r = nExecutarProcesso(*proc);
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(r.Campo, QStringLiteral("pDataBase"));
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("\"Data Base\""))) << r.Mensagem.toStdString();
    EXPECT_EQ(proc->etapas, QStringList()); // ValidarDado refused before recording
    ASSERT_EQ(dlg->Chamadas().size(), 1);
    EXPECT_EQ(dlg->Chamadas()[0].kind, mtWarning);
    dlg->VerificarTudoRespondido();

    // A disabled or hidden parameter is not asked for (pSerie, pRelatorioProcesso are required but not shown).
    proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));
    // Nothing is queued for this run, so it also shows that a run without problems asks nothing.
    // The steps compared below come from this run alone, since the refused one recorded none.
    const TnResultadoExecucao ok = nExecutarProcesso(*proc);
    EXPECT_TRUE(ok.Ok()) << ok.Mensagem.toStdString();
    EXPECT_EQ(proc->etapas, QStringList({"ValidarDado", "Antes", "Executar", "Depois"}));
    // Enabled again, the series is required again.
    proc->EdEnabledField(QStringLiteral("pSerie"), true);
    // Not interactive, so the refusal comes back in the result without a warning that would need a
    // queued answer.
    EXPECT_EQ(nExecutarProcesso(*proc, {.Interativo = false}).Campo, QStringLiteral("pSerie"));
}

TEST(PowerParamRun, SilentAbortShowsNothingAndOtherErrorsAreShown)
{
    Dialogos dlg;
    auto proc = novoPainel();
    proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));

    // The message put in the tree before stopping must not turn the abort into an error or open a
    // dialog: the status is Abortado and the result's text is empty.
    proc->trabalho = [](TTesteDPPainel &p) {
        p.MsgTree(tmInformacao, QStringLiteral("antes de parar"));
        Abort();
    };
    TnResultadoExecucao r = nExecutarProcesso(*proc);
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    EXPECT_TRUE(r.Mensagem.isEmpty());
    EXPECT_TRUE(dlg->Chamadas().isEmpty());
    // The running mark must be cleared on the abort path too; left set, the next run of this
    // object would be refused as already running.
    EXPECT_FALSE(proc->EmExecucao());

    proc->trabalho = [](TTesteDPPainel &) { throw EnException(QStringLiteral("Falhou a leitura.")); };
    dlg->Responder(0);
    r = nExecutarProcesso(*proc);
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    ASSERT_EQ(dlg->Chamadas().size(), 1);
    EXPECT_EQ(dlg->Chamadas()[0].kind, mtError);
    EXPECT_EQ(dlg->Chamadas()[0].texto, QStringLiteral("Falhou a leitura."));
    // Both runs so far threw inside Executar, so the step after it was reached in neither.
    EXPECT_EQ(proc->etapas.count(QStringLiteral("Depois")), 0);

    // Started again from inside its own run, a process refuses.
    proc->trabalho = [](TTesteDPPainel &p) { p.ExecutarExterno(); };
    // The refusal is raised inside the outer run, which then ends as an error carrying that
    // message. The earlier runs had ended, so the text speaks of this nested start and not of a
    // mark left behind.
    r = nExecutarProcesso(*proc, {.Interativo = false});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("em execução")));
}

TEST(PowerParamRun, ConfirmationAsksSimNao)
{
    Dialogos dlg;
    auto proc = novoPainel();
    proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));
    QList<bool> respostas;
    // The answer is collected inside the run, as Confirmar returns it to the process: No is a
    // plain false and does not throw, so the process itself decides whether to stop.
    proc->trabalho = [&](TTesteDPPainel &p) { respostas << p.Confirmar(QStringLiteral("Deseja realmente gerar?")); };
    dlg->Responder(QStringLiteral("Não"));
    nExecutarProcesso(*proc);
    dlg->Responder(QStringLiteral("Sim"));
    nExecutarProcesso(*proc);
    nExecutarProcesso(*proc, {.Interativo = false, .ConfirmarAutomaticamente = true}); // asks nothing
    EXPECT_EQ(respostas, QList<bool>({false, true, true}));
    // Three runs but two dialogs: the automatic confirmation answered true without going through
    // the dialog service.
    ASSERT_EQ(dlg->Chamadas().size(), 2);
    EXPECT_EQ(dlg->Chamadas()[0].opcoes, QStringList({"Sim", "Não"}));
    dlg->VerificarTudoRespondido();
}

TEST(PowerParamRun, KnowsWhetherItWasStartedFromAWindow)
{
    Dialogos dlg;
    auto proc = novoPainel();
    proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));
    QList<bool> vistos;
    // Read from inside the work because the answer holds only while a run is going on; afterwards
    // it is false again.
    proc->trabalho = [&](TTesteDPPainel &p) { vistos << p.ExecucaoInterativa(); };
    nExecutarProcesso(*proc, {.Interativo = true});
    nExecutarProcesso(*proc, {.Interativo = false});
    proc->ExecutarExterno(); // another class runs it: nobody is there
    EXPECT_EQ(vistos, QList<bool>({true, false, false}));
    EXPECT_FALSE(proc->ExecucaoInterativa()) << "outside a run";
}

TEST(PowerParamReport, ReportRunAsksNothingAndSendsMessagesToTheReport)
{
    Dialogos dlg;
    auto proc = novoPainel();
    proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));
    EXPECT_TRUE(proc->EhProcesso());
    // Text that looks like a pointer value is stored as plain text. A report can be attached only
    // through SetRelatorioProcesso, which receives the object itself.
    proc->Param(QStringLiteral("pRelatorioProcesso")).SetAsString(QStringLiteral("140737488355328"));
    EXPECT_TRUE(proc->EhProcesso()) << "an address in text is never taken for a report";

    auto relatorio = std::make_unique<TTesteRelatorio>();
    proc->SetRelatorioProcesso(relatorio.get());
    EXPECT_FALSE(proc->EhProcesso());
    EXPECT_EQ(proc->RelatorioProcessoAs<TTesteRelatorio>(), relatorio.get());

    bool confirmou = false;
    proc->trabalho = [&](TTesteDPPainel &p) {
        confirmou = p.Confirmar(QStringLiteral("Deseja realmente gerar?"));
        p.Msg(tmAviso, QStringLiteral("Cliente sem contrato."));
    };
    // Run with the default options and no queued answer: being a report run is enough for
    // Confirmar to return true by itself.
    EXPECT_TRUE(nExecutarProcesso(*proc).Ok());
    EXPECT_TRUE(confirmou);
    EXPECT_TRUE(dlg->Chamadas().isEmpty());
    EXPECT_EQ(relatorio->mensagens, QStringList({QStringLiteral("1:Cliente sem contrato.")}));
    // Messages go to one place: those the report received are not also kept in the process's own
    // tree.
    EXPECT_TRUE(proc->GetMsgTreeLista()->IsEmpty());

    // The report gone, the run is still a report run (it must not start writing), and messages fall back to the tree.
    relatorio.reset();
    // The pointer to the report empties itself when the report is destroyed, but the fact that
    // this is a report run is kept apart from it. If EhProcesso were derived from the pointer,
    // losing the report would turn the run back into one that writes.
    EXPECT_EQ(proc->RelatorioProcesso(), nullptr);
    EXPECT_FALSE(proc->EhProcesso());
    proc->Msg(tmAviso, QStringLiteral("sem relatório"));
    EXPECT_EQ(proc->GetMsgTreeLista()->Count(), 1);
    // A type code the process does not know is refused instead of being stored as a message of no
    // kind.
    EXPECT_THROW(proc->Msg(3, QStringLiteral("?")), EnException);
}

TEST(PowerParamReport, ContextObjectsAreTyped)
{
    auto proc = novoPainel();
    TnClientDataSet lista;
    proc->SetContexto(QStringLiteral("pFatPresumido"), &lista);
    // The name ignores letter case but the type must be the one stored: asking for another gives
    // null, so a caller has to check the result and cannot end up using the object as something it
    // is not.
    EXPECT_EQ(proc->Contexto<TnClientDataSet>(QStringLiteral("PFATPRESUMIDO")), &lista);
    EXPECT_EQ(proc->Contexto<QString>(QStringLiteral("pFatPresumido")), nullptr); // another type
    EXPECT_EQ(proc->Contexto<QObject>(QStringLiteral("pFatPresumido")), nullptr);
    EXPECT_EQ(proc->Contexto<TnClientDataSet>(QStringLiteral("pOutro")), nullptr);

    auto objeto = std::make_unique<TTesteRelatorio>();
    proc->SetContexto(QStringLiteral("pObjeto"), objeto.get());
    EXPECT_EQ(proc->Contexto<TTesteRelatorio>(QStringLiteral("pObjeto")), objeto.get());
    objeto.reset();
    // A QObject stored as context is guarded, so destroying it makes the lookup return null. The
    // entry was not removed by hand.
    EXPECT_EQ(proc->Contexto<TTesteRelatorio>(QStringLiteral("pObjeto")), nullptr); // guarded

    // The cast gives the template a type to deduce, which a bare nullptr would not. Storing null
    // under a used name takes the earlier object away.
    proc->SetContexto(QStringLiteral("pFatPresumido"), static_cast<TnClientDataSet *>(nullptr));
    EXPECT_EQ(proc->Contexto<TnClientDataSet>(QStringLiteral("pFatPresumido")), nullptr);
}

TEST(PowerParamProgress, StaysWithinItsStepsAndIsObservable)
{
    QList<TnFraProgresso *> vistos;
    // The observer is told of every progress object created. It is removed right after the one
    // creation, since it captures a local list and would otherwise also record the progress of the
    // process made further down.
    nSetObservadorProgresso([&](TnFraProgresso *p) { vistos << p; });
    std::unique_ptr<TnFraProgresso> prog(CriarProgresso());
    nSetObservadorProgresso({});
    ASSERT_EQ(vistos.size(), 1);
    int avisos = 0;
    QObject::connect(prog.get(), &TnFraProgresso::Alterado, [&] { ++avisos; });

    prog->MostrarMultiplo();
    prog->ConfigurarProgressoTotal(0, 3, QStringLiteral("Atualizando dados..."));
    prog->ConfigurarProgressoParcial(0, 2, QStringLiteral("Cliente 1"));
    prog->IncProgressoTotal();
    // From 0, a step of 5 in a range of 2 stops at 2, which the text shows as 2/2 beside a total
    // of 1/3. Next, 10 more steps on the total stop at 3, and a position of -4 becomes 0.
    prog->IncProgressoParcial(5);
    EXPECT_EQ(prog->Texto(), QStringLiteral("Atualizando dados... 1/3 | Cliente 1 2/2"));
    prog->IncProgressoTotal(10);
    prog->SetProgressoParcial(-4);
    EXPECT_EQ(prog->PosicaoTotal(), 3);
    EXPECT_EQ(prog->PosicaoParcial(), 0);
    EXPECT_GT(avisos, 0);

    // A process's own progress is hidden again when its run ends, however it ends.
    Dialogos dlg;
    auto proc = novoPainel();
    proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));
    bool visivelNoMeio = false;
    proc->trabalho = [&](TTesteDPPainel &p) {
        p.ConfigurarProgressoTotal(0, 2, QStringLiteral("Copiando..."));
        p.SetProgressoVisivel(true);
        p.IncProgressoTotal();
        // Visibility is read during the run because the end of the run hides the bar again. Abort
        // leaves by an exception, the path on which a hide written at the end of Executar would be
        // skipped.
        visivelNoMeio = p.Progresso().Visivel();
        Abort();
    };
    nExecutarProcesso(*proc);
    EXPECT_TRUE(visivelNoMeio);
    EXPECT_FALSE(proc->Progresso().Visivel());
}

// Parameter files live in the installation's data folder; each test gets its own.
class PowerParamFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The old value is read before it is overwritten, so TearDown can put it back; other tests
        // in the same program read the same variable.
        FAntes = qgetenv("KALVO_DATA_DIR");
        qputenv("KALVO_DATA_DIR", FDir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (FAntes.isEmpty())
            qunsetenv("KALVO_DATA_DIR");
        else
            qputenv("KALVO_DATA_DIR", FAntes);
    }
    // Writes raw bytes so that cases can hold broken syntax or invalid UTF-8 that SaveParamToFile
    // would not produce. The folder is made first, as the temporary directory starts empty, and
    // closing the file at the end of the function flushes it.
    void escrever(const QString &arquivo, const QByteArray &texto)
    {
        QDir().mkpath(TnpqPowerParam::PastaParametros());
        QFile f(TnpqPowerParam::PastaParametros() + QLatin1Char('/') + arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QTemporaryDir FDir;
    QByteArray FAntes;
};

TEST_F(PowerParamFile, SaveAndLoadRoundTrip)
{
    auto origem = novoPainel();
    TnpqPowerParam &p = origem->npqPowerParam();
    p.Param(QStringLiteral("pOperacao")).SetAsString(QStringLiteral("2"));
    p.Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 2, 29));
    // Holds the separator, the escape character and a line break. Written as it is, the break
    // would split the entry into two lines and the loader would reject the second.
    p.Param(QStringLiteral("pPercentual")).SetAsString(QStringLiteral("a=b\\c\nd")); // needs escaping
    p.Param(QStringLiteral("pObservacao")).SetAsString(QStringLiteral("  x  "));
    p.Param(QStringLiteral("pRelatorioProcesso")).SetAsString(QStringLiteral("contexto"));
    p.SaveParamToFile(QStringLiteral("TTesteDPPainel_L29.npr"), QStringLiteral("TTesteDPPainel_L29"));
    // The first section must keep the 2 saved earlier while the second gets 1. Both are read back
    // below, which shows that saving one section leaves the other in the file.
    p.Param(QStringLiteral("pOperacao")).SetAsString(QStringLiteral("1"));
    p.SaveParamToFile(QStringLiteral("TTesteDPPainel_L29.npr"), QStringLiteral("Outra")); // a second section

    QFile f(TnpqPowerParam::PastaParametros() + QStringLiteral("/TTesteDPPainel_L29.npr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("contexto"))) << "hidden values are not saved";

    auto destino = novoPainel();
    TnpqPowerParam &d = destino->npqPowerParam();
    d.Param(QStringLiteral("pObservacao")).SetAsString(QStringLiteral("fica"));
    // The section is found whatever its letter case. The last argument lists aliases to leave
    // alone, and its closing semicolon is accepted.
    d.LoadParamFromFile(QStringLiteral("TTesteDPPainel_L29.npr"), QStringLiteral("ttestedppainel_l29"),
                        QStringLiteral("pObservacao;"));
    EXPECT_EQ(d.Param(QStringLiteral("pOperacao")).GetAsString(), QStringLiteral("2"));
    EXPECT_EQ(d.Param(QStringLiteral("pDataBase")).GetAsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(d.Param(QStringLiteral("pPercentual")).GetAsString(), QStringLiteral("a=b\\c\nd"));
    EXPECT_EQ(d.Param(QStringLiteral("pObservacao")).GetAsString(), QStringLiteral("fica")); // excluded
    d.LoadParamFromFile(QStringLiteral("TTesteDPPainel_L29.npr"), QStringLiteral("Outra"));
    EXPECT_EQ(d.Param(QStringLiteral("pOperacao")).GetAsString(), QStringLiteral("1"));
    // Loaded without an exclusion this time, so the saved text replaces "fica", with the blanks at
    // both ends intact.
    EXPECT_EQ(d.Param(QStringLiteral("pObservacao")).GetAsString(), QStringLiteral("  x  "));
}

TEST_F(PowerParamFile, BadFilesChangeNothing)
{
    auto proc = novoPainel();
    TnpqPowerParam &p = proc->npqPowerParam();
    // The known value each failed load must leave behind. Several files set pPercentual=1
    // correctly before their bad line, so seeing 7 afterwards means the file was checked as a
    // whole before anything was applied.
    p.Param(QStringLiteral("pPercentual")).SetAsString(QStringLiteral("7"));
    struct Caso {
        const char *arquivo;
        QByteArray texto; // empty: the file is not written
    };
    // In order: no file, no such section, an entry before any section, a line without "=", an
    // unknown escape, an alias given twice, a value its field refuses, and bytes that are not
    // UTF-8. All end in the same exception type, including the refused date.
    const Caso casos[] = {
        {"naoexiste.npr", {}},
        {"semsecao.npr", "[Outra]\npPercentual=1\n"},
        {"forasecao.npr", "pPercentual=1\n[S]\n"},
        {"linharuim.npr", "[S]\npPercentual=1\nlixo\n"},
        {"escape.npr", "[S]\npPercentual=1\\x\n"},
        {"repetido.npr", "[S]\npPercentual=1\npPercentual=2\n"},
        {"valorruim.npr", "[S]\npPercentual=1\npDataBase=30/02/2024\n"},
        {"naoutf8.npr", "[S]\npPercentual=\xff\n"},
    };
    for (const Caso &c : casos) {
        const QString nome = QString::fromUtf8(c.arquivo);
        if (!c.texto.isEmpty())
            escrever(nome, c.texto);
        EXPECT_THROW(p.LoadParamFromFile(nome, QStringLiteral("S")), EnArquivoParamsInvalido) << c.arquivo;
        EXPECT_EQ(p.Param(QStringLiteral("pPercentual")).GetAsString(), QStringLiteral("7")) << c.arquivo;
    }

    // Unknown aliases: skipped, or refused when asked to.
    escrever(QStringLiteral("antigo.npr"), "# comentário\n[S]\npRemovido=1\npPercentual=8\n");
    // The false asks for strict aliases, so the old entry makes the load fail. The default on the
    // next call skips it and still applies the 8 that follows; the comment line is ignored in
    // both.
    EXPECT_THROW(p.LoadParamFromFile(QStringLiteral("antigo.npr"), QStringLiteral("S"), QString(), false),
                 EnArquivoParamsInvalido);
    p.LoadParamFromFile(QStringLiteral("antigo.npr"), QStringLiteral("S"));
    EXPECT_EQ(p.Param(QStringLiteral("pPercentual")).GetAsString(), QStringLiteral("8"));

    // A damaged file is not overwritten by a save that keeps its other sections.
    escrever(QStringLiteral("danificado.npr"), "[S]\nlixo\n");
    // Saving section T reads the file first to keep S. Since S cannot be read, going on would lose
    // it, so the save is refused although T itself is fine.
    EXPECT_THROW(p.SaveParamToFile(QStringLiteral("danificado.npr"), QStringLiteral("T")), EnArquivoParamsInvalido);

    // Names come from typed values (a layout code): they cannot leave the folder.
    for (const char *nome : {"../fora.npr", "sub/x.npr", "..", "", "a\\b.npr"}) {
        // Saving and loading apply the same rule: a bare file name. Separators of either kind, the
        // parent folder and an empty name are refused before the disk is touched.
        EXPECT_THROW(p.SaveParamToFile(QString::fromUtf8(nome), QStringLiteral("S")), EnArquivoParamsInvalido) << nome;
        EXPECT_THROW(p.LoadParamFromFile(QString::fromUtf8(nome), QStringLiteral("S")), EnArquivoParamsInvalido)
            << nome;
    }
    EXPECT_FALSE(QFile::exists(FDir.path() + QStringLiteral("/fora.npr")));
    // A closing bracket would end the section header early, and the file could not be read back
    // under that name.
    EXPECT_THROW(p.SaveParamToFile(QStringLiteral("ok.npr"), QStringLiteral("a]b")), EnArquivoParamsInvalido);
}

// ---------------------------------------------------------------- runs against the database

// Copies the rows of T_PP_ORIGEM into T_PP_DESTINO the standard way. pFalharNo:
// the row whose write fails (its id is written twice); pEntidade 1: each row
// also goes through an entity-like apply with its own nested transaction;
// pFalharDepois 1: a step after all writes fails.
class TTesteDPCopiar : public TnDMPowerParam
{
  public:
    // Stays at -1 when Executar was never reached, which keeps that apart from 0, a run without a
    // transaction.
    int profundidadeNoInicio = -1;

    void DataModuleCreate() override
    {
        TnDMPowerParam::DataModuleCreate();
        npqPowerParam().SetCaption(QStringLiteral("Copiar Itens"));
        npqPowerParam().Add({.Alias = "pFalharNo", .Caption = "Falhar no item", .Position = 1});
        npqPowerParam().Add(
            {.Alias = "pEntidade", .Caption = "Aplicar entidade", .Position = 2, .Dicionario = "DICSIMNAO"});
        npqPowerParam().Add(
            {.Alias = "pFalharDepois", .Caption = "Falhar depois", .Position = 3, .Dicionario = "DICSIMNAO"});
        SetMsgTreeExibir(true);
    }

    void Executar() override
    {
        TnDMPowerParam::Executar();
        // Read before the process opens a level of its own, so it shows what the base had already
        // opened: 1 in a normal run, 0 in a report run.
        profundidadeNoInicio = nDMConexao().TransactionDepth();
        // Asked before the source is read, so the question comes up even when there is nothing to
        // copy. A No is a normal return: the run still counts as concluded.
        if (!Confirmar(QStringLiteral("Deseja realmente copiar os itens?")))
            return;
        const int falharNo = Param(QStringLiteral("pFalharNo")).GetAsInteger();
        const bool entidade = Param(QStringLiteral("pEntidade")).GetAsBoolean();
        const bool falharDepois = Param(QStringLiteral("pFalharDepois")).GetAsBoolean();

        Nutildb::TnSQLResult itens = Nutildb::AbrirSQL(QStringLiteral("SELECT ID FROM T_PP_ORIGEM ORDER BY ID"));
        if (itens->IsEmpty()) {
            MsgTree(tmAviso, QStringLiteral("Não foram encontrados itens para copiar."));
            return;
        }
        ConfigurarProgressoTotal(0, itens->RecordCount(), QStringLiteral("Copiando..."));
        SetProgressoVisivel(true);
        QList<int> copiados;
        TnDMConexao &con = nDMConexao();
        // A nested level when the base already opened one: depth goes from 1 to 2, and to 3 inside
        // the entity step. The Commit of an inner level does not make rows permanent; that waits
        // for the outermost one.
        con.StartTransaction();
        try {
            for (itens->First(); !itens->Eof(); itens->Next()) {
                IncProgressoTotal();
                const int id = itens->FieldByName(QStringLiteral("ID"))->AsInteger();
                // For the chosen row the first copied id is written again. With ids 1, 2, 3 and
                // pFalharNo at 3 the third insert writes 1, which the primary key refuses, so the
                // failure comes from the database itself after two good writes.
                Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PP_DESTINO (ID) VALUES (?)"),
                                           {id == falharNo ? copiados.value(0) : id});
                if (entidade) {
                    con.StartTransaction(); // what an entity's apply does inside the run
                    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PP_HIST (ID) VALUES (?)"), {id});
                    con.Commit();
                }
                // Added after the row's writes succeeded, because this list feeds the success
                // lines and also supplies the repeated key above.
                copiados << id;
            }
            if (falharDepois)
                throw EnException(QStringLiteral("Falha depois de gravar."));
            con.Commit();
        } catch (...) {
            // Undoes this process's level before reporting. The exception is then thrown again:
            // swallowed here, the base would see a normal return after work that was rolled back.
            con.RollBack();
            MsgTree(tmErro, QStringLiteral("Ocorreram erros na cópia!"));
            throw;
        }
        // Written after the Commit so that a failed copy cannot show a success line. The returned
        // node becomes the parent of the item lines, which is why they print indented below it.
        TnMsgTreeNode *ok = MsgTree(tmSucesso, QStringLiteral("Concluído!"));
        for (int id : copiados)
            MsgTree(tmInformacao, QStringLiteral("Item %1.").arg(id), ok);
    }
};

class DbPowerParamRun : public KalvoDbTest
{
  protected:
    void SetUp() override
    {
        KalvoDbTest::SetUp();
        // A skip requested in the base SetUp returns only from that function, so it has to be
        // tested here before the database is used. TearDown makes the same test to avoid
        // unregistering a class that was never registered.
        if (IsSkipped())
            return;
        UsuarioAdministrador();
        // The primary key on ID is what the forced failure relies on: without it, writing the same
        // id twice would succeed.
        for (const char *t : {"T_PP_ORIGEM", "T_PP_DESTINO", "T_PP_HIST"})
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY)").arg(QLatin1String(t)));
        // Registration lets a run create the process from its class name alone, as the command
        // line does. It is undone in TearDown.
        nRegisterClass(nMakeClassInfo<TTesteDPCopiar>(QStringLiteral("TTesteDPCopiar")));
    }
    void TearDown() override
    {
        if (!IsSkipped())
            nUnRegisterClass(QStringLiteral("TTesteDPCopiar"));
        KalvoDbTest::TearDown();
    }
    static void origem(std::initializer_list<int> ids)
    {
        for (int id : ids)
            Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PP_ORIGEM (ID) VALUES (?)"), {id});
    }
    static int qtd(const char *tabela)
    {
        return nDMSQLDataSet::PegarQtdRegistro(QLatin1String(tabela), QString(), QString());
    }
    // Creates the process and then calls DataModuleCreate, without which no parameter would be
    // declared and Param would throw.
    static std::unique_ptr<TTesteDPCopiar> novo()
    {
        auto p = std::make_unique<TTesteDPCopiar>();
        p->DataModuleCreate();
        return p;
    }
};

TEST_F(DbPowerParamRun, NothingFoundWritesNothingAndLeavesOneWarning)
{
    Dialogos dlg;
    auto proc = novo();
    // The confirmation comes before the empty source is noticed, so it needs an answer even here.
    dlg->Responder(QStringLiteral("Sim"));
    const TnResultadoExecucao r = nExecutarProcesso(*proc);
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(proc->GetMsgTreeLista()->Texto(), QStringLiteral("Aviso: Não foram encontrados itens para copiar.\n"));
    EXPECT_EQ(qtd("T_PP_DESTINO"), 0);
    EXPECT_FALSE(Con().InTransaction());
    dlg->VerificarTudoRespondido();
}

TEST_F(DbPowerParamRun, AnsweringNaoEndsWithoutChanges)
{
    Dialogos dlg;
    // Rows are there to copy, so the empty destination at the end is due to the answer and not to
    // a lack of work.
    origem({1, 2});
    auto proc = novo();
    dlg->Responder(QStringLiteral("Não"));
    EXPECT_TRUE(nExecutarProcesso(*proc).Ok());
    EXPECT_EQ(qtd("T_PP_DESTINO"), 0);
    EXPECT_TRUE(proc->GetMsgTreeLista()->IsEmpty());
}

TEST_F(DbPowerParamRun, WritesInsideTheRunTransactionAndReportsEachItem)
{
    origem({1, 2, 3});
    auto proc = novo();
    // With nobody there to ask, the option answers the confirmation; a run without a window and
    // without it fails.
    const TnResultadoExecucao r = nExecutarProcesso(*proc, {.Interativo = false, .ConfirmarAutomaticamente = true});
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(proc->profundidadeNoInicio, 1) << "the base opened the run's transaction";
    EXPECT_EQ(qtd("T_PP_DESTINO"), 3);
    EXPECT_EQ(
        proc->GetMsgTreeLista()->Texto(),
        QStringLiteral("Sucesso: Concluído!\n  Informação: Item 1.\n  Informação: Item 2.\n  Informação: Item 3.\n"));
    EXPECT_FALSE(Con().InTransaction());
}

TEST_F(DbPowerParamRun, ReportRunOpensNoTransaction)
{
    auto proc = novo();
    TTesteRelatorio relatorio;
    proc->SetRelatorioProcesso(&relatorio);
    // The automatic confirmation is not set: the attached report alone makes Confirmar return
    // true, and the run gets as far as recording its depth.
    EXPECT_TRUE(nExecutarProcesso(*proc, {.Interativo = false}).Ok()); // and asked nothing
    EXPECT_EQ(proc->profundidadeNoInicio, 0);
}

TEST_F(DbPowerParamRun, WriteFailingMidwayRollsEverythingBackWithAnErrorLine)
{
    Dialogos dlg;
    origem({1, 2, 3});
    auto proc = novo();
    proc->Param(QStringLiteral("pFalharNo")).SetAsInteger(3); // the third write repeats the first key
    // The two answers are used in the order of the dialogs: first the confirmation, then the error
    // box shown after the work has failed.
    dlg->Responder(QStringLiteral("Sim"));
    dlg->Responder(0); // the error the framework shows
    const TnResultadoExecucao r = nExecutarProcesso(*proc);
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_FALSE(r.Mensagem.isEmpty());
    // Counts the error line the process wrote to the tree; the exception itself adds no second
    // one.
    EXPECT_EQ(r.Erros, 1);
    EXPECT_EQ(qtd("T_PP_DESTINO"), 0) << "the two rows written before the failure are gone";
    EXPECT_EQ(proc->GetMsgTreeLista()->Texto(), QStringLiteral("Erro: Ocorreram erros na cópia!\n"));
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_FALSE(proc->Progresso().Visivel());
    ASSERT_EQ(dlg->Chamadas().size(), 2);
    EXPECT_EQ(dlg->Chamadas()[1].kind, mtError);
    dlg->VerificarTudoRespondido();
    // The connection is usable afterwards.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PP_DESTINO (ID) VALUES (9)"));
    EXPECT_EQ(qtd("T_PP_DESTINO"), 1);
}

TEST_F(DbPowerParamRun, EntityApplyInsideTheRunCommitsOnlyWithIt)
{
    struct Caso {
        bool falharDepois;
        int esperado;
    };
    // The failing case comes first. Had its rows survived, the next case would hit repeated keys
    // when writing ids 1 and 2, or count more than 2.
    for (const Caso c : {Caso{true, 0}, Caso{false, 2}}) {
        // The source rows stay from one case to the next, and inserting ids 1 and 2 again would
        // break the primary key.
        Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM T_PP_ORIGEM"));
        origem({1, 2});
        auto proc = novo();
        proc->Param(QStringLiteral("pEntidade")).SetAsBoolean(true);
        proc->Param(QStringLiteral("pFalharDepois")).SetAsBoolean(c.falharDepois);
        const TnResultadoExecucao r = nExecutarProcesso(*proc, {.Interativo = false, .ConfirmarAutomaticamente = true});
        EXPECT_EQ(r.Status, c.falharDepois ? TnStatusExecucao::Erro : TnStatusExecucao::Concluido);
        // In the failing case both history rows had passed their own Commit before the later step
        // threw, and they are still gone: an inner Commit counts only if the whole run succeeds.
        EXPECT_EQ(qtd("T_PP_HIST"), c.esperado) << "falharDepois " << c.falharDepois;
        EXPECT_EQ(qtd("T_PP_DESTINO"), c.esperado);
        EXPECT_FALSE(Con().InTransaction());
    }
}

// Ways a process can end its run that must never pass for saved work.
TEST_F(DbPowerParamRun, UnbalancedTransactionsNeverPassForSaved)
{
    struct Caso {
        const char *nome;
        std::function<void(TTesteDPPainel &)> trabalho;
        TnStatusExecucao status;
        int erros;
    };
    // Always writes the same row, so if one case let it through, the count would show it there and
    // the next insert would fail on the key.
    const auto gravar = [] { Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO T_PP_DESTINO (ID) VALUES (1)")); };
    const Caso casos[] = {
        {"silent abort after a write",
         [&](TTesteDPPainel &) {
             nDMConexao().StartTransaction();
             gravar();
             // The level opened by the work is still open when the exception leaves. The base must
             // undo that level as well as its own, or the depth would not be 0 at the end.
             Abort(); // no RollBack of its own
         },
         TnStatusExecucao::Abortado, 0},
        {"rolled back inside, error line, plain return",
         [&](TTesteDPPainel &p) {
             nDMConexao().StartTransaction();
             gravar();
             nDMConexao().RollBack();
             // The error line makes the difference to the next case: the process has told the user
             // that it failed, so the run may end as Concluido with 1 error. Without that line the
             // same rollback is turned into Erro.
             p.MsgTree(tmErro, QStringLiteral("Campo Observação Caixa não encontrou o campo desejado!"));
         },
         TnStatusExecucao::Concluido, 1},
        {"rolled back inside without saying so",
         [&](TTesteDPPainel &) {
             nDMConexao().StartTransaction();
             gravar();
             nDMConexao().RollBack();
         },
         TnStatusExecucao::Erro, 0},
        {"left a transaction open",
         [&](TTesteDPPainel &) {
             nDMConexao().StartTransaction();
             // Returns with one level more than the base opened. Closing just one level would
             // leave the row pending, so the base treats the imbalance as an error and the row is
             // gone.
             gravar();
         },
         TnStatusExecucao::Erro, 0},
    };
    for (const Caso &c : casos) {
        auto proc = novoPainel();
        proc->Param(QStringLiteral("pDataBase")).SetAsDate(QDate(2024, 1, 31));
        proc->trabalho = c.trabalho;
        const TnResultadoExecucao r = nExecutarProcesso(*proc, {.Interativo = false});
        EXPECT_EQ(r.Status, c.status) << c.nome << ": " << r.Mensagem.toStdString();
        EXPECT_EQ(r.Erros, c.erros) << c.nome;
        EXPECT_EQ(qtd("T_PP_DESTINO"), 0) << c.nome;
        EXPECT_EQ(Con().TransactionDepth(), 0) << c.nome;
    }
}

// The same refusal of an office that does not exist, whatever the process: the panel's own checks.
TEST_F(DbPowerParamRun, AnUnknownOfficeIsRefusedByTheChecksOfEveryRun)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (3, 'Três')"));
    class TComEscritorio : public TTesteDPPainel
    {
      public:
        void DataModuleCreate() override
        {
            TTesteDPPainel::DataModuleCreate();
            // The dictionary entry marks this as an office, so the existence check applies without
            // code in this class. It is not required, which is why the empty value in the cases
            // below is accepted and nothing is looked up.
            npqPowerParam().Add(
                {.Alias = "pCodigoEscrit", .Caption = "Escritório", .Position = 6, .Dicionario = "CODIGOESCRIT"});
        }
    };
    for (const auto &[codigo, aceito] : {std::pair{"3", true}, std::pair{"2", false}, std::pair{"", true}}) {
        TComEscritorio proc;
        proc.DataModuleCreate();
        // Goes through the same typing as the command line, so the date is given day first and the
        // office as text.
        const TnResultadoExecucao r = nExecutarProcessoSemJanela(
            proc, {QStringLiteral("pDataBase=01/02/2024"), QStringLiteral("pCodigoEscrit=") + QLatin1String(codigo)});
        if (aceito) {
            EXPECT_TRUE(r.Ok()) << codigo << ' ' << r.Mensagem.toStdString();
        } else {
            EXPECT_EQ(r.Status, TnStatusExecucao::Recusado) << codigo;
            EXPECT_EQ(r.CodigoSaida(), 2);
            EXPECT_EQ(r.Campo, QStringLiteral("pCodigoEscrit"));
            EXPECT_EQ(r.Mensagem, QStringLiteral("O escritório \"2\" não está cadastrado."));
            // Refused inside the base ValidarDado, before this class records that step, so no work
            // and no transaction hook ran.
            EXPECT_TRUE(proc.etapas.isEmpty());
        }
    }
}

TEST_F(DbPowerParamRun, RunsByNameWithoutAWindow)
{
    origem({4, 5});
    QString mensagens;
    // The class name is matched whatever its letter case. The process object lives only inside the
    // call, so its messages come back as text through the pointer.
    TnResultadoExecucao r =
        nExecutarProcessoPorNome(QStringLiteral("ttestedpcopiar"), {QStringLiteral("pEntidade=1")}, &mensagens,
                                 {.Interativo = false, .ConfirmarAutomaticamente = true});
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(qtd("T_PP_HIST"), 2);
    EXPECT_TRUE(mensagens.startsWith(QStringLiteral("Sucesso: Concluído!\n"))) << mensagens.toStdString();

    r = nExecutarProcessoPorNome(QStringLiteral("TTesteDPCopiar"), {QStringLiteral("pEntidade=talvez")});
    // "talvez" is not in the yes/no list, so the run is refused while the parameters are typed. An
    // unknown class name, tried next, comes back as an error result and not as an exception.
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(r.Campo, QStringLiteral("pEntidade"));
    r = nExecutarProcessoPorNome(QStringLiteral("TTesteDPInexistente"), {});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("TTesteDPInexistente")));
    // Without an answer for its confirmation a job fails loudly instead of waiting.
    r = nExecutarProcessoPorNome(QStringLiteral("TTesteDPCopiar"), {});
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    // Still the 2 rows of the first run: neither the refused run nor the unanswered one copied
    // anything.
    EXPECT_EQ(qtd("T_PP_DESTINO"), 2);
    // The single recorded dialog belongs to the last run and is marked as not expected, because no
    // answer was queued for it. The earlier runs asked nothing.
    ASSERT_EQ(Dialogs().Chamadas().size(), 1);
    EXPECT_FALSE(Dialogs().Chamadas().front().esperada);
    Dialogs() = TnScriptedDialogs(); // that unanswered question was the point of the case
}

} // namespace
