// The nosso número of a SIGCB 400 return line.
#include "billing/collection/layouts/KalvoRemDestCEFSIGCB400.h"

qint64 TKalvoRemDestCEFSIGCB400::PegarNossoNumeroRetorno(const QString &linha) const
{
    return Digitos(linha.mid(64, 9)).toLongLong(); // positions 65-73: the title's number
}
