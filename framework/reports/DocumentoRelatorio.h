// A printed report: a titled document laid out on A4 pages, written as PDF, printed or shown in the viewer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

class QImage;

class QTextDocument;

// The content is rich text (the subset of HTML that QTextDocument lays out: headings, paragraphs, tables, bold).
// Reports build it with the helpers below so that every text they take from the database is escaped.
class TnDocumentoRelatorio
{
  public:
    TnDocumentoRelatorio() = default;
    TnDocumentoRelatorio(QString titulo, QString html) : FTitulo(std::move(titulo)), FHtml(std::move(html)) {}

    const QString &Titulo() const { return FTitulo; }
    const QString &Html() const { return FHtml; }
    void SetTitulo(const QString &titulo) { FTitulo = titulo; }
    void SetHtml(const QString &html) { FHtml = html; }
    // A picture the content shows with <img src="nome">.
    void AdicionarImagem(const QString &nome, const QImage &imagem);
    // A bar code picture from the widths (in modules) of its bars and spaces, a bar first.
    void AdicionarCodigoBarras(const QString &nome, const QList<int> &larguras);

    // The laid-out document (A4 page size, 15 mm margins) for the viewer and the printer.
    void Preparar(QTextDocument &doc) const;
    // The document as a PDF file's bytes (needs the application's GUI: the program and the tests have it).
    QByteArray GerarPDF() const;
    // Writes the PDF to `arquivo` (replacing it); throws EnException naming the file when it cannot be written.
    void SalvarPDF(const QString &arquivo) const;

    // Escaped text for the content; empty text gives "&nbsp;" so table cells keep their height.
    static QString Texto(const QString &texto);

  private:
    QString FTitulo;
    QString FHtml;
    QList<std::pair<QString, std::shared_ptr<const QImage>>> FImagens;
};
