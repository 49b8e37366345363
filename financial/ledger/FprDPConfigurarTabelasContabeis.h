// "Configurar Tabelas Contábeis": the accounting table of one kind of link for every account of the chart at once,
// in a grid; a table chosen on a synthetic account passes down to the accounts under it.
#pragma once

#include "framework/contracts/FormGrade.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDPConfigurarTabelasContabeis : public TnDMPowerParam, public IKalvoFormGrade
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    void DataModuleCreate() override;
    // Loads the chart with the tables of the kind pTipo.
    void Executar() override;

    struct TnLinha {
        int Conta = 0;
        bool Sintetica = false;
        QString ClassifDescr;
        int Tabela = 0; // 0: none
        int TabelaOriginal = 0;
    };
    const QList<TnLinha> &Grade() const { return FLinhas; }
    Q_INVOKABLE bool Alterado() const { return FAlterado; }

    // The keys of the grid: Delete clears the row's table; Ctrl+C copies it; Ctrl+V pastes it.
    Q_INVOKABLE void Limpar(int linha);
    Q_INVOKABLE void Copiar(int linha);
    Q_INVOKABLE void Colar(int linha);
    // Asks "Deseja aplicar as alterações?" and writes the kind's links in one transaction.
    void Gravar();
    void Cancelar() { Executar(); }

    QString Titulo() const override { return QStringLiteral("Configurar Tabelas Contábeis"); }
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
    // A table set by the user: checked against the running module, then passed down from a synthetic row.
    void Definir(int linha, int tabela);
    int FTipo = 0;
    QString FCopiado;
    QList<TnLinha> FLinhas;
    bool FAlterado = false;
    QString FUltimaMensagem;
};
