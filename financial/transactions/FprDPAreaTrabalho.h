// The work area: a bar of buttons that open the financial module's processes in tabs, the usual way into the
// transaction editor.
#pragma once

#include "framework/contracts/AreaTrabalho.h"
#include "framework/modules/PowerParam.h"

#include <QPointer>

class TnActionList;

// What the work area asks of the transaction editor open in one of its tabs before it reuses the tab.
class IFprEditorTransacao
{
  public:
    virtual ~IFprEditorTransacao() = default;
    // Asks the editor to close its pending work; false: the user keeps it.
    virtual bool FecharJanela() = 0;
    // Whether the editor still holds changes that were not saved successfully.
    virtual bool TemAlteracaoPendente() const = 0;
};

class TnFprDPAreaTrabalho : public TnDMPowerParam, public IKalvoAreaTrabalho
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);
    static QString PegarVerificaSelecao() { return QStringLiteral("CodigoEscrit"); }
    // The instance name processes are opened with, so that a caller creating the same class finds the tab's.
    static QString NomeInstancia() { return QStringLiteral("DPAreaTrabalho"); }

    struct TnBotao {
        QString nome;     // btnExTransacao ...
        QString caption;  // "&Transação" ...
        QString classe;   // the process it opens (empty: none)
        int operacao = 0; // 1, 2, 3: the editor for that purpose
        bool visivel = true;
        bool habilitado = true;
    };
    struct TnAba {
        QString nome; // "tab" + the class name without its first letter
        QString caption;
        QPointer<TnComponent> processo;
    };

    // The processes of its tabs are the area's: they go with it (none stays open, registered under the area's
    // instance name, for a later caller to find).
    ~TnFprDPAreaTrabalho() override;
    void DataModuleCreate() override;
    QString GetFormClass() const override { return QStringLiteral("TnFprFPAreaTrabalho"); }
    void DepoisConfigurar(QObject *form) override;
    // Closes every tab.
    void Executar() override;

    const QList<TnBotao> &Botoes() const { return FBotoes; }
    const TnBotao *Botao(const QString &nome) const;
    const QList<TnAba> &Abas() const { return FAbas; }
    Q_INVOKABLE int AbaAtiva() const { return FAbaAtiva; }
    Q_INVOKABLE int QuantidadeAbas() const { return int(FAbas.size()); }
    Q_INVOKABLE QString NomeAba(int aba) const { return FAbas.value(aba).nome; }
    Q_INVOKABLE QString CaptionAba(int aba) const { return FAbas.value(aba).caption; }
    Q_INVOKABLE bool BotaoVisivel(const QString &nome) const
    {
        const TnBotao *b = Botao(nome);
        return b && b->visivel;
    }

    // A button's click: the configuration check, then its process in a tab. A silent abort ends it quietly.
    Q_INVOKABLE bool Pressionar(const QString &botao);
    // Opens the process `classe` in a tab (or activates the tab that holds it); answers it.
    TnComponent *AbrirProcessoEmAba(const QString &classe, const QString &caption = QString()) override;
    // The office of the selection must have a financial configuration.
    void ValidarConfiguracaoFinanceira() const;
    // "Manutenção": opens the editor on the transaction that `origem` (a process with pCodigoEscrit,
    // pCodigoAcerto, pFinalidadeAcerto and pDataOper) names.
    void CriarDetalheTransacaoAutoEditar(TnDMPowerParam &origem);

  private:
    // Gives back the tabs' processes, the last tab first.
    void FecharAbas();
    void AbrirTransacaoPorOperacao(int operacao);
    // The tabs as the window's pages of objects.
    void PublicarAbas();

    QList<TnBotao> FBotoes;
    QList<TnAba> FAbas;
    int FAbaAtiva = -1;
};
