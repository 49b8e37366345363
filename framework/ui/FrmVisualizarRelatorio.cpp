// The report viewer dialog.
#include "framework/ui/FrmVisualizarRelatorio.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/modules/Relatorios.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

TnFrmVisualizarRelatorio::TnFrmVisualizarRelatorio(const TnDocumentoRelatorio &documento, QWidget *parent)
    : QDialog(parent), FDocumento(documento), FTexto(new QTextBrowser(this))
{
    setWindowTitle(documento.Titulo());
    resize(900, 700); // fits 1024x768
    FDocumento.Preparar(*FTexto->document());
    FTexto->setOpenLinks(false);
    FTexto->setFocusPolicy(Qt::StrongFocus);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *imprimir = botoes->addButton(QStringLiteral("&Imprimir..."), QDialogButtonBox::ActionRole);
    QPushButton *salvar = botoes->addButton(QStringLiteral("&Salvar PDF..."), QDialogButtonBox::ActionRole);
    QPushButton *fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(imprimir, &QPushButton::clicked, this, &TnFrmVisualizarRelatorio::Imprimir);
    connect(salvar, &QPushButton::clicked, this, &TnFrmVisualizarRelatorio::Salvar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *atalho = new QShortcut(QKeySequence::Print, this);
    connect(atalho, &QShortcut::activated, this, &TnFrmVisualizarRelatorio::Imprimir);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTexto, 1);
    layout->addWidget(botoes);
    FTexto->setFocus();
}

void TnFrmVisualizarRelatorio::Imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(FDocumento.Titulo());
    QPrintDialog dlg(&impressora, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QTextDocument doc;
    FDocumento.Preparar(doc);
    doc.print(&impressora);
}

void TnFrmVisualizarRelatorio::Salvar()
{
    // A name typed without its extension is saved as a PDF all the same (".pdf" added).
    QFileDialog dlg(this, QStringLiteral("Salvar PDF"), FDocumento.Titulo() + QStringLiteral(".pdf"),
                    QStringLiteral("PDF (*.pdf)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        SalvarComo(dlg.selectedFiles().constFirst());
}

bool TnFrmVisualizarRelatorio::SalvarComo(const QString &arquivo)
{
    try {
        FDocumento.SalvarPDF(arquivo);
        return true;
    } catch (const EnException &e) {
        Ndialogs::nMessageDlg(e.Message(), mtError);
        return false;
    }
}

void nInstalarVisualizadorRelatorioQt()
{
    TnRelatorios::Instance().SetVisualizador([](const TnDocumentoRelatorio &documento) {
        TnFrmVisualizarRelatorio dlg(documento, QApplication::activeWindow());
        dlg.exec();
    });
}
