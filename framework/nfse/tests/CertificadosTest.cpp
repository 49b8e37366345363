// The installation's certificate store: every refusal said in words, legacy files, the holder's CNPJ, and a store
// whose passwords another key protects.
#include "framework/nfse/Certificados.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Settings.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/CertificadosTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{
// Drives nCertificados through import, listing, loading and removal, with test certificates of
// different kinds. Importar returns the id that the other calls take, and an id also names the
// stored .pfx. Each test starts with its own store, so the counts and empty lists it expects
// depend only on what it imported. Refusals must come as EnException with a message the user can
// act on.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

class CertificadosTest : public ::testing::Test
{
  protected:
    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
};
} // namespace

TEST_F(CertificadosTest, EachRefusedFileIsSaidInWordsAndNothingIsStored)
{
    // A readable file that is no certificate, kept apart from the case of a file that doesn't
    // exist.
    const QString texto = FAmbiente.Pasta() + S("/nao-e-certificado.pfx");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é um PKCS#12");
    f.close();
    // The validity and missing-key cases use the right password, so the file must first open and
    // then be refused for its content.
    const struct {
        QString arquivo, senha;
        const char *mensagem;
    } casos[] = {
        {FCerts.ClientePfx, S("errada"), "A senha do certificado digital está incorreta."},
        {FCerts.ClienteLegadoPfx, S("errada"), "A senha do certificado digital está incorreta."},
        {FCerts.ClienteVencidoPfx, FCerts.Senha, "venceu em"},
        {FCerts.ClienteFuturoPfx, FCerts.Senha, "só é válido a partir de"},
        {FCerts.ClienteSemChavePfx, FCerts.Senha, "não contém a chave privada"},
        {texto, S("x"), "não é um certificado digital A1"},
        {FAmbiente.Pasta() + S("/nao-existe.pfx"), S("x"), "Não foi possível ler o certificado"},
    };
    for (const auto &c : casos) {
        try {
            nCertificados::Importar(c.arquivo, c.senha);
            ADD_FAILURE() << "imported " << c.arquivo.toStdString();
        } catch (const EnException &e) {
            EXPECT_TRUE(e.Message().contains(S(c.mensagem)))
                << c.arquivo.toStdString() << ": " << e.Message().toStdString();
        }
    }
    EXPECT_TRUE(nCertificados::Listar().isEmpty());
}

TEST_F(CertificadosTest, LegacyAndModernFilesLoadWithTheHoldersCnpj)
{
    // The legacy and the modern file carry the same certificate, so importing both yields one id
    // and, with the ICP one, two entries in all.
    const QString legado = nCertificados::Importar(FCerts.ClienteLegadoPfx, FCerts.Senha);
    const QString icp = nCertificados::Importar(FCerts.ClienteIcpPfx, FCerts.Senha);
    // The same certificate again replaces its entry.
    EXPECT_EQ(nCertificados::Importar(FCerts.ClientePfx, FCerts.Senha), legado);
    const QList<TnCertificadoInfo> l = nCertificados::Listar();
    ASSERT_EQ(l.size(), 2);
    // Entries are told apart by id, so the test doesn't depend on the order of the list.
    for (const TnCertificadoInfo &i : l) {
        if (i.Id == legado) {
            EXPECT_EQ(i.Titular, FCerts.TitularCliente);
            EXPECT_EQ(i.Cnpj, S("12345678000195"));
        } else {
            EXPECT_EQ(i.Id, icp);
            EXPECT_EQ(i.Titular, FCerts.TitularIcp);
            EXPECT_EQ(i.Cnpj, FCerts.CnpjIcp);
        }
        EXPECT_EQ(i.Situacao(), S("válido"));
        // Situacao accepts the moment to judge by. One day past the end the text begins with
        // "vencido em", exactly 10 characters, and the date after it is left out of the
        // comparison.
        EXPECT_EQ(i.Situacao(i.ValidoAte.addDays(1)).left(10), S("vencido em"));
    }
    EXPECT_EQ(nCertificados::Carregar(legado).Info().Cnpj, S("12345678000195"));
    // The stored file is readable by its owner only.
    EXPECT_EQ(QFile::permissions(nCertificados::PastaCertificados() + u'/' + legado + S(".pfx")) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    nCertificados::Remover(icp);
    EXPECT_FALSE(nCertificados::Existe(icp));
    EXPECT_TRUE(nCertificados::Existe(legado));
}

// Changing the environment variable within the process stands for a store protected by another
// installation's key. The message must name the menu where the certificate is imported again,
// without revealing the password.
TEST_F(CertificadosTest, AStorePasswordUnderAnotherKeyAsksForTheCertificateAgain)
{
    const QString id = nCertificados::Importar(FCerts.ClientePfx, FCerts.Senha);
    // Kept so that the key can be put back, since the environment outlives this test.
    const QByteArray chave = qgetenv("KALVO_CRYPTO_KEY");
    qputenv("KALVO_CRYPTO_KEY", QByteArray(64, 'b'));
    try {
        nCertificados::Carregar(id);
        ADD_FAILURE() << "loaded with another key";
    } catch (const EnException &e) {
        EXPECT_TRUE(e.Message().contains(S("não pôde ser lida com a chave desta instalação")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(S("Cadastros > NFSe > Certificados Digitais"))) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(FCerts.Senha));
    }
    qputenv("KALVO_CRYPTO_KEY", chave);
    // With the first key back the entry loads again, so the failed attempt neither removed nor
    // rewrote it.
    EXPECT_EQ(nCertificados::Carregar(id).Info().Id, id);
}
