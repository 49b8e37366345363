// What the cancellation tests share: the ABRASF schemas copied into the test data, their namespaces, and one NFS-e
// of office 1 to cancel.
#pragma once

#include "framework/nfse/Registros.h"

#include <QDir>
#include <QString>

namespace CancelamentoNfseTeste
{
inline QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// A schema file below billing/nfse/core/tests/data ("abrasf-1.00/nfse.xsd").
inline QString Schema(const char *relativo)
{
    return QDir(S(KALVO_NFSE_TEST_DATA_DIR)).filePath(S(relativo));
}

inline constexpr const char *kNs1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
inline constexpr const char *kNs2 = "http://www.abrasf.org.br/nfse.xsd";

// A city's confirmation that NFS-e `numero` is cancelled, in the family's own shape with its one date element, the
// elements in the schema's order: ABRASF 1.00 confirms the request under Cancelamento/Confirmacao with
// DataHoraCancelamento (`data`: the element a city names otherwise), ABRASF 2.0x under
// RetCancelamento/NfseCancelamento/Confirmacao with DataHora (DataHoraCancelamento in the providers' schemas that
// name it so).
inline QString ConfirmacaoCancelamento1(const QString &ns, int numero, const char *data = "DataHoraCancelamento")
{
    return S("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao id=\"C1\"><Pedido><InfPedidoCancelamento "
             "id=\"c1\"><IdentificacaoNfse><Numero>%2</Numero><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456"
             "</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
             "</CodigoCancelamento></InfPedidoCancelamento></Pedido><%3>2024-03-20T09:00:00</%3></Confirmacao>"
             "</Cancelamento></CancelarNfseResposta>")
        .arg(ns)
        .arg(numero)
        .arg(S(data));
}

inline QString ConfirmacaoCancelamento2(const QString &ns, int numero, const char *data = "DataHora")
{
    return S("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento versao=\"2.01\"><Confirmacao "
             "Id=\"C1\"><Pedido><InfPedidoCancelamento Id=\"c1\"><IdentificacaoNfse><Numero>%2</Numero><CpfCnpj><Cnpj>"
             "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308"
             "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
             "</Pedido><%3>2024-03-20T09:00:00</%3></Confirmacao></NfseCancelamento></RetCancelamento>"
             "</CancelarNfseResposta>")
        .arg(ns)
        .arg(numero)
        .arg(S(data));
}

// A city's refusal to cancel: its message list ("E79 NFS-e já cancelada") under CancelarNfseResposta, the shape the
// ABRASF 1.00 and 2.0x schemas give a refusal.
inline constexpr const char *kRecusaCancelamento = "NFS-e já cancelada";
inline QString RecusaCancelamento(const QString &ns)
{
    return S("<CancelarNfseResposta "
             "xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>%2"
             "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>")
        .arg(ns, S(kRecusaCancelamento));
}

inline TNFSeGerada Nfse(const char *numero, const char *inscricao, const char *verificacao)
{
    TNFSeGerada n;
    n.CodigoEscrit = S("1");
    n.NumeroRps = S("000012");
    n.SerieRps = S("    A");
    n.NumeroNfse = S(numero);
    n.CnpjPrestador = S("12345678000195");
    n.InscricaoMunicipalPrestador = S(inscricao);
    n.CodigoMunicipio = S("4314902");
    n.CodigoVerificacao = S(verificacao);
    return n;
}
} // namespace CancelamentoNfseTeste
