// Texts built from NFS-e records.
#include "framework/nfse/Registros.h"

#include "framework/xml/XmlDocument.h"

QString MontarDescrNFSe(const TNFSeGerada &n)
{
    QString s = QStringLiteral("NFS-e nº %1 (RPS %2 série %3)").arg(n.NumeroNfse, n.NumeroRps, n.SerieRps);
    // Only "2" adds the suffix; other values, empty included, read as a normal note.
    if (n.Status.trimmed() == QStringLiteral("2"))
        s += QStringLiteral(" - cancelada");
    return s;
}

QString MontarMensagemRetornoPadraoAbrasf(const TnXmlNode &m)
{
    QStringList partes;
    // This order is the order of the joined text. With code "E10", message "Erro" and no
    // correction the result is "E10 - Erro", with no trailing separator.
    for (const char *nome : {"Codigo", "Mensagem", "Correcao"}) {
        const QString t = m.PrimeiroFilho(QString::fromLatin1(nome)).Texto().trimmed();
        if (!t.isEmpty())
            partes << t;
    }
    return partes.join(QStringLiteral(" - "));
}

QString GetDescricaoSituacaoLote(const QString &codigo)
{
    // Text that is not a number converts to 0 and lands in the default branch, which shows the
    // code as received.
    switch (codigo.trimmed().toInt()) {
    case 1:
        return QStringLiteral("Não Recebido");
    case 2:
        return QStringLiteral("Não Processado");
    case 3:
        return QStringLiteral("Processado com Erro");
    case 4:
        return QStringLiteral("Processado com Sucesso");
    default:
        return QStringLiteral("Situação desconhecida (%1)").arg(codigo);
    }
}
