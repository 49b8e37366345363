// The lot consultation of system 7 (DSF) against a loopback HTTPS server: the provider's ReqConsultaLote with the
// lot's protocol, then the answer read by position: the NFS-e stored, the errors (with their RPS when the answer
// names it) and the alerts reported.
#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/cities_more/tests/DbNfseDsfApoio.h"

using namespace KalvoAbrasf2Teste;
using DsfTeste::RetornoConsulta;

namespace
{
QByteArray Resposta(const QString &doc)
{
    // The document travels as text inside consultarLoteReturn, so it is converted first; put in
    // raw, its tags would become elements of the envelope.
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns1:consultarLote"
             "Response xmlns:ns1=\"urn:nfse.dsf.loterps\"><consultarLoteReturn>%1</consultarLoteReturn>"
             "</ns1:consultarLoteResponse></soap:Body></soap:Envelope>")
        .arg(nXml::ConverterXMLParaTexto(doc))
        .toUtf8();
}

// The lot consultation's return with its warnings, errors and NFS-e.
QString Retorno(const char *sucesso, const QString &alertas, const QString &erros, const QString &nfse)
{
    // The order changes here: the shared helper takes the NFS-e first, while this one takes them
    // last, in the order the tests read.
    return RetornoConsulta(nfse, sucesso, alertas, erros);
}

// An NFS-e of the lot's series.
QString Nfse(int numero, int rps)
{
    return DsfTeste::Nfse(numero, rps, "A");
}

// Used in both the accepted and the refused answer, so the report of an alert is checked for each
// outcome.
const char *kAlerta = "<Alerta><Codigo>A20</Codigo><Descricao>Alíquota ajustada</Descricao></Alerta>";

class DbKalvoNfseDsfConsultaTest : public DbNfseAbrasf2Base
{
  protected:
    DbKalvoNfseDsfConsultaTest() : DbNfseAbrasf2Base(7, false) {}
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("update CFGNFSE set CONFIGURACOES = ?",
             {S("URLAmbiente=%1\r\nHostNamespaces=http://dsf.teste").arg(FServidor->Url(S("/WsNFe2/LoteRps")))});
        // Our lot number is 7 and the city's is DSF-7. The consultation is asked for with the
        // first and must send the second.
        LoteAceito(7, "DSF-7");
    }
};
} // namespace

TEST_F(DbKalvoNfseDsfConsultaTest, TheNfseAreStoredAndErrorsAndAlertsReported)
{
    Responder(S("/WsNFe2/LoteRps"), Resposta(Retorno("true", S(kAlerta), QString(), Nfse(501, 1) + Nfse(502, 2))));
    QString msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.")) &&
                msgs.contains(S("A20 - Alíquota ajustada")))
        << msgs.toStdString();
    // The NFS-e are matched by the RPS they name: 502 was built for RPS 2, so it belongs to
    // invoice 2.
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 2").toString(), S("502"));
    EXPECT_EQ(Valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIF", "NUMERONS = 1").toString(), S("D501"));
    // The request: the lot's protocol, the office's municipality and CNPJ.
    const QString pedido = Parametro(0, "mensagemXml");
    for (const char *parte : {"<NumeroLote>DSF-7</NumeroLote>", "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>",
                              "xmlns:ns1=\"http://dsf.teste/WsNFe2/lote\"", "<Versao>1</Versao>"})
        EXPECT_TRUE(pedido.contains(S(parte))) << parte << "\n" << pedido.toStdString();

    // The first answer's numbers are cleared, so the count at the end can only come from the
    // refused consultation.
    Exec("update SERVICONOTACOMPLEM set NFSENUMERO = null");
    // E41 carries a ChaveRPS and is reported with its RPS and series in front; E1 has none, so its
    // line starts at the code.
    Responder(S("/WsNFe2/LoteRps"),
              Resposta(Retorno("false", S(kAlerta),
                               S("<Erro><Codigo>E41</Codigo><Descricao>RPS inválido</Descricao><ChaveRPS>"
                                 "<InscricaoPrestador>123456</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>2"
                                 "</NumeroRPS></ChaveRPS></Erro><Erro><Codigo>E1</Codigo><Descricao>Lote em "
                                 "processamento</Descricao></Erro>"),
                               QString())));
    msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("RPS 2, Série A: E41 - RPS inválido")) &&
                msgs.contains(S("E1 - Lote em processamento")) && msgs.contains(S("A20 - Alíquota ajustada")))
        << msgs.toStdString();
    EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
}

TEST_F(DbKalvoNfseDsfConsultaTest, WithoutTheServiceAddressNothingIsSent)
{
    // The whole settings text is replaced, leaving the namespaces but no URLAmbiente. The run must
    // stop at the missing entry, before any exchange, so the server sees no request.
    Exec("update CFGNFSE set CONFIGURACOES = 'HostNamespaces=http://dsf.teste'");
    const QString msgs = Consultar(S("7"));
    EXPECT_TRUE(msgs.contains(S("Não encontrada configuração de webservice para URLAmbiente"))) << msgs.toStdString();
    EXPECT_TRUE(Requisicoes().isEmpty());
}
