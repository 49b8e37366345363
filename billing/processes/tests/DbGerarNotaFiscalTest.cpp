// The invoice generation on a database: its menu action, the panel rules, the checks before anything is read,
// the source rows each run reads, the items built from them, the split into numbered invoices and the run modes.
#include "billing/model/tests/ModulosFaturamento.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

#include "framework/core/Action.h"
#include "framework/modules/LinhaComando.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <tuple>

using namespace KalvoGerarNotaTeste;

namespace
{

using DbGerarNotaFiscalTest = DbGerarNotaBase;

// Runs in report mode (nothing written; with the conference report's identification a report run drops
// clients as a process run does).
const QString kConferencia = S("Relatorios\\nPerOrConferenciaMovimento");

// Looks the process up by its registered class name and lets it fill an action list for a given
// host number. Host 7 gets exactly one action, and host 51 gets none.
TEST_F(DbGerarNotaFiscalTest, MenuActionOfHost7Only)
{
    const TnClassInfo *info = nFindClass(S("TKalvoDPGerarNotaFiscal"));
    ASSERT_NE(info, nullptr);
    // Checked with a fatal assertion because the next lines call it, and an empty function must
    // not be called.
    ASSERT_TRUE(bool(info->gerarPrincAction));
    TnActionList list;
    info->gerarPrincAction(list, 7);
    ASSERT_EQ(list.Count(), 1);
    const TnAction *a = list.Actions().first();
    EXPECT_EQ(a->Name(), S("actTKalvoDPGerarNotaFiscal"));
    EXPECT_EQ(a->Category(), S("02 Movimentos\\02 Faturamento"));
    EXPECT_EQ(a->Caption(), S("Gerar Nota Fiscal"));
    EXPECT_EQ(a->Index(), 13);
    EXPECT_TRUE(a->Separador());
    EXPECT_TRUE(a->ControlaDireito());
    // A fresh list is used, so the action added for host 7 is not counted here.
    TnActionList outro;
    info->gerarPrincAction(outro, 51);
    EXPECT_EQ(outro.Count(), 0);
}

// ---------------------------------------------------------------- panel

TEST_F(DbGerarNotaFiscalTest, PanelRulesAndPeriodText)
{
    // Drives the panel as a user would: AlterarValor changes a value and SairParam leaves the
    // field. Some rules act on the change, while the dates below are checked once the field has
    // been left.
    TnGerarNotaTeste &dp = Novo();
    TnpqPowerParam &p = dp.npqPowerParam();
    EXPECT_EQ(p.Caption(), S("Gerar Nota Fiscal"));
    EXPECT_EQ(dp.Param(S("pCodigoEscrit")).GetAsString(), S("1")); // Novo set it; the global gives it too

    // Passing through 1 first makes the following 0 a real change whatever value Novo left, so the
    // rule that disables the dates has to run.
    p.AlterarValor(S("pGerarValoresServicoVariavel"), S("1"));
    p.AlterarValor(S("pGerarValoresServicoVariavel"), S("0"));
    EXPECT_FALSE(dp.Param(S("pDataInicial")).Enabled());
    p.AlterarValor(S("pGerarValoresServicoVariavel"), S("1"));
    EXPECT_TRUE(dp.Param(S("pDataInicial")).Enabled());
    EXPECT_TRUE(dp.Param(S("pDataFinal")).Requerid());

    // Leaving the initial date fills the final date with the last day of the same month, here 29
    // February because 2024 is a leap year.
    p.AlterarValor(S("pDataInicial"), S("2024-02-10"));
    p.SairParam(S("pDataInicial"));
    EXPECT_EQ(dp.Param(S("pDataFinal")).GetAsDate(), D(29, 2));

    // The base date feeds two other fields when it is left: the period text, with the month name
    // in Portuguese, and the issue date.
    p.AlterarValor(S("pDataBase"), S("2024-03-05"));
    p.SairParam(S("pDataBase"));
    EXPECT_EQ(dp.Param(S("pPeriodoBase")).GetAsString(), S("Março/2024"));
    EXPECT_EQ(dp.Param(S("pDataEmissao")).GetAsDate(), D(5, 3));

    // The two payment forms exclude each other's fields: 1 requires the cash account and disables
    // the due date, 2 disables the account and requires the choice about the due date.
    p.AlterarValor(S("pFormaPgto"), S("1"));
    EXPECT_TRUE(dp.Param(S("pCodigoCaixaConta")).Requerid());
    EXPECT_FALSE(dp.Param(S("pDataVcto")).Enabled());
    p.AlterarValor(S("pFormaPgto"), S("2"));
    EXPECT_FALSE(dp.Param(S("pCodigoCaixaConta")).Enabled());
    EXPECT_TRUE(dp.Param(S("pDesconsidDataVcto")).Requerid());

    // Letters only in the series.
    EXPECT_THROW(p.AlterarValor(S("pSerie"), S("A'1")), EnField);
}

// The proposal of the next number: the largest of the office and series plus one; a larger typed number is
// asked about, a smaller one replaced; the series reaches the query as a value.
TEST_F(DbGerarNotaFiscalTest, NextNumberProposal)
{
    Cliente(100, "Cliente Cem");
    // Two invoices in series A make 120 the proposal there, and number 500 in series B must not
    // influence it.
    for (int n : {118, 119})
        Nota(n);
    Nota(500, "B");
    struct Caso {
        const char *digitado;
        const char *resposta; // nullptr: no question
        int mostrado;
    };
    // An empty number or 100 falls back to 120 without a question. 150 is above the proposal, so
    // the user is asked: yes keeps 150, no returns to 120.
    const Caso casos[] = {{"", nullptr, 120}, {"100", nullptr, 120}, {"150", "Sim", 150}, {"150", "Não", 120}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        TnGerarNotaTeste &dp = Novo();
        TnpqPowerParam &p = dp.npqPowerParam();
        // The series is cleared so that giving A is a change of value, which is what triggers the
        // proposal of the number.
        dp.Param(S("pSerie")).Clear();
        p.AlterarValor(S("pSerie"), S("A"));
        ASSERT_EQ(dp.Param(S("pNumeroInicialNota")).GetAsInteger(), 120);
        // Queued before the field is left, since leaving it is what asks the question.
        if (c.resposta)
            Dialogs().Responder(S(c.resposta));
        p.AlterarValor(S("pNumeroInicialNota"), S(c.digitado));
        p.SairParam(S("pNumeroInicialNota"));
        EXPECT_EQ(dp.Param(S("pNumeroInicialNota")).GetAsInteger(), c.mostrado);
        // The process's own next number has to agree with the panel, as the panel's value alone
        // would not show what the run will use.
        EXPECT_EQ(dp.ProximoNumeroNota(), c.mostrado);
        // A queued answer still pending would mean that the expected question was never asked.
        EXPECT_EQ(Dialogs().Pendentes(), 0);
    }
    // Changing the series to another letter case keeps the number; another series proposes its own.
    TnGerarNotaTeste &dp = Novo();
    dp.Param(S("pSerie")).Clear();
    dp.npqPowerParam().AlterarValor(S("pSerie"), S("A"));
    EXPECT_EQ(dp.Param(S("pNumeroInicialNota")).GetAsInteger(), 120);
    dp.npqPowerParam().AlterarValor(S("pSerie"), S("a"));
    EXPECT_EQ(dp.Param(S("pNumeroInicialNota")).GetAsInteger(), 120);
    // Series B holds number 500, so its proposal is 501.
    dp.npqPowerParam().AlterarValor(S("pSerie"), S("B"));
    EXPECT_EQ(dp.Param(S("pNumeroInicialNota")).GetAsInteger(), 501);
}

// ---------------------------------------------------------------- checks before anything is read

TEST_F(DbGerarNotaFiscalTest, ChecksEndTheRunBeforeAnythingIsRead)
{
    // One client with one billable service, so that an empty result in the loop comes from the
    // check under test and not from a lack of data.
    Cliente(100, "Cliente Cem");
    Fixo(100, 10, "100.00");
    // Marks service 11 as a base of the balance sheet fee, which the last case needs in order to
    // be refused for using it as the fee service as well.
    Exec("update SERVICOESCRIT set HONORARIOSALARIO = '1' where CODIGOSERVICOESCRIT = 11");
    struct Caso {
        const char *nome;
        std::map<QString, QString> params;
        QString linha; // the error line expected ("" none)
    };
    const Caso casos[] = {
        {"nada pedido",
         {{S("pGerarValorServicoFixo"), S("0")},
          {S("pGerarValoresServicoVariavel"), S("0")},
          {S("pHonorarioBalanco"), S("0")}},
         QString()},
        {"data inicial maior",
         {{S("pGerarValoresServicoVariavel"), S("1")},
          {S("pDataInicial"), S("2024-03-10")},
          {S("pDataFinal"), S("2024-03-01")}},
         S("0:A data inicial não pode ser maior que a data final.")},
        {"macro desconhecida",
         {{S("pObservacaoCaixa"), S("Nota [NUMERONS] de [CLIENTE]")}},
         S("0:Campo Observação Caixa não encontrou o campo desejado!")},
        {"honorário sobre serviço base",
         {{S("pHonorarioBalanco"), S("1")}, {S("pHBCodigoServicoEscrit"), S("11")}, {S("pPorcentagem"), S("10")}},
         S("0:O serviço do honorário de balanço não pode ser um serviço que é base do honorário de balanço.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TnResultadoExecucao r = Rodar(c.params);
        // These checks do not turn into a failed status: the run ends as concluded, and the error
        // line in the messages is the only sign of the refusal. When nothing was requested there
        // is not even a line.
        EXPECT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
        if (c.linha.isEmpty())
            EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(S("|")).toStdString();
        else
            EXPECT_EQ(Mensagens(), QStringList{c.linha});
        EXPECT_EQ(Qtd("SERVICONOTA"), 0);
        // A run stopped this early may not have given the working dataset its fields yet, so the
        // field count is tested before IsEmpty.
        EXPECT_TRUE(P().cdsServicoNota.FieldCount() == 0 || P().cdsServicoNota.IsEmpty());
    }
    // A macro in lower case is one of the five.
    Rodar({{S("pFormaPgto"), S("1")}, {S("pObservacaoCaixa"), S("NF [numerons]/[Seriens] [razaosocialcliente]")}});
    EXPECT_FALSE(Mensagens().contains(S("0:Campo Observação Caixa não encontrou o campo desejado!")));
    // The run goes on to bill the client, which shows that the macros were accepted in lower and
    // mixed case.
    EXPECT_EQ(Notas(), QStringList{S("1:100:100.00")});
}

// Input that cannot be billed is refused before anything is read or written.
TEST_F(DbGerarNotaFiscalTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    Cliente(100, "Cliente Cem");
    Fixo(100, 10, "100.00");
    // Office 2 is registered but gets no configuration row, so it passes the check for an existing
    // office and stops at the one for its billing configuration.
    Exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (2, 'Dois', 1, 1)");
    const QString semCfg = S("0:O escritório 2 não tem a configuração do faturamento (Configuração do Escritório): "
                             "sem ela os impostos não seriam calculados. Nenhuma nota fiscal foi gerada.");
    struct Caso {
        const char *alias;
        const char *valor;
        QString linha;   // the error line expected, or
        QString excecao; // the start of the exception's text
    };
    const QString numero = S("O número inicial da nota deve ser um número inteiro de 1 a 2147483647");
    // 2147483648 is one more than a signed 32-bit integer can hold. Each case fills either linha,
    // for a refusal told in the messages, or excecao, for one that ends the run with an error
    // text.
    const Caso casos[] = {
        {"pNumeroInicialNota", "0", {}, numero},
        {"pNumeroInicialNota", "-5", {}, numero},
        {"pNumeroInicialNota", "2147483648", {}, numero},
        {"pCodigoEscrit", "999", {}, S("O escritório \"999\" não está cadastrado.")},
        {"pCodigoEscrit", "-1", {}, S("O escritório \"-1\" não está cadastrado.")},
        {"pCodigoEscrit", "0", {}, S("O escritório \"0\" não está cadastrado.")},
        {"pCodigoEscrit", "2", semCfg, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.alias) + "=" + c.valor);
        const TnResultadoExecucao r = Rodar({{S(c.alias), S(c.valor)}});
        if (!c.excecao.isEmpty()) {
            // Refused by the run's checks (an unknown office, as in every process) or by the process itself.
            EXPECT_NE(r.Status, TnStatusExecucao::Concluido);
            EXPECT_TRUE(r.Mensagem.startsWith(c.excecao)) << r.Mensagem.toStdString();
        } else {
            EXPECT_EQ(Mensagens(), QStringList{c.linha});
        }
        EXPECT_EQ(Qtd("SERVICONOTA"), 0);
        EXPECT_EQ(Qtd("CONTARECEBER"), 0);
    }
    // A series longer than its column is refused when it is given.
    Novo();
    // Five letters do not fit the column. The assignment throws and leaves the previous series A
    // in place, as the next line checks.
    EXPECT_THROW(P().Param(S("pSerie")).SetAsString(S("SERIE")), EnField);
    EXPECT_EQ(P().Param(S("pSerie")).GetAsString(), S("A"));
}

// Numbers stop at the column's largest: a run that would pass it writes nothing.
TEST_F(DbGerarNotaFiscalTest, InvoiceNumbersNeverPassTheLargestOne)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "100.00");
    Fixo(101, 10, "60.00");
    // Client 100 could still take 2147483647, but client 101 would need the number after it. The
    // run refuses as a whole, so not even the first invoice or its billed month is written.
    const TnResultadoExecucao cheio = Rodar({{S("pNumeroInicialNota"), S("2147483647")}});
    EXPECT_EQ(cheio.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(cheio.Mensagem.startsWith(S("As notas desta geração passariam do maior número possível (2147483647)")))
        << cheio.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO"), 0);

    // Starting one lower, the two invoices take exactly the last two numbers, so the limit itself
    // can be used.
    const TnResultadoExecucao r = Rodar({{S("pNumeroInicialNota"), S("2147483646")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA", "NUMERONS in (2147483646, 2147483647)"), 2);
    // A number that had wrapped around past the limit would show up as a negative one.
    EXPECT_EQ(Qtd("SERVICONOTA", "NUMERONS < 1"), 0);
}

// Outside test mode the emission date must lie in the working period of the selection.
TEST_F(DbGerarNotaFiscalTest, EmissionDateInsideTheWorkingPeriod)
{
    Cliente(100, "Cem");
    Fixo(100, 10, "100.00");
    // The selection is shared state outside the fixture, so the dates put into it here would still
    // be there for later tests if it were not released.
    TnParams &sel = nSelecaoAtual().GetParams();
    // The two period parameters are created only when the selection does not have them yet.
    for (const char *n : {"DATAEMISSAONS_MAIORIGUAL", "DATAEMISSAONS_MENORIGUAL"})
        if (!sel.FindParam(S(n)))
            sel.CreateParam(TnFieldType::Date, S(n));
    // Puts test mode back and releases the selection from a destructor, so that it also happens
    // when the test is left early by an exception.
    struct Restaurar {
        ~Restaurar()
        {
            SetModoTeste(true);
            nLiberarSelecao();
        }
    } restaurar;
    // With test mode on, as the fixture has it, the period check does not apply, so it is switched
    // off for the runs below.
    SetModoTeste(false);
    TnRelatorioTeste rel(kConferencia);
    // The issue date is 15 March. It is refused in a period starting on the 16th and in one ending
    // on the 14th, and accepted in one that consists of the 15th alone, so both ends are
    // inclusive.
    for (const auto &[inicio, fim, aceita] :
         {std::tuple{D(16, 3), D(31, 3), false}, std::tuple{D(1, 3), D(14, 3), false},
          std::tuple{D(15, 3), D(15, 3), true}}) {
        sel.SetValue(S("DATAEMISSAONS_MAIORIGUAL"), inicio);
        sel.SetValue(S("DATAEMISSAONS_MENORIGUAL"), fim);
        const TnResultadoExecucao r = Rodar({}, &rel);
        EXPECT_EQ(r.Status == TnStatusExecucao::Concluido, aceita) << r.Mensagem.toStdString();
        if (!aceita) {
            EXPECT_EQ(r.Mensagem, S("A data deve estar dentro do período selecionado: de %1 a %2.")
                                      .arg(inicio.toString(S("dd/MM/yyyy")), fim.toString(S("dd/MM/yyyy"))));
        }
    }
}

TEST_F(DbGerarNotaFiscalTest, LaterInvoiceOfTheOfficeStopsAProcessRun)
{
    Cliente(100, "Cliente Cem");
    Fixo(100, 10, "100.00");
    // Both invoices are dated after the issue date of 15 March, which is what the run looks for
    // before it bills.
    Nota(7, "A", D(16, 3), "0");
    Nota(8, "A", D(20, 3), "1");
    Rodar();
    EXPECT_EQ(Mensagens(), QStringList{S("0:Existe nota fiscal não cancelada deste escritório com data de emissão "
                                         "posterior à data de emissão informada.")});
    // The count of two is the two invoices inserted above: the refused run added nothing.
    EXPECT_EQ(Qtd("SERVICONOTA"), 2);
    // A report run computes anyway.
    TnRelatorioTeste rel(kConferencia);
    // The same data billed for a report is not stopped, and the service of client 100 gets a
    // working invoice.
    Rodar({}, &rel);
    EXPECT_EQ(Notas(), QStringList{S("1:100:100.00")});
}

TEST_F(DbGerarNotaFiscalTest, UserBillingLimits)
{
    Cliente(100, "Cliente Cem");
    Fixo(100, 10, "100.00");
    // A second user is needed because the limits are tested for someone who has the right to the
    // menu action and, at first, no right to bill outside the office's dates.
    const int maria = nUsuarios().CriarUsuario(S("Maria"), S("maria"), S("senha-de-teste"));
    nDMDireitoUsuario().ConcederDireito(maria, 7, S("actTKalvoDPGerarNotaFiscal"));
    struct Caso {
        const char *nome;
        QVariant inicio, fim;
        bool direito;
        bool gera;
    };
    // The issue date of 15 March is compared with the office's limits. Without an initial date
    // nothing may be billed, whereas without a final date the range is open. The case with the
    // extra right comes last because the right, once granted, is not taken away again.
    const Caso casos[] = {
        {"sem limite inicial", QVariant(), QVariant(), false, false},
        {"dentro", D(1, 3), D(31, 3), false, true},
        {"fora", D(16, 3), D(31, 3), false, false},
        {"sem limite final", D(1, 3), QVariant(), false, true},
        {"com o direito", D(16, 3), D(31, 3), true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("update ESCRITORIO set DATAINICIALFATUSU = ?, DATAFINALFATUSU = ? where CODIGOESCRIT = 1",
             {c.inicio, c.fim});
        // The right is granted as the administrator, and the connection then goes back to Maria,
        // as whom the run has to be made.
        Con().SetUsuario(FAdmin, S("admin"));
        if (c.direito)
            nDMDireitoUsuario().ConcederDireito(maria, 7, S("dirLctoFatur"));
        Con().SetUsuario(maria, S("maria"));
        TnRelatorioTeste rel(kConferencia);
        const TnResultadoExecucao r = Rodar({}, &rel);
        EXPECT_EQ(r.Status == TnStatusExecucao::Concluido, c.gera) << r.Mensagem.toStdString();
        // A refused run must also leave no working invoice behind, not just a status other than
        // concluded.
        EXPECT_EQ(Notas().size(), c.gera ? 1 : 0);
    }
}

// ---------------------------------------------------------------- source rows

TEST_F(DbGerarNotaFiscalTest, SourceRowsOfTheBaseMonthAndDateRange)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Cliente(102, "Cento e dois");
    Cliente(103, "Cento e três");
    Cliente(104, "Cento e quatro");
    // The base date is 15 March. Client 100's service is valid from that very day and is billed,
    // client 101's ended on the 14th and is not.
    Fixo(100, 10, "100.00", "1;2;3;4;5;6;7;8;9;10;11;12", D(15, 3));          // starts on the base date
    Fixo(101, 10, "101.00", "1;2;3;4;5;6;7;8;9;10;11;12", D(1, 1), D(14, 3)); // ended the day before
    Fixo(102, 10, "102.00", ";3;6;9;12;");                                    // March is listed
    Fixo(103, 10, "103.00", ";6;9;12;");                                      // March is not
    // The rows of 1 and 31 March show that both ends of the range count, and the one of 1 April
    // lies outside it. The row of 80.00 carries invoice number 55.
    Variavel(104, 11, D(1, 3), 1, "1", "10.00", "10.00");                     // on the initial date
    Variavel(104, 11, D(31, 3), 2, "1", "20.00", "20.00");                    // on the final date
    Variavel(104, 11, D(1, 4), 3, "1", "40.00", "40.00");                     // after the range
    Variavel(104, 11, D(2, 3), 4, "1", "80.00", "80.00", 1, 55);              // billed already
    const std::map<QString, QString> p = {{S("pGerarValoresServicoVariavel"), S("1")},
                                          {S("pDataInicial"), S("2024-03-01")},
                                          {S("pDataFinal"), S("2024-03-31")}};
    // A report run also sees the billed variable service; the process run does not.
    TnRelatorioTeste rel(kConferencia);
    Rodar(p, &rel);
    // Clients 101 and 103 are missing and take no number. Client 104 has 10 + 20 + 80 = 110 in the
    // report, and 30 in the process run below, where the billed 80 is left out.
    EXPECT_EQ(Notas(), (QStringList{S("1:100:100.00"), S("2:102:102.00"), S("3:104:110.00")}));
    Rodar(p);
    EXPECT_EQ(Notas(), (QStringList{S("1:100:100.00"), S("2:102:102.00"), S("3:104:30.00")}));
}

TEST_F(DbGerarNotaFiscalTest, ClientAndServiceFiltersAreStrictCodeLists)
{
    for (int c : {10, 11, 12, 13})
        Cliente(c, "Cliente");
    for (int c : {10, 11, 12, 13})
        Fixo(c, 10, "10.00");
    // A service of client 11 outside the service filter. If that filter were ignored, the client's
    // invoice would be 15.00 instead of 10.00.
    Fixo(11, 11, "5.00");
    TnRelatorioTeste rel(kConferencia);
    Rodar({{S("pCliente"), S("11-12")}, {S("pServico"), S("10")}}, &rel);
    EXPECT_EQ(Notas(), (QStringList{S("1:11:10.00"), S("2:12:10.00")}));
    // Anything but codes and ranges is refused before a query runs.
    const TnResultadoExecucao r = Rodar({{S("pCliente"), S("10 or 1=1")}}, &rel);
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
}

TEST_F(DbGerarNotaFiscalTest, HeadOfficeAndBranchesPairedByRegistrationRoot)
{
    // Clients 10, 11 and 500 share the registration root 12.345.678 and differ only in the branch
    // part. Client 12 is of another registration type and belongs to no pair.
    Cliente(10, "Matriz", true, "12.345.678/0001-90", 2);
    Cliente(11, "Filial", true, "12.345.678/0002-71", 2);
    Cliente(500, "Outra filial fora do filtro", true, "12.345.678/0003-52", 2);
    Cliente(12, "Pessoa física", true, "123.456.789-09", 1);
    Fixo(10, 10, "10.00");
    Fixo(12, 10, "10.00");
    // Reads the pairs as sorted text, so the comparison does not depend on the order in which the
    // process added them.
    const auto pares = [this] {
        QStringList r;
        TnClientDataSet &m = P().cdsMatrizFilial;
        for (m.First(); !m.Eof(); m.Next())
            r << S("%1-%2")
                     .arg(m.FieldByName(S("ClienteOrigem"))->AsInteger())
                     .arg(m.FieldByName(S("ClienteOldFil"))->AsInteger());
        r.sort();
        return r;
    };
    TnRelatorioTeste rel(kConferencia);
    Exec("update OPCAOSISTEMA set RETENCOESFIN = 1");
    // The update changes nothing when the option table is empty, so a row is inserted in that
    // case.
    if (Qtd("OPCAOSISTEMA") == 0)
        Exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, RETENCOESFIN) values (1, 1)");
    Rodar({{S("pCliente"), S("10-12")}}, &rel);
    // A client of the filter is paired with every other one of its root, even one outside the
    // filter: 500 appears as the partner of 10 and of 11 but not as an origin. Client 11 is paired
    // although it has no service.
    EXPECT_EQ(pares(), (QStringList{S("10-11"), S("10-500"), S("11-10"), S("11-500")}));
    // With this value of the option no pairs are built, although the clients are the same.
    Exec("update OPCAOSISTEMA set RETENCOESFIN = 2");
    Rodar({{S("pCliente"), S("10-12")}}, &rel);
    EXPECT_TRUE(pares().isEmpty());
}

TEST_F(DbGerarNotaFiscalTest, ForeignCurrencyValues)
{
    Cliente(100, "Cem");
    Fixo(100, 10, "100.00");
    Exec("update SERVICOFIXO set CODIGOMOEDA = 3");
    Exec("insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, TIPOCOTACAO) values (3, 'Dólar', 2)");
    // The only quote in the table is the one of 15 March.
    Exec("insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (3, ?, ?)", {D(15, 3), V("5.123456")});
    TnRelatorioTeste rel(kConferencia);
    // Type 2 takes the quote of the first day of the month, which is missing.
    const TnResultadoExecucao r = Rodar({}, &rel);
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(rel.Mensagens, QStringList{S("0:Não existe valor da cotação da moeda 3 no dia 15/03/2024")});
    Exec("update MOEDA set TIPOCOTACAO = 1");
    Rodar({}, &rel);
    // 100.00 at 5.123456 is 512.3456, billed as 512.35: the quote is used with all its decimals
    // and only the result is rounded to cents.
    EXPECT_EQ(Notas(), QStringList{S("1:100:512.35")});
}

// ---------------------------------------------------------------- items

struct CasoItens {
    const char *nome;
    // Written to DETALHASERVICOSNF, which decides how the rows of one service are put together
    // into items.
    int modo;
    QStringList itens; // after the split (see Itens())
    // How many variable rows must end up pointing at an item. It stays 3 even when they share one
    // item, because each row is linked on its own.
    int vinculosComItem;
};

// GoogleTest finds this overload by argument lookup and prints the case's name where it would
// otherwise print the bytes of the struct.
void PrintTo(const CasoItens &c, std::ostream *os)
{
    *os << c.nome;
}

class DbGerarNotaFiscalItensTest : public DbGerarNotaBase, public ::testing::WithParamInterface<CasoItens>
{
};

// Fixed service 10 of 100.00 and variable rows of service 10 (2 x 30.00 = 60.00 and 1 x 15.00) for one client.
TEST_P(DbGerarNotaFiscalItensTest, DetailModes)
{
    // The mode is set before the run because the grouping happens while the items are built from
    // the source rows.
    const CasoItens &c = GetParam();
    Cfg("DETALHASERVICOSNF", c.modo);
    Cliente(100, "Cem");
    Fixo(100, 10, "100.00");
    Variavel(100, 10, D(5, 3), 1, "2", "30.00", "60.00");
    Variavel(100, 10, D(6, 3), 2, "1", "15.00", "15.00");
    // A second row at unit value 30.00, on another day. It is the one that separates mode 2, which
    // joins it with the first row, from mode 3, which keeps it as an item of its own.
    Variavel(100, 10, D(7, 3), 3, "1", "30.00", "30.00");
    TnRelatorioTeste rel(kConferencia);
    const TnResultadoExecucao r = Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}},
                                        &rel);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << rel.Mensagens.join(S("|")).toStdString();
    EXPECT_EQ(Itens(), c.itens);
    // Counts the rows in the working dataset, not in the table, because a report run writes
    // nothing. A row counts when it has both the invoice number and a real item sequence.
    int vinculados = 0;
    TnClientDataSet &v = P().cdsServicoVariavel;
    for (v.First(); !v.Eof(); v.Next())
        if (v.FieldByName(S("NUMERONS"))->AsInteger() == 1 && v.FieldByName(S("SEQSERVNOTAITEM"))->AsInteger() > 0)
            ++vinculados;
    EXPECT_EQ(vinculados, c.vinculosComItem);
}

// In mode 1 the item's unit value is derived from the total, 205.00 / 5 = 41.00, and matches none
// of the source rows. In mode 2 the two rows at 30.00 give quantity 3 and 90.00.
INSTANTIATE_TEST_SUITE_P(
    Modos, DbGerarNotaFiscalItensTest,
    ::testing::Values(
        // Everything of one service in one item: quantity 1 + 2 + 1 + 1, total 205.00.
        CasoItens{"agrupar", 1, {S("1/1 100 10 F 5.00 41.00 205.00")}, 3},
        // Variable rows by unit value: 30.00 twice in one item, 15.00 in another; the fixed stays alone.
        CasoItens{"por valor unitário",
                  2,
                  {S("1/1 100 10 F 1.00 100.00 100.00"), S("1/2 100 10 V 3.00 30.00 90.00"),
                   S("1/3 100 10 V 1.00 15.00 15.00")},
                  3},
        CasoItens{"detalhar",
                  3,
                  {S("1/1 100 10 F 1.00 100.00 100.00"), S("1/2 100 10 V 2.00 30.00 60.00"),
                   S("1/3 100 10 V 1.00 15.00 15.00"), S("1/4 100 10 V 1.00 30.00 30.00")},
                  3}),
    [](const auto &caso) {
        // Test names may hold only letters and digits, so the suffix is built from the mode; the
        // case names contain spaces and accents.
        return std::string(caso.param.modo == 1 ? "Agrupar" : caso.param.modo == 2 ? "Valor" : "Detalhar");
    });

TEST_F(DbGerarNotaFiscalTest, GroupedServicesAndQuantityForm)
{
    Servico(99, "Pacote", "A");
    // Services 20 and 21 name 99 as their group, so what they bill appears under 99. Only 20
    // counts with its quantity.
    Servico(20, "Agrupado", "A", 99, 1, 1);
    Servico(21, "Agrupado sem quantidade", "A", 99, 1, 0);
    Servico(22, "Sem quantidade", "A", 0, 1, 0);
    Cliente(100, "Cem");
    Fixo(100, 20, "50.00");
    Variavel(100, 21, D(5, 3), 1, "3", "10.00", "30.00");
    Variavel(100, 22, D(5, 3), 2, "2", "5.00", "10.00");
    // The second row of service 22 adds its 20.00 to the total but not its quantity. The item
    // therefore keeps quantity 2, and its unit value becomes 30.00 / 2 = 15.00.
    Variavel(100, 22, D(6, 3), 3, "4", "5.00", "20.00");
    TnRelatorioTeste rel(kConferencia);
    Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
           {S("pDataInicial"), S("2024-03-01")},
           {S("pDataFinal"), S("2024-03-31")}},
          &rel);
    // Service 99 takes 20 (quantity 1) and 21 (no quantity); 22 keeps the first row's quantity only; the grouped
    // services leave zero-valued centralised rows of their own, numbered with the invoice but never sequenced.
    EXPECT_EQ(Itens(), (QStringList{S("1/1 100 22 V 2.00 15.00 30.00"), S("1/2 100 99 F 1.00 80.00 80.00"),
                                    S("1/0 100 20 F 0.00 0.00 0.00 C"), S("1/0 100 21 V 0.00 0.00 0.00 C")}));
    // 30.00 of service 22 and 80.00 of service 99. The zero-valued rows of the grouped services do
    // not change the total.
    EXPECT_EQ(Notas(), QStringList{S("1:100:110.00")});
}

TEST_F(DbGerarNotaFiscalTest, FixedServiceRules)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Cliente(102, "Cento e dois");
    Fixo(100, 10, "100.00");
    // The last adjustment is dated April, after the March being billed, so the previous value of
    // 90.00 is charged instead of the 100.00.
    Exec("update SERVICOFIXO set COMPETULTIMOREAJUSTE = ?, VALORANTERIORSERVICO = ? where CODIGOCLIENTE = 100",
         {D(1, 4), V("90.00")});
    Fixo(101, 10, "50.00");
    // The two macros are written in different letter case, and both have to be replaced.
    Exec("update SERVICOFIXO set COMPLDESCR = 'Ref. [dicdatabase] emitida [DICDATAEMISSAO]' where CODIGOCLIENTE = 101");
    Fixo(102, 10, "70.00");
    // The last argument allows this service to be billed again in a month already billed. Service
    // 10 of the same client is added without it.
    Fixo(102, 11, "30.00", "1;2;3;4;5;6;7;8;9;10;11;12", D(1, 1), QVariant(), "1");
    // Already billed in March: service 10 of client 102 may not be billed twice, service 11 may.
    Exec("insert into SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA) "
         "values (1, 102, 10, ?), (1, 102, 11, ?)",
         {D(1, 3), D(1, 3)});
    TnRelatorioTeste rel(kConferencia);
    Rodar({}, &rel);
    // Client 102 is billed only for service 11, 30.00, and the refused 70.00 of service 10 does
    // not reach the total.
    EXPECT_EQ(Notas(), (QStringList{S("1:100:90.00"), S("2:101:50.00"), S("3:102:30.00")}));
    // The one refused is said, and so is the one billed again.
    EXPECT_EQ(rel.Mensagens,
              (QStringList{S("1:Serviço fixo 10 - Honorários, cliente 102 - Cento e dois, configurado "
                             "para não faturar duplicado no período!"),
                           S("1:Serviço fixo 11 - Folha, cliente 102 - Cento e dois, já faturado no período: "
                             "faturado novamente (Faturamento Duplicado p/ Período = Sim).")}));
    TnClientDataSet &i = P().cdsServicoNotaItem;
    // The replaced text is read from the item of client 101. Both macros come out as month and
    // year, the issue date included.
    ASSERT_TRUE(i.Locate(S("CODIGOCLIENTE"), 101));
    EXPECT_EQ(i.FieldByName(S("OBSSERVNOTAITEM"))->AsString(), S("Ref. 03/2024 emitida 03/2024"));
    // Only the services billed for the first time in the month are marked.
    QStringList marcados;
    // The rows the run would add to the billed months. 102/11 must not be among them because its
    // month is in the table already.
    TnClientDataSet &f = P().cdsServicoFixoFaturado;
    for (f.First(); !f.Eof(); f.Next())
        marcados << S("%1/%2")
                        .arg(f.FieldByName(S("CodigoPessoaFin"))->AsInteger())
                        .arg(f.FieldByName(S("CodigoServicoEscrit"))->AsInteger());
    marcados.sort();
    EXPECT_EQ(marcados, (QStringList{S("100/10"), S("101/10")}));
}

TEST_F(DbGerarNotaFiscalTest, BalanceSheetFee)
{
    Servico(30, "Balanço");
    Servico(31, "Base 1");
    Servico(32, "Base 2");
    // The type -1 makes this service a deduction, and flagged like the other two it lowers the
    // base of the fee instead of raising it.
    Servico(33, "Abatimento", "", 0, -1);
    Exec("update SERVICOESCRIT set HONORARIOSALARIO = '1' where CODIGOSERVICOESCRIT in (31, 32, 33)");
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    // Has to come after the clients, since it switches the fee on in the contract rows that exist
    // at that moment.
    Exec("update SERVICOCONTRATO set HONORARIOBALANCO = '1'");
    Fixo(100, 31, "500.00");
    Fixo(100, 32, "300.00");
    Fixo(100, 33, "100.00");
    Fixo(101, 31, "100.00");
    Fixo(101, 33, "150.00");
    TnRelatorioTeste rel(kConferencia);
    // The fixed services are not billed in this run, yet they are still read as the base of the
    // fee.
    Rodar({{S("pGerarValorServicoFixo"), S("0")},
           {S("pHonorarioBalanco"), S("1")},
           {S("pHBCodigoServicoEscrit"), S("30")},
           {S("pPorcentagem"), S("10")}},
          &rel);
    // 10 % of 500 + 300 - 100; client 101's base is negative: no fee.
    EXPECT_EQ(Itens(), QStringList{S("1/1 100 30 F 1.00 70.00 70.00")});

    // The fee service among the services billed: no item at all.
    Fixo(101, 30, "10.00");
    // Here the fixed services are billed as well, and client 101 now has the fee service among
    // them. The run refuses everything, so client 100 gets no invoice either.
    Rodar({{S("pHonorarioBalanco"), S("1")}, {S("pHBCodigoServicoEscrit"), S("30")}, {S("pPorcentagem"), S("10")}},
          &rel);
    EXPECT_TRUE(P().cdsServicoNota.IsEmpty());
    EXPECT_TRUE(rel.Mensagens.value(0).startsWith(S("0:O serviço do honorário de balanço está entre os serviços")))
        << rel.Mensagens.join(S("|")).toStdString();
}

// ---------------------------------------------------------------- split and numbering

struct CasoDivisao {
    const char *nome;
    // Written to SISTEMANFSE, which decides whether a client's services share an invoice or are
    // split by municipal code.
    int sistema;
    QStringList notas;
    QStringList itens;
};

// Gives GoogleTest the case's name to print instead of the bytes of the struct.
void PrintTo(const CasoDivisao &c, std::ostream *os)
{
    *os << c.nome;
}

class DbGerarNotaFiscalDivisaoTest : public DbGerarNotaBase, public ::testing::WithParamInterface<CasoDivisao>
{
};

// Client 100 has services of municipal codes A (10) and B (11); client 101 one of code A.
TEST_P(DbGerarNotaFiscalDivisaoTest, PerClientAndPerMunicipalCode)
{
    const CasoDivisao &c = GetParam();
    Cfg("SISTEMANFSE", c.sistema);
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "100.00");
    Fixo(100, 11, "40.00");
    // A second client is needed to see that its number follows the last one of client 100, whether
    // that client took one invoice or two.
    Fixo(101, 10, "60.00");
    TnRelatorioTeste rel(kConferencia);
    const TnResultadoExecucao r = Rodar({{S("pNumeroInicialNota"), S("120")}}, &rel);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << rel.Mensagens.join(S("|")).toStdString();
    EXPECT_EQ(Notas(), c.notas);
    EXPECT_EQ(Itens(), c.itens);
    // The next number is 120 plus the invoices made, so 122 for the systems that bill per client
    // and 123 where client 100 is split in two.
    EXPECT_EQ(P().ProximoNumeroNota(), 120 + int(c.notas.size()));
}

// Under system 1 the item numbering starts again at 1 on the second invoice of client 100. Under 0
// and 7 both services stay on one invoice as items 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Sistemas, DbGerarNotaFiscalDivisaoTest,
    ::testing::Values(CasoDivisao{"sem NFS-e",
                                  0,
                                  {S("120:100:140.00"), S("121:101:60.00")},
                                  {S("120/1 100 10 F 1.00 100.00 100.00"), S("120/2 100 11 F 1.00 40.00 40.00"),
                                   S("121/1 101 10 F 1.00 60.00 60.00")}},
                      CasoDivisao{"sistema 7",
                                  7,
                                  {S("120:100:140.00"), S("121:101:60.00")},
                                  {S("120/1 100 10 F 1.00 100.00 100.00"), S("120/2 100 11 F 1.00 40.00 40.00"),
                                   S("121/1 101 10 F 1.00 60.00 60.00")}},
                      CasoDivisao{"sistema 1",
                                  1,
                                  {S("120:100:100.00"), S("121:100:40.00"), S("122:101:60.00")},
                                  {S("120/1 100 10 F 1.00 100.00 100.00"), S("121/1 100 11 F 1.00 40.00 40.00"),
                                   S("122/1 101 10 F 1.00 60.00 60.00")}}),
    [](const auto &caso) { return "Sistema" + std::to_string(caso.param.sistema); });

// Clients that get no invoice: discounts above services, no contract, no municipal code where one is
// required. Their items and marks go; the next invoice takes the number and starts its items at 1.
TEST_F(DbGerarNotaFiscalTest, DroppedClients)
{
    Cliente(100, "Cem");
    Cliente(101, "Sem contrato", false);
    // Service 12 is a discount. For client 102 it exceeds the service by one cent and the client
    // is dropped. For client 103 it equals the service, and an invoice of 0.00 is made.
    Cliente(102, "Desconto maior");
    Cliente(103, "Desconto igual");
    Cliente(104, "Normal");
    Fixo(100, 10, "10.00");
    Fixo(101, 10, "20.00");
    Fixo(101, 11, "20.00");
    Fixo(102, 10, "100.00");
    Fixo(102, 12, "100.01");
    Fixo(103, 10, "100.00");
    Fixo(103, 12, "100.00");
    Fixo(104, 10, "30.00");
    Fixo(104, 11, "5.00");
    TnRelatorioTeste rel(kConferencia);
    Rodar({}, &rel);
    // Client 103 gets number 2 and client 104 number 3, so the dropped clients 101 and 102 leave
    // no gap in the numbering.
    EXPECT_EQ(Notas(), (QStringList{S("1:100:10.00"), S("2:103:0.00"), S("3:104:35.00")}));
    // A discount is listed with a positive value. That it is subtracted shows only in the invoice
    // total.
    EXPECT_EQ(Itens(), (QStringList{S("1/1 100 10 F 1.00 10.00 10.00"), S("2/1 103 10 F 1.00 100.00 100.00"),
                                    S("2/2 103 12 F 1.00 100.00 100.00"), S("3/1 104 10 F 1.00 30.00 30.00"),
                                    S("3/2 104 11 F 1.00 5.00 5.00")}));
    const QStringList m = Mensagens();
    EXPECT_TRUE(m.contains(S("4:Clientes não inseridos (Falta configurar o Contrato do Cliente):  101")))
        << m.join(S("|")).toStdString();
    // The amounts in this message follow the decimal separator of the locale, so the expected text
    // is put together with it and does not depend on the machine.
    const QString virgula = QLocale().decimalPoint();
    EXPECT_TRUE(m.contains(S("4:Clientes não inseridos (Bonificação maior que Valor do Serviço):  Cliente: 0102 - "
                             "Valor Bonificação: 100") +
                           virgula + S("01 - Valor Serviço: 100") + virgula + S("00")))
        << m.join(S("|")).toStdString();
    // Months of dropped clients must not be marked as billed, or a later run would refuse services
    // that never reached an invoice. Duplicates are removed because client 104 has two services.
    QStringList marcados;
    TnClientDataSet &f = P().cdsServicoFixoFaturado;
    for (f.First(); !f.Eof(); f.Next())
        marcados << QString::number(f.FieldByName(S("CodigoPessoaFin"))->AsInteger());
    marcados.removeDuplicates();
    marcados.sort();
    EXPECT_EQ(marcados, (QStringList{S("100"), S("103"), S("104")}));
}

TEST_F(DbGerarNotaFiscalTest, MissingMunicipalCodeDropsEveryInvoiceOfTheClient)
{
    // Under this system each municipal code makes its own invoice, so client 100 would get three,
    // one of them for the service without a code.
    Cfg("SISTEMANFSE", 1);
    Servico(40, "Sem código", "");
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "10.00");
    Fixo(100, 40, "20.00");
    // A service with a valid code placed after the faulty one: its invoice has to go as well, and
    // not just those met before the problem.
    Fixo(100, 11, "30.00");
    Fixo(101, 10, "60.00");
    TnRelatorioTeste rel(kConferencia);
    Rodar({{S("pNumeroInicialNota"), S("7")}}, &rel);
    ASSERT_EQ(Notas().size(), 1);
    // The text is compared from the client on, which leaves the invoice number out of this check.
    EXPECT_EQ(Notas().first().section(QLatin1Char(':'), 1), S("101:60.00"));
    EXPECT_EQ(Itens().size(), 1);
    // Takes the sequence from the start of the item text, the part after the slash. It must be 1:
    // the dropped items are not counted.
    EXPECT_EQ(Itens().first().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 1), S("1"));
    EXPECT_TRUE(Mensagens().contains(S("4:Clientes com serviço sem código municipal:  Cliente: 0100 - Código Serviço: "
                                       "0040")))
        << Mensagens().join(S("|")).toStdString();
}

TEST_F(DbGerarNotaFiscalTest, ZeroItemsObservationAndAdvances)
{
    Cliente(100, "Cem");
    Fixo(100, 10, "100.00");
    // A fixed service of value zero. It gets a warning and no item, and it does not keep the
    // client from being billed.
    Fixo(100, 11, "0.00");
    // The last argument makes this row an advance: its 30.00 counts in the gross value and is
    // reported again in VALORANTECIPADO.
    Variavel(100, 10, D(5, 3), 1, "1", "30.00", "30.00", 2);
    Cfg("DETALHASERVICOSNF", 3);
    // The stt prefix sends the text to the observation of the invoice and is removed from it. The
    // text is then joined to the typed observation by one space, with the outer blanks of both
    // gone.
    Exec("update SERVICOFIXO set COMPLDESCR = 'stt  Texto do serviço' where CODIGOSERVICOESCRIT = 10");
    TnRelatorioTeste rel(kConferencia);
    Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
           {S("pDataInicial"), S("2024-03-01")},
           {S("pDataFinal"), S("2024-03-31")},
           {S("pObservacao"), S(" Obrigado ")}},
          &rel);
    EXPECT_EQ(rel.Mensagens, QStringList{S("1:Serviço fixo 11 - Folha, cliente 100 - Cem, com valor zero, Item da "
                                           "Nota de Serviço não foi gerado. Favor verificar!")});
    TnClientDataSet &n = P().cdsServicoNota;
    ASSERT_EQ(n.RecordCount(), 1);
    n.First();
    EXPECT_EQ(n.FieldByName(S("VALORBRUTO"))->AsDecimal(), Dec("130.00"));
    EXPECT_EQ(n.FieldByName(S("VALORANTECIPADO"))->AsDecimal(), Dec("30.00"));
    EXPECT_EQ(n.FieldByName(S("OBSERVNOTA"))->AsString(), S("Texto do serviço Obrigado"));
}

TEST_F(DbGerarNotaFiscalTest, WithholdingExceptionsAndBases)
{
    Exec("update CFGESCRITORIO set ALIQIRRF = 1.5, ALIQISS = 2, ALIQPIS = 0.65");
    Exec("update SERVICOESCRIT set IRRF = '1', ISS = '1', PIS = '1'");
    Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1'");
    Cliente(100, "Cem");
    // Cliente creates the contract row, so the flags of client 100 can only be set after it.
    Exec("update SERVICOCONTRATO set IRRF = '1', PIS = '1'");
    Fixo(100, 10, "100.00");
    Fixo(100, 12, "10.00"); // a discount
    Exec("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
         "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL) "
         "values (5, 'Cinco', 'SP', 100, 1, 0, 3, '2', 0, 0, 'X')");
    // The sign in BASEISS decides how a service enters the base: service 10 adds its 100.00, and
    // the discount of service 12 subtracts its 10.00.
    Exec("insert into EXCECAOISSSERVICOESCRIT (CODIGOEXCECAOISS, CODIGOSERVICOESCRIT, BASEISS) values (5, 10, 1), "
         "(5, 12, -1)");
    Exec("insert into SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) values (1, 100, 5)");
    TnRelatorioTeste rel(kConferencia);
    const TnResultadoExecucao r = Rodar({}, &rel);
    ASSERT_TRUE(r.Ok()) << rel.Mensagens.join(S("|")).toStdString();
    TnClientDataSet &n = P().cdsServicoNota;
    n.First();
    // The gross value and the IRRF and PIS bases are all the service less the discount, 100 - 10 =
    // 90.
    EXPECT_EQ(n.FieldByName(S("VALORBRUTO"))->AsDecimal(), Dec("90.00"));
    EXPECT_EQ(n.FieldByName(S("BASEIRRF"))->AsDecimal(), Dec("90.00"));
    EXPECT_EQ(n.FieldByName(S("BASEPIS"))->AsDecimal(), Dec("90.00"));
    // ISS only through the exception (retained): 100 - 10.
    EXPECT_EQ(n.FieldByName(S("BASEISS"))->AsDecimal(), Dec("0.00"));
    EXPECT_EQ(n.FieldByName(S("BASEISSRETIDO"))->AsDecimal(), Dec("90.00"));
    // The exception keeps services and discounts in separate columns, 100.00 and 10.00, and takes
    // its own rate of 3 instead of the office's 2.
    TnClientDataSet &e = P().cdsTmpExcecaoISS;
    ASSERT_EQ(e.RecordCount(), 1);
    e.First();
    EXPECT_EQ(e.FieldByName(S("VALORSERVICO"))->AsDecimal(), Dec("100.00"));
    EXPECT_EQ(e.FieldByName(S("VALORBONIF"))->AsDecimal(), Dec("10.00"));
    EXPECT_EQ(e.FieldByName(S("ALIQIMPOSTO"))->AsDecimal(), Dec("3"));
    // Items take the exception's municipal code.
    TnClientDataSet &i = P().cdsServicoNotaItem;
    // Both items are checked, the discount included, because both services belong to the
    // exception.
    for (i.First(); !i.Eof(); i.Next())
        EXPECT_EQ(i.FieldByName(S("CODIGOMUNICIPAL"))->AsString(), S("X"));

    // A service outside the client's exceptions, and a service in two exceptions of one kind, abort the run.
    Fixo(100, 11, "5.00");
    EXPECT_EQ(Rodar({}, &rel).Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(rel.Mensagens.last(), S("0:Cliente 0100: não tem o serviço 11 configurado em nenhuma das exceções ISS."));
    // Removes the first cause of the abort, so that the next run can only stop at the service
    // found in two exceptions.
    Exec("delete from SERVICOFIXO where CODIGOSERVICOESCRIT = 11");
    Exec("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
         "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO) "
         "values (6, 'Seis', 'SP', 100, 1, 0, 3, '1', 0, 0)");
    // Only service 10 is added to exception 6. Service 12 stays in one exception and is not part
    // of the message.
    Exec("insert into EXCECAOISSSERVICOESCRIT (CODIGOEXCECAOISS, CODIGOSERVICOESCRIT, BASEISS) values (6, 10, 1)");
    Exec("insert into SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) values (1, 100, 6)");
    EXPECT_EQ(Rodar({}, &rel).Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(rel.Mensagens.last(), S("0:Cliente 0100: tem o serviço 10 configurado nas exceções ISS 5 e 6."));
}

// A dropped invoice's number goes to the next client: the exception values collected for the dropped one
// must not reach it.
TEST_F(DbGerarNotaFiscalTest, DroppedClientLeavesNoExceptionValuesBehind)
{
    Exec("update CFGESCRITORIO set ALIQISS = 2");
    Exec("update SERVICOESCRIT set ISS = '1'");
    // Comes first by code, so its values are collected before the missing contract drops it.
    Cliente(100, "Sem contrato", false);
    Cliente(101, "Com contrato");
    Fixo(100, 10, "100.00");
    Fixo(101, 10, "40.00");
    // The exception is linked to client 100 alone, so an ISS value of client 101 that came from it
    // could only have been left over.
    Exec("insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO, "
         "VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL) "
         "values (5, 'Cinco', 'SP', 100, 1, 0, 3, '1', 0, 0, 'A')");
    Exec("insert into EXCECAOISSSERVICOESCRIT (CODIGOEXCECAOISS, CODIGOSERVICOESCRIT, BASEISS) values (5, 10, 1)");
    Exec("insert into SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) values (1, 100, 5)");
    TnRelatorioTeste rel(kConferencia);
    const TnResultadoExecucao r = Rodar({}, &rel);
    ASSERT_TRUE(r.Ok()) << rel.Mensagens.join(S("|")).toStdString();
    // Client 101 takes number 1, the one the dropped client had while its values were being
    // collected.
    EXPECT_EQ(Notas(), QStringList{S("1:101:40.00")});
    TnClientDataSet &n = P().cdsServicoNota;
    n.First();
    // The base is client 101's own 40.00. Leftover exception values under the same number would
    // show as a different base or as a row in cdsTmpExcecaoISS.
    EXPECT_EQ(n.FieldByName(S("BASEISS"))->AsDecimal(), Dec("40.00"));
    EXPECT_TRUE(P().cdsTmpExcecaoISS.IsEmpty());
}

// Municipal-code rules of particular NFS-e systems and the ISS retained in one municipality.
TEST_F(DbGerarNotaFiscalTest, MunicipalRulesOfTheOfficeSystem)
{
    Exec("update CFGESCRITORIO set ALIQISS = 2");
    Exec("update SERVICOESCRIT set ISS = '1'");
    // The municipalities as the shipped register holds them (or made here when it does not).
    const auto municipio = [](const char *uf, int codigo, int unico) {
        const QVariant v = nDMSQLDataSet::PegarValorCampo(S("MUNICIPIO"), S("CODIGOMUNICIPIO"),
                                                          S("SIGLAESTADO = ? and CODIGOMUNIC = ?"), {S(uf), codigo});
        if (!v.isNull())
            return v.toInt();
        Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) values (?, ?, ?, 'M')",
             {S(uf), codigo, unico});
        return unico;
    };
    // The two lookups are evaluated before the insert that uses them, so the municipalities exist
    // by the time the addresses refer to them.
    Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO, SIGLAESTADO) values (1, ?, 'SC'), (2, ?, 'SP')",
         {municipio("SC", 137, 990001), municipio("SP", 100, 990002)});
    Cliente(100, "Em Joinville");
    Cliente(101, "Em São Paulo");
    // Gives each client its default address, from which the municipality compared with the
    // office's is taken.
    Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (100, 1, 1), (101, 2, 1)");
    Fixo(100, 10, "100.00");
    Fixo(101, 10, "50.00");
    const auto bases = [this] {
        QStringList r;
        TnClientDataSet &n = P().cdsServicoNota;
        // Sorted by client so that the list does not depend on the order in which the invoices
        // were made.
        n.SetIndexFieldNames(S("CODIGOCLIENTE"));
        for (n.First(); !n.Eof(); n.Next())
            r << S("%1:%2/%3")
                     .arg(n.FieldByName(S("CODIGOCLIENTE"))->AsInteger())
                     .arg(n.FieldByName(S("BASEISS"))->AsDecimal().ToString(2),
                          n.FieldByName(S("BASEISSRETIDO"))->AsDecimal().ToString(2));
        return r;
    };
    TnRelatorioTeste rel(kConferencia);
    Rodar({}, &rel);
    EXPECT_EQ(bases(), (QStringList{S("100:100.00/0.00"), S("101:50.00/0.00")}));
    // Office and client in that municipality: the ISS is retained.
    Exec("update ESTAB set SIGLAESTADO = 'SC', CODIGOMUNIC = 137");
    Rodar({}, &rel);
    EXPECT_EQ(bases(), (QStringList{S("100:0.00/100.00"), S("101:50.00/0.00")}));

    // System 18 needs "activity | CNAE" in every municipal code.
    Cfg("SISTEMANFSE", 18);
    EXPECT_EQ(Rodar({}, &rel).Status, TnStatusExecucao::Abortado);
    EXPECT_EQ(rel.Mensagens.last(), S("0:Serviço 0010: deve possuir um código municipal com o seguinte formato: "
                                      "Código Atividade | Identificador CNAE"));
    Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = '0107|6920601' where CODIGOSERVICOESCRIT = 10");
    EXPECT_TRUE(Rodar({}, &rel).Ok()) << rel.Mensagens.join(S("|")).toStdString();
    // Both clients are billed once the code has the required format.
    EXPECT_EQ(Notas().size(), 2);
}

// ---------------------------------------------------------------- run modes

TEST_F(DbGerarNotaFiscalTest, ReportRunWritesNothingAndReportsToTheReport)
{
    Cliente(100, "Cem");
    Cliente(101, "Sem contrato", false);
    Fixo(100, 10, "100.00");
    Fixo(101, 10, "10.00");
    Fixo(100, 11, "0.00");
    // Uses an identification other than the conference report's. Client 101, without a contract,
    // still gets no invoice here, but no line about it is added.
    TnRelatorioTeste rel(S("Relatorios\\Outro"));
    // An old line, to see that a run empties the report's messages before it adds its own.
    rel.Mensagens << S("antiga");
    const TnResultadoExecucao r = Rodar({}, &rel);
    EXPECT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Notas(), QStringList{S("1:100:100.00")});
    EXPECT_EQ(rel.Mensagens.size(), 1); // the zero-value warning; the old lines were cleared
    EXPECT_TRUE(rel.Mensagens.value(0).startsWith(S("1:Serviço fixo 11")));
    // The tables are counted one by one, the billed months included, since a month marked by a
    // mere report would block the real billing.
    for (const char *t :
         {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "CONTARECEBER", "SERVICOFIXOFATURADO"})
        EXPECT_EQ(Qtd(t), 0) << t;
}

TEST_F(DbGerarNotaFiscalTest, OfficeWithNothingToBill)
{
    Cliente(100, "Cem");
    // No fixed or variable row at all: the run ends quietly, its last line saying nothing was written (exit 1).
    const TnResultadoExecucao nada = Rodar();
    EXPECT_EQ(nada.CodigoSaida(), 1);
    EXPECT_EQ(nada.Conclusao, S("Nada foi gravado."));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(S("|")).toStdString();
    // Rows that are not due this month.
    Fixo(100, 10, "100.00", ";6;");
    const TnResultadoExecucao r = Rodar({{S("pGerarValoresServicoVariavel"), S("1")},
                                         {S("pDataInicial"), S("2024-03-01")},
                                         {S("pDataFinal"), S("2024-03-31")}});
    EXPECT_EQ(r.CodigoSaida(), 1) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA"), 0);
    EXPECT_EQ(P().QtdNotasInseridas(), 0);
}

// The whole run writing: invoices, items and the closing lines.
TEST_F(DbGerarNotaFiscalTest, ProcessRunWritesTheInvoices)
{
    Cliente(100, "Cem");
    Cliente(101, "Cento e um");
    Fixo(100, 10, "100.00");
    Fixo(100, 11, "40.00");
    Fixo(101, 10, "60.00");
    // Started at 120 instead of 1, so the number stored in the tables can be told from a sequence
    // that always begins at 1.
    const TnResultadoExecucao r = Rodar({{S("pNumeroInicialNota"), S("120")}});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido) << r.Mensagem.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTA", "CODIGOESCRIT = 1 and SERIENS = 'A' and NUMERONS between 120 and 121"), 2);
    // Both services of client 100 share invoice 120, and the items of invoice 121 start again at
    // sequence 1.
    EXPECT_EQ(Qtd("SERVICONOTAITEM", "NUMERONS = 120"), 2);
    EXPECT_EQ(Qtd("SERVICONOTAITEM", "NUMERONS = 121 and SEQSERVNOTAITEM = 1"), 1);
    // After writing two invoices the run leaves the panel on the next free number, 120 + 2 = 122.
    EXPECT_EQ(P().Param(S("pNumeroInicialNota")).GetAsInteger(), 122);
    EXPECT_TRUE(Mensagens().contains(S("4:Foram geradas 2 nota(s)")));
    EXPECT_TRUE(Mensagens().contains(S("5:Concluído!")));
    // One mark per fixed service and month, not per invoice: two for client 100 and one for client
    // 101.
    EXPECT_EQ(Qtd("SERVICOFIXOFATURADO"), 3);
    // The same month again: nothing may be billed twice.
    const TnResultadoExecucao r2 = Rodar({{S("pNumeroInicialNota"), S("122")}});
    EXPECT_EQ(r2.Status, TnStatusExecucao::Concluido);
    EXPECT_EQ(Qtd("SERVICONOTA"), 2);
}

TEST_F(DbGerarNotaFiscalTest, PresumedRunBillsTheGivenList)
{
    Cliente(100, "Cem");
    // The variable services the user ticked, and the list the presumed billing hands over.
    Variavel(100, 10, D(3, 3), 1, "2", "25.00", "50.00");
    Variavel(100, 11, D(4, 3), 2, "1", "15.00", "15.00");
    TnClientDataSet lista;
    // The fields are declared before CreateDataSet builds the dataset, and AppendRow below gives
    // its values in this same order.
    lista.AddField<TnIntegerField>(S("CODIGOCLIENTE"));
    lista.AddField<TnIntegerField>(S("CODIGOSERVICOESCRIT"));
    lista.AddField<TnFMTBCDField>(S("QTDADESERVVAR"), 2, 18);
    lista.AddField<TnFMTBCDField>(S("VALORUNITSERVVAR"), 2, 18);
    lista.AddField<TnFMTBCDField>(S("VALORTOTALSERVVAR"), 2, 18);
    lista.AddField<TnStringField>(S("NOMECLIENTE"), 50);
    lista.AddField<TnDateField>(S("DATASERVVAR"));
    lista.AddField<TnIntegerField>(S("SEQSERVVAR"));
    lista.CreateDataSet();
    lista.AppendRow({100, 10, V("2"), V("25.00"), V("50.00"), S("Cem"), D(3, 3), 1});
    lista.AppendRow({100, 11, V("1"), V("15.00"), V("15.00"), S("Cem"), D(4, 3), 2});
    TnGerarNotaTeste &dp = Novo({{S("pGerarValorServicoFixo"), S("0")}, {S("pCliente"), S("100")}});
    // The process gets only the address of the list, which belongs to this function and therefore
    // has to live until the run is over. The run empties it.
    dp.SetFatPresumido(&lista);
    // The list was set on this process object, so exactly this object is executed.
    const TnResultadoExecucao r = nExecutarProcesso(dp, {.Interativo = false});
    ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
        << r.Mensagem.toStdString() << Mensagens().join(S("|")).toStdString();
    // 50.00 + 15.00 from the list. Fixed services are switched off, so nothing else can add to the
    // total.
    EXPECT_EQ(Notas(), QStringList{S("1:100:65.00")});
    EXPECT_EQ(Itens(), (QStringList{S("1/1 100 10 V 2.00 25.00 50.00"), S("1/2 100 11 V 1.00 15.00 15.00")}));
    TnClientDataSet &i = P().cdsServicoNotaItem;
    for (i.First(); !i.Eof(); i.Next())
        EXPECT_EQ(i.FieldByName(S("SITANTECIPACAO"))->AsInteger(), 0);
    EXPECT_TRUE(lista.IsEmpty()); // emptied once written
    // The variable rows in the database now point at invoice 1, one at each item, which keeps a
    // later run from billing them again.
    EXPECT_EQ(Qtd("SERVICOVARIAVEL", "NUMERONS = 1 and SEQSERVNOTAITEM in (1, 2)"), 2);
}

} // namespace

namespace
{

// The program's runner: the whole generation without a window, its lines printed.
TEST(LinhaComandoGerarNotaFiscal, BillsAnOfficeWithoutAWindow)
{
    // This setting outlives the test, so it is set again with an empty value near the end. The
    // database sits in a temporary directory that is deleted with its object.
    nSenha::SetParametrosParaTestes({1, 64, 1});
    QTemporaryDir dir;
    const QString banco = dir.path() + S("/kalvo.sqlite");
    // Runs one command line against the temporary database, takes the password from the
    // environment and returns the exit code with the texts of both streams.
    auto rodar = [&](QStringList args) {
        args = QStringList{S("--database"), banco} + args;
        qputenv("KALVO_PASSWORD", "senha-do-admin");
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = TnLinhaComando::Executar(args, o, e, S(KALVO_BIN_DIR));
        return std::make_tuple(rc, out, err);
    };
    // The conversion creates the tables in the new file, so it has to succeed before the inserts
    // below can work.
    ASSERT_EQ(std::get<0>(rodar({S("--convert"), S("--user"), S("admin")})), 0);
    // The run's database, opened beside the runs.
    const auto abrir = [&banco](TnDMConexao &con) {
        TnDMConexao::Params p;
        p.kind = TnTipoCon::SQLite;
        p.file = banco;
        con.Open(p);
    };
    {
        // The block limits the life of this connection, which is closed before the runner opens
        // the file.
        TnDMConexao con;
        abrir(con);
        const auto exec = [&con](const char *sql) { Nutildb::ExecutarSQLDireto(S(sql), {}, &con); };
        exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        exec("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC) "
             "values (1, 1, 'Matriz', 'SP', 100)");
        exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
        exec("insert into CFGESCRITORIO (CODIGOESCRIT, DETALHASERVICOSNF, SISTEMANFSE) values (1, 1, 0)");
        exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL) "
             "values (10, 'Honorários', 0, 1, '0', '0', '0', '0', '0', '0', '0', 1, 'A')");
        // Two clients with one fixed service of 80 each, valid since January and with 3 as their
        // month, so the March run makes two invoices.
        for (const char *c : {"100", "101"}) {
            Nutildb::ExecutarSQLDireto(S("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) "
                                         "values (?, 'Cliente', 1)"),
                                       {S(c).toInt()}, &con);
            Nutildb::ExecutarSQLDireto(
                S("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, IRRF, PIS, COFINS, CSLL, INSS, "
                  "HONORARIOBALANCO, CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) "
                  "values (?, '0', '0', '0', '0', '0', '0', 1, 0, 0)"),
                {S(c).toInt()}, &con);
            Nutildb::ExecutarSQLDireto(S("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, "
                                         "CSLL, INSS, HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, "
                                         "VCTOSABDOMFER) values (1, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0)"),
                                       {S(c).toInt()}, &con);
            Nutildb::ExecutarSQLDireto(S("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                         "COMPETINICIALVALID, VALORSERVICOFIXO, VALORANTERIORSERVICO, "
                                         "PERIODOSERVICOFIXO, PODEDUPLICARSN) values (1, ?, 10, ?, 80, 0, '3', '0')"),
                                       {S(c).toInt(), D(1, 1)}, &con);
        }
        // The commit is refused, as on a full disk: every invoice row breaks a deferred rule checked only then.
        exec("create table TESTE_DISCO (ID integer primary key)");
        // No row with ID -1 exists in TESTE_DISCO, but the reference is checked only at commit.
        // The trigger therefore lets each invoice be inserted and makes the commit fail after the
        // whole generation seemed to succeed.
        exec("create table TESTE_TRAVA (ID integer references TESTE_DISCO (ID) deferrable initially deferred)");
        QSqlQuery gatilho(con.Database());
        ASSERT_TRUE(gatilho.exec(S("create trigger TESTE_TRAVA_NOTA after insert on SERVICONOTA begin insert into "
                                   "TESTE_TRAVA (ID) values (-1); end")))
            << gatilho.lastError().text().toStdString();
        con.Close();
    }
    // The same arguments serve both runs, the failing one and the good one, so the trigger is the
    // only difference between them.
    QStringList args = {S("--user"), S("admin"), S("--run"), S("TKalvoDPGerarNotaFiscal")};
    for (const char *p :
         {"pGerarValorServicoFixo=1", "pGerarValoresServicoVariavel=0", "pHonorarioBalanco=0", "pDataBase=15/03/2024",
          "pPeriodoBase=Março/2024", "pCodigoEscrit=1", "pDataEmissao=15/03/2024", "pSerie=A", "pNumeroInicialNota=1",
          "pFormaPgto=2", "pDesconsidDataVcto=1", "pDataVcto=25/03/2024"})
        args << S("--param") << S(p);
    // An observation pasted with a CR and a Unicode line separator is stored with its lines ending in LF alone.
    args << S("--param") << S("pObservacao=Obrigado\r\nVolte") + QChar(0x2028) + S("sempre\rfim");
    {
        // No line of the failed run reads as saved, and the last says nothing was.
        const auto [rc, out, err] = rodar(args);
        EXPECT_EQ(rc, 1) << err.toStdString() << out.toStdString();
        EXPECT_TRUE(err.contains(S("nada foi gravado"))) << err.toStdString();
        // The line that announced two invoices was produced before the commit failed, so it is
        // printed marked as undone, and at level 1.
        EXPECT_TRUE(out.contains(S("1\t0\tDesfeito: Foram geradas 2 nota(s)\n"))) << out.toStdString();
        // Level 5 is the one of the closing success line, so no such line may appear in a run that
        // saved nothing.
        EXPECT_FALSE(out.contains(S("5\t"))) << out.toStdString();
        EXPECT_TRUE(out.endsWith(S("0\t0\tNada foi gravado.\n"))) << out.toStdString();
        TnDMConexao con;
        abrir(con);
        // Counted through a new connection: the rows inserted before the failed commit must not be
        // in the file.
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), QString(), {}, &con), 0);
        // Without the trigger the next run can commit. Starting at number 1 again works because
        // the failed run left no invoice.
        Nutildb::ExecutarSQLDireto(S("drop trigger TESTE_TRAVA_NOTA"), {}, &con);
        con.Close();
    }
    const auto [rc, out, err] = rodar(args);
    EXPECT_EQ(rc, 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(S("Foram geradas 2 nota(s)"))) << out.toStdString();
    EXPECT_TRUE(out.contains(S("Concluído!"))) << out.toStdString();
    // The last line counts what was really saved, the two invoices, and replaces the closing line
    // about nothing being written.
    EXPECT_TRUE(out.endsWith(S("5\t0\tConcluído: 2 gravados.\n"))) << out.toStdString();
    {
        TnDMConexao con;
        abrir(con);
        // Comparing the period with its accented letter shows that the text came through the
        // argument and the database unchanged.
        EXPECT_EQ(
            nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), S("PERIODONOTA = ?"), {S("Março/2024")}, &con),
            2)
            << nDMSQLDataSet::PegarValorCampo(S("SERVICONOTA"), S("PERIODONOTA"), QString(), {}, &con)
                   .toString()
                   .toStdString();
        // Both invoices must hold the observation with exactly three LF characters. When the count
        // differs, the stored text is printed to show which ending remained.
        EXPECT_EQ(nDMSQLDataSet::PegarQtdRegistro(S("SERVICONOTA"), QString(), S("OBSERVNOTA = ?"),
                                                  {S("Obrigado\nVolte\nsempre\nfim")}, &con),
                  2)
            << nDMSQLDataSet::PegarValorCampo(S("SERVICONOTA"), S("OBSERVNOTA"), QString(), {}, &con)
                   .toString()
                   .toStdString();
        con.Close();
    }
    // Undoes what the runs left in global state, so the tests after this one do not work with the
    // data model of a deleted database.
    nDMDBXDataModel().Clear();
    nSenha::SetParametrosParaTestes({});
    // The rest of this binary runs with its libraries loaded again.
    ASSERT_TRUE(TnModuleLoader::CarregarModulos(S(KALVO_BIN_DIR), ModulosFaturamento()));
}

} // namespace
