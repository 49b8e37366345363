// "Cancelar NFSe/RPS" of one invoice as the NFS-e tests of these layouts run it.
#pragma once

#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/modules/LinhaComando.h"
#include "tests/support/AmbienteNfseTeste.h"

// Invoice `numero` of series A of office 1, the certificate picked from the list, the logs in `pasta`; answers the
// run's messages.
inline QString CancelarNfseDaNota(TnScriptedDialogs &dialogos, const QString &pasta, int numero)
{
    dialogos.ResponderLista(0);
    QString texto;
    const TnResultadoExecucao r = nExecutarProcessoPorNome(
        QStringLiteral("TKalvoDPCancelarExcluirNotaFiscal"),
        {QStringLiteral("pCodigoEscrit=1"), QStringLiteral("pSerieNS=A"), QStringLiteral("pDataInicial=01/01/2000"),
         QStringLiteral("pDataFinal=31/12/2099"), QStringLiteral("pOperacao=3"),
         QStringLiteral("pNumeroNS=%1").arg(numero), QStringLiteral("pPathRetornoNFSe=") + pasta},
        &texto);
    return texto + r.Mensagem;
}
