// The divergence report of the financial module's accounting entries.
#include "framework/finance/ConferenciaLctoContabil.h"

#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/finance/ContabilizacaoFpr.h"

QString nConferenciaLctoContabil::NomeRelatorio()
{
    return L("nFprRRConferenciaLctoContabil");
}

// Builds one HTML section per kind, fetching that kind's totals as it goes, so a long list of
// kinds costs one query round each.
TnDocumentoRelatorio nConferenciaLctoContabil::Documento(int escrit, const QDate &inicio, const QDate &fim,
                                                         const QList<int> &tipos, bool somenteDiferenca)
{
    // Each value joined to the markup below goes through Texto; only literals are added directly.
    const auto T = [](const QString &s) { return TnDocumentoRelatorio::Texto(s); };
    TnDocumentoRelatorio doc;
    doc.SetTitulo(L("Conferência Lançamentos Contábeis"));
    QString html = L("<h2 align=\"center\">") + T(doc.Titulo()) + L("</h2>");
    html += L("<p>Escritório ") + T(QString::number(escrit)) + L(" - período de ") +
            T(inicio.toString(L("dd/MM/yyyy"))) + L(" a ") + T(fim.toString(L("dd/MM/yyyy"))) +
            (somenteDiferenca ? L(" - somente documentos com diferença") : QString()) + L("</p>");
    // A repeated kind is reported once, at its first position: 5, 0, 5 gives the sections 5 and 0.
    QList<int> vistos;
    for (int tipo : tipos) {
        if (vistos.contains(tipo))
            continue;
        vistos << tipo;
        // The filter on differences is applied by this call; the rows it returns are printed
        // without another check.
        const QList<TnTotaisDocumentoCtb> docs = FprTotaisDocumentosCtb(tipo, escrit, inicio, fim, somenteDiferenca);
        html += L("<h3>") + T(nCaptionTipoGerarCtb(tipo)) + L("</h3>");
        // The heading is already written, so a kind with no documents still shows in the report.
        if (docs.isEmpty()) {
            html += L("<p>Nenhum documento.</p>");
            continue;
        }
        html += L("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr><th>Documento</th>"
                  "<th>Débito</th><th>Crédito</th><th>Diferença</th></tr>");
        // The difference keeps its sign: debit 100 and credit 80 give 20, the reverse gives -20.
        for (const TnTotaisDocumentoCtb &d : docs)
            html += L("<tr><td>") + T(d.Documento) + L("</td><td align=\"right\">") + T(nFormatarNumero(d.Debito)) +
                    L("</td><td align=\"right\">") + T(nFormatarNumero(d.Credito)) + L("</td><td align=\"right\">") +
                    T(nFormatarNumero(d.Debito - d.Credito)) + L("</td></tr>");
        html += L("</table>");
    }
    doc.SetHtml(html);
    return doc;
}
