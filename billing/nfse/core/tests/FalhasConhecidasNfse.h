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
    servidor.FalhaConhecida(
        QString::fromUtf8(kAssinaturaForaDoLugar),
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
inline void Marcar(TnServidorNfseTeste &servidor, int sistema, [[maybe_unused]] const QString &consulta = QString())
{
    switch (sistema) {
    case 44: // IssWeb: each GerarNfseEnvio and its cancellation
        servidor.FalhaConhecida(
            QString::fromUtf8(kAssinaturaForaDoLugar),
            QStringLiteral("sistema %1: documento assinado sozinho e posto no envelope").arg(sistema));
        break;
    default:
        break;
    }
}
} // namespace KalvoNfseFalhasConhecidas
