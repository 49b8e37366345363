// Office finance configuration: NFS-e and RPS defaults, tax transparency, accounting and receipt integration,
// tax rates, collection codes and minimums of one office (entity over CFGESCRITORIO).
#pragma once

#include "billing/model/KalvoMensagens.h"

#include "framework/modules/DMClientDataSet.h"
#include "framework/nfse/SistemaNFSe.h"

#include <memory>

class TnDMConexao;

// The IBGE (RAIS) code of the municipality of the office's establishment (0 when unknown).
int PegarCodigoRaisMunicEscrit(int codigoEscrit, TnDMConexao *con = nullptr);

// Texts of this module's messages.
namespace KalvoCfgEscritorioTextos
{
using KalvoMensagens::KalvoSCaixaPlanoDctoSintetico;
using KalvoMensagens::KalvoSCaixaPlanoJuroSintetico;
using KalvoMensagens::KalvoSCaixaPlanoMultaSintetico;
using KalvoMensagens::KalvoSCaixaPlanoTarifa;
using KalvoMensagens::KalvoSCfgEscritorioEmpresaFilial;
QString ServicoTroco();
QString ImpostoIncorreto(const QString &imposto, const QString &grupo);
QString LeiTransparenciaComParametros();
QString CampoNulo(const QString &label);
QString NaoIntegraCaixa();
} // namespace KalvoCfgEscritorioTextos

class TKalvoDMCfgEscritorio : public TnDM<TKalvoDMCfgEscritorio>
{
    Q_OBJECT
  public:
    TKalvoDMCfgEscritorio();
    ~TKalvoDMCfgEscritorio() override;

    static TnRecursoDM Recurso();
    static void GerarPrincAction(TnActionList &list, int host);

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT"); }
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AntesConfigurar(TnFormModel &form) override;
    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ConfigurarAutoRequerido(TnField *sender) override;
    void ValidarDado() override;
    void FiltroLookup(const QString &campo, QString &condicao, QVariantList &params) override;

    void nClientDataSetAfterInsert() override;
    void nClientDataSetAfterOpen() override;
    void nClientDataSetAfterScroll() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetFieldChange(TnField *field) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // Editor handlers (the form calls them by name).
    Q_INVOKABLE void nClientDataSetCONTABILIZADefIntChange();
    Q_INVOKABLE void nClientDataSetINTEGRARRCTOCAIXAChange();
    Q_INVOKABLE void nClientDataSetCODIGOLEITRANSPDefIntButtonClick();

    // Shapes the NFS-e fields for the office's NFS-e system.
    Q_INVOKABLE void ConfigurarCamposNFSe();
    // How many times the NFS-e fields were shaped (the configurator's runs).
    Q_INVOKABLE int ExecucoesConfiguradorNFSe() const { return FExecucoesNFSe; }
    // True when the module runs without its form.
    Q_INVOKABLE bool EhInterno() const;
    // Whether a rate was typed: a number other than 0.
    Q_INVOKABLE bool VerificaValorAliquota(const QString &campoAliquota) const;
    // The same for the text of a rate's editor: blank, zero and text that is no number count as not typed.
    static bool AliquotaDigitada(const QString &texto);
    Q_INVOKABLE bool VerificaTextoAliquota(const QString &texto) const { return AliquotaDigitada(texto); }
    // The description of the history a code field names ("" when the code is empty or unknown).
    Q_INVOKABLE QString DescricaoHistorico(const QString &campoCodigo) const;
    // The macros ("Caption [TOKEN]") the history editor of a complement field offers.
    static QStringList MacrosHistorico(const QString &campoComplemento);
    // The menu path of this module's own action for the running host ("" when it has none).
    static QString CaminhoMenu();

  private:
    struct Checador;
    class ConfiguradorNFSe;

    bool Editando() const;
    bool FormInsercao() const;
    void ProporSistemaNFSe();
    bool Contabiliza() const;
    bool AliquotaGravada(const QString &campoAliquota) const;
    int Escritorio() const;
    void PublicarEscritorioNFSe();
    void Habilitar(const QString &campo, bool valor);
    void Desligar(const QString &campo);
    void ConfigurarTransparencia();

    std::vector<std::unique_ptr<Checador>> FChecadores;
    std::unique_ptr<ConfiguradorNFSe> FConfiguradorNFSe;
    int FExecucoesNFSe = 0;
    int FEscritorioNFSe = -1; // the office the NFS-e fields were last shaped for
};
