// The office's cash accounts (cash boxes and bank accounts with their collection data) and the receipt number
// sequences.
#pragma once

#include "billing/model/KalvoMensagens.h"
#include "framework/modules/DMClientDataSet.h"

#include <QList>
#include <algorithm>

namespace nCaixaConta
{
// The positions (from 1) at which the code carries `c`.
inline QList<int> Posicoes(const QString &codigo, QChar c)
{
    QList<int> out;
    for (int i = 0; i < codigo.size(); ++i)
        if (codigo[i] == c)
            out << i + 1;
    return out;
}
} // namespace nCaixaConta

// The plan-account checks of a cash account raise the catalogue's messages (the type-of-group one takes the
// group as %1).
// The beneficiary code proposed for a bank's account (KalvoCodigoCedenteProposto): the account number and its
// digit zero-padded to the bank's widths joined by a hyphen; empty for a bank that has no such rule.
// KalvoValidarCodigoCedente: the message refusing a beneficiary code for the bank; empty when it passes.
using KalvoMensagens::KalvoSCaixaPlanoSintetico;
using KalvoMensagens::KalvoSGrupoPlanoCaixaContaNaoExistente;
using KalvoMensagens::KalvoSTipoGrupoPlanoCaixaConta;

inline QString KalvoCodigoCedenteProposto(int banco, qint64 conta, const QString &digito)
{
    int n = 0;
    int d = 1;
    switch (banco) {
    case 1:
        n = 8;
        break;
    case 409:
    case 756:
        n = 6;
        break;
    case 341:
        n = 5;
        break;
    case 237:
    case 275:
    case 356:
        n = 7;
        break;
    case 399:
        n = 5;
        d = 2;
        break;
    default:
        return QString();
    }
    return QStringLiteral("%1-%2").arg(conta, n, 10, QLatin1Char('0')).arg(digito.trimmed(), d, QLatin1Char('0'));
}

inline QString KalvoValidarCodigoCedente(int banco, const QString &codigo)
{
    if (codigo.isEmpty())
        return QString();
    if (banco == 104) {
        if (codigo.size() == 14) {
            const QList<int> pontos = nCaixaConta::Posicoes(codigo, QLatin1Char('.'));
            const bool ok =
                !pontos.isEmpty() && std::all_of(pontos.begin(), pontos.end(), [](int p) { return p == 4 || p == 13; });
            return ok ? QString()
                      : QString::fromUtf8("Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0 ou "
                                          "SIGCB = 000000");
        }
        if (codigo.size() == 6 || codigo.size() == 7)
            return QString();
        return QString::fromUtf8(
            "Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0, SIGCB = 000000 ou SIGCB "
            "(nova faixa) = 0000000");
    }
    if (banco == 1 && (codigo.size() != 10 || nCaixaConta::Posicoes(codigo, QLatin1Char('-')) != QList<int>{9}))
        return QString::fromUtf8("Código do Cedente inválido. Verifique o formato: 00000000-0");
    return QString();
}

class TKalvoDMCaixaConta : public TnDM<TKalvoDMCaixaConta>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCAIXACONTA"); }
    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterOpen() override;

    Q_INVOKABLE void nClientDataSetCODIGOBANCODefIntChange();
    Q_INVOKABLE void nClientDataSetCODIGOCEDENTEDefIntEnter();
};

class TKalvoDMNumeroRecibo : public TnDM<TKalvoDMNumeroRecibo>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOCAIXACONTA;DESPESARECEITA;NUMERORECIBO");
    }
};
