// Faults of the NFS-e layouts that the strict loopback city shows and that are not mended yet, by system number.
// Each mark lets the request through and fails the test once the fault is gone, so that the mark is removed with
// the mend.
#pragma once

#include "tests/support/ServidorNfseTeste.h"

namespace KalvoNfseFalhasConhecidas
{
// The signed document travels as markup inside the SOAP body but was signed on its own (inclusive canonicalisation
// then takes in the envelope's namespaces): its signatures do not verify where they stand.
inline const char *kAssinaturaForaDoLugar = "em mensagem recebida não confere";

// The generic ABRASF canceller signs the request alone and its template puts it in the envelope as markup.
inline void MarcarCancelamentoGenerico(TnServidorNfseTeste &servidor)
{
    servidor.FalhaConhecida(QString::fromUtf8(kAssinaturaForaDoLugar),
                            QStringLiteral("cancelamento ABRASF genérico: pedido assinado sozinho e posto no envelope"));
}

// The generic ABRASF web-service generator (the configured lots of system 51 and its likes) signs the lot alone and
// its template puts it in the envelope as markup.
inline void MarcarLoteGenerico(TnServidorNfseTeste &servidor)
{
    servidor.FalhaConhecida(QString::fromUtf8(kAssinaturaForaDoLugar),
                            QStringLiteral("lote ABRASF genérico: lote assinado sozinho e posto no envelope"));
}

// `consulta`: the path of the consultation services, for the faults of the consultation requests.
inline void Marcar(TnServidorNfseTeste &servidor, int sistema, const QString &consulta = QString())
{
    switch (sistema) {
    case 31: // Olinda: a consultation request with two XML declarations
        servidor.FalhaConhecida(QStringLiteral("XML declaration allowed only at the start"),
                                QStringLiteral("sistema 31: consulta com duas declarações XML"), consulta);
        break;
    case 74: // São José dos Pinhais: the consultation's Signature after its root element
        servidor.FalhaConhecida(QStringLiteral("Extra content at the end of the document"),
                                QStringLiteral("sistema 74: assinatura da consulta fora do elemento raiz"), consulta);
        break;
    case 2:  // Betha: the sub-lots and the cancellation
    case 11: // Joinville: the lot and the cancellation
    case 16: // Foz do Iguaçu: the lot
    case 13: // Curitiba: the cancellation
    case 44: // IssWeb: each GerarNfseEnvio
        servidor.FalhaConhecida(QString::fromUtf8(kAssinaturaForaDoLugar),
                                QStringLiteral("sistema %1: documento assinado sozinho e posto no envelope").arg(sistema));
        break;
    default:
        break;
    }
}
} // namespace KalvoNfseFalhasConhecidas
