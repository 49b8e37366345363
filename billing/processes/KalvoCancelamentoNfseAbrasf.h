// The cancellation requests of the municipalities that follow ABRASF (one builder per layout) and the three answer
// readers, as the invoice cancellation sends and reads them. Pure: no database, no dialogs (the certificate is
// passed in).
//   QString pedido = KalvoCancelamentoNfseAbrasf::MontarXMLCancelamento(51, nfse, certificado);
//   TRetornoWS r;  KalvoCancelamentoNfseAbrasf::LerRetorno(51, resposta, r);
#pragma once

#include "framework/nfse/Registros.h"

#include <QString>

namespace KalvoCancelamentoNfseAbrasf
{
// The request of system `sistema` (the generic ABRASF 1.0 request for a system without a layout of its own).
QString MontarXMLCancelamento(int sistema, const TNFSeGerada &nfse, const QString &certificado);

QString MontarXMLCancelamentoAbrasf(int sistema, const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoAbrasfAracajuSE(const TNFSeGerada &nfse);
QString MontarXMLCancelamentoErechimRS(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoBeloHorizonteMG(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoBethaVersao2(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoNatalRN(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoPronim(const TNFSeGerada &nfse);
QString MontarXMLCancelamentoPronimVersao2(const TNFSeGerada &nfse);
QString MontarXMLCancelamentoSinopMT(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoItajaiSC(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoJoaoPessoaPB(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoDigifred(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoJuizDeForaMG(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoMaringaPR(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoOlindaPE(const TNFSeGerada &nfse, const QString &certificado);
QString MontarXMLCancelamentoCaxiasSulRS(const TNFSeGerada &nfse, const QString &certificado);

// Whether the system's request is sent unsigned, so that no certificate is asked for.
bool SemCertificado(int sistema);

// The answer of system `sistema` read into `r` (success flag, date-time, message head).
void LerRetorno(int sistema, const QString &xml, TRetornoWS &r);
void MontarRetornoWSCancelarNFSeAbrasf(const QString &xml, TRetornoWS &r);
void MontarRetornoWSCancelarNFSeNatalRN(const QString &xml, TRetornoWS &r);
void MontarRetornoWSCancelarNFSeCaxiasSulRS(const QString &xml, TRetornoWS &r);
} // namespace KalvoCancelamentoNfseAbrasf
