// The fiscal module's import files of a month of invoices: every record field by field as the fiscal module reads
// them, over offices with and without withholdings, reimbursements, discounts and cancelled invoices; the refusals
// that leave the folder as it was.
#include "billing/integration/tests/ExportFinFiscalApoio.h"
#include "framework/core/Nutil.h"

#include <QFileInfo>

using namespace KalvoExportFiscalTeste;

namespace
{

// Zero fields named by their width: 11 digits, the point and 2 decimals make 14 characters. Z33 is
// a whole withholding left blank, with a base of 13, a rate of 7 and an amount of 13.
const QString Z14 = S("00000000000.00");
const QString Z33 = S("0000000000.00") + S("00.0000") + S("0000000000.00");
const QString CRLF = S("\r\n");

// Compared as text so that a difference shows line by line.
std::string T(const QString &s)
{
    return s.toStdString();
}

// Fills with spaces on the right and does not cut, so a text longer than n would shift whatever
// follows it in the record.
QString Pad(const char *t, int n)
{
    return S(t).leftJustified(n, u' ');
}

// Nota.txt records of the month, field by field (the office is not in municipality 137).
QString NotaUm(const char *natureza = "900202")
{
    // Adds up to 499 characters before the line end: the series starts at 48 and the observation,
    // the last field, at 449. The nature is not padded, so one of four digits shortens the record
    // to 497 and moves everything after it two places back. The ISS here is 5% of 1000.00, or
    // 50.00.
    return S("12.345.678/0001-90") + S("SP") + S(natureza) + S("009001") + S("000001") + S("000001") + S("NF  ") +
           S("A  ") + S("01/03/2024") + S("N") + S("00000001000.00") + S("000.00") + Z14 + Z14 + Z14 + Z14 +
           S("05.00") + S("00000001000.00") + S("00000000050.00") + S("        ") + Z14 + Z14 + Z33 + Z33 + Z33 + Z33 +
           Z33 + Z33 + Z33 + S("25/03/2024") + S("N") + Pad("Honorários de março", 50) + CRLF;
}
QString NotaDois()
{
    // The document number is 123, from the NFSENUMERO of invoice 2, and not the invoice's own
    // number. The ISS is withheld, so the ordinary rate, base and amount are zero and the 5% of
    // 2000.00, or 100.00, goes in the seventh group of base, rate and amount. The sixth group
    // stays at zero.
    return S("123.456.789-09    ") + S("SC") + S("900201") + S("000137") + S("000123") + S("000123") + S("NF  ") +
           S("A  ") + S("05/03/2024") + S("N") + S("00000002000.00") + S("000.00") + Z14 + Z14 + Z14 + Z14 +
           S("00.00") + Z14 + Z14 + S("        ") + Z14 + Z14 + S("0000002000.00") + S("11.0000") +
           S("0000000220.00") +                                     // INSS
           S("0000002000.00") + S("01.5000") + S("0000000030.00") + // IRRF
           S("0000002000.00") + S("00.6500") + S("0000000013.00") + // PIS
           S("0000002000.00") + S("03.0000") + S("0000000060.00") + // COFINS
           S("0000002000.00") + S("01.0000") + S("0000000020.00") + // CSLL
           Z33 + S("0000002000.00") + S("05.0000") + S("0000000100.00") + S("05/03/2024") + S("N") + Pad("", 50) + CRLF;
}
// The ISS base is 1000.00 while the invoice total is 1050.00, so the two fields must not be taken
// from the same value: the tax is 5% of 1000.00, or 50.00.
QString NotaTres()
{
    // 1300 less the reimbursement of 300, plus the credit of 50.
    return S("12.345.678/0001-90") + S("SP") + S("900202") + S("009001") + S("000003") + S("000003") + S("NF  ") +
           S("A  ") + S("10/03/2024") + S("N") + S("00000001050.00") + S("000.00") + Z14 + Z14 + Z14 + Z14 +
           S("05.00") + S("00000001000.00") + S("00000000050.00") + S("        ") + Z14 + Z14 + Z33 + Z33 + Z33 + Z33 +
           Z33 + Z33 + Z33 + S("10/03/2024") + S("N") + Pad("", 50) + CRLF;
}
QString NotaQuatro()
{
    // A cancelled invoice is still written with its value of 500.00, but its ISS rate, base and
    // amount are zero, and the letter before the observation is "S" where the other invoices have
    // "N".
    return S("12.345.678/0001-90") + S("SP") + S("900202") + S("009001") + S("000004") + S("000004") + S("NF  ") +
           S("A  ") + S("15/03/2024") + S("N") + S("00000000500.00") + S("000.00") + Z14 + Z14 + Z14 + Z14 +
           S("00.00") + Z14 + Z14 + S("        ") + Z14 + Z14 + Z33 + Z33 + Z33 + Z33 + Z33 + Z33 + Z33 +
           S("15/03/2024") + S("S") + Pad("", 50) + CRLF;
}

QString ClienteAna()
{
    // Texts lose their accents in this file, "Goiás" being expected as "Goias", while the
    // observation in Nota.txt keeps them. The fields add up to 282 characters before the line end.
    return S("000100") + Pad("Ana Fantasia", 20) + S("J") + S("12.345.678/0001-90") + Pad("Ana Ltda", 50) +
           Pad("Avenida Goias", 50) + Pad("Centro", 30) + S("SP") + S("007001") + Pad("Sao Caetano", 30) +
           S("09510100") + Pad("11 4444-5555", 15) + S("N") + Pad("ISENTO", 25) + Pad("", 20) + CRLF;
}
QString ClienteJose()
{
    return S("000101") + Pad("Ze", 20) + S("F") + Pad("123.456.789-09", 18) + Pad("Jose Cao", 50) +
           Pad("Rua das Flores", 50) + Pad("Vila", 30) + S("SC") + S("000137") + Pad("Cidade 137", 30) + S("88000000") +
           Pad("", 15) + S("S") + Pad("PR-123", 25) + Pad("", 20) + CRLF;
}

// The end shared by the service records. It uses CRLF, which must stay defined above it: constants
// of one source file are initialised in the order they appear, and a CRLF not yet built would be
// used here.
const QString ServicoFim = S("000.00") + S("000.00") + S("000000000.00") + S("000000000.00") + S("01") + S("00000") +
                           S("00000") + S("000") + S("000000000.00") + CRLF;
QString ServicoHonorarios()
{
    // The code is aligned to the right in ten positions, while the description and the unit are
    // aligned to the left in 40 and 5.
    return S("        10") + Pad("Honorarios", 40) + Pad("", 18) + S("HR   ") + ServicoFim;
}
QString ServicoPadrao()
{
    // The office's standard service goes out under code 0, the same code its items carry.
    return S("         0") + Pad("Servicos contabeis", 40) + Pad("", 18) + S("UN8  ") + ServicoFim;
}

// An item has 19 fields separated by commas, and the first five, being texts, are in quotes. The
// value appears twice, in the 14th and the 18th. An empty code becomes ten spaces inside its
// quotes. The series is fixed at "A  ", so the helper does not serve other series.
QString ItemEsperado(const char *inscr, const char *doc, const char *codigo, const char *qtd, const char *seq,
                     const char *valor, const char *aliq)
{
    const QString q = S("\"");
    return QStringList{q + Pad(inscr, 18) + q,
                       q + S(doc) + q,
                       S("\"NF  \""),
                       S("\"A  \""),
                       q + S(codigo).rightJustified(10, u' ') + q,
                       S("0000.00"),
                       S("0000.00"),
                       Z14,
                       Z14,
                       Z14,
                       Z14,
                       S(qtd),
                       S(seq),
                       S(valor),
                       Z14,
                       S("000000000.00"),
                       S(aliq),
                       S(valor),
                       S("000")}
               .join(u',') +
           CRLF;
}

using DbKalvoExportFinFiscalTest = DbExportFiscalBase;

TEST_F(DbKalvoExportFinFiscalTest, TheFourFilesHoldEveryInvoiceFieldByField)
{
    const char *ana = "12.345.678/0001-90";
    const char *jose = "123.456.789-09";
    // The records come in the order of the invoices. Clients are written once per invoice and not
    // once per client, so Ana appears three times in the list below.
    const QString notas = NotaUm() + NotaDois() + NotaTres() + NotaQuatro();
    const QString clientes = ClienteAna() + ClienteJose() + ClienteAna() + ClienteAna();
    // A case gives the parameters, the office's standard service and the four files expected. With
    // a standard service the items of an invoice become a single one with its total: 600.00 +
    // 400.00 of invoice 1 become 1000.00. Without items Servico.txt is empty, whereas NotaItem.txt
    // must not exist, which Arquivo() shows as "(ausente)".
    const struct {
        const char *nome;
        QStringList parametros;
        const char *descrPadrao;
        QString nota, cliente, servico, notaItem;
    } casos[] = {
        {"items of each invoice",
         {S("GerarItensNota=1"), S("pCSTISS=01")},
         "",
         notas,
         clientes,
         // The cancelled invoice has no service record.
         ServicoHonorarios() + ServicoHonorarios() + ServicoHonorarios(),
         ItemEsperado(ana, "000001", "10", "000002.00000", "001", "00000000600.00", "05.00") +
             ItemEsperado(ana, "000001", "11", "000001.00000", "002", "00000000400.00", "00.00") +
             ItemEsperado(jose, "000123", "10", "000001.00000", "001", "00000002000.00", "05.00") +
             ItemEsperado(ana, "000003", "10", "000001.00000", "001", "00000001000.00", "05.00") +
             ItemEsperado(ana, "000003", "13", "000001.00000", "002", "00000000300.00", "00.00") +
             // Credits and discounts have no service code of their own.
             ItemEsperado(ana, "000003", "", "000001.00000", "003", "00000000050.00", "00.00") +
             ItemEsperado(ana, "000003", "", "000001.00000", "004", "00000000100.00", "00.00") +
             ItemEsperado(ana, "000004", "11", "000001.00000", "001", "00000000500.00", "00.00")},
        {"the office's standard service",
         {S("GerarItensNota=1"), S("pCSTISS=01")},
         "Serviços contábeis",
         notas,
         clientes,
         ServicoPadrao() + ServicoPadrao() + ServicoPadrao(),
         ItemEsperado(ana, "000001", "0", "000001.00000", "001", "00000001000.00", "05.00") +
             ItemEsperado(jose, "000123", "0", "000001.00000", "001", "00000002000.00", "05.00") +
             ItemEsperado(ana, "000003", "0", "000001.00000", "001", "00000001050.00", "05.00") +
             ItemEsperado(ana, "000004", "0", "000001.00000", "001", "00000000500.00", "00.00")},
        {"no items", {}, "", notas, clientes, QString(), S("(ausente)")},
        {"a nature of four digits",
         {S("pNaturezaAPrazo=5933")},
         "",
         NotaUm("5933"),
         ClienteAna(),
         QString(),
         S("(ausente)")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The setting stays in the database from one case to the next, so an empty text is stored
        // as null to undo the standard service of the case before.
        Cfg("DESCRPADRAOSERVICOS", *c.descrPadrao ? QVariant(S(c.descrPadrao)) : QVariant());
        QDir().mkpath(FPasta);
        // An old item file goes whether or not a new one is written.
        QFile velho(FPasta + S("/NotaItem.txt"));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo\r\n");
        // Closing puts the old text on disk before the export runs; a file still open could hold
        // it in its buffer.
        velho.close();
        // Series B has a test of its own.
        QStringList parametros = c.parametros;
        parametros << S("pSerieNS=A");
        // Ending the period on 1 March leaves invoice 1 alone, which is why this case expects one
        // record and one client.
        if (QString(c.nome) == S("a nature of four digits"))
            parametros << S("pDataFinal=2024-03-01");
        const TnResultadoExecucao r = Exportar(parametros);
        ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString() << Mensagens().join(S("\n")).toStdString();
        EXPECT_TRUE(Mensagens().contains(S("5:Arquivos gerados com sucesso!")));
        // The client without a default address is named and left out of every file.
        if (QString(c.nome) != S("a nature of four digits")) {
            // Client 102 has no invoice on 1 March, so the shortened period does not mention it.
            EXPECT_TRUE(Mensagens().contains(S("1:102 - Sem Endereço")));
        }
        EXPECT_EQ(T(Arquivo("Nota.txt")), T(c.nota));
        EXPECT_EQ(T(Arquivo("Cliente.txt")), T(c.cliente));
        EXPECT_EQ(T(Arquivo("Servico.txt")), T(c.servico));
        EXPECT_EQ(T(Arquivo("NotaItem.txt")), T(c.notaItem));
        // The split removes the line ends, so the size is that of the fields alone. The comparison
        // above would show a wrong text; this one catches a width that is wrong in both the export
        // and the expected record.
        for (const QString &linha : Arquivo("Nota.txt").split(CRLF, Qt::SkipEmptyParts))
            EXPECT_EQ(linha.size(), QString(c.nome) == S("a nature of four digits") ? 497 : 499);
    }
    // The text is Windows-1252 on disk: "ó" and "ç" of the observation take one byte each.
    QFile f(FPasta + S("/Nota.txt"));
    // Read as raw bytes, since a decoded text would not show the encoding. The file on disk is
    // that of the last case, which still holds invoice 1. In the literals the letters after \xe1
    // and \xe7 are not hexadecimal digits, so each escape ends where it should.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Honor\xe1rios de mar\xe7o"));
}

TEST_F(DbKalvoExportFinFiscalTest, AnotherSeriesIsExportedUnderTheNewSeries)
{
    const TnResultadoExecucao r =
        Exportar({S("pSerieNS= B "), S("pTrocarSerie=1"), S("pNovaSerie=NFE"), S("GerarItensNota=1"), S("pCSTISS=01")});
    ASSERT_TRUE(r.Ok()) << r.Mensagem.toStdString();
    // Position 48 comes after the fields of 18, 2, 6, 6, 6, 6 and 4 characters. The series asked
    // for has spaces around it and must still find the invoice of series B.
    EXPECT_EQ(Arquivo("Nota.txt").mid(48, 3), S("NFE"));
    EXPECT_EQ(Arquivo("Nota.txt").count(CRLF), 1);
    // The series is the fourth field of an item, index 3 for section(), and the quotes belong to
    // it.
    EXPECT_EQ(Arquivo("NotaItem.txt").section(u',', 3, 3), S("\"NFE\""));
}

// An observation stored with control characters (old data; the registers refuse them now) is written with a space
// in place of each, in the same positions.
TEST_F(DbKalvoExportFinFiscalTest, ControlCharactersOfOldDataAreWrittenAsSpaces)
{
    // The text goes as a bound parameter, so the control characters reach the database without
    // passing through the SQL text.
    Exec("update SERVICONOTA set OBSERVNOTA = ? where NUMERONS = 1", {S("Hon\x1bx\x01y")});
    ASSERT_TRUE(Exportar({S("pSerieNS=A")}).Ok());
    const QString nota = Arquivo("Nota.txt");
    // The record still has its CR and LF, so the -1 shows that line ends do not count as control
    // characters here.
    EXPECT_EQ(Nutil::PosicaoControle(nota), -1);
    // "Hon x y" has 7 characters and 43 spaces complete the 50 of the field; the line end right
    // after them shows that replacing the characters moved nothing.
    EXPECT_TRUE(nota.contains(S("Hon x y") + QString(43, u' ') + CRLF)) << nota.toStdString();
}

TEST_F(DbKalvoExportFinFiscalTest, AnOfficeOfMunicipality137MarksEachObservation)
{
    Exec("update ESTAB set SIGLAESTADO = 'SC', CODIGOMUNIC = 137");
    ASSERT_TRUE(Exportar({S("pSerieNS=A")}).Ok());
    QStringList marcas;
    // The observation starts at 449. Its first two characters are the mark and the text follows
    // from 451; the spaces that fill the field are trimmed.
    for (const QString &linha : Arquivo("Nota.txt").split(CRLF, Qt::SkipEmptyParts))
        marcas << linha.mid(449, 2) + S("|") + linha.mid(451).trimmed();
    // A client elsewhere, a client of 137 with ISS withheld, again elsewhere, and the cancelled invoice.
    EXPECT_EQ(marcas, (QStringList{S("@F|Honorários de março"), S("@S|"), S("@F|"), S("@C|")}));
}

TEST_F(DbKalvoExportFinFiscalTest, RefusalsLeaveTheFolderAsItWas)
{
    // An earlier export is put in the folder first. The refusals below compare it afterwards, to
    // show that a failed run neither replaces nor removes it.
    QDir().mkpath(FPasta);
    QFile velho(FPasta + S("/Nota.txt"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("antiga\r\n");
    velho.close();

    // A folder that cannot be written: nothing of the new files, the old one untouched.
    QFile::setPermissions(FPasta, QFile::ReadOwner | QFile::ExeOwner);
    // A user with full rights, such as root, can write in spite of the permissions, so this part
    // runs only when the folder has really become read-only.
    const bool somenteLeitura = !QFileInfo(FPasta).isWritable();
    if (somenteLeitura) {
        TnResultadoExecucao r = Exportar();
        EXPECT_EQ(r.Erros, 2);
        EXPECT_EQ(Mensagens().value(1), S("0:Os arquivos não puderam ser gerados!"));
        EXPECT_TRUE(Mensagens().value(2).startsWith(S("0:Mensagem original: "))) << Mensagens().value(2).toStdString();
        EXPECT_EQ(Arquivo("Nota.txt"), S("antiga\r\n"));
        // Hidden files are counted too, so a temporary file left behind under a dotted name would
        // be noticed.
        EXPECT_EQ(QDir(FPasta).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // The permission is given back before going on; otherwise the refusals below would come from
    // the folder and not from the data they test.
    QFile::setPermissions(FPasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A text the fiscal module's code page cannot hold: the same, and no temporary file is left behind.
    Exec("update SERVICONOTA set OBSERVNOTA = 'Conta €5 ✓' where NUMERONS = 1");
    // Windows-1252 has the euro sign but not the check mark, so "✓" is the character that makes
    // the export fail.
    TnResultadoExecucao r = Exportar();
    EXPECT_EQ(r.Erros, 2);
    EXPECT_EQ(Arquivo("Nota.txt"), S("antiga\r\n"));
    EXPECT_EQ(QDir(FPasta).entryList(QDir::Files | QDir::Hidden), QStringList{S("Nota.txt")});
    // The cause of this refusal is undone so that the next one has a single reason.
    Exec("update SERVICONOTA set OBSERVNOTA = null where NUMERONS = 1");

    // A document number wider than its field would name another invoice: refused, not cut.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '202400000000123' where NUMERONS = 2");
    // The number has 15 digits for a field of 6. Cut to its last six it would read 000123, the
    // number this invoice normally has, and the loss would go unnoticed.
    r = Exportar();
    EXPECT_EQ(r.Erros, 2);
    EXPECT_EQ(Mensagens().mid(Mensagens().size() - 2),
              (QStringList{S("0:Mensagem original: Nota 2 série A: O número 202400000000123 não cabe nas 6 posições "
                             "do campo."),
                           S("0:Nada foi gravado.")}));
    EXPECT_EQ(Arquivo("Nota.txt"), S("antiga\r\n"));
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = '123' where NUMERONS = 2");

    // A folder that does not exist: created when the person says so, else nothing is written.
    FPasta = TempPath() + S("/nova/pasta");
    // The answer is set before the export, which asks during the run. After "Não" the folder must
    // still be missing; after "Sim" both missing levels, nova and pasta, are created.
    Dialogs().Responder(S("Não"));
    r = Exportar();
    EXPECT_EQ(r.Erros, 2);
    EXPECT_FALSE(QFileInfo::exists(FPasta));
    Dialogs().Responder(S("Sim"));
    EXPECT_TRUE(Exportar().Ok());
    EXPECT_TRUE(QFileInfo::exists(FPasta + S("/Cliente.txt")));
    EXPECT_TRUE(Dialogs().Textos().contains(S("A Pasta da Nota informada não existe, deseja criar?")));
}

TEST_F(DbKalvoExportFinFiscalTest, AnOfficeWithoutEstablishmentOrInvoicesWritesNothing)
{
    // The cases run in this order on one database and nothing is undone between them, so the one
    // that changes ESTAB has to stay after the one that expects a complete establishment.
    const struct {
        const char *nome;
        std::function<void()> preparar;
        QStringList parametros;
        const char *mensagem;
    } casos[] = {
        {"no invoices",
         [] {},
         {S("pDataInicial=2024-04-01"), S("pDataFinal=2024-04-30")},
         "0:Não foram encontradas notas fiscais neste escritório/período!"},
        {"no street type",
         [] { Exec("update ESTAB set CODIGOTIPOLOGRAD = null"); },
         {},
         "0:É necessário configurar Empresa/Filial para o Escritório!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        Exportar(c.parametros);
        // Only the last two messages are compared, since the run may give others before them.
        EXPECT_EQ(Mensagens().mid(Mensagens().size() - 2), (QStringList{S(c.mensagem), S("0:Nada foi gravado.")}));
        EXPECT_FALSE(QFileInfo::exists(FPasta + S("/Nota.txt")));
    }
}

TEST_F(DbKalvoExportFinFiscalTest, NaturesOfTheWrongLengthAreRefused)
{
    // Type 1 takes natures of 4 or 6 digits and type 2 takes 7. The same 9202002 is refused by one
    // and accepted by the other, which shows that the length is judged together with the type.
    const struct {
        const char *tipo;
        const char *natureza;
        bool aceita;
    } casos[] = {{"1", "5933", true},     {"1", "900202", true},  {"1", "90020", false},
                 {"1", "9202002", false}, {"2", "9202002", true}, {"2", "900202", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.natureza);
        TnResultadoExecucao r = Exportar(
            {S("pTipo=") + S(c.tipo), S("pNaturezaAVista=") + S(c.natureza), S("pNaturezaAPrazo=") + S(c.natureza)});
        // The test is for a refusal and not for success: a nature of accepted length may still
        // fail later in the run, for instance because it is not registered in this database.
        EXPECT_EQ(r.Status != TnStatusExecucao::Recusado, c.aceita) << r.Mensagem.toStdString();
        if (!c.aceita) {
            EXPECT_EQ(r.Mensagem, S("Natureza inválida para este tipo de operação!"));
            // Both natures are wrong here, and the field reported is the first of them.
            EXPECT_EQ(r.Campo, S("pNaturezaAVista"));
        }
    }
}

// The items' options depend on one another as a person sets them.
TEST_F(DbKalvoExportFinFiscalTest, ThePanelEnablesWhatTheChoicesNeed)
{
    TKalvoDPExportFinFiscal &p = NovoExport({});
    EXPECT_TRUE(p.Param(S("pArqDestinoNota")).Enabled());
    EXPECT_FALSE(p.Param(S("pCSTISS")).Enabled());
    EXPECT_FALSE(p.Param(S("pNovaSerie")).Enabled());
    // The integration writes no files, so the folder is no longer asked for, while the items and
    // the change of series make their own fields required.
    p.npqPowerParam().AplicarValores({S("pTipo=2"), S("GerarItensNota=1"), S("pTrocarSerie=1")});
    EXPECT_FALSE(p.Param(S("pArqDestinoNota")).Enabled());
    EXPECT_TRUE(p.Param(S("pCSTISS")).Requerid());
    EXPECT_TRUE(p.Param(S("pDetalharPisCofins")).Requerid());
    EXPECT_TRUE(p.Param(S("pNovaSerie")).Requerid());
    // The CST ISS picker writes the chosen code into the panel.
    Exec(
        "insert into CSTIMPOSTO (TIPOIMPOSTO, CODIGOCST, DESCRCST) values (2, '01', 'Tributada'), (2, '08', 'Isenta')");
    Dialogs().ResponderLista(1);
    // The button is found by name among those the process declares and its action is called
    // directly, so the picker is tested without a window. Answer 1 picks the second row, code 08,
    // which differs from the first and so shows that the choice is respected.
    for (const TnpqBotaoDef &b : p.BotoesDeclarados())
        if (b.Nome == S("btnCstIss"))
            b.OnClick();
    EXPECT_EQ(p.Param(S("pCSTISS")).GetAsString(), S("08"));
    // Without a CST the items of an integration are refused.
    const TnResultadoExecucao r = nExecutarProcesso(
        NovoExport({S("pTipo=2"), S("pNaturezaAPrazo=9002002"), S("pNaturezaAVista=9002001"), S("GerarItensNota=1")}),
        {.Interativo = false});
    // Both natures passed have the seven digits type 2 asks for, so the missing CST is what
    // remains to be refused.
    EXPECT_EQ(r.Status, TnStatusExecucao::Recusado);
    EXPECT_EQ(r.Campo, S("pCSTISS"));
}

} // namespace
