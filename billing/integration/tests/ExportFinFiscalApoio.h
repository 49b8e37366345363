// Set-up of the fiscal export tests: an office with its establishment and configuration, clients with and without
// a default address, office services of every type, and a month of invoices (plain, with withholdings and an NFS-e,
// with reimbursements, credits and a discount, cancelled, of a client without address, of another series).
#pragma once

#include "billing/integration/KalvoDPExportFinFiscal.h"
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"
#include "framework/core/Encoding.h"

#include <QDir>
#include <QFile>

namespace KalvoExportFiscalTeste
{

using namespace KalvoGerarNotaTeste;

// Fills a test database on top of DbGerarNotaBase and gives derived tests the means to run the
// fiscal export and read what it produced. SetUp writes the master data first and then six
// invoices, through static helpers that each issue plain SQL. A test calls Exportar, which builds
// a new process in FExport through NovoExport and runs it without interaction. Mensagens then
// reads that same process and Arquivo reads the files under FPasta, so Mensagens may only be
// called once NovoExport or Exportar has filled FExport.
class DbExportFiscalBase : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function, so it is checked
        // here; otherwise the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
        Exec("update ESTAB set CODIGOTIPOLOGRAD = 1, INSCRFEDERAL = '11.222.333/0001-44', CODIGOATIVMUNIC = "
             "'17.19-9' where CODIGOEMPRESA = 1");
        // Towns come before the clients because ClienteEndereco refers to them by the third
        // argument. The first town has three different codes (9001, 9909001, 7001), so mixed-up
        // columns show; in the second, two of them are 137.
        Municipio("SP", 9001, 9909001, "São Caetano", 7001);
        Municipio("SC", 137, 9900137, "Cidade 137", 137);
        // The withholdings of invoice 2 follow these rates on a base of 2000: 1.5% gives 30, 0.65%
        // gives 13, 3% gives 60, 1% gives 20 and 11% gives 220. Change a rate and the typed
        // amounts no longer match it.
        Cfg("ALIQISS", V("5"));
        Cfg("ALIQIRRF", V("1.5"));
        Cfg("ALIQPIS", V("0.65"));
        Cfg("ALIQCOFINS", V("3"));
        Cfg("ALIQCSLL", V("1"));
        Cfg("ALIQINSS", V("11"));
        Cfg("DEDUZIRRESSARCIMENTOS", S("1"));
        Cfg("SOMARDESCONTOS", S("1"));
        // Invoice 3 uses both services. Services 10, 11 and 12 are used below without being
        // created here, so the base set-up has to supply them.
        Servico(13, "Reembolso", "", 0, 2);
        Servico(14, "Crédito anterior", "", 0, -2);
        // Services 10 and 11 get different units and INTEGRACAOFISCAL values, and invoice 1 has
        // one item of each, so a single invoice covers both.
        Exec("update SERVICOESCRIT set ISS = '1', UNIDSERVICOESCRIT = 'HR', INTEGRACAOFISCAL = 'T' where "
             "CODIGOSERVICOESCRIT = 10");
        Exec(
            "update SERVICOESCRIT set UNIDSERVICOESCRIT = 'UN', INTEGRACAOFISCAL = 'I' where CODIGOSERVICOESCRIT = 11");
        ClienteEndereco(100, "Ana Ltda", "Ána Fantasia", "12.345.678/0001-90", 2, 9909001, "SP", "Avenida Goiás",
                        "Centro", "09510-100", "11 4444-5555", "0", "", "ISENTO");
        // Differs from client 100 in the optional data: the empty phone means no PESSOACONTATO
        // row, and PRODUTRURAL is '1' with an INSCRPROD.
        ClienteEndereco(101, "José Ção", "Zé", "123.456.789-09", 1, 9900137, "SC", "Rua das Flores", "Vila",
                        "88000-000", "", "1", "PR-123", "254.000.111");
        // Goes through Cliente alone, so the address inserts of ClienteEndereco are not made for
        // it.
        Cliente(102, "Sem Endereço");
        // 1: two items, ISS, two receivables.
        Nota(1, "A", 100, D(1, 3), 2, "0", "1000", {{"BASEISS", "1000"}, {"VALORISS", "50"}, {"ALIQISS", "5"}},
             "Honorários de março");
        // Quantity times unit price must add up to the gross by hand: 2 x 300 + 1 x 400 = 1000,
        // and ISS is 5% of that, 50.
        Item(1, "A", 1, 10, "2", "300", "600");
        Item(1, "A", 2, 11, "1", "400", "400");
        // The first receivable falls due after the second (10 April against 25 March), so document
        // order and due date order differ.
        Receber(1, 1, D(10, 4));
        Receber(1, 2, D(25, 3));
        // 2: withholdings of every tax and an NFS-e; no receivable.
        Nota(2, "A", 101, D(5, 3), 1, "0", "2000",
             {{"BASEIRRF", "2000"},
              {"VALORIRRF", "30"},
              {"BASEPIS", "2000"},
              {"VALORPIS", "13"},
              {"BASECOFINS", "2000"},
              {"VALORCOFINS", "60"},
              {"BASECSLL", "2000"},
              {"VALORCSLL", "20"},
              {"BASEINSS", "2000"},
              {"VALORINSS", "220"},
              {"BASEISSRETIDO", "2000"},
              {"VALORISSRETIDO", "100"},
              {"ALIQISSRETIDO", "5"}});
        Item(2, "A", 1, 10, "1", "2000", "2000");
        Exec("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, 'A', 2, "
             "'123')");
        // Two rows for one invoice, told apart by SEQNOTAIMPOSTO; the other invoices here get
        // none.
        Exec("insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
             "CODIGOIMPOSTO, VARIACAOIMPOSTO) values (1, 'A', 2, 1, 3, 1708, 5), (1, 'A', 2, 2, 7, 5952, 1)");
        // 3: a reimbursement (taken out), a credit of the month before (added) and a discount.
        Nota(3, "A", 100, D(10, 3), 2, "0", "1300", {{"BASEISS", "1000"}, {"VALORISS", "50"}, {"ALIQISS", "5"}});
        // The gross of 1300 is 1000 + 300. The credit of 50 and the discount of 100 are stored as
        // positive totals outside it, and the ISS base covers only the first item.
        Item(3, "A", 1, 10, "1", "1000", "1000");
        Item(3, "A", 2, 13, "1", "300", "300");
        Item(3, "A", 3, 14, "1", "50", "50");
        Item(3, "A", 4, 12, "1", "100", "100");
        // 4: cancelled.
        Nota(4, "A", 100, D(15, 3), 2, "1", "500", {});
        Item(4, "A", 1, 11, "1", "500", "500");
        // 5: a client without default address: left out.
        Nota(5, "A", 102, D(16, 3), 2, "0", "100", {});
        Item(5, "A", 1, 10, "1", "100", "100");
        // 6: another series.
        Nota(6, "B", 100, D(20, 3), 2, "0", "100", {{"BASEISS", "100"}, {"VALORISS", "5"}, {"ALIQISS", "5"}});
        // Invoice numbers are not repeated across the two series here, so a number alone
        // identifies an invoice of this set.
        Item(6, "B", 1, 10, "1", "100", "100");
        // Must be set before NovoExport, which passes it as pArqDestinoNota.
        FPasta = TempPath() + S("/fiscal");
        QDir().mkpath(FPasta);
    }
    void TearDown() override
    {
        // The process is destroyed before the base tears down what it was created on.
        FExport.reset();
        DbGerarNotaBase::TearDown();
    }

    static void Municipio(const char *uf, int codigo, int ibge, const char *nome, int estad)
    {
        Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOESTAD) values (?, ?, "
             "?, ?, ?)",
             {S(uf), codigo, ibge, S(nome), estad});
    }
    // The client code also serves as key of the street, district and address rows, so each call
    // needs a code unused in all of them. Cliente runs first because the two updates would change
    // nothing without its rows. The parameter municipio is the CODIGOMUNICIPIO value, passed to
    // Municipio as ibge.
    static void ClienteEndereco(int codigo, const char *nome, const char *fantasia, const char *inscr, int tipo,
                                int municipio, const char *uf, const char *rua, const char *bairro, const char *cep,
                                const char *fone, const char *rural, const char *inscrProd, const char *inscrEstad)
    {
        Cliente(codigo, nome, true, inscr, tipo);
        Exec("update PESSOAFINANCEIRO set APELIDO = ? where CODIGOPESSOAFIN = ?", {S(fantasia), codigo});
        Exec("update PESSOAFINCLIENTE set PRODUTRURAL = ?, INSCRPROD = ?, INSCRESTAD = ? where CODIGOPESSOAFIN = ?",
             {S(rural), S(inscrProd), S(inscrEstad), codigo});
        Exec("insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (?, ?)", {codigo, S(rua)});
        Exec("insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (?, ?)", {codigo, S(bairro)});
        Exec("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, CODIGOMUNICIPIO, SIGLAESTADO, CEP) "
             "values (?, ?, ?, ?, ?, ?)",
             {codigo, codigo, codigo, municipio, S(uf), S(cep)});
        Exec("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (?, ?, 1, 45)",
             {codigo, codigo});
        // An empty string means no phone row; a null pointer is not allowed, as the first
        // character is read.
        if (*fone)
            Exec("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values (?, 1, "
                 "0, ?)",
                 {codigo, S(fone)});
    }
    // Gross, service and net amounts all start as bruto, and each pair in valores then overwrites
    // one column. Invoice 2 therefore keeps a net of 2000 despite its withholdings; pass
    // VALORLIQUIDO in valores to store another net. An empty obs is stored as NULL.
    static void Nota(int numero, const char *serie, int cliente, const QDate &emissao, int vistaPrazo,
                     const char *cancelada, const char *bruto,
                     std::initializer_list<std::pair<const char *, const char *>> valores, const char *obs = "")
    {
        Exec("insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
             "VISTAPRAZO, CANCELADANS, IMPRESSANS, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORBRUTO, VALORSERVICO, "
             "VALORLIQUIDO, OBSERVNOTA) values (1, ?, ?, ?, ?, ?, ?, ?, '0', 1, ?, 1, ?, ?, ?, ?)",
             {S(serie), numero, cliente, emissao, emissao, vistaPrazo, S(cancelada), QDateTime(emissao, QTime(8, 0)),
              V(bruto), V(bruto), V(bruto), *obs ? QVariant(S(obs)) : QVariant()});
        // A column name cannot be a bound parameter, so it goes into the SQL text, while the value
        // stays bound. The temporary UTF-8 buffer lives until Exec returns.
        for (const auto &[coluna, valor] : valores)
            Exec(QString(S("update SERVICONOTA set %1 = ? where SERIENS = ? and NUMERONS = ?").arg(S(coluna)))
                     .toUtf8()
                     .constData(),
                 {V(valor), S(serie), numero});
    }
    static void Item(int numero, const char *serie, int seq, int servico, const char *qtd, const char *unit,
                     const char *total)
    {
        Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, ?, ?, ?, ?, ?, ?, ?)",
             {S(serie), numero, seq, servico, V(qtd), V(unit), V(total)});
    }
    // Client 100, series A and the amount of 10 are fixed, so this suits only invoices of that
    // client and series. The document number is numero * 10 + seq, 11 and 12 for invoice 1; seq
    // must stay below 10, or 1 and 11 would give 21, the same as 2 and 1.
    static void Receber(int numero, int seq, const QDate &vencimento)
    {
        Exec("insert into CONTARECEBER (CODIGOESCRIT, CODIGOCLIENTE, SERIENS, NUMERONS, NUMERODCTOCR, DATAEMISSAOCR, "
             "DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 100, 'A', ?, ?, ?, ?, "
             "10, 1, 1, ?, "
             "1)",
             {numero, QString::number(numero * 10 + seq), D(1, 3), vencimento, QDateTime(D(1, 3), QTime(8, 0))});
    }

    // A fresh process with its parameters typed in panel order, as the command line applies them.
    TKalvoDPExportFinFiscal &NovoExport(const QStringList &mais)
    {
        // Replaces the process of an earlier call, so a reference returned before is no longer
        // valid. EXPECT is used because ASSERT needs a function returning void.
        FExport = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPExportFinFiscal"));
        EXPECT_NE(FExport, nullptr);
        FExport->Configurar();
        QStringList valores{S("pCodigoEscrit=1"), S("pDataInicial=2024-03-01"), S("pDataFinal=2024-03-31"),
                            S("pMovimento=1;2;"), S("pArqDestinoNota=") + FPasta};
        // A value given again replaces the default one.
        for (const QString &m : mais) {
            // The alias is the text before the first '='. The old entry is erased and the new one
            // appended, so an overridden parameter moves to the end of the list; if mais repeats
            // an alias, the last one wins.
            const QString alias = m.section(u'=', 0, 0);
            valores.erase(std::remove_if(valores.begin(), valores.end(),
                                         [&alias](const QString &v) { return v.section(u'=', 0, 0) == alias; }),
                          valores.end());
            valores << m;
        }
        FExport->npqPowerParam().AplicarValores(valores);
        // The cast is unchecked and relies on the class name given to CriarDMNovoAs above.
        return static_cast<TKalvoDPExportFinFiscal &>(*FExport);
    }
    TnResultadoExecucao Exportar(const QStringList &mais = {})
    {
        return nExecutarProcesso(NovoExport(mais), {.Interativo = false});
    }
    QStringList Mensagens() const
    {
        // Each entry is the numeric type, a colon and the text, in the order of the node list.
        QStringList r;
        for (const TnMsgTreeNode *n : FExport->GetMsgTreeLista()->Nos())
            r << QString::number(n->Tipo()) + S(":") + n->Texto();
        return r;
    }
    // The file as Windows-1252 text; "(ausente)" when it does not exist.
    QString Arquivo(const char *nome) const
    {
        // Opened without the Text flag, so line ends reach the test exactly as they were written.
        QFile f(FPasta + S("/") + S(nome));
        if (!f.open(QIODevice::ReadOnly))
            return S("(ausente)");
        return DeWindows1252(f.readAll());
    }

    // Owned by the fixture and null until the first NovoExport.
    std::unique_ptr<TnDMPowerParam> FExport;
    QString FPasta;
};

} // namespace KalvoExportFiscalTeste
