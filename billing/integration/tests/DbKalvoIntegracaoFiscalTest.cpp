// The fiscal integration of a month of invoices: the office's output book with its nature lines, withholdings,
// items and PIS/COFINS lines, the input books of the client companies, the persons and products found or created,
// the earlier entries replaced, and the runs that stop and write nothing.
#include "billing/integration/tests/ExportFinFiscalApoio.h"

using namespace KalvoExportFiscalTeste;

namespace
{

class DbKalvoIntegracaoFiscalTest : public DbExportFiscalBase
{
  protected:
    void SetUp() override
    {
        DbExportFiscalBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, 1, "
             "9002001, 7), (1, 1, 9002002, 8)");
        Exec("insert into GRUPOPRODUTO (CODIGOEMPRESA, CODIGOGRUPOPRODUTO, DESCRGRUPOPRODUTO, TIPOGRUPOPRODUTO) "
             "values (1, 1, 'Sintético', 1), (1, 2, 'Serviços', 2), (2, 5, 'Serviços', 2)");
        Exec("insert into OPCAOLUCROPRESUMIDO (CODIGOEMPRESA, DATAOPCAO, APURALUCROPRESUMIDO) values (1, ?, '1')",
             {D(1, 1)});
        Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, SEQUENCIA) values (700, 'José Pessoa', 0)");
        Exec("update PESSOAFINANCEIRO set CODIGOPESSOA = 700 where CODIGOPESSOAFIN = 101");
        // An NFS-e number of 15 digits, kept whole in the history.
        Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '202400000000123' where NUMERONS = 2");
    }

    TnResultadoExecucao Integrar(const QStringList &mais = {})
    {
        QStringList p{S("pTipo=2"), S("pNaturezaAVista=9002001"), S("pNaturezaAPrazo=9002002")};
        p << mais;
        return Exportar(p);
    }
    static QStringList Linhas(const char *sql, const QVariantList &params = {})
    {
        Nutildb::TnSQLResult r = Nutildb::AbrirSQL(S(sql), params);
        QStringList linhas;
        for (r->First(); !r->Eof(); r->Next()) {
            QStringList campos;
            for (int i = 0; i < r->FieldCount(); ++i) {
                TnField *f = r->Fields(i);
                if (f->IsNull())
                    campos << QString();
                else if (f->DataType() == TnFieldType::Date)
                    campos << f->AsDate().toString(S("dd/MM/yyyy"));
                else if (f->DataType() == TnFieldType::Decimal || f->DataType() == TnFieldType::Float)
                    campos << f->AsDecimal().ToString(2);
                else
                    campos << f->AsString().trimmed();
            }
            linhas << campos.join(u'|');
        }
        return linhas;
    }
    // The office as a finance person with a default address (the supplier of the client companies' entries).
    static void EscritorioComoPessoa()
    {
        Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, TIPOINSCFEDERAL) values (1, "
             "'Escritório Um', '11.222.333/0001-44', 2)");
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, SIGLAESTADO, CEP) "
             "values (1, 100, 100, 9909001, 'SP', '09500-000')");
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (1, 1, 1, 10)");
        Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values (1, 1, 2, "
             "'(11) 3333-2222'), (1, 2, 7, 'escritorio@example.com')");
    }
};

TEST_F(DbKalvoIntegracaoFiscalTest, TheOutputBookGetsOneEntryPerInvoiceWithItsLines)
{
    const TnResultadoExecucao r =
        Integrar({S("pMovimento=2;"), S("GerarItensNota=1"), S("pCSTISS=01"), S("pDetalharPisCofins=1")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(Mensagens().mid(Mensagens().size() - 2),
              (QStringList{S("5:Registros gerados nas saídas: 5"), S("5:Concluído: 5 gravados.")}));
    // Invoice 2 carries its NFS-e; the others their own number, a document of model 99 (nature beginning with 9);
    // the cancelled one is marked; a client exempt of state registration does not contribute.
    EXPECT_EQ(Linhas("select CHAVELCTOFISSAI, CODIGOPESSOA, NUMERONF, NUMERONFFINAL, COMPLHIST, SERIENF, "
                     "VALORCONTABIL, CONTRIBUINTE, CODIGOTIPODCTOSINTEGRA, CDMODELO, CANCELADA, CDSITUACAO, "
                     "SIGLAESTADOORIGEM, CODIGOMUNICORIGEM, ORIGEMDADO, CHAVEORIGEM from LCTOFISSAI order by 1"),
              (QStringList{S("1|701|1|1||A|1000.00|0|99|99|0|0|SP|9001|1|FN|1|A|1|"),
                           S("2|700|202400000000123|202400000000123|202400000000123|A|2000.00|1|55|55|0|0|SC|137|1|"
                             "FN|1|A|2|"),
                           S("3|701|3|3||A|1050.00|0|99|99|0|0|SP|9001|1|FN|1|A|3|"),
                           S("4|701|4|4||A|500.00|0|99|99|1|2|SP|9001|1|FN|1|A|4|"),
                           S("5|701|6|6||B|100.00|0|99|99|0|0|SP|9001|1|FN|1|B|6|")}));
    // Nature lines: the accounting table of the prazo nature, ISS figures, and the untaxed part of invoice 3
    // (its reimbursement) as other amount.
    EXPECT_EQ(
        Linhas("select CHAVELCTOFISSAI, CODIGOCFOP, CODIGOTABCTBFIS, ALIQIMPOSTO, BASECALCULOIMPOSTO, "
               "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALORCONTABILIMPOSTO from LCTOFISSAICFOP order by 1"),
        (QStringList{S("1|9002002|8|5.00|1000.00|50.00|0.00|0.00|1000.00"),
                     S("2|9002001|7|5.00|2000.00|100.00|0.00|0.00|2000.00"),
                     S("3|9002002|8|5.00|1000.00|50.00|0.00|50.00|1050.00"),
                     S("4|9002002|8|5.00|500.00|0.00|0.00|0.00|500.00"),
                     S("5|9002002|8|5.00|100.00|5.00|0.00|0.00|100.00")}));
    // Only invoice 2 has withholdings; its tax codes and, without a receivable, its issue date as due date.
    EXPECT_EQ(Linhas("select CHAVELCTOFISSAI, TIPORETENCAO, VALORINSS, VALORISSQN, ALIQISSQN, VALORIRRF, ALIQIRRF, "
                     "TOTALPISCOFINSCSLL, CODIGOIMPOSTOIRRF, VARIACAOIMPOSTOIRRF, CODIGOIMPOSTOPIS, CODIGOIMPOSTOCSLL, "
                     "DATAPREVPISCOFINSCSLL from LCTOFISSAIRETIDO"),
              QStringList{S("2|3|220.00|100.00|5.00|30.00|1.50|93.00|1708|5|5952|5952|05/03/2024")});
    // Item lines: invoice 3's discount comes off its first item, its reimbursement and credit make none; the
    // cancelled invoice makes none.
    EXPECT_EQ(Linhas("select I.CHAVELCTOFISSAI, I.SEQ, P.REFERENPRODUTO, I.UNIDADEMEDIDA, I.QUANTIDADE, I.VALORTOTAL, "
                     "I.BASECALCULOISS, I.VALORISS, I.OUTRASISS, I.CSTISS from LCTOFISSAIPRODUTO I join PRODUTO P on "
                     "P.CODIGOEMPRESA = I.CODIGOEMPRESA and P.CODIGOPRODUTO = I.CODIGOPRODUTO order by 1, 2"),
              (QStringList{S("1|1|Honorários|HR|2.00|600.00|600.00|30.00|0.00|01"),
                           S("1|2|Folha|UN|1.00|400.00|400.00|20.00|0.00|01"),
                           S("2|1|Honorários|HR|1.00|2000.00|2000.00|100.00|0.00|01"),
                           S("3|1|Honorários|HR|1.00|900.00|900.00|45.00|0.00|01"),
                           S("5|1|Honorários|HR|1.00|100.00|100.00|5.00|0.00|01")}));
    // One PIS/COFINS line per item line, at the presumed-profit rates of the office's company.
    EXPECT_EQ(Linhas("select CHAVELCTOFISSAI, SEQ, BASECALCULOPISCOFINS, ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS, "
                     "CDSITUATRIBUTPIS from LCTOFISSAIPISCOFINS where CHAVELCTOFISSAI = 1 order by 2"),
              (QStringList{S("1|1|600.00|0.65|3.90|3.00|18.00|01"), S("1|2|400.00|0.65|2.60|3.00|12.00|01")}));
    // One product per description, in the company's analytic group; one person for the client without one,
    // linked to its finance person.
    EXPECT_EQ(Linhas("select CODIGOPRODUTO, REFERENPRODUTO, CODIGOGRUPOPRODUTO, UNIDADEMEDIDA, DACONALIQPISSAI, "
                     "INDICADORTIPO from PRODUTO order by 1"),
              (QStringList{S("1|Honorários|2|HR|0.65|0"), S("2|Folha|2|UN|0.65|0")}));
    EXPECT_EQ(Linhas("select CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE "
                     "from PESSOA where CODIGOPESSOA > 700"),
              QStringList{S("701|Ana Ltda|12.345.678/0001-90|SP|9001|11|44445555")});
    EXPECT_EQ(Linhas("select CODIGOPESSOA from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 100"), QStringList{S("701")});
}

TEST_F(DbKalvoIntegracaoFiscalTest, ASecondRunReplacesTheEntriesOfItsOwnInvoicesOnly)
{
    ASSERT_TRUE(Integrar({S("pMovimento=2;"), S("GerarItensNota=1"), S("pCSTISS=01")}).Ok());
    // An entry another origin wrote for the same company stays.
    Exec("insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, ORIGEMDADO, CHAVEORIGEM) "
         "values (1, 50, 1, ?, 3, 'DP|1|A|1|')",
         {D(1, 3)});
    Exec("insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CHAVEDUPLICATASAI, "
         "NUMEROPARCELA, SEQDUPLICATA) values (1, 2, 1, 1, '01', 1)");
    const TnResultadoExecucao r =
        Integrar({S("pMovimento=2;"), S("GerarItensNota=1"), S("pCSTISS=01"), S("pSerieNS=A")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Series B kept its first entry; series A's four came again under new keys, with their lines only.
    EXPECT_EQ(
        Linhas("select CHAVELCTOFISSAI, CHAVEORIGEM from LCTOFISSAI where ORIGEMDADO = 1 order by 1"),
        (QStringList{S("5|FN|1|B|6|"), S("51|FN|1|A|1|"), S("52|FN|1|A|2|"), S("53|FN|1|A|3|"), S("54|FN|1|A|4|")}));
    EXPECT_EQ(Qtd("LCTOFISSAI", "ORIGEMDADO = 3"), 1);
    EXPECT_EQ(Qtd("LCTOFISSAICFOP"), 5);
    EXPECT_EQ(Qtd("LCTOFISSAIRETIDO"), 1);
    EXPECT_EQ(Qtd("LCTOFISSAIPRODUTO"), 5);
    EXPECT_EQ(Qtd("LCTOFISSAIRETIDOPAGAMENTO"), 0);
    // The products and the person of the first run serve the second.
    EXPECT_EQ(Qtd("PRODUTO"), 2);
    EXPECT_EQ(Qtd("PESSOA"), 2);
}

TEST_F(DbKalvoIntegracaoFiscalTest, RowsTheDatabaseRefusesAreListedAndNothingIsKept)
{
    // A nature line and a withholding row already stored under the keys the run takes for invoices 1 and 2.
    Exec("insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO) values (1, 1, 9002002, "
         "2)");
    Exec("insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI) values (1, 2)");
    const TnResultadoExecucao r = Integrar({S("pMovimento=2;")});
    EXPECT_EQ(r.Status, TnStatusExecucao::Abortado);
    // After the warning of the client without address: the office, each refusal under it, the warning, the end,
    // the tally.
    const QStringList m = Mensagens().mid(2);
    ASSERT_EQ(m.size(), 6) << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(m[0], S("0:Escritório 1"));
    EXPECT_TRUE(m[1].startsWith(S("0:CodigoEmpresa:1  "))) << m[1].toStdString();
    EXPECT_TRUE(m[2].startsWith(S("0:CodigoEmpresa:1  "))) << m[2].toStdString();
    EXPECT_EQ(m[3], S("1:Alguns registros não foram gravados devido a erros, verificar!"));
    EXPECT_EQ(m[4], S("0:Processo cancelado! Não foi possível criar os registros no banco de dados."));
    EXPECT_EQ(m[5], S("0:Nada foi gravado."));
    EXPECT_EQ(Qtd("LCTOFISSAI"), 0);
    EXPECT_EQ(Qtd("LCTOFISSAICFOP"), 1);
    EXPECT_EQ(Qtd("PESSOA"), 1);
}

TEST_F(DbKalvoIntegracaoFiscalTest, ARunStoppedByAnErrorWritesNothing)
{
    const struct {
        const char *nome;
        std::function<void()> preparar;
        QStringList parametros;
        const char *mensagem; // of the run's error, or of its error line
    } casos[] = {
        {"a nature without accounting table",
         [] { Exec("delete from CFOP where CODIGOCFOP = 9002002"); },
         {S("pMovimento=2;")},
         "Natureza não existente no destino! \r\nEmpresa: 1\r\nFilial: 1\r\nCFOP: 9002002"},
        {"a company without analytic product group",
         [] {
             Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, "
                  "1, 9002002, 8)");
             Exec("delete from GRUPOPRODUTO where CODIGOEMPRESA = 1");
         },
         {S("pMovimento=2;"), S("GerarItensNota=1"), S("pCSTISS=01")},
         "Não existe nenhum grupo de produtos analítico na empresa destino!"},
        {"an office without a default address, for the client companies' entries",
         [] {
             Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL) values (1, 'Escritório Um', "
                  "2)");
         },
         {S("pMovimento=1;2;")},
         "Pessoa 1 - Escritório Um sem endereço padrão cadastrado, corrija para prosseguir, acesse: Cadastros / "
         "Pessoas"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        const TnResultadoExecucao r = Integrar(c.parametros);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Mensagem == S(c.mensagem) || Mensagens().contains(S("0:") + S(c.mensagem)))
            << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
        for (const char *t : {"LCTOFISSAI", "LCTOFISSAICFOP", "LCTOFISENT", "PRODUTO"})
            EXPECT_EQ(Qtd(t), 0) << t;
        EXPECT_EQ(Qtd("PESSOA"), 1);
        EXPECT_EQ(Linhas("select CODIGOPESSOA from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 100"),
                  QStringList{QString()});
    }
}

TEST_F(DbKalvoIntegracaoFiscalTest, ClientCompaniesGetTheirInputEntries)
{
    EscritorioComoPessoa();
    Exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Cliente José'), (3, 'Cliente Ana')");
    Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 2, CODIGOESTAB = 1 where CODIGOPESSOAFIN = 101");
    Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 3, CODIGOESTAB = 1 where CODIGOPESSOAFIN = 100");
    Exec("insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB) values (2, 1)");
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (2, 1, "
         "9002001, 9), (2, 1, 9002002, 10)");
    Exec("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, DATALCTOFIS, ORIGEMDADO, CHAVEORIGEM) "
         "values (2, 7, 1, ?, 1, 'FN|1|A|202400000000123|')",
         {D(5, 3)});
    const TnResultadoExecucao r = Integrar({S("pMovimento=1;"), S("GerarItensNota=1"), S("pCSTISS=01")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
    // The company not configured in the fiscal module is named once, whatever number of invoices it has.
    EXPECT_EQ(Mensagens().count(S("1:Empresa/Filial: 3/1 não configurada no Fiscal!")), 1);
    EXPECT_EQ(Mensagens().mid(Mensagens().size() - 2),
              (QStringList{S("5:Registros gerados nas entradas: 1"), S("5:Concluído: 1 gravado.")}));
    EXPECT_EQ(Qtd("LCTOFISSAI"), 0);
    // Only the invoice with withholdings; the earlier entry of the same invoice was replaced (next key 8).
    EXPECT_EQ(
        Linhas("select CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, NUMERONF, EMITENTENF, INDPAGTO, "
               "CDMODELO, CHAVEORIGEM from LCTOFISENT"),
        QStringList{S("2|8|1|701|202400000000123|T|2|55|FN|1|A|202400000000123|")});
    // The nature line of an invoice with withholdings carries no accounting table; its withholding row does.
    EXPECT_EQ(Linhas("select CHAVELCTOFISENT, CODIGOCFOP, CODIGOTABCTBFIS from LCTOFISENTCFOP"),
              QStringList{S("8|9002001|")});
    EXPECT_EQ(Linhas("select CHAVELCTOFISENTRETIDO, CHAVELCTOFISENT, CODIGOTABCTBFIS, VALORIRRF, TIPORETPISCOFINSCSLL, "
                     "DATAIRRF, CHAVEORIGEM from LCTOFISENTRETIDO"),
              QStringList{S("1|8|9|30.00|1|05/03/2024|FN|1|A|202400000000123|")});
    EXPECT_EQ(Linhas("select CHAVELCTOFISENT, SEQ, VALORTOTAL from LCTOFISENTPRODUTO"), QStringList{S("8|1|2000.00")});
    // The office became a person of the suite, with its first telephone and its e-mail, linked to its finance person.
    EXPECT_EQ(Linhas("select NOMEPESSOA, SIGLAESTADO, DDDFONE, NUMEROFONE, EMAIL, INSCRESTAD from PESSOA where "
                     "CODIGOPESSOA = 701"),
              QStringList{S("Escritório Um|SP|11|33332222|escritorio@example.com|000.000.000")});
    EXPECT_EQ(Linhas("select CODIGOPESSOA from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 1"), QStringList{S("701")});

    // Without the withholding rule every invoice of a configured company is integrated, the cancelled one never.
    Exec("insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB) values (3, 1)");
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (3, 1, "
         "9002002, 11)");
    ASSERT_TRUE(Integrar({S("pMovimento=1;"), S("pSomenteRetencao=0")}).Ok())
        << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(
        Linhas("select CODIGOEMPRESA, CHAVELCTOFISENT, CHAVEORIGEM from LCTOFISENT order by 1, 2"),
        (QStringList{S("2|9|FN|1|A|202400000000123|"), S("3|1|FN|1|A|1|"), S("3|2|FN|1|A|3|"), S("3|3|FN|1|B|6|")}));
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOTABCTBFIS from LCTOFISENTCFOP order by 1, 2"),
              (QStringList{S("2|9|"), S("3|1|11"), S("3|2|11"), S("3|3|11")}));
}

// The municipal ISS fields of the office's entries: the four fixed ones of municipality 137, or those the fiscal
// module lists for the establishment, asked once for the run.
TEST_F(DbKalvoIntegracaoFiscalTest, TheOfficeMunicipalFieldsGoWithEachEntry)
{
    Exec("update ESTAB set SIGLAESTADO = 'SC', CODIGOMUNIC = 137");
    ASSERT_TRUE(Integrar({S("pMovimento=2;"), S("pSerieNS=A")}).Ok()) << Mensagens().join(S("\n")).toStdString();
    // Client elsewhere, client of 137 with ISS withheld, elsewhere, cancelled.
    EXPECT_EQ(Linhas("select CHAVELCTOFISSAI, CODIGOCAMPO, VALOR from LCTOFISSAIVALORISS where CODIGOCAMPO = 147 "
                     "order by 1"),
              (QStringList{S("1|147|F"), S("2|147|S"), S("3|147|F"), S("4|147|C")}));
    EXPECT_EQ(Linhas("select CODIGOCAMPO, VALOR from LCTOFISSAIVALORISS where CHAVELCTOFISSAI = 1 order by 1"),
              (QStringList{S("145|N"), S("146|0"), S("147|F"), S("148|17199")}));
    EXPECT_TRUE(Dialogs().Chamadas().isEmpty());
}

TEST_F(DbKalvoIntegracaoFiscalTest, FieldsTheFiscalModuleListsAreAskedOnceForTheRun)
{
    Exec("insert into CAMPOISS (CODIGOEMPRESA, CODIGOESTAB, TIPOREGISTRO, CODIGOCAMPO, DESCRCAMPO, OPCOES) values "
         "(1, 1, 1, 20, 'Regime', 'Normal;Estimativa'), (1, 1, 1, 21, 'Local', 'Dentro;Fora')");
    Dialogs().ResponderLista(S("Estimativa"));
    Dialogs().ResponderLista(S("Fora"));
    ASSERT_TRUE(Integrar({S("pMovimento=2;"), S("pSerieNS=A")}).Ok()) << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(Dialogs().Chamadas().size(), 2);
    EXPECT_EQ(Qtd("LCTOFISSAIVALORISS"), 8);
    EXPECT_EQ(Linhas("select CODIGOCAMPO, VALOR from LCTOFISSAIVALORISS where CHAVELCTOFISSAI = 4 order by 1"),
              (QStringList{S("20|Estimativa"), S("21|Fora")}));
}

// An office of municipality 88 (SC) takes the fixed natures by where the client is, whatever the panel says.
TEST_F(DbKalvoIntegracaoFiscalTest, AnOfficeOfMunicipality88TakesTheNaturesByTheClientsPlace)
{
    Exec("update ESTAB set SIGLAESTADO = 'SC', CODIGOMUNIC = 88");
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, 1, "
         "9202001, 21), (1, 1, 9203002, 32)");
    ASSERT_TRUE(Integrar({S("pMovimento=2;"), S("pSerieNS=A")}).Ok()) << Mensagens().join(S("\n")).toStdString();
    EXPECT_EQ(Linhas("select CHAVELCTOFISSAI, CODIGOCFOP, CODIGOTABCTBFIS from LCTOFISSAICFOP order by 1"),
              (QStringList{S("1|9203002|32"), S("2|9202001|21"), S("3|9203002|32"), S("4|9203002|32")}));
}

} // namespace
