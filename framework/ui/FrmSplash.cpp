// The start-up splash of the suite's programs.
#include "framework/ui/FrmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

TnFrmSplashVarnesk::TnFrmSplashVarnesk(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), FImagem(new QLabel(this)),
      FItensLabel(new QLabel(this)), FMensagem(new QLabel(this))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FImagem->setFixedSize(LarguraImagem, AlturaImagem);
    FImagem->setObjectName(QStringLiteral("nImageFundo"));
    // The module list lies over the picture's lower part.
    FItensLabel->setParent(FImagem);
    FItensLabel->setGeometry(24, AlturaImagem - 120, LarguraImagem - 48, 100);
    FItensLabel->setWordWrap(true);
    FItensLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    FItensLabel->setStyleSheet(QStringLiteral("color: white;"));
    FMensagem->setContentsMargins(8, 4, 8, 4);
    lay->addWidget(FImagem);
    lay->addWidget(FMensagem);
}

TnFrmSplashVarnesk::~TnFrmSplashVarnesk() = default;

QStringList TnFrmSplashVarnesk::GetListaSplashItens()
{
    return {};
}

QPixmap TnFrmSplashVarnesk::ImagemFundo()
{
    QPixmap pix(LarguraImagem, AlturaImagem);
    pix.fill(QColor(40, 60, 90));
    return pix;
}

void TnFrmSplashVarnesk::Preparar()
{
    FImagem->setPixmap(ImagemFundo());
    FItens = GetListaSplashItens();
    FItensLabel->setText(FItens.join(QStringLiteral("  ·  ")));
}

void TnFrmSplashVarnesk::SetMensagem(const QString &texto)
{
    FMensagem->setText(texto);
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TnFrmSplashVarnesk::Mensagem() const
{
    return FMensagem->text();
}
