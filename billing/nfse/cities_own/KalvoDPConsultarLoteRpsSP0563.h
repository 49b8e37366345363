// The lot consultation of NFS-e system 21 (SP0563): the city answers an uploaded RPS file with a fixed-width return
// file listing the NFS-e it issued. The file the user names is read whole and checked first (records "2" of 947
// characters; only header "1", detail "2" and trailer "9" records; the trailer's count of details, when the file
// has one); then the NFS-e number, verification code, emission date and status of every listed RPS are stored on
// its RPS complement in one transaction. A file that fails a check stores nothing; a listed RPS without complement
// is reported.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

// The reader of the return file: every record "2" as the NFS-e of an RPS of office `codigoEscrit`. Throws
// EnException naming the line for a file that is not a complete return file of this layout.
class TImporterFlifeNfseSP0563
{
  public:
    static constexpr int kTamanhoRegistro = 947;
    explicit TImporterFlifeNfseSP0563(int codigoEscrit) : FCodigoEscrit(codigoEscrit) {}
    void Executar(const QString &arquivo);
    void Ler(const QByteArray &conteudo);
    const TNFSeGeradaArray &NFSeGeradas() const { return FNFSeGeradaArray; }

  private:
    int FCodigoEscrit;
    TNFSeGeradaArray FNFSeGeradaArray;
};

class TKalvoDPConsultarLoteRpsSP0563 : public TKalvoDPConsultarLoteRPS
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void Consultar() override;
};
