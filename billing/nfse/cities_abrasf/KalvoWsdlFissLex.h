// The clients of the FISS-LEX provider (system 67): the document-literal ports whose one operation Execute takes the
// ABRASF message as text, in the namespace "FISS-LEX". The send and the cancellation call their port's Execute; the
// lot consultation posts the request element it is given inside the standard envelope and answers the envelope with
// the escaped result turned into markup. The provider binds no client certificate.
//   TWsdlServicoEnviarLoteFissLex ws({.Url = url, .Descricao = "Envio_Lote_7", .PastaLog = pasta});
//   QString resposta = ws.ChamarAndLog(loteAssinado);   // <EnviarLoteRpsResposta ...
#pragma once

#include "framework/nfse/WsdlServico.h"

namespace nCidadesAbrasf
{
inline constexpr const char *kNsFissLex = "FISS-LEX";
} // namespace nCidadesAbrasf

class TWsdlServicoEnviarLoteFissLex : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};
class TWsdlServicoConsultarLoteFissLex : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};
class TWsdlServicoCancelarNfseFissLex : public TWsdlServico
{
  public:
    using TWsdlServico::TWsdlServico;
    QString Chamar(const QString &xml) override;
};
