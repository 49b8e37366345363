// The RPS complement of the invoices of an office that issues NFS-e: nature of the operation, CNAE, municipal
// tax code, places of provision and taxation per NFS-e system, and the situation check of system 21.
#include "billing/processes/tests/DbGerarNotaFiscalApoio.h"

#include <gtest/gtest.h>

using namespace KalvoGerarNotaTeste;

namespace
{

// The fixture bills one client from one office, so a run yields a single complement whose fields
// depend on the office's configuration, state and municipality.
class DbGerarNotaFiscalComplementoTest : public DbGerarNotaBase
{
  protected:
    void SetUp() override
    {
        DbGerarNotaBase::SetUp();
        // A fatal failure or skip in the base set-up ends just that function, so it is checked
        // here before the database is touched.
        if (HasFatalFailure() || IsSkipped())
            return;
        Cliente(100, "Ana");
        // Stored with its punctuation on purpose: the cases expect 6920601, so they also cover the
        // stripping of separators.
        Exec("update ESTAB set CODIGOATIVFEDERAL = '6920-6/01'");
    }
    // "nature cnae taxcode provision-place taxation-place" of the run's only complement.
    QString Complemento() const
    {
        TnClientDataSet &c = P().cdsServicoNotaComplem;
        // A wrong count comes back as text such as "0 complementos", so the comparison fails with
        // the count in its message.
        if (c.RecordCount() != 1)
            return S("%1 complementos").arg(c.RecordCount());
        c.First();
        const auto v = [&](const char *n) { return c.FieldByName(S(n))->AsString(); };
        // Empty columns keep their separators: without a CNAE the text is "61  [] SP/100 /", with
        // two spaces, and an empty taxation place leaves a bare "/".
        return S("%1 %2 [%3] %4/%5 %6/%7")
            .arg(v("NATUREZAOPERACAO"), v("CODIGOCNAESERVICO"), v("CODIGOTRIBMUNICSERVICO"), v("SIGLAESTADOLOCALPREST"),
                 v("CODIGOMUNICLOCALPREST"), v("SIGLAESTADOLOCALTRIB"), v("CODIGOMUNICLOCALTRIB"));
    }
};

TEST_F(DbGerarNotaFiscalComplementoTest, RulesPerNfseSystem)
{
    struct Caso {
        const char *nome;
        int sistema;
        const char *uf;
        int munic;
        const char *local;       // the contract's place of provision
        const char *codigoMunic; // of service 10
        const char *esperado;
    };
    // Rows work in contrasts. Systems 7 and 6 share office PA 19, so the 00 suffix must come from
    // the system; system 6 in PA 19 and AL 47 shows the tax code depending on the place.
    const QList<Caso> casos = {
        {"sistema 51, prestado no escritório: 61 vira 51", 51, "SP", 100, "E", "A", "51 6920601 [] SP/100 /"},
        {"sistema 7 em PA 19: CNAE com 00", 7, "PA", 19, "E", "A", "61 692060100 [] PA/19 /"},
        {"sistema 6 no mesmo escritório: sem sufixo", 6, "PA", 19, "E", "A", "61 6920601 [] PA/19 /"},
        {"sistema 6 em AL 47: código de atividade como código de tributação", 6, "AL", 47, "E", "A",
         "61 6920601 [6920601] AL/47 /"},
        {"sistema 74: o identificador depois da barra", 74, "SP", 100, "E", "1701|6920601",
         "61 6920601 [6920601] SP/100 /"},
        {"sistema 74 sem barra: vazio", 74, "SP", 100, "E", "1701", "61 6920601 [] SP/100 /"},
        {"sistema 69: local de tributação do escritório", 69, "SP", 100, "E", "A", "61 6920601 [] SP/100 SP/100"},
        {"sistema 82: sem CNAE no complemento", 82, "SP", 100, "E", "A", "61  [] SP/100 /"},
    };
    // Nature 61 holds for the whole table, so the 51 expected in the first row is a conversion
    // made by the run.
    Cfg("NATUREZAOPERACAO", 61);
    Fixo(100, 10, "100.00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Cfg("SISTEMANFSE", c.sistema);
        // Each case rewrites its whole input, so nothing carries over from the row before.
        Exec("update ESTAB set SIGLAESTADO = ?, CODIGOMUNIC = ?", {S(c.uf), c.munic});
        Exec("update SERVICOCONTRATO set LOCALPRESTACAOSERVICO = ?", {S(c.local)});
        Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = ? where CODIGOSERVICOESCRIT = 10", {S(c.codigoMunic)});
        const TnResultadoExecucao r = Calcular();
        // A run that does not finish ends the test here, while a wrong complement below lets the
        // remaining cases go on.
        ASSERT_EQ(r.Status, TnStatusExecucao::Concluido)
            << r.Mensagem.toStdString() << FRelatorio->Mensagens.join(u'\n').toStdString();
        EXPECT_EQ(Complemento(), S(c.esperado));
    }
}

TEST_F(DbGerarNotaFiscalComplementoTest, OfficeWithoutNfseSystemHasNoComplement)
{
    // No system is configured, yet the invoice must still be written; just the complement is
    // absent, in the run's dataset and in the table.
    Fixo(100, 10, "100.00");
    ASSERT_EQ(Rodar().Status, TnStatusExecucao::Concluido);
    EXPECT_TRUE(P().cdsServicoNotaComplem.IsEmpty());
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM"), 0);
    EXPECT_EQ(Qtd("SERVICONOTA"), 1);
}

TEST_F(DbGerarNotaFiscalComplementoTest, SituationOfSystem21DependsOnTheEmissionDate)
{
    struct Caso {
        const char *nome;
        const char *situacao;
        const char *emissao;
        bool aceita;
    };
    // The dates lie on both sides of the limit: "1" passes on 22/02/2015 and is refused on
    // 23/02/2015, and "T" does the reverse.
    const QList<Caso> casos = {
        {"antes de 23/02/2015 com letra: recusada", "T", "2015-02-22", false},
        {"antes com número: aceita", "1", "2015-02-22", true},
        {"a partir de 23/02/2015 com número: recusada", "1", "2015-02-23", false},
        {"a partir com letra: aceita", "T", "2015-02-23", true},
        {"vazia: sem verificação", "", "2015-02-23", true},
    };
    Cfg("SISTEMANFSE", 21);
    Fixo(100, 10, "100.00", "1;2;3;4;5;6;7;8;9;10;11;12", D(1, 1, 2015));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty situation is stored as null, not as empty text.
        Cfg("SITUACAOTRIBUTARIAIPM", *c.situacao ? QVariant(S(c.situacao)) : QVariant());
        const TnResultadoExecucao r = Rodar(
            {{S("pDataBase"), S(c.emissao)}, {S("pDataEmissao"), S(c.emissao)}, {S("pDataVcto"), S("2015-03-10")}});
        EXPECT_EQ(r.Status, c.aceita ? TnStatusExecucao::Concluido : TnStatusExecucao::Abortado)
            << r.Mensagem.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM"), c.aceita ? 1 : 0);
        if (!c.aceita) {
            EXPECT_TRUE(Mensagens().join(u'\n').contains(S("23/02/2015"))) << Mensagens().join(u'\n').toStdString();
        }
        // Undoes the writes of an accepted case, so the next one can bill the same service in the
        // same month and count its own complement. Rows that refer to an invoice go before the
        // invoice.
        Exec("delete from SERVICONOTACOMPLEM");
        Exec("delete from CONTARECEBER");
        Exec("delete from SERVICONOTAITEM");
        Exec("delete from SERVICONOTA");
        Exec("delete from SERVICOFIXOFATURADO");
    }
}

} // namespace
