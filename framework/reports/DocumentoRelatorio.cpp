// Report documents as PDF through Qt's own PDF writer.
#include "framework/reports/DocumentoRelatorio.h"

#include "framework/core/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

namespace
{

// Turns a report's title, rich text and named pictures into a PDF. GerarPDF and SalvarPDF differ
// only in the device they open: both hand it to Escrever, which sets up the page, has Preparar
// fill a QTextDocument and prints that. Pictures have to be added before either is called, under
// the names the HTML uses.
QPageLayout Pagina()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// The device must already be open for writing. Page layout and resolution are set before printing
// starts.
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
    // Lines break between words only: a date or a word is never split across two lines of a narrow column (the
    // column is as wide as its longest word instead).
    QTextOption opcao = doc.defaultTextOption();
    opcao.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(opcao);
    doc.setMetaInformation(QTextDocument::DocumentTitle, FTitulo);
    // Registered before setHtml, so the names in the content resolve when it is laid out. With a
    // repeated name, the later picture wins.
    for (const auto &[nome, imagem] : FImagens)
        doc.addResource(QTextDocument::ImageResource, QUrl(nome), *imagem);
    doc.setHtml(FHtml);
}

void TnDocumentoRelatorio::AdicionarImagem(const QString &nome, const QImage &imagem)
{
    FImagens.append({nome, std::make_shared<const QImage>(imagem)});
}

// Widths at even positions are bars, at odd ones spaces. {2, 1, 3} makes 6 modules, an image 18
// pixels wide: black 0 to 5, white 6 to 8, black 9 to 17.
void TnDocumentoRelatorio::AdicionarCodigoBarras(const QString &nome, const QList<int> &larguras)
{
    const int escala = 3; // pixels per module: sharp edges at the printer's resolution
    int modulos = 0;
    for (int l : larguras)
        modulos += l;
    // An empty list would give width 0, a null image that cannot be painted on; qMax keeps one
    // white column.
    QImage img(qMax(1, modulos * escala), 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    int x = 0;
    for (qsizetype i = 0; i < larguras.size(); ++i) {
        if (i % 2 == 0)
            p.fillRect(x, 0, larguras.at(i) * escala, img.height(), Qt::black);
        x += larguras.at(i) * escala;
    }
    p.end();
    AdicionarImagem(nome, img);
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
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // midway leaves an existing file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw EnException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    Escrever(*this, f);
    // Also reports write errors that occurred earlier, during Escrever.
    if (!f.commit())
        throw EnException(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
}

QString TnDocumentoRelatorio::Texto(const QString &texto)
{
    // Text made only of blanks counts as empty too.
    const QString t = texto.trimmed();
    return t.isEmpty() ? QStringLiteral("&nbsp;") : t.toHtmlEscaped();
}
