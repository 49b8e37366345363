// NFS-e configurations and lot protocols on a database; the office's configuration as the NFS-e clients read it.
#include "billing/nfse/core/KalvoComponenteNFSeDsf.h"
#include "billing/nfse/core/KalvoEmissorIpm.h"
#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Crypto.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Settings.h"
#include "framework/data/ChaveInstalacao.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"
#include "framework/modules/Selecao.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/SistemaNFSe.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/DbAdminTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// Decodes a literal as UTF-8, so accented texts such as "Configuração" compare by character with
// what the modules return. The pointer has to be a null-terminated string.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Shared ground of the database tests. A test usually inserts offices, selects one, fills a module
// and posts it, then reads back either the raw table through Valor or the values through the
// client functions. The selected office lives in global state, so it has to be undone between
// tests.
class DbKalvoNfseCoreTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        // The base fixture comes up first and the NFS-e environment on top of it; TearDown takes
        // them down in the reverse order.
        KalvoDbAdminTest::SetUp();
        FAmbiente = std::make_unique<TnAmbienteNfseTeste>();
    }
    void TearDown() override
    {
        // The selection and the global values are reached through free functions and not owned by
        // the fixture, so an office left there would reach the next test. Both are emptied while
        // the environment and the base fixture still stand.
        SelecionarEscritorio(0);
        nDMDBXDataModel().Clear();
        FAmbiente.reset();
        KalvoDbAdminTest::TearDown();
    }
    // The active office of the selection and of the global values (0: none).
    static void SelecionarEscritorio(int escrit)
    {
        TnParams &p = nSelecaoAtual().GetParams();
        // The parameter is created on the first call and reused afterwards, because the selection
        // outlasts a single call.
        if (!p.FindParam(S("CodigoEscrit")))
            p.CreateParam(TnFieldType::Integer, S("CodigoEscrit"));
        // Zero clears the parameter instead of storing 0, so "no office" is an empty value and not
        // an office numbered 0.
        if (escrit)
            p.ParamByName(S("CodigoEscrit")).SetValue(escrit);
        else
            p.ParamByName(S("CodigoEscrit")).Clear();
        // The global value holds the office as text, "3" for office 3, while the parameter above
        // holds an integer. With 0 it receives an invalid QVariant.
        nDMDBXDataModel().Values.SetValue(S("pCodigoEscrit"), escrit ? QVariant(QString::number(escrit)) : QVariant());
    }
    // Inserts the office and its configuration row. Without cfg an invalid QVariant is bound, so
    // CODIGOCFGNFSE is null and the office has no NFS-e configuration; tests that need the tie set
    // it by SQL after Post, once the configuration has its number.
    static void Office(int escrit, int sistema, QVariant cfg = QVariant())
    {
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, ?)",
            {escrit, S("Escritório %1").arg(escrit)});
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE, CODIGOCFGNFSE, USALEITRANSPARENCIA) values (?, ?, "
            "?, "
            "'0')",
            {escrit, sistema, cfg});
    }
    // Returns a module whose new record is still being inserted: the caller fills the other fields
    // and calls Post. The office has to be selected beforehand when the test depends on its
    // template, and the caller owns the module, so field pointers taken from it last no longer
    // than it does.
    std::unique_ptr<TnDMClientDataSet> Nova(const char *descricao)
    {
        auto dm = Abrir("TKalvoDMCFGNFSE");
        dm->nClientDataSet()->Append();
        dm->Campo(S("DESCRICAO"))->SetAsString(S(descricao));
        return dm;
    }
    std::unique_ptr<TnAmbienteNfseTeste> FAmbiente;
};
} // namespace

// The template is expected in the record before Post, the number after it. The three cases cover a
// template of several lines, a short one and a system whose template is empty.
TEST_F(DbKalvoNfseCoreTest, NewConfigurationTakesTheTemplateOfTheOfficesSystemAndIsNumbered)
{
    struct Caso {
        int sistema;
        const char *modelo;
    } casos[] = {
        {2, "EnvioLote=<urlEnvioLote>\r\nConsultaSituacao=<urlConsultaSituacao>\r\nConsultaLoteRPS=<urlConsultaLoteRPS>"
            "\r\nCancelarNfseEnvio=<urlCancelarNfseEnvio>"},
        {7, "URLAmbiente=<urlAmbiente>\r\nHostNamespaces=<hostNamespaces>"},
        {5, ""},
    };
    int escrit = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sistema);
        // Offices are numbered 1, 2 and 3 for systems 2, 7 and 5, so each pass works with an
        // office of its own.
        Office(++escrit, c.sistema);
        SelecionarEscritorio(escrit);
        auto dm = Nova("Configuração");
        EXPECT_EQ(dm->Campo(S("CONFIGURACOES"))->AsString(), S(c.modelo));
        EXPECT_EQ(dm->Campo(S("TIPOAMBIENTE"))->AsString(), S("1"));
        dm->nClientDataSet()->Post();
        // One configuration is saved per pass, so its number equals the office's: the second pass
        // saves configuration 2 for office 2. The next one saved is therefore number 4, which the
        // check after the loop relies on.
        EXPECT_EQ(dm->Campo(S("CODIGOCFGNFSE"))->AsInteger(), escrit);
    }
    // A text already typed is never replaced; without an office there is no template.
    SelecionarEscritorio(1);
    // Office 1 uses system 2, whose template is not empty, so there is a text that could have
    // overwritten the typed one.
    auto dm = Nova("Própria");
    dm->Campo(S("CONFIGURACOES"))->SetAsString(S("URLEnvio=https://x"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("CFGNFSE", "CONFIGURACOES", "CODIGOCFGNFSE = 4").toString(), S("URLEnvio=https://x"));
    SelecionarEscritorio(0);
    // IsNull is stricter than the empty text expected for system 5: with no office the field is
    // not filled at all. The temporary module lives until the end of the statement, which keeps
    // the field pointer valid.
    EXPECT_TRUE(Nova("Sem escritório")->Campo(S("CONFIGURACOES"))->IsNull());
}

// Follows one password from the field to the table and back through the functions the clients
// call, together with the rules for reading the free configuration text.
TEST_F(DbKalvoNfseCoreTest, PasswordsAreStoredEncipheredAndTheClientsReadThemDeciphered)
{
    Office(1, nSistemaNFSe::SimplISS);
    SelecionarEscritorio(1);
    auto dm = Nova("SimplISS");
    dm->Campo(S("TIPOAMBIENTE"))->SetAsString(S("2"));
    dm->Campo(S("SENHA"))->SetAsString(S("senha-da-prefeitura"));
    // The text is irregular on purpose: spaces around "=", a space before the line break, an empty
    // line and a line with no "=". The lookups below still have to find clean values.
    dm->Campo(S("CONFIGURACOES"))->SetAsString(S("URLEnvio = https://nfse.exemplo/ws \nlogin=escritorio1\n\nsemigual"));
    dm->nClientDataSet()->Post();
    // Read straight from the table, since going through the module or the configuration object
    // would not show what was really stored.
    const QString gravada = Valor("CFGNFSE", "SENHA", "CODIGOCFGNFSE = 1").toString();
    EXPECT_TRUE(gravada.startsWith(S("enc1:"))) << gravada.toStdString();
    EXPECT_FALSE(gravada.contains(S("senha-da-prefeitura")));

    // Post gave the configuration number 1; until this update the office points to none and the
    // lookup below would throw.
    Sql("update CFGESCRITORIO set CODIGOCFGNFSE = 1 where CODIGOESCRIT = 1");
    const auto cfg = PegarCfgNfsePorEscrit(1);
    EXPECT_EQ(cfg->Senha, S("senha-da-prefeitura"));
    EXPECT_TRUE(cfg->Homologacao());
    // Names match without regard to case, "urlenvio" finding "URLEnvio", and the value comes back
    // without its surrounding spaces.
    EXPECT_EQ(cfg->ExtrairURLDaCfgNfse(S("urlenvio")), S("https://nfse.exemplo/ws"));
    EXPECT_EQ(VarNfse(S("Login"), 1), S("escritorio1"));
    EXPECT_EQ(PegarLoginSenhaSistemaNfseEscrit(1).Senha, S("senha-da-prefeitura"));
    // A name that is absent gives an empty text by default; with true as the second argument the
    // same absence raises an exception naming the missing entry.
    EXPECT_EQ(cfg->ExtrairURLDaCfgNfse(S("URLConsulta")), QString());
    try {
        cfg->ExtrairURLDaCfgNfse(S("URLConsulta"), true);
        ADD_FAILURE();
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("\"URLConsulta\" não foi informada"))) << e.what();
    }
    // The secrets include the login written in the free text as well as the password field, so
    // both sources have to be covered.
    EXPECT_TRUE(cfg->Segredos().contains(S("senha-da-prefeitura")));
    EXPECT_TRUE(cfg->Segredos().contains(S("escritorio1")));
    Office(2, 5);
    EXPECT_THROW(PegarCfgNfsePorEscrit(2), EnException); // no configuration tied to the office
    EXPECT_EQ(PegarSistemaNFSeEscritorio(1), nSistemaNFSe::SimplISS);
    // Office 99 has no row. Asking for its system answers Nenhum, unlike asking for a
    // configuration, which throws when there is none.
    EXPECT_EQ(PegarSistemaNFSeEscritorio(99), nSistemaNFSe::Nenhum);
}

// The four cases cover the combinations of password and certificate: one alone, the other alone,
// both and neither.
TEST_F(DbKalvoNfseCoreTest, FieldsFollowTheOfficesSystem)
{
    struct Caso {
        int sistema;
        // The certificado flag is checked against two fields, the certificate's content and its
        // password, which are enabled or disabled together.
        bool senha, certificado;
    } casos[] = {{nSistemaNFSe::SP0032, true, false},
                 {nSistemaNFSe::SIGISS, false, true},
                 {nSistemaNFSe::TecnoSpeed, true, true},
                 {5, false, false}};
    int escrit = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sistema);
        Office(++escrit, c.sistema);
        SelecionarEscritorio(escrit);
        // The module is opened again in each pass, after the office is selected, so no field state
        // carries over from the previous system.
        auto dm = Abrir("TKalvoDMCFGNFSE");
        dm->ConstruirForm();
        dm->ConfigurarCampo(nullptr);
        EXPECT_EQ(dm->EdEnabledField(S("SENHA")), c.senha);
        EXPECT_EQ(dm->EdEnabledField(S("CERTCONTEUDO")), c.certificado);
        EXPECT_EQ(dm->EdEnabledField(S("CERTSENHA")), c.certificado);
    }
}

// One module goes through four saves: a refused one, a first valid one, one that leaves the
// certificate alone and one whose reset fails. Their order matters, since each starts from the row
// the previous one left.
TEST_F(DbKalvoNfseCoreTest, ANewCertificateIsCheckedStoredAndMakesTheIntegratorForgetTheOldOne)
{
    const TnCertificadosTeste &certs = TnCertificadosTeste::Compartilhados();
    Office(1, nSistemaNFSe::TecnoSpeed);
    Sql("insert into ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) values (1, 9, 'cert-antigo')");
    SelecionarEscritorio(1);
    auto dm = Nova("TecnoSpeed");
    dm->Campo(S("CERTCONTEUDO"))->SetAsString(certs.ClientePfx);
    dm->Campo(S("CERTSENHA"))->SetAsString(S("errada"));
    // The refused Post leaves the record in insertion, so the same record can have its password
    // corrected below and be posted again.
    EXPECT_THROW(dm->nClientDataSet()->Post(), EnException); // wrong password: nothing stored
    EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO", "CODIGOESCRIT = 1").toString(), S("cert-antigo"));
    dm->Campo(S("CERTSENHA"))->SetAsString(certs.Senha);
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO", "CODIGOESCRIT = 1").isNull());
    Sql("update CFGESCRITORIO set CODIGOCFGNFSE = 1");
    const auto cfg = PegarCfgNfsePorEscrit(1);
    EXPECT_EQ(cfg->CertSenha, certs.Senha);
    EXPECT_FALSE(cfg->CertConteudo.isEmpty());
    // ASSERT and not EXPECT, because the next line indexes the first element and must not run on
    // an empty list.
    ASSERT_EQ(nCertificados::Listar().size(), 1); // offered by the store as well
    EXPECT_EQ(nCertificados::Listar()[0].Titular, certs.TitularCliente);

    // Saving again without touching the certificate leaves the integrator's identifier alone.
    Sql("update ESCRITORIOAPITERCEIROS set IDCERTIFICADO = 'cert-novo'");
    dm->nClientDataSet()->Edit();
    dm->Campo(S("DESCRICAO"))->SetAsString(S("TecnoSpeed 2"));
    dm->nClientDataSet()->Post();
    EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO", "CODIGOESCRIT = 1").toString(), S("cert-novo"));

    // A failed reset is reported, and the configuration is saved all the same.
    Sql("drop table ESCRITORIOAPITERCEIROS");
    // The answer is prepared before Post because the dialog appears while Post is running.
    Dialogs().Responder(0);
    dm->nClientDataSet()->Edit();
    // A different certificate is needed here: as the previous step shows, a save that leaves it
    // unchanged does not touch the identifier.
    dm->Campo(S("CERTCONTEUDO"))->SetAsString(certs.ClienteLegadoPfx);
    dm->nClientDataSet()->Post();
    EXPECT_TRUE(Dialogs().Textos().last().contains(S("não pôde ser apagado")))
        << Dialogs().Textos().join(u'|').toStdString();
    EXPECT_EQ(Valor("CFGNFSE", "CERTCONTEUDO", "CODIGOCFGNFSE = 1").toString(), certs.ClienteLegadoPfx);
}

TEST_F(DbKalvoNfseCoreTest, LotProtocolsAreBrowsedAndALotIsRecordedOnce)
{
    Sql("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS, "
        "NUMERONSINICIO, "
        "NUMERONSFIM) values (1, 12, 'P-1', ?, '2', 1, 5)",
        {QDateTime(QDate(2026, 3, 1), QTime(10, 30))});
    auto dc = Abrir("TKalvoDCLoteRPSProtocolo");
    EXPECT_EQ(dc->TipoObjeto(), 2);
    EXPECT_EQ(dc->nClientDataSet()->RecordCount(), 1);
    EXPECT_EQ(dc->Campo(S("STATUS"))->DisplayLabel(), S("Status do Lote"));
    // The second row repeats office 1 and lot 12 with protocol P-2 and another date: a different
    // protocol does not make it a different lot.
    EXPECT_THROW(Sql("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS) "
                     "values (1, 12, 'P-2', ?, '2')",
                     {QDateTime::currentDateTime()}),
                 EnException);
}

// Runs in two stages: with no key at all, the first Post has to create one; then the key is
// swapped for another and for none, and reading, opening and saving must each be refused without
// changing anything.
TEST_F(DbKalvoNfseCoreTest, TheFirstPasswordCreatesTheKeyAndAnotherInstallationsKeyIsSaidInWords)
{
    // Kept so that the last line can put it back. The variable has to be out of the way, or the
    // installation would already have a key and nothing would be created.
    const QByteArray anterior = qgetenv("KALVO_CRYPTO_KEY");
    qunsetenv("KALVO_CRYPTO_KEY");
    ASSERT_FALSE(nCrypto::TemChave());
    Office(1, nSistemaNFSe::SimplISS);
    SelecionarEscritorio(1);
    auto dm = Nova("SimplISS");
    dm->Campo(S("SENHA"))->SetAsString(S("senha-da-prefeitura"));
    dm->nClientDataSet()->Post();
    // Created on first need, in a file only its owner reads, and recorded in the database.
    ASSERT_TRUE(nCrypto::TemChave());
    // The mask keeps just the group and other bits, so the owner's own permissions do not affect
    // the comparison with an empty set.
    EXPECT_EQ(QFile::permissions(nCrypto::ArquivoSegredos()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(nChaveInstalacao::ImpressaoDoBanco(), nCrypto::ImpressaoChave());
    Sql("update CFGESCRITORIO set CODIGOCFGNFSE = 1 where CODIGOESCRIT = 1");
    EXPECT_EQ(PegarCfgNfsePorEscrit(1)->Senha, S("senha-da-prefeitura"));

    // The same database opened by an installation with another key, or with none: said so, nothing made up.
    const QString chave = TnSettings::Instance().Secret(S("crypto/key"));
    // Opened while the right key is still in place, because opening the register with another key
    // is itself one of the refused actions below.
    auto outraDm = Abrir("TKalvoDMCFGNFSE");
    for (const QByteArray &outra : {QByteArray(64, 'b'), QByteArray()}) {
        SCOPED_TRACE(outra.isEmpty() ? "sem chave" : "outra chave");
        outraDm->nClientDataSet()->Append();
        outraDm->Campo(S("DESCRICAO"))->SetAsString(S("Outra"));
        outraDm->Campo(S("SENHA"))->SetAsString(S("outra-senha"));
        // The key is swapped after the record is filled, so that Post is the step that meets the
        // wrong key.
        TnSettings::Instance().SetSecret(S("crypto/key"), QString::fromLatin1(outra));
        const char *desta = outra.isEmpty() ? "esta instalação não tem chave" : "a desta instalação é";
        // Runs an action that must throw, and requires three things in the message: that the key
        // belongs to another installation, what this installation has, and the path of the secrets
        // file.
        const auto conferir = [desta](const std::function<void()> &acao) {
            try {
                acao();
                ADD_FAILURE() << "done with another key";
            } catch (const EnException &e) {
                EXPECT_TRUE(e.Message().contains(S("chave de criptografia de outra instalação"))) << e.what();
                EXPECT_TRUE(e.Message().contains(S(desta))) << e.what();
                EXPECT_TRUE(e.Message().contains(nCrypto::ArquivoSegredos())) << e.what();
            }
        };
        conferir([] { PegarCfgNfsePorEscrit(1); });
        conferir([] { Abrir("TKalvoDMCFGNFSE"); }); // the register reads the protected row
        conferir([&outraDm] { outraDm->nClientDataSet()->Post(); });
        // The refused record is still being inserted; dropping it lets the next pass begin with a
        // fresh Append.
        outraDm->nClientDataSet()->Cancel();
        EXPECT_EQ(Contar("CFGNFSE"), 1);
        // Matters most in the pass without a key: the first Post of this test created one when
        // there was none, but here the database already records a key, so the secret must stay
        // empty.
        EXPECT_EQ(TnSettings::Instance().Secret(S("crypto/key")), QString::fromLatin1(outra));
        // Restored inside the loop so the next pass can append and fill its record under the right
        // key.
        TnSettings::Instance().SetSecret(S("crypto/key"), chave);
    }
    TnSettings::Instance().SetSecret(S("crypto/key"), chave);
    // The original password still reads after both passes, so the refused actions did not alter
    // the stored row or the recorded key.
    EXPECT_EQ(PegarCfgNfsePorEscrit(1)->Senha, S("senha-da-prefeitura"));
    qputenv("KALVO_CRYPTO_KEY", anterior);
}

TEST_F(DbKalvoNfseCoreTest, SystemsAreNamedByLayoutAndCityAndTheTemplateFollowsTheSystemOnScreen)
{
    EXPECT_EQ(DescricaoSistemaNFSe(12), S("12 - SC0126 - Itajaí SC"));
    EXPECT_EQ(DescricaoSistemaNFSe(51), S("51 - RS0399"));
    EXPECT_EQ(DescricaoSistemaNFSe(159), S("159 - TecnoSpeed - integrador"));
    EXPECT_EQ(DescricaoSistemaNFSe(22), S("22 - sem leiaute nesta instalação"));
    // The list offers what this installation serves, each system with the cities it names.
    const QStringList lista = NomesValoresSistemaNFSe();
    // Each entry is the description, "=" and the system's number, so the number can be taken from
    // the text after the sign.
    EXPECT_TRUE(lista.contains(S("69 - RS0096 - Caxias do Sul RS=69")));
    // Two systems name this city, in line with the lookup below, which returns 18 and 108 for it.
    EXPECT_EQ(lista.filter(S("Florianópolis")).size(), 2);
    EXPECT_TRUE(lista.filter(S("sem leiaute")).isEmpty());
    ASSERT_EQ(lista.filter(S("Campinas SP")).size(), 1);
    EXPECT_TRUE(lista.filter(S("Campinas SP")).first().startsWith(S("7 - DSF - Campinas SP")));
    EXPECT_TRUE(lista.contains(S("21 - SP0563 - São Paulo SP=21")));
    struct Cidade {
        const char *nome, *uf;
        QList<int> sistemas;
    };
    // City and state match without regard to case or accents: "SAO PAULO" with "sp" finds 21. The
    // state counts, as Campinas in GO finds nothing, and an empty name gives an empty list instead
    // of every system of the state.
    for (const Cidade &c :
         {Cidade{"Campinas", "SP", {7}}, Cidade{"SAO PAULO", "sp", {21}}, Cidade{"Florianopolis", "SC", {18, 108}},
          Cidade{"Campinas", "GO", {}}, Cidade{"", "SP", {}}})
        EXPECT_EQ(SistemasNFSeDaCidade(S(c.nome), S(c.uf)), c.sistemas) << c.nome << " " << c.uf;

    // The office configuration on screen publishes its office and the system chosen there, not yet saved.
    Office(1, 5);
    nDMDBXDataModel().Values.SetValue(S("pCodigoEscrit"), 1);
    // The saved system is 5, whose template is empty, and the one on screen is 2. Getting the text
    // of system 2 proves that the value on screen wins; once it is cleared, the saved 5 applies
    // again and the text is empty.
    nDMDBXDataModel().Values.SetValue(S("pSistemaNFSe"), 2);
    EXPECT_TRUE(Nova("Betha")->Campo(S("CONFIGURACOES"))->AsString().startsWith(S("EnvioLote=<urlEnvioLote>")));
    nDMDBXDataModel().Values.SetValue(S("pSistemaNFSe"), QVariant());
    EXPECT_TRUE(Nova("Ipm")->Campo(S("CONFIGURACOES"))->AsString().isEmpty());
}

// The certificates process as its window's buttons and grid drive it: install for an office, choose another for it,
// remove one (the offices that used it are left without), each certificate refused in words before anything changes.
TEST_F(DbKalvoNfseCoreTest, CertificatesAreInstalledForAnOfficeChosenAndRemoved)
{
    Office(1, 51);
    Office(2, 51);
    const TnCertificadosTeste &certs = TnCertificadosTeste::Compartilhados();
    // The installations run without interaction, so the password is supplied through the
    // environment; it is withdrawn once they are done, as the later steps install nothing.
    qputenv("KALVO_CERTIFICADO_SENHA", certs.Senha.toUtf8());
    auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPCertificadosDigitais"));
    p->Configurar();
    // Sets both parameters on each call, since the same process object is reused and would
    // otherwise keep the previous office and file.
    const auto instalar = [&p](int escrit, const QString &arquivo) {
        p->Param(S("pCodigoEscrit")).SetAsInteger(escrit);
        p->Param(S("pArquivo")).SetAsString(arquivo);
        return nExecutarProcesso(*p, {.Interativo = false});
    };
    const TnResultadoExecucao vencido = instalar(1, certs.ClienteVencidoPfx);
    EXPECT_FALSE(vencido.Ok());
    EXPECT_TRUE(vencido.Mensagem.contains(S("venceu em"))) << vencido.Mensagem.toStdString();
    EXPECT_TRUE(nCertificados::Listar().isEmpty());
    EXPECT_TRUE(instalar(1, certs.ClientePfx).Ok());
    EXPECT_TRUE(instalar(2, certs.ClienteIcpPfx).Ok());
    qunsetenv("KALVO_CERTIFICADO_SENHA");
    const QString cliente = nCertificados::CertificadoEscritorio(1), icp = nCertificados::CertificadoEscritorio(2);
    // Both identifiers must exist before going on: with an empty one the row search and the later
    // comparisons would prove nothing.
    ASSERT_FALSE(cliente.isEmpty());
    ASSERT_FALSE(icp.isEmpty());
    EXPECT_NE(cliente, icp);

    const TnpqGradeDef *grade = p->Grade(S("grdCertificados"));
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->DataSet->RecordCount(), 2);
    // Finds the row by the certificate's identifier and is called again before each use, because a
    // row number may not hold after an action changes the grid. It returns -1 when the certificate
    // is not listed.
    const auto linhaDe = [grade](const QString &id) {
        for (int r = 0; r < grade->DataSet->RecordCount(); ++r)
            if (grade->DataSet->ValueAt(r, grade->DataSet->FieldIndex(S("IMPRESSAO"))).toString() == id)
                return r;
        return -1;
    };
    // Finds a button's action by its name; an unknown name gives an empty function.
    const auto botao = [&p](const char *nome) {
        for (const TnpqBotaoDef &b : p->BotoesDeclarados())
            if (b.Nome == S(nome))
                return b.OnClick;
        return std::function<void()>();
    };
    // Office 1, typed in the panel, takes the e-CNPJ of office 2 (Enter on its row, or the button).
    p->Param(S("pCodigoEscrit")).SetAsInteger(1);
    // Makes the certificate's row the current one before the button runs, as the action combines
    // that row with the office in the parameter.
    grade->OnLinhaAtual(linhaDe(icp));
    EXPECT_TRUE(p->ExecutarAcao(botao("btnUsarNoEscritorio"), {.Interativo = false}).Ok());
    EXPECT_EQ(nCertificados::CertificadoEscritorio(1), icp);
    EXPECT_EQ(nCertificados::EscritoriosDoCertificado(icp), (QList<int>{1, 2}));
    EXPECT_EQ(grade->DataSet->ValueAt(linhaDe(icp), grade->DataSet->FieldIndex(S("ESCRITORIOS"))).toString(),
              S("1, 2"));

    // Removing it leaves both offices without a certificate of their own, and the other one in the store.
    grade->OnExcluir(linhaDe(icp));
    EXPECT_FALSE(nCertificados::Existe(icp));
    // By now no office uses this certificate, since office 1 switched to the other one. It must
    // remain all the same: being unused does not remove it.
    EXPECT_TRUE(nCertificados::Existe(cliente));
    EXPECT_TRUE(nCertificados::CertificadoEscritorio(1).isEmpty());
    EXPECT_TRUE(nCertificados::CertificadoEscritorio(2).isEmpty());
    EXPECT_EQ(grade->DataSet->RecordCount(), 1);

    // An office whose certificate is not in this installation's store is told where to install it.
    Sql("update CFGESCRITORIO set CERTIFICADONFSE = ? where CODIGOESCRIT = 2", {icp});
    try {
        nCertificados::PegarCertificadoEscritorio(2);
        ADD_FAILURE() << "a certificate not installed was used";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("não está instalado"))) << e.what();
        EXPECT_TRUE(e.Message().contains(S("Cadastros > NFSe > Certificados Digitais"))) << e.what();
    }
}

// A plain TEST, because the folders depend on the settings alone and need no database.
TEST(NfsePastasPadraoTest, TheExchangeFoldersDefaultUnderTheDataFolderNotBesideTheProgram)
{
    // An installed program cannot write beside itself: DSF's and IPM's folders live under the data folder.
    TnAmbienteNfseTeste ambiente; // a settings folder of its own, where none of the folders is set
    // The final slash makes the prefix match whole folder names: with "/x/dados/" a folder
    // "/x/dados2/lotes" does not pass.
    const QString dados = QDir(TnSettings::Instance().DataDir()).absolutePath() + u'/';
    for (const QString &pasta : {TnComponenteNFSeDsf::PastaLotesGerados(), TnComponenteNFSeDsf::PastaCanceladas(),
                                 nEmissorIpm::PastaTroca(), nEmissorIpm::PastaEntrada()}) {
        EXPECT_TRUE(QDir(pasta).absolutePath().startsWith(dados)) << pasta.toStdString();
        EXPECT_FALSE(pasta.startsWith(QCoreApplication::applicationDirPath())) << pasta.toStdString();
    }
}
