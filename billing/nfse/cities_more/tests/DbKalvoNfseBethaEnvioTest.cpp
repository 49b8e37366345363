// System 2 (Betha, ABRASF 1.0) sending against a loopback HTTPS server: the lot cut into sub-lots, each RPS and each
// sub-lot signed as posted, the status asked, the protocol row written and the NFS-e stored; refusals and failed
// exchanges are clear errors that leave no protocol row.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using namespace KalvoAbrasf2Teste;

namespace
{
const char *kNs = "http://www.betha.com.br/e-nota-contribuinte-ws";

QByteArray Soap(const QString &corpo)
{
    return S("<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>%1</env:Body>"
             "</env:Envelope>")
        .arg(corpo)
        .toUtf8();
}

// The provider's acceptance of a sub-lot; `listaVazia`: with the empty message list some answers carry.
QByteArray Aceite(const char *protocolo, bool listaVazia = false)
{
    return Soap(S("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-15T10:00:00"
                  "</DataRecebimento><Protocolo>%2</Protocolo>%3</EnviarLoteRpsResposta>")
                    .arg(S(kNs), S(protocolo), listaVazia ? S("<ListaMensagemRetorno/>") : QString()));
}

// The provider refuses the lot with its message E10 `mensagem`.
QByteArray Recusa(const char *mensagem = "RPS já informado")
{
    return Soap(S("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
                  "<Mensagem>%2</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>")
                    .arg(S(kNs), S(mensagem)));
}

QByteArray Situacao(const char *s)
{
    return Soap(S("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>%1</Situacao>"
                  "</ConsultarSituacaoLoteRpsResposta>")
                    .arg(S(s)));
}

QString Nfse(int numero, int rps, bool comCodigo = true)
{
    return S("<ComplNfse><Nfse><InfNfse><Numero>%1</Numero>%3<DataEmissao>2024-03-16T09:00:00</DataEmissao>"
             "<IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse>"
             "</ComplNfse>")
        .arg(numero)
        .arg(rps)
        .arg(comCodigo ? S("<CodigoVerificacao>V%1</CodigoVerificacao>").arg(numero) : QString());
}

QByteArray Lote(const QString &nfse)
{
    return Soap(S("<ConsultarLoteRpsResposta><ListaNfse>%1</ListaNfse></ConsultarLoteRpsResposta>").arg(nfse));
}

class DbKalvoNfseBethaEnvioTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseBethaEnvioTest() : DbNfseAbrasf2Base(2, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        TnSettings::Instance().SetValue(S("nfse/esperaSituacaoLoteMs"), 0);
        Sistema(2, S("XmlNs=%1\r\nEnvioLote=%2\r\nConsultaSituacao=%3\r\nConsultaLoteRPS=%4")
                       .arg(S(kNs), FServidor->Url(S("/envio")), FServidor->Url(S("/situacao")),
                            FServidor->Url(S("/lote"))));
    }
    void TearDown() override
    {
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), QVariant());
        TnSettings::Instance().SetValue(S("nfse/esperaSituacaoLoteMs"), QVariant());
        DbNfseAbrasf2Base::TearDown();
    }
    // Invoices 3 to `ate` as copies of invoice 2 (items and RPS complement with it).
    static void Copiar(int ate)
    {
        for (const char *tabela : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTACOMPLEM"}) {
            for (int n = 3; n <= ate; ++n) {
                Nutildb::ExecutarSQLDireto(
                    S("create temporary table COPIA as select * from %1 where NUMERONS = 2").arg(S(tabela)));
                Exec("update COPIA set NUMERONS = ?", {n});
                Nutildb::ExecutarSQLDireto(S("insert into %1 select * from COPIA").arg(S(tabela)));
                Exec("drop table COPIA");
            }
        }
    }
    // The messages posted to a path, taken out of their envelopes.
    QStringList Postados(const char *caminho) const
    {
        QStringList r;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Caminho == S(caminho)) {
                const QString c = QString::fromUtf8(q.Corpo);
                const qsizetype i = c.indexOf(S("<soapenv:Body>")) + 14, f = c.lastIndexOf(S("</soapenv:Body>"));
                r << (i >= 14 && f > i ? c.mid(i, f - i) : c);
            }
        return r;
    }
    static int Rows(const char *cond) { return Qtd("LOTERPSPROTOCOLO", cond); }
    static int NumeroLote() { return Valor("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toInt(); }
};
} // namespace

TEST_F(DbKalvoNfseBethaEnvioTest, TwelveRpsGoInThreeSignedSubLotsThatAreConsultedAndStored)
{
    Copiar(12);
    Responder(S("/envio"), Aceite("9876543210"));
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(Nfse(501, 1) + Nfse(502, 2)));
    const QString msgs = Gerar(1, 12);
    EXPECT_TRUE(
        msgs.contains(S("O lote RPS número 7 foi enviado com sucesso. O protocolo de recebimento é: 9876543210.")))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Nota nº 12, série A"))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Lote RPS processado com sucesso."))) << msgs.toStdString();

    const QStringList envios = Postados("/envio");
    ASSERT_EQ(envios.size(), 3) << msgs.toStdString();
    const QStringList quantidades{S("5"), S("5"), S("2")};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QString m = envios[k];
        // The root carries the prefix e, open and closed; what is below it is unqualified, with no declaration.
        EXPECT_TRUE(m.startsWith(S("<e:EnviarLoteRpsEnvio xmlns:e=\"%1\"><LoteRps Id=\"Lote1\">").arg(S(kNs))))
            << m.left(200).toStdString();
        EXPECT_TRUE(m.endsWith(S("</e:EnviarLoteRpsEnvio>")));
        EXPECT_EQ(m.count(S("xmlns=\"%1\"").arg(S(kNs))), 0);
        const QString v = KalvoLoteArquivoTeste::ValidarEsquema(
            m.toUtf8(), S(KALVO_NFSE_MORE_TEST_DATA_DIR "/betha-v1/servico_enviar_lote_rps_envio_v01.xsd"));
        EXPECT_TRUE(v.contains(S("validates"))) << v.toStdString();
        const auto doc = TnXMLDocument::CarregarTexto(m);
        EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("NumeroLote")), QString::number(7 + k));
        EXPECT_EQ(nXml::ValueTagOrEmpty(doc->Raiz(), S("QuantidadeRps")), quantidades[k]);
        const QList<TnXmlNode> inf = nXml::PegarNodesPorNome(doc->Raiz(), S("InfRps"));
        ASSERT_EQ(QString::number(inf.size()), quantidades[k]);
        EXPECT_EQ(inf.first().Atributo(S("Id")), S("rps%1").arg(5 * k + 1));
        EXPECT_EQ(inf.last().Atributo(S("Id")), S("rps%1").arg(5 * k + int(inf.size())));
        // One signature per RPS, inside it after InfRps, and the sub-lot's after LoteRps: all verify where they
        // stand in the message as posted, inside the envelope.
        QList<TnRequisicaoTeste> postados;
        for (const TnRequisicaoTeste &q : Requisicoes())
            if (q.Caminho == S("/envio"))
                postados << q;
        const QString corpo = QString::fromUtf8(postados.at(k).Corpo);
        for (int i = 1; i <= inf.size(); ++i)
            Assinada(corpo, "InfRps", i);
        Assinada(corpo, "LoteRps", int(inf.size()) + 1);
        EXPECT_EQ(doc->Raiz().Filhos().last().LocalName(), S("Signature"));
    }

    // Each sub-lot's protocol row with the final status; the stored number is the last sub-lot's.
    EXPECT_EQ(Rows("NUMEROLOTERPS in (7, 8, 9) and STATUS = '4' and PROTOCOLORECEB = '9876543210'"), 3);
    EXPECT_EQ(Rows("1 = 1"), 3);
    EXPECT_EQ(NumeroLote(), 9);
    // The status and lot requests in the provider's namespace, in its schema's order.
    const QStringList situacoes = Postados("/situacao");
    ASSERT_EQ(situacoes.size(), 3);
    EXPECT_EQ(situacoes[0], S("<e:ConsultarSituacaoLoteRpsEnvio xmlns:e=\"%1\"><Prestador><Cnpj>11222333000181</Cnpj>"
                              "<InscricaoMunicipal>123456</InscricaoMunicipal></Prestador><Protocolo>9876543210"
                              "</Protocolo></e:ConsultarSituacaoLoteRpsEnvio>")
                                .arg(S(kNs)));
    for (const char *esquema :
         {"servico_consultar_situacao_lote_rps_envio_v01", "servico_consultar_lote_rps_envio_v01"}) {
        const QString pedido = QString(esquema).contains(S("situacao")) ? situacoes[0] : Postados("/lote").value(0);
        const QString v = KalvoLoteArquivoTeste::ValidarEsquema(
            pedido.toUtf8(), S(KALVO_NFSE_MORE_TEST_DATA_DIR "/betha-v1/") + S(esquema) + S(".xsd"));
        EXPECT_TRUE(v.contains(S("validates"))) << esquema << ": " << v.toStdString();
    }
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 2").toString(), S("V502"));
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 2);

    // Every message exchanged is kept beside the lot file.
    QStringList prefixos;
    for (const QString &a : QDir(FPasta.path()).entryList(QDir::Files))
        prefixos << a.section(u'_', 0, 0);
    for (const char *p : {"EnviarLoteRpsEnvio (Lote 8)", "EnviarLoteRpsResposta (Lote 8)",
                          "ConsultarSituacaoLoteRpsEnvio (Lote 9)", "ConsultarSituacaoLoteRpsResposta (Lote 9)",
                          "ConsultarLoteRPSEnvio (Lote 7)", "ConsultarLoteRPSResposta (Lote 7)"})
        EXPECT_TRUE(prefixos.contains(S(p))) << p << ": " << prefixos.join(u' ').toStdString();
}

TEST_F(DbKalvoNfseBethaEnvioTest, OneMunicipalityTakesTwelveRpsInOneSubLot)
{
    Copiar(12);
    Exec("update MUNICIPIO set CODIGORAIS = 4215802 where SIGLAESTADO = 'SP' and CODIGOMUNIC = 100");
    Responder(S("/envio"), Aceite("9876543210"));
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(QString()));
    const QString msgs = Gerar(1, 12);
    const QStringList envios = Postados("/envio");
    ASSERT_EQ(envios.size(), 1) << msgs.toStdString();
    EXPECT_TRUE(envios[0].contains(S("<QuantidadeRps>12</QuantidadeRps>")));
    EXPECT_EQ(NumeroLote(), 7);
}

TEST_F(DbKalvoNfseBethaEnvioTest, AProcessingLotIsAskedThreeTimesAndItsRowKeepsTheStatus)
{
    Responder(S("/envio"), Aceite("9876543210"));
    Responder(S("/situacao"), Situacao("1"));
    const QString msgs = Gerar();
    EXPECT_EQ(Postados("/situacao").size(), 3);
    EXPECT_TRUE(Postados("/lote").isEmpty());
    EXPECT_TRUE(msgs.contains(S("Atenção: Lote RPS enviado, porém ainda não foi recebido/processado pelo sistema da "
                                "Prefeitura.")))
        << msgs.toStdString();
    EXPECT_EQ(Rows("NUMEROLOTERPS = 7 and STATUS = '1' and PROTOCOLORECEB = '9876543210'"), 1);

    // The lot, once processed, can be consulted from its row.
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(Nfse(501, 1)));
    const QString consulta = Consultar(S("7"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501")) << consulta.toStdString();
}

TEST_F(DbKalvoNfseBethaEnvioTest, AnNfseTheAnswerLeavesIncompleteStoresNoneOfTheLotAndSaysWhy)
{
    Responder(S("/envio"), Aceite("9876543210"));
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(Nfse(501, 1) + Nfse(502, 2, false)));
    const QString msgs = Gerar();
    EXPECT_TRUE(msgs.contains(S("As NFS-e do lote RPS nº 7 não foram gravadas"))) << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    EXPECT_EQ(Rows("NUMEROLOTERPS = 7 and STATUS = '4'"), 1);
}

TEST_F(DbKalvoNfseBethaEnvioTest, RefusalsAndFailedExchangesAreClearErrorsWithoutAProtocolRow)
{
    Copiar(6);
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    const QByteArray fault = Soap(S("<env:Fault><faultcode>env:Client</faultcode><faultstring>Elemento Cnpj "
                                    "inesperado</faultstring></env:Fault>"));
    const QByteArray recusa = Recusa("RPS já\ninformado"); // the message's line break is shown as a space
    const struct {
        const char *caso;
        QByteArray corpo;
        int status, atraso;
        const char *mensagem;
        int envios; // the provider answered: every sub-lot goes; else the stage stops at the first
        // Nothing reached the provider, or what did was refused or unreadable: no item written, exit 1.
    } casos[] = {
        {"refusal", recusa, 200, 0, "Lote RPS não foi aceito devido ao seguinte problema: RPS já informado", 2},
        {"soap fault", fault, 500, 0, "Arquivo XML do Lote RPS está fora do padrão. Causa: Elemento Cnpj inesperado",
         2},
        {"no protocol", Soap(S("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote></EnviarLoteRpsResposta>")), 200, 0,
         "Erro na comunicação com o Web Service da Prefeitura. Tente novamente mais tarde.", 2},
        {"http 500", QByteArray("erro interno"), 500, 0, "Ocorreu um erro durante a comunicação com o Web Service", 1},
        {"malformed", QByteArray("<env:Envelope><env:Body><a>"), 200, 0,
         "Erro: retorno do Web Service não é um XML válido.", 1},
        // Last: the server is still holding this answer when the case ends.
        {"timeout", Aceite("9876543210"), 200, 6000, "Ocorreu um erro durante a comunicação com o Web Service", 1},
    };
    int antes = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        FServidor->Responder(S("/envio"), {c.status, S("text/xml"), c.corpo, c.atraso});
        const QString msgs = Gerar(1, 6);
        EXPECT_TRUE(msgs.contains(S(c.mensagem))) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("enviado com sucesso"))) << msgs.toStdString();
        EXPECT_EQ(FCodigoSaida, 1) << msgs.toStdString();
        EXPECT_TRUE(msgs.contains(S("Nada foi gravado"))) << msgs.toStdString();
        // A post that failed names the lot file the run kept, which is all it made.
        const QString kept = S("O lote RPS não chegou à prefeitura. O arquivo do lote foi mantido em ");
        if (c.envios == 1 && std::string_view(c.caso) != "malformed") {
            const QRegularExpressionMatch m =
                QRegularExpression(QRegularExpression::escape(kept) + S("(.+\\.xml)\\.")).match(msgs);
            ASSERT_TRUE(m.hasMatch()) << msgs.toStdString();
            const QString arquivo = m.captured(1);
            EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
            EXPECT_TRUE(Ler(arquivo).contains("<NumeroLote>7</NumeroLote>")) << arquivo.toStdString();
        } else {
            EXPECT_FALSE(msgs.contains(kept)) << msgs.toStdString();
        }
        EXPECT_EQ(Postados("/envio").size() - antes, c.envios);
        antes = int(Postados("/envio").size());
        EXPECT_TRUE(Postados("/situacao").isEmpty());
        EXPECT_EQ(Rows("1 = 1"), 0);
        // A sub-lot the provider answered spends its number; one that never got an answer does not.
        EXPECT_EQ(NumeroLote(), c.envios == 2 ? 8 : 7);
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
    }
}

// The sub-lots the provider took stay written when a later post fails: the run is partial.
TEST_F(DbKalvoNfseBethaEnvioTest, APostThatFailsAfterAnAcceptedSubLotEndsPartial)
{
    Copiar(12);
    TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 4); // room for the loopback city to examine the request
    FServidor->ResponderSequencia(S("/envio"), {{200, S("text/xml"), Aceite("9876543210", true)},
                                                {500, S("text/plain"), QByteArray("erro interno")}});
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(Nfse(501, 1)));
    const QString msgs = Gerar(1, 12);
    EXPECT_TRUE(msgs.contains(S("O lote RPS número 7 foi enviado com sucesso."))) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Ocorreu um erro durante a comunicação com o Web Service"))) << msgs.toStdString();
    EXPECT_FALSE(msgs.contains(S("não chegou à prefeitura"))) << msgs.toStdString();
    EXPECT_EQ(Postados("/envio").size(), 2); // the third sub-lot is not sent
    EXPECT_EQ(NumeroLote(), 7);
    EXPECT_EQ(Rows("NUMEROLOTERPS = 7 and STATUS = '4'"), 1);
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("501"));
    EXPECT_EQ(FCodigoSaida, 3) << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Concluído: 1 gravado, com erros."))) << msgs.toStdString();
}

// The lot file takes the number typed; when another user takes that number before the sub-lot travels, the sub-lot
// goes under the next one, and only what the provider took is counted.
TEST_F(DbKalvoNfseBethaEnvioTest, ALotRenumberedAroundAnotherUsersNumberCountsWhatTheProviderTook)
{
    // The other user reserves lot 7 as soon as the lot file has stored its number (statements with a ";" inside go
    // straight to the driver).
    const char *reserva = "insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, "
                          "STATUS, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) select 1, 7, '', "
                          "'2024-03-15 09:00:00', '1', 'B', 1, 9 where not exists (select 1 from LOTERPSPROTOCOLO "
                          "where CODIGOESCRIT = 1 and NUMEROLOTERPS = 7)";
    QSqlQuery q(Con().Database());
    if (UsingPostgres()) {
        ASSERT_TRUE(q.exec(S("create function OUTRO_USUARIO() returns trigger language plpgsql as $$ begin if "
                             "new.NUMEROLOTE = 7 then %1; end if; return new; end $$")
                               .arg(S(reserva))))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(S("create trigger OUTRO_USUARIO after update on CFGESCRITORIO for each row execute "
                             "function OUTRO_USUARIO()")))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec(S("create trigger OUTRO_USUARIO after update of NUMEROLOTE on CFGESCRITORIO when "
                             "new.NUMEROLOTE = 7 begin %1; end")
                               .arg(S(reserva))))
            << q.lastError().text().toStdString();
    }
    const QByteArray recusa = Recusa();
    const struct {
        const char *caso;
        QByteArray envio;
        int saida;
        const char *conclusao;
    } casos[] = {
        {"refused", recusa, 1, "Nada foi gravado: 1 recusado."},
        {"accepted", Aceite("9876543210"), 0, "Concluído: 1 gravado."},
    };
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(Nfse(501, 1) + Nfse(502, 2)));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("delete from LOTERPSPROTOCOLO");
        Exec("update CFGESCRITORIO set NUMEROLOTE = 6");
        Responder(S("/envio"), c.envio);
        const QString msgs = Gerar();
        EXPECT_TRUE(msgs.contains(S("O lote RPS nº 7 já está em uso; o lote foi gerado com o nº 8.")))
            << msgs.toStdString();
        EXPECT_TRUE(Postados("/envio").last().contains(S("<NumeroLote>8</NumeroLote>")));
        EXPECT_EQ(FCodigoSaida, c.saida) << msgs.toStdString();
        EXPECT_TRUE(msgs.contains(S(c.conclusao))) << msgs.toStdString();
        EXPECT_EQ(Rows("NUMEROLOTERPS = 7 and SERIERPSORIGINAL = 'B'"), 1) << "the other user's lot stays";
    }
    EXPECT_TRUE(
        q.exec(S(UsingPostgres() ? "drop trigger OUTRO_USUARIO on CFGESCRITORIO" : "drop trigger OUTRO_USUARIO")));
    if (UsingPostgres()) {
        EXPECT_TRUE(q.exec(S("drop function OUTRO_USUARIO()")));
    }
}

TEST_F(DbKalvoNfseBethaEnvioTest, TheCommandLineSendsTheLotAndStoresTheNfse)
{
    if (UsingPostgres())
        GTEST_SKIP() << "the command line opens the test's SQLite file";
    Responder(S("/envio"), Aceite("555777"));
    Responder(S("/situacao"), Situacao("4"));
    Responder(S("/lote"), Lote(Nfse(601, 1)));
    // Nobody is asked on the command line: the configuration names the certificate.
    Exec("update CFGNFSE set CONFIGURACOES = CONFIGURACOES || ?", {QString(S("\r\nCertificadoEnvio=") + FCert)});
    const TnSaidaLinhaComando r = GerarPelaLinhaComando({{S("KALVO_NFSE_ESPERASITUACAOLOTEMS"), S("0")}});
    EXPECT_EQ(r.rc, 0) << QString(r.out + r.err).toStdString();
    EXPECT_TRUE(r.out.contains(S("O protocolo de recebimento é: 555777."))) << r.out.toStdString();
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), S("601"));
    EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "STATUS", "NUMEROLOTERPS = 7").toString(), S("4"));
}
