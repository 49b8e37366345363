// The office's NFS-e system number.
#include "framework/nfse/SistemaNFSe.h"

#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

TnSistemaNFSe PegarSistemaNFSeEscritorio(int codigoEscrit, TnDMConexao *con)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("SISTEMANFSE"),
                                                      QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}, con);
    bool ok = false;
    const int n = nValor::IsNull(v) ? 0 : nValor::AsString(v).trimmed().toInt(&ok);
    return ok && n >= 0 && n <= nSistemaNFSe::Maior ? TnSistemaNFSe(n) : 0;
}
