// The finance catalogue of the custom-query builder: its entries and menu entry, the links its constructor adds,
// a query over receivables joined to office and person, run with bound values and exported.
#include "framework/core/Registry.h"
#include "framework/query/ConsultaPersonalizada.h"
#include "tests/support/AcoesTeste.h"
#include "tests/support/DbAdminTest.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Drives the query builder without a window, against the test database. SetUp creates the process
// by its registered name and configures it, after which its form holds the catalogue that Entrada
// searches. Each test then puts entities into the query owned by FProcesso and checks the links
// and SQL built from them, or runs the query and checks its rows and its CSV export.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

class DbConsultaPersonalizadaTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the process would be created on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        FProcesso =
            CriarDMNovoAs<TnDPConfiguradorConsultaPersonalizada>(S("TKalvoDPConfiguradorConsultaPersonalizada"));
        ASSERT_TRUE(FProcesso);
        FProcesso->Configurar();
    }
    void TearDown() override
    {
        // The process is released before the base fixture is torn down; left to the destructor, it
        // would outlive that step.
        FProcesso.reset();
        KalvoDbAdminTest::TearDown();
    }
    const TnTabelaConsulta &Entrada(const char *classe)
    {
        for (const TnTabelaConsulta &t : FProcesso->FormConfig().Tabelas())
            if (t.Classe == S(classe))
                return t;
        // The result is a reference, so there is no empty value to return; a misspelt class name
        // ends the test here.
        throw EnException(S("sem entrada"));
    }
    // The links of the current query, as "first -> second (fields)"; "-" for an empty second side.
    QStringList Ligacoes()
    {
        QStringList out;
        for (const TJoinTable &j : FProcesso->Construtor().Joins(FProcesso->TipoConsulta()).Links)
            out << j.ClassePrimeira + S(" -> ") + (j.Segunda ? j.ClasseSegunda : S("-")) + S(" (") +
                       j.CamposPrimeira.join(QLatin1Char(',')) + S("=") + j.CamposSegunda.join(QLatin1Char(',')) +
                       S(" ") + QString::number(j.Tipo) + S(")");
        return out;
    }
    std::unique_ptr<TnDPConfiguradorConsultaPersonalizada> FProcesso;
};

TEST_F(DbConsultaPersonalizadaTest, CatalogueAndMenuEntry)
{
    // RegistrarTabelas passes kTipoActionConsultaPersonalizada, so this pins the constant to 13,
    // the same number used to create the runner below.
    EXPECT_EQ(FProcesso->FormConfig().TipoAction(), 13);
    QStringList entradas;
    // Each entry becomes six parts joined by bars, so an empty part shows as two bars together and
    // an empty field list as a bar at the end.
    for (const TnTabelaConsulta &t : FProcesso->FormConfig().Tabelas())
        entradas << QStringList{t.Classe, t.Grupo, t.Tipo, t.Caption, t.Tabela, t.Campos.join(QLatin1Char(','))}.join(
            QLatin1Char('|'));
    EXPECT_EQ(entradas, (QStringList{
                            S("TnFprDMFPRContaPagarCab|Contas a Pagar|Conta Pagar|||"),
                            S("TKalvoDMContaReceber|Contas a Receber|Conta Receber|||CODIGOPROTOCOLO,SEQITEMPRO"),
                            S("TKalvoDMServicoNota|Contas a Receber|Conta Receber|||"),
                            S("TKalvoDMServicoNotaItem|Contas a Receber|Conta Receber|||"),
                            S("TKalvoDMServicoVariavel|Contas a Receber|Conta Receber|||"),
                            S("TKalvoDMServicoFixo|Contas a Receber|Conta Receber|||"),
                            S("TKalvoDMServicoContrato|Contas a Receber|Conta Receber|||"),
                            S("TKalvoDMServicoEscrit|Contas a Receber|Conta Receber|||"),
                            S("TnMobDMEMPRESA|Cadastros|Cadastro|Escritório|ESCRITORIO|"),
                            S("TnMobDMPessoa|Cadastros|Cadastro|Pessoa|PESSOAFINANCEIRO|"),
                        }));
    // Every entry's class is registered, the payables header included.
    EXPECT_EQ(FProcesso->FormConfig().TabelasDisponiveis().size(), 10);

    TnActionList lista;
    // A fatal failure inside the helper returns only from the helper; the wrapper stops the test
    // before At(0) is read from a list that may be empty.
    ASSERT_NO_FATAL_FAILURE(
        VerificarAcaoDoHost({"TKalvoDPConfiguradorConsultaPersonalizada", "Consultas\\001 Consultas Personalizadas",
                             "Gerador de Consultas", 0, true, true},
                            lista));
    EXPECT_TRUE(lista.At(0)->Separador());
    // The runner is bound to the action type, not registered by name.
    EXPECT_EQ(nFindClass(S("TKalvoDPConsultaPersonalizada")), nullptr);
    EXPECT_STREQ(nCriarConsultaPersonalizada(13)->metaObject()->className(), "TKalvoDPConsultaPersonalizada");
}

TEST_F(DbConsultaPersonalizadaTest, LinksFollowTheEntitiesOfTheQuery)
{
    TnConsultaPersonalizada &q = FProcesso->Consulta();
    // An entity of this class alone yields no link, unlike the receivable below, which has two
    // from the start.
    q.AdicionarEntidade(Entrada("TKalvoDMServicoFixo"));
    EXPECT_TRUE(Ligacoes().isEmpty());

    q.Limpar();
    q.AdicionarEntidade(Entrada("TKalvoDMContaReceber"));
    // The receivable offers its links before the other side is in the query, which is why the
    // second class prints as "-".
    EXPECT_EQ(Ligacoes(), (QStringList{S("TKalvoDMContaReceber -> - (CODIGOESCRIT=CODIGOESCRIT 99)"),
                                       S("TKalvoDMContaReceber -> - (CODIGOCLIENTE=CODIGOPESSOAFIN 99)")}));
    q.AdicionarEntidade(Entrada("TnMobDMPessoa"));
    // Adding the person fills the second side of the existing link. The person link comes after
    // the office link, hence last().
    EXPECT_EQ(Ligacoes().last(), S("TKalvoDMContaReceber -> TnMobDMPessoa (CODIGOCLIENTE=CODIGOPESSOAFIN 99)"));

    q.Limpar();
    q.AdicionarEntidade(Entrada("TKalvoDMServicoNotaItem"));
    q.AdicionarEntidade(Entrada("TKalvoDMServicoEscrit"));
    EXPECT_EQ(Ligacoes(), QStringList{S("TKalvoDMServicoNotaItem -> TKalvoDMServicoEscrit "
                                        "(CODIGOSERVICOESCRIT=CODIGOSERVICOESCRIT 99)")});
    QVariantList params;
    // The aliases follow the order in which entities were added, and they start again at E1 after
    // Limpar although earlier entities had been added to the same query.
    EXPECT_TRUE(FProcesso->Construtor()
                    .MontarSQL(FProcesso->TipoConsulta(), params)
                    .contains(S(" left join SERVICOESCRIT E2 on E1.CODIGOSERVICOESCRIT = E2.CODIGOSERVICOESCRIT")));
}

TEST_F(DbConsultaPersonalizadaTest, RunsWithBoundValuesAndExports)
{
    const auto exec = [](const char *sql, const QVariantList &p = {}) { Nutildb::ExecutarSQLDireto(S(sql), p); };
    exec("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Escritório Central')");
    // The first name holds a semicolon and double quotes on purpose: the export has to quote it,
    // and a later condition searches for one of those quotes.
    exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (100, 'Cliente; \"Um\"', 1), "
         "(200, 'Outro', 1)");
    // The two amounts lie on either side of the 15,00 limit used below, so the condition must keep
    // D1 (10.50) and drop D2 (20.00).
    for (const auto &[doc, cliente, valor] : {std::tuple{"D1", 100, "10.50"}, std::tuple{"D2", 200, "20.00"}})
        exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, "
             "STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, CODIGOCAIXAPLANO) values (1, ?, ?, ?, ?, ?, 1, 1, ?, "
             "1, 10)",
             {S(doc), cliente, QDate(2024, 2, 1), QDate(2024, 4, 1), Decimal::Parse(S(valor)).ToVariant(),
              QDateTime(QDate(2024, 2, 1), QTime(8, 0))});

    TnConsultaPersonalizada &q = FProcesso->Consulta();
    // The references cr, pessoa and escrit are used after further entities are added, so the test
    // relies on AdicionarEntidade leaving earlier ones valid.
    TnEntidadeConsulta &cr = q.AdicionarEntidade(Entrada("TKalvoDMContaReceber"));
    ASSERT_NE(cr.Campo(S("CODIGOPROTOCOLO")), nullptr); // hidden, offered by the catalogue
    TnEntidadeConsulta &pessoa = q.AdicionarEntidade(Entrada("TnMobDMPessoa"));
    TnEntidadeConsulta &escrit = q.AdicionarEntidade(Entrada("TnMobDMEMPRESA"));
    q.AdicionarColuna(cr.Alias, S("NUMERODCTOCR"));
    q.AdicionarColuna(cr.Alias, S("VALORCR"));
    q.AdicionarColuna(cr.Alias, S("DATAVCTOCR"));
    q.AdicionarColuna(pessoa.Alias, S("NOME"));
    q.AdicionarColuna(escrit.Alias, S("NOMEESCRIT"));
    // The value is given as typed text with a decimal comma, and is converted according to the
    // field's type.
    q.AdicionarCondicao({cr.Alias, S("VALORCR"), TnOperadorConsulta::MenorIgual, S("15,00")});

    const TnResultadoExecucao r = nExecutarProcesso(*FProcesso, {.Interativo = false});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    TnClientDataSet *ds = FProcesso->Resultado();
    ASSERT_NE(ds, nullptr);
    ASSERT_EQ(ds->RecordCount(), 1);
    // Columns keep the order in which they were added, so column 0 is the document number.
    EXPECT_EQ(ds->ValueAt(0, 0).toString(), S("D1"));

    const QString arquivo = TempPath() + S("/consulta.csv");
    nExportarCSV(*ds, arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the UTF-8 mark checked above, which would otherwise be part of the
    // first caption.
    const QString texto = QString::fromUtf8(bytes.mid(3));
    const QStringList linhas = texto.split(S("\r\n"));
    EXPECT_EQ(linhas.value(1), S("D1;10,50;01/04/2024;\"Cliente; \"\"Um\"\"\";Escritório Central"))
        << texto.toStdString();
    EXPECT_TRUE(linhas.value(0).startsWith(cr.Campo(S("NUMERODCTOCR"))->Caption + S(";"))) << texto.toStdString();

    // Values are bound, never part of the text: a quote in a condition is only text.
    q.Condicoes().clear();
    q.AdicionarCondicao({pessoa.Alias, S("NOME"), TnOperadorConsulta::Igual, S("x' or '1'='1")});
    ASSERT_TRUE(nExecutarProcesso(*FProcesso, {.Interativo = false}).Ok());
    // Were the text pasted into the statement, its '1'='1' part would hold for every row; as a
    // bound value it is just a name that nobody has.
    EXPECT_EQ(FProcesso->Resultado()->RecordCount(), 0);
    q.Condicoes().clear();
    // The search text is lower case while the stored name has "Um" followed by a quote, so one
    // match shows that the comparison ignores case and that a double quote is ordinary text.
    q.AdicionarCondicao({pessoa.Alias, S("NOME"), TnOperadorConsulta::Contem, S("um\"")});
    ASSERT_TRUE(nExecutarProcesso(*FProcesso, {.Interativo = false}).Ok());
    EXPECT_EQ(FProcesso->Resultado()->RecordCount(), 1);

    // A value that does not read as its field's type is refused with the field named.
    q.Condicoes().clear();
    q.AdicionarCondicao({cr.Alias, S("DATAVCTOCR"), TnOperadorConsulta::Maior, S("amanhã")});
    const TnResultadoExecucao ruim = nExecutarProcesso(*FProcesso, {.Interativo = false});
    // The bad value comes back as an error status with a message, not as an exception reaching the
    // caller.
    EXPECT_EQ(ruim.Status, TnStatusExecucao::Erro);
    EXPECT_TRUE(ruim.Mensagem.contains(S("não é uma data"))) << ruim.Mensagem.toStdString();
}

} // namespace
