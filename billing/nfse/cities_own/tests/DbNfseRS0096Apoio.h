// Caxias do Sul's answer documents as its service carries them (systems 69 and 98): the lot's receipt (its
// situation, the lot number the city gave, or the reasons of a refusal), the access key of an RPS and the lot's
// critique listing each NFS-e.
#pragma once

#include <QString>

namespace RS0096Teste
{
inline QString Aceite(const char *lote)
{
    return QStringLiteral("<retornoEnvioLote><sit>100</sit><cLote>%1</cLote><dhRecbto>2024-03-15T10:00:00</dhRecbto>"
                          "</retornoEnvioLote>")
        .arg(QString::fromUtf8(lote));
}

// The lot refused (situation 105) for one reason.
inline QString Recusa(const QString &codigo, const QString &motivo)
{
    return QStringLiteral(
               "<retornoEnvioLote><sit>105</sit><mot><cMot>%1</cMot><xMot>%2</xMot></mot></retornoEnvioLote>")
        .arg(codigo.toHtmlEscaped(), motivo.toHtmlEscaped());
}

// An access key of RPS `numero` of series A of the office.
inline QString Chave(int numero)
{
    return QStringLiteral("43") + QStringLiteral("11222333000181") + QStringLiteral("98") + QStringLiteral("A00") +
           QString::number(numero).rightJustified(9, u'0') + QStringLiteral("000000042");
}

// An NFS-e the city accepted, named by its access key.
inline QString NfseAceita(const QString &chave)
{
    return QStringLiteral("<NFSe><sit>100</sit><chvAcessoNFSe>%1</chvAcessoNFSe></NFSe>").arg(chave);
}

inline QString Critica(const QString &nfse)
{
    return QStringLiteral("<retornoCriticaLote>%1</retornoCriticaLote>").arg(nfse);
}
} // namespace RS0096Teste
