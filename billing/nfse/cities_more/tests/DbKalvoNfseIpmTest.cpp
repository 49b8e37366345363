// Systems 4 and 5 (IPM): the consultation and the cancellation through the municipal desktop sender's exchange
// folders. A stand-in for the desktop program answers the requests it finds in its input folder.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/tests/DbNfseCancelamentoApoio.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <thread>

using namespace KalvoAbrasf2Teste;

// Readable texts in failure messages.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{
void Gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray RetornoNfse(const char *numero, const char *codigo)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00001 - Sucesso"
                      "</codigo></mensagem><numero_nfse>") +
           numero + "</numero_nfse><cod_verificador_autenticidade>" + codigo +
           "</cod_verificador_autenticidade><data_nfse>16/03/2024</data_nfse><codigo_html>&lt;html&gt;..."
           "</codigo_html></retorno>";
}

const QByteArray kRecusa =
    QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00212 - NFS-e "
                      "já cancelada</codigo><codigo>Prazo encerrado</codigo></mensagem><numero_nfse> "
                      "</numero_nfse><codigo_html>x</codigo_html></retorno>")
        .toLatin1();

class DbKalvoNfseIpmTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseIpmTest() : DbNfseAbrasf2Base(4, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FEletron.isValid());
        TnSettings::Instance().SetValue(S("nfse/ipm/pastaEletron"), FEletron.path());
        TnSettings::Instance().SetValue(S("nfse/ipm/esperaRetornoMs"), 300);
        EmExecucao(true);
    }
    void TearDown() override
    {
        if (FPrograma.joinable())
            FPrograma.join();
        TnSettings::Instance().SetValue(S("nfse/ipm/emissorEmExecucao"), QVariant());
        TnSettings::Instance().SetValue(S("nfse/ipm/pastaEletron"), QVariant());
        TnSettings::Instance().SetValue(S("nfse/ipm/esperaRetornoMs"), QVariant());
        DbNfseAbrasf2Base::TearDown();
    }
    // The desktop program is taken as running (on the shared folders) or not.
    static void EmExecucao(bool sim)
    {
        TnSettings::Instance().SetValue(S("nfse/ipm/emissorEmExecucao"), sim ? S("1") : S("0"));
    }
    QString Retorno(const QString &nome) const { return FEletron.path() + S("/retorno/") + nome; }
    QString Entrada(const QString &nome) const { return FEletron.path() + S("/entrada/") + nome; }
    // The desktop program: answers the request `pedido` once it shows up in its input folder.
    void ProgramaResponde(const QString &pedido, const QByteArray &resposta)
    {
        FPrograma = std::thread([this, pedido, resposta] {
            for (int i = 0; i < 200 && !QFile::exists(Entrada(pedido)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Gravar(Retorno(S("s_") + pedido), resposta);
        });
    }

    QTemporaryDir FEletron;
    std::thread FPrograma;
};
} // namespace

// RPS 1 answered with its NFS-e, RPS 2 not yet: one stored, one waiting; an answer without an NFS-e number shows
// the municipal system's message.
TEST_F(DbKalvoNfseIpmTest, TheConsultationReadsEachRpsAnswerOnItsOwn)
{
    LoteAceito(7, "IPM-7");
    Gravar(Retorno(S("s_1-7-A-1.xml")), RetornoNfse("3301", "AB-12"));
    QString msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("NFSe nº 3301 gerada pelo sistema da prefeitura com sucesso"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\" ainda não foram processados pelo sistema da prefeitura:")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("3301"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("AB-12"));
    EXPECT_EQ(nValor::AsDateTime(Valor("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 1"), S("d")).date(),
              QDate(2024, 3, 16));

    Gravar(Retorno(S("s_1-7-A-2.xml")), kRecusa);
    msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("RPS \"A 2\" apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe "
                                "não gerada")) &&
                msgs.contains(S("00212 - NFS-e já cancelada")))
        << msgs.toStdString();
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").isNull());
}

TEST_F(DbKalvoNfseIpmTest, TheCancellationGoesThroughTheDesktopProgramsFolders)
{
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 900 + NUMERONS, NFSESTATUS = '1'");
    // Not running: nothing written.
    EmExecucao(false);
    QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
    EXPECT_TRUE(msgs.contains(S("Para realizar o cancelamento das NFSe, você deve executar e logar no sistema "
                                "Eletron.")))
        << msgs.toStdString();
    EXPECT_FALSE(QFile::exists(Entrada(S("Canc-NFSe-1-901.xml"))));
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));

    // The program answers within the wait: the NFS-e is recorded, its answer moved to the log folder.
    EmExecucao(true);
    ProgramaResponde(S("Canc-NFSe-1-902.xml"), RetornoNfse("902", "CANC-9"));
    msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    FPrograma.join();
    EXPECT_TRUE(msgs.contains(S("NFSe nº 902 (RPS \"    A 000002\") foi cancelado pelo sistema da prefeitura com "
                                "sucesso.")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIFCANCEL", "NUMERONS = 2").toString(), S("CANC-9"));
    const QByteArray pedido = Ler(Entrada(S("Canc-NFSe-1-902.xml")));
    EXPECT_TRUE(pedido.contains("<numero>902</numero><situacao>C</situacao>") &&
                pedido.contains("<cpfcnpj>11222333000181</cpfcnpj>"))
        << pedido.toStdString();
    EXPECT_FALSE(QFile::exists(Retorno(S("s_Canc-NFSe-1-902.xml"))));
    EXPECT_TRUE(QFile::exists(FAmbiente.Pasta() + S("/IPM_s_Canc-NFSe-1-902.xml")));
    EXPECT_TRUE(QFile::exists(FAmbiente.Pasta() + S("/IPM_Canc-NFSe-1-902.xml")));
}

// No answer within the wait: reported as not yet processed; an answer already in the return folder is read without
// a new request.
TEST_F(DbKalvoNfseIpmTest, AMissingAnswerIsReportedAndAnAnswerAlreadyThereIsReadWithoutANewRequest)
{
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = 900 + NUMERONS, NFSESTATUS = '1'");
    QString msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 1);
    EXPECT_TRUE(msgs.contains(S("Solicitação de cancelamento da NFSe nº 901 ainda não foi processada pelo sistema da "
                                "prefeitura. Tente novamente mais tarde.")))
        << msgs.toStdString();
    EXPECT_TRUE(QFile::exists(Entrada(S("Canc-NFSe-1-901.xml"))));
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 1").toString(), S("2"));

    Gravar(Retorno(S("s_Canc-NFSe-1-902.xml")), kRecusa);
    msgs = CancelarNfseDaNota(Dialogos(), FAmbiente.Pasta(), 2);
    EXPECT_FALSE(QFile::exists(Entrada(S("Canc-NFSe-1-902.xml")))) << "an answer already there is not asked again";
    EXPECT_TRUE(msgs.contains(S("Houveram problemas ao tentar cancelar a NFSe nº 902")) &&
                msgs.contains(S("Prazo encerrado")))
        << msgs.toStdString();
    EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 2").toString(), S("2"));
}

// The consultation run by the program's command line, once after each answer the desktop program leaves: what it
// stored is counted once (an NFS-e read again was stored before), a refused RPS or one whose invoice has no RPS
// complement is named on an error line, and nothing stored ends with 1 naming why.
TEST_F(DbKalvoNfseIpmTest, EachCommandLineConsultationEndsWithWhatItStored)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    LoteAceito(7, "IPM-7");
    const auto consultar = [this] {
        return RodarPrograma({S("TKalvoDPConsultarLoteRPSBase"), S("--param"), S("pCodigoEscrit=1"), S("--param"),
                              S("pNumeroLoteRPS=7"), S("--param"), S("pPastaDestino=") + FPasta.path()},
                             {{S("KALVO_NFSE_IPM_PASTAELETRON"), FEletron.path()}});
    };
    const struct {
        std::function<void()> antes;
        int rc;
        const char *linha; // an error line the run must write; none when empty
        const char *ultima;
    } casos[] = {
        {[] {}, 1, "", "0\t0\tNada foi gravado: RPS \"A 2\" ainda não foram processados pelo sistema da prefeitura."},
        {[this] { Gravar(Retorno(S("s_1-7-A-1.xml")), RetornoNfse("3301", "AB-12")); }, 0, "",
         "5\t0\tConcluído: 1 gravado."},
        {[] {}, 0, "", "5\t0\tConcluído: nenhuma NFS-e nova; 1 já gravado(s) anteriormente."},
        {[this] { Gravar(Retorno(S("s_1-7-A-2.xml")), kRecusa); }, 3,
         "0\t0\tRPS \"A 2\" apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe não gerada",
         "1\t0\tConcluído: 1 gravado, 1 recusado (1 já gravado(s) anteriormente)."},
        {[this] {
             Exec("delete from SERVICONOTACOMPLEM where NUMERONS = 2");
             Gravar(Retorno(S("s_1-7-A-2.xml")), RetornoNfse("3302", "AB-13"));
         },
         3,
         "0\t0\tNFS-e nº 3302 (RPS 2 série A): o RPS não possui complemento cadastrado no escritório 1; a NFS-e não "
         "foi gravada.",
         "1\t0\tConcluído: 1 gravado, 1 recusado (1 já gravado(s) anteriormente)."},
    };
    for (const auto &c : casos) {
        c.antes();
        const TnSaidaLinhaComando r = consultar();
        const QStringList linhas = r.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(r.rc, c.rc) << c.ultima << "\n" << QString(r.out + r.err).toStdString();
        EXPECT_EQ(linhas.value(linhas.size() - 1), S(c.ultima)) << r.out.toStdString();
        if (*c.linha) {
            EXPECT_TRUE(linhas.contains(S(c.linha))) << r.out.toStdString();
        }
        EXPECT_FALSE(r.out.contains(S("NFSe nº 3302 gerada"))) << "nothing stored is told as stored";
    }
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("3301"));
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NUMERONS = 2"), 0);
}
