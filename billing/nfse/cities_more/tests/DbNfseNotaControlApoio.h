// The Nota Control provider's answer documents as its services carry them (system 3): the lot taken with its
// protocol, the lot's situation, the lot consulted with its NFS-e (in the complex types' namespace, prefix "tc") and
// a refusal's message list.
#pragma once

#include <QString>

namespace NotaControlTeste
{
inline const char *kNsLote = "http://www.notacontrol.com.br/nfse/EnviarLoteRpsEnvio.xsd";
inline const char *kNsTipos = "http://www.notacontrol.com.br/nfse/TiposComplexos.xsd";
inline const char *kNsServico = "http://www.notacontrol.com.br/webservice/nfd";

inline QString Aceite(const char *protocolo)
{
    return QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-15T10:00:00"
                          "</DataRecebimento><Protocolo>%1</Protocolo></EnviarLoteRpsResposta>")
        .arg(QString::fromUtf8(protocolo));
}

inline QString Situacao(int s)
{
    return QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>%1</Situacao>"
                          "</ConsultarSituacaoLoteRpsResposta>")
        .arg(s);
}

inline QString Nfse(int numero, int rps)
{
    return QStringLiteral(
               "<tc:CompNfse><tc:Nfse><tc:InfNfse><tc:Numero>%1</tc:Numero><tc:CodigoVerificacao>C%1"
               "</tc:CodigoVerificacao><tc:DataEmissao>2024-03-16T11:00:00</tc:DataEmissao><tc:IdentificacaoRps>"
               "<tc:Numero>%2</tc:Numero><tc:Serie>A</tc:Serie><tc:Tipo>1</tc:Tipo></tc:IdentificacaoRps></tc:InfNfse>"
               "</tc:Nfse></tc:CompNfse>")
        .arg(numero)
        .arg(rps);
}

inline QString Lote(const QString &nfse)
{
    return QStringLiteral(
               "<ConsultarLoteRpsResposta xmlns:tc=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarLoteRpsResposta>")
        .arg(QString::fromUtf8(kNsTipos), nfse);
}

// Two messages in `raiz`, the second naming its RPS first.
inline QString RecusaNotaControl(const char *raiz, const char *codigo = "E10",
                                 const char *mensagem = "RPS já informado")
{
    return QStringLiteral("<%1 xmlns:tc=\"%2\"><ListaMensagemRetorno><MensagemRetorno><Codigo>%3</Codigo><Mensagem>%4"
                          "</Mensagem></MensagemRetorno><MensagemRetorno><tc:IdentificacaoRps><tc:Numero>2</tc:Numero>"
                          "</tc:IdentificacaoRps><Codigo>E160</Codigo><Mensagem>Regime inválido</Mensagem>"
                          "</MensagemRetorno></ListaMensagemRetorno></%1>")
        .arg(QString::fromUtf8(raiz), QString::fromUtf8(kNsTipos), QString::fromUtf8(codigo),
             QString::fromUtf8(mensagem));
}
} // namespace NotaControlTeste
