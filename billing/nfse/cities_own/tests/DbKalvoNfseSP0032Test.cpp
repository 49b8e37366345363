// System 30 (SP0032) against a loopback HTTPS server: invoices made by "Gerar Nota Fiscal" become the city's own
// NFSE lot, sent through Nfse.Execute with the office's login and the MD5 of its password (never the password), an
// accepted lot gets its protocol row and is consulted at once, and the consultation stores the NFS-e on the RPS
// complements; refusals and failed exchanges are clear errors that leave no protocol and the lot number unchanged.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_own/tests/DbNfseSP0032Apoio.h"
#include "framework/core/Crypto.h"
#include "framework/core/Nutil.h"

using namespace KalvoAbrasf2Teste;
using namespace SP0032Teste;

namespace
{
// Kept in plain text because the tests need it three ways: encrypted into CFGNFSE, hashed as the
// expected digest, and searched for in the traffic and the logs, where it must not appear.
const char *kSenha = "Prefeitura#2024";

// The city's answer: the Mensagem of Nfse.ExecuteResponse in the service's namespace "nfse", as escaped text.
QByteArray Resposta(const QString &mensagem)
{
    return RespostaSoap(S("Nfse.Execute"), S("Mensagem"), mensagem, true, S("nfse"));
}

// Starts with a working login: system 30, user and encrypted password are in place, so a test that
// changes nothing gets its lot sent. The city's answers are registered per path, /envio for the
// lot and /consulta for the consultation.
class DbKalvoNfseSP0032Test : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseSP0032Test() : DbNfseAbrasf2Base(30, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Sistema(30, S("Login=fiscal01"));
        // The stored form has to be reversible: the run is expected to send the MD5 of the plain
        // password, which it can work out only from this value.
        Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S(kSenha))});
        // Invoice 1 alone gets PIS and COFINS, so the two invoices differ in the value table
        // below: with 37.50 of ISS they make IMPOSTO 9.75 + 45.00 + 37.50 = 92.25.
        Exec("update SERVICONOTA set VALORPIS = 9.75, VALORCOFINS = 45.00 where NUMERONS = 1");
    }
    // Texts of the log files of the run.
    QString Logs() const
    {
        QString t;
        for (const QFileInfo &f : QDir(FPasta.path()).entryInfoList({S("*.xml")}, QDir::Files))
            t += QString::fromUtf8(Ler(f.filePath()));
        return t;
    }
};
} // namespace

// One call of Gerar does it all: it writes Lote_RPS_7.xml, sends it, stores the protocol and then
// consults. Both answers are therefore registered beforehand, and request 0 is the sending while
// request 1 is the consultation.
TEST_F(DbKalvoNfseSP0032Test, TheLotIsSentWithTheDigestOfThePasswordConsultedAndItsNfseStored)
{
    Responder(S("/envio"), Resposta(S("20240315-77")));
    // The second NFS-e has an empty second argument and a date without time, and is still stored
    // with status 1; OUTRO is the entry that must not be counted, which leaves 2.
    Responder(S("/consulta"),
              Resposta(Consulta(Nfse("0000-0000-0001", "1", "AB12", "15/03/2024 10:05:00") +
                                Nfse("0000-0000-0002", "", "CD34", "15/03/2024") + S("<OUTRO>x</OUTRO>"))));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido pelo site da prefeitura. O protocolo de recebimento é "
                                "20240315-77.")))
        << msgs.toStdString();

    // The lot file: the layout's elements in its order, with the values of each invoice.
    const QByteArray arquivo = Ler(FPasta.path() + S("/Lote_RPS_7.xml"));
    const auto lote = TnXMLDocument::Carregar(arquivo);
    ASSERT_EQ(lote->Raiz().LocalName(), S("NFSE"));
    const TnXmlNode id = lote->Raiz().PrimeiroFilho(S("IDENTIFICACAO"));
    QStringList cabecalho;
    for (const TnXmlNode &n : id.Filhos())
        cabecalho << n.LocalName() + S("=") + n.Texto();
    const QDateTime emissao = nValor::AsDateTime(Valor("SERVICONOTA", "DATAEMISSAONS", "NUMERONS = 1"), S("d"));
    const QString ano = emissao.toString(S("yyyy")), mes = emissao.toString(S("MM"));
    EXPECT_EQ(cabecalho,
              (QStringList{S("MESCOMP=") + mes, S("ANOCOMP=") + ano, S("INSCRICAO=123456"), S("VERSAO=1.00")}));
    const QList<TnXmlNode> notas = lote->Raiz().PrimeiroFilho(S("NOTAS")).Filhos();
    ASSERT_EQ(notas.size(), 2);
    QStringList ordem;
    // Collects the direct children of the first note; VALORUNIT and QUANTIDADE, checked further
    // down, are not among them and are found at a deeper level.
    for (const TnXmlNode &n : notas[0].Filhos())
        ordem << n.LocalName();
    EXPECT_EQ(ordem.join(u' '),
              S("RPS LOTE SEQUENCIA DATAEMISSAO HORAEMISSAO LOCAL SITUACAO RETIDO ATIVIDADE ALIQUOTAAPLICADA DEDUCAO "
                "IMPOSTO RETENCAO OBSERVACAO CPFCNPJ RGIE NOMERAZAO NOMEFANTASIA MUNICIPIO BAIRRO CEP PREFIXO "
                "LOGRADOURO COMPLEMENTO NUMERO EMAIL DENTROPAIS DEDMATERIAIS DATAVENCIMENTO PIS RETPIS COFINS "
                "RETCOFINS INSS RETINSS IR RETIR CSLL RETCSLL IPI RETIPI IOF RETIOF CIDE OUTROSTRIBUTOS "
                "OUTRASRETENCOES SERVICOS"));
    // One row per element, with the text expected in invoice 1 and in invoice 2. For invoice 1,
    // RETENCAO is 2.50% of 1500.00 = 37.50; invoice 2 carries the same rate, but its RETIDO is N
    // and its RETENCAO 0.00.
    struct Caso {
        const char *elemento, *nota1, *nota2;
    } casos[] = {
        {"RPS", "0000-0000-0001", "0000-0000-0002"},
        {"LOTE", "7", "7"},
        {"SEQUENCIA", "1", "2"},
        {"LOCAL", "D", "D"},
        {"RETIDO", "S", "N"},
        {"ALIQUOTAAPLICADA", "2.50", "2.50"},
        {"IMPOSTO", "92.25", "0.00"},
        {"RETENCAO", "37.50", "0.00"},
        {"PIS", "9.75", "0.00"},
        {"COFINS", "45.00", "0.00"},
        {"CPFCNPJ", "12345678000195", "11144477735"},
        {"RGIE", "Isento", "Isento"},
        {"NOMERAZAO", "Padaria Pao & Cia", "Jose da Silva"},
        {"MUNICIPIO", "3550308", "3550308"},
        {"BAIRRO", "Bela Vista", "Bela Vista"},
        {"CEP", "01310100", "01310100"},
        {"PREFIXO", "AVN", "AVN"},
        {"LOGRADOURO", "Paulista", "Paulista"},
        {"NUMERO", "1000", "12"},
        {"EMAIL", "fiscal@padaria.com.br", ""},
        {"IR", "0.00", "0.00"},
        {"VALORUNIT", "1500.00", "800.00"},
        {"QUANTIDADE", "1", "1"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(nXml::ValueTagOrEmpty(notas[0], S(c.elemento)), S(c.nota1)) << c.elemento;
        EXPECT_EQ(nXml::ValueTagOrEmpty(notas[1], S(c.elemento)), S(c.nota2)) << c.elemento;
    }
    const QString descricao = nXml::ValueTagOrEmpty(notas[0], S("DESCRICAO"));
    EXPECT_TRUE(descricao.contains(S(" - R$ 1.500,00"))) << descricao.toStdString();
    EXPECT_TRUE(descricao.contains(S("Retenção ISS: R$ 37,50"))) << descricao.toStdString();

    // What the city received: operation 1, the login and the MD5 of the password; the lot without declaration.
    const QString digest = Nutil::GetMD5(S(kSenha)).toLower();
    ASSERT_GE(Requisicoes().size(), 2);
    const TnRequisicaoTeste envio = Requisicoes()[0];
    EXPECT_EQ(envio.Cabecalhos.value(S("soapaction")), S("\"nfseaction/ANFSE.Execute\""));
    EXPECT_EQ(Parametro(0, "Operacao"), S("1"));
    EXPECT_EQ(Parametro(0, "Usuario"), S("fiscal01"));
    EXPECT_EQ(Parametro(0, "Senha"), digest);
    EXPECT_FALSE(envio.Corpo.contains(kSenha));
    EXPECT_TRUE(Parametro(0, "Webxml").startsWith(S("<NFSE>"))) << Parametro(0, "Webxml").left(60).toStdString();
    // The exchange logs keep neither the password nor its digest.
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Lote_RPS_7_request.xml")));
    // Finding nothing would prove little in an empty folder; the request log checked just above
    // shows that there is text to search.
    EXPECT_FALSE(Logs().contains(digest));
    EXPECT_FALSE(Logs().contains(S(kSenha)));

    // The accepted lot and the lot number.
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("20240315-77"));
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);

    // The consultation: operation 3 on the lot; both NFS-e stored, the entry without SITCOD passed over.
    EXPECT_EQ(Parametro(1, "Operacao"), S("3"));
    EXPECT_EQ(Parametro(1, "Senha"), digest);
    EXPECT_EQ(Parametro(1, "Webxml"),
              S("<NFSE><IDENTIFICACAO><INSCRICAO>123456</INSCRICAO><LOTE>7</LOTE></IDENTIFICACAO></NFSE>"));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado.")))
        << msgs.toStdString();
    // The number in the answer both finds the invoice and is stored as NFSENUMERO: 0000-0000-0001
    // belongs to NUMERONS 1, in the form the RPS had in the lot.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("0000-0000-0001"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("CD34"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("1"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 1"), S("d")),
              QDateTime(QDate(2024, 3, 15), QTime(10, 5, 0)));
    EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Consultar_Lote_7_response.xml")));
}

// Walks through ways a sending can end without a protocol: a refusal by the city, an answer of the
// wrong shape, a SOAP fault, an HTTP error, text that is not XML and a reply that comes too late.
// The cases share one database, so each also depends on the one before having left no protocol and
// the counter at 6.
TEST_F(DbKalvoNfseSP0032Test, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocol)
{
    const QString fault = QString::fromUtf8(FalhaServico());
    // Each text in mensagens must appear in the run's messages; the first also labels the case, so
    // the list cannot be empty.
    struct Caso {
        QByteArray resposta;
        int status, atrasoMs;
        QStringList mensagens;
    } casos[] = {
        {Resposta(Inconsistencias({{1, S("CEP inválido")}, {2, S("Atividade não permitida")}})),
         200,
         0,
         {S("A consulta do lote detectou problemas durante o processamento do lote RPS."), S("1 - CEP inválido"),
          S("2 - Atividade não permitida")}},
        {Resposta(S("<RESPOSTA>ok</RESPOSTA>")), 200, 0, {S("não traz o elemento NFSE nem um protocolo")}},
        {Resposta(S("<NFSE><INCONSISTENCIA/></NFSE>")), 200, 0, {S("não informou o protocolo de recebimento")}},
        {Resposta(QString()), 200, 0, {S("não informou o protocolo de recebimento")}},
        {fault.toUtf8(), 500, 0, {S("falha SOAP: Servico indisponivel")}},
        {"<html>erro</html>", 500, 0, {S("erro HTTP 500")}},
        {"servico em manutencao", 200, 0, {S("não é um XML válido")}},
        {Resposta(S("1")), 200, 6000, {S("tempo limite")}},
    };
    // The last case answers after 6000 ms, beyond this limit of 4 s, so the exchange is given up;
    // the other answers come without delay.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        FServidor->Responder(S("/envio"), {c.status, S("text/xml; charset=utf-8"), c.resposta, c.atrasoMs});
        const QString msgs = Gerar();
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("recebido pelo site")));
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // The lot number advances only with an accepted lot: every run proposes 7 again.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
        EXPECT_TRUE(QFile::exists(FPasta.path() + S("/Lote_RPS_7_response.xml")));
    }
    // The settings are a shared instance, so the shortened limit is withdrawn for the tests that
    // follow.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
    // Eight cases with one sending each, so a repeated attempt would show here as well.
    EXPECT_EQ(Requisicoes().size(), 8); // no consultation after any of them
}

// Both runs stop between writing the file and sending it, so the lot can be inspected on disk
// while the server, the protocol table and the counter stay untouched.
TEST_F(DbKalvoNfseSP0032Test, ALotWithProblemsIsWrittenButNotSent)
{
    // No municipal registration and a client without street type: both reported, the file written, nothing sent.
    Exec("update ESTAB set INSCRMUNIC = null");
    Exec("update LOGRADORO set CODIGOTIPOLOGRADORO = null");
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Cliente 100 não possui LOGRADOURO"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Nenhuma nota gerada.")));
    const auto lote = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    const TnXmlNode nota = nXml::PegarNodePorNome(lote->Raiz(), S("NOTA"));
    // A street without a type gets PREFIXO RUA and no LOGRADOURO element at all, instead of an
    // empty one.
    EXPECT_EQ(nXml::ValueTagOrEmpty(nota, S("PREFIXO")), S("RUA"));
    EXPECT_TRUE(nXml::PegarNodePorNome(nota, S("LOGRADOURO")).IsNull());

    // Invoices all cancelled: the head and an empty NOTAS, nothing sent.
    Exec("update ESTAB set INSCRMUNIC = '12.345-6'");
    // Removing the items is enough: no cancellation flag is set, yet an RPS without items is
    // reported as cancelled.
    Exec("delete from SERVICONOTAITEM");
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Todos os RPS informados já foram cancelados."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Nenhuma nota gerada.")));
    // The counter is still at 6, so this run proposes 7 again and writes over the first run's
    // file.
    const auto vazio = TnXMLDocument::Carregar(Ler(FPasta.path() + S("/Lote_RPS_7.xml")));
    EXPECT_FALSE(vazio->Raiz().PrimeiroFilho(S("NOTAS")).TemFilhos());
    EXPECT_EQ(Requisicoes().size(), 0);
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
}

TEST_F(DbKalvoNfseSP0032Test, AnOfficeWithoutItsMunicipalLoginIsToldSoAndNothingIsSent)
{
    // Password without login, login without password, and neither: one missing half is enough to
    // stop the run, with the same message.
    struct Caso {
        const char *configuracao;
        bool senha;
    } casos[] = {{"", true}, {"Login=fiscal01", false}, {"", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.configuracao) + (c.senha ? " com senha" : " sem senha"));
        Sistema(30, S(c.configuracao));
        // An invalid QVariant is bound as SQL null, which clears the password left by SetUp or by
        // the previous case.
        Exec("update CFGNFSE set SENHA = ?", {c.senha ? QVariant(nCrypto::Criptografar(S(kSenha))) : QVariant()});
        FServidor->Responder(S("/envio"), {200, S("text/xml; charset=utf-8"), Resposta(S("<RESPOSTA>ok</RESPOSTA>"))});
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S("O login e a senha da prefeitura (sistema 30) devem estar preenchidos")))
            << msgs.toStdString();
        EXPECT_EQ(Requisicoes().size(), 0);
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
    }
}

TEST_F(DbKalvoNfseSP0032Test, TheConsultationReportsInconsistenciesAndALotStillImporting)
{
    // Records lot 7 as accepted without sending it, so the test can drive the consultation alone.
    LoteAceito(7, "P-7");
    // In the first case the entries are a flat run of tags. 5, CEP and X make one message; 6 and Y
    // make another without a Tag, because the second CHAVE comes after that ERRO. This late CHAVE,
    // "sobra", is dropped and does not spill into a message. The last case is sent without
    // Consulta and is reported as an integration error that names NFSE.
    struct Caso {
        QString resposta;
        QStringList mensagens;
    } casos[] = {
        {Consulta(S("<INCONSISTENCIA><SEQUENCIA>5</SEQUENCIA><CHAVE>CEP</CHAVE><ERRO>X</ERRO><SEQUENCIA>6"
                    "</SEQUENCIA><ERRO>Y</ERRO><CHAVE>sobra</CHAVE></INCONSISTENCIA>")),
         {S("A consulta do lote detectou problemas durante o processamento do lote RPS."),
          S("Rps: 5 | Tag: CEP | Erro: X"), S("Rps: 6 | Erro: Y")}},
        {Consulta(S("<IMPORTACAO><SITUACAO>Importando</SITUACAO></IMPORTACAO>")), {S("Lote em processamento.")}},
        {Consulta(QString()), {S("A consulta do lote confirmou a geração de 0 NFSe")}},
        {S("<RESPOSTA/>"), {S("Ocorreram erros na tentativa de integração com web service."), S("NFSE")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagens.first().toStdString());
        Responder(S("/consulta"), Resposta(c.resposta));
        const QString msgs = Consultar(S("7"));
        for (const QString &m : c.mensagens)
            EXPECT_TRUE(msgs.contains(m)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("sobra")));
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
    // An entry with a date the layout cannot read is stored without it, and said.
    Responder(S("/consulta"), Resposta(Consulta(Nfse("2", "1", "Z9", "amanhã"))));
    const QString msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("RPS 2: a resposta não traz uma data de emissão válida"))) << msgs.toStdString();
    // The code Z9 shows that the row was filled although the date was refused; the plain number 2
    // is enough to find the invoice, without the form 0000-0000-0002.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("Z9"));
}

TEST_F(DbKalvoNfseSP0032Test, TheCommandLineSendsTheLotAndStoresTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Responder(S("/envio"), Resposta(S("CLI-7")));
    Responder(S("/consulta"), Resposta(Consulta(Nfse("0000-0000-0001", "1", "K1", "15/03/2024"))));
    const TnSaidaLinhaComando r = GerarPelaLinhaComando();
    const QString &out = r.out;
    EXPECT_EQ(r.rc, 0) << out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(out.contains(S("O protocolo de recebimento é CLI-7."))) << out.toStdString();
    // The command line works on the test's own SQLite file, so its results can be read here
    // through the fixture's connection; there too the sending is followed by the consultation.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("0000-0000-0001"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), S("CLI-7"));
}
