// Numbers in Brazilian form.
#include "framework/core/FormatoNumero.h"

QString nFormatarNumero(const Decimal &valor, int decimais)
{
    decimais = qBound(0, decimais, Decimal::MaxScale);
    QString texto = valor.Abs().ToString(decimais); // "1234.50"
    const qsizetype ponto = texto.indexOf(u'.');
    QString inteira = ponto < 0 ? texto : texto.left(ponto);
    const QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, u'.');
    QString r = fracao.isEmpty() ? inteira : inteira + u',' + fracao;
    if (valor.Round(decimais).Sign() < 0)
        r.prepend(u'-');
    return r;
}
