// Report documents as PDF through Qt's own PDF writer.
#include "framework/reports/DocumentoRelatorio.h"

#include "framework/core/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace
{

QPageLayout Pagina()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void Escrever(const TnDocumentoRelatorio &d, QIODevice &saida)
{
    QPdfWriter pdf(&saida);
    pdf.setPageLayout(Pagina());
    pdf.setResolution(300);
    pdf.setTitle(d.Titulo());
    pdf.setCreator(QStringLiteral("Kalvo"));
    QTextDocument doc;
    d.Preparar(doc);
    doc.print(&pdf);
}

} // namespace

void TnDocumentoRelatorio::Preparar(QTextDocument &doc) const
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(8.5);
    doc.setDefaultFont(fonte);
    doc.setDocumentMargin(0);
    doc.setMetaInformation(QTextDocument::DocumentTitle, FTitulo);
    doc.setHtml(FHtml);
}

QByteArray TnDocumentoRelatorio::GerarPDF() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Escrever(*this, buffer);
    return bytes;
}

void TnDocumentoRelatorio::SalvarPDF(const QString &arquivo) const
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw EnException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    Escrever(*this, f);
    if (!f.commit())
        throw EnException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
}

QString TnDocumentoRelatorio::Texto(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral("&nbsp;") : t.toHtmlEscaped();
}
