// "Ajustar Históricos de Transações": for each listed transaction, its accounting entries are made again and then
// all of them take the complement of the one that begins with "Recebimento ref. parc". Offered only when the file
// "habilitar_ajuste_historicos.txt" lies beside the program.
#pragma once

#include "framework/contracts/FormGrade.h"
#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPAjustarHistoricos : public TnDMPowerParam, public IKalvoFormGrade
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Loads the office's transactions that have accounting entries.
    void Executar() override;

    // Adjusts every listed transaction, or the selected ones (the selection is then cleared); the tree reports.
    Q_INVOKABLE void AjustarTodas();
    Q_INVOKABLE void AjustarSelecionadas();
    // Removes the selected rows from the list, after "Sim".
    Q_INVOKABLE void Descartar();
    Q_INVOKABLE void Selecionar(int linha, bool marcado);

    QString Titulo() const override { return QStringLiteral("Ajustar Históricos de Transações"); }
    bool Visivel() const override { return true; }
    QStringList Colunas() const override;
    QString Rotulo(const QString &campo) const override;
    bool Editavel(const QString &campo) const override;
    int Linhas() const override { return int(FLinhas.size()); }
    QVariant Valor(int linha, const QString &campo) const override;
    int Cor(int linha) const override;
    bool Editar(int linha, const QString &campo, const QVariant &valor) override;
    QStringList NomesBotoes() const override;
    bool Pressionar(const QString &botao) override;
    bool FecharComo(int) override { return true; }
    QString UltimaMensagem() const override { return FUltimaMensagem; }

  private:
    struct TnLinha {
        int CodigoEscrit = 0;
        int CodigoAcerto = 0;
        QDate Data;
        Decimal Valor;
        bool Selecionada = false;
    };
    void Ajustar(const QList<int> &linhas);
    QList<TnLinha> FLinhas;
    QList<int> FListaTransacoesAjustadas;
    QList<int> FListaSucessoRefazerContab, FListaSucessoAjustarHist;
    QStringList FListaErrosRefazerContab, FListaErrosAjustarHist;
    QString FUltimaMensagem;
};
