// The layouts that write from their kept options.
#include "billing/collection/layouts/KalvoRemDestComRecord.h"

#include "framework/core/Literal.h"

void TnDestinoRemComRecord::Gravar(const Ncobranca::TnArgsGravar &a)
{
    FArgs = a;
    GravarComRecord();
}

void TnDestinoRemComRecord::IniciarArquivo()
{
    FSeqRegistro = 0;
    FValorTotalTitulos = Decimal();
    FSeqArquivo = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta")))) + 1;
}

QString TnDestinoRemComRecord::Trailer(int titulos)
{
    Ncobranca::TnRegistroFixo r(400, L("trailer"));
    r.Fixo(1, 1, L("9")).Brancos(2, 368).Numero(369, 376, titulos, L("Quantidade de títulos"));
    r.Valor(377, 391, FValorTotalTitulos, L("Valor dos títulos"));
    r.Numero(392, 394, FSeqArquivo, L("Número do arquivo")).Numero(395, 400, ProximaSequencia(), L("Sequência"));
    return r.Texto();
}
