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
