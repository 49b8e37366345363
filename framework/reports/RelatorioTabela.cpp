/*
 * Turns grid data into a one-table HTML report and hands finished reports to the report registry
 * for display. A consultation makes its cell text with nTextoRelatorio and its period line with
 * nPeriodoRelatorio, then builds the document with nRelatorioTabela. It shows the result through
 * nMostrarConsulta, which adds the common parameters and ends in nMostrarRelatorio. These
 * functions keep no state of their own; what outlives a call is in the TnRelatorios singleton.
 */
#include "framework/reports/RelatorioTabela.h"

#include "framework/core/Dialogs.h"
#include "framework/data/Fields.h"
#include "framework/modules/Relatorios.h"

void nMostrarRelatorio(const TnDocumentoRelatorio &documento, const QVariantMap &parametros, const QString &relatorio)
{
    // A false result is turned into a message, not an exception, so the caller carries on as if
    // the report had been shown.
    if (!TnRelatorios::Instance().Mostrar(documento, parametros, relatorio))
        Ndialogs::nShowMessage(QStringLiteral("Não há visualizador de relatórios nesta sessão para exibir \"%1\".")
                                   .arg(documento.Titulo()));
}

QString nTextoRelatorio(const QVariant &valor)
{
    if (nValor::IsNull(valor))
        return QString();
    // Only a variant holding exactly a QDate gets the Brazilian form; a QDateTime falls through to
    // toString() and comes out in Qt's ISO form.
    return valor.typeId() == QMetaType::QDate ? valor.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                              : valor.toString();
}

QString nPeriodoRelatorio(const QDate &inicial, const QDate &final_)
{
    return QStringLiteral("Período: %1 a %2")
        .arg(inicial.toString(QStringLiteral("dd/MM/yyyy")), final_.toString(QStringLiteral("dd/MM/yyyy")));
}

void nMostrarConsulta(const TnDocumentoRelatorio &documento, const QString &relatorio, const QDate &inicial,
                      const QDate &final_, const QVariant &escritorio, const QVariantMap &outros)
{
    // The caller's own parameters go in first, so the fixed ones below replace an entry of the
    // same name.
    QVariantMap parametros = outros;
    parametros.insert(QStringLiteral("ReportFor"), QStringLiteral("1"));
    parametros.insert(QStringLiteral("pDataInicial"), inicial.toString(QStringLiteral("dd/MM/yyyy")));
    parametros.insert(QStringLiteral("pDataFinal"), final_.toString(QStringLiteral("dd/MM/yyyy")));
    // The office stays a variant and keeps its type, while the dates above become text.
    parametros.insert(QStringLiteral("pCODIGOESCRIT"), escritorio);
    nMostrarRelatorio(documento, parametros, relatorio);
}

TnDocumentoRelatorio nRelatorioTabela(const QString &titulo, const QStringList &subtitulos,
                                      const QList<TnColunaRelatorio> &colunas, const QList<TnLinhaRelatorio> &linhas)
{
    using T = TnDocumentoRelatorio;
    // Titles and cells pass through T::Texto, so a "<" or "&" in the data prints as a character
    // instead of being read as markup.
    QString html = QStringLiteral("<h2 align=\"center\">") + T::Texto(titulo) + QStringLiteral("</h2>");
    for (const QString &s : subtitulos)
        html += QStringLiteral("<p align=\"center\">") + T::Texto(s) + QStringLiteral("</p>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    // A text of one word (a caption, a date, a number, a code) is never broken inside: its column is as wide as it.
    const auto inteiro = [](const QString &texto) {
        return texto.contains(QLatin1Char(' ')) ? QString() : QStringLiteral(" style=\"white-space: nowrap\"");
    };
    for (const TnColunaRelatorio &c : colunas)
        html += QStringLiteral("<th") + (c.Largura > 0 ? QStringLiteral(" width=\"%1%\"").arg(c.Largura) : QString()) +
                inteiro(c.Titulo) + QLatin1Char('>') + T::Texto(c.Titulo) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const TnLinhaRelatorio &l : linhas) {
        if (l.Titulo) {
            html += QStringLiteral("<tr><td colspan=\"%1\" bgcolor=\"#c0dcc0\"><b>").arg(colunas.size()) +
                    T::Texto(l.Celulas.value(0)) + QStringLiteral("</b></td></tr>");
            continue;
        }
        html += QStringLiteral("<tr>");
        for (int i = 0; i < colunas.size(); ++i) {
            // value(i) gives an empty string past the end of the list, so a short row still gets a
            // cell under each column.
            const QString texto = T::Texto(l.Celulas.value(i));
            html += QStringLiteral("<td") + (colunas[i].Direita ? QStringLiteral(" align=\"right\"") : QString()) +
                    inteiro(l.Celulas.value(i)) + QLatin1Char('>') +
                    (l.Negrito ? QStringLiteral("<b>") + texto + QStringLiteral("</b>") : texto) +
                    QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return TnDocumentoRelatorio(titulo, html);
}
