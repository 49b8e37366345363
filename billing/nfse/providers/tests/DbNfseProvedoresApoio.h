// Set-up of the object-model providers' tests: the ABRASF 2.0x office with its two invoices and the loopback city,
// the providers' configuration keys, answers by SOAP action, the request documents carried in CDATA or as escaped
// text, and the invoice cancellation run as a person runs it.
#pragma once

#include "billing/nfse/cities_abrasf/tests/DbNfseAbrasf2Apoio.h"
#include "billing/nfse/core/tests/CancelamentoNfseTeste.h"
#include "framework/core/Settings.h"

namespace KalvoProvedoresTeste
{
using namespace KalvoAbrasf2Teste;

// ABRASF's 2.01 namespace, which these tests give the providers as their own so that the official schema applies.
inline const char *kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// A SOAP 1.1 answer of `operacao` whose "<operacao>Result" carries `conteudo` as escaped text.
inline QByteArray Resultado(const QString &operacao, const QString &conteudo)
{
    return RespostaSoap(operacao, operacao + S("Result"), conteudo);
}

inline QByteArray Fault(const char *texto)
{
    return S("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
             "<faultcode>soap:Server</faultcode><faultstring>%1</faultstring></soap:Fault></soap:Body>"
             "</soap:Envelope>")
        .arg(S(texto))
        .toUtf8();
}

// An issued NFS-e of an RPS of series A.
inline QString CompNfse(int numero, int rps, const char *data = "2024-03-15T16:00:00")
{
    return S("<CompNfse><Nfse><InfNfse><Numero>%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao><DataEmissao>"
             "%3</DataEmissao><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo>"
             "</IdentificacaoRps></InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(rps)
        .arg(S(data));
}

inline QString Mensagem(const char *codigo, const char *texto)
{
    return S("<MensagemRetorno><Codigo>%1</Codigo><Mensagem>%2</Mensagem></MensagemRetorno>").arg(S(codigo), S(texto));
}

class DbNfseProvedoresBase : public DbNfseAbrasf2Base
{
  protected:
    using DbNfseAbrasf2Base::DbNfseAbrasf2Base;
    void SetUp() override
    {
        DbNfseAbrasf2Base::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A special regime the ABRASF schemas accept (0, "none", is not one of their codes).
        Exec("update SERVICONOTACOMPLEM set REGIMEESPECIALTRIBUTACAO = 6");
    }
    void TearDown() override
    {
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), 120);
        DbNfseAbrasf2Base::TearDown();
    }
    void ResponderAcao(const QString &acao, const QByteArray &corpo, const QByteArray &contem = QByteArray(),
                       int status = 200)
    {
        FServidor->ResponderAcao(acao, {status, S("text/xml; charset=utf-8"), corpo}, contem);
    }
    // The text of a request's element `elemento`: the document it carries (CDATA or escaped text).
    QString Dados(int requisicao, const char *elemento) const { return Parametro(requisicao, elemento); }
    // "Cancelar NFSe/RPS" of one invoice, with the certificate picked. Answers the messages.
    QString Cancelar(int numero, TnResultadoExecucao *resultado = nullptr)
    {
        Dialogos().ResponderLista(0);
        QString msgs;
        const TnResultadoExecucao r = nExecutarProcessoPorNome(
            S("TKalvoDPCancelarExcluirNotaFiscal"),
            {S("pCodigoEscrit=1"), S("pSerieNS=A"), S("pNumeroNS=%1").arg(numero), S("pDataInicial=01/01/2000"),
             S("pDataFinal=31/12/2099"), S("pOperacao=3"), S("pPathRetornoNFSe=") + FPasta.path()},
            &msgs);
        if (resultado)
            *resultado = r;
        return r.Mensagem + msgs;
    }
    // The city refuses the cancellation of the NFS-e of invoice `numero` (answered so by the test): the run names the
    // city's message and leaves the NFS-e issued; the invoice's own cancellation, done before, stays, so the run ends
    // 3 (one written, one refused).
    void CancelamentoRecusado(int numero)
    {
        TnResultadoExecucao r;
        const QString msgs = Cancelar(numero, &r);
        EXPECT_TRUE(msgs.contains(S("Não foi possível excluir a NFSe"))) << msgs.toStdString();
        EXPECT_TRUE(msgs.contains(S(CancelamentoNfseTeste::kRecusaCancelamento))) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("cancelada(s) com sucesso"))) << msgs.toStdString();
        const QByteArray onde = S("NUMERONS = %1").arg(numero).toUtf8();
        EXPECT_NE(Valor("SERVICONOTACOMPLEM", "NFSESTATUS", onde.constData()).toString(), S("2"));
        EXPECT_EQ(r.CodigoSaida(), 3) << msgs.toStdString();
    }
    // The outcomes every exchange must report as a clear error: a SOAP fault, HTTP 500, a timeout, a malformed
    // answer. Each case answers `acao` so, runs `rodar` and hands its messages to `verificar`.
    struct TnFalha {
        const char *nome;
        QByteArray corpo;
        int status;
        int atrasoMs;
        const char *esperado;
    };
    static QList<TnFalha> Falhas()
    {
        return {{"fault", Fault("Servico indisponivel"), 500, 0, "Servico indisponivel"},
                {"http500", "erro interno", 500, 0, "500"},
                {"timeout", "<x/>", 200, 2500, "não respondeu no tempo limite"},
                {"malformada", "<html><body>manutencao", 200, 0, ""}};
    }
    // The city answered without an NFS-e, a protocol or a message: the failure is named, the run exits 1 and
    // nothing is stored.
    void NadaEmitido(const QString &msgs) const
    {
        EXPECT_TRUE(
            msgs.contains(S("O sistema da prefeitura não devolveu NFS-e, protocolo nem mensagens para o lote RPS")))
            << msgs.toStdString();
        EXPECT_EQ(FCodigoSaida, 1) << msgs.toStdString();
        EXPECT_FALSE(msgs.contains(S("gerou"))) << msgs.toStdString();
        EXPECT_EQ(Qtd("SERVICONOTACOMPLEM", "NFSENUMERO is not null"), 0);
        EXPECT_EQ(Qtd("LOTERPSPROTOCOLO", "PROTOCOLORECEB <> ''"), 0);
    }
    void Falhar(const QString &acao, const TnFalha &f)
    {
        TnSettings::Instance().SetValue(S("nfse/timeoutSegundos"), f.atrasoMs > 0 ? 1 : 120);
        FServidor->ResponderAcao(acao, {f.status, S("text/xml; charset=utf-8"), f.corpo, f.atrasoMs});
    }
};
} // namespace KalvoProvedoresTeste
