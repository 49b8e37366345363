// The NFS-e factory: which systems have a generator, a consultation and a canceller, shared classes and the message
// of a system whose classes are not installed (the bridge it fills: DbKalvoGerarArqRpsObjTest).
#include "billing/nfse/core/KalvoNFSeFactory.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/Literal.h"

#include <QSet>
#include <gtest/gtest.h>

namespace
{
// Holds the factory's table to an independent list of system numbers, then checks chosen entries
// by class name. TnNfseFactory::Entrada gives the names registered for a system, and the creating
// methods turn them into objects, nullptr or an exception. The first test walks a range of numbers
// and creates objects just where none is expected. The others cover sharing between systems, the
// message for system 0 and a class taken out of the installation.
QSet<int> Conjunto(std::initializer_list<int> l)
{
    return QSet<int>(l.begin(), l.end());
}

} // namespace

TEST(KalvoNFSeFactoryTest, EverySystemNumberHasTheClassesOfTheTable)
{
    // These sets are written out by hand so that a change in the factory's table has to be
    // repeated here. A system may be in one and not in another: 1 has a generator alone, while 148
    // has a generator and a canceller but no consultation.
    const QSet<int> geradores = Conjunto(
        {1,  2,  3,  4,  5,  6,  7,  8,  10, 11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  25,  28,  29, 30,
         31, 32, 34, 35, 36, 37, 38, 40, 41, 42,  44,  46,  47,  49,  51,  56,  58,  59,  62,  66,  67,  69,  74, 76,
         79, 80, 82, 83, 85, 95, 96, 97, 98, 102, 106, 108, 122, 126, 134, 136, 137, 148, 152, 153, 154, 156, 159});
    const QSet<int> consultas = Conjunto({2,  3,  4,  5,  6,  7,  11, 12, 13, 15,  16,  17,  19,  21,  25,  29,  30,
                                          31, 34, 35, 37, 38, 40, 41, 42, 44, 47,  51,  56,  58,  59,  62,  66,  67,
                                          69, 74, 76, 80, 82, 95, 96, 97, 98, 102, 106, 126, 136, 137, 153, 156, 159});
    const QSet<int> canceladores =
        Conjunto({11, 17, 35, 36, 40, 44, 47, 59, 74, 76, 102, 126, 136, 137, 148, 152, 153, 154, 156, 159});
    // The numbers absent from the sets are walked as well, so an entry added to the factory but
    // not here fails too.
    for (int s = 0; s <= 255; ++s) {
        // Adds the system number to failure messages, which would otherwise not tell which turn of
        // the loop failed.
        SCOPED_TRACE(s);
        const TnEntradaFabricaNfse e = TnNfseFactory::Entrada(s);
        EXPECT_EQ(!e.Gerador.isEmpty() || !e.GeradorProvedor.isEmpty(), geradores.contains(s));
        // A generator is either a class of its own or a provider's behind the bridge, never both.
        EXPECT_TRUE(e.Gerador.isEmpty() || e.GeradorProvedor.isEmpty());
        EXPECT_EQ(!e.Consulta.isEmpty() || !e.ConsultaProvedor.isEmpty(), consultas.contains(s));
        EXPECT_EQ(!e.Cancelador.isEmpty() || !e.CanceladorProvedor.isEmpty(), canceladores.contains(s));
        // Absence is answered in two ways: generator and canceller give nullptr, which callers
        // must test for, while the consultation throws EConsultarLote.
        if (!geradores.contains(s)) {
            EXPECT_EQ(TnNfseFactory::CriarDPGerarLote(TnSistemaNFSe(s), false), nullptr);
        }
        if (!canceladores.contains(s)) {
            EXPECT_EQ(TnNfseFactory::PegarClasseCancelarNfse(TnSistemaNFSe(s), 1, QString(), nullptr), nullptr);
        }
        if (!consultas.contains(s)) {
            EXPECT_THROW(TnNfseFactory::CriarDPConsulta(TnSistemaNFSe(s)), EConsultarLote);
        }
    }
}

TEST(KalvoNFSeFactoryTest, SharedAndSpecialEntries)
{
    auto e = [](int s) { return TnNfseFactory::Entrada(s); };
    // Pairs of systems served by one generator.
    for (auto [a, b] : {std::pair{4, 5}, {6, 58}, {29, 34}, {38, 80}, {69, 98}, {95, 96}}) {
        SCOPED_TRACE(a);
        // Names are compared with each other, not with a literal, so renaming a shared class does
        // not touch this test.
        EXPECT_EQ(e(a).Gerador, e(b).Gerador);
        EXPECT_EQ(e(a).Consulta, e(b).Consulta);
    }
    EXPECT_EQ(e(47).ConsultaProvedor, L("TnConsultadorNfseConam"));
    EXPECT_EQ(e(136).ConsultaProvedor, L("TnConsultadorNfseConam"));
    EXPECT_EQ(e(62).Consulta, e(66).Consulta);
    // Systems 62 and 66 share the consultation but not the generator, so they cannot join the
    // pairs above.
    EXPECT_NE(e(62).Gerador, e(66).Gerador);
    for (int s : {2, 3, 4, 5, 6, 7, 13, 58, 82})
        EXPECT_EQ(e(s).Consulta, L("TKalvoDPConsultarLoteRPS")) << s;
    // System 11 keeps its file-only generator in a field apart, so it does not clash with the rule
    // that Gerador and GeradorProvedor exclude each other.
    EXPECT_EQ(e(11).GeradorSomenteArquivo, L("TKalvoDPGerarArqRPSSC0137"));
    EXPECT_EQ(e(11).GeradorProvedor, L("TnGeradorLoteJoinvilleSC"));
    EXPECT_EQ(e(11).TransmissorProvedor, L("TnTransmitidorLoteJoinvilleSC"));
    for (int s : {40, 156, 159})
        EXPECT_TRUE(e(s).TransmissorProvedor.isEmpty()) << s;
    EXPECT_THROW(
        {
            try {
                TnNfseFactory::CriarDPConsulta(0);
            } catch (const EConsultarLote &x) {
                // EXPECT_THROW discards the exception it catches, so the message is read here and
                // the exception is thrown again for the outer check of its type.
                EXPECT_EQ(x.Message(), L("Escritório informado não está vinculado a um sistema de NFSe."));
                throw;
            }
        },
        EConsultarLote);
}

// A registered system with a missing class must raise an exception. System 134 is in the generator
// list, so nullptr, the answer for a system without generator, would hide the problem.
TEST(KalvoNFSeFactoryTest, AClassNotInstalledNamesTheSystem)
{
    // System 134 has only a bridge generator; its transmitter is taken out, as in an installation without it.
    const TnProvedorNfseSuspenso<TnTransmitidorLote> semTransmissor(L("TnTransmitidorLoteRLZ"));
    try {
        TnNfseFactory::CriarDPGerarLote(134, false);
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not run.
        FAIL() << "no exception";
    } catch (const EnException &x) {
        // Both parts are required: the number tells which system is affected and the class name
        // which piece is absent.
        EXPECT_TRUE(x.Message().contains(L("134"))) << x.Message().toStdString();
        EXPECT_TRUE(x.Message().contains(L("TnTransmitidorLoteRLZ"))) << x.Message().toStdString();
    }
}
