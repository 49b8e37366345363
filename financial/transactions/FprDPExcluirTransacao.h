// "Exclusão": the transactions of an office that match the filters, marked by the user and deleted one by one
// (what each settled given back and its cheques cancelled in its own write). Transactions of the rental, sale
// and incorporation integrations are deleted in their modules.
#pragma once

#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPExcluirTransacao : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    // The panel, the grid (nClientDataSet(): CodigoAcerto, DataAcerto, Finalidade, TipoOperacao, ValorAcerto,
    // CodigoUsuario, DataAlteracao, OrigemDado, ExluirTransacao) and its buttons.
    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    // The transactions found, none marked.
    void Executar() override;
    // Deletes the marked rows one by one; a failure keeps its row marked with its error and the others go on.
    void actGravarExecute() override;
    // Every mark removed.
    void actCancelarExecute() override;
    Q_INVOKABLE bool TemAlteracaoPendente() const;

    // "Selecionar" (Ctrl+Enter, double click): flips the mark of the row (refused for integration transactions
    // and without the delete right of its operation). "Selecionar Todos" (Ctrl+Ins): marks every row that may be
    // deleted, or unmarks all when all of them were marked.
    Q_INVOKABLE void Selecionar(int linha);
    Q_INVOKABLE void SelecionarTodos();
    Q_INVOKABLE int CountTransPodeExcluir() const { return FCountTransPodeExcluir; }
    Q_INVOKABLE int CountTransSelect() const { return FCountTransSelect; }

  private:
    void HabilitarFiltrosOperacao();
    bool Marcar(int linha, bool silencioso);
    bool PodeExcluir(int linha) const;
    int Marca(int linha) const;
    void SetMarca(int linha, int valor);

    int FCountTransPodeExcluir = 0;
    int FCountTransSelect = 0;
    int FLinhaAtual = -1;
};
