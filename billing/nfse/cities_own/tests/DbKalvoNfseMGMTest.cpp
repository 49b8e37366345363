// System 97 (MGM) against a loopback HTTPS server: each invoice is a send request of its own, posted as the RPC
// operation EnvNfe with its 110 text parameters at the endpoint the provider's WSDL gives; an accepted invoice gets
// its lot row and is consulted at once, and the NFS-e page the consultation links to is downloaded and read into the
// RPS complement. Refusals and failed exchanges are clear errors that leave no protocol row.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_own/KalvoPaginaNfseMGM.h"
#include "billing/nfse/cities_own/KalvoXMLRPSMGM.h"
#include "billing/nfse/cities_own/tests/DbNfseMgmApoio.h"
#include "framework/core/Crypto.h"

#include <optional>

using namespace KalvoAbrasf2Teste;
using namespace MgmTeste;

namespace
{
// The send password and the consultation password differ, so the tests can tell which one a
// request carried and look for each in the logs.
const char *kSenha = "SenhaMGM#1";
const char *kSenhaConsulta = "654321";

// Prepares a provider that accepts everything: two service descriptions, two endpoints and one
// NFS-e page. A test replaces just the answer it is about, and the other paths keep working.
class DbKalvoNfseMGMTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseMGMTest() : DbNfseAbrasf2Base(97, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The office's own provider settings are one text with a name=value pair per line. The
        // usuario given here must arrive as the usuario parameter of the send request.
        Sistema(97, S("usuario=mgm-escritorio\r\nprf=11.222.333/0001-81"));
        // The password is stored encrypted, and the first test expects it back in clear text in
        // the pass parameter, so this also covers the decryption on the way out.
        Exec("update CFGNFSE set SENHA = ?", {nCrypto::Criptografar(S(kSenha))});
        // The consultation has credentials of its own, taken from the settings instead of the
        // office's row. The settings object is shared by the whole process, which is why TearDown
        // clears these keys.
        for (const auto &[chave, valor] : {std::pair{"nfse/mgmConsultaUsuario", "123456"},
                                           {"nfse/mgmConsultaSenha", kSenhaConsulta},
                                           {"nfse/mgmConsultaCnpj", "99.888.777/0001-66"}})
            TnSettings::Instance().SetValue(S(chave), S(valor));
        // The description at /envio names /envio-ws as the endpoint, and the consultation is set
        // up the same way. A post that arrives at the -ws path therefore shows that the address
        // was read from the description.
        Responder(S("/envio"), Wsdl(FServidor->Url(S("/envio-ws"))));
        Responder(S("/consulta"), Wsdl(FServidor->Url(S("/consulta-ws"))));
        Responder(S("/envio-ws"), Okk("EnvNfe", S("OK")));
        Responder(S("/consulta-ws"), Okk("ConsultaNfe", Link()));
        FServidor->Responder(S("/www.nfse/pagina"), {200, S("text/html"), Pagina()});
    }
    void TearDown() override
    {
        // An empty QVariant clears each key so that later tests do not inherit it. The timeout is
        // listed although SetUp does not set it, because one test does and may end early.
        for (const char *chave :
             {"nfse/mgmConsultaUsuario", "nfse/mgmConsultaSenha", "nfse/mgmConsultaCnpj", "nfse/timeoutSegundos"})
            TnSettings::Instance().SetValue(S(chave), QVariant());
        DbNfseAbrasf2Base::TearDown();
    }
    // The page link as the provider answers it: no scheme.
    QString Link() const { return FServidor->Url(S("/www.nfse/pagina")).mid(8); }
    // The operation element of each post to a path, with its parameters.
    QList<QList<QPair<QString, QString>>> Chamadas(const char *caminho) const
    {
        // Pairs in a list, not a map: the order of the parameters is itself under test, and a
        // repeated name would stay visible.
        QList<QList<QPair<QString, QString>>> r;
        for (const TnRequisicaoTeste &q : Requisicoes()) {
            if (q.Caminho != S(caminho) || q.Metodo != S("POST"))
                continue;
            const auto doc = TnXMLDocument::Carregar(q.Corpo);
            QList<QPair<QString, QString>> p;
            // The first child of Body is the operation element and its children are the
            // parameters. LocalName leaves out any prefix, so the names can be compared with the
            // plain ones.
            for (const TnXmlNode &n : nXml::PegarNodePorNome(doc->Raiz(), S("Body")).PrimeiroFilho().Filhos())
                p.append({n.LocalName(), n.Texto()});
            r << p;
        }
        return r;
    }
    static QString Parametro(const QList<QPair<QString, QString>> &p, const char *nome)
    {
        for (const auto &[n, v] : p)
            if (n == S(nome))
                return v;
        // A missing parameter must not look like an empty one. Tests that expect an empty value
        // call isEmpty, and this marker makes them fail when the parameter was not sent at all.
        return S("<ausente>");
    }
    QString Logs() const
    {
        QString t;
        // Takes in every file directly in the run's folder, whatever its name, so a password
        // written to an unexpected file is found too.
        for (const QFileInfo &f : QDir(FPasta.path()).entryInfoList(QDir::Files))
            t += QString::fromUtf8(Ler(f.filePath()));
        return t;
    }
};
} // namespace

TEST(KalvoXMLRPSMGM, MembersAreCreatedWhereFirstTouchedAndThe110ParametersKeepTheProvidersOrder)
{
    auto envio = nXmlRpsMGM::NewEnvNfeRequest();
    EXPECT_EQ(envio->Raiz().Xml(), S("<EnvNfeRequest/>"));
    EXPECT_EQ(nXmlRpsMGM::NewConsultaNfeRequest()->Raiz().Xml(), S("<ConsultaNfeRequest/>"));
    const nXmlRpsMGM::IXMLNfseEnvio e = envio->Raiz();
    e.Set(S("cnpj"), S("123"));
    // Setting a null string still creates the member, as the empty ie element in the final text
    // shows.
    e.Set(S("ie"), QString());
    e.Set(S("val"), S("1.00"));
    EXPECT_EQ(e.Get(S("cnpj")), S("123"));
    // Reading has an effect too: asking for f2n, which was never set, creates it empty at this
    // point.
    EXPECT_TRUE(e.Get(S("f2n")).isEmpty());
    // A second Set replaces the text in place. val keeps its position before f2n and does not
    // appear twice.
    e.Set(S("val"), S("2.00"));
    EXPECT_EQ(e.Xml(), S("<EnvNfeRequest><cnpj>123</cnpj><ie/><val>2.00</val><f2n/></EnvNfeRequest>"));

    const QStringList p = nXmlRpsMGM::ParametrosEnvio();
    ASSERT_EQ(p.size(), 110);
    EXPECT_EQ(p.mid(0, 6), (QStringList{S("usuario"), S("pass"), S("prf"), S("usr"), S("ctr"), S("cnpj")}));
    // The parameters are not grouped by line throughout: val1 comes right after aliq3, and item4
    // only after cofins. Sorting or regrouping the list would break these positions.
    EXPECT_EQ(p.indexOf(S("aliq3")) + 1, p.indexOf(S("val1")));
    EXPECT_EQ(p.indexOf(S("cofins")) + 1, p.indexOf(S("item4")));
    EXPECT_EQ(p.last(), S("paisest"));
    EXPECT_FALSE(p.contains(S("ssrecbr")));
    // The request has 108 members but the call has 110 parameters, so neither list can stand in
    // for the other.
    EXPECT_EQ(nXmlRpsMGM::MembrosEnvio().size(), 108);
}

TEST(KalvoPaginaNfseMGM, ThePageGivesNumberControlDateAndStatus)
{
    QString numero, controle, data, status;
    // The status word for an issued note is given in capitals here and becomes 1. Any difference
    // in case from the page's usual spelling must not matter.
    EXPECT_TRUE(nPaginaMGM::LerPagina(Pagina("EMITIDA"), numero, controle, data, status));
    EXPECT_EQ(numero, S("2024000077"));
    EXPECT_EQ(controle, S("AB-CD-99"));
    EXPECT_EQ(data, S("15/03/2024"));
    EXPECT_EQ(status, S("1"));
    EXPECT_TRUE(nPaginaMGM::LerPagina(Pagina("Cancelada"), numero, controle, data, status));
    // A status other than the issued one is passed on as the page words it, not turned into a
    // number.
    EXPECT_EQ(status, S("Cancelada"));
    // The page built with false must be refused as a whole, even though its status text is a good
    // one.
    EXPECT_FALSE(nPaginaMGM::LerPagina(Pagina("Emitida", false), numero, controle, data, status));
    // Without "</span>" the value is what follows the last ">" of the rest of the line.
    const QString linha = S("<td>N\u00famero da NFS-e</td><td>555");
    // Position 4 is where the label starts, just after the four characters of the opening td tag.
    // What follows the last closing bracket is 555.
    EXPECT_EQ(nPaginaMGM::ExtrairValorCampoPagina(linha, 4), S("555"));
}

TEST_F(DbKalvoNfseMGMTest, EachInvoiceIsALotOfItsOwnSentConsultedAndItsPageStored)
{
    // One run over two invoices uses two lot numbers: invoice 1 goes as lot 7 and invoice 2 as lot
    // 8.
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("O lote RPS nº 8 foi recebido com sucesso pelo site da prefeitura.")));
    EXPECT_TRUE(msgs.contains(S("A consulta do lote confirmou a geração da NFSe a partir do lote informado. Série: A "
                                "Número: 2 NFSe: 2024000077")))
        << msgs.toStdString();

    const auto envios = Chamadas("/envio-ws");
    ASSERT_EQ(envios.size(), 2);
    QStringList nomes;
    for (const auto &[n, v] : envios[0])
        nomes << n;
    // The names are compared with the production list itself, so a parameter that is missing,
    // added or moved makes this fail.
    EXPECT_EQ(nomes, nXmlRpsMGM::ParametrosEnvio());
    EXPECT_EQ(Parametro(envios[0], "usuario"), S("mgm-escritorio"));
    EXPECT_EQ(Parametro(envios[0], "pass"), S(kSenha));
    // ctr carries the invoice number, not the lot number: it is 1 and 2 here while the lots are 7
    // and 8.
    EXPECT_EQ(Parametro(envios[0], "ctr"), S("1"));
    EXPECT_EQ(Parametro(envios[1], "ctr"), S("2"));
    EXPECT_EQ(Parametro(envios[1], "cnpjn"), S("José da Silva"));
    EXPECT_EQ(Parametro(envios[0], "cep"), S("01310100"));
    EXPECT_EQ(Parametro(envios[0], "ret"), S("SIM"));
    // 2.50 percent of 1500.00 is 37.50, sent because invoice 1 has its ISS withheld. Invoice 2 has
    // none withheld and must send 0.00, not an empty text.
    EXPECT_EQ(Parametro(envios[0], "issret"), S("37.50"));
    EXPECT_EQ(Parametro(envios[1], "ret"), S("NAO"));
    EXPECT_EQ(Parametro(envios[1], "issret"), S("0.00"));
    EXPECT_EQ(Parametro(envios[0], "val"), S("1500.00"));
    EXPECT_EQ(Parametro(envios[0], "aliq1"), S("2.50"));
    EXPECT_TRUE(Parametro(envios[0], "aliq2").isEmpty()); // one item: one line
    EXPECT_EQ(Parametro(envios[0], "item1"), S("1.05"));
    EXPECT_TRUE(Parametro(envios[0], "iteser1").isEmpty()); // not an optant
    EXPECT_TRUE(Parametro(envios[0], "f2n").isEmpty());
    // The requests go in ISO-8859-1 with the provider's action.
    int latin1 = 0;
    for (const TnRequisicaoTeste &q : Requisicoes())
        if (q.Caminho == S("/envio-ws")) {
            EXPECT_EQ(q.Cabecalhos.value(S("content-type")), S("text/xml; charset=ISO-8859-1"));
            // Only the end of the action is compared. The closing quote belongs to it, since the
            // SOAPAction header value is a quoted string.
            EXPECT_TRUE(q.Cabecalhos.value(S("soapaction")).endsWith(S("/issqn/wservice/wsnfeenvia.php/EnvNfe\"")));
            // In ISO-8859-1 the accented letter is the single byte E9; in UTF-8 it would be two
            // bytes and this search would find nothing. One of the two takers has that name, hence
            // the count of 1.
            latin1 += q.Corpo.contains("Jos\xE9 da Silva") ? 1 : 0;
        }
    EXPECT_EQ(latin1, 1);

    // The consultation: the layout's credentials and "tipo" 2.
    const auto consultas = Chamadas("/consulta-ws");
    ASSERT_EQ(consultas.size(), 2);
    // These are the values from the settings, not the office's usuario and password that the send
    // request used.
    EXPECT_EQ(Parametro(consultas[0], "usuario"), S("123456"));
    EXPECT_EQ(Parametro(consultas[0], "usr"), S("99.888.777/0001-66"));
    EXPECT_EQ(Parametro(consultas[0], "ctr"), S("1"));
    EXPECT_EQ(Parametro(consultas[0], "tipo"), S("2"));

    // The answer to a sent invoice is a plain OK without a protocol, so the lot number itself is
    // expected as the protocol. Start and end are the same invoice because a lot holds just one.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 7 and NUMERONSINICIO = 1 and NUMERONSFIM = 1 and "
                                      "PROTOCOLORECEB = '7' and STATUS = '2'"),
              1);
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 8 and NUMERONSINICIO = 2 and NUMERONSFIM = 2"), 1);
    // The office's counter keeps the last number used. It stood at 6 before the run, and two
    // accepted invoices bring it to 8.
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 8);
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("2024000077"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("AB-CD-99"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("1"));
    EXPECT_TRUE(QFile::exists(FPasta.filePath(S("Consulta_Lote_8_ResponseDownload.xml"))));
    // Neither password is in any file of the run; the requests are logged.
    const QString logs = Logs();
    // This check gives the next two their meaning: it proves that the requests were logged, so the
    // passwords are absent from real content and not from empty files.
    EXPECT_TRUE(logs.contains(S("<ctr>2</ctr>")));
    EXPECT_FALSE(logs.contains(S(kSenha)));
    EXPECT_FALSE(logs.contains(S(kSenhaConsulta)));
}

TEST_F(DbKalvoNfseMGMTest, ATakerThatFailsItsChecksIsSkippedWithoutSpendingALotNumber)
{
    // Address of the taker of invoice 1. The run must go on with invoice 2 after reporting it.
    Exec("update PESSOAENDERECO set NRENDERECO = null where CODIGOPESSOAFIN = 100");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("Cliente 100 com NUMERO incorreto :"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS não gerado")));
    const auto envios = Chamadas("/envio-ws");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(Parametro(envios[0], "ctr"), S("2"));
    // Invoice 2 takes lot 7, the number invoice 1 would have had, so a skipped invoice leaves no
    // gap.
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 7 and NUMERONSINICIO = 2"), 1);
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 1);

    // A CEP written with a dot and a hyphen around its eight digits passes and goes as the digits; seven fail.
    Exec("update PESSOAENDERECO set NRENDERECO = 1000 where CODIGOPESSOAFIN = 100");
    Exec("update ENDERECO set CEP = '01.310-100'");
    // Limited to invoice 1, so exactly one more request is expected: one from the first run and
    // one from this one.
    Gerar(1, 1);
    ASSERT_EQ(Chamadas("/envio-ws").size(), 2);
    EXPECT_EQ(Parametro(Chamadas("/envio-ws").last(), "cep"), S("01310100"));
    Exec("update ENDERECO set CEP = '0131010'");
    EXPECT_TRUE(Gerar(1, 1).contains(S("Cliente 100 com CEP incorreto :0131010")));
    // Still two: the seven-digit CEP was refused before anything was posted.
    EXPECT_EQ(Chamadas("/envio-ws").size(), 2);
}

TEST_F(DbKalvoNfseMGMTest, RefusalsAndFailedExchangesStopTheRunWithoutAProtocolRow)
{
    // Only the last case waits, for 6000 ms, which is longer than these 4 seconds. The other cases
    // answer at once, and TearDown clears the setting.
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4);
    // Each row is one answer to the send request with the text the user must see. The row with a
    // blank before ok shows that the answer is not trimmed: it counts as a refusal.
    const struct {
        const char *caso;
        QByteArray corpo;
        int status, atraso;
        const char *mensagem;
    } casos[] = {
        {"refusal", Okk("EnvNfe", S("CNPJ do prestador inválido")), 200, 0, "CNPJ do prestador inválido"},
        {"ok after a blank", Okk("EnvNfe", S(" ok")), 200, 0, "Lote RPS não gerado"},
        {"soap fault",
         S("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>Banco indisponivel</faultstring>"
           "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>")
             .toUtf8(),
         500, 0, "Banco indisponivel"},
        {"http 500", QByteArray("erro interno"), 500, 0, "500"},
        {"malformed", QByteArray("<SOAP-ENV:Envelope><a>"), 200, 0, "XML"},
        {"timeout", Okk("EnvNfe", S("OK")), 200, 6000, "tempo"},
    };
    int antes = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Only the endpoint's answer changes. The service description is still served, so the
        // failure arises in the call itself.
        FServidor->Responder(S("/envio-ws"), {c.status, S("text/xml"), c.corpo, c.atraso});
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S(c.mensagem), Qt::CaseInsensitive)) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("foi recebido com sucesso"))) << msgs.toStdString();
        // The first failure stops the run: the second invoice is not sent.
        EXPECT_EQ(Chamadas("/envio-ws").size() - antes, 1);
        antes = int(Chamadas("/envio-ws").size());
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0);
        // A lot that was not accepted does not use up its number. The counter stays at 6, and
        // every case starts from the same state.
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6);
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
}

// Only the first answer object counts: a second one is passed over, and a first one without okk (or no object at
// all) is no acceptance, whatever follows it.
TEST_F(DbKalvoNfseMGMTest, OnlyTheFirstObjectOfTheAnswerArrayDecides)
{
    // An empty optional stands for an answer object that has no okk element, which differs from an
    // okk with empty text.
    const std::optional<QString> nenhum;
    const struct {
        const char *caso;
        QList<std::optional<QString>> itens;
        bool aceito;
    } casos[] = {
        {"two objects, the first OK", {S("OK"), S("CNPJ do prestador inválido")}, true},
        {"the first without okk", {nenhum, S("OK")}, false},
        {"an empty array", {}, false},
    };
    // Follows the counter across the cases. The first case is accepted and moves it from 6 to 7;
    // the other two must leave it at 7 and the table at one row.
    int lote = 6;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Responder(S("/envio-ws"), Okk("EnvNfe", c.itens));
        const QString msgs = Gerar(1, 1);
        EXPECT_EQ(msgs.contains(S("foi recebido com sucesso")), c.aceito) << msgs.toStdString();
        EXPECT_EQ(msgs.contains(S("Lote RPS não gerado")), !c.aceito) << msgs.toStdString();
        // A refusal has to show in the exit code as well, since a caller that reads no messages
        // has nothing else to go by.
        EXPECT_EQ(FCodigoSaida, c.aceito ? 0 : 1);
        lote += c.aceito ? 1 : 0;
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), lote);
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), lote - 6);
    }
}

TEST_F(DbKalvoNfseMGMTest, AConsultationWithoutAPageStoresNothingAndNeverReadsAnOldOne)
{
    // Records lot 7 as already accepted for invoice 1, with 7 as its protocol, so the consultation
    // can be tested without sending first.
    LoteAceito(7, "7", 1, 1);
    // A page from an earlier consultation of the lot stays in the folder; the provider's page is now gone.
    QFile antiga(FPasta.filePath(S("Consulta_Lote_7_ResponseDownload.xml")));
    ASSERT_TRUE(antiga.open(QIODevice::WriteOnly));
    // The old file holds a complete page. If the consultation fell back to it, an NFS-e number
    // would be stored and the count below would not be 0.
    antiga.write(Pagina());
    antiga.close();
    FServidor->Responder(S("/www.nfse/pagina"), {404, S("text/html"), QByteArray("nao encontrada")});
    QString msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("Erro ao fazer o download na RPS gerada, para visualizar consulte o link: ") + Link()))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Para mais informações, consulte o arquivo: ") + FPasta.path() + S("/Consulta_Lote_7")))
        << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);

    // A link to another host is not followed; an answer without a link is the provider's message.
    Responder(S("/consulta-ws"), Okk("ConsultaNfe", S("www.outro-servidor.invalid/pagina")));
    // The host is compared before any download. The name ends in .invalid, a domain reserved never
    // to resolve, so the expected message cannot come from a real server.
    msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("não é do provedor"))) << msgs.toStdString();
    Responder(S("/consulta-ws"), Okk("ConsultaNfe", S("RPS em processamento")));
    // The provider uses the same field for a link and for a plain message. Text that is no link is
    // shown to the user behind the fixed wording.
    msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("Inconsistência na geração da RPS. RPS em processamento"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
}

TEST_F(DbKalvoNfseMGMTest, TheCommandLineSendsTheInvoicesAndStoresTheirNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    // The command line is a process of its own and does not see the values SetUp placed in this
    // process's settings, so the consultation credentials are handed over by name.
    const TnSaidaLinhaComando r = GerarPelaLinhaComando({{S("KALVO_NFSE_MGMCONSULTAUSUARIO"), S("123456")},
                                                         {S("KALVO_NFSE_MGMCONSULTASENHA"), S(kSenhaConsulta)},
                                                         {S("KALVO_NFSE_MGMCONSULTACNPJ"), S("99.888.777/0001-66")}});
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(S("O lote RPS nº 8 foi recebido com sucesso"))) << r.out.toStdString();
    // Read through the test's own connection, which shows that the command line stored its result
    // in this database and did not merely report success.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("2024000077"));
}
