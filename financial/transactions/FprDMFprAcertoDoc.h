// Documents attached to a transaction (FPRACERTODOC): entity, browse, and what the transaction editor does with
// them while a transaction is entered.
#pragma once

#include "framework/core/Registry.h"
#include "framework/modules/DMClientDataSet.h"

class TnFprDMFPRACERTODOC : public TnDM<TnFprDMFPRACERTODOC>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC"); }
    // The documents of one transaction (0: the one being entered, whose rows wait for its code).
    void SetTransacao(int escrit, int acerto);
    int CodigoEscrit() const { return FEscrit; }
    int CodigoAcerto() const { return FAcerto; }
    void nClientDataSetAfterInsert() override;
    // The form's "Anexar Arquivo" (Ctrl+Shift+A).
    void DepoisConfigurar(TnFormModel &form) override;
    // Asks for a file's path and puts its content in the document being entered (a new one when none is), its
    // name too while the document has none. An unreadable file is refused with its path.
    Q_INVOKABLE void AnexarArquivo();
    // While the editor holds the documents, posted and deleted rows stay pending until it writes them with the
    // transaction (Gravar of TnFprDocumentosTransacao); the documents' own Gravar is refused meanwhile.
    void SetAguardarTransacao(bool aguardar) { FAguardarTransacao = aguardar; }
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;

  private:
    int FEscrit = 0;
    int FAcerto = 0;
    bool FAguardarTransacao = false;
};

class TnFprDCFPRACERTODOC : public TnDM<TnFprDCFPRACERTODOC>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC"); }
};

// The editor's documents: the module is made on first use and keeps what was typed until the transaction is
// saved (the rows of a new one are written with the code its save gives) or cancelled.
class TnFprDocumentosTransacao
{
  public:
    // "Documentos Diversos": the documents of the transaction in their window (1000 x 700); answers whether
    // changes are pending afterwards.
    bool Abrir(int escrit, int acerto);
    bool TemAlteracoes() const;
    // After the transaction was saved with `acerto`: the pending rows take its code and are written. A failure
    // raises the module's error; the rows stay pending.
    void Gravar(int acerto);
    // The transaction was cancelled: what was typed is dropped.
    void Descartar();
    // The module (nullptr before the first use).
    TnFprDMFPRACERTODOC *Modulo() const { return FModulo.get(); }
    // Makes the module for the transaction without showing it (the window's road calls it first).
    TnFprDMFPRACERTODOC &Preparar(int escrit, int acerto);

  private:
    TnDMPosse<TnFprDMFPRACERTODOC> FModulo;
};
