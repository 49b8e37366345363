// The title source of a remittance: the open receivables of one office for one cash account, one record-set
// row per title, each with its nosso número (a new one is taken and written back to the title).
#pragma once

#include "framework/collection/Remessa.h"

#include <functional>

class TnClientDataSet;

class TnOrigemRemessa : public Ncobranca::TnOrigemRem
{
  public:
    // Where the run's messages go (1 warning, 4 information).
    std::function<void(int tipo, const QString &texto)> ExibirMensagem;

    void Gerar() override;

  private:
    // Names what the file will lack (office, account, payers' municipality and state) and asks whether to go on;
    // "Cancelar" ends the run silently (EnAbort).
    void VerificarDadosFaltantes(TnClientDataSet &titulos);
    QString NossoNumeroTitulo(const TnClientDataSet &titulo);
    QString NovoNossoNumero(const TnClientDataSet &titulo);
    void Mostrar(int tipo, const QString &texto);

    int FCodigoEscrit = 0;
    int FCodigoBanco = 0;
    int FCodigoCaixaConta = 0;
    int FCarteira = 0;
    QString FEmissaoBoleto;
    QString FConvenio;
    QString FBaseNossoNumero; // what the bank's nosso número is computed over besides the sequence
    qint64 FProximo = 0;      // Q: the next nosso número to try
    int FResposta = -1;
    bool FAvisarSemNumero = true;
};
