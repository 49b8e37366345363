// The IBPT table import: what it writes from one file or a folder, update mode, sequences, the duplicate listing, the
// parameter checks, and the files it refuses without writing anything.
#include "framework/core/Registry.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/PowerParam.h"
#include "tests/support/AcoesTeste.h"
#include "tests/support/DbAdminTest.h"
#include "tests/support/EscritaConcorrente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Decodes the accented literals as UTF-8, so expected texts and file contents compare as real
// characters whatever the machine's locale.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

const char *const kCabecalho = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                               "vigenciainicio;vigenciafim;chave;versao;fonte";

// A service row of a table file (type 1), with the rates as written in the file.
QString Linha(int codigo, const char *descricao, const char *federal = "13.45", const char *estadual = "0",
              const char *municipal = "2,5", const char *inicio = "01/01/2024", const char *fim = "30/06/2024",
              int tipo = 1)
{
    // The two numbers fill %1 and %2 one after the other. The six texts then go in together, so a
    // percent sign inside a description is not taken for a later placeholder. The import rate is
    // fixed at 15.20, and the defaults mix a point (13.45) with a comma (2,5) so that both
    // separators pass through each ordinary import.
    return S("%1;;%2;%3;%4;15.20;%5;%6;%7;%8;A1B2C3;24.1.A;IBPT\r\n")
        .arg(codigo)
        .arg(tipo)
        .arg(S(descricao), S(federal), S(estadual), S(municipal), S(inicio), S(fim));
}

// Drives the import from outside: Arquivo writes a table file, Importar runs the registered
// process by name, and Servicos and Aliquotas read both tables back as one line of text per row. A
// test can therefore compare whole tables with a list, and an unexpected extra row fails it as
// surely as a wrong value.
class DbAtualizarIndiceIBPTTest : public KalvoDbAdminTest
{
  protected:
    // A table file in the test's folder (or `pasta` below it), header first unless told otherwise.
    QString Arquivo(const QString &nome, const QString &linhas, bool cabecalho = true, const QString &pasta = QString(),
                    const QByteArray &antes = QByteArray())
    {
        const QString dir = pasta.isEmpty() ? TempPath() : TempPath() + QLatin1Char('/') + pasta;
        // Succeeds when the folder already exists, so several files can be put in the same folder
        // by separate calls.
        QDir().mkpath(dir);
        const QString caminho = dir + QLatin1Char('/') + nome;
        QFile f(caminho);
        // Opening for writing truncates, so a second call with the same name replaces the file.
        // The update test relies on this to offer changed rates under an unchanged name.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes go before the header because a byte order mark counts only at the very start
        // of a file.
        f.write(antes);
        if (cabecalho)
            f.write(QByteArray(kCabecalho) + "\r\n");
        f.write(linhas.toUtf8());
        // The local QFile is closed and flushed when the method returns, so the import finds the
        // complete contents on disk.
        return caminho;
    }
    TnResultadoExecucao Importar(const QString &caminho, bool atualizar = false, bool pasta = false)
    {
        // Messages of an earlier run would otherwise satisfy a later check, since several tests
        // import more than once.
        FMensagens.clear();
        QStringList valores{S("pProcessamento=") + (atualizar ? S("1") : S("0")),
                            S("pTipoLocal=") + (pasta ? S("1") : S("0"))};
        // Only the parameter of the chosen place is sent. A folder run gives pTipoLocal=1 and
        // pDiretorio=..., and a file run gives pTipoLocal=0 and pCaminhoArquivo=...; the other one
        // keeps its initial value.
        valores << (pasta ? S("pDiretorio=") : S("pCaminhoArquivo=")) + caminho;
        return nExecutarProcessoPorNome(S("TKalvoDPAtualizarIndiceIBPTLeiTransp"), valores, &FMensagens);
    }
    // Each rate as "code state seq start end federal importado estadual municipal chave fonte".
    QStringList Aliquotas()
    {
        // The ordering by code, state and sequence fixes the position of each row, which the tests
        // need for first(), last() and whole-list comparisons.
        Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
            S("select CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA, DATAFINALALIQUOTA, "
              "PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA, "
              "PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA from LEITRANSPSERVICOALIQUOTA "
              "order by CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA"));
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList campos;
            for (int i = 0; i < ds->FieldCount(); ++i) {
                TnField *f = ds->Fields(i);
                // Dates and decimals are formatted here by type, so the text depends neither on
                // the locale nor on the scale of the column. A stored 15.20 is normalised and
                // reads 15.2.
                if (f->DataType() == TnFieldType::Date)
                    campos << f->AsDate().toString(S("dd/MM/yyyy"));
                else if (f->DataType() == TnFieldType::Decimal)
                    campos << f->AsDecimal().Normalized().ToString();
                else
                    campos << f->AsString();
            }
            out << campos.join(QLatin1Char(' '));
        }
        return out;
    }
    QStringList Servicos()
    {
        // The type comes last, after the description, so "101 Contabilidade 1" is service 101 of
        // type 1.
        Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(S("select CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT "
                                                      "from LEITRANSPSERVICO order by CODIGOSERVICOIBPT"));
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->Fields(0)->AsString() + S(" ") + ds->Fields(1)->AsString() + S(" ") + ds->Fields(2)->AsString();
        return out;
    }
    // Filled by the latest Importar call and read by the checks that follow it.
    QString FMensagens;
};

TEST_F(DbAtualizarIndiceIBPTTest, ImportsServicesAndRatesOfOneFile)
{
    // Each row carries a case: 101 has blanks around its description, which must be trimmed; 102
    // has a decimal comma and two empty rates, which must become 0; 2204 is of type 0, not a
    // service, and must be skipped. The blank line at the end must not count as a short row.
    const QString arquivo =
        Arquivo(S("TabelaIBPTaxSP24.1.A.csv"),
                Linha(101, "  Serviço de contabilidade ") + Linha(102, "Auditoria", "1,5", "", "") +
                    Linha(2204, "Produto NCM", "4", "5", "6", "01/01/2024", "30/06/2024", 0) + S("\r\n"));
    const TnResultadoExecucao r = Importar(arquivo);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << FMensagens.toStdString();
    // Four is two services plus two rates, because both tables add to the count.
    EXPECT_TRUE(FMensagens.contains(S("4 registro(s) importado(s)!"))) << FMensagens.toStdString();
    EXPECT_EQ(Servicos(), (QStringList{S("101 Serviço de contabilidade 1"), S("102 Auditoria 1")}));
    // The last value is 24.1.A, the twelfth column of the row, and not the IBPT of the thirteenth.
    // This agrees with the refusal of rows that have fewer than 12 fields.
    EXPECT_EQ(Aliquotas(), (QStringList{S("101 SP 1 01/01/2024 30/06/2024 13.45 15.2 0 2.5 A1B2C3 24.1.A"),
                                        S("102 SP 1 01/01/2024 30/06/2024 1.5 15.2 0 0 A1B2C3 24.1.A")}));

    // Again without update: the stored rates stay and nothing is counted.
    const QString alterado = Arquivo(S("TabelaIBPTaxSP24.1.A.csv"), Linha(101, "Serviço de contabilidade", "9.99"));
    ASSERT_TRUE(Importar(alterado).Ok());
    EXPECT_TRUE(FMensagens.contains(S("Nenhum registro encontrado para inserir ou atualizar.")))
        << FMensagens.toStdString();
    EXPECT_EQ(Aliquotas().first(), S("101 SP 1 01/01/2024 30/06/2024 13.45 15.2 0 2.5 A1B2C3 24.1.A"));

    // With update: overwritten in place (same sequence, dates kept), one per row.
    ASSERT_TRUE(Importar(alterado, true).Ok());
    // Only the rate is counted, as service 101 is already stored with this description.
    EXPECT_TRUE(FMensagens.contains(S("1 registro(s) importado(s)!"))) << FMensagens.toStdString();
    EXPECT_EQ(Aliquotas().first(), S("101 SP 1 01/01/2024 30/06/2024 9.99 15.2 0 2.5 A1B2C3 24.1.A"));
    // Service 102 is not in the changed file, and its rate must survive: an update touches the
    // rows it reads and does not clear the rest.
    EXPECT_EQ(Aliquotas().size(), 2);
}

TEST_F(DbAtualizarIndiceIBPTTest, FolderOfStatesSequencesAndNewPeriods)
{
    // Code 101 appears twice for the same state and period. The second row must become a rate of
    // its own and not be dropped as already stored.
    Arquivo(S("TabelaIBPTaxSP24.1.A.csv"), Linha(101, "Contabilidade") + Linha(101, "Contabilidade", "2"), true,
            S("tabelas"));
    // Both the state in lower case and the mixed-case extension must be accepted, and the state is
    // stored as RJ.
    Arquivo(S("TabelaIBPTaxrj24.1.A.Csv"), Linha(101, "Contabilidade", "3"), true, S("tabelas"));
    // Its contents would be refused as a table, so the run succeeds only if files with another
    // extension are passed over.
    Arquivo(S("leiame.txt"), S("não é tabela"), false, S("tabelas"));
    const TnResultadoExecucao r = Importar(TempPath() + S("/tabelas"), false, true);
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // One service for both states; a code twice in one file gets consecutive sequences.
    EXPECT_TRUE(FMensagens.contains(S("4 registro(s) importado(s)!"))) << FMensagens.toStdString();
    // The service is written once although three rows name it. With the three rates it makes up
    // the four records of the message.
    EXPECT_EQ(Servicos(), QStringList{S("101 Contabilidade 1")});
    EXPECT_EQ(Aliquotas(), (QStringList{S("101 RJ 1 01/01/2024 30/06/2024 3 15.2 0 2.5 A1B2C3 24.1.A"),
                                        S("101 SP 1 01/01/2024 30/06/2024 13.45 15.2 0 2.5 A1B2C3 24.1.A"),
                                        S("101 SP 2 01/01/2024 30/06/2024 2 15.2 0 2.5 A1B2C3 24.1.A")}));

    // The next period of SP follows the stored sequences.
    const QString novo =
        Arquivo(S("TabelaIBPTaxSP24.2.A.csv"), Linha(101, "Contabilidade", "4", "0", "0", "01/07/2024", "31/12/2024"));
    // Update mode is off, yet the row is written, because a rate of another period is a new one
    // and not a change to a stored one.
    ASSERT_TRUE(Importar(novo).Ok());
    // SP already holds sequences 1 and 2, so the new rate takes 3. It is the last row since SP
    // sorts after RJ.
    EXPECT_EQ(Aliquotas().last(), S("101 SP 3 01/07/2024 31/12/2024 4 15.2 0 0 A1B2C3 24.1.A"));
}

TEST_F(DbAtualizarIndiceIBPTTest, BadFilesAreRefusedNamingFileAndLineAndWriteNothing)
{
    // The message is compared as a prefix, so a case may stop before the end of the real text.
    // What it does give has to match exactly, including file name and line.
    struct Caso {
        const char *nome;
        QString linhas;
        bool cabecalho;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + Linha(102, "B", "1,2,3"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: a alíquota federal \"1,2,3\" não é um número."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A", "1", "0", "0", "31/02/2024"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 2: o início da vigência \"31/02/2024\" não é uma data (dd/mm/aaaa)."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + S("102;;1;curta\r\n"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: a linha tem 4 campo(s), são esperados ao menos 12."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + S("1x;;1;B;1;1;1;1;01/01/2024;30/06/2024;K;F\r\n"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: o código \"1x\" não é um número."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + S("\"102;;1;B\r\n"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\": Linha 3: um campo entre aspas não foi fechado."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A", "1000"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 2: a alíquota federal \"1000\" está fora de 0 a 100%."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A", "1", "-5"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 2: a alíquota estadual \"-5\" está fora de 0 a 100%."},
        // Each row's period is read, not only the first's.
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + Linha(102, "B", "1", "0", "0", "01/01/2024", "31/02/2024"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: o fim da vigência \"31/02/2024\" não é uma data (dd/mm/aaaa)."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + Linha(102, "B", "1", "0", "0", "01/07/2024", "31/12/2024"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: a vigência 01/07/2024 a 31/12/2024 difere da vigência 01/01/2024 a "
         "30/06/2024"},
        {"TabelaIBPTaxSP.csv", Linha(101, "A", "1", "0", "0", "01/07/2024", "30/06/2024"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 2: o fim da vigência 30/06/2024 é anterior ao início 01/07/2024."},
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + Linha(102, "Be").replace(S("Be"), S("B") + QChar(u'\0')), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: A descrição tem um caractere de controle (código 0) na posição 2"},
        // A break inside a quoted description (CR, or the Unicode line separator) would split its line where shown.
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + Linha(102, "\"Con\rtabilidade\""), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: A descrição tem um caractere de controle (código 13) na posição 4"},
        {"TabelaIBPTaxSP.csv", Linha(101, "A") + Linha(102, "Conta\u2028bilidade"), true,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 3: A descrição tem um caractere de controle (código 8232) na posição "
         "6"},
        {"TabelaIBPTaxSP.csv", QString(), false, "O arquivo \"TabelaIBPTaxSP.csv\" está vazio."},
        {"TabelaIBPTaxSP.csv", S("nome,valor\r\nx,1\r\n"), false,
         "Arquivo \"TabelaIBPTaxSP.csv\", linha 1: o arquivo não está no formato das tabelas do IBPT"},
    };
    for (const Caso &c : casos) {
        // A good file before the bad one: its rows are not written either.
        Arquivo(S("TabelaIBPTaxAC.csv"), Linha(900, "Boa"), true, S("lote"));
        const QString ruim = Arquivo(S(c.nome), c.linhas, c.cabecalho, S("lote"));
        const TnResultadoExecucao r = Importar(TempPath() + S("/lote"), false, true);
        EXPECT_EQ(r.Status, TnStatusExecucao::Erro) << c.mensagem;
        EXPECT_TRUE(r.Mensagem.startsWith(S(c.mensagem))) << r.Mensagem.toStdString();
        // The tables are not emptied between cases, so a row written by one case would make the
        // following ones fail as well. The first failure reported is the one to look at.
        EXPECT_TRUE(Servicos().isEmpty()) << c.mensagem;
        EXPECT_TRUE(Aliquotas().isEmpty()) << c.mensagem;
        QFile::remove(ruim);
    }
}

TEST_F(DbAtualizarIndiceIBPTTest, AnotherImportWritingTheSameCodeMeanwhileGetsItsOwnSequence)
{
    const QString arquivo = Arquivo(S("TabelaIBPTaxSP.csv"), Linha(101, "Contabilidade"));
    // Another user stores the same service and a rate of another period, committing while this import writes.
    TnEscritaConcorrente outro(TestParams(), [](TnDMConexao &con) {
        con.ExecuteDirect(S("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) "
                            "values (101, 'Contabilidade', 1)"));
        // This rate takes sequence 1 of 101 in SP for the second half of 2023. The import cannot
        // settle on 1 from what it saw before the other commit.
        con.ExecuteDirect(S("insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, "
                            "DATAINICIALALIQUOTA, DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, "
                            "PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA, PERCENTMUNICIPALALIQUOTA, "
                            "CHAVEALIQUOTA, FONTEALIQUOTA) values (101, 'SP', 1, ?, ?, 1, 1, 1, 1, 'K', 'F')"),
                          {QDate(2023, 7, 1), QDate(2023, 12, 31)});
    });
    const TnResultadoExecucao r = Importar(arquivo);
    // Waits for the other writer before the tables are read, and before the ASSERT below, which
    // can leave the test early.
    outro.Esperar();
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Both writers bring service 101. The import has to accept the row that is already there and
    // neither fail nor store it twice.
    EXPECT_EQ(Servicos(), QStringList{S("101 Contabilidade 1")});
    // Both rates survive: the other user's keeps sequence 1 and the imported one moves to 2.
    EXPECT_EQ(Aliquotas(), (QStringList{S("101 SP 1 01/07/2023 31/12/2023 1 1 1 1 K F"),
                                        S("101 SP 2 01/01/2024 30/06/2024 13.45 15.2 0 2.5 A1B2C3 24.1.A")}));
}

TEST_F(DbAtualizarIndiceIBPTTest, ByteOrderMarkAndWindows1252AreRead)
{
    // Left in place, the mark would stick to the first header name, and codigo would no longer
    // match.
    const QString bom = Arquivo(S("TabelaIBPTaxMG.csv"), Linha(101, "Serviço"), true, QString(), "\xEF\xBB\xBF");
    ASSERT_TRUE(Importar(bom).Ok()) << FMensagens.toStdString();
    QFile f(TempPath() + S("/TabelaIBPTaxBA.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // E7 and E3 are ç and ã in Windows-1252, but this pair is not valid UTF-8, which lets a reader
    // tell the two encodings apart. The escape ends at the letter o because that is no hexadecimal
    // digit; a digit or a letter from a to f there would be read as part of it.
    f.write(QByteArray(kCabecalho) + "\r\n102;;1;Manuten\xE7\xE3o;1;1;1;1;01/01/2024;30/06/2024;K;F\r\n");
    // This QFile lives until the test ends, so it is closed by hand to flush the row before the
    // import reads it.
    f.close();
    ASSERT_TRUE(Importar(f.fileName()).Ok()) << FMensagens.toStdString();
    EXPECT_EQ(Servicos(), (QStringList{S("101 Serviço 1"), S("102 Manutenção 1")}));
}

TEST_F(DbAtualizarIndiceIBPTTest, ParameterChecks)
{
    // The contents are a valid table, so only the extension can be the cause of the refusal. The
    // file without a state in its name works the same way.
    const QString txt = Arquivo(S("TabelaIBPTaxSP.txt"), Linha(1, "A"));
    const QString semEstado = Arquivo(S("ibpt.csv"), Linha(1, "A"));
    // Each case holds the path, whether it is a folder, the parameter that must be blamed, and the
    // start of the message.
    const std::tuple<QString, bool, const char *, const char *> casos[] = {
        {txt, false, "pCaminhoArquivo", "Arquivo selecionado é inválido, selecione um arquivo com extensão .csv"},
        {TempPath() + S("/nada.csv"), false, "pCaminhoArquivo", "O arquivo informado não existe, verifique!"},
        {semEstado, false, "pCaminhoArquivo", "O nome do arquivo \"ibpt.csv\" não traz a sigla de um estado"},
        {TempPath() + S("/nao-ha"), true, "pDiretorio", "O diretório informado não existe, verifique!"},
    };
    for (const auto &[caminho, pasta, campo, mensagem] : casos) {
        const TnResultadoExecucao r = Importar(caminho, false, pasta);
        // The result names the parameter at fault as well as the text, and that must be the one of
        // the chosen place.
        EXPECT_EQ(r.Campo, S(campo)) << mensagem;
        EXPECT_TRUE(r.Mensagem.startsWith(S(mensagem))) << r.Mensagem.toStdString();
    }
    // An existing folder without tables is a case apart from a missing one and has its own
    // message.
    QDir().mkpath(TempPath() + S("/vazia"));
    const TnResultadoExecucao vazia = Importar(TempPath() + S("/vazia"), false, true);
    EXPECT_EQ(vazia.Mensagem, S("Nenhum arquivo com extensão .csv foi localizado no diretório informado, verifique!"));

    // Choosing a folder switches which field is enabled and required.
    std::unique_ptr<TnDMPowerParam> p(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPAtualizarIndiceIBPTLeiTransp")));
    ASSERT_NE(p, nullptr);
    // A newly created module starts with the single file as its place, so the path is required and
    // the folder is disabled.
    EXPECT_TRUE(p->Param(S("pCaminhoArquivo")).Requerid());
    EXPECT_FALSE(p->Param(S("pDiretorio")).Enabled());
    // AlterarValor makes the change as the window does, with the handlers that switch the two
    // fields.
    p->npqPowerParam().AlterarValor(S("pTipoLocal"), S("1"));
    EXPECT_FALSE(p->Param(S("pCaminhoArquivo")).Requerid());
    EXPECT_FALSE(p->Param(S("pCaminhoArquivo")).Enabled());
    EXPECT_TRUE(p->Param(S("pDiretorio")).Requerid());
    EXPECT_TRUE(p->Param(S("pDiretorio")).Enabled());

    // Values set without the window's handlers (the command line does so) are checked by the place chosen too.
    std::unique_ptr<TnDMPowerParam> direto(CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPAtualizarIndiceIBPTLeiTransp")));
    Arquivo(S("TabelaIBPTaxPA.csv"), Linha(7, "Serviço"), true, S("pa"));
    // SetAsString leaves the fields in their initial state, with the file path still marked as
    // required. The run must go by the value of pTipoLocal, or it would ask for a file that a
    // folder import does not need.
    direto->Param(S("pTipoLocal")).SetAsString(S("1"));
    direto->Param(S("pDiretorio")).SetAsString(TempPath() + S("/pa"));
    const TnResultadoExecucao r = nExecutarProcesso(*direto, {.Interativo = false});
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // The service can only come from the file in the pa folder, so the run did read the directory.
    EXPECT_EQ(Servicos(), QStringList{S("7 Serviço 1")});
}

TEST_F(DbAtualizarIndiceIBPTTest, DuplicateDescriptionsAreListed)
{
    // Stored before any import, so the listing has to compare with the whole table and not just
    // with the rows of the file.
    Nutildb::ExecutarSQLDireto(S("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) "
                                 "values (50, 'Consultoria', 1)"));
    // Two new descriptions that differ from each other and from Consultoria must not bring up the
    // listing.
    const QString distintos = Arquivo(S("TabelaIBPTaxPR.csv"), Linha(101, "Auditoria") + Linha(102, "Perícia"));
    ASSERT_TRUE(Importar(distintos).Ok());
    EXPECT_FALSE(FMensagens.contains(S("duplicados"))) << FMensagens.toStdString();

    // Differs from the stored Consultoria by a leading blank and by capitals, and neither may hide
    // the duplicate.
    const QString repetido = Arquivo(S("TabelaIBPTaxSC.csv"), Linha(103, " CONSULTORIA"));
    ASSERT_TRUE(Importar(repetido).Ok());
    // Services 50 and 103 share one line, under the description in lower case, with the codes in
    // ascending order.
    EXPECT_TRUE(FMensagens.contains(S("Foram encontrados serviços duplicados, verifique!\n"
                                      "  Aviso: consultoria - 50, 103")))
        << FMensagens.toStdString();
}

TEST_F(DbAtualizarIndiceIBPTTest, MenuActionOfTheFinanceProgram)
{
    TnActionList lista;
    // Stops the test if the helper failed fatally, as the list might then have no first entry for
    // the check below.
    ASSERT_NO_FATAL_FAILURE(VerificarAcaoDoHost({"TKalvoDPAtualizarIndiceIBPTLeiTransp", "02 Cadastros\\35 Serviços",
                                                 "Atualizar Índices (%) IBPT-Lei Transparência", 45, true, true},
                                                lista));
    EXPECT_TRUE(lista.At(0)->Separador());
}

} // namespace
