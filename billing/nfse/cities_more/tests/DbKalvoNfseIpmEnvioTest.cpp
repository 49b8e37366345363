// Systems 4 and 5 (IPM): "Gerar RPS NFSe" writes one document per invoice, hands them to the municipal desktop
// sender through its exchange folders and stores the NFS-e of the answers it leaves within the bounded wait. A
// stand-in for the desktop program answers the requests it finds in its input folder.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/bindings/KalvoXMLRPSIPM.h"

#include "framework/ui/FrmProcesso.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <thread>

using namespace KalvoAbrasf2Teste;

// The binding creates what it is asked for where it is first touched.
TEST(KalvoXMLRPSIPMTest, ElementsAreCreatedWhereFirstTouchedAndCollectionsKeepTheirOrder)
{
    auto doc = nXmlRpsIpm::NewListaNfse();
    nXmlRpsIpm::IXMLNfseType nfse = doc->Raiz().Add();
    EXPECT_EQ(nfse.nf().valor_total(), QString()) << "a leaf never set reads empty";
    nfse.nf().Setnumero(S("12"));
    nfse.nf().Setvalor_total(S("10.00"));
    nfse.nf().Setobservacao(QString());
    EXPECT_EQ(nfse.Node().OuterXml(),
              S("<nfse><nf><valor_total>10.00</valor_total><numero>12</numero><observacao/></nf></nfse>"));

    nXmlRpsIpm::IXMLItensType itens = nfse.itens();
    itens.Add().Setdescritivo(S("b"));
    itens.Add().Setdescritivo(S("c"));
    itens.Insert(0).Setdescritivo(S("a"));
    ASSERT_EQ(itens.Count(), 3);
    EXPECT_EQ(itens.Items(0).descritivo() + itens.Items(1).descritivo() + itens.Items(2).descritivo(), S("abc"));

    nfse.genericos().linha().Settitulo(S("t"));
    nfse.genericos().linha().Setdescricao(S("d"));
    EXPECT_EQ(nfse.genericos().Node().Filhos(S("linha")).size(), 1);
    EXPECT_EQ(doc->Raiz().Count(), 1);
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

QByteArray RetornoNfse(int numero)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00001 - Sucesso"
                      "</codigo></mensagem><numero_nfse>") +
           QByteArray::number(numero) + "</numero_nfse><cod_verificador_autenticidade>V-" + QByteArray::number(numero) +
           "</cod_verificador_autenticidade><data_nfse>16/03/2024</data_nfse><codigo_html>&lt;html&gt;"
           "</codigo_html></retorno>";
}

const QByteArray kRecusa = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem>"
                                             "<codigo>00104 - Tomador sem inscrição</codigo></mensagem><numero_nfse>"
                                             "</numero_nfse><codigo_html>x</codigo_html></retorno>")
                               .toLatin1();

class DbKalvoNfseIpmEnvioTest : public DbNfseAbrasf2Base, public ::testing::WithParamInterface<int>
{
  protected:
    DbKalvoNfseIpmEnvioTest() : DbNfseAbrasf2Base(GetParam(), false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(FEletron.isValid());
        TnSettings::Instance().SetValue(S("nfse/ipm/pastaEletron"), FEletron.path());
        TnSettings::Instance().SetValue(S("nfse/ipm/esperaRetornoMs"), 300);
        TnSettings::Instance().SetValue(S("nfse/ipm/emissorEmExecucao"), S("1"));
        Sistema(GetParam());
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
    }
    void TearDown() override
    {
        FParar = true;
        if (FPrograma.joinable())
            FPrograma.join();
        for (const char *k : {"nfse/ipm/emissorEmExecucao", "nfse/ipm/pastaEletron", "nfse/ipm/esperaRetornoMs"})
            TnSettings::Instance().SetValue(S(k), QVariant());
        DbNfseAbrasf2Base::TearDown();
    }
    QString Retorno(const QString &nome) const { return FEletron.path() + S("/retorno/") + nome; }
    QString Entrada(const QString &nome) const { return FEletron.path() + S("/entrada/") + nome; }
    // The desktop program: answers each request of `respostas` (input file name -> answer) once it shows up.
    void ProgramaResponde(const QList<QPair<QString, QByteArray>> &respostas)
    {
        FPrograma = std::thread([this, respostas] {
            QList<QPair<QString, QByteArray>> faltam = respostas;
            for (int i = 0; i < 1000 && !faltam.isEmpty() && !FParar; ++i) {
                for (qsizetype j = faltam.size() - 1; j >= 0; --j)
                    if (QFile::exists(Entrada(faltam.at(j).first))) {
                        Gravar(Retorno(S("s_") + faltam.at(j).first), faltam.at(j).second);
                        faltam.removeAt(j);
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    QStringList ArquivosRps() const
    {
        return QDir(FPasta.path()).entryList({S("IPM_NF_A-*_ENVIO_*.xml")}, QDir::Files, QDir::Name);
    }
    QByteArray ArquivoRps(int i) const { return Ler(FPasta.path() + u'/' + ArquivosRps().value(i)); }
    void NadaRegistrado(const QString &msgs) const
    {
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO"), 0) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
        EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 6) << "the lot number is free";
    }

    QTemporaryDir FEletron;
    std::thread FPrograma;
    std::atomic<bool> FParar{false};
};
} // namespace

// Both invoices answered: their documents in the lot folder and the desktop program's input folder, the NFS-e
// stored, the lot recorded for the consultation.
TEST_P(DbKalvoNfseIpmEnvioTest, TheDesktopSenderAnswersAndTheNfseAreStored)
{
    Exec("update SERVICONOTA set BASEISSRETIDO = 1500 where NUMERONS = 1");
    ProgramaResponde({{S("1-7-A-1.xml"), RetornoNfse(501)}, {S("1-7-A-2.xml"), RetornoNfse(502)}});
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("NFSe nº 501 gerada pelo sistema da prefeitura com sucesso")) &&
                msgs.contains(S("NFSe nº 502 gerada pelo sistema da prefeitura com sucesso")))
        << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("502"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("V-501"));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 7 and PROTOCOLORECEB = 'sp' and STATUS = '2' and "
                                      "NUMERONSINICIO = 1 and NUMERONSFIM = 2"),
              1);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);

    ASSERT_EQ(ArquivosRps().size(), 2) << msgs.toStdString();
    const QByteArray rps = ArquivoRps(0);
    EXPECT_EQ(Ler(Entrada(S("1-7-A-1.xml"))), rps) << "the input copy is the document";
    EXPECT_TRUE(rps.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><nfse><nf><numero></numero>"))
        << rps.toStdString();
    EXPECT_TRUE(rps.contains("<nome_razao_social>Padaria P\xe3o &amp; Cia</nome_razao_social>"))
        << "the file is written in the encoding it declares";
    EXPECT_TRUE(rps.contains("<valor_total>1500.00</valor_total>")) << rps.toStdString();
    EXPECT_TRUE(rps.contains("<codigo_item_lista_servico>0105</codigo_item_lista_servico>")) << rps.toStdString();
    EXPECT_TRUE(rps.contains("<valor_issrf>37.50</valor_issrf>")) << rps.toStdString();
    EXPECT_FALSE(rps.contains("<rps>"));
    EXPECT_EQ(rps.contains("<unidade_codigo>1</unidade_codigo><unidade_quantidade>1</unidade_quantidade>"),
              GetParam() == 5)
        << rps.toStdString();
    EXPECT_NO_THROW(TnXMLDocument::Carregar(rps));
}

// Answers missing, refused, late or stale; the desktop program not running. Once the requests are handed over the
// lot is recorded, so that the consultation reads the answers that come later; an answer file older than the
// request it would answer is an earlier run's and is never stored.
TEST_P(DbKalvoNfseIpmEnvioTest, MissingRefusedLateAndStaleAnswers)
{
    TnSettings::Instance().SetValue(S("nfse/ipm/emissorEmExecucao"), S("0"));
    QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("você deve executar e logar no sistema Eletron"))) << msgs.toStdString();
    EXPECT_EQ(ArquivosRps().size(), 2) << "the documents stay in the lot folder";
    EXPECT_FALSE(QFile::exists(Entrada(S("1-7-A-1.xml"))));
    NadaRegistrado(msgs);

    // Handed over, no answer within the wait: the lot is recorded and its number spent.
    TnSettings::Instance().SetValue(S("nfse/ipm/emissorEmExecucao"), S("1"));
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("O sistema Eletron não respondeu a nenhum dos 2 RPS do lote 7 no tempo de espera. O "
                                "lote foi registrado")))
        << msgs.toStdString();
    EXPECT_TRUE(QFile::exists(Entrada(S("1-7-A-2.xml"))));
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 7 and PROTOCOLORECEB = 'sp' and STATUS = '2'"), 1);
    EXPECT_EQ(Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(), 7);

    // The late answer is read by the lot consultation.
    Gravar(Retorno(S("s_1-7-A-2.xml")), RetornoNfse(702));
    msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("NFSe nº 702 gerada pelo sistema da prefeitura com sucesso"))) << msgs.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("702"));

    // An answer left from an earlier run's lot 8 is not taken for this run's lot 8, neither by the run nor by the
    // consultation; nor is another office's answer to its own lot 8 of the same series and RPS, however new.
    const QString antigo = Retorno(S("s_1-8-A-1.xml"));
    Gravar(antigo, RetornoNfse(999));
    {
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    Gravar(Retorno(S("s_2-8-A-1.xml")), RetornoNfse(998));
    msgs = Gerar(1, 1);
    EXPECT_FALSE(msgs.contains(S("NFSe nº 999")) || msgs.contains(S("NFSe nº 998"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("O sistema Eletron não respondeu a nenhum dos 1 RPS do lote 8"))) << msgs.toStdString();
    msgs = Consultar(S("8"));
    EXPECT_FALSE(msgs.contains(S("NFSe nº 999")) || msgs.contains(S("NFSe nº 998"))) << msgs.toStdString();
    EXPECT_TRUE(QFile::exists(Retorno(S("s_2-8-A-1.xml"))));
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").isNull());

    // An empty answer counts as missing; a refusal shows the municipal system's message.
    ProgramaResponde({{S("1-9-A-1.xml"), kRecusa}, {S("1-9-A-2.xml"), QByteArray()}});
    msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("RPS A 1 apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe "
                                "não gerada")) &&
                msgs.contains(S("00104 - Tomador sem inscrição")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("1 RPS ainda não foram processados pelo sistema da prefeitura:")))
        << msgs.toStdString();
    EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "NUMEROLOTERPS = 9 and PROTOCOLORECEB = 'sp'"), 1);
    EXPECT_TRUE(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").isNull());
}

// A problem of one invoice fails the lot: no document written, nothing handed over.
TEST_P(DbKalvoNfseIpmEnvioTest, AnInvoiceWithoutAMunicipalCodeFailsTheLot)
{
    Exec("update SERVICOESCRIT set CODIGOMUNICIPAL = null");
    Exec("update SERVICONOTAITEM set CODIGOMUNICIPAL = null");
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S(" sem código municipal")) && msgs.contains(S("Lote RPS não gerado")))
        << msgs.toStdString();
    EXPECT_TRUE(ArquivosRps().isEmpty());
    EXPECT_FALSE(QDir(FEletron.path() + S("/entrada")).exists());
    NadaRegistrado(msgs);
}

// Rio do Sul signs each document (id "nota", no number, UTF-8); Araquari starts it with the RPS.
TEST_P(DbKalvoNfseIpmEnvioTest, CitiesWithTheirOwnForm)
{
    Exec("update MUNICIPIO set CODIGORAIS = 4214805 where CODIGORAIS = 3550308");
    Exec("update CFGESCRITORIO set SERIERPS = 'U'");
    ProgramaResponde({{S("1-7-A-1.xml"), RetornoNfse(11)}, {S("1-7-A-2.xml"), RetornoNfse(12)}});
    QString msgs = Gerar();
    ASSERT_EQ(ArquivosRps().size(), 2) << msgs.toStdString();
    for (int i = 0; i < 2; ++i) {
        const QByteArray rps = ArquivoRps(i);
        EXPECT_TRUE(rps.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfse id=\"nota\">"))
            << rps.toStdString();
        EXPECT_FALSE(rps.contains("<numero>") || rps.contains("<numero/>")) << rps.toStdString();
        EXPECT_TRUE(rps.contains("<valor_deducao>0</valor_deducao>")) << rps.toStdString();
        if (i == 0) {
            EXPECT_TRUE(rps.contains("Padaria Pão &amp; Cia")) << rps.toStdString();
        }
        Assinada(QString::fromUtf8(rps), "nfse", 1, QString(), "id");
    }
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("12")) << msgs.toStdString();
    FPrograma.join();

    Exec("update MUNICIPIO set CODIGORAIS = 4201307 where CODIGORAIS = 4214805");
    for (const QString &f : ArquivosRps())
        QFile::remove(FPasta.path() + u'/' + f);
    msgs = Gerar();
    ASSERT_FALSE(ArquivosRps().isEmpty()) << msgs.toStdString();
    const QByteArray rps = ArquivoRps(0);
    EXPECT_TRUE(rps.contains("<nfse><rps><nro_recibo_provisorio>1</nro_recibo_provisorio><serie_recibo_provisorio>U"
                             "</serie_recibo_provisorio><data_emissao_recibo_provisorio>"))
        << rps.toStdString();
    EXPECT_TRUE(rps.contains("<hora_emissao_recibo_provisorio>00:00:01</hora_emissao_recibo_provisorio></rps><nf>"));
}

// What one RPS document says of each of its items (`lista`): the elements named, joined by "|".
static QStringList ListasDoRps(const QByteArray &rps, std::initializer_list<const char *> elementos)
{
    QStringList r;
    const auto doc = TnXMLDocument::Carregar(rps);
    for (const TnXmlNode &l : nXml::PegarNodesPorNome(doc->Raiz(), S("lista"))) {
        QStringList v;
        for (const char *e : elementos)
            v << nXml::ValueTagOrEmpty(l, S(e)).trimmed();
        r << v.join(u'|');
    }
    return r;
}

// The first invoice holds services of 100 and 80 with the one-character municipal code 7 and a deduction (a service
// of type -1): the deduction is taken from the first services, an item it covers whole is not sent; the office's
// standard description stands for the whole invoice when the total is above the deductions. Amounts keep their
// point under a comma locale (the second invoice is 1234.5).
TEST_P(DbKalvoNfseIpmEnvioTest, DeductionsOneCharacterCodesAndTheStandardDescription)
{
    struct LocaleBrasil {
        QLocale antes;
        LocaleBrasil() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
        ~LocaleBrasil() { QLocale::setDefault(antes); }
    } locale;
    TnSettings::Instance().SetValue(S("nfse/ipm/emissorEmExecucao"), S("0")); // the documents stay in the lot folder
    for (const auto &[servico, tipo] : {std::pair{71, 1}, {72, -1}})
        Exec("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, "
             "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) "
             "values (?, ?, 0, ?, '0', '0', '0', '0', '0', '0', '0', 1)",
             {servico, tipo == 1 ? S("Consultoria") : S("Bonificação"), tipo});
    Exec("delete from SERVICONOTAITEM where NUMERONS = 1");
    for (const auto &[seq, servico, valor] : {std::tuple{1, 10, 100}, {2, 71, 80}, {3, 72, 0}})
        Exec("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
             "QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL) values "
             "(1, 'A', 1, ?, ?, 1, ?, ?, '7')",
             {seq, servico, valor, valor});
    Exec("update SERVICONOTA set VALORBRUTO = 180 where NUMERONS = 1");
    Exec("update SERVICONOTA set VALORBRUTO = 1234.5 where NUMERONS = 2");
    Exec("update SERVICONOTAITEM set VALORUNITSERVNOTAITEM = 1234.5, VALORTOTALSERVNOTAITEM = 1234.5 where "
         "NUMERONS = 2");
    struct Caso {
        const char *padrao;
        int deducao;
        QStringList itens; // code|value of each item of the first invoice; empty: no document at all
        const char *ultimoDescritivo;
    } casos[] = {
        {"", 150, {S("07|30.00")}, "71 - Consultoria"},
        {"", 100, {S("07|80.00")}, "71 - Consultoria"},
        {"", 40, {S("07|60.00"), S("07|80.00")}, "71 - Consultoria"},
        {"Honorários do mês", 150, {S("0007|180.00")}, "Honorários do mês"},
        {"Honorários do mês", 180, {}, ""},
        {"", 200, {}, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.padrao) + "/" + std::to_string(c.deducao));
        Exec("update CFGESCRITORIO set DESCRPADRAOSERVICOS = ?", {S(c.padrao)});
        Exec("update SERVICONOTAITEM set VALORUNITSERVNOTAITEM = ?, VALORTOTALSERVNOTAITEM = ? where NUMERONS = 1 and "
             "SEQSERVNOTAITEM = 3",
             {c.deducao, c.deducao});
        for (const QString &f : ArquivosRps())
            QFile::remove(FPasta.path() + u'/' + f);
        const QString msgs = Gerar();
        if (c.itens.isEmpty()) {
            EXPECT_TRUE(
                msgs.contains(S("RPS 1 (Série A) com bonificação/desconto maior que faturamento/ressarcimento.")))
                << msgs.toStdString();
            EXPECT_TRUE(ArquivosRps().isEmpty()) << "no document for any invoice";
            NadaRegistrado(msgs);
            continue;
        }
        ASSERT_EQ(ArquivosRps().size(), 2) << msgs.toStdString();
        const QByteArray primeira = ArquivoRps(0);
        EXPECT_EQ(ListasDoRps(primeira, {"codigo_item_lista_servico", "valor_tributavel"}), c.itens)
            << primeira.toStdString();
        EXPECT_EQ(ListasDoRps(primeira, {"descritivo"}).value(c.itens.size() - 1), S(c.ultimoDescritivo));
        const QByteArray segunda = ArquivoRps(1);
        EXPECT_TRUE(segunda.contains("<valor_total>1234.50</valor_total>")) << segunda.toStdString();
        EXPECT_EQ(ListasDoRps(segunda, {"valor_tributavel"}), QStringList{S("1234.50")});
    }
}

// "Gerar RPS NFSe" typed in its window at 1024x768: the NFS-e of the desktop sender's answers shown and stored.
TEST_P(DbKalvoNfseIpmEnvioTest, TheWindowHandsTheLotToTheDesktopSender)
{
    ProgramaResponde({{S("1-7-A-1.xml"), RetornoNfse(601)}, {S("1-7-A-2.xml"), RetornoNfse(602)}});
    auto gerar = CriarDMNovoAs<TnDMPowerParam>(S("TKalvoDPGerarArqRPSBase"));
    TnFrmPowerParam frm(*gerar);
    frm.resize(1024, 768);
    frm.show();
    ASSERT_TRUE(Digitar(frm, {{"pCodigoEscrit", S("1")},
                              {"pSerieNF", S("A")},
                              {"pNumNotaInicio", S("1")},
                              {"pNumNotaFinal", S("2")},
                              {"pLote", S("7")},
                              {"pPath", FPasta.path()}}));
    const TnResultadoExecucao r = frm.Executar();
    if (!qEnvironmentVariableIsEmpty("KALVO_FOTOS"))
        frm.grab().save(QString::fromLocal8Bit(qgetenv("KALVO_FOTOS")) + S("/gerar-rps-ipm-%1.png").arg(GetParam()));
    const QString linhas = frm.LinhasMensagens().join(S("|"));
    EXPECT_TRUE(r.Ok()) << r.Mensagem.toStdString() << linhas.toStdString();
    EXPECT_TRUE(linhas.contains(S("NFSe nº 602 gerada pelo sistema da prefeitura com sucesso")))
        << linhas.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("601"));
}

// The program itself, as a script runs it, with the exchange folder and the wait from its environment.
TEST_P(DbKalvoNfseIpmEnvioTest, TheCommandLineHandsTheLotToTheDesktopSender)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    ProgramaResponde({{S("1-7-A-1.xml"), RetornoNfse(801)}, {S("1-7-A-2.xml"), RetornoNfse(802)}});
    const TnSaidaLinhaComando r = GerarPelaLinhaComando({{S("KALVO_NFSE_IPM_PASTAELETRON"), FEletron.path()},
                                                         {S("KALVO_NFSE_IPM_EMISSOREMEXECUCAO"), S("1")},
                                                         {S("KALVO_NFSE_IPM_ESPERARETORNOMS"), S("5000")}});
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(S("NFSe nº 802 gerada pelo sistema da prefeitura com sucesso"))) << r.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("801"));
}

// One NFS-e stored and one refused: the run kept what it could and lists the refusal, so it ends with 3 and says
// so; both refused, nothing was stored and it ends with 1.
TEST_P(DbKalvoNfseIpmEnvioTest, ACommandLineRunWithSomeRpsRefusedEndsWithThree)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    const QList<QPair<QString, QString>> ambiente{{S("KALVO_NFSE_IPM_PASTAELETRON"), FEletron.path()},
                                                  {S("KALVO_NFSE_IPM_EMISSOREMEXECUCAO"), S("1")},
                                                  {S("KALVO_NFSE_IPM_ESPERARETORNOMS"), S("5000")}};
    ProgramaResponde({{S("1-7-A-1.xml"), RetornoNfse(901)}, {S("1-7-A-2.xml"), kRecusa}});
    TnSaidaLinhaComando r = GerarPelaLinhaComando(ambiente);
    EXPECT_EQ(r.rc, 3) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.endsWith(S("1\t0\tConcluído: 1 gravado, 1 recusado.\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(S("0\t0\tRPS A 2 apresentou problemas"))) << r.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("901"));
}

INSTANTIATE_TEST_SUITE_P(DbIpm, DbKalvoNfseIpmEnvioTest, ::testing::Values(4, 5),
                         [](const ::testing::TestParamInfo<int> &i) { return "Sistema" + std::to_string(i.param); });
