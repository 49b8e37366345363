// The lot consultation of NFS-e system 21 (SP0563): the city answers an uploaded RPS file with a fixed-width return
// file listing the NFS-e it issued. The file the user names (64 MiB at most) is read whole and checked first: records
// "2" of 947 characters; only header "1", detail "2" and trailer "9" records, the trailer last with the count of
// details; no control character or line break inside a record; each RPS listed once; a number for each NFS-e and a
// status of blank (issued) or C (cancelled). Then the NFS-e number, verification code,
// emission date and status of every listed RPS are stored on its RPS complement in one transaction. A file that fails
// a check stores nothing and names the line; a listed RPS without complement is reported.
#pragma once

#include "billing/nfse/core/KalvoDPConsultarLoteRPS.h"

// The reader of the return file: every record "2" as the NFS-e of an RPS of office `codigoEscrit`. Throws
// EnException naming the line for a file that is not a complete return file of this layout.
class TImporterFlifeNfseSP0563
{
  public:
    static constexpr int kTamanhoRegistro = 947;
    // A return file is refused above this size before it is read (some 70,000 NFS-e).
    static constexpr qint64 kTamanhoMaximo = 64LL * 1024 * 1024;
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
