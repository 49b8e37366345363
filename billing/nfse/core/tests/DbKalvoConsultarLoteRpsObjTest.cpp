// The consultation bridge of the object-model providers: what a provider's consultant reports becomes stored NFS-e,
// message lines in the order the answer brings them, and the answer file.
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "framework/core/Registry.h"
#include "framework/modules/MsgTree.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/DbAdminTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Stands in for a provider's consultant: it notes the request it was given and gives back a fixed
// answer. `FRecebido` is not owned; it points into the fixture, which outlives the bridge, so a
// test can read the request after the run.
class TnConsultadorTeste : public TnConsultadorNfse
{
  public:
    explicit TnConsultadorTeste(TnConsultadorNfseResponse r, TnConsultadorNfseRequest *recebido)
        : FResposta(std::move(r)), FRecebido(recebido)
    {
    }
    TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest &req) override
    {
        *FRecebido = req;
        return FResposta;
    }

  private:
    TnConsultadorNfseResponse FResposta;
    TnConsultadorNfseRequest *FRecebido;
};

TnNfseResumo Resumo(const char *nfse, int rps)
{
    TnNfseResumo n;
    n.NfseNumero = S(nfse);
    n.NumeroNS = rps;
    n.SerieNS = S("1");
    // The code is derived from the number, "9001" giving "CV9001", so a test can tell which NFS-e
    // a stored code came from.
    n.CodigoVerif = S("CV") + S(nfse);
    n.DataEmissao = QDateTime(QDate(2024, 3, 9), QTime(10, 0));
    return n;
}

class DbKalvoConsultarLoteRpsObjTest : public KalvoDbAdminTest
{
  protected:
    void SetUp() override
    {
        KalvoDbAdminTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that method; without this
        // check the inserts would run with no usable database.
        if (HasFatalFailure() || IsSkipped())
            return;
        Sql("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa')");
        // The CNPJ is stored with punctuation on purpose: the first test expects the request to
        // carry it as bare digits, 12345678000195.
        Sql("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC, INSCRFEDERAL) "
            "values (1, 1, 'Matriz', 'SP', 100, '12.345.678/0001-95')");
        Sql("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'Um', 1, 1)");
        Sql("insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, CONFIGURACOES) values (1, 'Provedor', 'URL=x')");
        Sql("insert into CFGESCRITORIO (CODIGOESCRIT, SISTEMANFSE, CODIGOCFGNFSE, USALEITRANSPARENCIA) "
            "values (1, 156, 1, '0')");
        // Lot 7 covers RPS 45 to 46 of series 1 under protocol P-7, the values the first test
        // looks for in the request.
        Sql("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS, "
            "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, 7, 'P-7', '2024-03-09 09:00:00', '2', '1', "
            "45, 46)");
        // The complement rows start without an NFS-e number, so a number found later was written
        // by the run, and a null one means nothing was stored.
        for (int n : {45, 46})
            Sql("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, '1', ?)", {n});
    }
    // Runs the bridge on lot 7 with a consultant that answers `r`; the lines as "kind:text".
    QStringList Consultar(const TnConsultadorNfseResponse &r)
    {
        auto p = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPConsultarLoteRpsObj"));
        EXPECT_NE(p, nullptr);
        // A second view of the object `p` owns, so it must not be deleted or used after `p` is
        // gone.
        auto *ponte = dynamic_cast<IKalvoPonteConsultaLote *>(p.get());
        EXPECT_NE(ponte, nullptr);
        // The consultant has to be in place before the process runs. It works on its own copy of
        // `r`, so the caller's answer stays as it was.
        ponte->SetConsultador(std::make_unique<TnConsultadorTeste>(r, &FRecebido));
        p->Configurar();
        p->Param(S("pCodigoEscrit")).SetAsString(S("1"));
        p->Param(S("pNumeroLoteRPS")).SetAsString(S("7"));
        p->Param(S("pPastaDestino")).SetAsString(FAmbiente.Pasta());
        const TnResultadoExecucao res = nExecutarProcesso(*p, {.Interativo = false});
        // Only an error status fails here, because a run that stores nothing is also a valid case,
        // as the second test shows.
        EXPECT_NE(res.Status, TnStatusExecucao::Erro) << res.Mensagem.toStdString();
        QStringList linhas;
        // Kind and text are joined into one string per node, for example "4:E1 - Tomador
        // inválido", so a single list comparison checks kind, wording and order together.
        for (const TnMsgTreeNode *n : p->GetMsgTreeLista()->Nos())
            linhas << QString::number(n->Tipo()) + S(":") + n->Texto();
        return linhas;
    }
    TnAmbienteNfseTeste FAmbiente;
    TnConsultadorNfseRequest FRecebido;
};
} // namespace

TEST_F(DbKalvoConsultarLoteRpsObjTest, NfseErrorsAndTheFileAreReportedInOrderAndTheNfseStored)
{
    TnConsultadorNfseResponse r;
    r.NfseGeradas = {Resumo("9001", 45), Resumo("9002", 46)};
    r.Erros = {S("E1 - Tomador inválido")};
    r.XML = S("<resposta/>");
    // The name expected for system 156 holds the lot, an RPS number and the series; 45 is both the
    // start of the lot's range and the RPS of the first NFS-e.
    const QString arquivo = QDir(FAmbiente.Pasta()).filePath(S("consulta_lote_7_rps_45_serie_1_response.txt"));
    // This comparison is also what runs the bridge, so the checks on the database, the file and
    // `FRecebido` must come after it.
    EXPECT_EQ(Consultar(r),
              (QStringList{S("5:A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado. "),
                           S("4:NFSe Nº 9001 (RPS Nº 45; Série 1)"), S("4:NFSe Nº 9002 (RPS Nº 46; Série 1)"),
                           S("0:A consulta do lote detectou problemas durante o processamento do lote RPS."),
                           S("4:E1 - Tomador inválido"), S("4:Para mais informações, consulte o arquivo: ") + arquivo,
                           S("1:Concluído: 2 gravados, com erros.")}));
    // The number is read from RPS 46 and the code from RPS 45, so between them the two checks
    // cover both rows and show that each NFS-e went to its own RPS.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 46").toString(), S("9002"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 45").toString(), S("CV9001"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<resposta/>"));
    // The request carries the lot as the office recorded it.
    EXPECT_EQ(FRecebido.Protocolo, S("P-7"));
    EXPECT_EQ(FRecebido.NumeroNSInicio, 45);
    EXPECT_EQ(FRecebido.NumeroNSFim, 46);
    EXPECT_EQ(FRecebido.CnpjEscrit, S("12345678000195"));
    ASSERT_NE(FRecebido.CfgNfse, nullptr);
}

TEST_F(DbKalvoConsultarLoteRpsObjTest, AnAnswerWithoutNfseStillNamesItsFileAndShowsOnlyWhatItBrings)
{
    // Under system 153 the expected answer file has another name, with the lot number but no RPS
    // or series.
    Sql("update CFGESCRITORIO set SISTEMANFSE = 153");
    TnConsultadorNfseResponse r;
    // With no NFS-e and no errors in the answer, the situation appears twice: as a line of its own
    // and as the reason in the closing line that nothing was stored.
    r.Status = S("Em processamento");
    r.Avisos = {S("https://nfse.exemplo/nota/1")};
    const QString arquivo = QDir(FAmbiente.Pasta()).filePath(S("NFSe_geradas_Lote_7.xml"));
    EXPECT_EQ(Consultar(r), (QStringList{S("4:Situação do Lote: Em processamento"), S("4:Link de acesso para NFS-e:"),
                                         S("4:https://nfse.exemplo/nota/1"),
                                         S("4:Para mais informações, consulte o arquivo: ") + arquivo,
                                         S("0:Nada foi gravado: Situação do Lote: Em processamento.")}));
    // The answer's XML was left empty, yet the file must exist because a message sends the user to
    // it.
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 45").isNull());
}
