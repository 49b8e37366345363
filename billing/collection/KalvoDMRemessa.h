// The record set of one bank collection run: the titles of a remittance, or the paid lines of a return and
// their posting as receipts.
#pragma once

#include "framework/contracts/RemessaRegistros.h"
#include "framework/core/Registry.h"

#include <QStringList>
#include <memory>

class TnActionList;
class TnClientDataSet;

class TKalvoDMRemessa : public TnComponent, public IKalvoRemessaRegistros
{
    Q_OBJECT
  public:
    // Status of a return row, kept in TipoInscr.
    enum Status { Postado = 0, NaoAberto = 1, JaPostado = 2, NaoEncontrado = 3, ChaveRepetida = 4, Recusado = 5 };

    TKalvoDMRemessa();
    ~TKalvoDMRemessa() override;

    // The finance program's action of the class: it builds no menu item and needs no right of its own.
    static void GerarPrincAction(TnActionList &list, int host);

    TnClientDataSet &Registros() override { return *FDados; }
    TnClientDataSet &nClientDataSet() { return *FDados; }
    // Posts every row found by the reader as a receipt of its title, each in a savepoint of the caller's
    // transaction: a refused receipt is undone alone and its row gets status 5. Throws EnException, before
    // anything is written, when the receipt class is not installed.
    void InserirCtRecebida() override;
    bool ProximaMsg() override { return FPosMsg < FMensagem.size(); }
    QString LerMensagem() override { return FMensagem.value(FPosMsg++).trimmed(); }
    void SetMensagem(const QString &texto) { FMensagem << texto; }
    void LimparMensagens() override
    {
        FMensagem.clear();
        FPosMsg = 0;
    }
    QStringList ErrosInserirRecebimento() const override { return FErrosInserirRecebimento; }
    // A return keeps the fields of its lines only (a third of a remittance's), while the set holds no row.
    void PrepararRetorno() override;

  private:
    void CriarCampos(bool retorno);
    void SetStatus(int status);
    std::unique_ptr<TnClientDataSet> FDados;
    int FPosMsg = 0;
    QStringList FMensagem;
    QStringList FErrosInserirRecebimento;
};
