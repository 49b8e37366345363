// The clients of the FISS-LEX provider (system 67): the document-literal ports whose one operation Execute takes the
// ABRASF message as text, in the namespace "FISS-LEX". The send and the cancellation call their port's Execute with
// the message as the text of the port's request member; the lot consultation posts the request element it is given
// inside the standard envelope and answers the envelope with the escaped result turned into markup. The provider
// binds no client certificate.
//   TWsdlServicoEnviarLoteFissLex ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // <EnviarLoteRpsResposta ...
#pragma once

#include "billing/nfse/core/KalvoWsdlOperacao.h"
#include "framework/nfse/WsdlServico.h"

namespace nCidadesAbrasf
{
inline constexpr const char *kNsFissLex = "FISS-LEX";
} // namespace nCidadesAbrasf

class TWsdlServicoFissLex : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;

  protected:
    // Execute of a port, the message as the text of the request member `membro`.
    QString Operar(const QString &xml, const QString &porta, const QString &membro);
    // Execute of a port, the request element as given.
    QString Operar(const QString &xml, const QString &porta);
};
using TWsdlServicoEnviarLoteFissLex =
    TnWsdlOperacao<TWsdlServicoFissLex, "WS_RecepcionarLoteRps", "Enviarloterpsenvio">;
using TWsdlServicoConsultarLoteFissLex = TnWsdlOperacao<TWsdlServicoFissLex, "WS_ConsultaLoteRps">;
using TWsdlServicoCancelarNfseFissLex = TnWsdlOperacao<TWsdlServicoFissLex, "WS_CancelarNfse", "Cancelarnfseenvio">;
