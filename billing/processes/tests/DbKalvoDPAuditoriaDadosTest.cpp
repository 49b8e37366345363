// The finance data audits: a fixture that plants one finding for every audit beside a record each audit must
// pass over, the grouping and ordering of the list, the group selection, opening a finding, and audits over tables
// an installation does not hold yet.
#include "billing/processes/tests/DbServicoVariavelApoio.h"
#include "framework/modules/ExibirModal.h"

#include <QRegularExpression>

namespace
{

using namespace KalvoServicoVariavelTeste;

// Builds a small billing and finance data set in the database, runs the audit process over it and
// compares its grid, flattened to text, with the expected findings. SetUp plants the rows through
// the static insert helpers, Auditar sets the parameters and executes, and Lista reads the result
// back. The planted rows are tied together by hand-written codes, so one account, person or entry
// key often feeds several audits, and changing a row can move more than one expected message. The
// opening test also swaps the global modal handler, which TearDown puts back.
class DbAuditoriaDadosTest : public DbServicoVariavelBase
{
  protected:
    // The base SetUp can fail or skip without leaving this method, since a fatal assertion returns
    // just from the function it stands in. The check keeps Plantar from inserting into a database
    // that was not prepared.
    void SetUp() override
    {
        DbServicoVariavelBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Plantar();
    }
    void TearDown() override
    {
        // The handlers set by the opening test capture locals of the test body by reference, so
        // they must be out of place once that body has returned.
        nSetExibirModal(FExibirAnterior);
        DbServicoVariavelBase::TearDown();
    }

    // Writes a one-sided accounting entry: the account goes into the debit or the credit column
    // and the other one is left out of the insert. The column name has to be put into the SQL text
    // because a placeholder can stand for a value but not for a name. The temporary UTF-8 text
    // lives until Exec returns, so passing its pointer is valid.
    static void Lcto(int chave, const char *valor, bool debito)
    {
        Exec(S("insert into FPRLCTOCTB (CODIGOESCRIT, FPRCHAVELCTOCTB, DATALCTOCTB, VALORLCTOCTB, %1) "
               "values (1, ?, ?, ?, 1)")
                 .arg(debito ? S("CONTACTBDEB") : S("CONTACTBCRED"))
                 .toUtf8()
                 .constData(),
             {chave, D(10, 1), V(valor)});
    }
    // The default date falls inside the January range that Auditar uses by default. In the planted
    // data a vistaPrazo of 2 is a term sale and 1 a cash sale, a difference the audit of group 8
    // depends on.
    static void Nota(const char *serie, int numero, int cliente, int vistaPrazo, const QDate &emissao = D(10, 1))
    {
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "VISTAPRAZO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, ?, 1, ?, 1)",
             {S(serie), numero, cliente, emissao, emissao, vistaPrazo, QDateTime(emissao, QTime(8, 0))});
    }
    // A null serie makes a receivable typed by hand, a filled one a receivable that came from an
    // invoice. The document number is text, which decides how the numbers sort.
    static void Receber(const char *doc, int cliente, const QVariant &serie)
    {
        Exec("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, DATAEMISSAOCR, DATAVCTOCR, "
             "VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, 10, 1, ?, 1)",
             {S(doc), cliente, serie, D(10, 1), D(10, 2), QDateTime(D(10, 1), QTime(8, 0))});
    }
    // Ties a cash entry to a transaction. The value is fixed at 1, since the audits planted here
    // look at the account and the direction of the line; tipoMov is -1 or 1.
    static void Linha(int acerto, int caixa, int conta, int tipoMov)
    {
        Exec("insert into FPRACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, "
             "ORIGEMCAIXA) values (1, ?, ?, ?, ?, 1, 1)",
             {acerto, caixa, conta, tipoMov});
    }

    // One finding per audit; beside each, what the audit must pass over.
    void Plantar()
    {
        Cliente(100, "Sem Vínculo");
        Cliente(101, "Completo");
        // This link to a person is what client 100 lacks. Client 100 therefore gives one finding
        // through a receivable, one through a payable and one through an invoice, while 101
        // appears in the same documents and gives none.
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 7 where CODIGOPESSOAFIN = 101");
        Exec("insert into ENDERECO (CODIGOENDERECO) values (1)");
        // The default address lets client 101 pass the address audit with invoices A-2 and A-3.
        // The address row is inserted first so that this link has something to point to.
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (101, 1, 1)");
        // The cash accounts may already be there from the base fixture, so they are added just
        // when absent. The expected message quotes "Conta 1", so a row that already exists must
        // carry that same description.
        for (int c : {1, 2})
            if (!nDMSQLDataSet::PegarTemRegistro(S("CAIXACONTA"), S("CODIGOCAIXACONTA = ?"), {c}))
                Exec("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (?, ?)",
                     {c, S("Conta %1").arg(c)});

        // Chart: group 3 is the income statement; 31 without a full split, 32 with.
        Exec("insert into FPRCFGCONTA (CODIGOCFGCONTA, MASCGRUPO3, TIPOGRUPO3) values ('1', '9.9.99', 3)");
        // Both accounts are classified under 3, the group configured above, so both are candidates
        // for the split audit and differ only in their percentages.
        Exec("insert into FPRCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA) values "
             "(31, 2, '3.1.01', 'Receita A'), (32, 2, '3.1.02', 'Receita B')");
        // Account 31 adds up to 50 and is reported, 32 adds up to 100 and passes. The 50 is used a
        // second time: it is the configured share against which the split of cash entry 1 is
        // compared.
        Exec("insert into FPRCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (31, 1, 50), (32, 1, "
             "100)");
        // With an account on service 11, the audit for services without one is left with service
        // 10, the item of invoice A-1.
        Exec("update SERVICOESCRIT set CODIGOCAIXAPLANO = 31 where CODIGOSERVICOESCRIT = 11");

        // Invoices: A-1 of the unlinked client without address, item of service 10 (no code, no account);
        // A-2 of the complete client, item of service 11, term sale unbalanced; A-3 cash sale unbalanced.
        Nota("A", 1, 100, 2);
        Nota("A", 2, 101, 2);
        Nota("A", 3, 101, 1);
        Nota("A", 4, 100, 2, D(10, 3)); // outside the range
        // The municipal code is stored on the invoice item as well as on the service. The null on
        // the item of A-1 gives the finding, and the '0107' on A-2 is the record to pass over.
        Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "CODIGOMUNICIPAL) values (1, 'A', 1, 1, 10, null), (1, 'A', 2, 1, 11, '0107')");
        // One entry for each invoice and on opposite sides: A-2 has 10 in debits against nothing,
        // A-3 has 5 in credits against nothing. The balance check is so exercised in both
        // directions.
        Lcto(5, "10", true);
        Lcto(6, "5", false);
        Exec("insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, FPRCHAVELCTOCTB) values "
             "(1, 'A', 2, 5), (1, 'A', 3, 6)");

        // Receivables: 9 and 10 typed for the unlinked client; R2 of an invoice, unbalanced; R3 balanced.
        Receber("9", 100, QVariant());
        // As text "10" sorts before "9", because '1' comes before '9'. The finding for client 100
        // must therefore name "10", although 9 is the smaller number; R2, also of client 100,
        // sorts after both.
        Receber("10", 100, QVariant());
        Receber("R2", 100, S("A"));
        Receber("R3", 101, QVariant());
        // R2 receives 100 in debits and 90 in credits, a difference of 10, so it is reported. R3
        // receives 50 on both sides and is passed over.
        Lcto(1, "100", true);
        Lcto(2, "90", false);
        Lcto(3, "50", true);
        Lcto(4, "50", false);
        Exec("insert into CONTARECEBERCTB (CODIGOESCRIT, NUMERODCTOCR, FPRCHAVELCTOCTB) values "
             "(1, 'R2', 1), (1, 'R2', 2), (1, 'R3', 3), (1, 'R3', 4)");
        // Two receivables that differ in person and account: 70 on account 31 is to be reported
        // for its missing accounting table, 71 on account 32 is not.
        Exec("insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, "
             "CODIGOCONTA, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, SITUACAOREC) values "
             "(1, 1, 70, 100, 31, ?, ?, 10, 10, 1), (1, 1, 71, 101, 32, ?, ?, 10, 10, 1)",
             {D(10, 1), D(10, 2), D(10, 1), D(10, 2)});
        // Gives account 32 its accounting table for receivables. Account 31 gets none here, which
        // is what the finding on receivable 70 rests on.
        Exec("insert into TABELACTBFINCAIXAPLANO (CODIGOESCRIT, CODIGOTABCTBFIN, CODIGOCAIXAPLANO) values (1, 1, 32)");

        // Payables: 5 of the unlinked person on account 31 (no table), unbalanced; 6 complete.
        Exec("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA, "
             "DATALANCAMENTOPAGCAB, TIPOVENCTOCAB, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB) values "
             "(1, 5, 100, 31, ?, 1, 1, ?, 10), (1, 6, 101, 32, ?, 1, 1, ?, 10)",
             {D(10, 1), D(10, 2), D(10, 1), D(10, 2)});
        // Payable 5 has a single debit of 1 and no credit, so it is out of balance; payable 6 has
        // 2 on both sides.
        Lcto(7, "1", true);
        Lcto(8, "2", true);
        Lcto(9, "2", false);
        Exec("insert into FPRCONTAPAGARCABCTB (CODIGOESCRIT, CODIGOPAGARCAB, FPRCHAVELCTOCTB) values "
             "(1, 5, 7), (1, 6, 8), (1, 6, 9)");
        // Account 32 gets a table for all four types, 0 to 3, and 31 for none. That is why 31
        // comes up in four messages, one each for provision, receipt/payment, credit movement and
        // debit movement, and 32 in no such message.
        Exec(
            "insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (32, 0, 1), (32, 1, 1), "
            "(32, 2, 1), (32, 3, 1)");

        // Cash entries: 1 on account 31 (value 100, split 40 of the configured 50); 2 on 32, fully split.
        Exec("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, "
             "VALORCAIXA) values (1, 1, ?, 1, 31, 1, 100), (1, 2, ?, 1, 32, 1, 200)",
             {D(10, 1), D(10, 1)});
        // Entry 1 has 40 of its 100 on the cost centre, 40 percent against the 50 configured for
        // account 31, and is reported. Entry 2 has 200 of 200, which matches the 100 configured
        // for account 32.
        Exec("insert into FPRCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO) "
             "values (1, 1, 1, 40, 1), (1, 2, 1, 200, 1)");
        // The contract split of service 11 (account 31... of entry 2's account 32 no service): client 100 at 60 %.
        Exec("update SERVICOESCRIT set CODIGOCAIXAPLANO = 32 where CODIGOSERVICOESCRIT = 12");
        // The split of client 100 for service 11 stops at 60 and is reported; the one of client
        // 101 for service 12 reaches 100 and passes.
        Exec("insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO, "
             "PERCENTUALCC) values (1, 100, 11, 1, 60), (1, 101, 12, 1, 100)");

        // Transactions: 500 a payment (entry 1 on 31, a receipt on cash account 1 without table, unbalanced);
        // 501 a payment on 32 (entry 2, a receipt on cash account 2 with table, balanced); 502 a movement on 31
        // (credit and debit) and on 32.
        Exec("insert into FPRACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO) values "
             "(1, 500, ?, 1, 2), (1, 501, ?, 1, 2), (1, 502, ?, 1, 3)",
             {D(10, 1), D(10, 1), D(10, 1)});
        // Cash entry 1 belongs to transaction 500 and entry 2 to 501. Through these lines the
        // split finding can name the transaction instead of the cash entry.
        Linha(500, 1, 31, -1);
        Linha(501, 2, 32, -1);
        // Transaction 502 moves both accounts in both directions, so account 31 must give a credit
        // and a debit finding while 32 gives neither. Entries 11 to 14 have no row in FPRCAIXA, so
        // 502 adds nothing to the cost centre audit.
        Linha(502, 11, 31, -1);
        Linha(502, 12, 31, 1);
        Linha(502, 13, 32, -1);
        Linha(502, 14, 32, 1);
        // The settlements carry the transaction and the received rows below carry the cash
        // account. They meet on the document number, 11 and 12, held as a number here and as text
        // there.
        Exec("insert into FPRCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA, "
             "DATALANCAMENTOBAIXA, VALORBAIXA, CODIGOACERTO) values (1, 1, 11, 1, ?, 1, 500), (1, 1, 12, 1, ?, 1, 501)",
             {D(10, 1), D(10, 1)});
        Exec("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, CODIGOCAIXACONTA) values "
             "(1, '11', 1, ?, 1), (1, '12', 1, ?, 2)",
             {D(10, 1), D(10, 1)});
        // Cash account 2 has a debit and a credit table. Account 1 has no row, so the receipt in
        // transaction 500 is reported and the one in 501 is not.
        Exec("insert into TABELACTBFINCAIXACONTA (CODIGOESCRIT, CODIGOCAIXACONTA, CODIGOTABCTBFINDEB, "
             "CODIGOTABCTBFINCRED) values (1, 2, 1, 1)");
        // Transaction 500 gets a lone debit of 3, while 501 gets 2 on both sides. Transaction 502
        // has no accounting entries and must not count as unbalanced.
        Lcto(10, "3", true);
        Lcto(11, "2", true);
        Lcto(12, "2", false);
        Exec("insert into FPRACERTOCTB (CODIGOESCRIT, CODIGOACERTO, FPRCHAVELCTOCTB) values "
             "(1, 500, 10), (1, 501, 11), (1, 501, 12)");
    }

    // The groups go in as their numbers joined by semicolons, and dates as day/month/year text,
    // the form a user types. The defaults cover January 2024 for office 1, where the fixture
    // plants its findings.
    TnResultadoExecucao Auditar(const char *grupos, const char *inicio = "01/01/2024", const char *fim = "31/01/2024",
                                const char *escrit = "1")
    {
        TnDMPowerParam &dp = Ferramenta("TKalvoDPAuditoriaDados");
        dp.npqPowerParam().AplicarValores({S("pAuditoria=") + S(grupos), S("pDataIni=") + S(inicio),
                                           S("pDataFim=") + S(fim), S("pCodigoEscrit=") + S(escrit)});
        return Executar();
    }
    // The grid: a header as "# caption", a finding as "kind: message".
    QStringList Lista() const
    {
        // Reads the rows by zero-based index, whereas SetRecNo counts from one. A position found
        // in this list therefore needs 1 added before it is used to move the grid.
        QStringList r;
        TnClientDataSet &g = Grade();
        for (int i = 0; i < g.RecordCount(); ++i) {
            const QString cadastro = g.ValueAt(i, g.FieldIndex(S("Cadastro"))).toString();
            r << (g.ValueAt(i, g.FieldIndex(S("Cabecalho"))).toInt() == 1
                      ? QString(S("# ") + cadastro)
                      : QString(cadastro + S(": ") + g.ValueAt(i, g.FieldIndex(S("Auditoria"))).toString()));
        }
        return r;
    }

    // The modal handler that was in place before a test installed its own.
    TnExibirModal FExibirAnterior;
};

TEST_F(DbAuditoriaDadosTest, EveryAuditFindsWhatItsFixturePlantsAndNothingElse)
{
    const TnResultadoExecucao r = Auditar("0;1;2;3;4;5;6;7;8;9");
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Ten group numbers are selected but eight headers are expected, because 0 and 5 are parents
    // without audits of their own. The order is part of the check: findings stand under the group
    // that ran them, so unbalanced invoices come under the receivables and not under a heading of
    // their own.
    const QStringList esperada = {
        S("# Cadastros - Pessoas"),
        S("Pessoa Financeiro: Cliente 100 (Sem Vínculo), associado à nota fiscal \"A-1\", não possui endereço padrão"),
        // One row per person, naming the document that sorts first as text.
        S("Pessoa Financeiro: Pessoa 100 (Sem Vínculo), associada à conta a receber \"10\", não está associado a um "
          "cliente/fornecedor"),
        S("Pessoa Financeiro: Pessoa 100 (Sem Vínculo), associada à conta a pagar \"5\", não está associado a um "
          "cliente/fornecedor"),
        S("Pessoa Financeiro: Pessoa 100 (Sem Vínculo), associada à nota fiscal \"A-1\", não está associado a um "
          "cliente/fornecedor"),
        S("# Cadastros - Serviços"),
        S("Serviços: Serviço 10 (Honorários) não possuia código municipal na geração da nota fiscal \"A-1\". Por "
          "favor, verifique o campo \"Código Municipal\" deste serviço e gere a nota fiscal novamente"),
        S("Serviços: Serviço 10 (Honorários), incluido na nota fiscal \"A-1\", não está vinculado a um plano de "
          "contas"),
        S("# Cadastros - Contratos"),
        S("Contratos: Contrato do cliente 100 (Sem Vínculo) para o serviço 11 (Folha) possui somatório do percentual "
          "de rateio diferente de 100%"),
        S("# Cadastros - Contas Resultado"),
        S("Contas Resultado: Conta 31 (3.1.01) não possui rateio configurado ou o somatório do percentual difere de "
          "100%"),
        S("# Movimentos - Contas a Receber"),
        S("Tabelas Contábeis Plano Despesa / Receita: Plano de contas 31 (Receita A) associado a conta a receber "
          "\"70\", porém sem ligação com tabela contábil"),
        S("Conta a Receber: Conta a receber \"R2\" com diferença de débitos e créditos nos lançamentos contábeis"),
        S("Nota Fiscal: Nota fiscal A-2 com diferença de débitos e créditos nos lançamentos contábeis"),
        S("Nota Fiscal: Nota fiscal A-3 com diferença de débitos e créditos nos lançamentos contábeis"),
        S("# Movimentos - Contas a Pagar"),
        S("Plano de Contas: Plano de contas 31 (Receita A) associado a conta a pagar \"5\", porém sem ligação com "
          "tabela contábil (Tipo \"Provisão\")"),
        S("Conta a Pagar: Conta a pagar \"5\" com diferença de débitos e créditos nos lançamentos contábeis"),
        S("# Movimentos - Área de trabalho (Transações)"),
        S("Tabelas Contábeis Conta: Conta caixa 1 (Conta 1) associado a recebimento efetuado na transação \"500\", "
          "porém sem ligação com tabela contábil"),
        S("Plano de Contas: Plano de contas 31 (Receita A) associado a pagamento efetuado na transação \"500\", porém "
          "sem ligação com tabela contábil (Tipo \"Recebimento/Pagamento\")"),
        S("Transação: Transação \"500\" com diferença de débitos e créditos nos lançamentos contábeis"),
        S("Plano de Contas: Plano de contas 31 (Receita A) associado a movimentação de crédito (transação \"502\"), "
          "porém sem ligação com tabela contábil (Tipo \"Movimento Crédito\")"),
        S("Plano de Contas: Plano de contas 31 (Receita A) associado a movimentação de débito (transação \"502\"), "
          "porém sem ligação com tabela contábil (Tipo \"Movimento Débito\")"),
        S("# Rateio Centros de Custo - Área de trabalho (Transações)"),
        S("Transação: O percentual rateado para os centros de custos na conta 31 (Receita A) da transação \"500\" "
          "difere do configurado no cadastro Plano de Contas"),
    };
    // Whole lists are compared, so an extra finding from a record that should be passed over fails
    // the test just as a missing one does.
    EXPECT_EQ(Lista(), esperada) << Lista().join(u'\n').toStdString();
    // The message tree holds the same list: a group line per header, a warning per finding.
    QStringList arvore;
    // A header loses its "# " and takes type 2, a finding keeps its text and takes type 1.
    for (const QString &l : esperada)
        arvore << (l.startsWith(u'#') ? S("2:") + l.mid(2) : S("1:") + l);
    EXPECT_EQ(MensagensFerramenta(), arvore);
}

TEST_F(DbAuditoriaDadosTest, SelectionRangeAndOfficeDecideWhatRuns)
{
    // Another range or office: an empty list, without headers.
    EXPECT_TRUE(Auditar("0;1;2;3;4;5;6;7;8;9", "01/02/2024", "29/02/2024").Ok());
    // The incomplete splits of the contract and of account 31 carry no date in the fixture, yet
    // they must vanish too. Those audits are thus expected to depend on what moved in the period,
    // not just on the register.
    EXPECT_TRUE(Lista().isEmpty());
    // An office that does not exist is refused, as in every process.
    const TnResultadoExecucao semEscritorio = Auditar("1;2;3;4;6;7;8;9", "01/01/2024", "31/01/2024", "2");
    // An unknown office ends as Recusado, while reversed dates further down end as Erro. The two
    // statuses are checked apart on purpose, along with their texts.
    EXPECT_EQ(semEscritorio.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(semEscritorio.Mensagem, S("O escritório \"2\" não está cadastrado."));
    EXPECT_TRUE(Lista().isEmpty());
    // Only the two parents: no statement at all.
    EXPECT_TRUE(Auditar("0;5").Ok());
    EXPECT_TRUE(Lista().isEmpty());
    // The transactions alone still list the unbalanced cash-sale invoices, under the receivables.
    EXPECT_TRUE(Auditar("8").Ok());
    const QStringList l = Lista();
    // Stops the test before the three rows are read by index from a shorter list. Invoice A-2, a
    // term sale, must not show up here.
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0], S("# Movimentos - Contas a Receber"));
    EXPECT_EQ(l[1], S("Nota Fiscal: Nota fiscal A-3 com diferença de débitos e créditos nos lançamentos contábeis"));
    EXPECT_EQ(l[2], S("# Movimentos - Área de trabalho (Transações)"));
    // The dates the wrong way round.
    const TnResultadoExecucao r = Auditar("1", "01/02/2024", "01/01/2024");
    EXPECT_EQ(r.Status, TnStatusExecucao::Erro);
    EXPECT_EQ(r.Mensagem, S("A data inicial não pode ser superior a data final"));
}

TEST_F(DbAuditoriaDadosTest, OpeningAFindingShowsItsRecordAndTheCorrectedRecordLeavesTheList)
{
    QStringList abertos;
    // Takes the place of showing the form: it notes the class that would open and makes the user's
    // correction at that moment. The previous handler is kept for TearDown.
    FExibirAnterior = nSetExibirModal([&](TnComponent &objeto, int, int) {
        abertos << S(objeto.metaObject()->className());
        // The person corrects the service while its form is open.
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = '0107' where CODIGOSERVICOESCRIT = 10");
        // The null that was planted sits on the invoice item, so correcting the service alone
        // would not be the complete correction.
        Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = '0107' where CODIGOSERVICOESCRIT = 10");
        return true;
    });
    ASSERT_TRUE(Auditar("2").Ok());
    // One header and the two findings of service 10.
    ASSERT_EQ(Lista().size(), 3);
    Grade().SetRecNo(1); // the header: nothing opens
    ASSERT_TRUE(QMetaObject::invokeMethod(&Tab(), "AbrirAuditoria", Qt::DirectConnection));
    EXPECT_TRUE(abertos.isEmpty());
    Grade().SetRecNo(2);
    bool agiu = false;
    // The slot is called by name with a direct connection, so its return value and its effects are
    // there on the next line. Ctrl+Enter on the Auditoria column must open the finding just as
    // AbrirAuditoria does.
    ASSERT_TRUE(QMetaObject::invokeMethod(&Tab(), "nDBGridKeyDown", Qt::DirectConnection, Q_RETURN_ARG(bool, agiu),
                                          Q_ARG(int, Qt::Key_Return), Q_ARG(int, int(Qt::ControlModifier)),
                                          Q_ARG(QString, S("Auditoria"))));
    EXPECT_TRUE(agiu);
    EXPECT_EQ(abertos, QStringList{S("TKalvoDMServicoEscrit")});
    // Rebuilt at once: the municipal code is there now, the missing account is still listed.
    EXPECT_EQ(Lista(), (QStringList{S("# Cadastros - Serviços"),
                                    S("Serviços: Serviço 10 (Honorários), incluido na nota fiscal \"A-1\", não está "
                                      "vinculado a um plano de contas")}));

    // The cash account without accounting table opens the cash accounts' accounting tables.
    ASSERT_TRUE(Auditar("8").Ok());
    // With group 8 alone the rows are the receivables header, invoice A-3, the transactions header
    // and then the cash account finding, hence 4. The next line confirms the position before
    // anything is opened.
    Grade().SetRecNo(4);
    ASSERT_TRUE(Grade().FieldByName(S("Cadastro"))->AsString().startsWith(S("Tabelas Contábeis Conta")));
    ASSERT_TRUE(QMetaObject::invokeMethod(&Tab(), "AbrirAuditoria", Qt::DirectConnection));
    EXPECT_EQ(abertos.last(), S("TKalvoDMTabelaCtbFinCaixaConta"));

    // A transaction opens the financial transaction process on it.
    QString acerto;
    // The returned handler is dropped here because it is the one this test installed earlier;
    // storing it would make TearDown restore a lambda whose captures are gone.
    nSetExibirModal([&](TnComponent &objeto, int, int) {
        abertos << S(objeto.metaObject()->className());
        // Some findings open a plain form that has no parameters, so the transaction code is read
        // just when the object is a parameter process. Otherwise acerto stays empty and the last
        // check fails.
        if (auto *p = dynamic_cast<TnDMPowerParam *>(&objeto))
            acerto = p->Param(S("pCodigoAcerto")).GetAsString();
        return true;
    });
    Grade().SetRecNo(Lista().indexOf(S("Transação: Transação \"500\" com diferença de débitos e créditos nos "
                                       "lançamentos contábeis")) +
                     1);
    ASSERT_TRUE(QMetaObject::invokeMethod(&Tab(), "AbrirAuditoria", Qt::DirectConnection));
    EXPECT_EQ(abertos.last(), S("TnFprDPTransacao"));
    EXPECT_EQ(acerto, S("500"));
}

TEST_F(DbAuditoriaDadosTest, AnAuditOverTablesNotYetHeldIsLeftOutAndSaid)
{
    // PostgreSQL refuses to drop a table that other objects depend on unless cascade is given.
    Exec(UsingPostgres() ? "drop table FPRCONTAPAGARCAB cascade" : "drop table FPRCONTAPAGARCAB");
    ASSERT_TRUE(Auditar("1;7").Ok());
    const QStringList m = MensagensFerramenta().filter(QRegularExpression(S("^1:A auditoria")));
    // Audits 2, 11 and 12 read the dropped table. The filter on the text is needed because
    // ordinary findings also appear with type 1.
    ASSERT_EQ(m.size(), 3) << m.join(u'\n').toStdString();
    EXPECT_EQ(m[0], S("1:A auditoria 2 (Pessoa Financeiro) não foi executada: esta instalação ainda não tem as "
                      "tabelas FPRCONTAPAGARCAB."));
    EXPECT_TRUE(m[1].startsWith(S("1:A auditoria 11 ")));
    EXPECT_TRUE(m[2].startsWith(S("1:A auditoria 12 ")));
    // The people header and the findings by address, receivable and invoice. The payables group
    // has lost both of its audits, so its header must be missing as well.
    EXPECT_EQ(Lista().size(), 4); // the other person audits still ran
}

} // namespace
