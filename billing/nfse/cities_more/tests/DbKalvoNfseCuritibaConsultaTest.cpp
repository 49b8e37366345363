// System 13's lot consultation against a loopback HTTPS server that asks for the client certificate: the request
// validated, the situation and the lot consulted, the NFS-e stored; a refusal and a failed exchange store nothing.
#include "billing/nfse/cities_abrasf/tests/DbNfseLoteArquivoApoio.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Settings.h"
#include "tests/support/AmbienteNfseTeste.h"
#include "tests/support/ServidorNfseTeste.h"
#include "tests/support/VerificarAssinaturaXml.h"

using namespace KalvoLoteArquivoTeste;

namespace
{
// An answer document of the city, in its schema's namespace.
QString Documento(const char *raiz, const QString &conteudo)
{
    // The two values go in with one arg call, which fills both places of %1 and the one of %2 in a
    // single pass, so a percent sign inside the content is not taken for a further place. The same
    // root name opens and closes the document.
    return S("<%1 xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">%2</%1>").arg(S(raiz), conteudo);
}

class DbKalvoNfseCuritibaConsultaTest : public DbNfseLoteArquivoBase
{
  protected:
    void SetUp() override
    {
        DbNfseLoteArquivoBase::SetUp();
        // A fatal failure or a skip in the base SetUp ends only that function, so it has to be
        // looked for here before anything is built on the base.
        if (HasFatalFailure() || IsSkipped())
            return;
        Preparar(13);
        TnSettings::Instance().SetValue(S("nfse/arquivoCA"), FCerts.CaPem);
        FServidor = std::make_unique<TnServidorNfseTeste>(FCerts, true);
        // The server must exist by now, since its address goes into the settings. They are one
        // text of Name=Value entries parted by CR LF.
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("Url=%1\r\nCertificadoEnvio=%2").arg(FServidor->Url(S("/nfse")), FCerts.TitularCliente)});
        // Lot 7 of office 1, which Consultar asks for by those two numbers. It covers RPS 1 to 2
        // of series A, and its protocol P-7 is what the last request is expected to carry.
        Exec("insert into LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, STATUS, DATAEMISSAO, "
             "SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) values (1, 7, 'P-7', '2', '2024-03-15', 'A', 1, 2)");
        FCert = FAmbiente.Importar(FCerts.ClientePfx, FCerts.Senha);
        // The call hands back the service that was in place, and FDialogos keeps it for TearDown
        // to put back. Consultar relies on the scripted one being installed.
        FDialogos = nSetDialogService(std::make_unique<TnScriptedDialogs>());
    }
    void TearDown() override
    {
        // The consultation goes first, while the dialogs and the base's state it ran with are
        // still there. FDialogos is null when SetUp returned early, and then there is no service
        // to put back.
        FConsulta.reset();
        if (FDialogos)
            nSetDialogService(std::move(FDialogos));
        DbNfseLoteArquivoBase::TearDown();
    }
    // Each operation of the city's one address answers on its own, told apart by the document the request carries:
    // the validation of the request, the lot's situation and the lot.
    void ResponderOperacoes(const QString &situacao, const QString &lote = QString())
    {
        // This marker does not occur in ConsultarSituacaoLoteRpsEnvio, where Situacao stands in
        // the middle, so the request for the situation is not mistaken for the one for the lot.
        FServidor->ResponderAcao(QString(), {200, S("text/xml"), RespostaOperacao("ConsultarLoteRps", lote)},
                                 "ConsultarLoteRpsEnvio");
        FServidor->ResponderAcao(QString(),
                                 {200, S("text/xml"), RespostaOperacao("ConsultarSituacaoLoteRps", situacao)},
                                 "ConsultarSituacaoLoteRpsEnvio");
        FServidor->ResponderAcao(
            QString(), {200, S("text/xml"), RespostaOperacao("ValidarXml", S("O xml enviado é válido"))}, "ValidarXml");
    }
    QString Consultar()
    {
        // A new consultation is made on each call and replaces the previous one, so the cases of a
        // loop do not share parameters or messages.
        FConsulta = TnNfseFactory::CriarDPConsulta(13);
        FConsulta->Configurar();
        FConsulta->Param(S("pCodigoEscrit")).SetAsInteger(1);
        FConsulta->Param(S("pNumeroLoteRPS")).SetAsInteger(7);
        FConsulta->Param(S("pPastaDestino")).SetAsString(FPasta.path());
        // The list answer is given before the run, which has nobody to ask. The cast holds only
        // because SetUp installed the scripted dialogs.
        static_cast<TnScriptedDialogs &>(nDialogService()).ResponderLista(0);
        const TnResultadoExecucao r = nExecutarProcesso(*FConsulta, {.Interativo = false});
        // The closing message and the message tree are joined, so a test finds its text whichever
        // of the two carries it.
        return r.Mensagem + u'\n' + FConsulta->GetMsgTreeLista()->Texto();
    }

    TnAmbienteNfseTeste FAmbiente;
    const TnCertificadosTeste &FCerts = TnCertificadosTeste::Compartilhados();
    std::unique_ptr<TnServidorNfseTeste> FServidor;
    std::unique_ptr<TnDMPowerParam> FConsulta;
    std::unique_ptr<TnDialogService> FDialogos;
    QString FCert;
};
} // namespace

TEST_F(DbKalvoNfseCuritibaConsultaTest, TheLotIsConsultedWithTheCertificateAndItsNfseStored)
{
    ResponderOperacoes(
        Documento("ConsultarSituacaoLoteRpsResposta", S("<NumeroLote>7</NumeroLote><Situacao>4</Situacao>")),
        Documento("ConsultarLoteRpsResposta",
                  S("<ListaNfse><CompNfse><Nfse><InfNfse><Numero>55</Numero><CodigoVerificacao>AB"
                    "</CodigoVerificacao><DataEmissao>2024-03-16T10:00:00</DataEmissao>"
                    "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                    "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse>")));
    const QString msgs = Consultar();
    // The answer names RPS 1 of series A, so its number 55 must land on invoice 1.
    EXPECT_EQ(nDMSQLDataSet::PegarValorCampo(S("SERVICONOTACOMPLEM"), S("NFSENUMERO"), S("NUMERONS = 1")).toString(),
              S("55"))
        << msgs.toStdString();
    EXPECT_TRUE(msgs.contains(S("Para mais informações, consulte o arquivo: "))) << msgs.toStdString();
    const auto pedidos = FServidor->Requisicoes();
    // Fatal, because positions 1 and 3 are read below.
    ASSERT_EQ(pedidos.size(), 4);
    // The header's value carries its own quotation marks, as SOAP 1.1 writes it, hence the escaped
    // ones in the expected text.
    EXPECT_EQ(pedidos[1].Cabecalhos.value(S("soapaction")),
              S("\"http://www.abrasf.org.br/ABRASF/arquivos/ConsultarSituacaoLoteRps\""));
    EXPECT_FALSE(pedidos[1].TitularCertificadoCliente.isEmpty());
    EXPECT_TRUE(pedidos[3].Corpo.contains("<Protocolo>P-7</Protocolo>"));
}

TEST_F(DbKalvoNfseCuritibaConsultaTest, ARefusalOrAFailedExchangeStoresNothing)
{
    // The refusal comes from the situation's operation; a failed exchange from the first call, the validation.
    for (const auto &[caso, resposta] :
         {std::pair{"refusal", TnRespostaTeste{}},
          {"http 500", TnRespostaTeste{500, S("text/plain"), QByteArray("erro")}},
          {"malformed", TnRespostaTeste{200, S("text/xml"), QByteArray("<soap:Envelope>")}}}) {
        SCOPED_TRACE(caso);
        // The empty body marks the refusal, which needs all three operations answered. The other
        // cases change only the validation's answer, and what the first case registered for the
        // situation stays in place.
        if (resposta.Corpo.isEmpty())
            ResponderOperacoes(Documento("ConsultarSituacaoLoteRpsResposta",
                                         S("<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>"
                                           "Lote nao encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno>")));
        else
            FServidor->ResponderAcao(QString(), resposta, "ValidarXml");
        const QString msgs = Consultar();
        // The case name is wrapped in a string_view because comparing two const char pointers
        // would compare addresses, not text.
        EXPECT_TRUE(msgs.contains(S(std::string_view(caso) == "refusal"    ? "Lote nao encontrado"
                                    : std::string_view(caso) == "http 500" ? "500"
                                                                           : "XML"),
                                  Qt::CaseInsensitive))
            << msgs.toStdString();
        // The rows are not reset between cases, so the count covers the current case and those
        // before it.
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0) << msgs.toStdString();
    }
}
