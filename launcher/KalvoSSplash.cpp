// The finance program's splash picture and module list.
#include "launcher/KalvoSSplash.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TKalvoSSplash::TKalvoSSplash(QWidget *parent) : TnFrmSplashVarnesk(parent)
{
    setObjectName(QStringLiteral("TKalvoSSplash"));
    setWindowTitle(QStringLiteral("KalvoSSplash"));
}

QStringList TKalvoSSplash::GetListaSplashItens()
{
    // An entry cannot contain a semicolon, since the split would cut it in two. KalvoSMenuTest.cpp
    // expects nine entries.
    return QStringLiteral("Contábil;Escrita Fiscal;Folha de Pagamento;Patrimônio;Honorários;Protocolo;"
                          "Gestão Imobiliária;Documentos Digitais;Agenda Tributária")
        .split(QLatin1Char(';'));
}

QPixmap TKalvoSSplash::ImagemFundo()
{
    // A new QPixmap holds undefined pixels, so the gradient has to cover the whole rectangle
    // before anything else is drawn.
    QPixmap pix(LarguraImagem, AlturaImagem);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, LarguraImagem, AlturaImagem);
    fundo.setColorAt(0, QColor(12, 52, 61));
    fundo.setColorAt(1, QColor(20, 110, 98));
    p.fillRect(pix.rect(), fundo);

    // Rising bars: the finance module's mark.
    const int base = 300;
    const int alturas[] = {60, 95, 80, 140, 120, 185};
    // Opacity climbs from 40 to 165 and y grows downwards, so each top is base minus height: the
    // last bar starts at x 630, y 115.
    for (int i = 0; i < 6; ++i) {
        QColor c(255, 255, 255, 40 + i * 25);
        p.fillRect(QRect(430 + i * 40, base - alturas[i], 28, alturas[i]), c);
    }
    QPainterPath linha;
    linha.moveTo(420, base - 40);
    // 444 is the middle of the first bar (430 + 28 / 2). Each point floats 18 pixels above its
    // bar, the last at (644, 97).
    for (int i = 0; i < 6; ++i)
        linha.lineTo(444 + i * 40, base - alturas[i] - 18);
    p.setPen(QPen(QColor(242, 201, 76), 4));
    p.drawPath(linha);

    p.setPen(Qt::white);
    QFont titulo = p.font();
    titulo.setPixelSize(72);
    titulo.setBold(true);
    p.setFont(titulo);
    p.drawText(QRect(40, 110, 380, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kalvo"));
    // This copies the bold title font still set on the painter, so size and weight must both be
    // changed back.
    QFont sub = p.font();
    sub.setPixelSize(26);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(44, 200, 380, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Financeiro e Faturamento"));
    p.setPen(QPen(QColor(242, 201, 76), 3));
    p.drawLine(44, 250, 260, 250);
    return pix;
}
