// The base of the layouts that write their records from the kept options of the run: Gravar keeps its arguments
// and hands over to GravarComRecord, which reads them as members.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TnDestinoRemComRecord : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) final;

  protected:
    virtual void GravarComRecord() = 0;
    const Ncobranca::TnArgsGravar &Args() const { return FArgs; }
    // CNAB 400 records of these layouts: the sum of the titles written, and the next record's sequence.
    int ProximaSequencia() { return ++FSeqRegistro; }
    // Starts a file: the sequence from 0, the account's next file number taken, no titles summed.
    void IniciarArquivo();
    // The trailer: "9", the count of the titles written (8), their sum (15), the file number (3), the sequence.
    QString Trailer(int titulos);
    int FSeqArquivo = 0;
    int FSeqRegistro = 0;
    Decimal FValorTotalTitulos;

  private:
    Ncobranca::TnArgsGravar FArgs;
};
